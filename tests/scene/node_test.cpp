/*
 * Checks how a SceneTree orders, pauses, frees and removes nodes, how a Signal copes with
 * listeners that change it while it emits, and how Node3D transforms combine. The tree tests
 * mostly record names as nodes are processed and compare the sequence. The removal test instead
 * has a node detach its sibling from inside its own exit callback, which changes the child list
 * while the tree is working on it.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

// Switches processing on in its constructor, so it logs from the first frame after it is added,
// with no further setup.
struct Recorder : Node {
  Recorder(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log_(log) {
    set_process(true);
  }
  void _process(double) override { log_->push_back(name()); }
  std::vector<std::string>* log_;
};

}  // namespace

TEST(SceneTree, ProcessesInRegistrationOrderAndFreesAtFrameEnd) {
  SceneTree tree;
  // Dies before the tree, which works only while Recorder writes from _process and not on exit.
  std::vector<std::string> log;
  auto* a = tree.root()->make_child<Recorder>("a", &log);
  auto* b = a->make_child<Recorder>("b", &log);
  tree.root()->make_child<Recorder>("c", &log);
  // A lower priority runs earlier, so b goes ahead even of its parent; a and c tie and keep the
  // order they were added in.
  b->set_process_priority(-1);
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));

  Ref<Node> weak_a(a), weak_b(b);
  // The queued node is skipped in the next frame, while its child b still runs once more. Both are
  // gone afterwards, because a parent owns its children.
  a->queue_free();
  EXPECT_TRUE(weak_a.valid());  // still there until the frame ends
  log.clear();
  tree.process_frame(0.016);
  EXPECT_FALSE(weak_a.valid());
  EXPECT_FALSE(weak_b.valid());
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));  // b itself was not queued
}

TEST(SceneTree, PauseStopsPausableNodesOnly) {
  SceneTree tree;
  std::vector<std::string> log;
  tree.root()->make_child<Recorder>("jogo", &log);
  auto* menu = tree.root()->make_child<Recorder>("menu", &log);
  menu->set_process_mode(Node::ProcessMode::Always);
  tree.set_paused(true);
  tree.process_frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"menu"}));
}

TEST(SceneTree, DeferredCallsRunAfterProcessingAndGroupsFollowTheTree) {
  SceneTree tree;
  std::vector<std::string> log;
  auto* n = tree.root()->make_child<Recorder>("n", &log);
  tree.call_deferred([&] {
    log.push_back("deferred");
    // Queued while the queue is being run, yet it must still run in the same frame.
    tree.call_deferred([&] { log.push_back("nested"); });
  });
  tree.process_frame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"n", "deferred", "nested"}));
  n->add_to_group("mobs");
  EXPECT_EQ(tree.nodes_in_group("mobs").size(), 1u);
  // Ownership moves to held, so the node outlives its removal while the group lookup no longer
  // finds it.
  auto held = tree.root()->remove_child(n);
  EXPECT_TRUE(tree.nodes_in_group("mobs").empty());
  EXPECT_FALSE(held->is_inside_tree());
}

TEST(Signal, ReentrantEmissionAndOwnerLifetime) {
  Signal<int> s;
  std::vector<int> got;
  // Captured by reference, since the listener needs an id that exists only once connect has
  // returned.
  Signal<int>::Id second = 0;
  s.connect([&](int v) {
    got.push_back(v);
    if (v < 3) s.emit(v + 1);  // emits again from inside a listener
  });
  second = s.connect([&](int v) {
    got.push_back(100 + v);
    s.disconnect(second);  // disconnects itself while running
  });
  // The first listener nests emissions 1, 2 and 3 before the second runs at all. The innermost one
  // then logs 103 and disconnects the second, so the outer emissions must skip it as they resume.
  s.emit(1);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 103}));
  got.clear();
  {
    Node owner;
    s.connect(&owner, [&](int v) { got.push_back(-v); });
    s.emit(5);
  }
  s.emit(6);  // the owner is gone: its listener must not run
  EXPECT_EQ(got, (std::vector<int>{5, -5, 6}));
}

TEST(Node3D, GlobalTransformsComposeAndDecompose) {
  Node3D parent;
  parent.set_position({10, 0, 0});
  parent.set_rotation({0, float(M_PI / 2), 0});
  auto* child = parent.make_child<Node3D>("filho");
  child->set_position({0, 0, -2});
  Vec3 g = child->global_position();
  EXPECT_NEAR(g.x, 8.0f, 1e-5f);  // -Z turned a quarter counter-clockwise points to -X
  EXPECT_NEAR(g.z, 0.0f, 1e-5f);
  // The parent's transform has to be undone: the local position becomes about (0, 1, -10), which
  // the quarter turn and the offset of 10 bring back to (0, 1, 0).
  child->set_global_position({0, 1, 0});
  EXPECT_NEAR(child->global_position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(child->global_position().y, 1.0f, 1e-5f);
  Node3D n;
  n.set_rotation({0.3f, 1.1f, -0.2f});
  n.set_scale({2, 3, 4});
  Node3D m;
  // Splits the matrix back into angles and scale; a different scale on each axis would expose a
  // swapped one.
  m.set_transform(n.transform());
  EXPECT_NEAR(m.rotation().y, 1.1f, 1e-5f);
  EXPECT_NEAR(m.scale().z, 4.0f, 1e-5f);
  n.look_at_from_position({0, 0, 0}, {0, 0, 5});
  Vec3 fwd = -n.global_transform().basis[2];
  EXPECT_NEAR(glm::normalize(fwd).z, 1.0f, 1e-5f);
}

TEST(SceneTree, ANodeLeavingMayTakeAnEarlierSiblingWithIt) {
  // The label of a figure goes when the figure goes.
  struct Figura : Node {
    using Node::Node;
    void _exit_tree() override {
      ++saidas;
      // The parent must still be reachable during the exit callback. Keeping the returned pointer
      // keeps the label alive for the checks.
      if (rotulo) levado = parent()->remove_child(rotulo);
    }
    int saidas = 0;
    Node* rotulo = nullptr;
    std::unique_ptr<Node> levado;
  };
  SceneTree tree;
  Node* rotulo = tree.root()->make_child<Node>("rotulo");
  auto* figura = tree.root()->make_child<Figura>("figura");
  tree.root()->make_child<Node>("chao");
  figura->rotulo = rotulo;
  // The label leaves during this call, so figura slides from index 0 + 1 to 0. An index found
  // beforehand would now remove chao.
  std::unique_ptr<Node> out = tree.root()->remove_child(figura);
  ASSERT_EQ(out.get(), figura);
  EXPECT_EQ(figura->levado.get(), rotulo);
  ASSERT_EQ(tree.root()->child_count(), 1u);
  EXPECT_EQ(tree.root()->child(0)->name(), "chao");
  EXPECT_EQ(figura->parent(), nullptr);

  // The same when the whole group leaves with its parent.
  auto* mundo = tree.root()->make_child<Node>("mundo");
  rotulo = mundo->make_child<Node>("rotulo");
  figura = mundo->make_child<Figura>("figura");
  mundo->make_child<Node>("chao");
  figura->rotulo = rotulo;
  std::vector<std::string> left;
  auto id = tree.node_removed.connect([&](Node* n) { left.push_back(n->name()); });
  std::unique_ptr<Node> fora = tree.root()->remove_child(mundo);
  // The listener writes to left, which dies before the tree, so it must not stay connected while
  // the tree is torn down.
  tree.node_removed.disconnect(id);
  // Children leave last to first and the parent after them; rotulo comes before figura because it
  // is removed inside figura's exit.
  EXPECT_EQ(left, (std::vector<std::string>{"chao", "rotulo", "figura", "mundo"}));
  // The shifted child list must not make the walk visit figura twice.
  EXPECT_EQ(figura->saidas, 1);
  EXPECT_EQ(figura->levado.get(), rotulo);
  ASSERT_EQ(mundo->child_count(), 2u);
  for (size_t i = 0; i < mundo->child_count(); ++i) EXPECT_FALSE(mundo->child(i)->is_inside_tree());
}
