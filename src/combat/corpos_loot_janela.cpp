// The loot window's state, the takes it offers (one entry, everything, the auto-hunt's share)
// and the corpse under a screen point.
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/node3d.h"
#include "src/audio/sfx.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/figura_combate.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"

namespace {

const char* const PESO_DEMAIS = "Voce esta carregando peso demais.";
const char* const MOCHILA_CHEIA = "Sua mochila esta cheia.";
constexpr float ALTURA_PONTO = 0.15f;

}  // namespace

// Compares screen distances in pixels, and the limit is exclusive: a corpse exactly ESCOLHA_PX
// away is not picked. Returns -1 when none is near enough.
int CorposLoot::escolher_na_tela(const VistaCombate& cam, eng::Vec2 pos_tela, int z) const {
  int melhor = -1;
  float melhor_d = ESCOLHA_PX;
  for (const auto& [id, c] : _corpos) {
    if (c.grid.z != z || !c.no) continue;
    const eng::Vec3 p = c.no->global_position() + eng::Vec3(0.0f, ALTURA_PONTO, 0.0f);
    // A point behind the camera has no meaningful screen position, so it must not compete.
    if (cam.atras(p)) continue;
    const float d = glm::length(cam.projetar(p) - pos_tela);
    if (d < melhor_d) {
      melhor = id;
      melhor_d = d;
    }
  }
  return melhor;
}

void CorposLoot::abrir(int id) {
  if (!corpo(id)) return;
  // Set before _redesenhar, which reads it to know which corpse to show.
  aberto_id = id;
  if (_janela) {
    _janela->show();
    // Above the HUD made after it, whose Battle List grows over the window's buttons.
    _janela->move_to_front();
  }
  _redesenhar();
}

void CorposLoot::fechar() {
  aberto_id = -1;
  if (_janela) _janela->hide();
}

// Returns the units taken, 0 for a bad id or index. Whatever does not fit stays in the corpse.
int CorposLoot::pegar(int id, int idx) {
  Corpo* c = corpo(id);
  if (!c || idx < 0 || idx >= int(c->itens.size())) return 0;
  // A copy, because the entry may be erased below while its id is still needed for the signal and
  // the sound.
  const ItemLoot e = c->itens[size_t(idx)];
  const int cabe = estado->cabe_peso(e.id, e.n);
  if (cabe <= 0) {
    if (toast) toast(PESO_DEMAIS);
    return 0;
  }
  // Adds what the backpack refused to what was too heavy. Of 10 units with 6 bearable and 2 of
  // those refused, sobra is 2 + 4 = 6 and pegos is 4.
  const int sobra = estado->adicionar(e.id, cabe) + (e.n - cabe);
  const int pegos = e.n - sobra;
  if (sobra == 0) {
    c->itens.erase(c->itens.begin() + idx);
  } else {
    c->itens[size_t(idx)].n = sobra;
    if (toast) toast(cabe < e.n ? PESO_DEMAIS : MOCHILA_CHEIA);
  }
  if (pegos > 0) {
    pegou.emit(e.id, pegos);
    if (sfx) sfx->play(e.id == ids_itens::OURO ? "coin" : "ploc", -1.0f, -6.0f);
  }
  if (aberto_id == id) _redesenhar();
  return pegos;
}

// Takes index 0 again and again, as the rest shift down. The first entry that cannot be taken
// whole ends the loop, so later ones are not tried.
int CorposLoot::pegar_tudo(int id) {
  Corpo* c = corpo(id);
  if (!c) return 0;
  int total = 0;
  for (int passo = 0; passo < PASSOS_MAX && !c->itens.empty(); ++passo) {
    const size_t antes = c->itens.size();
    total += pegar(id, 0);
    if (c->itens.size() >= antes) break;
  }
  return total;
}

int CorposLoot::pegar_auto(int id, double fracao_cap) {
  Corpo* c = corpo(id);
  if (!c) return 0;
  int total = 0;
  size_t i = 0;
  for (int passo = 0; passo < PASSOS_MAX && i < c->itens.size(); ++passo) {
    const ItemLoot e = c->itens[i];
    const bool ouro = e.id == ids_itens::OURO || e.id == ids_itens::OURO_LOJA;
    // The hero state's own weight, so an item without "weight" weighs what the backpack says.
    const double depois = estado->peso_total() + estado->peso_de(e.id, e.n);
    // With a capacity of 400 and a fraction of 0.85 the limit is 340: at 330 carried, an entry
    // weighing 15 is passed over and a later one weighing 8 is still taken. Gold skips this limit
    // but not the checks in pegar.
    if (!ouro && depois > estado->capacidade() * fracao_cap) {
      ++i;
      continue;
    }
    const size_t antes = c->itens.size();
    total += pegar(id, int(i));
    // After a full take the next entry has slid into place i, so i moves on only when something
    // was left behind.
    if (c->itens.size() >= antes) ++i;
  }
  return total;
}

// With no corpse open the id is -1, which finds nothing and ends in fechar.
void CorposLoot::_redesenhar() {
  Corpo* c = corpo(aberto_id);
  if (!c) {
    fechar();
    return;
  }
  if (_janela) _janela->encher(aberto_id, *c);
}
