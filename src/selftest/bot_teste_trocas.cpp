// Phase 250: the item-trade quests through the NPC talk window, the quest diary and its save,
// and the stone pile over the Dragon Corpse cave that the shovel opens and that closes again;
// with a display, a photo tour of four places instead of the fall.
#include <algorithm>
#include <cmath>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/quests/motor_quests.h"
#include "src/quests/mundo_interativo.h"
#include "src/selftest/bot_teste.h"
#include "src/world/distancia_grade.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// Tests quests from chest to prize, then the stone pile. The first step does nearly everything in
// one call: item data, the five trades, a refused trade and the save, then the pile without and
// with a shovel. After that `_q_etapa` leads either through the fall and the closing of the hole,
// which need time, or, with a display, through the photos from step 10 on. The hero's backpack and
// position are saved at the start and put back by `_fim_250`, where both routes end.
struct ItemQuest {
  int id;
  const char* nome;
};
constexpr ItemQuest ITENS[] = {{1990, "Present"}, {2013, "Cup"},         {2014, "Jug"},    {2035, "Plate"},
                               {2559, "Small Axe"}, {2103, "Honey Flower"}, {2676, "Banana"}, {1955, "Black Book"},
                               {2111, "Snowball"},  {2563, "Pan"},          {1294, "Small Stone"}};

// One trade: the chest at `bau` gives `item`, and the NPC, asked with `palavra`, takes it and
// gives `premio`.
struct Troca {
  const char* quest;
  eng::Vec3i bau;
  int item;
  int npc;
  const char* nome_npc;
  const char* palavra;
  int premio;
};
constexpr Troca TROCAS[] = {
    {"present_quest", {32170, 32199, 8}, 1990, 201, "Belmund", "present", 2480},
    {"pick_quest", {32176, 32132, 9}, 2559, 203, "Dorrin Vey", "pick", 2553},
    {"short_sword_quest", {32171, 32197, 7}, 1955, 211, "Wenna", "book", 2406},
    {"studded_shield_quest", {32172, 32169, 7}, 2676, 207, "Ferrin", "banana", 2526},
    {"studded_legs_quest", {32005, 32139, 3}, 2103, 236, "Ana'Sorre", "honey flower", 2468},
};
// Kept in the order of `TROCAS`; entry 0 is also used alone to find the Present line in the diary.
constexpr const char* NOMES_DIARIO[] = {"Present Quest", "Pick Quest", "Short Sword Quest", "Studded Shield Quest",
                                        "Studded Legs Quest"};

constexpr int SNOWBALL = 2111, BANANA = 2676, PRESENT = 1990, BACKPACK = 1988, PICK = 2553, SHOVEL = 2554;
constexpr int PREMIO_BANANA = 2526;
constexpr int PILHA_GRANDE = 100;
constexpr eng::Vec3i BANANEIRA{32172, 32169, 7};
constexpr int64_t CHAO_MONTE = 468, CHAO_BURACO = 469;
constexpr eng::Vec2i DRAGAO_MORTO{32178, 32224};
constexpr int ANDAR_COVIL = 9;
constexpr int RAIO_QUEDA = 2;
// The fall: the body's approach from rest over one tile (about 0.3 s) and the veil (0.12 s) before
// the floor changes.
constexpr double VEU_S = 0.12;
constexpr double ESPERA_QUEDA_S = 0.4 + VEU_S, ESPERA_FECHAR_S = 0.3, ESPERA_FOTO_S = 1.6;
// Photo steps start at 10, apart from steps 0 to 2, so the index in `FOTOS` is the step minus 10.
constexpr int FOTO_PRIMEIRA = 10;

struct Foto {
  const char* nome;
  eng::Vec3i tile;
  bool fechar;
};
// The order matters: the first photo needs the hole that the shovel test left open, and the second
// closes it before showing the same place.
constexpr Foto FOTOS[] = {{"dragon_corpse_buraco.png", {32165, 32217, 8}, false},
                          {"dragon_corpse_monte.png", {32165, 32217, 8}, true},
                          {"present_bau.png", {32169, 32200, 8}, false},
                          {"jangada_wenna.png", {32170, 32198, 7}, false}};
constexpr float FOTO_YAW_GRAUS = 20.0f, FOTO_PITCH = -0.95f, FOTO_DISTANCIA = 6.0f;

bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The ids directly inside the last top-level backpack entry of `id`, sorted.
std::vector<int64_t> ids_dentro(const eng::Array& mochila, int id) {
  std::vector<int64_t> ids;
  for (const eng::Variant& v : mochila) {
    const eng::Dict e = v.to_dict();
    if (e.get_int("id") != id) continue;
    // Cleared at each match, so a later backpack replaces an earlier one and their contents do not
    // mix.
    ids.clear();
    for (const eng::Variant& dentro : e.get_array("itens")) ids.push_back(dentro.to_dict().get_int("id"));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string texto_ids(const std::vector<int64_t>& ids) {
  std::string r;
  for (int64_t id : ids) r += (r.empty() ? "" : ", ") + std::to_string(id);
  return "[" + r + "]";
}

}  // namespace

void BotTeste::_fase_m11_6() {
  if (!m.estado || !m.janela_npc || !m.quests || !m.mapa || !m.mundo) {
    _ok(false, "Quests, janela de NPC ou mundo ausentes");
    return;
  }
  if (_q_etapa == 0) {
    _m11_6_verificar();
  } else if (_q_etapa == 1) {
    _m11_6_queda();
  } else if (_q_etapa == 2) {
    _m11_6_fechou();
  } else {
    _m11_6_foto();
  }
}

void BotTeste::_m11_6_verificar() {
  std::vector<std::string> notas;
  // The groups run in this order and stop at the first failure. The diary and save checks depend
  // on the trades having completed the five quests.
  if (!_m11_6_itens() || !_m11_6_trocas(notas) || !_m11_6_cancelar_e_salvar()) return;
  eng::print_line(eng::format("BOT_STEP_M11_6a trocas=%s diario=%d", texto_lista(notas).c_str(),
                              int(m.quests->diario().size())));
  if (!_m11_6_pilha()) return;
  // Read after the pile test, so this is the ground id of the opened hole, 469.
  _q_info = eng::format("sem_pa=fechado com_pa=buraco_%d", int(m.mapa->ground_id(Q_PILHA.x, Q_PILHA.y, Q_PILHA.z)));
  _timer = 0.0;
  if (tem_tela()) {
    _q_etapa = FOTO_PRIMEIRA;
    return;
  }
  // Facing the hole, so that no slow turn delays the step whatever the earlier phases left.
  if (m.player_node) _virar_ja(*m.player_node, float(M_PI / 2.0));
  // The hero stands just west of the pile after the last test, so one step east enters the hole. A
  // cooldown left from the earlier steps could hold it back.
  m._stair_cd = 0.0;
  m._try_step_player(1, 0);
  _q_etapa = 1;
}

bool BotTeste::_m11_6_itens() {
  EstadoJogador& e = *m.estado;
  // A deep copy, because the tests below empty the live backpack several times.
  _q_mochila = e.mochila.duplicate(true);
  _q_pos = m.player_grid;
  for (const ItemQuest& it : ITENS) {
    const eng::Dict def = e.def_item(it.id);
    _ok(def.get_string("name") == it.nome && def.get_float("weight") > 0.0,
        eng::format("Item %d sem nome/peso no estado: %s", it.id, eng::json::write(def).c_str()));
  }
  // The two stackable items go up to 100, while the Present does not stack; both cases are
  // checked.
  _ok(e.max_pilha(SNOWBALL) == PILHA_GRANDE && e.max_pilha(BANANA) == PILHA_GRANDE && e.max_pilha(PRESENT) == 1,
      eng::format("Pilha errada (Snowball %d, Banana %d, Present %d)", e.max_pilha(SNOWBALL), e.max_pilha(BANANA),
                  e.max_pilha(PRESENT)));
  // The same NPC, 203, gives the Pick as a quest prize, so it must not be on sale there.
  bool vende_pick = false;
  for (const eng::Variant& v : m.janela_npc->lojas.get_dict("203").get_array("sells"))
    vende_pick = vende_pick || v.to_dict().get_int("item_id") == PICK;
  _ok(!vende_pick, "Dorrin Vey ainda vende Pick");
  _ok(m.mapa->scenery_material(BANANEIRA.x, BANANEIRA.y, BANANEIRA.z) == "tree" &&
          !m.mapa->is_walkable(BANANEIRA.x, BANANEIRA.y, BANANEIRA.z),
      "Bananeira (32172,32169,7) nao virou arvore");
  return !_falhou;
}

// Takes each quest through its whole course: asking without the item, the chest, the chest again,
// the question, the answer "yes". The notes collect one "item->prize" text per quest.
bool BotTeste::_m11_6_trocas(std::vector<std::string>& notas) {
  EstadoJogador& e = *m.estado;
  JanelaNpc& janela = *m.janela_npc;
  MotorQuests& quests = *m.quests;
  const auto falar = [&janela](const std::string& palavra) { return janela.dizer(palavra).get_string("texto"); };
  for (const Troca& t : TROCAS) {
    const std::string q = t.quest, nome_item = e.nome_item(t.item), nome_premio = e.nome_item(t.premio);
    // Both the stage and the chest mark are erased, so the quest starts afresh whatever the loaded
    // save contains.
    e.quests.erase(q);
    e.quests.erase("bau:" + q);
    e.mochila.clear();
    _ok(m.mapa->get_tile(t.bau.x, t.bau.y, t.bau.z).has_value(),
        eng::format("%s: bau fora do mapa %s", q.c_str(), texto_tile(t.bau).c_str()));
    janela.abrir(t.npc, t.nome_npc, nullptr);
    const std::string sem_item = falar(t.palavra);
    // A reply that contains "yes" is the sign of an offered trade, so without the item it must be
    // absent.
    _ok(!contem(sem_item, "yes") && e.contar(t.premio) == 0,
        eng::format("%s: %s trocou sem o item: %s", q.c_str(), t.nome_npc, sem_item.c_str()));
    janela.fechar();

    const int64_t xp_antes = e.xp;
    const std::string bau = quests.abrir_bau(t.bau);
    _ok(e.contar(t.item) == 1 && e.xp > xp_antes,
        eng::format("%s: bau nao deu %s: %s", q.c_str(), nome_item.c_str(), bau.c_str()));
    _ok(quests.estagio(q) == MotorQuests::ANDAMENTO,
        eng::format("%s: devia ficar em andamento depois do bau (%d)", q.c_str(), int(quests.estagio(q))));
    const std::string de_novo = quests.abrir_bau(t.bau);
    // The second opening must be refused with words and must also leave the item count at one.
    _ok(contem(de_novo, "ja pegou") && e.contar(t.item) == 1,
        eng::format("%s: bau deu duas vezes: %s", q.c_str(), de_novo.c_str()));

    if (q == "present_quest") {
      const std::vector<int64_t> dentro = ids_dentro(e.mochila, BACKPACK);
      // The list is sorted by id, so the order in which the chest filled the Backpack does not
      // matter.
      _ok(dentro == std::vector<int64_t>{1990, 2013, 2014, 2035},
          eng::format("Backpack do Present devia ter Jug, Plate, Cup e Present: %s", texto_ids(dentro).c_str()));
      std::string linha;
      for (const std::string& l : quests.diario())
        if (l.starts_with(NOMES_DIARIO[0])) linha = l;
      _ok(contem(linha, t.nome_npc), eng::format("Diario nao mostra o andamento do Present: '%s'", linha.c_str()));
    }

    // The window was closed after the first talk and is opened again, so the question belongs to a
    // new conversation.
    janela.abrir(t.npc, t.nome_npc, nullptr);
    const std::string pergunta = falar(t.palavra);
    _ok(contem(pergunta, "yes"), eng::format("%s: %s nao perguntou: %s", q.c_str(), t.nome_npc, pergunta.c_str()));
    const std::string sim = falar("yes");
    janela.fechar();
    // Both sides of the trade are checked: the prize arrived once and the item is gone.
    _ok(e.contar(t.premio) == 1 && e.contar(t.item) == 0,
        eng::format("%s: troca no %s nao deu %s (resp '%s')", q.c_str(), t.nome_npc, nome_premio.c_str(), sim.c_str()));
    _ok(quests.estagio(q) == MotorQuests::CONCLUIDA, eng::format("%s nao ficou concluida", q.c_str()));
    notas.push_back(nome_item + "->" + nome_premio);
    // Stops after the first quest that fails, before the next one clears the backpack again.
    if (_falhou) return false;
  }
  return true;
}

bool BotTeste::_m11_6_cancelar_e_salvar() {
  EstadoJogador& e = *m.estado;
  JanelaNpc& janela = *m.janela_npc;
  const auto banana_intacta = [&e] { return e.contar(BANANA) == 1 && e.contar(PREMIO_BANANA) == 0; };
  e.mochila.clear();
  e.adicionar(BANANA, 1);
  janela.abrir(207, "Ferrin", nullptr);
  janela.dizer("banana");
  janela.dizer("no");
  _ok(banana_intacta(), "Ferrin trocou depois do 'no'");
  // The "no" must also have withdrawn the question: a "yes" in the same open window may no longer
  // trade.
  janela.dizer("yes");
  _ok(banana_intacta(), "Ferrin trocou com 'yes' sem pergunta");
  janela.fechar();

  const std::vector<std::string> diario = m.quests->diario();
  for (const char* nome : NOMES_DIARIO) {
    const std::string esperada = std::string(nome) + " - concluida";
    _ok(std::find(diario.begin(), diario.end(), esperada) != diario.end(),
        eng::format("Diario sem '%s': %s", esperada.c_str(), texto_lista(diario).c_str()));
  }
  m.salvar();
  // Loaded into a fresh state, so the values come from the saved file and not from memory. One
  // quest stage and one chest mark stand for the two kinds of entry.
  EstadoJogador lido;
  lido.carregar(m._save_path);
  _ok(lido.quests.get_int("present_quest") == MotorQuests::CONCLUIDA && lido.quests.get_int("bau:studded_legs_quest") == 1,
      "Quests M11.6 nao foram salvas");
  return !_falhou;
}

bool BotTeste::_m11_6_pilha() {
  MapaVesk& mapa = *m.mapa;
  MundoInterativo& mundo = *m.mundo;
  const auto chao = [&mapa] { return mapa.ground_id(Q_PILHA.x, Q_PILHA.y, Q_PILHA.z); };
  const auto degrau = [&mapa] { return mapa.get_stair_delta(Q_PILHA.x, Q_PILHA.y, Q_PILHA.z); };
  // A hole left open by something earlier is closed first, because the test starts from the closed
  // pile.
  if (mundo.abertos.contains(Q_PILHA)) mundo.fechar_buraco(Q_PILHA);
  _ok(chao() == CHAO_MONTE && degrau() == 0,
      eng::format("Entrada da Dragon Corpse devia ser monte de pedra fechado (gid %d)", int(chao())));
  // The path is searched one floor down, from the tile under the pile, so that the fall does not
  // lead to a dead end.
  _ok(!mapa.find_path_longo({Q_PILHA.x, Q_PILHA.y}, DRAGAO_MORTO, ANDAR_COVIL).empty(),
      "Do pe da escada (z9) nao ha caminho ate o dragao morto");
  // An empty backpack guarantees that the first attempt is made without a shovel.
  m.estado->mochila.clear();
  m.teleport_player(Q_LADO);
  _ok(m.player_grid == Q_LADO, eng::format("Teleporte para o lado do monte caiu em %s", texto_tile(m.player_grid).c_str()));
  _ok(!mundo.tem_pa(), "Ainda tem pa na mochila");
  mundo.usar_pilha(Q_PILHA);
  // The ground must still be the pile, and the message must name the missing tool.
  _ok(chao() == CHAO_MONTE && contem(mundo.ultima_pa, "Shovel"), eng::format("Monte abriu sem Shovel: %s", mundo.ultima_pa.c_str()));
  // The cooldown is zeroed before each step because both happen within one call. The closed pile
  // must carry the hero: he steps on, stays on the same floor and returns.
  m._stair_cd = 0.0;
  m._try_step_player(1, 0);
  _ok(m.player_grid == Q_PILHA, eng::format("Nao pisou no monte fechado (%s)", texto_tile(m.player_grid).c_str()));
  m._stair_cd = 0.0;
  m._try_step_player(-1, 0);
  _ok(m.player_grid == Q_LADO, "Nao voltou para o lado do monte");
  if (_falhou) return false;
  m.estado->adicionar(SHOVEL, 1);
  m.usar_item(SHOVEL);
  // Three signs have to agree: the ground id changed from 468 to 469, the stair delta from 0 to 1,
  // and the tile is listed in `abertos`.
  _ok(chao() == CHAO_BURACO && degrau() == 1 && mundo.abertos.contains(Q_PILHA),
      eng::format("Shovel nao abriu o buraco: %s", mundo.ultima_pa.c_str()));
  return !_falhou;
}

void BotTeste::_m11_6_queda() {
  // Waits 0.52 s: 0.4 s for the approach plus 0.12 s for the veil.
  if (_timer < ESPERA_QUEDA_S) return;
  const eng::Vec3i g = m.player_grid;
  _ok(g.z == ANDAR_COVIL && distancia_grade(g, Q_PILHA) <= RAIO_QUEDA,
      eng::format("Nao caiu no covil da Dragon Corpse (esta em %s)", texto_tile(g).c_str()));
  if (_falhou) return;
  // Sets the hole's remaining time to zero, so that the next step sees it close by itself within
  // 0.3 s.
  if (auto it = m.mundo->abertos.find(Q_PILHA); it != m.mundo->abertos.end()) it->second.t = 0.0;
  _q_info += " caiu=" + texto_tile(g);
  _q_etapa = 2;
  _timer = 0.0;
}

void BotTeste::_m11_6_fechou() {
  if (_timer < ESPERA_FECHAR_S) return;
  _ok(m.mapa->ground_id(Q_PILHA.x, Q_PILHA.y, Q_PILHA.z) == CHAO_MONTE && !m.mundo->abertos.contains(Q_PILHA),
      "Buraco nao fechou sozinho");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_6 dragon_corpse %s fechou=ok", _q_info.c_str()));
  eng::print_line("BOT_OK fase 250 (M11.6)");
  _fim_250();
}

void BotTeste::_m11_6_foto() {
  const Foto& foto = FOTOS[_q_etapa - FOTO_PRIMEIRA];
  // `_q_feito` makes the preparation run once per photo; without it the timer would restart at
  // each call and the wait would not end.
  if (_q_feito != _q_etapa) {
    _q_feito = _q_etapa;
    _timer = 0.0;
    if (foto.fechar) m.mundo->fechar_buraco(Q_PILHA);
    m.teleport_player(foto.tile);
    if (m.cam_ctrl) {
      m.cam_ctrl->yaw = FOTO_YAW_GRAUS * float(M_PI) / 180.0f;
      m.cam_ctrl->pitch = FOTO_PITCH;
      m.cam_ctrl->distance = FOTO_DISTANCIA;
    }
  }
  if (_timer < ESPERA_FOTO_S) return;
  if (_salvar_prova("quests_extra", foto.nome)) eng::print_line(std::string("PROVA_M11_6=") + foto.nome);
  // With four photos, step 13 gives 13 - 10 + 1 = 4, which is not below 4, so the tour ends. A
  // photo that could not be saved does not hold it up.
  if (_q_etapa - FOTO_PRIMEIRA + 1 < int(std::size(FOTOS))) {
    ++_q_etapa;
    _timer = 0.0;
  } else {
    _fim_250();
  }
}

void BotTeste::_fim_250() {
  EstadoJogador& e = *m.estado;
  e.mochila.clear();
  // Refills the live backpack from the deep copy, then signals the change once the contents are
  // complete.
  for (const eng::Variant& v : _q_mochila) e.mochila.push_back(v);
  e.mudou.emit();
  // The old position is used only if it was on floor 7; otherwise the hero goes to the temple.
  m.teleport_player(_q_pos.z == 7 ? _q_pos : TEMPLO);
  _concluir(250);
}
