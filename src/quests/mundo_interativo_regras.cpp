/*
 * Handles what happens when the hero or a bot steps on a field, reads an object or digs a pile.
 * Steps take effect at once, while reading and digging may first need a walk: the target tile is
 * stored with a countdown, and tick tries again once the hero stands near with no path left. A dug
 * pile is recorded in abertos with the ground it replaced, and tick later puts that ground back.
 * Nearly every hook in viz may be empty, so each is tested before its call, whereas mapa must be
 * set before use.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/distancia_grade.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// Has to give the same form as the keys of textos, so tile {10, 20, 7} becomes "10,20,7".
std::string chave_tile(eng::Vec3i t) { return eng::format("%d,%d,%d", t.x, t.y, t.z); }

// The tile and its eight neighbours, columns west to east, each north to south.
std::array<eng::Vec3i, 9> tile_e_vizinhos(eng::Vec3i t) {
  std::array<eng::Vec3i, 9> r{};
  r[0] = t;
  int i = 1;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      // Skipping the centre, already in slot 0, leaves eight writes, so i ends at 9 and never
      // passes the array.
      if (dx || dy) r[i++] = {t.x + dx, t.y + dy, t.z};
    }
  }
  return r;
}

const char* LINHA_CONDICAO(const std::string& tipo) {
  if (tipo == "fire") return "Voce esta queimando.";
  if (tipo == "poison") return "Voce esta envenenado.";
  // Any type other than fire or poison falls here, matching the "energy" status that pisou_heroi
  // gives in the same case.
  return "Voce esta eletrizado.";
}

}  // namespace

// ---------------------------------------------------------------- fields

int MundoInterativo::pisou_heroi(eng::Vec3i tile) {
  int64_t id = mapa->campo_no_tile(tile.x, tile.y, tile.z);
  // Zero means no field on the tile. A hero already at zero HP is left alone, so one death is not
  // reported twice by later steps.
  if (id == 0 || (estado && estado->hp <= 0)) return 0;
  // at() throws on an unknown id, so campos must hold each field id the map can return.
  const eng::Dict& d = campos.at(id);
  if (!d.get_bool("fere") || mapa->is_protected_zone(tile.x, tile.y, tile.z)) return 0;
  ++stats["pisadas"];
  std::string tipo = d.get_string("tipo");
  std::string palavra = nome_tipo(tipo);
  int dano = int(d.get_int("dano")), inicial = int(d.get_int("inicial"));
  double intervalo = d.get_float("intervalo");
  // The lasting condition is applied before the first hit, and also when inicial is 0. Poison
  // takes its strength from start, at least 1, with a fixed long duration; the others last count
  // times intervalo plus a half, so 7 and 4.0 give 28.5.
  if (dano > 0 && estado) {
    if (tipo == "poison") {
      estado->aplicar_status("poison", 9999.0, std::max<int>(1, int(d.get_int("start"))),
                             intervalo, dano);
    } else {
      estado->aplicar_status(tipo == "fire" ? "burn" : "energy",
                             double(d.get_int("count")) * intervalo + 0.5, dano, intervalo);
    }
  }
  if (tipo == "poison" && viz.nuvem_veneno_heroi) viz.nuvem_veneno_heroi();
  if (inicial > 0) {
    if (viz.numero_heroi) viz.numero_heroi(eng::format("-%d", inicial), cor_tipo(tipo));
    ultima_msg = eng::format("Voce perdeu %d de vida por um campo de %s.", inicial, palavra.c_str());
    stats["dano_heroi"] += inicial;
    bool morreu = false;
    // The hook both lowers HP and writes the line, so this method must not do either again. Only
    // without it is HP lowered here, stopping at 0.
    if (viz.dano_do_mundo) {
      morreu = viz.dano_do_mundo(inicial, ultima_msg);
    } else if (estado) {
      estado->hp = std::max(0, estado->hp - inicial);
      morreu = estado->hp <= 0;
    }
    // Death returns early, so no condition line follows it.
    if (morreu) {
      if (viz.morrer) viz.morrer("campo de " + palavra);
      return inicial;
    }
  } else {
    ultima_msg = "Voce pisou num campo de " + palavra + ".";
    if (viz.console) viz.console(ultima_msg, Linha::dano);
  }
  if (dano > 0 && viz.console) viz.console(LINHA_CONDICAO(tipo), Linha::aviso);
  return inicial;
}

void MundoInterativo::bot_pisou(BotJogador& bp, BotsVida* bots) {
  eng::Vec3i t = bp.grid;
  int64_t id = mapa->campo_no_tile(t.x, t.y, t.z);
  if (id == 0) return;
  const eng::Dict& d = campos.at(id);
  if (!d.get_bool("fere") || mapa->is_protected_zone(t.x, t.y, t.z)) return;
  // Bots get no lasting condition; a field without a first hit costs them one dose of dano
  // instead.
  int dano = int(d.get_int("inicial") > 0 ? d.get_int("inicial") : d.get_int("dano"));
  if (dano <= 0 || bp.hp <= 0) return;
  // HP stops at 0 but the statistic counts the full hit: a bot with 6 HP taking 10 ends at 0 and
  // adds 10.
  bp.hp = std::max(0, bp.hp - dano);
  stats["dano_bots"] += dano;
  ++stats["bots_feridos"];
  if (bp.node) {
    bp.node->set_hp(bp.hp, bp.max_hp);
    if (bp.node->visivel_na_arvore()) {
      bp.node->texto_flutuante(eng::format("-%d", dano), cor_tipo(d.get_string("tipo")));
    }
  }
  if (bp.hp <= 0 && bots) bots->bot_caiu(bp);
}

// ---------------------------------------------------------------- readables

bool MundoInterativo::le_de_longe(int64_t id) const { return de_longe.count(id) > 0; }

int MundoInterativo::legivel_em(eng::Vec3i tile) {
  auto t = mapa->get_tile(tile.x, tile.y, tile.z);
  if (!t) return 0;
  eng::Array items = t->get_array("items");
  // Walks from the end of the list, so the last readable item wins. Testing i before lowering it
  // keeps the unsigned index from wrapping on an empty list.
  for (size_t i = items.size(); i-- > 0;) {
    int64_t id = items[i].to_int();
    if (padrao.count(id) || de_longe.count(id)) return int(id);
  }
  return 0;
}

std::string MundoInterativo::texto_em(eng::Vec3i tile) {
  int id = legivel_em(tile);
  if (id == 0) return "";
  // A text written for this very tile beats the default of the item id. The fixed phrase is
  // reached by ids known only through de_longe.
  auto it = textos.find(chave_tile(tile));
  if (it != textos.end()) return it->second;
  auto p = padrao.find(id);
  return p != padrao.end() ? p->second : "Nao ha nada escrito.";
}

bool MundoInterativo::_perto(eng::Vec3i tile) const {
  // Without a hero position the tile stands in for it, so the test passes and no walk is asked
  // for.
  eng::Vec3i h = viz.heroi_tile ? viz.heroi_tile() : tile;
  return h.z == tile.z && distancia_grade(h, tile) <= 1;
}

bool MundoInterativo::_andar_ate(eng::Vec3i tile) {
  if (viz.alvo_limpar) viz.alvo_limpar();
  eng::Vec3i h = viz.heroi_tile ? viz.heroi_tile() : tile;
  eng::Vec3i alvo = mapa->find_nearest_walkable(tile, 1);
  // The search runs on the hero's floor and uses only x and y of the target.
  MapaVesk::Rota rota = mapa->find_path({h.x, h.y}, {alvo.x, alvo.y}, h.z, 160, true);
  if (rota.empty()) return false;
  if (viz.definir_caminho) viz.definir_caminho(rota);
  return true;
}

std::string MundoInterativo::ler(eng::Vec3i tile) {
  int id = legivel_em(tile);
  if (id == 0) return "";
  if (!le_de_longe(id) && !_perto(tile)) {
    // Too far to read: the request is kept and _tick_pendente calls ler again on arrival. The long
    // route is tried only when no short path exists.
    _pendente = tile;
    _pendente_t = PENDENTE_S;
    if (!_andar_ate(tile) && viz.rota_longa) viz.rota_longa(tile);
    return "";
  }
  _pendente = NENHUM;
  std::string texto = texto_em(tile);
  std::string titulo = mapa->nome_item_mapa(id);
  ultimo_texto = texto;
  ++stats["leituras"];
  std::string linha = texto;
  // The console gets one line, while the window receives the text with its line breaks.
  std::replace(linha.begin(), linha.end(), '\n', ' ');
  if (viz.console) viz.console(titulo + ": " + linha, Linha::olhar);
  _leitura_aberta = true;
  if (viz.abrir_leitura) viz.abrir_leitura(titulo, texto);
  return texto;
}

void MundoInterativo::fechar_leitura() {
  _leitura_aberta = false;
  if (viz.fechar_leitura) viz.fechar_leitura();
}

void MundoInterativo::_tick_pendente(double delta) {
  if (_pendente == NENHUM) return;
  _pendente_t -= delta;
  eng::Vec3i h = viz.heroi_tile ? viz.heroi_tile() : _pendente;
  // Running out of time or changing floor drops the request, so an old click cannot open a window
  // much later.
  if (_pendente_t <= 0 || h.z != _pendente.z) {
    _pendente = NENHUM;
    return;
  }
  bool andando = viz.tem_caminho && viz.tem_caminho();
  if (_perto(_pendente) && !andando) ler(_pendente);
}

std::optional<eng::Vec3i> MundoInterativo::_tile_sob_raio(eng::Vec2 tela, double altura) {
  if (!viz.raio_tela) return std::nullopt;
  Raio r = viz.raio_tela(tela);
  double plano = (MapaVesk::REF_FLOOR - mapa->active_floor) * MapaVesk::FLOOR_HEIGHT + altura;
  if (std::abs(r.direcao.y) < 1e-6) return std::nullopt;
  // Solves for where the ray meets the horizontal plane: from height 10 with direction -0.5 and a
  // plane at 1.05, s is 17.9. Near-level rays are refused above to avoid dividing by almost zero,
  // and a negative s lies behind the origin.
  double s = (plano - r.origem.y) / r.direcao.y;
  if (s < 0) return std::nullopt;
  eng::Vec3 p = r.origem + float(s) * r.direcao;
  int z = viz.heroi_tile ? viz.heroi_tile().z : mapa->active_floor;
  eng::Vec2i g = MapaVesk::world_to_grid(p, z);
  return eng::Vec3i{g.x, g.y, z};
}

eng::Vec3i MundoInterativo::legivel_clicado(eng::Vec2 tela) {
  // On a slanted ray each height can give a different tile, so the highest plane is tried first
  // and the first readable found wins.
  for (double h : {1.05, 0.5, 0.05}) {
    auto t = _tile_sob_raio(tela, h);
    if (t && legivel_em(*t) != 0) return *t;
  }
  return NENHUM;
}

// ---------------------------------------------------------------- digging

bool MundoInterativo::e_pilha(eng::Vec3i tile) {
  return !pilhas.empty() && pilhas.count(mapa->ground_id(tile.x, tile.y, tile.z)) > 0;
}

bool MundoInterativo::tem_pa() const {
  if (!estado) return false;
  return std::any_of(PAS.begin(), PAS.end(), [&](int id) { return estado->contar(id) > 0; });
}

eng::Vec3i MundoInterativo::pilha_perto(eng::Vec3i tile) {
  for (eng::Vec3i t : tile_e_vizinhos(tile)) {
    if (e_pilha(t)) return t;
  }
  return NENHUM;
}

std::string MundoInterativo::cavar(eng::Vec3i tile) {
  if (!e_pilha(tile)) return "";
  if (!tem_pa()) {
    ultima_pa = "Um monte de pedras soltas tampa um buraco. Voce precisa de uma pa (Shovel) para cavar.";
    return ultima_pa;
  }
  // Floors count downward, so z + 1 is the tile below, where someone falling through must be able
  // to stand.
  if (!mapa->is_walkable(tile.x, tile.y, tile.z + 1)) {
    ultima_pa = "O chao embaixo e rocha pura. Nao da para cavar aqui.";
    return ultima_pa;
  }
  // The pile's id must be read before definir_chao replaces it, since fechar_buraco needs it to
  // restore the ground.
  int64_t pilha = mapa->ground_id(tile.x, tile.y, tile.z);
  int64_t buraco = pilhas.at(pilha);
  mapa->definir_chao(tile, buraco);
  auto f = fecha_s.find(buraco);
  abertos[tile] = Buraco{f == fecha_s.end() ? FECHA_PADRAO_S : f->second, pilha};
  ++stats["buracos"];
  if (viz.efeito_cavar) viz.efeito_cavar(tile);
  ultima_pa = "Voce cavou com a pa e abriu um buraco!";
  if (viz.console) viz.console(ultima_pa, Linha::olhar);
  // A hero standing on the pile is now over the hole, so the tile is used at once.
  if (viz.heroi_tile && viz.heroi_tile() == tile && viz.usar_tile) viz.usar_tile(tile);
  return ultima_pa;
}

void MundoInterativo::usar_pilha(eng::Vec3i tile) {
  if (_perto(tile)) {
    _cavar_pendente = NENHUM;
    std::string msg = cavar(tile);
    if (viz.toast && !msg.empty()) viz.toast(msg);
    return;
  }
  // Without a shovel there is no point in walking; cavar is called only for its refusal message
  // and changes nothing.
  if (!tem_pa()) {
    std::string msg = cavar(tile);
    if (viz.toast && !msg.empty()) viz.toast(msg);
    return;
  }
  _cavar_pendente = tile;
  _cavar_t = PENDENTE_S;
  _andar_ate(tile);
}

eng::Vec3i MundoInterativo::pilha_clicada(eng::Vec2 tela) {
  auto t = _tile_sob_raio(tela, 0.0);
  if (!t) return NENHUM;
  if (e_pilha(*t)) return *t;
  // A click on stairs or a chest is meant for them, so a neighbouring pile must not take it.
  // Elsewhere a near miss still finds the pile.
  if (mapa->get_stair_delta(t->x, t->y, t->z) != 0) return NENHUM;
  if (viz.tem_bau && viz.tem_bau(*t)) return NENHUM;
  return pilha_perto(*t);
}

void MundoInterativo::fechar_buraco(eng::Vec3i tile) {
  auto it = abertos.find(tile);
  if (it == abertos.end()) return;
  // An admin edit of the open hole is kept: the pile comes back only over the hole itself.
  auto buraco = pilhas.find(it->second.pilha);
  if (buraco != pilhas.end() && mapa->ground_id(tile.x, tile.y, tile.z) == buraco->second)
    mapa->definir_chao(tile, it->second.pilha);
  // Erased last, because the lines above still read the entry through it. It goes even when the
  // ground was left as edited.
  abertos.erase(it);
}

void MundoInterativo::_tick_buracos(double delta) {
  eng::Vec3i h = viz.heroi_tile ? viz.heroi_tile() : NENHUM;
  if (_cavar_pendente != NENHUM) {
    _cavar_t -= delta;
    if (_cavar_t <= 0 || h.z != _cavar_pendente.z) {
      _cavar_pendente = NENHUM;
    } else if (_perto(_cavar_pendente) && !(viz.tem_caminho && viz.tem_caminho())) {
      eng::Vec3i alvo = _cavar_pendente;
      // Cleared before digging, so the request is tried once whatever cavar answers.
      _cavar_pendente = NENHUM;
      std::string msg = cavar(alvo);
      if (viz.toast && !msg.empty()) viz.toast(msg);
    }
  }
  std::vector<eng::Vec3i> fechar;
  for (auto& [tile, b] : abertos) {
    b.t -= delta;
    // A hole under the hero stays open while its time runs below zero, then closes on the first
    // tick after he leaves. Tiles are collected first because fechar_buraco erases from abertos,
    // which would break this loop.
    if (b.t <= 0 && tile != h) fechar.push_back(tile);
  }
  for (eng::Vec3i t : fechar) fechar_buraco(t);
}

void MundoInterativo::tick(double delta) {
  _pisca_t += delta;
  // Two sines of unrelated pace make an uneven flicker that stays between 0.72 and 1.0, so the
  // colour never exceeds full brightness.
  float v = float(0.86 + 0.08 * std::sin(9 * _pisca_t) + 0.06 * std::sin(23 * _pisca_t + 1.3));
  if (viz.cor_campos) viz.cor_campos(eng::Color{v, v, v, 1.0f});
  _tick_pendente(delta);
  _tick_buracos(delta);
}
