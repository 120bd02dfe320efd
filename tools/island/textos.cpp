/*
 * Builds the data for speech, quests, trades, chests, readable texts, spells and magic fields,
 * mostly as dictionaries, plus one small XML document. quests() gathers the lists made by the
 * helpers above it; they refer to each other by text ids and to NPCs and items by number, so both
 * ends of a reference must change together. campos() is the single table of magic fields, read by
 * items_xml() and by the scenery table in tabelas.cpp.
 */
#include "tools/island/textos.h"

#include <utility>
#include <vector>

#include "tools/island/ids.h"
#include "tools/island/povo.h"

namespace ilha {

namespace {

eng::Array pos(int x, int y, int z) { return eng::Array{x, y, z}; }
eng::Array par(int id, int n) { return eng::Array{id, n}; }

// Keyed by NPC type. The loop makes the basic entry, so topicos must run afterwards and with a
// type that npcs() lists, because it adds to that entry. The flags cura, banco and oraculo are
// written only for the type that has the role.
eng::Dict falas() {
  eng::Dict out;
  for (const Npc& n : npcs()) {
    eng::Dict f{{"saudacao", n.saudacao}, {"job", n.job}};
    if (n.tipo == 202) f.set("cura", true);
    if (n.tipo == 214) f.set("banco", true);
    if (n.tipo == 213) f.set("oraculo", true);
    out.set(std::to_string(n.tipo), f);
  }
  auto topicos = [&](int tipo, eng::Dict t) { out.get_dict(std::to_string(tipo)).set("topicos", t); };
  // The sixty points quoted here are the heal value of item 8704 in tabelas.cpp; text and table
  // have to change together.
  topicos(200, {{"pocao", "Minhas pocoes curam sessenta pontos de vida."},
                {"borin", "Borin era meu avo. Ele tambem cacava lobos."}});
  // Level 2 is repeated as level_min in ponte_norte, whose guarda is this same 212, and on the
  // bridge sign in leitura().
  topicos(212, {{"ponte", "A ponte norte leva ao oeste selvagem. Volte quando for level 2."}});
  topicos(202, {{"templo", "Este e o templo de Brannholm. Aqui voce renasce se cair."}});
  topicos(210, {{"torre", "Minha torre fica ao norte da praca. Suba se tiver coragem."}});
  topicos(220, {{"mina", "A mina desce muito. Cuidado com o buraco tampado."}});
  topicos(238, {{"portal", "Pise no circulo de cristais e voce chega a Ilha dos Fogos."}});
  return out;
}

// tipo inside objetivo decides its other keys: entregar has item and qtd, matar has criatura and
// qtd, bau has the chest id, troca has the trade id and a hint.
eng::Dict missao(const char* id, int npc, const char* nome, const char* pedido, const char* andamento,
                 const char* fim, eng::Dict objetivo, eng::Dict recompensa) {
  return {{"id", id},       {"npc", npc}, {"nome", nome}, {"pedido", pedido}, {"andamento", andamento},
          {"fim", fim},     {"objetivo", objetivo}, {"recompensa", recompensa}};
}

eng::Array lista_quests() {
  eng::Array q;
  // Three of item 218 pay one 205, the key that the chest bau_trancado requires. The amount stands
  // both in the spoken request and in qtd.
  q.push_back(missao("patas_do_borin", 200, "Patas do Borin",
                     "Os lobos do campo roubam minhas ervas. Traga 3 Wolf Paw e te dou uma chave de prata.",
                     "Ainda espero as patas de lobo", "Otimo trabalho! Aqui esta a Silver Key.",
                     {{"tipo", "entregar"}, {"item", 218}, {"qtd", 3}},
                     {{"itens", eng::Array{par(205, 1)}}, {"xp", 150}}));
  q.push_back(missao("ratos_do_celeiro", 207, "Ratos do Celeiro",
                     "Os ratos tomaram o celeiro. Mate 6 Rat para mim.", "Continue cacando os ratos",
                     "O celeiro esta limpo! Leve este capacete.",
                     {{"tipo", "matar"}, {"criatura", "Rat"}, {"qtd", 6}},
                     {{"itens", eng::Array{par(2482, 1)}}, {"xp", 200}, {"ouro", 30}}));
  const std::pair<const char*, const char*> baus[] = {
      {"rapier_quest", "Rapier Quest"},           {"doublet_quest", "Doublet Quest"},
      {"combat_knife_quest", "Combat Knife Quest"}, {"ursmoor_quest", "Ursmoor Quest"},
      {"goblin_temple_quest", "Goblin Temple Quest"}, {"dragon_corpse_quest", "Dragon Corpse Quest"}};
  // The same id names the quest and its chest in BAUS. No NPC gives it, hence -1, and the reward
  // is empty because the chest entry holds the item and the xp.
  for (auto [id, nome] : baus)
    q.push_back(missao(id, -1, nome, "Dizem que ha um tesouro escondido.", "O tesouro ainda espera",
                       "Voce achou o tesouro.", {{"tipo", "bau"}, {"bau", id}}, {}));
  struct T {
    const char *id, *nome, *troca, *dica;
    int npc;
  };
  // troca must match an id in lista_trocas, and npc must be the one of that trade: book belongs to
  // 211 in both lists. These quests also have an empty reward, as the trade hands over the item.
  const T trocas[] = {
      {"present_quest", "Present Quest", "present", "leve o Present para Belmund", 201},
      {"pick_quest", "Pick Quest", "pick", "leve o Small Axe para Dorrin Vey", 203},
      {"short_sword_quest", "Short Sword Quest", "book", "leve o Black Book para Wenna", 211},
      {"studded_shield_quest", "Studded Shield Quest", "banana", "leve a Banana para Ferrin", 207},
      {"studded_legs_quest", "Studded Legs Quest", "honey_flower", "leve a Honey Flower para Ana'Sorre", 236}};
  for (const T& t : trocas)
    q.push_back(missao(t.id, t.npc, t.nome, "Procuro uma coisa que perdi. Se achar, me traga.",
                       "Ainda procuro", "Obrigado!",
                       {{"tipo", "troca"}, {"troca", t.troca}, {"dica", t.dica}}, {}));
  return q;
}

// item is what the hero gives up and da what he receives, a single piece: par(da, 1) inside a
// list, the same shape as itens in a quest reward.
eng::Dict troca(const char* id, int npc, eng::Array palavras, int item, int da, const char* quest,
                const char* pergunta, const char* fim) {
  return {{"id", id},         {"npc", npc},       {"palavras", palavras},
          {"item", item},     {"da", eng::Array{par(da, 1)}}, {"quest", quest},
          {"pergunta", pergunta}, {"fim", fim}};
}

eng::Array lista_trocas() {
  eng::Array t;
  // In each trade the wanted object lies in the chest whose id equals the quest: the present_quest
  // chest holds 1990, exchanged here for 2480, the Legion Helmet named in the question.
  t.push_back(troca("present", 201, {"present", "presente"}, 1990, 2480, "present_quest",
                    "Meu Present perdido! Troco pelo meu Legion Helmet.", "Que saudade! Obrigado."));
  t.push_back(troca("pick", 203, {"pick", "picareta"}, 2559, 2553, "pick_quest",
                    "Um Small Axe! Troco pela minha Pick.", "Boa escavacao!"));
  t.push_back(troca("book", 211, {"book", "livro"}, 1955, 2406, "short_sword_quest",
                    "O Black Book! Troco pela minha Short Sword.", "Vou ler tudo hoje mesmo."));
  t.push_back(troca("banana", 207, {"banana"}, 2676, 2526, "studded_shield_quest",
                    "Uma Banana da bananeira velha? Troco pelo meu Studded Shield.", "Deliciosa!"));
  t.push_back(troca("honey_flower", 236, {"honey flower", "flor de mel"}, 2103, 2468, "studded_legs_quest",
                    "Uma Honey Flower! Troco pelas minhas Studded Legs.", "As abelhas agradecem."));
  return t;
}

// One row holds a chest's place, contents and reward. requer is an item id, as 2089 for
// combat_knife_quest, which the chest chave_de_cobre supplies.
struct Bau {
  const char* id;
  int x, y, z;
  std::vector<std::pair<int, int>> itens;
  const char* quest;  // "" for none
  int xp;
  const char* texto;
  int requer;  // 0 for none
};

// A row can give several stacks: ashvault holds one 2395 and five 251. The item named in texto
// must follow a change of the ids beside it.
const Bau BAUS[] = {
    {"rapier_quest", 32073, 32103, 5, {{2384, 1}}, "rapier_quest", 120, "Voce encontrou uma Rapier.", 0},
    {"doublet_quest", 32059, 32181, 6, {{2485, 1}}, "doublet_quest", 80, "Voce encontrou um Doublet.", 0},
    {"combat_knife_quest", 32137, 32170, 4, {{2404, 1}}, "combat_knife_quest", 150,
     "Voce encontrou uma Combat Knife.", 2089},
    {"ursmoor_quest", 32167, 32201, 8, {{2464, 1}}, "ursmoor_quest", 250, "Voce encontrou uma Chain Armor.", 0},
    {"goblin_temple_quest", 31977, 32209, 12, {{2642, 1}}, "goblin_temple_quest", 300,
     "Voce encontrou as Sandals do templo.", 0},
    {"dragon_corpse_quest", 32179, 32224, 9, {{2530, 1}}, "dragon_corpse_quest", 400,
     "Entre os ossos do dragao voce acha um Copper Shield.", 0},
    {"pick_quest", 32176, 32132, 9, {{2559, 1}}, "pick_quest", 60, "Voce encontrou um Small Axe.", 0},
    {"short_sword_quest", 32171, 32197, 7, {{1955, 1}}, "short_sword_quest", 60, "Voce encontrou um Black Book.", 0},
    {"studded_shield_quest", 32172, 32169, 7, {{2676, 1}}, "studded_shield_quest", 60,
     "Voce colheu uma Banana da bananeira.", 0},
    {"studded_legs_quest", 32005, 32139, 3, {{2103, 1}}, "studded_legs_quest", 60,
     "Voce encontrou uma Honey Flower.", 0},
    {"bau_trancado", 32109, 32187, 8, {{2385, 1}}, "", 50, "A chave de prata gira: voce encontrou um Sabre.", 205},
    {"chave_de_cobre", 32102, 32133, 6, {{2089, 1}}, "", 40, "Voce encontrou uma Copper Key.", 0},
    {"orrenhall_katana", 32175, 32145, 11, {{2412, 1}, {2152, 2}}, "", 150,
     "O tesouro de Orrenhall brilha: voce encontrou uma Katana.", 0},
    {"orrenhall_elmo", 32174, 32149, 11, {{2473, 1}}, "", 200, "Voce encontrou o Viking Helmet de Orrenhall.", 0},
    {"ashvault", 32112, 32048, 12, {{2395, 1}, {251, 5}}, "", 250,
     "O cofre do aprendiz guarda runas e a Dunmor Sword.", 0},
    {"sotao", 32081, 32180, 5, {{2148, 40}}, "", 20, "Moedas esquecidas no sotao.", 0},
};

eng::Array lista_baus() {
  eng::Array out;
  for (const Bau& b : BAUS) {
    eng::Array itens;
    for (auto [id, n] : b.itens) itens.push_back(par(id, n));
    eng::Dict d{{"id", b.id}, {"pos", pos(b.x, b.y, b.z)}, {"itens", itens}, {"xp", b.xp}, {"texto", b.texto}};
    // Tests the first character, which in an empty string is the terminator, so such a row gets no
    // quest key. The pointer must not be null, because it is read here.
    if (*b.quest) d.set("quest", b.quest);
    if (b.requer) d.set("requer", b.requer);
    out.push_back(d);
  }
  // The present chest holds a backpack with the present and the tableware inside.
  eng::Array dentro{par(1990, 1), par(2013, 1), par(2014, 1), par(2035, 1)};
  // Kept apart from BAUS because its stack has a third element, the contents: 1988, 1 and the
  // inner list. A row of BAUS can hold only id and count.
  out.push_back(eng::Dict{{"id", "present_quest"},
                          {"pos", pos(32170, 32199, 8)},
                          {"itens", eng::Array{eng::Array{1988, 1, dentro}}},
                          {"quest", "present_quest"},
                          {"xp", 60},
                          {"texto", "Voce encontrou uma Backpack com um Present dentro."}});
  return out;
}

// p is the tile of the lever and porta the tile of its door. The porta_aberta value is fixed here,
// so the two levers share it.
eng::Dict alavanca(const char* id, eng::Array p, eng::Array porta, const char* texto) {
  return {{"id", id}, {"pos", p}, {"porta", porta}, {"porta_aberta", 5109}, {"texto", texto}};
}

}  // namespace

eng::Dict quests() {
  eng::Dict q;
  q.set("npcs", falas());
  q.set("quests", lista_quests());
  q.set("trocas", lista_trocas());
  q.set("baus", lista_baus());
  q.set("alavancas",
        eng::Array{alavanca("orrenhall", pos(32182, 32145, 11), pos(32177, 32148, 11),
                            "Um estalo ecoa: a porta de Orrenhall foi destrancada."),
                   alavanca("templo_goblin", pos(31987, 32229, 11), pos(31986, 32230, 11),
                            "A porta do templo dos Goblins range e se abre.")});
  // Each destination lies off the portal that leads back, four tiles from it on the way out and
  // two on the return, so the hero does not arrive standing on a portal.
  q.set("portais",
        eng::Array{eng::Dict{{"pos", pos(32085, 32032, 7)}, {"destino", pos(32075, 32013, 7)},
                             {"texto", "Voce atravessou o portal ate a Ilha dos Fogos."}},
                   eng::Dict{{"pos", pos(32075, 32009, 7)}, {"destino", pos(32085, 32034, 7)},
                             {"texto", "Voce atravessou o portal de volta a ilha."}}});
  q.set("enigma_spike_sword", eng::Dict{{"pisos", eng::Array{pos(32165, 32148, 9), pos(32070, 32068, 9)}}});
  eng::Array ponte;
  // Two rows of three tiles, six in all, make up the stretch of bridge under the level rule.
  for (int y = 32170; y <= 32171; ++y)
    for (int x = 32059; x <= 32061; ++x) ponte.push_back(pos(x, y, 7));
  q.set("ponte_norte", eng::Dict{{"tiles", ponte}, {"level_min", 2}, {"aviso", "A ponte esta fechada."},
                                 {"guarda", 212}});
  // 468 leads to 469, and 469 is in turn the key of the 60 in fecha_s, so a change of that id has
  // to be made in both dictionaries.
  q.set("buracos_pa", eng::Dict{{"pilhas", eng::Dict{{"468", 469}}}, {"fecha_s", eng::Dict{{"469", 60}}}});
  return q;
}

eng::Dict leitura() {
  eng::Dict textos{
      {"32064,32175,7", "Ponte Norte\nSo para aventureiros de level 2 ou mais. Fale com Grenvald."},
      {"32031,32250,7", "Mina Velha\nCuidado: galerias fundas e um buraco tampado no nivel de baixo."},
      {"32106,32186,7", "Campo ao Norte\nLobos e javalis. Volte ao templo se estiver ferido."},
      {"32108,32207,7", "Loja do Ozu\nPocoes fresquinhas, antidotos e runas.\nOzu compra sabres velhos e patas de lobo."},
      {"32070,32224,7",
       "Cronicas de Brannholm\nA vila nasceu em volta do templo, quando os primeiros pescadores "
       "acharam agua doce ao pe da montanha. Ao norte, a ponte leva ao oeste selvagem; ao leste, as "
       "cavernas de Ursmoor guardam o que sobrou do dragao."},
  };
  // textos is keyed by place, written x,y,z without spaces, and a lookup must build exactly that
  // form; padrao is keyed by item id. 1815 is in both padrao and de_longe, 1960 only in padrao and
  // 1429 only in de_longe.
  return {{"textos", textos},
          {"padrao", eng::Dict{{"1815", "Nela esta escrito: bem-vindo a Brannholm."},
                               {"1960", "Um livro velho de capa gasta."}}},
          {"de_longe", eng::Array{1815, 1429}}};
}

eng::Dict magias() {
  // Builds the keys common to the spells; the caller adds what the kind needs, such as cura for
  // healing, dano and alcance for a target, forma and tamanho for an area. Level 1 spells cost
  // nothing, and those from level 2 up have a price.
  auto m = [](const char* nome, const char* curto, eng::Array voc, int level, int preco, int mana,
              double recarga, const char* tipo, const char* elemento) {
    return eng::Dict{{"nome", nome},     {"curto", curto}, {"vocacoes", voc}, {"level", level},
                     {"preco", preco},   {"mana", mana},   {"recarga", recarga}, {"tipo", tipo},
                     {"elemento", elemento}};
  };
  eng::Dict s;
  // The one spell with an empty vocation list, so it names no vocation. The pair in cura is the
  // low and the high end, 25 to 45; dano pairs are written the same way.
  eng::Dict d = m("Cura Leve", "Cura", {}, 1, 0, 20, 1.0, "cura", "sagrado");
  d.set("cura", eng::Array{25, 45});
  s.set("cura_leve", d);
  // Assigning a new dictionary to d drops the keys added to the previous spell, so its cura pair
  // does not reach this one.
  d = m("Raio de Energia", "Raio", {"sorcerer", "druid"}, 3, 120, 25, 2.0, "alvo", "energia");
  d.set("dano", eng::Array{18, 34});
  d.set("alcance", 5);
  s.set("raio_energia", d);
  d = m("Golpe Giratorio", "Giro", {"knight"}, 1, 0, 15, 4.0, "area", "fisico");
  d.set("fisico", true);
  d.set("dano", eng::Array{15, 30});
  d.set("forma", "circle");
  d.set("tamanho", 1);
  s.set("golpe_giratorio", d);
  d = m("Flecha Eterea", "Flecha", {"paladin"}, 1, 0, 15, 2.0, "alvo", "sagrado");
  d.set("dano", eng::Array{20, 35});
  d.set("alcance", 6);
  s.set("flecha_eterea", d);
  d = m("Lentidao", "Lento", {"paladin", "druid", "sorcerer"}, 2, 80, 20, 6.0, "lento", "gelo");
  d.set("alcance", 5);
  d.set("duracao", 6.0);
  s.set("lentidao", d);
  d = m("Lanca de Chamas", "Chama", {"sorcerer"}, 1, 0, 20, 2.0, "alvo", "fogo");
  d.set("dano", eng::Array{25, 45});
  d.set("alcance", 5);
  s.set("lanca_chamas", d);
  // The kind area has a forma and a tamanho but no alcance. espinhos, of the kind area_alvo, has
  // an alcance of 5 as well.
  d = m("Onda de Choque", "Onda", {"sorcerer"}, 1, 0, 35, 5.0, "area", "energia");
  d.set("dano", eng::Array{20, 40});
  d.set("forma", "circle");
  d.set("tamanho", 2);
  s.set("onda_choque", d);
  d = m("Espinhos", "Espinho", {"druid"}, 1, 0, 25, 3.0, "area_alvo", "terra");
  d.set("dano", eng::Array{15, 30});
  d.set("forma", "circle");
  d.set("tamanho", 1);
  d.set("alcance", 5);
  s.set("espinhos", d);
  d = m("Cura Forte", "Cura+", {"druid"}, 5, 300, 50, 3.0, "cura", "sagrado");
  d.set("cura", eng::Array{60, 100});
  s.set("cura_forte", d);

  // Runes have ml where spells have level, price and mana. Their keys are the runa values of items
  // 250, 251 and 252 in tabelas.cpp.
  eng::Dict runas;
  runas.set("relampago", eng::Dict{{"nome", "Runa Relampago"}, {"curto", "Relamp"}, {"ml", 1}, {"tipo", "alvo"},
                                    {"elemento", "energia"}, {"dano", eng::Array{15, 30}}, {"alcance", 5}});
  runas.set("cura_runa", eng::Dict{{"nome", "Runa de Cura"}, {"curto", "Cura R"}, {"ml", 0}, {"tipo", "cura"},
                                   {"elemento", "sagrado"}, {"cura", eng::Array{40, 70}}});
  runas.set("bola_fogo", eng::Dict{{"nome", "Runa de Fogo"}, {"curto", "Fogo R"}, {"ml", 2}, {"tipo", "area_alvo"},
                                   {"elemento", "fogo"}, {"dano", eng::Array{20, 40}}, {"forma", "circle"},
                                   {"tamanho", 1}, {"alcance", 5}});
  // Each elemento used by a spell or rune above needs an entry here. som and projetil are
  // optional: terra has just a colour.
  eng::Dict elementos{
      {"fogo", eng::Dict{{"cor", "#ff7a20"}, {"som", "magia_fogo"}, {"projetil", "fogo"}}},
      {"energia", eng::Dict{{"cor", "#8fb8ff"}, {"projetil", "energia"}}},
      {"gelo", eng::Dict{{"cor", "#a8e0ff"}, {"projetil", "gelo"}}},
      {"terra", eng::Dict{{"cor", "#6fa040"}}},
      {"sagrado", eng::Dict{{"cor", "#fff2a0"}}},
      {"fisico", eng::Dict{{"cor", "#e0e0e0"}}},
  };
  return {{"magias", s}, {"runas", runas}, {"elementos", elementos}};
}

// Built once and returned by reference. Embers and Searing Fire have five zeros: they still get a
// name and a material in the scenery, but no numbers in the XML.
const std::vector<Campo>& campos() {
  static const std::vector<Campo> tabela = {
      {id::CAMPO_FOGO, "Fire Field", "campo_fogo", "fire", 10, 10000, 7, 20, 0},
      {id::CAMPO_FOGO_MEDIO, "Fire Field", "campo_fogo_medio", "fire", 5, 10000, 3, 10, 0},
      {id::CAMPO_BRASAS, "Embers", "campo_brasas", "fire", 0, 0, 0, 0, 0},
      {id::CAMPO_ENERGIA, "Energy Field", "campo_energia", "energy", 25, 10000, 1, 30, 0},
      {id::CAMPO_VENENO, "Poison Field", "campo_veneno", "poison", 100, 4000, 1, 0, 5},
      {id::CAMPO_SEARING, "Searing Fire", "campo_searing", "fire", 0, 0, 0, 0, 0},
  };
  return tabela;
}

// Names and kinds go into the text as they stand, so a row of campos() must not hold an ampersand,
// a less-than sign or a double quote, which would break the XML.
std::string items_xml() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
  for (const Campo& c : campos()) {
    x += "\t<item id=\"" + std::to_string(c.id) + "\" name=\"" + c.nome + "\">\n";
    x += "\t\t<attribute key=\"type\" value=\"magicfield\"/>\n";
    x += "\t\t<attribute key=\"field\" value=\"" + std::string(c.tipo) + "\">\n";
    // Leaves out a number that is zero. Embers therefore ends up as a field attribute of kind fire
    // with nothing inside.
    auto a = [&](const char* k, int v) {
      if (v) x += "\t\t\t<attribute key=\"" + std::string(k) + "\" value=\"" + std::to_string(v) + "\"/>\n";
    };
    a("initdamage", c.inicial);
    a("damage", c.dano);
    a("ticks", c.ticks);
    a("count", c.count);
    a("start", c.start);
    x += "\t\t</attribute>\n\t</item>\n";
  }
  return x + "</items>\n";
}

// A fixed saved game. Its two spells must stay keys of magias() open to a paladin, and its 73
// coins of item 2148 fit in one stack, whose limit is 100.
eng::Dict save_antigo() {
  return {{"nick", "Aldous"},     {"vocacao", "paladin"}, {"level", 6},     {"xp", 1620},
          {"hp", 215},            {"max_hp", 215},        {"mana", 135},    {"max_mana", 135},
          {"magic_level", 2},     {"banco", 120},         {"magias", eng::Array{"cura_leve", "flecha_eterea"}},
          {"mochila", eng::Array{eng::Dict{{"id", 2148}, {"n", 73}}}}};
}

}  // namespace ilha
