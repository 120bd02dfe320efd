/*
 * Keeps the ownership tree of nodes and carries entering, readiness, leaving and visibility
 * through it. Parents own their children, while the parent and tree pointers are plain back links
 * maintained here. A subtree added to a live tree first enters from the top down and then becomes
 * ready from the bottom up; removal runs the exit from the bottom up before the node is detached.
 * Groups, processing and input settings are stored on the node, and changes are passed to the tree
 * only while the node is inside one.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace eng {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children go first, while this node is still whole.
  children_.clear();
}

void Node::add_child_node(std::unique_ptr<Node> child) {
  if (!child || child->parent_) return;
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  // The whole subtree enters before the first _ready() runs, so a _ready() can rely on its
  // descendants being in the tree.
  if (tree_) {
    raw->_propagate_enter(tree_);
    raw->_propagate_ready();
  }
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto find = [&] {
    return std::find_if(children_.begin(), children_.end(),
                        [&](const std::unique_ptr<Node>& c) { return c.get() == child; });
  };
  auto it = find();
  if (it == children_.end()) return nullptr;
  if (tree_) {
    // Exit runs while the child is still attached, so its callbacks can still reach the parent.
    child->_propagate_exit();
    // Exit callbacks may have added or removed siblings.
    it = find();
    if (it == children_.end()) return nullptr;
  }
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void Node::move_child(Node* child, size_t index) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::unique_ptr<Node> held = std::move(*it);
  children_.erase(it);
  // The index counts positions after the child was taken out: in a b c, moving a to 1 gives b a c.
  // A larger index means the end.
  children_.insert(children_.begin() + std::min(index, children_.size()), std::move(held));
}

void Node::move_to_front() {
  if (parent_) parent_->move_child(this, parent_->child_count() - 1);
}

size_t Node::index_in_parent() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return i;
  return 0;
}

// Checks all direct children before descending, so a direct child wins over a deeper node of the
// same name.
Node* Node::find_child(std::string_view n, bool recursive) const {
  for (const auto& c : children_)
    if (c->name_ == n) return c.get();
  if (recursive)
    for (const auto& c : children_)
      if (Node* found = c->find_child(n, true)) return found;
  return nullptr;
}

// Empty parts and "." are passed over, so "a//b" equals "a/b" and an empty path gives this node.
// Climbing above the root ends in nullptr.
Node* Node::get_node(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part == "..")
      cur = cur->parent_;
    else if (!part.empty() && part != ".")
      cur = cur->find_child(part, false);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Node*>(cur);
}

bool Node::is_ancestor_of(const Node* n) const {
  for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void Node::for_each(const std::function<void(Node*)>& fn) {
  fn(this);
  // Indexing with a fresh size check lets fn append children during the walk; an iterator could be
  // invalidated by the growth.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->for_each(fn);
}

void Node::set_visible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  _propagate_visibility();
}

bool Node::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

// A hidden child cuts off its branch, since nothing below it changes its effective visibility.
void Node::_propagate_visibility() {
  _on_visibility_changed();
  visibility_changed.emit();
  for (auto& c : children_)
    if (c->visible_) c->_propagate_visibility();
}

void Node::add_to_group(const std::string& group) {
  if (is_in_group(group)) return;
  groups_.push_back(group);
  if (tree_) tree_->_group_add(this, group);
}

void Node::remove_from_group(const std::string& group) {
  auto it = std::find(groups_.begin(), groups_.end(), group);
  if (it == groups_.end()) return;
  groups_.erase(it);
  if (tree_) tree_->_group_remove(this, group);
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::set_process(bool on) {
  if (processing_ == on) return;
  processing_ = on;
  if (tree_) tree_->_set_processing(this, on);
}

void Node::set_process_priority(int p) {
  if (process_priority_ == p) return;
  process_priority_ = p;
  // Taking the node out and putting it back makes the tree handle it again with the new priority.
  if (tree_ && processing_) {
    tree_->_set_processing(this, false);
    tree_->_set_processing(this, true);
  }
}

bool Node::can_process() const {
  if (!tree_) return false;
  ProcessMode mode = process_mode_;
  // Climbs to the nearest ancestor with a mode of its own. If every node up to the root inherits,
  // the switch falls to its default and the node runs only while the tree is not paused.
  for (const Node* p = parent_; mode == ProcessMode::Inherit && p; p = p->parent_)
    mode = p->process_mode_;
  switch (mode) {
    case ProcessMode::Disabled: return false;
    case ProcessMode::Always: return true;
    case ProcessMode::WhenPaused: return tree_->paused();
    default: return !tree_->paused();
  }
}

void Node::set_process_input(bool on) {
  if (input_ == on) return;
  input_ = on;
  if (tree_) tree_->_set_input(this, on, false);
}

void Node::set_process_unhandled_input(bool on) {
  if (unhandled_input_ == on) return;
  unhandled_input_ = on;
  if (tree_) tree_->_set_input(this, on, true);
}

void Node::queue_free() {
  if (queued_free_) return;
  queued_free_ = true;
  if (tree_) tree_->_queue_free(this);
}

std::shared_ptr<Tween> Node::create_tween() {
  // Outside a tree nothing runs the tween but custom_step.
  return tree_ ? tree_->create_tween(this) : std::make_shared<Tween>(this);
}

void Node::_propagate_enter(SceneTree* t) {
  tree_ = t;
  // Registration comes before _enter_tree(), and tree_ is set before both, so the callback can
  // already use tree().
  t->_register(this);
  _enter_tree();
  // Hooks see the node after its own enter, before its children enter.
  if (tree_ == t) t->node_added.emit(this);
  // Children added by _enter_tree have entered already.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->tree_ != t) children_[i]->_propagate_enter(t);
}

void Node::_propagate_ready() {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->_propagate_ready();
  // The flag is never cleared here, so a node that is removed and added again enters a second time
  // without a second _ready().
  if (!ready_done_) {
    ready_done_ = true;
    _ready();
  }
}

void Node::_propagate_exit() {
  // Last child first. An exit callback may take siblings away, which only moves the children
  // not yet visited down; those that already left are passed over.
  for (size_t i = children_.size(); i-- > 0;)
    if (i < children_.size() && children_[i]->tree_) children_[i]->_propagate_exit();
  // The signal and _exit_tree() run while tree_ is still set; it is cleared only after the node is
  // unregistered.
  tree_exiting.emit();
  _exit_tree();
  if (tree_) tree_->_unregister(this);
  tree_ = nullptr;
}

}  // namespace eng
