#pragma once
// Base of shared render data (meshes, materials, textures, instance sets). Back ends cache
// their GPU copies by id and rebuild them when the version moves on.
#include <cstdint>

namespace eng {

class Resource {
 public:
  Resource();
  Resource(const Resource&);
  Resource& operator=(const Resource&) = delete;
  virtual ~Resource() = default;

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 protected:
  void changed() { ++version_; }

 private:
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace eng
