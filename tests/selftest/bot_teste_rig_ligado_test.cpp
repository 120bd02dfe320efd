// The rigged figures phase with the rigged-characters switch on: the hero's steps, the monster
// row with the troll's three-timed blow and death, and the quadrupeds.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_player.h"
#include "engine/render/camera3d.h"
#include "engine/render/plane.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

const BonecoVesk* figura_de(const Criatura& c) {
  const auto* f = dynamic_cast<const BonecoFigura*>(c.node.get());
  return f && f->existe() ? f->boneco() : nullptr;
}

class RigLigadoTest : public BotTesteTest {
 protected:
  BotTeste& iniciar_rigado() {
    VeskMain& r = iniciar({"--bot", "--bot_fase=260", "--personagens_glb"});
    EXPECT_TRUE(ModelosGlb::personagens);
    return robo(r);
  }
  // Frames until the verifier reaches `etapa`, fails or leaves the phase; output is added.
  void ate_etapa(BotTeste& bot, int etapa, double limite) {
    ate_sair(bot, 260, limite, [&] { return AcessoTeste::rg_etapa(bot) >= etapa; });
  }
};

TEST_F(RigLigadoTest, TheHerosStepsAndTheCrowdsModelsPass) {
  BotTeste& bot = iniciar_rigado();
  ate_etapa(bot, 6, 15.0);
  ASSERT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::rg_etapa(bot), 6);
  EXPECT_EQ(raiz->player_node->rig->id, "heroi_paladin");
  EXPECT_NE(AcessoTeste::rg_info(bot).find(
                " | vocacoes [\"heroi_novato\", \"heroi_knight\", \"heroi_paladin\", \"heroi_druid\", "
                "\"heroi_sorcerer\"] | outfit Hunter f/m ok | bots=28 npcs="),
            std::string::npos)
      << AcessoTeste::rg_info(bot);
  for (const char* nota : {"\"Carlos:outfit_citizen_m\"", "\"Aldous:outfit_mage_m\"", "\"Zilda:base_humanoide_f\""})
    EXPECT_NE(AcessoTeste::rg_info(bot).find(nota), std::string::npos) << nota << " em " << AcessoTeste::rg_info(bot);
}

// Four rightly rigged NPCs are one too few: the others lose their figures just before the count.
TEST_F(RigLigadoTest, FourRiggedNpcsFailTheCrowdStep) {
  BotTeste& bot = iniciar_rigado();
  ate_etapa(bot, 5, 12.0);
  ASSERT_EQ(AcessoTeste::rg_etapa(bot), 5) << erros;
  int certos = 0;
  for (Criatura& c : raiz->bots->world_mobs) {
    const BonecoVesk* b = figura_de(c);
    if (!c.is_npc || !b || !b->usa_rig() || b->rig->modelo_id != RigPersonagem::id_npc(b->actor_name)) continue;
    if (++certos > 4) c.node.reset();
  }
  ASSERT_GT(certos, 4);
  ate_etapa(bot, 6, 1.0);
  EXPECT_EQ(erros, "BOT_FALHA fase 260: NPCs rigados: 4\n");
  EXPECT_EQ(AcessoTeste::rg_etapa(bot), 5);
}

// A walkable tile of the hero's floor whose figure centre lies on screen at `de` to `ate` metres
// from the camera, nearest the middle of the screen.
std::optional<eng::Vec3i> tile_a(VeskMain& r, const RigPersonagem& rig, float de, float ate) {
  const eng::Camera3D* cam = AcessoTeste::cam(r);
  const eng::Vec3i h = r.player_grid;
  std::optional<eng::Vec3i> melhor;
  float melhor_d = INFINITY;
  for (int dx = -20; dx <= 20; ++dx)
    for (int dy = -20; dy <= 20; ++dy) {
      const eng::Vec3i t{h.x + dx, h.y + dy, h.z};
      if ((dx == 0 && dy == 0) || !r.mapa->is_walkable(t.x, t.y, t.z)) continue;
      const eng::Vec3 ponto = MapaVesk::grid_to_world(t.x, t.y, t.z) + eng::Vec3(0, 0.5f * rig.altura, 0);
      const float d = glm::distance(ponto, cam->global_position());
      if (d < de || d > ate || !eng::sphere_in_frustum(ponto, 0.0f, cam->get_frustum())) continue;
      const float meio = glm::length(cam->unproject_position(ponto) - 0.5f * eng::Vec2(cam->viewport_size()));
      if (meio < melhor_d) {
        melhor_d = meio;
        melhor = t;
      }
    }
  return melhor;
}

void por_em(Criatura& c, eng::Vec3i t) {
  c.grid = t;
  c.node->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
}

struct Espacamento {
  const char* nome;
  double perto_s;        // time the NPC stands within the near band before it is put far
  int avancos_extras;    // advances added each frame, as a rig that never spaces would make
  const char* falha;     // expected failure line start, "" for none
};

const Espacamento ESPACAMENTOS[] = {
    {"cruza a faixa de 8 m", 1.5, 0, ""},
    {"longe avancando todo quadro", 0.0, 1, "BOT_FALHA fase 260: Animacao de NPC/bot de longe nao espacada: "},
};

// The thinning is judged over the window: a figure that walked in from the near band is spaced
// only from then on, and one far off that advances every frame still fails.
TEST_F(RigLigadoTest, FarAnimationThinningIsJudgedOverTheWholeWindow) {
  for (const Espacamento& caso : ESPACAMENTOS) {
    SCOPED_TRACE(caso.nome);
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_rigado();
    ate_etapa(bot, 6, 15.0);
    ASSERT_EQ(AcessoTeste::rg_etapa(bot), 6) << erros;
    Criatura* npc = nullptr;
    for (Criatura& c : raiz->bots->world_mobs) {
      const BonecoVesk* b = figura_de(c);
      if (c.is_npc && b && b->usa_rig()) npc = &c;
    }
    ASSERT_NE(npc, nullptr);
    RigPersonagem& rig = *figura_de(*npc)->rig;
    const auto perto = tile_a(*raiz, rig, 3.0f, 7.0f), longe = tile_a(*raiz, rig, 11.0f, 16.0f);
    ASSERT_TRUE(perto && longe);
    por_em(*npc, caso.perto_s > 0.0 ? *perto : *longe);
    ate_sair(bot, 260, caso.perto_s, [&] { return AcessoTeste::rg_etapa(bot) != 6; });
    por_em(*npc, *longe);
    ate_sair(bot, 260, 5.0, [&] {
      rig.avancos += caso.avancos_extras;
      return AcessoTeste::rg_etapa(bot) != 6;
    });
    // What the end of the window alone shows: a spaced figure with more advances than half of it.
    const int quadros = int(arvore->frame_count() - uint64_t(AcessoTeste::rg_q(bot)));
    EXPECT_TRUE(rig.intervalo > 1 && !rig.fora_da_tela && !rig.esta_longe) << rig.intervalo;
    EXPECT_GT(rig.avancos, quadros / 2 + 2);
    const std::string linha = bot_teste::linhas_falha(erros);
    if (*caso.falha) {
      EXPECT_EQ(linha.rfind(caso.falha, 0), 0u) << linha << erros;
      EXPECT_EQ(AcessoTeste::rg_etapa(bot), 6);
    } else {
      EXPECT_EQ(linha, "");
      EXPECT_EQ(AcessoTeste::rg_etapa(bot), 90);
      EXPECT_NE(saida.find("BOT_STEP_M11_7 rigado heroi_paladin ossos=65 "), std::string::npos) << saida;
    }
  }
}

TEST_F(RigLigadoTest, MonstersAndQuadrupedsStrikeReactAndDieBeforeTheirCorpses) {
  BotTeste& bot = iniciar_rigado();
  AcessoTeste::rg_etapa(bot) = 90;
  ate_sair(bot, 260, 60.0);
  const std::string& todas = saida;
  ASSERT_EQ(erros, "");
  EXPECT_NE(todas.find("BOT_STEP_M11_9 monstros rigados rigados=13/13 | golpe [\"attack_prep\", \"attack_hit\", "
                       "\"attack_recover\"] impacto_erro="),
            std::string::npos)
      << todas;
  EXPECT_NE(todas.find("BOT_STEP_M11_10 quadrupedes rigados olho_318="), std::string::npos) << todas;
  EXPECT_NE(todas.find(" | golpe 3 tempos ok | hit ok | ovelha death "), std::string::npos) << todas;
  EXPECT_NE(todas.find("BOT_OK fase 260 (M11.7)\n"), std::string::npos) << todas;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
}

TEST_F(RigLigadoTest, AStoppedIdleClipFailsTheStandingPose) {
  BotTeste& bot = iniciar_rigado();
  ate_etapa(bot, 1, 2.0);
  ASSERT_EQ(AcessoTeste::rg_etapa(bot), 1) << erros;
  raiz->player_node->rig->anim->stop();
  ate_etapa(bot, 2, 2.0);
  EXPECT_EQ(erros, "BOT_FALHA fase 260: Parado sem idle (idle)\n");
  EXPECT_EQ(AcessoTeste::rg_etapa(bot), 1);
}

TEST_F(RigLigadoTest, AQuadrupedThatNeverSniffsFailsAfterEightSeconds) {
  BotTeste& bot = iniciar_rigado();
  AcessoTeste::rg_etapa(bot) = 90;
  ate_etapa(bot, 98, 40.0);
  ASSERT_EQ(AcessoTeste::rg_etapa(bot), 98) << erros;
  BonecoVesk* cervo = AcessoTeste::rg_figura(bot, AcessoTeste::rgq(bot), 311);
  ASSERT_TRUE(cervo && cervo->rig);
  AcessoTeste::farejar_em(*cervo->rig) = 1000.0f;
  cervo->rig->tocar("idle");
  ate_etapa(bot, 99, 10.0);
  EXPECT_EQ(erros.rfind("BOT_FALHA fase 260: Quadrupede parado nao farejou em 8 s ({ ", 0), 0u) << erros;
  EXPECT_EQ(erros.find("311"), std::string::npos) << erros;
  EXPECT_EQ(AcessoTeste::rg_etapa(bot), 98);
}

}  // namespace
