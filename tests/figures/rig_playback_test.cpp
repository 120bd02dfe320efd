// Rig playback: the edge cases of locomotion, one-shots, the three-phase strike, freezes,
// distance stepping, counters and the hero's feet, as a table of scenarios.
#include <functional>

#include "engine/core/json.h"
#include "src/figures/medidor_rig.h"
#include "tests/figures/acesso_teste.h"
#include "tests/figures/rig_fixture.h"

namespace rig_teste {
namespace {

// Steps rigged characters frame by frame, at 60 frames a second, and checks the clip, speed and
// counters that each step leaves behind. The scenarios of the table share one scene tree and one
// camera, while each gets a character of its own that leaves the tree afterwards. Some tests after
// the table step the tree and call atualizar themselves, because they need two characters in one
// frame or a root that moves.
class Playback : public Rigs {
 public:
  // Frames until `pronto` holds, at most n; how many it took.
  int ate(RigPersonagem* r, int n, const std::function<bool()>& pronto, bool andando = false, float vel = 0.0f) {
    // The condition is tested before each frame, so a state that already holds returns 0 and steps
    // nothing.
    for (int i = 0; i < n; ++i) {
      if (pronto()) return i;
      quadros(r, 1, andando, vel);
    }
    // The loop never looks at the state after its last frame, so it is tested once more here. A
    // miss gives -1, which can't be confused with success at frame 0.
    return pronto() ? n : -1;
  }
};

struct Cenario {
  const char* nome;
  const char* chave;
  bool heroi;
  // Must return void: a failed ASSERT inside leaves only this function, so the loop below still
  // removes the character and puts the camera back.
  std::function<void(Playback&, RigPersonagem*)> rodar;
};

TEST_F(Playback, EdgeCases) {
  const Cenario cenarios[] = {
      {"sniff after the drawn delay, for 3.5 s", "304_npc", false,
       [](Playback& f, RigPersonagem* r) {
         // Replaces the drawn delay by 0.3 s, about 18 frames. After 10 frames the character is
         // still idle, after 25 it sniffs. A 3.5 s sniff lasts 210 frames and so ends near frame
         // 228, between the checks at frames 205 and 245.
         AcessoTeste::farejar_em(*r) = 0.3f;
         f.quadros(r, 10);
         EXPECT_EQ(r->anim_atual, "idle");
         f.quadros(r, 15);
         EXPECT_EQ(r->anim_atual, "farejar");
         f.quadros(r, 60 * 3);
         EXPECT_EQ(r->anim_atual, "farejar");
         f.quadros(r, 40);
         EXPECT_EQ(r->anim_atual, "idle");
         // The end of the sniff has left a new wait here, not the spent 0.3 s.
         EXPECT_GE(AcessoTeste::farejar_em(*r), 5.0f);
         EXPECT_LE(AcessoTeste::farejar_em(*r), 11.0f);
       }},
      {"stop grace without a fixed speed", "outfit_citizen_m_npc", false,
       [](Playback& f, RigPersonagem* r) {
         f.quadros(r, 10, true, 1.0f);
         EXPECT_EQ(r->anim_atual, "walk");
         // Three frames are 0.05 s and six are 0.1 s, so the grace has to end between the two
         // checks.
         f.quadros(r, 3, false, 0.0f);
         EXPECT_EQ(r->anim_atual, "walk") << "0.05 s after stopping";
         f.quadros(r, 3, false, 0.0f);
         EXPECT_EQ(r->anim_atual, "idle");
       }},
      {"a fixed speed walks and stops at once", "heroi_paladin", true,
       [](Playback& f, RigPersonagem* r) {
         // With this flag set there is no grace: a single frame without movement already gives
         // idle.
         r->vel_direta = true;
         f.quadros(r, 1, true, 2.0f);
         EXPECT_EQ(r->anim_atual, "walk");
         // The clip runs at the ratio of real speed to vel_walk, so a character moving at exactly
         // vel_walk plays it at 1.
         EXPECT_NEAR(r->anim->speed_scale, 2.0f / r->vel_walk, 1e-4f);
         f.quadros(r, 1, false, 0.0f);
         EXPECT_EQ(r->anim_atual, "idle");
       }},
      {"three phases land the impact on the damage", "302_npc", false,
       [](Playback& f, RigPersonagem* r) {
         for (float dur : {0.5f, 0.7f, 1.2f}) {
           r->cancelar_golpe();
           // Cancelling leaves a recovery as it is, so the phase is also cleared by hand.
           // Otherwise a round that ended badly would spoil the wind-up of the next.
           r->tres.clear();
           f.quadros(r, 40);
           ASSERT_TRUE(r->preparar_golpe(dur));
           EXPECT_EQ(r->tres, "prep");
           // The creature deals the damage dur seconds after the wind-up began.
           f.quadros(r, int(std::round(dur * 60.0f)));
           // Read just before the strike, because the counter runs on over all three durations.
           const int golpes = r->golpes_tres;
           ASSERT_TRUE(r->recuperar(0.5f));
           EXPECT_EQ(r->golpes_tres, golpes + 1);
           // 70 ms is a little over four frames of 16.7 ms.
           EXPECT_LE(std::abs(r->impacto_erro_ms), 70) << dur;
           f.ate(r, 120, [&] { return r->tres == "rec"; });
           // Compared as a whole, so the log has to start afresh with each wind-up; entries kept
           // from the 0.5 s round would fail the 0.7 s one.
           EXPECT_EQ(r->tres_log, (std::vector<std::string>{"attack_prep", "attack_hit", "attack_recover"})) << dur;
           f.ate(r, 120, [&] { return r->tres.empty(); });
           EXPECT_EQ(r->tres, "");
         }
       }},
      {"a strike during the wind-up starts the impact at once", "302_npc", false,
       [](Playback& f, RigPersonagem* r) {
         ASSERT_TRUE(r->preparar_golpe(0.7f));
         // Five frames are about 0.08 s of a 0.7 s wind-up, so the strike arrives far too early
         // for the impact to be reached by waiting.
         f.quadros(r, 5);
         ASSERT_TRUE(r->recuperar(0.5f));
         EXPECT_EQ(r->tres_log[1], "attack_hit");
         EXPECT_EQ(r->tres, "hit_rec");
         f.ate(r, 60, [&] { return r->tres == "rec"; });
         r->cancelar_golpe();
         EXPECT_EQ(r->tres, "rec") << "cancelling in the recovery changes nothing";
         // Once in recovery there is no strike left to land, so a second call is refused.
         EXPECT_FALSE(r->recuperar(0.5f));
       }},
      {"a hit plays only as the hit one-shot", "302_npc", false,
       [](Playback& f, RigPersonagem* r) {
         r->levar_golpe();
         EXPECT_EQ(r->anim->current_animation(), "hit");
         // 0.2 s into the clip, so that a restart shows as a smaller position.
         f.quadros(r, 12);
         const float pos = r->anim->current_animation_position();
         r->levar_golpe();
         EXPECT_LT(r->anim->current_animation_position(), pos) << "a second hit restarts it";
         // Lets the hit one-shot run out before the wind-up begins.
         f.quadros(r, 40);
         r->preparar_golpe(0.7f);
         r->levar_golpe();
         EXPECT_EQ(r->anim->current_animation(), "attack_prep") << "no hit clip in an attack phase";
         r->cancelar_golpe();
         f.quadros(r, 2);
         r->morrer(2.0f);
         r->levar_golpe();
         EXPECT_EQ(r->anim->current_animation(), "death");
       }},
      {"death is held and fits its limit", "302_npc", false,
       [](Playback& f, RigPersonagem* r) {
         // A 3 s death clip in this character's own library.
         auto lib = std::make_shared<eng::AnimationLibrary>();
         for (const std::string& n : r->anim->get_animation_library("")->animation_names())
           lib->add_animation(n, r->anim->get_animation(n));
         // A copy of the clip itself, so that stretching its keys leaves the one in the first
         // library untouched.
         auto longa = std::make_shared<eng::Animation>(*r->anim->get_animation("death"));
         // Each key is scaled by 3 / length: one at the old end lands on 3 s, one halfway on 1.5
         // s. The old length is read through the player, so the new library may be added only
         // after this loop.
         for (auto& tr : longa->tracks)
           for (float& t : tr.times) t *= 3.0f / r->anim->get_animation("death")->length;
         longa->length = 3.0f;
         lib->add_animation("death", longa);
         r->anim->add_animation_library("", lib);
         ASSERT_TRUE(r->morrer(2.0f));
         EXPECT_FLOAT_EQ(r->dur_morte, 2.0f);
         // 3 s of clip in a limit of 2 s gives 3 / 2 = 1.5.
         EXPECT_FLOAT_EQ(r->anim->speed_scale, 1.5f);
         // The clip ends after 2 s of these 3, so the last second shows that the final pose is
         // held.
         f.quadros(r, 60 * 3);
         EXPECT_EQ(r->anim->current_animation(), "death");
         EXPECT_FLOAT_EQ(r->anim->current_animation_position(), 3.0f);
         r->reviver();
         f.quadros(r, 1);
         EXPECT_EQ(r->anim_atual, "idle");
       }},
      {"hit-stop keeps the first speed", "302_npc", false,
       [](Playback& f, RigPersonagem* r) {
         r->congelar(false);
         EXPECT_FLOAT_EQ(r->anim->speed_scale, 1.0f);
         r->morrer(0.5f);
         const float s = r->anim->speed_scale;
         r->congelar(true);
         // The second freeze finds the speed at 0. If it stored that value, the release below
         // would bring back 0 and the character would stay frozen.
         r->congelar(true);
         EXPECT_EQ(r->anim->speed_scale, 0.0f);
         const float pos = r->anim->current_animation_position();
         f.quadros(r, 10);
         EXPECT_EQ(r->anim->current_animation_position(), pos);
         r->congelar(false);
         EXPECT_FLOAT_EQ(r->anim->speed_scale, s);
       }},
      {"a far light character swaps to its far mesh and stops", "outfit_mage_m_npc", false,
       [](Playback& f, RigPersonagem* r) {
         ASSERT_TRUE(r->longe_mi);
         EXPECT_EQ(r->longe_mi->name(), "Longe");
         f.cam->look_at_from_position({0, 1.5f, 30.0f}, {0, 1.0f, 0});
         f.quadros(r, 20);
         EXPECT_TRUE(r->esta_longe);
         EXPECT_TRUE(r->longe_mi->visible());
         EXPECT_FALSE(r->modelo->visible());
         // Taken only after the swap, so that the 30 frames that follow must add no animation step
         // at all.
         const int av = r->avancos;
         f.quadros(r, 30);
         EXPECT_EQ(r->avancos, av);
         EXPECT_EQ(r->modo(), "longe");
         f.cam->look_at_from_position({0, 1.5f, 5.0f}, {0, 1.0f, 0});
         f.quadros(r, 20);
         EXPECT_FALSE(r->esta_longe);
         EXPECT_TRUE(r->modelo->visible());
         EXPECT_GT(r->avancos, av);
       }},
      {"the hero never swaps and off screen stops only others", "heroi_paladin", true,
       [](Playback& f, RigPersonagem* r) {
         // The camera stands 40 m from the origin and looks away from it, so distance and being
         // off screen would both apply to another character.
         f.cam->look_at_from_position({0, 1.5f, 40.0f}, {0, 1.0f, 80.0f});
         f.quadros(r, 20);
         const int av = r->avancos;
         f.quadros(r, 10);
         EXPECT_EQ(r->avancos, av + 10);
         EXPECT_FALSE(r->esta_longe);
         EXPECT_EQ(r->intervalo, 1);
       }},
      {"stepping by distance hands the skipped time on", "outfit_citizen_f_npc", false,
       [](Playback& f, RigPersonagem* r) {
         f.cam->look_at_from_position({0, 1.5f, 15.0f}, {0, 1.0f, 0});
         f.quadros(r, 30);
         ASSERT_EQ(r->intervalo, 2);
         const int av = r->avancos;
         f.quadros(r, 60, true, 1.0f);
         // At interval 2, 60 frames give 30 steps; the margin of one covers where in the interval
         // the count starts.
         EXPECT_NEAR(r->avancos - av, 30, 1);
         f.cam->look_at_from_position({0, 1.5f, 23.0f}, {0, 1.0f, 0});
         f.quadros(r, 30);
         EXPECT_EQ(r->intervalo, 3);
         // Near again, but with its back to the character: being off screen decides the mode here,
         // not distance.
         f.cam->look_at_from_position({0, 1.5f, 5.0f}, {0, 1.0f, 80.0f});
         f.quadros(r, 30);
         EXPECT_TRUE(r->fora_da_tela);
         EXPECT_EQ(r->modo(), "fora");
       }},
      {"one step sound per landing", "heroi_paladin", true,
       [](Playback& f, RigPersonagem* r) {
         int sons = 0;
         r->pisou = [&](bool correndo) {
           ++sons;
           EXPECT_FALSE(correndo);
         };
         EXPECT_TRUE(r->passo_pelo_pe());
         r->vel_direta = true;
         // At vel_walk the clip plays at its own speed. Three to five landings in 2 s, two a
         // cycle, mean a cycle of about 0.8 to 1.3 s.
         f.quadros(r, 60 * 2, true, r->vel_walk);
         EXPECT_EQ(sons, r->pisadas);
         EXPECT_GE(r->pisadas, 3);
         EXPECT_LE(r->pisadas, 5) << "two landings a cycle";
       }},
  };
  for (const Cenario& c : cenarios) {
    SCOPED_TRACE(c.nome);
    RigPersonagem* r = criar(c.chave, c.heroi);
    ASSERT_TRUE(r);
    c.rodar(*this, r);
    tree.root()->remove_child(r);
    // Several scenarios move the camera, and its distance and direction decide the far mesh and
    // the step interval of the next character.
    cam->look_at_from_position({0, 1.5f, 5.0f}, {0, 1.0f, 0});
  }
}

TEST_F(Playback, CountersFollowModesAndLeavingTheTree) {
  RigPersonagem* a = criar("outfit_citizen_m_npc");
  RigPersonagem* b = criar("outfit_citizen_f_npc");
  b->set_position({0, 0, -40});
  for (int i = 0; i < 20; ++i) {
    tree.process_frame(1.0 / 60.0);
    a->atualizar(1.0 / 60.0, false, 0, 0);
    b->atualizar(1.0 / 60.0, false, 0, 0);
  }
  // conta() is static and shared by all characters, so a count of exactly 1 also needs those of
  // earlier tests to be gone.
  EXPECT_EQ(RigPersonagem::conta()["animando"], 1);
  EXPECT_EQ(RigPersonagem::conta()["longe"], 1);
  // No frame runs after this, so leaving the tree must itself take the character out of its count.
  tree.root()->remove_child(b);
  EXPECT_EQ(RigPersonagem::conta()["longe"], 0);
  EXPECT_EQ(RigPersonagem::conta()["animando"], 1);
}

// The hero walking faster than 3 m/s keeps its planted toe still in the world.
TEST_F(Playback, PlantedToeDoesNotSlide) {
  RigPersonagem* r = criar("heroi_paladin", true);
  r->vel_direta = true;
  const float v = 3.2f;
  const double dt = 1.0 / 60.0;
  double desliza = 0.0, sinal = 0.0;
  int n = 0;
  eng::Vec3 pe_ant(INFINITY);
  int lado_ant = -1;
  for (int q = 0; q < 180; ++q) {
    // The root moves 3.2 / 60, about 0.053 m, a frame; a planted toe has to move back by as much
    // within the body to stay still.
    r->set_position(r->position() + eng::Vec3(0, 0, v * float(dt)));
    tree.process_frame(dt);
    r->atualizar(dt, true, v, 0.0f);
    const eng::Vec3 e = osso_mundo(r, "mixamorig_LeftToeBase"), d = osso_mundo(r, "mixamorig_RightToeBase");
    // The lower toe counts as the planted one.
    const int lado = e.y <= d.y ? 0 : 1;
    const eng::Vec3 pe = lado == 0 ? e : d;
    // The first half second is left out while the walk starts. The foot must also be the same as
    // in the last frame, or the gap between the two feet would be counted as sliding.
    if (q > 30 && pe.y - r->global_position().y < 0.045f && lado == lado_ant && std::isfinite(pe_ant.x)) {
      const eng::Vec2 mov(pe.x - pe_ant.x, pe.z - pe_ant.z);
      desliza += double(glm::length(mov)) / dt;
      // mov.y holds the world z, the walking direction. Its sign is kept here, while the sum above
      // adds lengths that can't cancel out.
      sinal += double(mov.y) / dt;
      ++n;
    }
    pe_ant = pe;
    lado_ant = lado;
  }
  // Also keeps the divisions below from a zero count.
  ASSERT_GE(n, 5);
  // At most 0.8 m/s on average; a foot that didn't work against the movement would slide at the
  // full 3.2.
  EXPECT_LT(desliza / n, 0.25 * v);
  EXPECT_LT(std::abs(sinal / n), 0.35 * v);
}

TEST_F(Playback, StrikeModifierFollowsTheSwingCurve) {
  struct Ponto {
    float t, a, b;
  };
  // Before the start and after the end both values are 0. The values at 0.05 are half of those at
  // 0.1, the sample with the largest swing.
  const Ponto pontos[] = {{-1.0f, 0, 0}, {0.05f, -1.15f, -0.06f}, {0.1f, -2.3f, -0.12f}, {0.16f, -1.375f, 0.05f},
                          {0.32f, -0.225f, 0.11f}, {0.5f, 0, 0}};
  for (const Ponto& p : pontos) {
    const auto [a, b] = GolpeRig::curva(p.t);
    EXPECT_NEAR(a, p.a, 1e-4f) << p.t;
    EXPECT_NEAR(b, p.b, 1e-4f) << p.t;
  }
  // A model whose attack clip is blocked draws the procedural strike instead.
  RigPersonagem* r = criar("heroi_paladin", true);
  // Blocking "attack" brings in the procedural strike, and blocking "cast" is why conjurar returns
  // false at the end.
  r->bloqueados = {"attack", "cast"};
  const int ombro = r->skel->find_bone("mixamorig_RightArm");
  r->golpe_t(0.0f);
  quadros(r, 1);
  r->golpe_t(0.1f);
  quadros(r, 1);
  ASSERT_TRUE(r->golpe->active);
  const eng::Vec3 braco = r->skel->bone_global_pose(ombro).basis * eng::Vec3(0, -1, 0);
  EXPECT_GT(braco.y, 0.3f) << "the arm is raised over the shoulder";
  EXPECT_FALSE(r->conjurar());
}

TEST_F(Playback, MedidorRigAveragesItsWindowAndPrintsOnce) {
  // Constant times, so the printed averages must equal them exactly.
  const MedidorRig::Tempos cada{2.0, 4.0, 0.0};
  int ligado = 0;
  auto* m = tree.root()->make_child<MedidorRig>([&] { ++ligado; }, [&] { return cada; });
  EXPECT_EQ(ligado, 1) << "entering the tree switches the measurement on";
  testing::internal::CaptureStdout();
  for (int i = 0; i < 400; ++i) tree.process_frame(1.0 / 60.0);
  const std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(m->impresso());
  // The window holds 3.8 * 60 = 228 frames, although 400 are stepped.
  EXPECT_NEAR(m->quadros(), int(3.8 * 60), 2);
  EXPECT_EQ(saida.find("RIG_TEMPO"), saida.rfind("RIG_TEMPO")) << "printed once";
  // A frame of 1/60 s is 16.67 ms, and the counts are 0 because this test creates no character.
  EXPECT_NE(saida.find("processo_ms=2.00 render_cpu_ms=4.00 render_gpu_ms=0.00 quadro_ms=16.67 "
                       "conta={\"animando\":0,\"fora\":0,\"longe\":0}"),
            std::string::npos)
      << saida;
  EXPECT_EQ(ligado, 1);
  // With no frames measured the averages must print as 0.00 instead of dividing by zero.
  MedidorRig vazio({}, [] { return MedidorRig::Tempos{}; });
  EXPECT_NE(vazio.linha().find("quadros=0 processo_ms=0.00 render_cpu_ms=0.00 render_gpu_ms=0.00 quadro_ms=0.00"),
            std::string::npos);
}

}  // namespace
}  // namespace rig_teste
