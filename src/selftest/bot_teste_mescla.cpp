// Phase 180: every figure draws a few merged meshes, the hero's eyes are one shadowless mesh,
// the white flash covers the merged meshes and goes back, and new equipment rebuilds the
// merged arm and leg with its colours.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"

namespace {

constexpr double ESPERA_S = 1.0, ESPERA_FLASH_S = 0.15;
constexpr int SUPERFICIES_MAX = 9, PECAS_MIN = 20, FLASH_MIN = 7;
constexpr float OLHOS_ALCANCE_MIN = 5.0f, BRILHO_UV = 0.5f;
const eng::Color MAGENTA{1.0f, 0.0f, 1.0f};
constexpr const char* COR_LAMINA = "#2266ff";

using Malhas = std::vector<const eng::MeshInstance3D*>;

// The node's path below its figure.
std::string caminho(const eng::Node* n, const eng::Node* figura) {
  std::string r = n->name();
  for (const eng::Node* p = n->parent(); p && p != figura; p = p->parent()) r = p->name() + "/" + r;
  return r;
}

int vertices(const eng::MeshInstance3D* mi) {
  return mi && mi->mesh() && mi->mesh()->surface_count() ? int(mi->mesh()->surface_arrays(0).positions.size()) : 0;
}

bool tem_brilho(const eng::MeshInstance3D* mi) {
  if (!mi || !mi->mesh() || mi->mesh()->surface_count() == 0) return false;
  const auto& uv = mi->mesh()->surface_arrays(0).uv;
  return std::any_of(uv.begin(), uv.end(), [](eng::Vec2 t) { return t.x > BRILHO_UV; });
}

// Each channel a quarter of the way to white.

const eng::Node* pai_de(const eng::Node* n) { return n ? n->parent() : nullptr; }

// A rigged body's own skinned meshes, which are drawn apart and keep their own materials.
bool do_modelo(const BonecoVesk& b, const eng::MeshInstance3D* mi) {
  if (!b.rig) return false;
  const std::vector<eng::MeshInstance3D*> proprias = b.rig->malhas();
  return std::find(proprias.begin(), proprias.end(), mi) != proprias.end();
}

// The node whose merged mesh holds the right hand's pieces: the arm pivot of a procedural body;
// on a rig the socket hangs under a bone and merges on its own.
const eng::Node* braco_de(const BonecoVesk& b) { return b.usa_rig() ? b.sock_mao_d : pai_de(b.sock_mao_d); }

}  // namespace

std::vector<BonecoVesk*> BotTeste::_bonecos() const {
  std::vector<BonecoVesk*> r{m.player_node};
  for (const BotJogador& b : m.bots->bot_players)
    if (BonecoVesk* f = _boneco_de(b.node.get())) r.push_back(f);
  for (const Criatura& c : m.bots->world_mobs)
    if (BonecoVesk* f = _boneco_de(c.node.get())) r.push_back(f);
  return r;
}

std::vector<const eng::MeshInstance3D*> BotTeste::_desenhadas(const BonecoVesk& b) {
  Malhas r;
  if (const eng::Node* rig = b.find_child("Rig", false)) _malhas_desenhadas(rig, r);
  return r;
}

void BotTeste::_fase_180() {
  if (!m.player_node || !m.bots) return;
  switch (_b_etapa) {
    case 0:
      m.teleport_player(TEMPLO);
      _b_etapa = 1;
      _timer = 0.0;
      break;
    case 1:
      if (_timer > ESPERA_S) _fase_180_mescla();
      break;
    default:
      if (_timer > ESPERA_FLASH_S) _fase_180_equipar();
      break;
  }
}

void BotTeste::_fase_180_mescla() {
  const std::vector<BonecoVesk*> bonecos = _bonecos();
  int pecas = 0, malhas = 0, superficies = 0, maior_fonte = 0, pior = -1;
  std::string pior_nome;
  for (const BonecoVesk* b : bonecos) {
    const Malhas ms = _desenhadas(*b);
    int sup = 0;
    for (const eng::MeshInstance3D* mi : ms) {
      sup += int(mi->mesh()->surface_count());
      _ok(mi->has_meta(BonecoVesk::META_MESCLA) || mi->has_meta(BonecoVesk::META_NAO_MESCLAR) || do_modelo(*b, mi),
          b->actor_name + ": peca solta desenhada (" + caminho(mi, b) + ")");
    }
    if (b->usa_rig()) _fase_180_soquetes(*b);
    // Neither a static model nor a rigged body is built from merged pieces.
    if (b->usa_glb() || b->usa_rig()) continue;
    pecas += b->pecas_fonte;
    malhas += int(ms.size());
    superficies += sup;
    maior_fonte = std::max(maior_fonte, b->pecas_fonte);
    if (sup > pior) {
      pior = sup;
      pior_nome = b->actor_name;
    }
  }
  _ok(pior <= SUPERFICIES_MAX, eng::format("Boneco com superficies demais: %s = %d", pior_nome.c_str(), pior));
  _ok(maior_fonte >= PECAS_MIN && pecas > 3 * malhas, eng::format("Mescla nao juntou as pecas (%d pecas -> %d malhas)", pecas, malhas));
  const BonecoVesk& h = *m.player_node;
  const auto& olhos = h._olhos_pisca;
  if (h.usa_rig()) {
    _ok(olhos.empty(), eng::format("Heroi rigado com %d olhos procedurais", int(olhos.size())));
  } else {
    _ok(olhos.size() == 1 && olhos[0]->cast_shadow == eng::GeometryInstance3D::ShadowCasting::Off &&
            olhos[0]->visibility_range_end > OLHOS_ALCANCE_MIN,
        "Olhos do heroi nao viraram uma malha sem sombra");
  }
  m.player_node->flash_white();
  const Malhas heroi = _desenhadas(h);
  const auto flash = BonecoVesk::material_flash();
  const int brancas = int(std::count_if(heroi.begin(), heroi.end(), [&](const auto* mi) { return mi->material_override == flash; }));
  // A rigged hero draws its skin and one merged mesh per socket that holds pieces.
  const int minimo = h.usa_rig() ? int(h.partes_mescladas.size()) + 1 : FLASH_MIN;
  _ok(brancas == int(heroi.size()) && brancas >= minimo, eng::format("Flash branco pegou %d de %d malhas", brancas, int(heroi.size())));
  _b_texto = eng::format("bonecos=%d pecas=%d malhas=%d superficies=%d max_por_boneco=%d(%s) flash=%d/%d", int(bonecos.size()),
                         pecas, malhas, superficies, pior, pior_nome.c_str(), brancas, int(heroi.size()));
  _b_etapa = 2;
  _timer = 0.0;
}

void BotTeste::_fase_180_equipar() {
  BonecoVesk& h = *m.player_node;
  const Malhas antes = _desenhadas(h);
  const auto mescla = BonecoVesk::material_mescla();
  for (const eng::MeshInstance3D* mi : antes)
    _ok(mi->material_override == (do_modelo(h, mi) ? nullptr : mescla), "Flash nao voltou ao material (" + mi->name() + ")");
  const eng::Node* braco = braco_de(h);
  const eng::Node* perna = h._pecas_calca.empty() ? nullptr : pai_de(h._pecas_calca.front());
  const int v0 = vertices(_mescla_de(braco));
  // Only a procedural biped has pants pieces to recolour.
  if (h.usa_rig()) _ok(!perna, "Heroi rigado com calca procedural");
  else _ok(!_malha_tem_cor(_mescla_de(perna), MAGENTA), "Perna ja era magenta");
  h.apply_equipamento(eng::Dict{
      {"right_hand", eng::Dict{{"name", "Spike Blade"}, {"icon_color", COR_LAMINA}, {"attack", 24}}},
      {"legs", eng::Dict{{"name", "Teste Legs"}, {"icon_color", "#ff00ff"}}}});
  const eng::MeshInstance3D* arma = _mescla_de(braco);
  const int v1 = vertices(arma);
  const bool brilho = tem_brilho(arma);
  _ok(v1 != v0 && brilho,
      eng::format("Arma nova nao mudou a malha do braco (%d -> %d, brilho=%s)", v0, v1, brilho ? "true" : "false"));
  _ok(_malha_tem_cor(arma, eng::Color::from_hex(COR_LAMINA).lighten(0.25f)), "Cor da lamina nao foi para a malha");
  if (!h.usa_rig()) _ok(_malha_tem_cor(_mescla_de(perna), MAGENTA), "Calca nao recoloriu a malha da perna");
  const int depois = int(_desenhadas(h).size());
  _ok(depois == int(antes.size()),
      eng::format("Troca de equipamento mudou o numero de malhas (%d -> %d)", int(antes.size()), depois));
  m._equip_assinatura.clear();
  m._atualizar_visual_equip();
  if (h.usa_rig()) _ok(vertices(_mescla_de(braco)) == v0, "Equipamento do save nao voltou");
  else _ok(!_malha_tem_cor(_mescla_de(perna), MAGENTA), "Equipamento do save nao voltou");
  _b_texto += eng::format(" braco_vertices=%d->%d calca_recolore=%s", v0, v1, h.usa_rig() ? "sem_calca" : "ok");
  _b_etapa = 0;
  _seguir(190);
  if (_falhou) return;
  eng::print_line("BOT_STEP_M10_13b " + _b_texto);
}

// Each socket of a rigged figure that holds pieces draws them as one merged mesh of its own;
// pieces kept apart (a creature's eyes) do not count.
void BotTeste::_fase_180_soquetes(const BonecoVesk& b) {
  for (const eng::Node3D* sock : {b.sock_mao_d, b.sock_mao_e, b.sock_cabeca, b.sock_corpo, b.sock_costas}) {
    const bool pecas = std::any_of(sock->children().begin(), sock->children().end(),
                                   [](const auto& c) {
                                     return !c->has_meta(BonecoVesk::META_MESCLA) && !c->has_meta(BonecoVesk::META_NAO_MESCLAR);
                                   });
    const eng::MeshInstance3D* mescla = _mescla_de(sock);
    _ok(pecas == (mescla && mescla->visible()), b.actor_name + ": soquete " + sock->name() +
                                                    (pecas ? " sem malha mesclada" : " vazio com malha mesclada"));
  }
}
