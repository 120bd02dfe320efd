#pragma once
// Small life around the hero on the surface: perched birds that take off when the hero comes
// near, butterflies circling bushes and fish leaping out of open water. Its children stand at
// world positions, so the node sits at the world origin.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/random.h"
#include "engine/render/standard_material.h"
#include "engine/scene/node3d.h"

// What the fauna asks of the map, as function values the root fills from MapaVesk.
struct MapaFauna {
  std::function<std::string(int, int, int)> ground_material;
  std::function<std::string(int, int, int)> scenery_material;
  std::function<bool(int, int, int)> is_walkable;
  std::function<eng::Vec3(int, int, int)> grid_to_world;
};

// A particle burst of the combat effects: position, direction, colour, particle count,
// speed, life in seconds and size. Empty while there are no combat effects.
using EstouroFx = std::function<void(eng::Vec3, eng::Vec3, eng::Color, int, float, float, float)>;
// Plays a sound id with a pitch and a volume in dB. Empty without a sound catalogue.
using TocarSom = std::function<void(const std::string&, float, float)>;

class VidaAmbiente : public eng::Node3D {
 public:
  static constexpr int N_PASSAROS = 6;
  static constexpr int N_BORBOLETAS = 6;
  static constexpr float RAIO_FUGA = 6.0f;
  static constexpr int RAIO_VIDA = 14;
  static constexpr float DIST_REMOCAO = RAIO_VIDA * 1.6f;
  static constexpr int ANDAR_SUPERFICIE = 7;

  struct Passaro {
    eng::Node3D* no = nullptr;
    eng::Node3D* asa_a = nullptr;
    eng::Node3D* asa_b = nullptr;
    std::string estado = "pousado";  // "pousado" or "voando"
    float t = 0.0f;
    eng::Vec3 dir{0.0f};
  };
  struct Borboleta {
    eng::Node3D* no = nullptr;
    eng::Node3D* asa_a = nullptr;
    eng::Node3D* asa_b = nullptr;
    eng::Vec3 ancora{0.0f};
    float fase = 0.0f, raio = 0.0f, vel = 0.0f;
  };

  VidaAmbiente();

  void setup(MapaFauna mapa, EstouroFx fx, TocarSom sfx, eng::Node3D* heroi,
             std::function<eng::Vec3i()> heroi_grid);
  std::vector<Passaro>& passaros() { return _passaros; }

  MapaFauna mapa;
  EstouroFx fx;
  TocarSom sfx;
  eng::Node3D* heroi = nullptr;
  std::function<eng::Vec3i()> heroi_grid;

  int revoadas = 0;
  int saltos_peixe = 0;
  // Every random draw of the fauna.
  eng::Pcg32 rng{0x5eed};

  // The horizontal unit vector of v, or `reserva` when v has no horizontal length.
  static eng::Vec3 direcao_plana(eng::Vec3 v, eng::Vec3 reserva);

 private:
  friend struct AcessoTeste;

  void _process(double delta) override;

  std::vector<Passaro> _passaros;
  std::vector<Borboleta> _borboletas;
  float _peixe_cd = 2.0f;
  std::map<std::string, std::shared_ptr<eng::StandardMaterial3D>> _mat_cache;

  // A walkable tile 7..14 tiles from g whose ground is one of `materiais`; z -99 when none.
  eng::Vec3i _tile_aleatorio(eng::Vec3i g, const std::vector<std::string>& materiais, int min_d,
                             int tentativas = 24);
  bool _criar_passaro(eng::Vec3i g);
  bool _criar_borboleta(eng::Vec3i g);
  void _tick_passaros(float dt, eng::Vec3 p);
  void _tick_borboletas(float dt, eng::Vec3 p);
  void _saltar_peixe(eng::Vec3i g);

  int _sorteio(int de, int ate) { return int(rng.randi_range(de, ate)); }
  std::shared_ptr<eng::StandardMaterial3D> _mat(eng::Color c);
  eng::Node3D* _esfera(eng::Node3D* pai, float r, eng::Vec3 pos, eng::Color c);
  eng::Node3D* _caixa(eng::Node3D* pai, eng::Vec3 tam, eng::Vec3 pos, eng::Color c);
  eng::Node3D* _asa(eng::Node3D* pai, const std::string& nome, eng::Vec3 pos, eng::Vec3 tam,
                    float fora, eng::Color c);
  bool _agua_aberta(int x, int y, int z);
};
