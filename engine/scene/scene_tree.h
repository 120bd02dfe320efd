#pragma once
// Owns the root node and runs one frame at a time: per-frame processing, one-shot timers,
// tweens, deferred calls and the freeing of queued nodes, in that order. One thread; no locks.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree_timer.h"
#include "engine/scene/tween.h"

namespace eng {

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node* root() const { return root_.get(); }

  // Runs the processing nodes that may run now, the timers and tweens, then the deferred
  // calls, then frees the nodes queued for deletion.
  void process_frame(double delta);
  // Sends an event to the input nodes (newest first; the interface is the oldest), then, when
  // none consumed it, to the unhandled-input nodes. True when consumed.
  bool dispatch_input(const InputEvent& e);
  // Sends a notification to every node in the tree, parents before children.
  void notify(Notification what);
  // Every node of the tree, depth-first, parents before children.
  void for_each_node(const std::function<void(Node*)>& fn) { root_->for_each(fn); }

  // The window's close button and the phone's back button: the nodes hear the notification,
  // then the tree quits with status 0 unless the game took the request over.
  void request_close();
  void request_back();
  void set_auto_accept_quit(bool on) { auto_accept_quit_ = on; }
  void set_quit_on_go_back(bool on) { quit_on_go_back_ = on; }
  bool auto_accept_quit() const { return auto_accept_quit_; }
  bool quit_on_go_back() const { return quit_on_go_back_; }

  // Fires once after seconds of frame time; stands still while paused unless process_always.
  std::shared_ptr<SceneTreeTimer> create_timer(double seconds, bool process_always = false);
  // A tween run by this tree; bound to a node it follows that node's pause state.
  std::shared_ptr<Tween> create_tween(const Node* bound = nullptr);
  // The tweens still running.
  std::vector<std::shared_ptr<Tween>> processed_tweens() const;
  void kill_all_tweens();

  void call_deferred(std::function<void()> fn);
  void flush_deferred();
  void free_queued();

  bool paused() const { return paused_; }
  void set_paused(bool p) { paused_ = p; }

  std::vector<Node*> nodes_in_group(std::string_view group) const;
  Node* first_node_in_group(std::string_view group) const;

  uint64_t frame_count() const { return frame_count_; }
  double time() const { return time_; }  // seconds of processed frames

  void quit(int status) {
    quit_requested_ = true;
    exit_code_ = status;
  }
  bool quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }

  Signal<Node*> node_added;
  Signal<Node*> node_removed;

 private:
  friend class Node;
  void _register(Node* n);
  void _unregister(Node* n);
  void _set_processing(Node* n, bool on);
  void _set_input(Node* n, bool on, bool unhandled);
  void _group_add(Node* n, const std::string& g);
  void _group_remove(Node* n, const std::string& g);
  void _queue_free(Node* n);
  void _process_timers(double delta);
  void _process_tweens(double delta);

  std::unique_ptr<Node> root_;
  std::vector<Node*> processing_;  // kept sorted by priority, then registration order
  std::vector<Node*> input_;
  std::vector<Node*> unhandled_;
  std::map<std::string, std::vector<Node*>, std::less<>> groups_;
  std::vector<std::function<void()>> deferred_;
  std::vector<Ref<Node>> to_free_;
  std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  bool auto_accept_quit_ = true;
  bool quit_on_go_back_ = true;
  bool paused_ = false;
  bool quit_requested_ = false;
  int exit_code_ = 0;
  uint64_t frame_count_ = 0;
  double time_ = 0.0;
};

}  // namespace eng
