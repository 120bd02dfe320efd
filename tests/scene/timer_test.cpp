/*
 * Steps a SceneTree by hand, paused and running, and checks in which frame each timer fires.
 */
#include "engine/scene/scene_tree_timer.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"

using namespace eng;

TEST(SceneTreeTimer, FiresOnceAfterItsTimeAndStandsStillWhilePaused) {
  SceneTree tree;
  std::vector<std::string> log;
  auto morte = tree.create_timer(1.0);
  morte->timeout.connect([&] { log.push_back("morte"); });
  // The true flag lets this timer run on while the tree is paused.
  auto menu = tree.create_timer(1.0, true);
  menu->timeout.connect([&] {
    log.push_back("menu");
    // A timer made by a timeout starts in the next frame.
    tree.create_timer(0.0)->timeout.connect([&] { log.push_back("seguinte"); });
  });
  tree.process_frame(0.5);
  tree.set_paused(true);
  tree.process_frame(0.75);
  EXPECT_EQ(log, (std::vector<std::string>{"menu"}));
  EXPECT_NEAR(morte->time_left(), 0.5, 1e-9);
  tree.process_frame(5.0);  // still paused: the pausable timer waits
  EXPECT_EQ(log, (std::vector<std::string>{"menu"}));
  tree.set_paused(false);
  // Leaves morte 0.01 short, while seguinte, held back by the pause, fires at once.
  tree.process_frame(0.49);
  EXPECT_EQ(log, (std::vector<std::string>{"menu", "seguinte"}));
  tree.process_frame(0.01);
  // A further second shows that morte does not fire again.
  tree.process_frame(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"menu", "seguinte", "morte"}));
}
