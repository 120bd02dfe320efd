#pragma once
// Touch gestures of a phone: a double tap on the world uses what is under the finger, two
// fingers pinch to zoom the camera and twist to turn it. It sees every touch before the
// interface and never consumes one, so the interface and the emulated mouse clicks still get
// them; the root drops the emulated clicks that belong to a gesture by reading `dois_dedos`
// and `engolir_clique`. Positions are window pixels, as the platform sends them.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/scene/node.h"

namespace eng {
struct InputEvent;
}

class Toque : public eng::Node {
 public:
  static constexpr double DUPLO_S = 0.32;
  static constexpr float DUPLO_PX = 40.0f;
  static constexpr float ZOOM_MIN = 4.2f;
  static constexpr float ZOOM_MAX = 18.0f;

  // The camera rig's distance and yaw, read and set.
  struct Camera {
    std::function<float()> distancia, yaw;
    std::function<void(float)> por_distancia, por_yaw;
  };

  Toque();

  void setup(Camera cam, std::function<void(eng::Vec2)> usar, std::function<void()> cancelar);
  void tocar(const eng::InputEvent& e);
  void arrastar(const eng::InputEvent& e);
  void soltar_todos();
  bool sobre_hud(eng::Vec2 ponto) const;

  Camera cam_ctrl;
  std::function<void(eng::Vec2)> ao_usar;
  std::function<void()> ao_cancelar;
  // The fingers down, in the order they touched.
  std::vector<std::pair<int, eng::Vec2>> dedos;
  bool dois_dedos = false;
  bool engolir_clique = false;
  std::map<std::string, int> gestos{{"duplo", 0}, {"pinca", 0}, {"giro", 0}};
  // The interface's root for `sobre_hud`; its controls' rectangles are canvas units.
  eng::Node* hud_raiz = nullptr;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  double _ult_toque_t = -10.0;
  eng::Vec2 _ult_toque_pos{-999.0f, -999.0f};
  float _dist0 = 0.0f, _ang0 = 0.0f, _zoom0 = 6.6f, _yaw0 = 0.0f;
  double _relogio = 0.0;

  void _process(double delta) override { _relogio += delta; }
  bool _input(const eng::InputEvent& e) override;
  void _notification(eng::Notification what) override;
  void _pressionar(eng::Vec2 p);
  void _soltar(int dedo);
  void _iniciar_gesto();
  std::pair<int, eng::Vec2>* _dedo(int indice);
  // Window pixels to the canvas units of the interface.
  eng::Vec2 _no_canvas(eng::Vec2 ponto) const;
};
