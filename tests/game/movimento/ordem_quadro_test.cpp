// The order of the frame: the root's step comes before every system that shows what it decided,
// so a clicked walk turns the hero in the frame it begins.
#include <cmath>
#include <glm/trigonometric.hpp>
#include <map>
#include <numbers>
#include <string_view>
#include <typeinfo>

#include "engine/render/camera3d.h"
#include "src/game/ordem_quadro.h"
#include "tests/game/movimento/acesso_teste.h"
#include "tests/game/movimento/movimento_fixture.h"

namespace {

using eng::Vec2i;
using movimento_teste::Movimento;

float graus_entre(float a, float b) {
  const float d = std::remainder(a - b, 2.0f * std::numbers::pi_v<float>);
  return std::abs(glm::degrees(d));
}

class Ordem30 : public Movimento {
 public:
  Ordem30() { fps = 30; }
};

// A click a quarter turn away from where the hero faces: 0.1 s later (three frames at 30 fps)
// the figure faces within 30 degrees of the route.
TEST_F(Ordem30, AClickedWalkTurnsTheHeroWithinThirtyDegreesInATenthOfASecond) {
  const Vec2i inicio = xy();
  const float yaw0 = raiz->player_node->yaw_corpo().value_or(0.0f);
  auto yaw_para = [&](Vec2i d) {
    const eng::Vec3 a = mapa->grid_to_world(inicio.x, inicio.y, 7), b = mapa->grid_to_world(inicio.x + d.x, inicio.y + d.y, 7);
    return std::atan2(b.x - a.x, b.z - a.z);
  };
  // The straight route whose heading lies nearest a quarter turn from the hero's face.
  Vec2i rumo{0, -4};
  for (Vec2i d : {Vec2i{0, -4}, Vec2i{4, 0}, Vec2i{0, 3}, Vec2i{-4, 0}})
    if (std::abs(graus_entre(yaw_para(d), yaw0) - 90.0f) < std::abs(graus_entre(yaw_para(rumo), yaw0) - 90.0f))
      rumo = d;
  const float yaw_rota = yaw_para(rumo);
  ASSERT_GT(graus_entre(yaw_rota, yaw0), 80.0f);
  const eng::Vec2 tela =
      AcessoTeste::cam(*raiz)->unproject_position(mapa->grid_to_world(inicio.x + rumo.x, inicio.y + rumo.y, 7));
  using eng::InputEvent;
  eng::Input::get().push_event(InputEvent::mouse_button(eng::MouseButton::Left, true, tela));
  quadros(1);
  eng::Input::get().push_event(InputEvent::mouse_button(eng::MouseButton::Left, false, tela));
  quadros(2);
  ASSERT_FALSE(AcessoTeste::walk_path(*raiz).empty() && xy() == inicio) << "the click ordered no walk";
  EXPECT_LT(graus_entre(raiz->player_node->yaw_corpo().value_or(0.0f), yaw_rota), 30.0f);
}

// Every node of the running game that has a per-frame step takes its priority from the table,
// the root's the lowest; only the engine's own nodes are left to its default.
TEST_F(Movimento, EveryPerFrameStepRunsInTheTablesOrderWithTheRootFirst) {
  quadros(10);
  const auto& ordem = ordem_quadro::lugares();
  ASSERT_EQ(ordem.front().nome, "VeskMain");
  std::map<std::string_view, int> vistos;
  loop->tree().for_each_node([&](eng::Node* n) {
    if (!n->is_processing()) return;
    const auto p = ordem_quadro::prioridade(*n);
    if (!p) {
      const char* classe = typeid(*n).name();
      EXPECT_TRUE(std::string_view(classe).starts_with("N3eng")) << classe << " has a per-frame step but no place in the frame";
      EXPECT_EQ(n->process_priority(), 0) << n->name();
      return;
    }
    EXPECT_EQ(n->process_priority(), *p) << n->name();
    if (n != raiz) {
      EXPECT_LT(raiz->process_priority(), n->process_priority()) << n->name();
    }
    const eng::Node& no = *n;
    for (const auto& l : ordem)
      if (l.tipo == typeid(no)) ++vistos[l.nome];
  });
  for (std::string_view nome : {"VeskMain", "Toque", "AlvoCombate", "CorposLoot", "Magias", "BattleList",
                                "Minimapa", "JanelaNpc", "HudClassico", "Musica", "AmbienteSonoro",
                                "VidaAmbiente", "BonecoVesk"})
    EXPECT_GT(vistos[nome], 0) << nome << " runs no step in the game";
  EXPECT_EQ(vistos["VeskMain"], 1);
}

}  // namespace
