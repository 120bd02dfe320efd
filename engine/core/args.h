#pragma once
// The program's arguments, split at the first "--" into the engine part and the user part,
// the environment, and the project settings file at the data tree root.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "variant.h"

namespace eng {

class Args {
 public:
  // Everything after argv[0]; arguments after the first "--" are the user part.
  static void set(int argc, const char* const* argv);
  static void set(std::vector<std::string> engine, std::vector<std::string> user);
  static const std::vector<std::string>& engine();
  static const std::vector<std::string>& user();

  // Exact match of a flag.
  static bool has_flag(const std::vector<std::string>& list, std::string_view flag);
  // Text after "prefix" of the last argument that starts with it ("--pos=" matches "--pos=1,2").
  static std::optional<std::string> value(const std::vector<std::string>& list,
                                          std::string_view prefix);
  // Every match, in order, for options that add up.
  static std::vector<std::string> values(const std::vector<std::string>& list,
                                         std::string_view prefix);
};

// Splits text at sep; empty parts are kept.
std::vector<std::string> split(std::string_view text, char sep);
std::string trim(std::string_view text);
// Letters lowered byte by byte in the C locale: A..Z become a..z, every other byte stays.
std::string to_lower(std::string_view text);
// Whole-text number parses; nullopt for text that is not a finite number.
std::optional<int64_t> parse_int(std::string_view text);
std::optional<double> parse_float(std::string_view text);

std::optional<std::string> env(const char* name);

// "project.json" at the data tree root, a flat object keyed like "vesk/sons_eleven".
class Settings {
 public:
  static Variant get(std::string_view key, const Variant& def = {});
  // Rereads the file on the next get (after the data root changes).
  static void reload();
};

}  // namespace eng
