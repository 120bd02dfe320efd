#pragma once
// A small XML reader: a pull interface that yields start and end tags in document order
// (whatever their nesting), over a parsed document.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::xml {

struct Event {
  enum class Kind { Start, End };
  Kind kind = Kind::Start;
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // Start only
  bool has_children = false;                                    // child elements, Start only

  bool has(std::string_view attr) const;
  std::string attr(std::string_view attr, std::string_view def = {}) const;
};

class Reader {
 public:
  Reader();
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // False, with error() set, when the file is missing or not well-formed XML.
  bool open_file(std::string_view path);
  bool open_text(std::string_view text);
  const std::string& error() const { return error_; }

  // The next event; false at the end of the document.
  bool next(Event& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace eng::xml
