/*
 * Turns JSON text into Variant trees and back. Reading takes three steps: a depth scan of the raw
 * text, the nlohmann parser, then the recursive convert(); a rejected input comes back as an error
 * text in the result. For writing, Writer walks the tree, with value() and the container methods
 * calling each other and appending to one string. Vectors and colours are written as plain number
 * arrays, so their type is not recorded in the text.
 */
#include "json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "files.h"

namespace eng::json {
namespace {

using Ordered = nlohmann::ordered_json;

bool convert(const Ordered& j, Variant& out, int depth) {
  // The root has depth 0, so a number inside 512 nested arrays sits at depth 512 and passes, in
  // step with depth_ok().
  if (depth > MAX_DEPTH) return false;
  switch (j.type()) {
    case Ordered::value_t::null: out = Variant(); return true;
    case Ordered::value_t::boolean: out = j.get<bool>(); return true;
    case Ordered::value_t::number_integer: out = j.get<int64_t>(); return true;
    case Ordered::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      // The parser reports non-negative integers as unsigned, so a plain 5 comes this way and
      // becomes an Int. From 9223372036854775808 upward the value no longer fits and becomes a
      // Float, which may lose low digits.
      out = u <= uint64_t(INT64_MAX) ? Variant(int64_t(u)) : Variant(double(u));
      return true;
    }
    case Ordered::value_t::number_float: out = j.get<double>(); return true;
    case Ordered::value_t::string: out = j.get<std::string>(); return true;
    case Ordered::value_t::array: {
      Array a;
      a.reserve(j.size());
      for (const Ordered& e : j) {
        Variant v;
        if (!convert(e, v, depth + 1)) return false;
        a.push_back(std::move(v));
      }
      out = a;
      return true;
    }
    case Ordered::value_t::object: {
      Dict d;
      d.reserve(j.size());
      for (auto it = j.begin(); it != j.end(); ++it) {
        Variant v;
        if (!convert(it.value(), v, depth + 1)) return false;
        d.set(it.key(), std::move(v));
      }
      out = d;
      return true;
    }
    default: return false;
  }
}

// Rejects nesting beyond MAX_DEPTH before the library recurses into it.
bool depth_ok(std::string_view text) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    // Brackets inside a string are text, not nesting. The character after a backslash is skipped,
    // so an escaped quote does not end the string.
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > MAX_DEPTH) return false;
    } else if (c == ']' || c == '}') --depth;
  }
  // Only depth is judged: unbalanced text such as "]" passes and is left for the parser to reject.
  return true;
}

void write_string(std::string& out, std::string_view s) {
  out += '"';
  // The bytes are taken as unsigned; as negative chars, UTF-8 bytes from 0x80 up would fall under
  // the control-character test below and be escaped.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

void write_double(std::string& out, double d) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  // Below 1e15 a whole double converts to int64_t exactly, so 3.0 is written as 3 and reads back
  // as an Int.
  if (d == std::trunc(d) && std::fabs(d) < 1e15) {
    out += std::to_string(int64_t(d));
    return;
  }
  char buf[32];
  // Gives the shortest text that reads back as the same double. That takes at most 24 characters,
  // so the buffer cannot run out.
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, res.ptr);
}

class Writer {
 public:
  explicit Writer(std::string_view indent) : indent_(indent) {}

  void value(const Variant& v, int level) {
    switch (v.type()) {
      case Variant::Type::Nil: out += "null"; break;
      case Variant::Type::Bool: out += v.to_bool() ? "true" : "false"; break;
      case Variant::Type::Int: out += std::to_string(v.to_int()); break;
      case Variant::Type::Float: write_double(out, v.to_float()); break;
      case Variant::Type::String: write_string(out, *v.as_string()); break;
      // Floats are widened to double first, so a component of 0.1f is written as
      // 0.10000000149011612.
      case Variant::Type::Vec2: numbers(level, {v.to_vec2().x, v.to_vec2().y}); break;
      case Variant::Type::Vec3: {
        Vec3 p = v.to_vec3();
        numbers(level, {p.x, p.y, p.z});
        break;
      }
      case Variant::Type::Vec2i: {
        Vec2i p = v.to_vec2i();
        // A double holds any 32-bit integer exactly, and write_double() then prints it without a
        // fraction.
        numbers(level, {double(p.x), double(p.y)});
        break;
      }
      case Variant::Type::Vec3i: {
        Vec3i p = v.to_vec3i();
        numbers(level, {double(p.x), double(p.y), double(p.z)});
        break;
      }
      case Variant::Type::Color: {
        Color c = v.to_color();
        numbers(level, {c.r, c.g, c.b, c.a});
        break;
      }
      case Variant::Type::Array: array(*v.as_array(), level); break;
      case Variant::Type::Dict: object(*v.as_dict(), level); break;
    }
  }

  std::string out;

 private:
  void newline(int level) {
    // An empty indent suppresses the line breaks as well, which gives the compact form.
    if (indent_.empty()) return;
    out += '\n';
    for (int i = 0; i < level; ++i) out += indent_;
  }

  void numbers(int level, std::initializer_list<double> items) {
    Array a;
    for (double d : items) a.push_back(d);
    array(a, level);
  }

  void array(const Array& a, int level) {
    out += '[';
    // Returning early keeps an empty array as "[]" in the indented form too.
    if (a.empty()) {
      out += ']';
      return;
    }
    for (size_t i = 0; i < a.size(); ++i) {
      if (i) out += ',';
      newline(level + 1);
      value(a[i], level + 1);
    }
    // The closing bracket goes one level further out than the elements, in line with the start of
    // the enclosing entry.
    newline(level);
    out += ']';
  }

  void object(const Dict& d, int level) {
    out += '{';
    if (d.empty()) {
      out += '}';
      return;
    }
    bool first = true;
    // Sorting makes equal dictionaries give equal text, whatever order their keys were added in.
    for (const std::string& key : d.sorted_keys()) {
      if (!first) out += ',';
      first = false;
      newline(level + 1);
      write_string(out, key);
      out += indent_.empty() ? ":" : ": ";
      value(*d.find(key), level + 1);
    }
    newline(level);
    out += '}';
  }

  // A view, not a copy: the indent text must outlive the Writer, as it does within write().
  std::string_view indent_;
};

}  // namespace

ParseResult parse(std::string_view text) {
  ParseResult r;
  // This must come before the parser runs.
  if (!depth_ok(text)) {
    r.error = "nesting too deep";
    return r;
  }
  Ordered j;
  try {
    j = Ordered::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    r.error = e.what();
    return r;
  }
  if (!convert(j, r.value, 0)) {
    r.value = Variant();
    r.error = "unsupported value";
    return r;
  }
  r.ok = true;
  return r;
}

std::optional<Variant> parse_value(std::string_view text) {
  ParseResult r = parse(text);
  if (!r.ok) return std::nullopt;
  return std::move(r.value);
}

std::string write(const Variant& value, std::string_view indent) {
  Writer w(indent);
  w.value(value, 0);
  return std::move(w.out);
}

std::optional<Dict> read_object_file(std::string_view path) {
  auto text = files::read_text(path);
  if (!text) return std::nullopt;
  auto value = parse_value(*text);
  // Valid JSON of another kind, such as a top-level array, is refused as well.
  if (!value || !value->is_dict()) return std::nullopt;
  return value->to_dict();
}

}  // namespace eng::json
