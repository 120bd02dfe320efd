// Who stands where, line of sight, footsteps of other actors and the overhead label layout.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/clock.h"
#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"

namespace {
// Packs a tile's x and y into one integer for the sight cache: tile (2, 5) becomes 2 * 4099 + 5 =
// 8203. Being int64_t, it also makes the multiplication 64-bit.
constexpr int64_t CHAVE_VISAO = 4099;
constexpr int VISAO_CULL = 20;
constexpr float ROTULO_LONGE_M = 20.0f;
constexpr int ROTULO_PULOS = 6;
constexpr int AREIS_LIVRES = 3;

int arred(double v) { return int(std::lround(v)); }
}  // namespace

// Indexes the living creatures by tile, so that occupancy queries need not scan world_mobs. NPCs
// go into both containers. The index holds positions as they were at build time, and _npcs_vivos
// stores indices into world_mobs, so a reordering of that vector would make them point at other
// creatures.
void BotsVida::_montar_ocupacao() {
  _ocup_mobs.clear();
  _npcs_vivos.clear();
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    const Criatura& m = world_mobs[i];
    if (m.dead) continue;
    if (m.is_npc) _npcs_vivos.push_back(int(i));
    _ocup_mobs[m.grid].push_back(m.node.get());
  }
  _ocup_pronto = true;
}

// Bots and the hero are compared live, while creatures come from the tile index if _ocup_valido is
// set and from a full scan otherwise. exceto is the figure that is asking, so that it does not
// block its own tile; null excludes nobody.
bool BotsVida::_tile_ocupado(eng::Vec3i t, const FiguraCombate* exceto) {
  for (const BotJogador& b : bot_players) {
    if (b.grid == t && (!exceto || b.node.get() != exceto)) return true;
  }
  if (_ocup_valido) {
    // The index is built by the first query that needs it, so a period without queries costs
    // nothing.
    if (!_ocup_pronto) _montar_ocupacao();
    if (auto it = _ocup_mobs.find(t); it != _ocup_mobs.end()) {
      for (const FiguraCombate* f : it->second) {
        if (!exceto || f != exceto) return true;
      }
    }
  } else {
    for (const Criatura& m : world_mobs) {
      if (!m.dead && m.grid == t && (!exceto || m.node.get() != exceto)) return true;
    }
  }
  return heroi_grid && (!exceto || heroi.get() != exceto) && heroi_grid() == t;
}

bool BotsVida::_pode_parar(int x, int y, int z, const FiguraCombate* quem) {
  return mapa->is_walkable(x, y, z) && !_tile_ocupado({x, y, z}, quem);
}

bool BotsVida::_pode_ir(BotJogador& bp, int x, int y, int z) {
  return _pode_parar(x, y, z, bp.node.get()) && !_entra_roda_alheia(bp, x, y, z);
}

// Returns t itself when it is free, then searches square rings of growing radius, so a tile at
// distance 1 wins over one at distance 2. The first call tests occupancy only; walkability is
// checked just for the ring tiles.
eng::Vec3i BotsVida::_tile_livre_perto(eng::Vec3i t, const FiguraCombate* quem) {
  if (!_tile_ocupado(t, quem)) return t;
  for (int r = 1; r <= AREIS_LIVRES; ++r) {
    for (int oy = -r; oy <= r; ++oy) {
      for (int ox = -r; ox <= r; ++ox) {
        // Keeps only the border of the square, since the inner tiles were tried at smaller radii.
        // For r = 2 that leaves 16 of the 25 offsets.
        if (std::max(std::abs(ox), std::abs(oy)) != r) continue;
        if (_pode_parar(t.x + ox, t.y + oy, t.z, quem)) return {t.x + ox, t.y + oy, t.z};
      }
    }
  }
  // With no free tile within three rings the occupied one is returned, so callers cannot take the
  // result as proof of a free tile.
  return t;
}

// Counts pairs rather than bots: three bots on one tile add 3.
int BotsVida::bots_empilhados() const {
  int n = 0;
  for (size_t i = 0; i < bot_players.size(); ++i) {
    for (size_t j = i + 1; j < bot_players.size(); ++j) n += bot_players[i].grid == bot_players[j].grid;
  }
  return n;
}

bool BotsVida::monstro_em(eng::Vec3i t) const {
  return std::any_of(world_mobs.begin(), world_mobs.end(),
                     [t](const Criatura& m) { return !m.dead && !m.is_npc && m.grid == t; });
}

int BotsVida::indice_do_bot(const FiguraCombate* figura) const {
  for (size_t i = 0; i < bot_players.size(); ++i) {
    if (figura && bot_players[i].node.get() == figura) return int(i);
  }
  return -1;
}

// Samples one tile per step along the longer axis and leaves out both end tiles, so neighbouring
// tiles see each other whatever they contain. Trees do not block, and different floors never see
// each other.
bool BotsVida::visao_livre(eng::Vec3i de, eng::Vec3i ate) {
  if (de.z != ate.z) return false;
  int dx = ate.x - de.x, dy = ate.y - de.y;
  int n = std::max(std::abs(dx), std::abs(dy));
  for (int k = 1; k < n; ++k) {
    // For dx = 4 and dy = 2, n is 4 and the offsets tested are (1, 1), (2, 1) and (3, 2), because
    // lround takes 0.5 up to 1 and 1.5 up to 2.
    int x = de.x + arred(double(dx) * k / n), y = de.y + arred(double(dy) * k / n);
    if (mapa->blocks_sight(x, y, de.z) && mapa->scenery_material(x, y, de.z) != "tree") return false;
  }
  return true;
}

// Caches the sight test on the creature itself. Beyond the cull range, or on another floor, it
// answers true without tracing, so true does not prove a clear line; _arrumar_rotulos still
// applies its own visibility and distance checks afterwards.
bool BotsVida::_mob_a_vista(Criatura& m, int64_t agora) {
  if (m.grid.z != _foco.z || std::abs(m.grid.x - _foco.x) > VISAO_CULL ||
      std::abs(m.grid.y - _foco.y) > VISAO_CULL) {
    return true;
  }
  std::pair<int64_t, int64_t> chave{m.grid.x * CHAVE_VISAO + m.grid.y, _foco.x * CHAVE_VISAO + _foco.y};
  // The cached answer serves until VISAO_MS has passed or the x or y of either end changes,
  // whichever comes first.
  if (agora < m.visao_t && chave == m.visao_chave) return m.visao_ok;
  m.visao_ok = visao_livre(_foco, m.grid);
  m.visao_t = agora + VISAO_MS;
  m.visao_chave = chave;
  return m.visao_ok;
}

void BotsVida::_passo_som(std::optional<eng::Vec3i>& g_som, double& t_som, FiguraCombate* figura,
                          eng::Vec3i tile) {
  if (g_som == tile) return;
  // The tile is recorded before the interval check, so a step taken too soon is dropped for good
  // instead of sounding late while the figure stands still.
  g_som = tile;
  double agora = _agora_s();
  if (agora - t_som < PASSO_SOM_T) return;
  t_som = agora;
  if (!sfx || !figura || !figura->visivel() || tile.z != mapa->active_floor) return;
  if (figura->voa_ou_serpente()) return;
  if (camera && !camera->na_vista(figura->posicao() + eng::Vec3(0.0f, 0.5f, 0.0f))) return;
  ++passos_pedidos;
  sfx->passo_outro(mapa->chao_do_passo(tile), figura->posicao());
}

// Speech stays whole on the free part of the screen and off its own figure's name; the label is
// drawn where it fits. None when it fits nowhere.
std::optional<eng::Rect2> BotsVida::_lugar_da_fala(FiguraCombate& f, const eng::Rect2& nome,
                                                   const std::optional<AreasTela>& areas) {
  const eng::Rect2 fala = f.retangulo_fala();
  if (!areas) return fala;
  AreasTela com_nome = *areas;
  // The name's text itself, without the margin the layout keeps around it.
  com_nome.ocupadas.push_back(nome.grow(-4.0f, -4.0f, -4.0f, -4.0f));
  const std::optional<eng::Rect2> lugar = com_nome.lugar_para(fala);
  // colocar_fala receives an offset from the present rectangle, not a screen position.
  if (lugar) f.colocar_fala(lugar->position - fala.position);
  return lugar;
}

// Collects the figures, drops those too far away or behind the camera, then hands out screen space
// greedily in priority order. A label placed early keeps its place, and later ones that intersect
// it are hidden.
void BotsVida::_arrumar_rotulos() {
  const uint64_t t0 = eng::ticks_usec();
  _rotulos_pendente = false;
  if (!camera) return;
  camera->ajustar_rotulos();
  const int alvo = alvo_idx ? alvo_idx() : -1;
  FiguraCombate* fig_alvo =
      alvo >= 0 && alvo < int(world_mobs.size()) ? world_mobs[alvo].node.get() : nullptr;
  std::vector<FiguraCombate*> lista;
  if (heroi) lista.push_back(heroi.get());
  for (BotJogador& b : bot_players) {
    if (b.node) lista.push_back(b.node.get());
  }
  const int64_t agora = _agora_ms();
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    Criatura& m = world_mobs[i];
    if (!m.node) continue;
    // NPCs and the current target skip the sight test, so their labels survive behind walls.
    bool fora = m.dead || (!m.is_npc && int(i) != alvo && !_mob_a_vista(m, agora));
    if (fora) {
      m.node->mostrar_rotulos(false, false);
      continue;
    }
    lista.push_back(m.node.get());
  }
  struct Candidato {
    FiguraCombate* f;
    double prioridade;
  };
  std::vector<Candidato> cands;
  for (FiguraCombate* f : lista) {
    const bool especial = f == fig_alvo || f == heroi.get();
    // Distant figures sit out several passes to save work. The hero and the target are exempt, so
    // that a newly selected target reacts at once.
    if (f->rot_pula > 0 && !especial) {
      --f->rot_pula;
      continue;
    }
    if (!f->visivel()) continue;
    float d = camera->distancia(f->posicao());
    if (d > ROTULO_DIST_MAX || camera->atras(f->posicao())) {
      f->mostrar_rotulos(false, false);
      if (d > ROTULO_LONGE_M) f->rot_pula = ROTULO_PULOS;
      continue;
    }
    // Nearer figures score higher, and the bonuses put the target first and the hero second: a
    // target 10 m away gets 1990, the hero at 5 m gets 995, and a mob at 3 m gets -3.
    double p = -d + (f == fig_alvo ? 2000.0 : 0.0) + (f == heroi.get() ? 1000.0 : 0.0);
    cands.push_back({f, p});
  }
  // The stable sort keeps equal priorities in list order, so that ties do not swap labels from
  // pass to pass.
  std::stable_sort(cands.begin(), cands.end(),
                   [](const Candidato& a, const Candidato& b) { return a.prioridade > b.prioridade; });
  rotulos_ocultos = 0;
  std::vector<eng::Rect2> tomados;
  auto livre = [&tomados](const eng::Rect2& r) {
    return std::none_of(tomados.begin(), tomados.end(), [&r](const eng::Rect2& t) { return t.intersects(r); });
  };
  const std::optional<AreasTela> areas = areas_tela ? std::optional<AreasTela>(areas_tela()) : std::nullopt;
  for (const Candidato& c : cands) {
    eng::Rect2 nome = c.f->retangulo_nome();
    // The name is tested before this figure's own speech is reserved, so a figure's speech cannot
    // hide its own name.
    bool nome_ok = livre(nome);
    bool fala_ok = false;
    if (c.f->falando()) {
      const std::optional<eng::Rect2> fala = _lugar_da_fala(*c.f, nome, areas);
      fala_ok = fala && livre(*fala);
      // Speech reserves its space even when the name was refused, because the two are shown
      // independently.
      if (fala_ok) tomados.push_back(*fala);
    }
    if (nome_ok) {
      tomados.push_back(nome);
    } else {
      ++rotulos_ocultos;
    }
    c.f->mostrar_rotulos(nome_ok, fala_ok);
  }
  prof_us[2] += double(eng::ticks_usec() - t0);
}
