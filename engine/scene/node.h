#pragma once
// The scene tree's node: a name, owned children in order, groups, metadata, visibility,
// per-frame processing and input callbacks. Nodes are freed at the end of the frame after
// queue_free(); weak handles (Ref) tell whether one still exists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/input_event.h"
#include "engine/scene/object.h"
#include "engine/scene/signal.h"

namespace eng {

class SceneTree;
class Tween;

// Notifications sent down the tree.
enum class Notification { CloseRequest, BackRequest, ApplicationPaused, ApplicationResumed, FocusLost, FocusIn };

class Node : public Object {
 public:
  enum class ProcessMode { Inherit, Pausable, WhenPaused, Always, Disabled };

  explicit Node(std::string name = "Node");
  ~Node() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }

  // Children are owned; add_child returns the raw pointer for convenience.
  template <typename T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    add_child_node(std::unique_ptr<Node>(std::move(child)));
    return raw;
  }
  template <typename T, typename... A>
  T* make_child(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  void add_child_node(std::unique_ptr<Node> child);
  // Detaches and hands back ownership; nullptr when child is not a child of this node.
  std::unique_ptr<Node> remove_child(Node* child);
  void move_child(Node* child, size_t index);
  // Last among its siblings, so that it is drawn and hit above them.
  void move_to_front();
  Node* parent() const { return parent_; }
  size_t child_count() const { return children_.size(); }
  Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t index_in_parent() const;
  Node* find_child(std::string_view name, bool recursive = true) const;
  // Path of child names separated by "/"; ".." climbs; nullptr when missing.
  Node* get_node(std::string_view path) const;
  bool is_ancestor_of(const Node* n) const;
  // Depth-first, this node first.
  void for_each(const std::function<void(Node*)>& fn);

  bool visible() const { return visible_; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const;

  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(std::string_view group) const;
  const std::vector<std::string>& groups() const { return groups_; }

  Dict& meta() { return meta_; }
  void set_meta(std::string_view key, Variant v) { meta_.set(key, std::move(v)); }
  Variant get_meta(std::string_view key, const Variant& def = {}) const { return meta_.get(key, def); }
  bool has_meta(std::string_view key) const { return meta_.has(key); }

  // Per-frame work: call set_process(true) to be called each frame (in registration order).
  void set_process(bool on);
  bool is_processing() const { return processing_; }
  void set_process_priority(int p);
  int process_priority() const { return process_priority_; }
  void set_process_mode(ProcessMode m) { process_mode_ = m; }
  ProcessMode process_mode() const { return process_mode_; }
  // Whether this node runs in the tree's current pause state.
  bool can_process() const;
  // Input: called for every event while set_process_input(true); return true to consume.
  void set_process_input(bool on);
  void set_process_unhandled_input(bool on);
  bool is_processing_input() const { return input_; }
  bool is_processing_unhandled_input() const { return unhandled_input_; }

  virtual void _process(double delta) { (void)delta; }
  virtual bool _input(const InputEvent& e) { (void)e; return false; }
  virtual bool _unhandled_input(const InputEvent& e) { (void)e; return false; }
  virtual void _enter_tree() {}
  virtual void _ready() {}
  virtual void _exit_tree() {}
  virtual void _notification(Notification what) { (void)what; }

  // A tween bound to this node: it holds while the node may not process and dies with it.
  std::shared_ptr<Tween> create_tween();

  void queue_free();
  bool is_queued_for_deletion() const { return queued_free_; }
  bool is_inside_tree() const { return tree_ != nullptr; }
  SceneTree* tree() const { return tree_; }

  Signal<> visibility_changed;
  Signal<> tree_exiting;

 protected:
  virtual void _on_visibility_changed() {}

 private:
  friend class SceneTree;
  void _propagate_enter(SceneTree* t);
  void _propagate_ready();
  void _propagate_exit();
  void _propagate_visibility();

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::string> groups_;
  Dict meta_;
  SceneTree* tree_ = nullptr;
  bool visible_ = true;
  bool processing_ = false;
  bool input_ = false;
  bool unhandled_input_ = false;
  bool queued_free_ = false;
  bool ready_done_ = false;
  int process_priority_ = 0;
  ProcessMode process_mode_ = ProcessMode::Inherit;
};

}  // namespace eng
