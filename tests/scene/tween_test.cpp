/*
 * Runs tweens with chosen frame deltas and compares the animated fields with values worked out by
 * hand. Steps run one after another unless made parallel, and time a step does not use passes to
 * the next, so one frame can finish a step, run a callback and start another. Most tests let the
 * tree advance the tween; one steps it directly. The later tests cover what ends or halts a tween:
 * killing it, pausing the tree, or losing its node or target.
 */
#include "engine/scene/tween.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

// Tweens write straight into these fields through pointers, and are given the node as well, so
// they can stop once it is freed.
struct Target : Node {
  double x = 0.0;
  Vec3 pos{0.0f};
  Color cor{0, 0, 0, 1};
};

}  // namespace

TEST(Tween, SequentialStepsCarryLeftoverTimeAndRunCallbacksInOrder) {
  SceneTree tree;
  auto* t = tree.root()->make_child<Target>();
  std::vector<std::string> log;
  auto tw = tree.create_tween();
  tw->tween_property(t, &t->x, 10.0, 1.0);
  tw->tween_callback([&] { log.push_back("meio:" + std::to_string(int(t->x))); });
  tw->tween_interval(0.5);
  tw->tween_property(t, &t->x, 0.0, 2.0);
  bool finished = false;
  tw->finished.connect([&] { finished = true; });

  // The frames run in a row on one tween, so each expected x builds on the frames before. The
  // second delta spends 0.75 finishing the first step and 0.25 in the interval; the third ends at
  // 10 - 1.25 = 8.75.
  struct Case { double delta; double x; };
  // Times 0.25, 1.25 (0.25 into the interval), 1.75 (0.25 into the last), 3.5 (done).
  const Case cases[] = {{0.25, 2.5}, {1.0, 10.0}, {0.5, 10.0 - 10.0 * 0.25 / 2.0}, {1.75, 0.0}};
  for (const Case& c : cases) {
    tree.process_frame(c.delta);
    EXPECT_NEAR(t->x, c.x, 1e-9) << "after " << c.delta;
  }
  // The callback sees x exactly at its end value, although the frame ran past it.
  EXPECT_EQ(log, (std::vector<std::string>{"meio:10"}));
  EXPECT_TRUE(finished);
  EXPECT_FALSE(tw->is_running());
  EXPECT_TRUE(tree.processed_tweens().empty());
}

TEST(Tween, ParallelStepsAnimateVectorsAndColoursTogether) {
  SceneTree tree;
  auto* t = tree.root()->make_child<Target>();
  auto tw = tree.create_tween();
  tw->set_parallel();
  tw->tween_property(t, &t->pos, Vec3(4, 0, -2), 2.0);
  tw->tween_property(t, &t->cor, Color(1, 0.5f, 0, 1), 1.0);
  // Waits for the whole parallel group, so it begins at 2.0, when the longest member ends. The
  // start value from -1 is not written before then.
  tw->chain().tween_property(t, &t->x, 1.0, 1.0).from(-1.0);

  tree.process_frame(0.5);
  // A quarter of 2.0 has passed for the position, giving 4 / 4 = 1, but half of 1.0 for the
  // colour, giving 0.5 / 2 = 0.25.
  EXPECT_NEAR(t->pos.x, 1.0f, 1e-5f);
  EXPECT_NEAR(t->pos.z, -0.5f, 1e-5f);
  EXPECT_NEAR(t->cor.g, 0.25f, 1e-5f);
  EXPECT_EQ(t->x, 0.0);  // the chained step has not begun
  tree.process_frame(1.0);
  EXPECT_EQ(t->cor, Color(1, 0.5f, 0, 1));  // finished, held at its end
  EXPECT_NEAR(t->pos.x, 3.0f, 1e-5f);
  tree.process_frame(1.0);  // the step ends at 2.0; 0.5 goes to the chained one
  EXPECT_EQ(t->pos, Vec3(4, 0, -2));
  EXPECT_NEAR(t->x, 0.0, 1e-9);  // from -1 halfway to 1
}

TEST(Tween, StartsFromTheValueWhenItsStepBeginsAndSupportsRelativeAndDelay) {
  SceneTree tree;
  auto* t = tree.root()->make_child<Target>();
  auto tw = tree.create_tween();
  tw->tween_interval(1.0);
  // The 4 is added to the value found when the step begins, so the goal is 14. The delay counts
  // from that moment too, and motion runs from 1.5 to 2.5.
  tw->tween_property(t, &t->x, 4.0, 1.0).as_relative().set_delay(0.5);
  tree.process_frame(0.5);
  t->x = 10.0;  // changed before the property step begins
  tree.process_frame(1.0);  // 0.5 into the step: still in its delay
  EXPECT_EQ(t->x, 10.0);
  tree.process_frame(0.5);
  EXPECT_NEAR(t->x, 12.0, 1e-9);
  tree.process_frame(1.0);
  EXPECT_NEAR(t->x, 14.0, 1e-9);
}

TEST(Tween, EasingCurvesMeetTheirEndsAndShapeTheMiddle) {
  // The mixed eases join two half-size curves: Cubic InOut at 0.25 is 0.5 * 0.5^3 = 0.0625, and
  // Quad OutIn at 0.25 is 0.5 * 0.75 = 0.375.
  struct Case { Trans trans; Ease ease; double t; double want; };
  const Case cases[] = {
      {Trans::Linear, Ease::InOut, 0.3, 0.3},
      {Trans::Quad, Ease::In, 0.5, 0.25},
      {Trans::Quad, Ease::Out, 0.5, 0.75},
      {Trans::Cubic, Ease::InOut, 0.25, 0.0625},
      {Trans::Sine, Ease::InOut, 0.5, 0.5},
      {Trans::Expo, Ease::Out, 1.0, 1.0},
      {Trans::Bounce, Ease::Out, 1.0, 1.0},
      {Trans::Quad, Ease::OutIn, 0.25, 0.375},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ease(c.trans, c.ease, c.t), c.want, 1e-9) << int(c.trans) << "/" << int(c.ease);
  // A curve that missed 0 or 1 at its ends would make the animated value jump as a step starts or
  // finishes.
  for (Trans tr : {Trans::Sine, Trans::Quad, Trans::Cubic, Trans::Quart, Trans::Quint, Trans::Expo,
                   Trans::Circ, Trans::Back, Trans::Elastic, Trans::Bounce})
    for (Ease e : {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn}) {
      EXPECT_NEAR(ease(tr, e, 0.0), 0.0, 1e-9);
      EXPECT_NEAR(ease(tr, e, 1.0), 1.0, 1e-9);
    }
  EXPECT_LT(ease(Trans::Back, Ease::In, 0.2), 0.0);  // pulls back before it goes
  EXPECT_GT(ease(Trans::Elastic, Ease::Out, 0.2), 1.0);  // overshoots

  SceneTree tree;
  auto* t = tree.root()->make_child<Target>();
  auto tw = tree.create_tween();
  tw->set_trans(Trans::Quad).set_ease(Ease::In);
  tw->tween_property(t, &t->x, 8.0, 2.0);
  tree.process_frame(1.0);
  // Halfway through, Quad In gives 0.25, and 0.25 * 8 = 2.
  EXPECT_NEAR(t->x, 2.0, 1e-9);
}

TEST(Tween, KillStopAllAndCustomStep) {
  SceneTree tree;
  auto* t = tree.root()->make_child<Target>();
  int calls = 0;
  auto a = tree.create_tween();
  a->tween_property(t, &t->x, 10.0, 1.0);
  a->tween_callback([&] { ++calls; });
  tree.process_frame(0.5);
  a->kill();
  tree.process_frame(1.0);
  // Killing leaves the value where it was, neither finished nor restored, and drops the pending
  // callback.
  EXPECT_EQ(t->x, 5.0);
  EXPECT_EQ(calls, 0);

  auto b = tree.create_tween();
  b->tween_property(t, &t->pos, Vec3(1), 1.0);
  auto c = t->create_tween();
  c->tween_property(t, &t->cor, Color(1, 1, 1, 1), 1.0);
  // The killed tween is no longer listed; the one made through the node counts like the one made
  // by the tree.
  EXPECT_EQ(tree.processed_tweens().size(), 2u);
  tree.kill_all_tweens();
  EXPECT_FALSE(b->is_running());
  EXPECT_FALSE(c->is_running());
  tree.process_frame(0.5);
  EXPECT_EQ(t->pos, Vec3(0));

  // A tween no tree runs is driven by hand.
  Target loose;
  auto d = std::make_shared<Tween>();
  d->tween_property(&loose, &loose.x, 3.0, 3.0);
  d->tween_callback([&] { ++calls; });
  EXPECT_TRUE(d->custom_step(1.0));
  EXPECT_NEAR(loose.x, 1.0, 1e-9);
  // The step overshoots: x stops at 3, the leftover time reaches the callback, and false reports
  // that nothing remains.
  EXPECT_FALSE(d->custom_step(5.0));
  EXPECT_EQ(loose.x, 3.0);
  EXPECT_EQ(calls, 1);
}

TEST(Tween, HaltsWhilePausedAndDiesWithItsNodeOrTarget) {
  SceneTree tree;
  auto* t = tree.root()->make_child<Target>();
  auto* menu = tree.root()->make_child<Target>();
  menu->set_process_mode(Node::ProcessMode::Always);
  // Bound to no node, so it halts with the tree even though it has a target.
  auto free_tw = tree.create_tween();
  free_tw->tween_property(t, &t->x, 1.0, 1.0);
  auto menu_tw = menu->create_tween();
  menu_tw->tween_property(menu, &menu->x, 1.0, 1.0);
  tree.set_paused(true);
  tree.process_frame(0.5);
  EXPECT_EQ(t->x, 0.0);
  EXPECT_NEAR(menu->x, 0.5, 1e-9);  // bound to a node that runs while paused
  tree.set_paused(false);
  tree.process_frame(0.25);
  EXPECT_NEAR(t->x, 0.25, 1e-9);

  // Bound to t but animating menu, so its end can only come from losing the bound node, not the
  // target.
  auto bound = t->create_tween();
  bound->tween_property(menu, &menu->pos, Vec3(1), 1.0);
  t->queue_free();
  tree.process_frame(0.25);  // t runs this frame and is freed at its end
  tree.process_frame(0.25);
  EXPECT_FALSE(bound->is_running());
  EXPECT_FALSE(free_tw->is_running());  // its target went away
  // Only the frame in which t was still alive moved it.
  EXPECT_NEAR(menu->pos.x, 0.25f, 1e-5f);
}
