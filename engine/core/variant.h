#pragma once
// Dynamic values for records that come from or go to files: tile records, definitions,
// spawn entries, quest data, saves. Dict and Array are shared handles: a copy refers to
// the same container, so one record can be seen and changed by every holder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "color.h"
#include "math_types.h"

namespace eng {

class Variant;

class Array {
 public:
  Array();
  Array(std::initializer_list<Variant> items);

  size_t size() const;
  bool empty() const { return size() == 0; }
  // Out-of-range reads give nil.
  Variant get(size_t i) const;
  Variant& operator[](size_t i);
  const Variant& operator[](size_t i) const;
  void set(size_t i, Variant v);
  void push_back(Variant v);
  void insert(size_t i, Variant v);
  void erase_at(size_t i);
  // Removes the first element equal to v; false when there is none.
  bool erase_value(const Variant& v);
  int64_t find(const Variant& v) const;  // -1 when absent
  bool has(const Variant& v) const { return find(v) >= 0; }
  void clear();
  void resize(size_t n);
  // Room for n elements, so that a container filled once holds no spare capacity.
  void reserve(size_t n);
  Variant back() const;
  Variant pop_back();

  int64_t get_int(size_t i, int64_t def = 0) const;
  double get_float(size_t i, double def = 0.0) const;
  std::string get_string(size_t i, std::string_view def = {}) const;

  std::vector<Variant>::iterator begin();
  std::vector<Variant>::iterator end();
  std::vector<Variant>::const_iterator begin() const;
  std::vector<Variant>::const_iterator end() const;

  // A new container; deep also copies nested containers.
  Array duplicate(bool deep = false) const;
  bool is_same(const Array& o) const { return data_ == o.data_; }
  bool operator==(const Array& o) const;  // element-wise

 private:
  std::shared_ptr<std::vector<Variant>> data_;
};

// Insertion-ordered string-keyed map.
class Dict {
 public:
  using Entry = std::pair<std::string, Variant>;

  Dict();
  Dict(std::initializer_list<Entry> items);

  size_t size() const;
  bool empty() const { return size() == 0; }
  bool has(std::string_view key) const;
  // nil when missing.
  Variant get(std::string_view key) const;
  Variant get(std::string_view key, const Variant& def) const;
  // Typed reads with defaults; numbers convert as Variant::to_int / to_float do.
  int64_t get_int(std::string_view key, int64_t def = 0) const;
  double get_float(std::string_view key, double def = 0.0) const;
  bool get_bool(std::string_view key, bool def = false) const;
  std::string get_string(std::string_view key, std::string_view def = {}) const;
  // The stored container (shared), or a new empty one when missing or of another type.
  Dict get_dict(std::string_view key) const;
  Array get_array(std::string_view key) const;
  const Variant* find(std::string_view key) const;
  Variant* find(std::string_view key);

  void set(std::string_view key, Variant v);
  // Inserts nil when missing, like a map.
  Variant& operator[](std::string_view key);
  bool erase(std::string_view key);
  void clear();
  // Room for n entries, so that a record filled once holds no spare capacity.
  void reserve(size_t n);
  std::vector<std::string> keys() const;
  // Keys in byte-wise ascending order.
  std::vector<std::string> sorted_keys() const;

  std::vector<Entry>::iterator begin();
  std::vector<Entry>::iterator end();
  std::vector<Entry>::const_iterator begin() const;
  std::vector<Entry>::const_iterator end() const;

  Dict duplicate(bool deep = false) const;
  bool is_same(const Dict& o) const { return data_ == o.data_; }
  bool operator==(const Dict& o) const;  // same keys and values, order ignored

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

class Variant {
 public:
  enum class Type { Nil, Bool, Int, Float, String, Vec2, Vec3, Vec2i, Vec3i, Color, Dict, Array };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool b) : v_(b) {}
  Variant(int i) : v_(int64_t(i)) {}
  Variant(unsigned int i) : v_(int64_t(i)) {}
  Variant(long i) : v_(int64_t(i)) {}
  Variant(long long i) : v_(int64_t(i)) {}
  Variant(unsigned long i) : v_(int64_t(i)) {}
  Variant(unsigned long long i) : v_(int64_t(i)) {}
  Variant(float f) : v_(double(f)) {}
  Variant(double f) : v_(f) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(Vec2 v) : v_(v) {}
  Variant(Vec3 v) : v_(v) {}
  Variant(Vec2i v) : v_(v) {}
  Variant(Vec3i v) : v_(v) {}
  Variant(Color c) : v_(c) {}
  Variant(Dict d) : v_(std::move(d)) {}
  Variant(Array a) : v_(std::move(a)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool is_nil() const { return type() == Type::Nil; }
  bool is_bool() const { return type() == Type::Bool; }
  bool is_int() const { return type() == Type::Int; }
  bool is_float() const { return type() == Type::Float; }
  bool is_number() const { return is_int() || is_float(); }
  bool is_string() const { return type() == Type::String; }
  bool is_dict() const { return type() == Type::Dict; }
  bool is_array() const { return type() == Type::Array; }

  // Conversions never fail: a value of an unfit type gives def. Numbers convert both ways
  // (fractions dropped toward zero, out-of-range values clamped, NaN gives def); bools
  // count as 0 and 1.
  int64_t to_int(int64_t def = 0) const;
  double to_float(double def = 0.0) const;
  bool to_bool(bool def = false) const;
  // Strings as they are, numbers and bools in their text form, anything else def.
  std::string to_string(std::string_view def = {}) const;
  Vec2 to_vec2(Vec2 def = {}) const;
  Vec3 to_vec3(Vec3 def = {}) const;
  Vec2i to_vec2i(Vec2i def = {}) const;
  Vec3i to_vec3i(Vec3i def = {}) const;
  Color to_color(Color def = {}) const;
  // The held container (shared), or a new empty one.
  Dict to_dict() const;
  Array to_array() const;

  const std::string* as_string() const { return std::get_if<std::string>(&v_); }
  const Dict* as_dict() const { return std::get_if<Dict>(&v_); }
  const Array* as_array() const { return std::get_if<Array>(&v_); }

  // Truthiness: nil, false, 0, empty text and empty containers are false.
  bool truthy() const;

  // Same type and value; an int and a float are equal when their values are.
  bool operator==(const Variant& o) const;

  Variant duplicate(bool deep = false) const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, Vec3, Vec2i, Vec3i, Color,
               Dict, Array>
      v_;
};

}  // namespace eng
