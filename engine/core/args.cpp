/*
 * Holds the split command line and the project settings in process-wide variables, beside small
 * text helpers. Arguments are stored by a set call and then searched by exact flag or by prefix.
 * Settings are read from disk on the first lookup and kept until a reload is asked for. The number
 * parsers report bad text as nullopt rather than as a default.
 */
#include "args.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "files.h"
#include "json.h"

namespace eng {
namespace {

std::vector<std::string> g_engine;
std::vector<std::string> g_user;

}  // namespace

void Args::set(int argc, const char* const* argv) {
  std::vector<std::string> engine_part, user_part;
  // Only the first separator splits: a -- b -- c gives engine [a] and user [b, --, c].
  bool after = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i] ? argv[i] : "";
    if (!after && a == "--") {
      after = true;
      continue;
    }
    (after ? user_part : engine_part).push_back(std::move(a));
  }
  set(std::move(engine_part), std::move(user_part));
}

void Args::set(std::vector<std::string> engine_part, std::vector<std::string> user_part) {
  g_engine = std::move(engine_part);
  g_user = std::move(user_part);
}

const std::vector<std::string>& Args::engine() { return g_engine; }
const std::vector<std::string>& Args::user() { return g_user; }

bool Args::has_flag(const std::vector<std::string>& list, std::string_view flag) {
  for (const std::string& a : list)
    if (a == flag) return true;
  return false;
}

std::vector<std::string> Args::values(const std::vector<std::string>& list,
                                      std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& a : list)
    if (a.size() >= prefix.size() && a.compare(0, prefix.size(), prefix) == 0)
      out.push_back(a.substr(prefix.size()));
  return out;
}

std::optional<std::string> Args::value(const std::vector<std::string>& list,
                                       std::string_view prefix) {
  // The last match wins, so --x=1 --x=2 gives 2. An argument that is just the prefix gives an
  // empty string, not nullopt.
  std::vector<std::string> all = values(list, prefix);
  if (all.empty()) return std::nullopt;
  return std::move(all.back());
}

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(sep, start);
    if (pos == std::string_view::npos) {
      // The rest after the last separator is a part even when empty: a,,b gives three parts and
      // empty text gives one.
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

std::string trim(std::string_view text) {
  const char* ws = " \t\r\n\v\f";
  size_t a = text.find_first_not_of(ws);
  if (a == std::string_view::npos) return {};
  size_t b = text.find_last_not_of(ws);
  return std::string(text.substr(a, b - a + 1));
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  // The cast matters because tolower is undefined for most negative char values.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// from_chars takes no leading '+': drop one, unless a second sign follows ("+-5" is no number).
std::string number_text(std::string_view text) {
  std::string t = trim(text);
  if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.erase(0, 1);
  return t;
}

}  // namespace

std::optional<int64_t> parse_int(std::string_view text) {
  std::string t = number_text(text);
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Stopping before the end of the text is a failure, so 12abc and 1.5 are rejected, as is a value
  // beyond 64 bits.
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<double> parse_float(std::string_view text) {
  std::string t = number_text(text);
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  // "nan" and "inf" parse, but would poison every size or scale they reach.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to nothing yields an empty string, distinct from nullopt for an unset one.
  if (!v) return std::nullopt;
  return std::string(v);
}

namespace {

bool g_settings_loaded = false;
Dict g_settings;

}  // namespace

Variant Settings::get(std::string_view key, const Variant& def) {
  if (!g_settings_loaded) {
    // Set before reading, so a file that cannot be read is tried once and not on each lookup.
    // Clearing the dictionary next stops old values from surviving a failed reread.
    g_settings_loaded = true;
    g_settings = Dict();
    if (auto d = json::read_object_file("res://project.json")) g_settings = *d;
  }
  return g_settings.get(key, def);
}

void Settings::reload() { g_settings_loaded = false; }

}  // namespace eng
