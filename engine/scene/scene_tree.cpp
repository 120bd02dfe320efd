/*
 * Keeps per-tree lists of nodes for processing, input and groups, and drives them through a frame.
 * Nodes enter and leave the lists through _register and _unregister. The loops that run node or
 * listener code walk a copy, since that code may change the list underneath; copies of node lists
 * hold weak handles, so a node freed midway reads as null. A frame ends with the deferred calls
 * and then the freeing, so a deferred call can still use a node queued in that frame.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>

namespace eng {
namespace {

void erase_node(std::vector<Node*>& list, Node* n) {
  list.erase(std::remove(list.begin(), list.end(), n), list.end());
}

}  // namespace

// The lists are declared after root_ but are already constructed when this body runs, so nodes can
// register during the enter pass.
SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
  root_->_propagate_enter(this);
  root_->_propagate_ready();
}

// Members die in reverse order of declaration, which would destroy the lists before root_.
// Resetting root_ here lets the nodes go while the lists still exist.
SceneTree::~SceneTree() {
  root_->_propagate_exit();
  root_.reset();
}

// Turns flags stored on the node into list entries. The setters drop an old entry first, so
// registering twice leaves no duplicates.
void SceneTree::_register(Node* n) {
  if (n->processing_) _set_processing(n, true);
  if (n->input_) _set_input(n, true, false);
  if (n->unhandled_input_) _set_input(n, true, true);
  for (const std::string& g : n->groups_) _group_add(n, g);
  if (n->queued_free_) _queue_free(n);
}

// The node keeps its own flags and group names, so a later _register puts it back. The signal
// comes last, when the processing, input and group lists no longer hold the node.
void SceneTree::_unregister(Node* n) {
  erase_node(processing_, n);
  erase_node(input_, n);
  erase_node(unhandled_, n);
  for (const std::string& g : n->groups_) _group_remove(n, g);
  node_removed.emit(n);
}

// The binary search needs a sorted list, so a listed node whose priority changes must pass through
// here again. With priorities 0, 0, 5, a new 0 goes in at index 2.
void SceneTree::_set_processing(Node* n, bool on) {
  erase_node(processing_, n);
  if (!on) return;
  // Stable: among equal priorities the earlier registered runs first.
  auto pos = std::upper_bound(processing_.begin(), processing_.end(), n, [](Node* a, Node* b) {
    return a->process_priority() < b->process_priority();
  });
  processing_.insert(pos, n);
}

// Switching on a listed node moves it to the end, which makes it the first to be asked by
// dispatch_input.
void SceneTree::_set_input(Node* n, bool on, bool unhandled) {
  auto& list = unhandled ? unhandled_ : input_;
  erase_node(list, n);
  if (on) list.push_back(n);
}

void SceneTree::_group_add(Node* n, const std::string& g) {
  auto& list = groups_[g];
  if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
}

void SceneTree::_group_remove(Node* n, const std::string& g) {
  auto it = groups_.find(g);
  if (it != groups_.end()) erase_node(it->second, n);
}

// Queuing a node twice is harmless: once the first entry frees it, the second handle has expired.
void SceneTree::_queue_free(Node* n) { to_free_.emplace_back(n); }

void SceneTree::process_frame(double delta) {
  ++frame_count_;
  time_ += delta;
  // Snapshot: nodes may add, remove or free others while they run.
  std::vector<Ref<Node>> batch(processing_.begin(), processing_.end());
  for (const Ref<Node>& r : batch) {
    Node* n = r.get();
    // Checked just before the call, because a node earlier in the batch may have changed any of
    // this.
    if (n && n->is_inside_tree() && n->processing_ && !n->queued_free_ && n->can_process())
      n->_process(delta);
  }
  _process_timers(delta);
  _process_tweens(delta);
  flush_deferred();
  free_queued();
}

// Time past zero is dropped: a 1.0 second timer with frames of 0.4 goes to 0.6, 0.2, then -0.2 and
// fires in the third frame.
void SceneTree::_process_timers(double delta) {
  // Timers made by a timeout start counting in the next frame.
  std::vector<std::shared_ptr<SceneTreeTimer>> batch = timers_;
  for (const auto& t : batch) {
    if (paused_ && !t->process_always_) continue;
    t->time_left_ -= delta;
    if (t->time_left_ > 0.0) continue;
    timers_.erase(std::find(timers_.begin(), timers_.end(), t));
    t->timeout.emit();
  }
}

void SceneTree::_process_tweens(double delta) {
  std::vector<std::shared_ptr<Tween>> batch = tweens_;
  for (const auto& tw : batch) {
    if (tw->is_running() && !tw->bound_node_alive()) tw->kill();
    if (!tw->is_running()) continue;
    bool may_run = tw->is_bound() ? tw->bound_node_can_process() : !paused_;
    if (may_run) tw->custom_step(delta);
  }
  // Tests the live list, not the batch, so tweens killed by a callback go too, and ones created
  // during the loop stay for the next frame.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& tw) { return !tw->is_running(); });
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_always) {
  auto t = std::make_shared<SceneTreeTimer>(seconds, process_always);
  timers_.push_back(t);
  return t;
}

std::shared_ptr<Tween> SceneTree::create_tween(const Node* bound) {
  auto tw = std::make_shared<Tween>(bound);
  tweens_.push_back(tw);
  return tw;
}

std::vector<std::shared_ptr<Tween>> SceneTree::processed_tweens() const {
  std::vector<std::shared_ptr<Tween>> out;
  for (const auto& tw : tweens_)
    if (tw->is_running()) out.push_back(tw);
  return out;
}

// Killing before clearing matters when a tween callback calls this: the batch in _process_tweens
// still holds the tweens and skips them only because they no longer run.
void SceneTree::kill_all_tweens() {
  for (const auto& tw : tweens_) tw->kill();
  tweens_.clear();
}

void SceneTree::request_close() {
  // Notifies first, so a node can still switch auto_accept_quit_ off in its handler.
  notify(Notification::CloseRequest);
  if (auto_accept_quit_) quit(0);
}

void SceneTree::request_back() {
  notify(Notification::BackRequest);
  if (quit_on_go_back_) quit(0);
}

bool SceneTree::dispatch_input(const InputEvent& e) {
  auto deliver = [&](const std::vector<Node*>& list, bool unhandled) {
    std::vector<Ref<Node>> batch(list.rbegin(), list.rend());
    for (const Ref<Node>& r : batch) {
      Node* n = r.get();
      if (!n || !n->is_inside_tree() || !n->can_process()) continue;
      if (unhandled ? n->_unhandled_input(e) : n->_input(e)) return true;
    }
    return false;
  };
  if (deliver(input_, false)) return true;
  return deliver(unhandled_, true);
}

void SceneTree::notify(Notification what) {
  root_->for_each([what](Node* n) { n->_notification(what); });
}

void SceneTree::call_deferred(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void SceneTree::flush_deferred() {
  // Calls queued by deferred calls run in the same flush.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    // Moved out before the call, because a queued call may grow deferred_ and relocate its
    // elements.
    auto fn = std::move(deferred_[i]);
    fn();
  }
  deferred_.clear();
}

void SceneTree::free_queued() {
  while (!to_free_.empty()) {
    std::vector<Ref<Node>> batch;
    // Swapping leaves to_free_ empty for nodes queued by destructors; the outer loop frees those
    // in the same call.
    batch.swap(to_free_);
    for (const Ref<Node>& r : batch) {
      Node* n = r.get();
      if (!n || n == root_.get()) continue;
      // A node without a parent here was taken out of the tree by its owner, who frees it.
      if (Node* p = n->parent()) p->remove_child(n).reset();
    }
  }
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
  auto it = groups_.find(group);
  return it == groups_.end() ? std::vector<Node*>() : it->second;
}

Node* SceneTree::first_node_in_group(std::string_view group) const {
  auto it = groups_.find(group);
  // _group_remove leaves an emptied list in the map, so a found group may have no nodes.
  return it == groups_.end() || it->second.empty() ? nullptr : it->second.front();
}

}  // namespace eng
