#pragma once
// JSON text to and from Variant. Object order is kept on reading; writing puts object keys in
// ascending order and writes whole numbers without a fraction.
#include <optional>
#include <string>
#include <string_view>

#include "variant.h"

namespace eng::json {

struct ParseResult {
  bool ok = false;
  Variant value;
  std::string error;  // empty when ok
};

// Deepest nesting of arrays and objects that parsing accepts.
constexpr int MAX_DEPTH = 512;

// Never throws; damaged, empty or too deeply nested input gives ok == false.
ParseResult parse(std::string_view text);
// The parsed value, or nullopt on failure.
std::optional<Variant> parse_value(std::string_view text);

// The object a file holds; nullopt when the file is missing, unreadable, damaged JSON or holds
// another kind of value.
std::optional<Dict> read_object_file(std::string_view path);

// indent empty: compact, no spaces or line breaks. Otherwise each element and key on its own
// line, indent repeated per level, ": " between key and value.
std::string write(const Variant& value, std::string_view indent = {});
inline std::string write_tabs(const Variant& value) { return write(value, "\t"); }

}  // namespace eng::json
