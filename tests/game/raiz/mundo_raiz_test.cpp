// The interactive world through the root: its console lines in their colours and tabs, and the
// reading window in the classic HUD.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/game/hud_classico.h"
#include "src/hud/console_abas.h"
#include "src/hud/janela_leitura.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// Acts on the interactive world at known tiles of the map and reads the outcome from the classic
// HUD. The calls go in through mundo, and the reading window and the newest console lines show
// what came out, so the link between world and HUD is tested along with the rules. Console lines
// are taken from the end of the list, since earlier lines may already be there.
class MundoRaizTest : public RaizTeste {};

// Compares exactly and leaves alpha out, so a line passes if it carries the constant's red, green
// and blue.
bool mesma_cor(eng::Color a, eng::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(MundoRaizTest, ReadingShowsTheWindowAndALookLineAndFecharEndsIt) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.hud_classico, nullptr);
  auto* janela = dynamic_cast<JanelaLeitura*>(r.hud_classico->find_child("JanelaLeitura", false));
  ASSERT_NE(janela, nullptr);
  EXPECT_FALSE(janela->visible());
  const eng::Vec3i placa{32108, 32207, 7};
  const std::string texto = r.mundo->ler(placa);
  // An empty text would mean there was nothing to read on this tile, and the checks below would
  // prove nothing.
  ASSERT_FALSE(texto.empty());
  EXPECT_TRUE(janela->visible());
  EXPECT_EQ(AcessoTeste::titulo(*janela)->text(), r.mapa->nome_item_mapa(r.mundo->legivel_em(placa)));
  EXPECT_EQ(AcessoTeste::texto(*janela)->text(), texto);
  const ConsoleAbas::Linha& l = AcessoTeste::linhas(*r.hud_classico->console).back();
  EXPECT_EQ(l.t.rfind(AcessoTeste::titulo(*janela)->text() + ": ", 0), 0u) << l.t;
  EXPECT_TRUE(mesma_cor(l.c, ConsoleAbas::COR_LOOK));
  EXPECT_EQ(l.m, ConsoleAbas::A_DEFAULT | ConsoleAbas::A_SERVER);

  // Closing by the button has to end the reading in mundo as well as hide the window;
  // fechar_leitura below is the opposite direction.
  AcessoTeste::btn_fechar(*janela)->pressed.emit();
  EXPECT_FALSE(janela->visible());
  EXPECT_FALSE(r.mundo->leitura_aberta());
  r.mundo->ler(placa);
  r.mundo->fechar_leitura();
  EXPECT_FALSE(janela->visible());
}

TEST_F(MundoRaizTest, AFireFieldWritesItsDamageAndConditionLinesInTheirColours) {
  VeskMain& r = iniciar();
  const eng::Vec3i campo{32183, 32209, 9};  // a fire field of the island, outside any safe zone
  ASSERT_EQ(r.mapa->campo_no_tile(campo.x, campo.y, campo.z), 1492);
  const int hp = r.estado->hp;
  // With 20 life or less the blow would kill, and the exact subtraction below could not be
  // checked.
  ASSERT_GT(hp, 20);
  EXPECT_EQ(r.mundo->pisou_heroi(campo), 20);
  EXPECT_EQ(r.estado->hp, hp - 20);
  const auto& linhas = AcessoTeste::linhas(*r.hud_classico->console);
  ASSERT_GE(linhas.size(), 2u);
  // The damage line is written before the condition line, so it is the last but one.
  const ConsoleAbas::Linha& dano = linhas[linhas.size() - 2];
  const ConsoleAbas::Linha& aviso = linhas.back();
  EXPECT_EQ(dano.t, "Voce perdeu 20 de vida por um campo de fogo.");
  EXPECT_TRUE(mesma_cor(dano.c, ConsoleAbas::COR_DANO_RECEBIDO));
  EXPECT_EQ(aviso.t, "Voce esta queimando.");
  EXPECT_TRUE(mesma_cor(aviso.c, ConsoleAbas::COR_AVISO));
  for (const ConsoleAbas::Linha* l : {&dano, &aviso}) EXPECT_EQ(l->m, ConsoleAbas::A_DEFAULT | ConsoleAbas::A_SERVER);
}

}  // namespace
