/*
 * Holds the people and creature groups of the island and turns them into two pieces of data: the
 * creature definitions, keyed by type id, and the list of spawns with their positions. criaturas()
 * joins the NPC table with the rows of TIPOS(), adding loot, attacks and other extras by type id.
 * spawns() places the NPCs at their written tiles and scatters the groups over the finished map
 * with a fixed-seed generator. It therefore has to run after the surface and underground have been
 * laid out, since it asks the map what is walkable.
 */
#include "tools/island/povo.h"

#include <set>

#include "engine/core/random.h"
#include "tools/criaturas/tipos_criatura.h"

namespace ilha {

namespace {

// tipo, name, tile, greeting, job, main colour, accent colour.
const std::vector<Npc> NPCS = {
    {200, "Ozu", {32105, 32200, 7}, "Ola, {nome}! Pocoes fresquinhas na Loja do Ozu.",
     "Vendo pocoes e compro sabres velhos. Tambem pago bem por patas de lobo.", "#7A5230", "#E0C080"},
    {201, "Belmund", {32084, 32202, 7}, "Ah, {nome}. Sente-se, a casa e simples.",
     "Guardo lembrancas. Se achar um presente perdido, traga para mim.", "#5A6E8C", "#C8B080"},
    {202, "Ostrevin", {32099, 32222, 7}, "Que a luz te guarde, {nome}.",
     "Cuido dos feridos do templo e ensino magias a quem tem vocacao.", "#E8E0C8", "#C09040"},
    {203, "Dorrin Vey", {32135, 32199, 7}, "Bem-vindo a oficina, {nome}.",
     "Vendo cordas, pas e ferramentas. Picareta so em troca de um machado pequeno.", "#6B4A2E", "#A0A0A8"},
    {204, "Lisbet", {32043, 32236, 7}, "Bom dia, {nome}!", "Costuro roupas para a vila.", "#B05A6A", "#F0D0D8"},
    {205, "Tobran", {32052, 32236, 7}, "Ei, {nome}.", "Conserto telhados quando o vento deixa.", "#5C6B3A", "#C0B070"},
    {206, "Jek", {32116, 32181, 7}, "Psst, {nome}. Tem patas de lobo?",
     "Compro patas de lobo. Pago setenta por cada uma.", "#4A4A50", "#B08050"},
    {207, "Ferrin", {32070, 32179, 7}, "Ola, {nome}. Cuidado com os ratos!",
     "Planto trigo. Os ratos do celeiro estao acabando com tudo.", "#8C6A30", "#D8C890"},
    {208, "Elena", {32071, 32234, 7}, "Oi, {nome}!", "Cuido da horta e das galinhas.", "#9A7050", "#F0E0B0"},
    {209, "Nora", {32050, 32296, 7}, "O mar esta calmo hoje, {nome}.", "Pesco na praia desde menina.", "#3A6A8A", "#E0E8F0"},
    {210, "Ysmera", {32129, 32175, 7}, "As estrelas falaram de voce, {nome}.",
     "Estudo magia na torre e ensino aos dignos. Tambem vendo pocoes.", "#40306A", "#C0A0F0"},
    {211, "Wenna", {32169, 32197, 7}, "Ola, {nome}. Gosta da minha jangada?",
     "Leio tudo o que encontro. Um livro negro me faria muito feliz.", "#6A3A5A", "#F0C0D0"},
    {212, "Grenvald", {32062, 32172, 7}, "Alto la, {nome}. A ponte norte e perigosa.",
     "Guardo a ponte norte. So passa quem tem experiencia.", "#50545C", "#A8A8B0"},
    {213, "The Oracle", {32091, 32214, 7}, "{nome}... o destino te trouxe.",
     "Mostro o caminho das vocacoes a quem chegou ao nivel 8.", "#F0F0F0", "#D0B040"},
    {214, "Dosko", {32118, 32189, 7}, "Bem-vindo ao banco, {nome}.",
     "Guardo o ouro da vila. Diga deposit, withdraw, balance ou change gold.", "#2E4A3A", "#D8B040"},
    {215, "Mirel", {32117, 32199, 7}, "Armas afiadas, {nome}!", "Vendo e compro armas.", "#704030", "#C0C0C8"},
    {216, "Hask", {32126, 32199, 7}, "Precisa de protecao, {nome}?", "Vendo armaduras e escudos.", "#5A5048", "#B8B0A0"},
    {217, "Ruel", {32126, 32189, 7}, "Comida quente, {nome}!", "Vendo comida e varas de pesca.", "#8A5A2A", "#F0D8A0"},
    {218, "Bram", {32119, 32179, 7}, "Entre, {nome}, a taverna esta aberta.", "Sirvo a melhor cerveja da ilha.", "#6A4020", "#E0B070"},
    {219, "Soraia", {32080, 32234, 7}, "Ola, {nome}.", "Faco queijos.", "#9A6A4A", "#F8F0D0"},
    {220, "Corvan", {32027, 32252, 7}, "A mina esta aberta, {nome}. Traga uma picareta.",
     "Cavo ferro na mina velha.", "#4A3A2A", "#909098"},
    {221, "Aldric", {32120, 32160, 7}, "Os lobos andam soltos no campo, {nome}.",
     "Vigio o campo ao norte da vila.", "#3A5A3A", "#B0A080"},
    {222, "Aldous", {32126, 32230, 7}, "Silencio, {nome}. Os mortos descansam.", "Cuido do cemiterio.", "#3A3A44", "#8A8A90"},
    {223, "Pell", {32040, 32294, 7}, "Quer um passeio de barco, {nome}?", "Tenho um barco. Quase nao afunda.", "#2A5A7A", "#E0D0A0"},
    {224, "Darlan", {32081, 32209, 7}, "Cuidado com as faiscas, {nome}.", "Trabalho o ferro na forja.", "#5A2A1A", "#F08030"},
    {225, "Ylva", {32043, 32249, 7}, "Sinta o cheiro das ervas, {nome}.", "Preparo ervas e unguentos.", "#4A7A4A", "#E0F0C0"},
    {226, "Runa", {32052, 32249, 7}, "Ola, {nome}.", "Teco la de ovelha.", "#8A6A9A", "#F0E0F0"},
    {227, "Zilda", {32069, 32249, 7}, "Pao quentinho, {nome}!", "Asso pao para a vila toda.", "#C08A50", "#FFF0D0"},
    {228, "Tomas", {32090, 32095, 7}, "Fale baixo, {nome}, os cervos ouvem tudo.", "Cacador da floresta norte.", "#4A5A2A", "#A08050"},
    {229, "Fennick", {32049, 32260, 7}, "Ola, {nome}.", "Cuido dos cavalos.", "#7A5A3A", "#D0C0A0"},
    {230, "Odo", {32048, 32197, 7}, "A roda do moinho nunca para, {nome}.", "Moo o trigo do Ferrin.", "#A08060", "#F0F0E0"},
    {231, "Varek", {32150, 32231, 7}, "Cuidado com as ovelhas, {nome}.", "Crio ovelhas no pasto leste.", "#6A5030", "#E8E0C0"},
    {232, "Quill", {32067, 32260, 7}, "Ola, {nome}. Gosta de historias?", "Escrevo as cronicas de Brannholm.", "#303A5A", "#D0D0E8"},
    {233, "Carlos", {32096, 32196, 7}, "Nao mexa nas caixas, {nome}.", "Cuido do deposito da vila.", "#5A4A3A", "#C0A880"},
    {234, "Lu", {32090, 32207, 7}, "Oi! Quer brincar, {nome}?", "Eu? Eu corro pela praca!", "#C06040", "#F0E080"},
    {235, "Salma", {32078, 32249, 7}, "Ola, {nome}.", "Cuido das flores da janela.", "#A04A70", "#F8D0E0"},
    {236, "Ana'Sorre", {32060, 32243, 7}, "As abelhas gostam de voce, {nome}.",
     "Vendo mel e frutas. Uma flor de mel me deixaria feliz.", "#C0A030", "#F8F0A0"},
    {237, "Kestrel", {32070, 32294, 7}, "O farol ve tudo, {nome}.", "Acendo o farol toda noite.", "#4A4A6A", "#F0E0A0"},
    {238, "Yorin", {32087, 32034, 7}, "O portal leva a Ilha dos Fogos, {nome}.",
     "Guardo o portal do norte.", "#6A2A2A", "#F0A040"},
};

// Monster and fauna groups by area.
const std::vector<Bando> BANDOS = {
    // The hunting field north of the village, and the way there.
    {303, {32143, 32151, 7}, 2, 2, 30}, {303, {32148, 32154, 7}, 2, 3, 30},
    {305, {32133, 32160, 7}, 3, 4, 30}, {303, {32155, 32170, 7}, 3, 5, 35},
    {302, {32160, 32112, 7}, 2, 4, 60}, {314, {32180, 32130, 7}, 3, 5, 45},
    {319, {32125, 32135, 7}, 2, 3, 30}, {305, {32110, 32140, 7}, 2, 4, 30},
    // Rats at the farm and in the sewer, close to the temple.
    {309, {32072, 32188, 7}, 4, 3, 20}, {309, {32100, 32205, 8}, 3, 3, 20},
    {309, {32110, 32196, 8}, 2, 3, 20}, {320, {32076, 32200, 7}, 1, 2, 25},
    // Forests.
    {306, {32020, 32215, 7}, 4, 8, 40}, {303, {32015, 32240, 7}, 3, 6, 35},
    {306, {32160, 32265, 7}, 4, 8, 40}, {321, {32175, 32255, 7}, 3, 6, 40},
    {310, {32095, 32075, 7}, 4, 8, 40}, {317, {32115, 32070, 7}, 2, 5, 60},
    // Mountains and the west.
    {324, {32030, 32100, 7}, 2, 6, 60}, {308, {32020, 32150, 7}, 2, 6, 50},
    {314, {32005, 32120, 7}, 3, 6, 45},
    // Beach and swamp.
    {307, {32075, 32290, 7}, 3, 8, 35}, {313, {32110, 32285, 7}, 2, 6, 45},
    {315, {32140, 32280, 7}, 3, 6, 40},
    // Fire island.
    {325, {32075, 32012, 7}, 1, 2, 90},
    // Passive fauna.
    {304, {32151, 32241, 7}, 5, 4, 30}, {311, {32085, 32085, 7}, 3, 6, 40},
    {311, {32170, 32150, 7}, 2, 6, 40}, {327, {32120, 32150, 7}, 3, 8, 30},
    {327, {32040, 32205, 7}, 3, 6, 30}, {328, {32030, 32260, 7}, 2, 6, 40},
    {329, {32150, 32250, 7}, 3, 6, 30},
    // Floor 8: the Ursmoor caves, the north cave and the mine tunnel.
    {301, {32160, 32199, 8}, 2, 3, 35}, {318, {32162, 32201, 8}, 2, 3, 40},
    {312, {32165, 32210, 8}, 2, 2, 40}, {301, {32135, 32111, 8}, 3, 4, 35},
    {318, {32025, 32250, 8}, 1, 2, 40},
    // Floor 9 and deeper.
    {316, {32181, 32217, 9}, 1, 1, 300}, {323, {32170, 32138, 9}, 3, 4, 40},
    {326, {32018, 32242, 9}, 2, 4, 45}, {318, {32030, 32240, 10}, 2, 3, 40},
    {322, {32180, 32146, 11}, 3, 3, 50}, {310, {31990, 32222, 11}, 4, 4, 45},
    {310, {31980, 32212, 12}, 3, 3, 45}, {323, {32065, 32078, 11}, 3, 3, 45},
    {312, {32120, 32058, 12}, 3, 4, 45}, {350, {32113, 32052, 12}, 1, 0, 35},
};

// What a blow may leave on its victim: the venomous bite, the dragon's fire, the ghost's chill.
struct AoGolpe {
  // Compared with TipoCriatura::tipo in monstro(); a number with no row in TIPOS() has no effect.
  int tipo;
  const char* status;
  double chance;
};

// Types that are not listed get no "on_hit" entry at all, rather than one with chance 0.
const std::vector<AoGolpe> AO_GOLPE = {
    {306, "poison", 0.25}, {307, "poison", 0.3}, {313, "poison", 0.3},
    {315, "poison", 0.25}, {325, "burn", 0.3},   {326, "slow", 0.25},
};

// Builds the loot list of one type: a first entry shared by all, then entries chosen by type id.
// Nothing is drawn here; the chances and amounts are written out as data. The case numbers repeat
// ids from TIPOS(), so renumbering a type there means changing it here too, or it silently drops
// to the default case.
eng::Array loot(int tipo) {
  auto l = [](int id, double chance, int mn, int mx) {
    return eng::Dict{{"item_id", id}, {"chance", chance}, {"min", mn}, {"max", mx}};
  };
  eng::Array a;
  // The upper amount depends on the id and not on the level: 303 % 7 is 2, giving 1 to 14, while
  // 350 % 7 is 0, giving 1 to 6. Over all ids it stays between 6 and 30.
  a.push_back(l(201, 0.8, 1, 6 + (tipo % 7) * 4));
  switch (tipo) {
    case 303: a.push_back(l(218, 0.5, 1, 1)); a.push_back(l(2666, 0.3, 1, 2)); break;
    // The two ids share one list, but their first entry still differs: 309 % 7 is 1 and gives at
    // most 10, 320 % 7 is 5 and gives at most 26.
    case 309: case 320: a.push_back(l(2696, 0.3, 1, 1)); break;
    case 302: a.push_back(l(2389, 0.2, 1, 1)); a.push_back(l(2465, 0.05, 1, 1)); break;
    case 305: a.push_back(l(2666, 0.6, 1, 3)); break;
    case 310: a.push_back(l(2388, 0.15, 1, 1)); a.push_back(l(202, 0.1, 1, 1)); break;
    case 312: case 323: a.push_back(l(2398, 0.1, 1, 1)); a.push_back(l(217, 0.4, 1, 3)); break;
    case 314: a.push_back(l(2464, 0.04, 1, 1)); a.push_back(l(2389, 0.2, 1, 1)); break;
    case 316: a.push_back(l(2412, 0.25, 1, 1)); a.push_back(l(2152, 1.0, 1, 3)); break;
    case 317: a.push_back(l(2473, 0.08, 1, 1)); break;
    case 322: a.push_back(l(203, 0.3, 1, 2)); a.push_back(l(251, 0.1, 1, 2)); break;
    case 324: a.push_back(l(220, 0.5, 1, 2)); break;
    case 325: a.push_back(l(2395, 0.06, 1, 1)); a.push_back(l(2152, 0.5, 1, 1)); break;
    case 350: a.push_back(l(252, 0.5, 1, 3)); a.push_back(l(8704, 0.5, 1, 2)); break;
    // A type without a case of its own, such as 301 or 318, ends up here, so a newly added
    // creature has loot without any change to this switch.
    default: a.push_back(l(2677, 0.2, 1, 3)); break;
  }
  return a;
}

// Used both for a creature's own area attack and for those inside the boss phases, so the two have
// the same keys.
eng::Dict area(const char* forma, int tam, double mult, const char* status, double cd) {
  return eng::Dict{{"shape", forma}, {"size", tam}, {"multiplier", mult}, {"status", status},
                   {"cooldown", cd}};
}

// Copies the row's common fields, then adds the optional keys by type id. A key that does not
// apply is left out instead of being written as false or empty, so a reader has to treat its
// absence as the ordinary case. voa comes from the row, but range, tame, the area attacks and the
// boss phases are tied to literal ids here.
eng::Dict monstro(const ::criaturas::TipoCriatura& t) {
  eng::Dict d{{"name", t.nome},         {"shape", t.shape}, {"level", t.level},
              {"max_health", t.hp},     {"experience", t.xp}, {"color", t.cor},
              {"accent", t.acento}};
  // Tests the first character for the end of the text, so a row without a weakness must hold ""
  // and not a null pointer.
  if (*t.fraqueza) d.set("weakness", t.fraqueza);
  // Covers 304, 311 and 327 to 329. The flag does one thing here, which is to leave out the loot;
  // it is not written to the record itself, and such creatures are still placed by spawns().
  bool passivo = t.tipo == 304 || t.tipo == 311 || (t.tipo >= 327 && t.tipo <= 329);
  if (!passivo) d.set("loot", loot(t.tipo));
  for (const AoGolpe& g : AO_GOLPE)
    if (g.tipo == t.tipo) d.set("on_hit", eng::Dict{{"chance", g.chance}, {"status", g.status}});
  if (t.tipo == 304) d.set("tame", true);
  if (t.voa) d.set("voa", true);
  if (t.tipo == 321 || t.tipo == 350) d.set("range", 3);
  if (t.tipo == 308) d.set("area_attack", area("circle", 1, 1.3, "stun", 7));
  if (t.tipo == 325) d.set("area_attack", area("cone", 3, 1.6, "burn", 8));
  if (t.tipo == 317) d.set("area_attack", area("line", 3, 1.4, "slow", 8));
  // The boss has no area attack at the top level of its record; each of its two phases carries its
  // own.
  if (t.tipo == 316) {
    eng::Array fases;
    // The phases are listed from the higher "at" to the lower, with the attack bonus rising from 6
    // to 12. Keep that order when adding one. The cone matches that of type 325 except for its
    // cooldown, 6 instead of 8.
    fases.push_back(eng::Dict{{"at", 0.48}, {"attack_bonus", 6},
                              {"area_attack", area("cone", 3, 1.6, "burn", 6)},
                              {"text", "URSMOOR RUGE: VOCES VAO QUEIMAR!"}});
    fases.push_back(eng::Dict{{"at", 0.15}, {"attack_bonus", 12},
                              {"area_attack", area("circle", 2, 1.8, "stun", 5)},
                              {"text", "URSMOOR ESTREMECE A CAVERNA!"}});
    d.set("boss", eng::Dict{{"phases", fases}});
  }
  return d;
}

}  // namespace

// Hands out the table itself and not a copy; the reference stays good for as long as the program
// runs.
const std::vector<Npc>& npcs() { return NPCS; }
const std::vector<Bando>& bandos() { return BANDOS; }

// NPCs and creatures share one set of keys, the type id as text, so an id from NPCS must not turn
// up in TIPOS() as well. All NPCs get the same shape, level, health and zero experience; just
// their name and colours come from the table.
eng::Dict criaturas() {
  eng::Dict out;
  for (const Npc& n : NPCS) {
    eng::Dict d{{"name", n.nome}, {"shape", "humanoid"}, {"level", 20}, {"max_health", 500},
                {"experience", 0}, {"color", n.cor}, {"accent", n.acento}};
    // These two are the NPCs whose job lines speak of teaching magic. The flag hangs on the ids
    // and not on the text, so a new teacher has to be added here.
    if (n.tipo == 202 || n.tipo == 210) d.set("teaches_spells", true);
    out.set(std::to_string(n.tipo), d);
  }
  for (const ::criaturas::TipoCriatura& t : ::criaturas::TIPOS()) out.set(std::to_string(t.tipo), monstro(t));
  return out;
}

// Lists the NPCs first and the groups after them, numbering the entries in that order. The map is
// only read, and the same map always gives the same list.
eng::Array spawns(const MapaIlha& mapa) {
  eng::Array out;
  // Numbering starts at 1 and follows the order of the tables: the 39 NPCs take 1 to 39 and the
  // first creature gets 40. Adding an NPC shifts the number of every creature after it.
  int64_t id = 1;
  std::set<std::tuple<int, int, int>> ocupados;
  // Appends one record and marks its tile as taken, floor included, so the same x and y on another
  // floor stay free. The mark is what keeps later creatures off this tile.
  auto entrada = [&](int tipo, Pos p, bool npc, int raio, int respawn) {
    out.push_back(eng::Dict{{"entity_instance_id", id++}, {"type_id", tipo}, {"x", p.x},
                            {"y", p.y}, {"z", p.z}, {"spawn_radius", raio},
                            {"respawn_time", respawn}, {"is_active_npc", npc}});
    ocupados.insert({p.x, p.y, p.z});
  };
  // The NPCs go in before any creature, so that their tiles are already taken when the groups are
  // scattered. Their positions are used exactly as written, without asking whether the tile exists
  // or can be walked on.
  for (const Npc& n : NPCS) entrada(n.tipo, n.pos, true, 0, 10);
  // The constant seed makes each run draw the same positions. One generator serves all groups in
  // turn, so changing a group's size or radius, or the tiles around it, can move the creatures of
  // the groups that follow.
  eng::Pcg32 rng(0x5EA5u);
  for (const Bando& b : BANDOS) {
    for (int k = 0; k < b.quantos; ++k) {
      // The centre is the fallback: if all 40 tries fail, the creature is put there without the
      // checks below, so a group's centre should itself be a tile fit to stand on.
      Pos p = b.centro;
      for (int tentativa = 0; tentativa < 40; ++tentativa) {
        // The draw covers a square: a radius of 3 gives 7 x 7 = 49 candidate tiles, and a radius
        // of 0 leaves just the centre. Inside braces C++ evaluates from left to right, so x is
        // drawn before y; with a parenthesised call that order would not be guaranteed and the
        // output could differ between compilers.
        Pos c{b.centro.x + int(rng.randi_range(-b.raio, b.raio)),
              b.centro.y + int(rng.randi_range(-b.raio, b.raio)), b.centro.z};
        const Tile* t = mapa.tile(c.x, c.y, c.z);
        // andavel() has to come first, because it is false for a missing tile and so keeps t from
        // being read when it is null. A tile with the lowest flag bit set is refused even if it is
        // walkable.
        if (mapa.andavel(c.x, c.y, c.z) && !(t->flags & 1) && !ocupados.count({c.x, c.y, c.z})) {
          p = c;
          break;
        }
      }
      // The group's own radius is used for scattering alone and is not written out; the record
      // gets a spawn radius of 3 for each creature, against 0 for NPCs.
      entrada(b.tipo, p, false, 3, b.respawn);
    }
  }
  return out;
}

}  // namespace ilha
