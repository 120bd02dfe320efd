/*
 * Parses a whole document into a tree, then walks it one tag at a time. Opening replaces the tree
 * and the walk state together and must come before next, which keeps its place in cursor and
 * pending_end and so needs no stack or recursion. After a failed open the tree is empty and next
 * returns false at once.
 */
#include "xml.h"

#include <pugixml.hpp>

#include "files.h"

namespace eng::xml {

bool Event::has(std::string_view a) const {
  for (const auto& [k, v] : attributes)
    if (k == a) return true;
  return false;
}

std::string Event::attr(std::string_view a, std::string_view def) const {
  for (const auto& [k, v] : attributes)
    if (k == a) return v;
  return std::string(def);
}

struct Reader::Impl {
  pugi::xml_document doc;
  // Walk state: the node whose start comes next, or whose end is pending.
  pugi::xml_node cursor;
  bool pending_end = false;
  bool started = false;
};

Reader::Reader() : impl_(std::make_unique<Impl>()) {}
Reader::~Reader() = default;

bool Reader::open_file(std::string_view path) {
  auto text = files::read_text(path);
  if (!text) {
    impl_ = std::make_unique<Impl>();
    error_ = "cannot read " + std::string(path);
    return false;
  }
  return open_text(*text);
}

bool Reader::open_text(std::string_view text) {
  impl_ = std::make_unique<Impl>();
  pugi::xml_parse_result r = impl_->doc.load_buffer(text.data(), text.size());
  if (!r) {
    impl_->doc.reset();  // a failed parse leaves a partial tree behind
    error_ = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return false;
  }
  error_.clear();
  return true;
}

namespace {

// Text, comments and other non-element nodes are stepped over, so they never reach an event.
pugi::xml_node first_element(pugi::xml_node n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

pugi::xml_node next_element(pugi::xml_node n) {
  for (pugi::xml_node c = n.next_sibling(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

}  // namespace

// Gives one tag per call, the cursor moving down to children, across to siblings, then up. For an
// element a holding an empty b: start a, start b with pending_end set, end b with the cursor back
// on a, end a, then false.
bool Reader::next(Event& out) {
  Impl& s = *impl_;
  if (!s.started) {
    s.started = true;
    s.cursor = first_element(s.doc);
    s.pending_end = false;
  }
  if (!s.cursor) return false;
  out = Event();
  out.name = s.cursor.name();
  if (s.pending_end) {
    out.kind = Event::Kind::End;
    pugi::xml_node sib = next_element(s.cursor);
    if (sib) {
      s.cursor = sib;
      s.pending_end = false;
    } else {
      // pending_end stays set, so the parent's own end follows. Above the root sits the document
      // node, which is no element, so the cursor is cleared and the walk ends.
      pugi::xml_node parent = s.cursor.parent();
      s.cursor = parent.type() == pugi::node_element ? parent : pugi::xml_node();
    }
    return true;
  }
  out.kind = Event::Kind::Start;
  for (pugi::xml_attribute a = s.cursor.first_attribute(); a; a = a.next_attribute())
    out.attributes.emplace_back(a.name(), a.value());
  pugi::xml_node child = first_element(s.cursor);
  out.has_children = bool(child);
  if (child)
    s.cursor = child;
  else
    s.pending_end = true;
  return true;
}

}  // namespace eng::xml
