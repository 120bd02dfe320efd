/*
 * Creates corpses with rolled loot, ages them every frame, finds the nearest one and converts them
 * to and from the saved list. All of it works on one map ordered by id, and ids only count up, so
 * a removed corpse's id is not handed out again. setup must come before the first criar, which
 * uses the map and the generator unchecked. Age alone drives the look: _process derives the stage
 * from it, rebuilds the visual when the stage changes and removes the corpse at the end. Removal
 * goes through _remover, which also closes the loot window if it shows that corpse.
 */
#include "src/combat/corpos_loot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/scene/node3d.h"
#include "src/combat/registros_combate.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr float ESCURECE_ACENTO = 0.3f;
const eng::Color COR_SEM_LEITURA{0.745f, 0.745f, 0.745f};

std::string hex_rgba(eng::Color c) { return eng::format("%08x", c.to_rgba32()); }


// A protected corpse is one of the hero's that still holds items: other kills never push it out
// while an unprotected one is there.
bool protegido(const Corpo& c) { return c.heroi && !c.itens.empty(); }

}  // namespace

CorposLoot::CorposLoot() {
  set_name("CorposLoot");
  set_process(true);
}

void CorposLoot::setup(MapaVesk& p_mapa, EstadoJogador& p_estado, Sfx* p_sfx, eng::Node* p_raiz, Toast p_toast,
                       eng::Pcg32& p_rng) {
  mapa = &p_mapa;
  estado = &p_estado;
  sfx = p_sfx;
  raiz = p_raiz;
  toast = std::move(p_toast);
  rng = &p_rng;
}

// Each entry of the creature's loot is rolled on its own, so one corpse may get several items or
// none. ultimo_raro describes only the latest roll and must be read before the next one.
std::vector<ItemLoot> CorposLoot::sortear_loot(int type_id) {
  ultimo_raro = false;
  std::vector<ItemLoot> itens;
  const eng::Array loot = mapa->get_creature_def(type_id).get_array("loot");
  for (const eng::Variant& v : loot) {
    const eng::Dict e = v.to_dict();
    const double chance = e.get_float("chance", 0.0);
    // A chance of 0 never drops, even on a roll of exactly 0.
    if (chance <= 0.0 || rng->randf() > chance) continue;
    const int n = int(rng->randi_range(e.get_int("min", 1), e.get_int("max", 1)));
    if (n <= 0) continue;
    itens.push_back({ids_itens::unificar(int(e.get_int("item_id", 0))), n});
    // The limit is inclusive: an entry with a chance of exactly 0.1 counts as rare.
    if (chance <= RARO) ultimo_raro = true;
  }
  return itens;
}

// Gives -1 only when there are no corpses. An unprotected corpse aged 5 s is picked over a
// protected one aged 100 s, while of two unprotected ones aged 30 s and 50 s the second goes.
int CorposLoot::_mais_velho() const {
  int melhor = -1;
  bool melhor_protegido = true;
  double melhor_t = -1.0;
  for (const auto& [id, c] : _corpos) {
    const bool p = protegido(c);
    // An unprotected corpse always beats a protected one; then the age, the earliest on ties.
    if (melhor < 0 || (melhor_protegido && !p) || (p == melhor_protegido && c.t > melhor_t)) {
      melhor = id;
      melhor_protegido = p;
      melhor_t = c.t;
    }
  }
  return melhor;
}

int CorposLoot::criar(int type_id, eng::Vec3i g, const std::string& nome, const std::string& shape, eng::Color cor,
                      eng::Color acento) {
  // Room is made before the new corpse is stored, so the count stays within MAX_CORPOS and the
  // newcomer is never the one evicted.
  if (quantidade() >= MAX_CORPOS) _remover(_mais_velho());
  const int id = _prox_id++;
  Corpo c;
  if (raiz) {
    c.no = raiz->make_child<eng::Node3D>(eng::format("Corpo_%d", id));
    c.no->set_position(MapaVesk::grid_to_world(g.x, g.y, g.z));
    c.no->rotate_y(rng->randf_range_f(0.0, 2.0 * M_PI));
    c.no->set_visible(g.z == mapa->active_floor);
  }
  c.grid = g;
  c.itens = sortear_loot(type_id);
  c.nome = nome;
  c.shape = shape;
  c.cor = cor;
  // An alpha of 0 is the default argument and means no accent was given, so one is derived from
  // the body colour.
  c.acento = acento.a == 0.0f ? cor.darken(ESCURECE_ACENTO) : acento;
  // Must come before _montar_visual, which looks the corpse up by id.
  _corpos.emplace(id, std::move(c));
  _montar_visual(id, 0);
  return id;
}

// An id that is already gone changes nothing, not even the kill count.
void CorposLoot::marcar_do_heroi(int id) {
  Corpo* c = corpo(id);
  if (!c) return;
  c->heroi = true;
  ++mortes_heroi;
}

int CorposLoot::mais_perto_com_loot(eng::Vec3i g, int raio, const std::set<int>& ignorar) const {
  return _mais_perto(g, raio, [&](int id, const Corpo& c) {
    return c.heroi && !c.itens.empty() && c.grid.z == g.z && !ignorar.count(id);
  });
}

int CorposLoot::mais_perto(eng::Vec3i g, int raio) const {
  return _mais_perto(g, raio, [](int, const Corpo&) { return true; });
}

// Starting at raio + 1 makes the radius inclusive: with raio 3, distance 3 passes and 4 does not.
// The strict comparison gives ties to the lowest id.
int CorposLoot::_mais_perto(eng::Vec3i g, int raio, const std::function<bool(int, const Corpo&)>& serve) const {
  int melhor = -1, melhor_d = raio + 1;
  for (const auto& [id, c] : _corpos) {
    if (!serve(id, c)) continue;
    const int d = distancia_grade(c.grid, g);
    if (d < melhor_d) {
      melhor = id;
      melhor_d = d;
    }
  }
  return melhor;
}

// The pointer stays valid while other corpses come and go, since map entries do not move, but dies
// when this corpse is removed.
Corpo* CorposLoot::corpo(int id) {
  auto it = _corpos.find(id);
  return it == _corpos.end() ? nullptr : &it->second;
}

// Emptied corpses are left out. Neither id nor stage is written: loading gives new ids, and the
// stage follows from "t".
eng::Array CorposLoot::para_lista() const {
  eng::Array lista;
  for (const auto& [id, c] : _corpos) {
    if (c.itens.empty()) continue;
    eng::Array itens;
    for (const ItemLoot& it : c.itens) itens.push_back(eng::Dict{{"id", it.id}, {"n", it.n}});
    lista.push_back(eng::Dict{{"g", eng::Array{c.grid.x, c.grid.y, c.grid.z}},
                              {"itens", itens},
                              {"t", c.t},
                              {"nome", c.nome},
                              {"shape", c.shape.empty() ? std::string("blob") : c.shape},
                              {"cor", hex_rgba(c.cor)},
                              {"acento", hex_rgba(c.acento)},
                              {"heroi", c.heroi}});
  }
  return lista;
}

// Adds to the corpses already present, under the same limit as criar. An entry without a
// three-part position is skipped.
void CorposLoot::de_lista(const eng::Array& lista) {
  for (const eng::Variant& v : lista) {
    const eng::Dict e = v.to_dict();
    const eng::Variant* g = e.find("g");
    if (!g || !g->as_array() || g->as_array()->size() != 3) continue;
    const eng::Array& ga = *g->as_array();
    const eng::Vec3i tile{int(ga[0].to_int()), int(ga[1].to_int()), int(ga[2].to_int())};
    // A missing colour and an unreadable one get different greys.
    const eng::Color cor = e.has("cor") ? eng::Color::from_hex(e.get_string("cor"), COR_SEM_LEITURA)
                                        : eng::Color::from_hex("#888888");
    const eng::Color acento = eng::Color::from_hex(e.get_string("acento"), cor.darken(ESCURECE_ACENTO));
    const int id = criar(0, tile, e.get_string("nome"), e.get_string("shape", "blob"), cor, acento);
    Corpo& c = _corpos.at(id);
    // Set directly and not through marcar_do_heroi, so loading does not raise mortes_heroi.
    c.heroi = e.get_bool("heroi");
    // Drops whatever criar rolled, so that only the saved items remain.
    c.itens.clear();
    // Only whole positive counts of items the game knows come back.
    for (const eng::Variant& iv : e.get_array("itens")) {
      const eng::Dict it = iv.to_dict();
      const int item = int(it.get_int("id")), n = int(it.get_int("n"));
      if (n > 0 && !mapa->get_item_def(item).empty()) c.itens.push_back({item, n});
    }
    // The visual is still the fresh one here; the next _process sees the age and rebuilds it, so t
    // = 130 goes straight to bones.
    c.t = e.get_float("t", 0.0);
  }
}

void CorposLoot::atualizar_andar(int z) {
  for (auto& [id, c] : _corpos)
    if (c.no) c.no->set_visible(c.grid.z == z);
}

void CorposLoot::_process(double delta) {
  // Expired ids are gathered first because erasing from the map inside the loop would invalidate
  // its iterator.
  std::vector<int> fim;
  for (auto& [id, c] : _corpos) {
    c.t += delta;
    if (c.t >= T_OSSOS) {
      fim.push_back(id);
      continue;
    }
    // The limits belong to the later stage: exactly 60 s is already rotten and exactly 120 s is
    // bones.
    const int estagio = c.t < T_FRESCO ? 0 : c.t < T_PODRE ? 1 : 2;
    if (estagio != c.estagio) _montar_visual(id, estagio);
    if (c.estagio == 1) _animar_moscas(c);
  }
  for (int id : fim) _remover(id);
}

void CorposLoot::_remover(int id) {
  auto it = _corpos.find(id);
  if (it == _corpos.end()) return;
  if (it->second.no) it->second.no->queue_free();
  _corpos.erase(it);
  // Comes after the erase, so the corpse is already out of the map when the window closes.
  if (aberto_id == id) fechar();
}
