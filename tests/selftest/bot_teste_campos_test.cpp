// The fields, readables and containers phase on the shipped island: it passes, and each spoiled
// state fails with the message of the check that reads it.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "src/combat/bots_vida.h"
#include "src/game/hud_classico.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/painel_inventario.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FaseCamposTest : public BotTesteTest {};

TEST_F(FaseCamposTest, PassesOnTheIslandAndPutsTheBackpackBack) {
  BotTeste& bot = iniciar_bot(230);
  // The copy has to be deep. Arrays share their contents between handles, so a plain assignment
  // would follow every change the phase makes and the comparison at the end would prove nothing.
  const eng::Array mochila = raiz->estado->mochila.duplicate(true);
  ate_sair(bot, 230, 2.0);
  EXPECT_EQ(bot_teste::linhas_falha(erros), "");
  EXPECT_NE(saida.find("BOT_STEP_M11_4a campos="), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_OK fase 230 (M11.4)\n"), std::string::npos) << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(raiz->estado->mochila, mochila);
  EXPECT_EQ(raiz->player_grid, (eng::Vec3i{32097, 32219, 7}));
  // The phase sets burn and poison on the hero, so none of these conditions may outlast it.
  EXPECT_TRUE(raiz->estado->status.empty());
}

// The fire tile that several cases act on: one clears it, one surrounds it, and the simulated
// player's failure line reports it.
constexpr eng::Vec3i FOGO{32183, 32209, 9};
// The same tile as the key "32108,32207,7" in the world's texts; the two must stay in step.
constexpr eng::Vec3i PLACA{32108, 32207, 7};

// Runs `fazer` on the condition of that name whenever the world puts a floating number or a
// poison cloud over the hero, i.e. right after a field has set the condition.
void na_condicao(VeskMain& r, const std::string& nome, std::function<void(EstadoJogador::Condicao&)> fazer) {
  // `nome` and `fazer` are captured by value because the callbacks outlive this call, while the
  // root is held by reference and must outlive them. The loop takes the condition by reference, so
  // `fazer` edits the live one.
  auto mexer = [&r, nome, fazer] {
    for (auto& [n, c] : r.estado->status)
      if (n == nome) fazer(c);
  };
  // The former callbacks are replaced, not chained. As `fazer` may run again at a later number or
  // cloud, it should set fixed values, as the cases here do, and not add to the present ones.
  r.mundo->viz.numero_heroi = [mexer](const std::string&, eng::Color) { mexer(); };
  r.mundo->viz.nuvem_veneno_heroi = mexer;
}

// Overwrites one value in a field's definition, as in 19 for "inicial" of field 1492. The map
// shares these records, so it sees the change too.
void campo(VeskMain& r, int id, const char* chave, eng::Variant v) { r.mundo->campos[id].set(chave, v); }

// Runs `fazer` on the hero's backpack at every change of the hero state, i.e. between the
// container steps of the phase.
void na_mochila(VeskMain& r, std::function<void(EstadoJogador&)> fazer) {
  // The callback runs at every change, not at one chosen step. Each `fazer` therefore has to
  // recognise its moment from the shape of the backpack and do nothing otherwise.
  r.estado->mudou.connect([&r, fazer] { fazer(*r.estado); });
}

// Gives the contents of entry `i`. The list is shared with its container, so pushing into it fills
// the container itself. An index past the end gives an empty list, which lets nested calls walk
// down a tree that is not built yet.
eng::Array itens_de(const eng::Array& lista, size_t i) {
  return i < lista.size() ? lista[i].to_dict().get_array("itens") : eng::Array();
}

// Taking the array by value still fills the caller's list, as the handle shares its contents. It
// adds `n` separate entries of one item each, so every one takes up a slot of its own.
void encher(eng::Array lista, int n) {
  for (int i = 0; i < n; ++i) lista.push_back(eng::Variant(eng::Dict{{"id", 2120}, {"n", 1}}));
}

// Right after the potions went into the Bag, i.e. once the container tree is Backpack > Bag >
// potions, runs `fazer` on the Backpack's entry and on the Bag's.
void com_a_arvore_pronta(VeskMain& r, std::function<void(EstadoJogador&, eng::Dict, eng::Dict)> fazer) {
  na_mochila(r, [fazer](EstadoJogador& e) {
    const eng::Array backpack = itens_de(e.mochila, 0);
    const eng::Array bag = itens_de(backpack, 0);
    // Exactly one entry on each level marks the finished tree: Backpack at the root, Bag inside
    // it, and item 8704 inside the Bag. Earlier steps still have loose entries at the root, so
    // they do not match.
    if (e.mochila.size() == 1 && backpack.size() == 1 && bag.size() == 1 && bag[0].to_dict().get_int("id") == 8704)
      fazer(e, e.mochila[0].to_dict(), backpack[0].to_dict());
  });
}

// `estragar` gets a freshly started root before the first frame of the phase. `falha` is the start
// of the message without the "BOT_FALHA fase 230: " in front, so changing values at its end may be
// left out.
struct Estrago {
  const char* nome;
  std::function<void(VeskMain&)> estragar;
  const char* falha;
};

// The checks of the phase run in sequence and the first that fails ends it, so a spoiled state has
// to leave the earlier checks intact. Where the state to spoil arises only during the phase, the
// case installs a callback instead of changing it at once.
const Estrago ESTRAGOS[] = {
    {"sem mundo", [](VeskMain& r) { r.mundo = nullptr; }, "MundoInterativo nao montado"},
    {"fogo fraco", [](VeskMain& r) { campo(r, 1492, "inicial", 19); }, "Fire field 1492 errado: {"},
    {"veneno sem start", [](VeskMain& r) { campo(r, 1496, "start", 4); }, "Poison 1496 errado: {"},
    {"energia fraca", [](VeskMain& r) { campo(r, 1495, "dano", 24); }, "Energy 1495 errado: {"},
    {"brasa fere", [](VeskMain& r) { campo(r, 1494, "fere", true); }, "Brasa 1494 deveria ser so visual"},
    {"sem searing", [](VeskMain& r) { r.mundo->campos.erase(1506); }, "Searing fire 1506 devia ser so visual"},
    {"fogo tirado", [](VeskMain& r) { r.mapa->clear_tile_items_admin(FOGO.x, FOGO.y, FOGO.z); },
     "Campos fora do lugar no mapa"},
    {"campos renomeados",
     [](VeskMain& r) {
       // Going to the lair first gets its chunk built, so that the loop has a "Campos" node to
       // rename. The surface is then counted as the one in another place.
       r.teleport_player({32183, 32214, 9});
       for (auto& [k, no] : AcessoTeste::chunk_nodes(*r.mapa))
         if (auto* n = dynamic_cast<eng::Node*>(no); n && n->find_child("Campos", false))
           n->find_child("Campos", false)->set_name("Outro");
     },
     "Campos do covil: 0 superficies na malha Campos (sem sombra), 1 em outro lugar (esperado 1 e 0)"},
    {"campos sem custo",
     [](VeskMain& r) {
       // The map's table shares its records with the world's: copies keep the definitions.
       for (auto& [id, d] : r.mapa->campos_def) {
         d = d.duplicate();
         d.set("fere", false);
       }
     },
     "Rota nao desviou dos campos (desvios 0, sem custo cruzaria 0)"},
    {"fogo cercado",
     [](VeskMain& r) {
       // Covers the four tiles that share a side with the fire, such as 32184, 32209, and leaves
       // the diagonal ones as they are.
       for (eng::Vec2i d : {eng::Vec2i{1, 0}, eng::Vec2i{-1, 0}, eng::Vec2i{0, 1}, eng::Vec2i{0, -1}})
         r.mapa->add_tile_item_admin(FOGO.x + d.x, FOGO.y + d.y, 9, 1494);
     },
     "Heroi nao pisou no fogo: {"},
    {"fogo tira 19",
     [](VeskMain& r) {
       // Passes the hit on with one point less, so 20 arrives as 19. The message is kept and the
       // result of the real handler is returned.
       r.mundo->viz.dano_do_mundo = [&r](int d, const std::string& msg) { return r.hud_classico->dano_do_mundo(d - 1, msg); };
     },
     "Fogo tirou 19 (esperado 20)"},
    {"burn de 9 s", [](VeskMain& r) { na_condicao(r, "burn", [](auto& c) { c.intervalo = 9.0; }); },
     "Sem Burn de 10 s depois do fogo"},
    {"icone burn sumido", [](VeskMain& r) { AcessoTeste::icones(*r.hud).erase("burn"); },
     "Icone Burn apagado no painel"},
    {"linha do campo trocada",
     [](VeskMain& r) {
       // The damage goes through unchanged and only the text differs, so the damage check passes
       // and the log check is the one to fail.
       r.mundo->viz.dano_do_mundo = [&r](int d, const std::string&) { return r.hud_classico->dano_do_mundo(d, "outra"); };
     },
     "Server Log sem a linha do campo: ["},
    {"burn atrasado", [](VeskMain& r) { na_condicao(r, "burn", [](auto& c) { c.tick = 20.0; }); },
     "Tick do Burn errado: []"},
    {"burn curto", [](VeskMain& r) { na_condicao(r, "burn", [](auto& c) { c.t = 40.5; }); },
     "Burn deu 4 ticks (esperado 7)"},
    {"fogo sem nome",
     [](VeskMain& r) {
       // The name is changed in both tables, as the look may draw on either. The count test keeps
       // the indexing from creating a record where the id is absent.
       for (auto* defs : {&AcessoTeste::scenery_defs(*r.mapa), &AcessoTeste::item_defs(*r.mapa)})
         if (defs->count(1492)) (*defs)[1492].set("name", "Chama");
     },
     "Look do campo sem nome/dano: "},
    {"veneno de 90", [](VeskMain& r) { na_condicao(r, "poison", [](auto& c) { c.total = 90; }); }, "Veneno errado: {"},
    {"icone veneno sumido", [](VeskMain& r) { AcessoTeste::icones(*r.hud).erase("poison"); }, "Icone Poison apagado"},
    {"veneno atrasado", [](VeskMain& r) { na_condicao(r, "poison", [](auto& c) { c.tick = 20.0; }); },
     "Tick do veneno errado: []"},
    {"veneno curto", [](VeskMain& r) { na_condicao(r, "poison", [](auto& c) { c.t = 50.0; }); },
     "Veneno somou 50 (esperado 100)"},
    {"energia tira 29",
     [](VeskMain& r) {
       // Only hits whose message mentions "energia" lose a point, 30 becoming 29. The fire is
       // checked earlier and must still take its full 20.
       r.mundo->viz.dano_do_mundo = [&r](int d, const std::string& msg) {
         return r.hud_classico->dano_do_mundo(msg.find("energia") != std::string::npos ? d - 1 : d, msg);
       };
     },
     "Energia errada: {"},
    {"bots sem passo no campo", [](VeskMain& r) { r.bots->ao_pisar = nullptr; },
     "Bot no fogo: grid (32183, 32209, 9) hp "},
    {"texto da placa trocado", [](VeskMain& r) { r.mundo->textos["32108,32207,7"] = "outro"; },
     "Textos sem placa/livro no tile: [\"32108,32207,7\"]"},
    {"placa so de perto", [](VeskMain& r) { r.mundo->de_longe.erase(r.mundo->legivel_em(PLACA)); },
     "Placa do Ozu nao leu de longe: ''"},
    {"leitura fora do console",
     [](VeskMain& r) { r.mundo->viz.console = [](const std::string&, MundoInterativo::Linha) {}; },
     "Leitura fora do Server Log"},
    {"placa apagada ao fechar",
     [](VeskMain& r) { r.mundo->viz.fechar_leitura = [&r] { r.mundo->textos["32108,32207,7"] = "Nada."; }; },
     "Look da placa sem o texto: "},
    {"livro de longe",
     [](VeskMain& r) {
       // Marks the book as readable from afar, so the hero reads it where he stands instead of
       // being sent to it.
       r.mundo->de_longe.insert(r.mundo->legivel_em({32070, 32224, 7}));
     },
     "Livro longe deveria mandar andar ate ele (de "},
    {"livro murado",
     [](VeskMain& r) {
       // Finds the standing tile beside the book, then puts item 1025 on all eight tiles around
       // it. The middle is skipped, so the tile itself stays walkable but has no way in.
       const eng::Vec3i ao_lado = r.mapa->find_nearest_walkable({32070, 32224, 7}, 1);
       for (int dx = -1; dx <= 1; ++dx)
         for (int dy = -1; dy <= 1; ++dy)
           if (dx || dy) r.mapa->add_tile_item_admin(ao_lado.x + dx, ao_lado.y + dy, 7, 1025);
     },
     "Nenhum ponto com caminho ate o livro (ao lado ("},
    {"caminho que nunca acaba", [](VeskMain& r) { r.mundo->viz.tem_caminho = [] { return true; }; },
     "Livro nao leu ao chegar: 'Loja do Ozu"},
    {"bag de 7", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[1987].set("container", 7); }, "Backpack/Bag sem lista de itens"},
    {"enchimento com bolso", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[2120].set("container", 1); },
     "Vagas 44 (esperado 25)"},
    {"ouro que nao empilha", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[2148].set("stackable", false); },
     "Ouro com a mochila cheia nao foi para a bag"},
    {"sem lugar para a bag",
     [](VeskMain& r) {
       na_mochila(r, [](EstadoJogador& e) {
         // Acts while the root holds nothing but an empty Backpack. The filling below brings the
         // root to MOCHILA_SLOTS entries and the Backpack to 20, after which this test no longer
         // matches, so it happens once.
         if (e.mochila.size() != 1 || !itens_de(e.mochila, 0).empty()) return;
         encher(e.mochila, EstadoJogador::MOCHILA_SLOTS - 1);
         encher(itens_de(e.mochila, 0), 20);
       });
     },
     "Nao coube backpack/bag/pocoes"},
    {"backpack cheia antes da bag",
     [](VeskMain& r) {
       na_mochila(r, [](EstadoJogador& e) {
         // Three root entries mean that Backpack, Bag and potions still lie side by side. Filling
         // the Backpack at this point leaves the Bag no slot to move into.
         if (e.mochila.size() == 3 && itens_de(e.mochila, 0).empty()) encher(itens_de(e.mochila, 0), 20);
       });
     },
     "Bag nao entrou na Backpack"},
    {"bag cheia antes das pocoes",
     [](VeskMain& r) {
       na_mochila(r, [](EstadoJogador& e) {
         const eng::Array bag = itens_de(itens_de(e.mochila, 0), 0);
         // Two root entries mean that the Bag is already in the Backpack and the potions still
         // wait outside. Eight entries fill the Bag just before they are moved.
         if (e.mochila.size() == 2 && bag.empty()) encher(bag, 8);
       });
     },
     "Pocoes nao entraram na Bag"},
    {"sobra na backpack",
     [](VeskMain& r) {
       na_mochila(r, [](EstadoJogador& e) {
         const eng::Array backpack = itens_de(e.mochila, 0);
         // Waits for the finished tree and slips one extra entry in beside the Bag. The Backpack
         // then holds two, so the condition is false from there on.
         if (e.mochila.size() == 1 && backpack.size() == 1 && itens_de(backpack, 0).size() == 1) encher(backpack, 1);
       });
     },
     "Arvore errada: ["},
    {"pocao que volta",
     [](VeskMain& r) {
       na_mochila(r, [](EstadoJogador& e) {
         const eng::Array bag = itens_de(itens_de(e.mochila, 0), 0);
         // As soon as the removal brings the count down to 2, the stack is set back to 3, as if
         // nothing had been taken out.
         if (e.contar(8704) == 2 && !bag.empty()) bag[0].to_dict().set("n", 3);
       });
     },
     "Contar/remover de dentro da bag falhou"},
    {"backpack com outro nome", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[1988].set("name", "Mala"); },
     "Backpack nao abriu: Mochila > Mala"},
    {"bag com outro nome", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[1987].set("name", "Saco"); },
     "Bag nao abriu dentro da Backpack: "},
    {"sem jogadores simulados", [](VeskMain& r) { r.bots->bot_players.clear(); },
     "Bot no fogo: grid (0, 0, -99) hp 0/0"},
    {"leitura do menu fechada ao abrir",
     [](VeskMain& r) {
       // The former callback is copied into the lambda before being replaced, so the window still
       // opens. The counter lives in the lambda, hence `mutable`: the first reading stays open for
       // its own checks, and only the second, from the menu, is closed at once.
       r.mundo->viz.abrir_leitura = [&r, abrir = r.mundo->viz.abrir_leitura, vezes = 0](const std::string& titulo,
                                                                                      const std::string& texto) mutable {
         if (abrir) abrir(titulo, texto);
         if (++vezes == 2) r.mundo->fechar_leitura();
       };
     },
     "Read do menu nao abriu a placa"},
    // The phase holds the Bag's list; a Bag whose contents were swapped for a copy no longer is that
    // list, so nothing stops the Bag going into it.
    {"bag com a lista trocada",
     [](VeskMain& r) {
       com_a_arvore_pronta(r, [](EstadoJogador&, eng::Dict, eng::Dict bag) {
         bag.set("itens", bag.get_array("itens").duplicate(true));
       });
     },
     "Bag entrou nela mesma"},
    {"backpack trocada por uma copia",
     [](VeskMain& r) {
       // The root now holds a Backpack with equal contents but other lists, so it is no longer the
       // one that entries taken before the swap belong to.
       com_a_arvore_pronta(r, [](EstadoJogador& e, eng::Dict backpack, eng::Dict) {
         e.mochila.set(0, eng::Variant(backpack.duplicate(true)));
       });
     },
     "Backpack entrou na Bag de dentro dela"},
    {"duas bags numa entrada",
     [](VeskMain& r) { com_a_arvore_pronta(r, [](EstadoJogador&, eng::Dict, eng::Dict bag) { bag.set("n", 2); }); },
     "Peso aninhado 39.40 (esperado 31.40)"},
    {"bag deixa de ser container ao gravar",
     [](VeskMain& r) {
       // This callback is asked for the corpses while the save is written. Changing the Bag's
       // definition only then lets the weight and nesting checks pass first, so the loss shows in
       // the saved backpack alone.
       r.vizinhos.corpos_para_lista = [&r, corpos = r.vizinhos.corpos_para_lista] {
         AcessoTeste::item_defs(*r.mapa)[1987].set("container", 0);
         return corpos ? corpos() : eng::Array();
       };
     },
     "Save perdeu a bag aninhada: {"},
    {"save desligado", [](VeskMain& r) { AcessoTeste::sem_gravar(r) = true; }, "Save falhou"},
    {"mapa sem desenho", [](VeskMain& r) { r.mapa->desenho = nullptr; }, "Chunk do covil (1005, 1006, 9) nao montou"},
    {"mochila pesada", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[1988].set("container", 0); },
     "Backpack/Bag sem lista de itens"},
};

TEST_F(FaseCamposTest, EachSpoiledStateFailsWithItsCheck) {
  for (const Estrago& e : ESTRAGOS) {
    SCOPED_TRACE(e.nome);
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(230);
    e.estragar(*raiz);
    ate_sair(bot, 230, 2.0);
    const std::string linha = bot_teste::linhas_falha(erros);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the beginning of the line.
    EXPECT_EQ(linha.rfind(std::string("BOT_FALHA fase 230: ") + e.falha, 0), 0u) << linha << erros;
    EXPECT_EQ(saida.find("BOT_OK fase 230"), std::string::npos);
    // A failed phase must also reach the program's exit code, which is what a caller of the bot
    // sees.
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1);
  }
}

// One profile to run the pictures with: its command-line options and what they add before ".png"
// in the file names.
struct Tour {
  const char* nome;
  std::vector<std::string> opcoes;
  const char* sufixo;
};

// With a display the checks are followed by eight pictures, each announced once saved, and the
// run ends with the backpack put back; the phone profile marks the file names.
TEST_F(FaseCamposTest, WithADisplayTheChecksAreFollowedByEightPicturesAndTheRunEnds) {
  const Tour TOURS[] = {{"computador", {}, ""}, {"celular", {"--perfil_celular"}, "_celular"}};
  // The order is part of the test, as the pictures are compared with it by index.
  const char* const nomes[] = {"inventario_bag",  "covil_fogo",    "pisou_fogo",       "anel_fogo",
                               "corredor_veneno", "salao_energia", "ilha_fogos_norte", "placa_read"};
  for (const Tour& tour : TOURS) {
    SCOPED_TRACE(tour.nome);
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(230, tour.opcoes);
    const eng::Array mochila = raiz->estado->mochila.duplicate(true);
    std::vector<std::string> capturas;
    bool bag_na_primeira = false;
    bot_teste::com_tela(bot, capturas);
    // Has to come after `com_tela`, since it wraps the capture function in place by then and still
    // calls it to note the path.
    bot.capturar = [&, anotar = bot.capturar](const std::string& p) {
      // The list is empty only before the first picture is noted, so the open path is sampled
      // once, at the moment the inventory is pictured.
      if (capturas.empty()) bag_na_primeira = raiz->inv->caminho_aberto() == "Mochila > Backpack > Bag";
      return anotar(p);
    };
    ate_sair(bot, 230, 20.0);
    ASSERT_EQ(bot_teste::linhas_falha(erros), "");
    EXPECT_NE(saida.find("BOT_OK fase 230 (M11.4)\n"), std::string::npos) << saida;
    // Stops the test on a wrong count, because the loop below indexes `capturas` by the expected
    // names.
    ASSERT_EQ(capturas.size(), std::size(nomes));
    size_t pos = saida.find("BOT_OK fase 230");
    for (size_t i = 0; i < std::size(nomes); ++i) {
      const std::string arquivo = std::string(nomes[i]) + tour.sufixo + ".png";
      EXPECT_TRUE(capturas[i].ends_with("build/provas/M11_4/" + arquivo)) << capturas[i];
      // Each search starts where the last announcement was found, beginning at BOT_OK. This proves
      // that the pictures come after the checks and in the listed order.
      pos = saida.find("PROVA_M11_4=" + arquivo + "\n", pos);
      EXPECT_NE(pos, std::string::npos) << arquivo;
    }
    EXPECT_TRUE(bag_na_primeira);
    EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
    EXPECT_EQ(raiz->estado->mochila, mochila);
    EXPECT_FALSE(raiz->mundo->leitura_aberta());
  }
}

TEST_F(FaseCamposTest, ASignThatAClickCannotFindFailsTheLastPicture) {
  BotTeste& bot = iniciar_bot(230);
  std::vector<std::string> capturas;
  bot_teste::com_tela(bot, capturas);
  // Without this callback a click on the screen cannot be turned into a tile. Only the last
  // picture needs that, so the checks and the seven pictures before it still succeed.
  raiz->mundo->viz.raio_tela = nullptr;
  ate_sair(bot, 230, 20.0);
  EXPECT_EQ(bot_teste::linhas_falha(erros), "BOT_FALHA fase 230: Clique na placa nao achou o tile\n");
  EXPECT_EQ(capturas.size(), 7u);
  EXPECT_EQ(saida.find("PROVA_M11_4=placa_read"), std::string::npos);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1);
}

}  // namespace
