#pragma once
// Base of engine objects that others hold weak handles to.
#include <memory>

namespace eng {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Expires when the object is destroyed.
  std::weak_ptr<void> life() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

// A weak handle: tells whether the object still exists.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* obj) : ptr_(obj), life_(obj ? obj->life() : std::weak_ptr<void>()) {}

  bool valid() const { return ptr_ && !life_.expired(); }
  explicit operator bool() const { return valid(); }
  T* get() const { return valid() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace eng
