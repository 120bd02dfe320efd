/*
 * Stores loosely typed values and the two containers that hold them, a list and a keyed record,
 * and converts stored values to the type a caller asks for. On a typed read a container finds the
 * slot and the Variant in it converts itself or falls back to a default, so a missing key and an
 * unfit type end alike. Comparing and duplicating recurse through the same types. Constructors
 * give each handle a container, so methods dereference data_ unchecked; only a moved-from handle
 * has none.
 */
#include "variant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "json.h"

namespace eng {

// ---------------------------------------------------------------- Array

Array::Array() : data_(std::make_shared<std::vector<Variant>>()) {}
Array::Array(std::initializer_list<Variant> items)
    : data_(std::make_shared<std::vector<Variant>>(items)) {}

size_t Array::size() const { return data_->size(); }
Variant Array::get(size_t i) const { return i < data_->size() ? (*data_)[i] : Variant(); }
Variant& Array::operator[](size_t i) { return (*data_)[i]; }
const Variant& Array::operator[](size_t i) const { return (*data_)[i]; }
void Array::set(size_t i, Variant v) {
  if (i < data_->size()) (*data_)[i] = std::move(v);
}
void Array::push_back(Variant v) { data_->push_back(std::move(v)); }
void Array::insert(size_t i, Variant v) {
  // An index past the end appends: with 3 elements, insert(10, v) lands at position 3.
  data_->insert(data_->begin() + std::min(i, data_->size()), std::move(v));
}
void Array::erase_at(size_t i) {
  if (i < data_->size()) data_->erase(data_->begin() + i);
}
bool Array::erase_value(const Variant& v) {
  int64_t i = find(v);
  if (i < 0) return false;
  erase_at(size_t(i));
  return true;
}
int64_t Array::find(const Variant& v) const {
  for (size_t i = 0; i < data_->size(); ++i)
    if ((*data_)[i] == v) return int64_t(i);
  return -1;
}
void Array::clear() { data_->clear(); }
void Array::resize(size_t n) { data_->resize(n); }
void Array::reserve(size_t n) { data_->reserve(n); }
Variant Array::back() const { return data_->empty() ? Variant() : data_->back(); }
Variant Array::pop_back() {
  if (data_->empty()) return {};
  Variant v = std::move(data_->back());
  data_->pop_back();
  return v;
}
int64_t Array::get_int(size_t i, int64_t def) const { return get(i).to_int(def); }
double Array::get_float(size_t i, double def) const { return get(i).to_float(def); }
std::string Array::get_string(size_t i, std::string_view def) const {
  return get(i).to_string(def);
}
std::vector<Variant>::iterator Array::begin() { return data_->begin(); }
std::vector<Variant>::iterator Array::end() { return data_->end(); }
std::vector<Variant>::const_iterator Array::begin() const { return data_->begin(); }
std::vector<Variant>::const_iterator Array::end() const { return data_->end(); }

// With deep false, nested Dicts and Arrays are still the same containers as in the source, so a
// change inside one shows in both.
Array Array::duplicate(bool deep) const {
  Array out;
  out.data_->reserve(data_->size());
  for (const Variant& v : *data_) out.data_->push_back(deep ? v.duplicate(true) : v);
  return out;
}

// The identity test saves a walk and also decides for NaN: an array holding NaN equals itself, but
// not its own duplicate.
bool Array::operator==(const Array& o) const { return is_same(o) || *data_ == *o.data_; }

// ---------------------------------------------------------------- Dict

// Small records (tiles, entries) are scanned; large tables get a hash index built on demand.
struct Dict::Data {
  static constexpr size_t INDEX_FROM = 12;
  std::vector<Entry> entries;
  // Only large tables get one: the many small records carry no empty map.
  mutable std::unique_ptr<std::unordered_map<std::string, size_t>> index;

  // Gives the position of a key in entries, or -1. Up to 11 entries are scanned; from 12 on the
  // index answers. When set adds a 13th key, this lookup first builds the index over 12 entries,
  // then insert adds position 12 to it.
  int64_t locate(std::string_view key) const {
    if (entries.size() < INDEX_FROM) {
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == key) return int64_t(i);
      return -1;
    }
    // Keys are unique, so an index with as many keys as there are entries counts as current.
    if (!index || index->size() != entries.size()) rebuild();
    auto it = index->find(std::string(key));
    return it == index->end() ? -1 : int64_t(it->second);
  }
  // Const because a lookup on a const Dict may have to build the index, so a read can write to
  // state that all holders share.
  void rebuild() const {
    if (!index) index = std::make_unique<std::unordered_map<std::string, size_t>>();
    index->clear();
    for (size_t i = 0; i < entries.size(); ++i) index->emplace(entries[i].first, i);
  }
  // Appends without looking for the key, so callers must have found it absent first. The reference
  // can be relied on only until entries next grows or loses an element.
  Variant& insert(std::string_view key, Variant v) {
    entries.emplace_back(std::string(key), std::move(v));
    // An index already built is kept in step here, which spares a full rebuild for each key added
    // to a large table.
    if (index && !index->empty()) index->emplace(entries.back().first, entries.size() - 1);
    return entries.back().second;
  }
};

Dict::Dict() : data_(std::make_shared<Data>()) {}
Dict::Dict(std::initializer_list<Entry> items) : Dict() {
  // Uses set rather than a plain append: when the list repeats a key, the last value wins and sits
  // at the first one's position.
  for (const Entry& e : items) set(e.first, e.second);
}

size_t Dict::size() const { return data_->entries.size(); }
bool Dict::has(std::string_view key) const { return data_->locate(key) >= 0; }
// The pointer leads into the entries vector, so adding or erasing an entry can leave it dangling.
const Variant* Dict::find(std::string_view key) const {
  int64_t i = data_->locate(key);
  return i < 0 ? nullptr : &data_->entries[size_t(i)].second;
}
Variant* Dict::find(std::string_view key) {
  int64_t i = data_->locate(key);
  return i < 0 ? nullptr : &data_->entries[size_t(i)].second;
}
Variant Dict::get(std::string_view key) const {
  const Variant* v = find(key);
  return v ? *v : Variant();
}
Variant Dict::get(std::string_view key, const Variant& def) const {
  const Variant* v = find(key);
  return v ? *v : def;
}
int64_t Dict::get_int(std::string_view key, int64_t def) const {
  const Variant* v = find(key);
  return v ? v->to_int(def) : def;
}
double Dict::get_float(std::string_view key, double def) const {
  const Variant* v = find(key);
  return v ? v->to_float(def) : def;
}
bool Dict::get_bool(std::string_view key, bool def) const {
  const Variant* v = find(key);
  return v ? v->to_bool(def) : def;
}
std::string Dict::get_string(std::string_view key, std::string_view def) const {
  const Variant* v = find(key);
  return v ? v->to_string(def) : std::string(def);
}
Dict Dict::get_dict(std::string_view key) const {
  const Variant* v = find(key);
  // For a missing key the new Dict is not stored here, so writes to it do not reach this record;
  // writes to a found one do.
  return v ? v->to_dict() : Dict();
}
Array Dict::get_array(std::string_view key) const {
  const Variant* v = find(key);
  return v ? v->to_array() : Array();
}
void Dict::set(std::string_view key, Variant v) {
  if (Variant* slot = find(key))
    *slot = std::move(v);
  else
    data_->insert(key, std::move(v));
}
Variant& Dict::operator[](std::string_view key) {
  if (Variant* slot = find(key)) return *slot;
  return data_->insert(key, Variant());
}
bool Dict::erase(std::string_view key) {
  int64_t i = data_->locate(key);
  if (i < 0) return false;
  data_->entries.erase(data_->entries.begin() + i);
  // Later entries have moved down a place: erasing position 5 of 20 shifts 6 to 19. The indexed
  // positions no longer match, so the index is dropped and rebuilt by the next lookup that needs
  // it.
  data_->index.reset();
  return true;
}
void Dict::clear() {
  data_->entries.clear();
  data_->index.reset();
}
void Dict::reserve(size_t n) { data_->entries.reserve(n); }
std::vector<std::string> Dict::keys() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (const Entry& e : data_->entries) out.push_back(e.first);
  return out;
}
std::vector<std::string> Dict::sorted_keys() const {
  std::vector<std::string> out = keys();
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<Dict::Entry>::iterator Dict::begin() { return data_->entries.begin(); }
std::vector<Dict::Entry>::iterator Dict::end() { return data_->entries.end(); }
std::vector<Dict::Entry>::const_iterator Dict::begin() const { return data_->entries.begin(); }
std::vector<Dict::Entry>::const_iterator Dict::end() const { return data_->entries.end(); }

Dict Dict::duplicate(bool deep) const {
  Dict out;
  out.data_->entries.reserve(size());
  for (const Entry& e : data_->entries)
    out.data_->entries.emplace_back(e.first, deep ? e.second.duplicate(true) : e.second);
  return out;
}

bool Dict::operator==(const Dict& o) const {
  if (is_same(o)) return true;
  // With equal counts and unique keys, finding each of this side's keys in o is enough; o cannot
  // hold an extra one.
  if (size() != o.size()) return false;
  for (const Entry& e : data_->entries) {
    const Variant* other = o.find(e.first);
    if (!other || !(*other == e.second)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- Variant

namespace {

// Casting a double outside the int64 range is undefined, so the bounds are tested before the cast:
// 3.9 gives 3, -3.9 gives -3, 1e300 gives the largest int64.
int64_t clamp_to_int(double d, int64_t def) {
  if (std::isnan(d)) return def;
  constexpr double lo = double(std::numeric_limits<int64_t>::min());
  constexpr double hi = 9223372036854774784.0;  // largest double below 2^63
  if (d <= lo) return std::numeric_limits<int64_t>::min();
  if (d >= hi) return std::numeric_limits<int64_t>::max();
  return int64_t(d);
}

}  // namespace

// type() is the index of v_'s active alternative, so these std::get calls fit only while the Type
// enum lists its names in the order of the variant's types. Text is not parsed: "12" gives def.
int64_t Variant::to_int(int64_t def) const {
  switch (type()) {
    case Type::Int: return std::get<int64_t>(v_);
    case Type::Float: return clamp_to_int(std::get<double>(v_), def);
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    default: return def;
  }
}

double Variant::to_float(double def) const {
  switch (type()) {
    case Type::Int: return double(std::get<int64_t>(v_));
    case Type::Float: return std::get<double>(v_);
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    default: return def;
  }
}

// NaN differs from 0.0, so it reads as true here, whereas to_int gives def for it.
bool Variant::to_bool(bool def) const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Int: return std::get<int64_t>(v_) != 0;
    case Type::Float: return std::get<double>(v_) != 0.0;
    default: return def;
  }
}

std::string Variant::to_string(std::string_view def) const {
  switch (type()) {
    case Type::String: return std::get<std::string>(v_);
    case Type::Int:
    case Type::Float:
    case Type::Bool: return json::write(*this);
    default: return std::string(def);
  }
}

namespace {

// Vectors may also arrive from JSON as arrays of numbers.
template <typename V>
V vec_from_array(const Array& a, V def) {
  if (a.size() < size_t(V::length())) return def;
  V out;
  for (int i = 0; i < V::length(); ++i) {
    const Variant& e = a[size_t(i)];
    if (!e.is_number()) return def;
    if constexpr (std::is_integral_v<typename V::value_type>)
      out[i] = typename V::value_type(e.to_int());
    else
      out[i] = typename V::value_type(e.to_float());
  }
  return out;
}

}  // namespace

Vec2 Variant::to_vec2(Vec2 def) const {
  if (auto p = std::get_if<Vec2>(&v_)) return *p;
  if (auto p = std::get_if<Vec2i>(&v_)) return Vec2(*p);
  if (auto p = std::get_if<Array>(&v_)) return vec_from_array(*p, def);
  return def;
}
Vec3 Variant::to_vec3(Vec3 def) const {
  if (auto p = std::get_if<Vec3>(&v_)) return *p;
  if (auto p = std::get_if<Vec3i>(&v_)) return Vec3(*p);
  if (auto p = std::get_if<Array>(&v_)) return vec_from_array(*p, def);
  return def;
}
Vec2i Variant::to_vec2i(Vec2i def) const {
  if (auto p = std::get_if<Vec2i>(&v_)) return *p;
  if (auto p = std::get_if<Vec2>(&v_)) return Vec2i(*p);
  if (auto p = std::get_if<Array>(&v_)) return vec_from_array(*p, def);
  return def;
}
Vec3i Variant::to_vec3i(Vec3i def) const {
  if (auto p = std::get_if<Vec3i>(&v_)) return *p;
  if (auto p = std::get_if<Vec3>(&v_)) return Vec3i(*p);
  if (auto p = std::get_if<Array>(&v_)) return vec_from_array(*p, def);
  return def;
}
Color Variant::to_color(Color def) const {
  if (auto p = std::get_if<Color>(&v_)) return *p;
  if (auto p = std::get_if<std::string>(&v_)) return Color::from_hex(*p, def);
  if (auto p = std::get_if<Array>(&v_)) {
    // Unlike in the vector reads, an unfit channel does not reject the array: [1, 0.5, "x"] gives
    // 1, 0.5, 0 and, for the absent fourth, 1.
    if (p->size() < 3) return def;
    return Color(float(p->get_float(0)), float(p->get_float(1)), float(p->get_float(2)),
                 float(p->get_float(3, 1.0)));
  }
  return def;
}
Dict Variant::to_dict() const {
  if (auto p = std::get_if<Dict>(&v_)) return *p;
  return Dict();
}
Array Variant::to_array() const {
  if (auto p = std::get_if<Array>(&v_)) return *p;
  return Array();
}

bool Variant::truthy() const {
  switch (type()) {
    case Type::Nil: return false;
    case Type::Bool: return std::get<bool>(v_);
    case Type::Int: return std::get<int64_t>(v_) != 0;
    case Type::Float: return std::get<double>(v_) != 0.0;
    case Type::String: return !std::get<std::string>(v_).empty();
    case Type::Dict: return !std::get<Dict>(v_).empty();
    case Type::Array: return !std::get<Array>(v_).empty();
    // Vectors and colours count as true even when all their parts are zero.
    default: return true;
  }
}

// Bools are not numbers here: int 1 equals float 1.0, but true does not equal 1. Other values need
// the same type, and nested containers compare through their own operators.
bool Variant::operator==(const Variant& o) const {
  if (is_number() && o.is_number()) {
    // Compared as integers, since as doubles 2^53 and 2^53 + 1 would look equal.
    if (is_int() && o.is_int()) return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
    return to_float() == o.to_float();
  }
  return v_ == o.v_;
}

// Even with deep false a container value gets a new outer container; deep decides only about what
// is nested in it.
Variant Variant::duplicate(bool deep) const {
  if (auto p = std::get_if<Dict>(&v_)) return p->duplicate(deep);
  if (auto p = std::get_if<Array>(&v_)) return p->duplicate(deep);
  return *this;
}

}  // namespace eng
