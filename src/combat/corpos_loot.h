#pragma once
// The corpses every kill leaves: their loot rolls, their ageing from fresh through rotten to
// bones, their low silhouettes, the world-save list, and the takes through which the hero (or
// the auto-hunt) gets their items, shown in a loot window that the play screen draws.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/random.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "engine/ui/panel_container.h"

namespace eng {
class Node3D;
class StandardMaterial3D;
}  // namespace eng
class EstadoJogador;
class MapaVesk;
class Sfx;
class VistaCombate;

struct ItemLoot {
  int id = 0;
  int n = 0;
  bool operator==(const ItemLoot&) const = default;
};

struct Corpo {
  eng::Node3D* no = nullptr;
  eng::Vec3i grid{0, 0, 7};
  std::vector<ItemLoot> itens;
  double t = 0.0;
  int estagio = -1;
  std::string nome, shape;
  eng::Color cor, acento;
  bool heroi = false;
};

// The loot window as the corpses drive it: a panel they show, hide and refill with the corpse
// it shows. The play screen's window (src/hud/janela_loot.h) implements it and the root
// attaches it; until then every take works the same and nothing is drawn.
class DesenhoLoot : public eng::PanelContainer {
 public:
  using eng::PanelContainer::PanelContainer;
  // The title and one button per entry of corpse `id`, in order.
  virtual void encher(int id, const Corpo& c) = 0;
};

class CorposLoot : public eng::Node {
 public:
  using Toast = std::function<void(const std::string&)>;

  static constexpr double T_FRESCO = 60.0;
  static constexpr double T_PODRE = 120.0;
  static constexpr double T_OSSOS = 180.0;
  static constexpr int MAX_CORPOS = 40;
  static constexpr double RARO = 0.1;
  static constexpr float ESCOLHA_PX = 44.0f;
  static constexpr int PASSOS_MAX = 64;
  static constexpr double FRACAO_AUTO = 0.85;

  CorposLoot();

  // rng is the fights' shared generator; it must outlive this object.
  void setup(MapaVesk& p_mapa, EstadoJogador& p_estado, Sfx* p_sfx, eng::Node* p_raiz, Toast p_toast,
             eng::Pcg32& p_rng);

  int criar(int type_id, eng::Vec3i g, const std::string& nome, const std::string& shape, eng::Color cor,
            eng::Color acento = {0.0f, 0.0f, 0.0f, 0.0f});
  std::vector<ItemLoot> sortear_loot(int type_id);
  void marcar_do_heroi(int id);
  int mais_perto_com_loot(eng::Vec3i g, int raio, const std::set<int>& ignorar = {}) const;
  // The nearest corpse of any kind within raio tiles, -1 when none.
  int mais_perto(eng::Vec3i g, int raio) const;
  int quantidade() const { return int(_corpos.size()); }
  // Null when no corpse has that id.
  Corpo* corpo(int id);
  eng::Array para_lista() const;
  void de_lista(const eng::Array& lista);
  void atualizar_andar(int z);

  // Drawing (corpos_loot_silhueta.cpp).
  eng::Node3D* montar_silhueta(eng::Node3D* no, const std::string& shape, eng::Color cor, eng::Color acento,
                               float murcha = 1.0f);
  static float tamanho_shape(const std::string& shape);

  // Loot window and taking (corpos_loot_janela.cpp).
  // The play screen's window, attached once by the root.
  void anexar_janela(DesenhoLoot* janela) { _janela = janela; }
  DesenhoLoot* janela() const { return _janela; }
  int escolher_na_tela(const VistaCombate& cam, eng::Vec2 pos_tela, int z) const;
  void abrir(int id);
  void fechar();
  int pegar(int id, int idx);
  int pegar_tudo(int id);
  int pegar_auto(int id, double fracao_cap = FRACAO_AUTO);

  bool ultimo_raro = false;
  int mortes_heroi = 0;
  int aberto_id = -1;
  eng::Signal<int, int> pegou;

  MapaVesk* mapa = nullptr;
  EstadoJogador* estado = nullptr;
  Sfx* sfx = nullptr;
  eng::Node* raiz = nullptr;
  Toast toast;
  eng::Pcg32* rng = nullptr;

 protected:
  // The ageing of every corpse.
  void _process(double delta) override;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  void _remover(int id);
  void _montar_visual(int id, int estagio);
  // Refills the window with the shown corpse, or closes it when that corpse is gone.
  void _redesenhar();
  // The nearest corpse within raio that passes the filter; -1 when none.
  int _mais_perto(eng::Vec3i g, int raio, const std::function<bool(int, const Corpo&)>& serve) const;
  int _mais_velho() const;
  void _animar_moscas(Corpo& c) const;
  std::shared_ptr<eng::StandardMaterial3D> _mat(eng::Color cor);
  std::unordered_map<std::string, std::shared_ptr<eng::StandardMaterial3D>> _mats;

  std::map<int, Corpo> _corpos;
  int _prox_id = 1;
  DesenhoLoot* _janela = nullptr;
};
