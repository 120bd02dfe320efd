#pragma once
// The timing and look of every blow: the attacker's swing, the melee contact or the flying
// projectile, and at the impact the result on the target, after which the blow's callback runs
// exactly once. Also rolls blow results and lends its particle bursts to the rest of the game.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "src/combat/figura_combate.h"

namespace eng {
class Mesh;
class Material;
class Node3D;
}  // namespace eng
class Sfx;

class CombateFx : public eng::Node {
 public:
  using Impacto = std::function<void()>;
  using Tremor = std::function<void(eng::Vec3 dir, float amplitude)>;

  static constexpr double SNAP_MELEE = 0.15;
  static constexpr double SNAP_EM_CURSO = 0.06;
  static constexpr double ATRASO_LANCE = 0.1;
  static constexpr float HITSTOP = 0.065f;
  static constexpr float HITSTOP_BLOCK = 0.045f;
  static constexpr eng::Color COR_DANO{2.0f, 2.0f, 2.0f};
  static constexpr eng::Color COR_DANO_HEROI{2.0f, 1.62f, 0.36f};
  static constexpr float PERTO_HEROI_M = 14.0f;

  CombateFx();

  void setup(Sfx* p_sfx, Tremor p_tremer, std::shared_ptr<FiguraCombate> p_heroi, eng::Node* p_root);

  static std::string projetil_de(const std::string& voc);
  static std::string sortear_resultado(eng::Pcg32& rng, double chance_miss = 0.12,
                                       double chance_block = 0.1);
  static std::string material_do_alvo(const FiguraCombate& alvo);
  static eng::Color cor_sangue(const FiguraCombate& alvo);

  void golpe(std::shared_ptr<FiguraCombate> atacante, std::shared_ptr<FiguraCombate> alvo,
             const std::string& resultado, int dmg, const std::string& projetil, Impacto ao_impacto = {});
  // A one-shot particle burst under the effects root, for digging, fishing, spells and splashes.
  void estouro(eng::Vec3 pos, eng::Vec3 dir, eng::Color cor, int qtd, float vel, float vida, float tam,
               bool brilho = false) {
    _burst(pos, dir, cor, qtd, vel, vida, tam, brilho);
  }
  void nuvem_veneno(const FiguraCombate* alvo);
  // A new model of a projectile kind, as a blow flies it (the shader warm-up builds each).
  std::unique_ptr<eng::Node3D> modelo_projetil(const std::string& tipo);

  // Projectile flight over distance d: its time and arc height.
  static double tempo_voo(float d);
  static float altura_arco(const std::string& tipo, float d);

  Sfx* sfx = nullptr;
  Tremor tremer;
  std::shared_ptr<FiguraCombate> heroi;

  std::map<std::string, int> impactos{{"hit", 0}, {"miss", 0}, {"block", 0}};
  int projeteis_lancados = 0;

 private:
  friend struct AcessoTeste;

  struct Golpe {
    std::shared_ptr<FiguraCombate> atacante, alvo;
    std::string resultado;
    int dmg = 0;
    std::string projetil;
    Impacto ao_impacto;
  };
  void _burst(eng::Vec3 pos, eng::Vec3 dir, eng::Color cor, int qtd, float vel, float vida, float tam,
              bool brilho = false);
  std::unique_ptr<eng::Node3D> _criar_projetil(const std::string& tipo);
  void _depois(double s, std::function<void()> fn);
  void _lancar(std::shared_ptr<Golpe> g);
  void _impacto(const Golpe& g);
  void _efeitos(const Golpe& g, eng::Vec3 dir, eng::Vec3 ponto, bool audivel);
  bool _perto_do_heroi(const FiguraCombate& f) const;
  std::shared_ptr<eng::Material> _mat(eng::Color cor, bool brilho, float metal);
  std::shared_ptr<eng::Mesh> _esfera(float raio);

  std::unordered_map<std::string, std::shared_ptr<eng::Material>> _mat_cache;
  eng::Node* _fx_root = nullptr;
  std::unordered_map<std::string, std::shared_ptr<eng::Mesh>> _mesh_cache;
};
