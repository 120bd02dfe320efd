// Phases 50 and 51: equipment slots, stacks, combat numbers, weight, the inventory window and
// the pieces the figure wears; then potion, food, antidote and torch used through the root.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/hud/painel_inventario.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"

namespace {

constexpr int OURO_ADICIONADO = 250;
constexpr int PILHA_MAX = 100;
constexpr int KATANA = 2412, ATAQUE_KATANA = 16;
constexpr int ESCUDO = 2530, DEFESA_ESCUDO = 19;
constexpr int ARMADURA = 2464, ARMADURA_MIN = 6;
constexpr int CAPACIDADE_MIN = 400;
constexpr int PECAS_MIN = 3;
constexpr float METAL_KATANA = 0.4f, METAL_PURO = 0.9f;
constexpr int TOCHA = 2050, POCAO = 8704, COMIDA = 2666, ANTIDOTO = 8474;
constexpr int VIDA_FERIDO = 20, VIDA_CURADO = 70;

// Metallic of every mesh under a node, hidden ones too (merged pieces stay as hidden children).
std::vector<float> metais_sob(const eng::Node* no) {
  // The node passed in is not measured itself, just what hangs below it; a null node gives an
  // empty list, which fails an any_of check but passes an all_of one.
  std::vector<float> r;
  if (!no) return r;
  for (const auto& filho : no->children()) {
    if (const auto* mi = dynamic_cast<const eng::MeshInstance3D*>(filho.get())) {
      // The override on the instance wins; the material of the mesh's surface 0 is read as a
      // fallback when there is no standard material there.
      auto mat = std::dynamic_pointer_cast<eng::StandardMaterial3D>(mi->material_override);
      if (!mat && mi->mesh() && mi->mesh()->surface_count() > 0)
        mat = std::dynamic_pointer_cast<eng::StandardMaterial3D>(mi->mesh()->surface_material(0));
      // A mesh without a standard material counts as 0.0, so it can neither prove the katana
      // metallic nor trip the pure metal limit.
      r.push_back(mat ? mat->metallic : 0.0f);
    }
    const std::vector<float> netos = metais_sob(filho.get());
    r.insert(r.end(), netos.begin(), netos.end());
  }
  return r;
}

}  // namespace

// Builds up the hero's gear step by step and checks the combat numbers after each piece. A failed
// check does not stop the later ones; _falhou is read at the end and keeps phase 51 from starting.
void BotTeste::_fase_50() {
  if (!_tem_heroi()) return;
  EstadoJogador& e = *m.estado;
  _ok(EstadoJogador::SLOTS.size() == 10, "Paperdoll deveria ter 10 espacos");
  _ok(e.equip["right_hand"] != 0, "Heroi deveria comecar com arma");
  _ok(e.adicionar(ids_itens::OURO, OURO_ADICIONADO) == 0, "Ouro nao coube");
  // With a limit of 100, the 250 coins need at least three entries, such as 100, 100 and 50; maior
  // keeps the largest one found.
  int maior = 0;
  for (const eng::Dict& d : e.todas_entradas())
    if (d.get_int("id") == ids_itens::OURO) maior = std::max(maior, int(d.get_int("n")));
  _ok(maior <= PILHA_MAX, eng::format("Pilha passou de 100 (%d)", maior));
  // Read before the katana goes on: the check below wants exactly 16 and also a change, so the
  // starting weapon must not give 16 already.
  const int ataque_antes = e.ataque();
  e.adicionar(KATANA);
  _ok(e.equipar(KATANA), "Nao equipou a Katana");
  _ok(e.ataque() == ATAQUE_KATANA && e.ataque() != ataque_antes,
      eng::format("Ataque nao veio da Katana (%d)", e.ataque()));
  e.adicionar(ESCUDO);
  e.equipar(ESCUDO);
  _ok(e.defesa() >= DEFESA_ESCUDO, eng::format("Defesa do Copper Shield nao contou (%d)", e.defesa()));
  e.adicionar(ARMADURA);
  e.equipar(ARMADURA);
  _ok(e.armadura() >= ARMADURA_MIN, eng::format("Armadura da Chain Armor nao contou (%d)", e.armadura()));
  _ok(e.peso_total() > 0.0 && e.capacidade() >= CAPACIDADE_MIN, "Cap/peso invalidos");
  // A toggle, so the window has to be closed when the phase begins; the second call further down
  // closes it again.
  if (m.inv) m.inv->alternar();
  _ok(m.inv && m.inv->visible(), "Painel de inventario nao abriu");
  // Has to run while sword, shield and armour are all worn, since the shield comes off right
  // after.
  _fase_50_pecas();
  // The count is expected to rise by one when the shield comes off, so contar must leave out the
  // worn one.
  const int64_t escudos = e.contar(ESCUDO);
  _ok(e.desequipar("left_hand"), "Nao tirou o escudo");
  _ok(e.equip["left_hand"] == 0 && e.contar(ESCUDO) == escudos + 1, "Escudo nao voltou para a mochila");
  if (m.inv) m.inv->alternar();
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_9 inventario_paperdoll_ok atk=%d def=%d arm=%d cap=%d/%d", e.ataque(),
                              e.defesa(), e.armadura(), int(e.peso_total()), e.capacidade()));
  _seguir(51);
}

void BotTeste::_fase_50_pecas() {
  const BonecoVesk* heroi = m.player_node;
  const int pecas = heroi ? heroi->pecas_de_item : 0;
  _ok(pecas >= PECAS_MIN, eng::format("Equipamento nao montou pecas visuais (%d)", pecas));
  // Without a hero figure the list is empty and the katana check fails. One mesh above 0.4 is
  // enough for the hand, while on the body a single mesh at 0.9 or more fails.
  const std::vector<float> mao = metais_sob(heroi ? heroi->sock_mao_d : nullptr);
  _ok(std::any_of(mao.begin(), mao.end(), [](float v) { return v > METAL_KATANA; }),
      "Katana deveria ter material metalico calibrado");
  const std::vector<float> corpo = metais_sob(heroi ? heroi->sock_corpo : nullptr);
  _ok(std::all_of(corpo.begin(), corpo.end(), [](float v) { return v < METAL_PURO; }), "Metal puro (1.0) acidental");
}

// With no potion left in the backpack, using one heals nothing.
void BotTeste::_fase_51_sem_pocao() {
  // Borrows the hero's HP and potions and gives both back, so the caller's later steps are not
  // affected. HP is set low first because a wrongful heal on a full hero might not show.
  EstadoJogador& e = *m.estado;
  const int hp = e.hp, pocoes = int(e.contar(POCAO));
  e.remover(POCAO, pocoes);
  e.hp = VIDA_FERIDO;
  m.usar_item(POCAO);
  _ok(e.hp == VIDA_FERIDO, eng::format("Pocao curou sem estar na mochila (%d)", e.hp));
  e.hp = hp;
  e.adicionar(POCAO, pocoes);
}

void BotTeste::_fase_51() {
  if (!_tem_heroi()) return;
  EstadoJogador& e = *m.estado;
  // Emptied in place: the inventory window holds the same list.
  e.mochila.clear();
  _ok(e.adicionar(TOCHA) == 0, "Mochila vazia deveria aceitar item");
  // HP is written straight into the field, so the change signal is sent by hand. From 20, the
  // potion must bring it to at least 70, a gain of 50.
  e.hp = VIDA_FERIDO;
  e.mudou.emit();
  e.adicionar(POCAO, 2);
  m.usar_item(POCAO);
  _ok(e.hp >= VIDA_CURADO, eng::format("Pocao nao curou (%d)", e.hp));
  _fase_51_sem_pocao();
  e.adicionar(COMIDA);
  // Counted after the food is added, so the check demands that exactly one unit is eaten, whatever
  // was there before.
  const int64_t comidas = e.contar(COMIDA);
  m.usar_item(COMIDA);
  _ok(e.contar(COMIDA) == comidas - 1, "Comida nao foi consumida");
  e.aplicar_status("poison", 10.0, 3);
  e.adicionar(ANTIDOTO);
  m.usar_item(ANTIDOTO);
  _ok(!e.tem_status("poison"), "Antidoto nao tirou o veneno");
  // Using a torch toggles it, so it starts from a known unlit state: the first use must light it
  // and the second put it out.
  e.tocha_acesa = false;
  e.adicionar(TOCHA);
  m.usar_item(TOCHA);
  _ok(e.tocha_acesa && m._torch && m._torch->visible(), "Tocha nao acendeu");
  m.usar_item(TOCHA);
  _ok(!e.tocha_acesa, "Tocha nao apagou");
  if (_falhou) return;
  eng::print_line("BOT_STEP_10 itens_uso_ok pocao comida antidoto tocha");
  _seguir(60);
}
