/*
 * Drives a SceneTree through frames, requests and input events and checks the order in which its
 * nodes, timers, tweens and queued calls run. The nodes append a line per callback to a log owned
 * by the test, and the log is compared as a whole, so a missing, extra or swapped call fails.
 * Adding a node to the tree already logs its entry, so tests about later steps clear the log
 * first.
 */
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

struct Logger : Node {
  Logger(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log_(log) {}
  void _enter_tree() override { log_->push_back("enter " + name()); }
  void _exit_tree() override { log_->push_back("exit " + name()); }
  void _process(double) override { log_->push_back("process " + name()); }
  // Other notifications leave no line, so they cannot disturb the exact comparisons.
  void _notification(Notification what) override {
    if (what == Notification::CloseRequest) log_->push_back("close " + name());
    if (what == Notification::BackRequest) log_->push_back("back " + name());
  }
  bool _input(const InputEvent&) override {
    log_->push_back("input " + name());
    return takes;
  }
  bool _unhandled_input(const InputEvent&) override {
    log_->push_back("unhandled " + name());
    return false;
  }
  std::vector<std::string>* log_;
  // Returned by _input: true ends the event before the unhandled pass and makes dispatch_input
  // return true.
  bool takes = false;
};

}  // namespace

TEST(Frame, ProcessThenTimersThenTweensThenDeferredThenFree) {
  std::vector<std::string> log;  // outlives the tree, whose nodes log their exit
  SceneTree tree;
  auto* a = tree.root()->make_child<Logger>("a", &log);
  a->set_process(true);
  // Tells whether the node is still alive without owning it; the raw pointer alone could not.
  Ref<Node> weak(a);
  // The delay equals the delta of the single frame below, so the timer runs out within it.
  tree.create_timer(0.1)->timeout.connect([&] { log.push_back("timer"); });
  auto tw = tree.create_tween();
  tw->tween_callback([&] {
    log.push_back("tween");
    // Only queues the node. The deferred call, queued after it, still finds the node alive and
    // logs 1; the node exits after that.
    a->queue_free();
    tree.call_deferred([&] { log.push_back("deferred, a alive=" + std::to_string(weak.valid())); });
  });
  log.clear();
  tree.process_frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"process a", "timer", "tween", "deferred, a alive=1",
                                           "exit a"}));
  EXPECT_FALSE(weak.valid());
  EXPECT_EQ(weak.get(), nullptr);
}

TEST(Frame, NodeAddedHookSeesEachNodeAfterItsEnterParentsFirst) {
  std::vector<std::string> log;  // outlives the tree, whose nodes log their exit
  SceneTree tree;
  tree.node_added.connect([&](Node* n) { log.push_back("added " + n->name()); });
  auto pai = std::make_unique<Logger>("pai", &log);
  pai->make_child<Logger>("filho", &log);
  // Both nodes were joined outside the tree, so nothing is logged until this call enters the pair,
  // parent first.
  tree.root()->add_child(std::move(pai));
  EXPECT_EQ(log, (std::vector<std::string>{"enter pai", "added pai", "enter filho", "added filho"}));

  // A node that builds its children when it enters: each enters and is announced once.
  struct Builder : Logger {
    using Logger::Logger;
    void _enter_tree() override {
      Logger::_enter_tree();
      // Entering happens at once inside make_child, so the child is announced before its builder.
      // The count check keeps a second entry from building another child.
      if (child_count() == 0) make_child<Logger>("peca", log_);
    }
  };
  log.clear();
  tree.root()->make_child<Builder>("montador", &log);
  EXPECT_EQ(log, (std::vector<std::string>{"enter montador", "enter peca", "added peca",
                                           "added montador"}));

  std::vector<std::string> names;
  tree.for_each_node([&](Node* n) { names.push_back(n->name()); });
  EXPECT_EQ(names, (std::vector<std::string>{"root", "pai", "filho", "montador", "peca"}));
}

TEST(Frame, CloseAndBackRequestsQuitUnlessTheGameTakesThemOver) {
  std::vector<std::string> log;  // outlives the tree, whose nodes log their exit
  SceneTree tree;
  tree.root()->make_child<Logger>("jogo", &log);
  log.clear();
  tree.request_close();
  EXPECT_TRUE(tree.quit_requested());
  EXPECT_EQ(tree.exit_code(), 0);

  SceneTree taken;
  taken.set_auto_accept_quit(false);
  taken.set_quit_on_go_back(false);
  taken.root()->make_child<Logger>("jogo", &log);
  log.clear();
  // With both automatic quits off, the nodes still hear of the requests, but only the explicit
  // quit below sets an exit code.
  taken.request_close();
  taken.request_back();
  EXPECT_EQ(log, (std::vector<std::string>{"close jogo", "back jogo"}));
  EXPECT_FALSE(taken.quit_requested());
  taken.quit(3);
  EXPECT_EQ(taken.exit_code(), 3);
}

TEST(Frame, InputPassesInputNodesNewestFirstThenUnhandled) {
  std::vector<std::string> log;  // outlives the tree, whose nodes log their exit
  SceneTree tree;
  auto* ui = tree.root()->make_child<Logger>("ui", &log);  // the interface is added first
  ui->set_process_input(true);
  auto* toque = tree.root()->make_child<Logger>("toque", &log);
  toque->set_process_input(true);
  auto* raiz = tree.root()->make_child<Logger>("raiz", &log);
  raiz->set_process_unhandled_input(true);
  log.clear();
  // Nobody takes this event, so it visits both input nodes and then raiz: the first three log
  // lines. The second dispatch stops at ui and adds two.
  EXPECT_FALSE(tree.dispatch_input(InputEvent::key(Key::H, true)));
  ui->takes = true;
  EXPECT_TRUE(tree.dispatch_input(InputEvent::key(Key::H, true)));
  EXPECT_EQ(log, (std::vector<std::string>{"input toque", "input ui", "unhandled raiz", "input toque", "input ui"}));
}
