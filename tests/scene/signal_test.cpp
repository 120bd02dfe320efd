#include "engine/scene/signal.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"

using namespace eng;

TEST(Signal, ListenerFreeingAnotherListenersOwnerMidEmission) {
  Signal<int> morreu;
  std::vector<std::string> log;
  auto hud = std::make_unique<Node>("hud");
  morreu.connect([&](int i) {
    log.push_back("raiz " + std::to_string(i));
    hud.reset();  // the HUD goes away while the emission runs
  });
  morreu.connect(hud.get(), [&](int) { log.push_back("hud"); });
  morreu.connect([&](int i) {
    log.push_back("corpos " + std::to_string(i));
    if (i == 1) morreu.emit(2);  // emits again from inside
  });
  morreu.emit(1);
  EXPECT_EQ(log, (std::vector<std::string>{"raiz 1", "corpos 1", "raiz 2", "corpos 2"}));
  EXPECT_EQ(morreu.connection_count(), 2u);  // the dead owner's listener was dropped
}
