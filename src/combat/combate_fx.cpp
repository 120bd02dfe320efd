// Blow timing: swing, melee contact or projectile flight, then the impact and its callback.
#include "src/combat/combate_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/sfx.h"

namespace {
constexpr float ALTURA_SAIDA = 1.15f;
constexpr float ALTURA_MIRA = 0.55f;
constexpr float ALTURA_IMPACTO = 0.6f;
constexpr float RECUO_IMPACTO = 0.2f;
const eng::Color COR_ERROU{1.5f, 1.5f, 1.55f};
const eng::Color COR_BLOQUEOU{1.15f, 1.45f, 2.0f};

eng::Vec3 cima(float h) { return {0.0f, h, 0.0f}; }
}  // namespace

CombateFx::CombateFx() : eng::Node("CombateFx") {}

// The sound player and effects root are kept as plain pointers that this class does not own, so
// they must outlive it or be set to null; later uses test for null.
void CombateFx::setup(Sfx* p_sfx, Tremor p_tremer, std::shared_ptr<FiguraCombate> p_heroi, eng::Node* p_root) {
  sfx = p_sfx;
  tremer = std::move(p_tremer);
  heroi = std::move(p_heroi);
  _fx_root = p_root;
}

std::string CombateFx::projetil_de(const std::string& voc) {
  if (voc == "paladin") return "arrow";
  if (voc == "druid") return "magia_natureza";
  if (voc == "sorcerer") return "magia_fogo";
  return "";
}

std::string CombateFx::sortear_resultado(eng::Pcg32& rng, double chance_miss, double chance_block) {
  double r = rng.randf();
  if (r < chance_miss) return "miss";
  if (r < chance_miss + chance_block) return "block";
  return "hit";
}

std::string CombateFx::material_do_alvo(const FiguraCombate& alvo) {
  const std::string s = alvo.shape();
  if (s == "skeleton") return "osso";
  if (s == "insect" || s == "spider") return "madeira";
  return "carne";
}

eng::Color CombateFx::cor_sangue(const FiguraCombate& alvo) {
  const std::string s = alvo.shape();
  if (s == "skeleton") return {0.9f, 0.88f, 0.78f};
  if (s == "insect" || s == "spider") return {0.45f, 0.8f, 0.2f};
  if (s == "blob") return {0.4f, 0.75f, 0.95f};
  return {0.78f, 0.06f, 0.08f};
}

// Flight time in seconds grows with distance between two limits: 5 m gives 0.275, 1 m is raised to
// 0.16 and 10 m is cut to 0.42.
double CombateFx::tempo_voo(float d) { return std::clamp(0.055 * d, 0.16, 0.42); }

// Arrows and spears fly in a higher arc than spells: over 5 m they rise 0.6 against 0.25.
float CombateFx::altura_arco(const std::string& tipo, float d) {
  if (tipo == "arrow" || tipo == "spear") return std::clamp(0.12f * d, 0.15f, 0.9f);
  return std::clamp(0.05f * d, 0.05f, 0.35f);
}

// Without a living hero nothing counts as near, which also silences the sounds that depend on it.
bool CombateFx::_perto_do_heroi(const FiguraCombate& f) const {
  return heroi && heroi->existe() && glm::length(f.posicao() - heroi->posicao()) < PERTO_HEROI_M;
}

// Outside a scene tree there are no timers, so fn runs at once, before this call returns. Callers
// must not rely on the delay.
void CombateFx::_depois(double s, std::function<void()> fn) {
  if (!tree()) {
    fn();
    return;
  }
  tree()->create_timer(s)->timeout.connect(this, std::move(fn));
}

// Starts a blow whose result and damage are already decided. Every exit of the launch and impact
// steps calls ao_impacto if it is set, so the caller's follow-up is not lost when a figure
// disappears midway.
void CombateFx::golpe(std::shared_ptr<FiguraCombate> atacante, std::shared_ptr<FiguraCombate> alvo,
                      const std::string& resultado, int dmg, const std::string& projetil, Impacto ao_impacto) {
  if (!atacante || !atacante->existe() || !alvo || !alvo->existe()) {
    if (ao_impacto) ao_impacto();
    return;
  }
  // The shared Golpe holds both figures until the delayed steps have run, but they may have ceased
  // to exist in the game by then, so each step asks existe() again.
  auto g = std::make_shared<Golpe>(Golpe{atacante, alvo, resultado, dmg, projetil, std::move(ao_impacto)});
  // An attack animation already playing is not restarted, and contact then uses its own delay.
  const bool em_curso = atacante->atacando();
  if (!em_curso) atacante->trigger_attack();
  if (!projetil.empty()) {
    _depois(ATRASO_LANCE, [this, g] { _lancar(g); });
    return;
  }
  if (sfx && (atacante->visivel() || alvo->visivel()) && _perto_do_heroi(*atacante)) {
    sfx->play_3d("whoosh", atacante->posicao() + cima(1.0f), -2.0f);
  }
  _depois(em_curso ? SNAP_EM_CURSO : SNAP_MELEE, [this, g] { _impacto(*g); });
}

void CombateFx::_lancar(std::shared_ptr<Golpe> g) {
  if (!g->atacante->existe() || !g->alvo->existe()) {
    if (g->ao_impacto) g->ao_impacto();
    return;
  }
  ++projeteis_lancados;
  const eng::Vec3 p0 = g->atacante->posicao() + cima(ALTURA_SAIDA);
  const eng::Vec3 p1 = g->alvo->posicao() + cima(ALTURA_MIRA);
  const float d = glm::length(p1 - p0);
  const double voo = tempo_voo(d);
  const float h = altura_arco(g->projetil, d);
  eng::Ref<eng::Node3D> modelo;
  if (_fx_root) {
    std::unique_ptr<eng::Node3D> m = _criar_projetil(g->projetil);
    // Visibility is decided once at launch, and one visible end is enough, so a shot to or from a
    // hidden figure still shows.
    m->set_visible(g->atacante->visivel_na_arvore() || g->alvo->visivel_na_arvore());
    m->set_position(p0);
    modelo = _fx_root->add_child(std::move(m));
  }
  if (sfx && g->atacante->visivel() && _perto_do_heroi(*g->atacante)) {
    sfx->play_3d("whoosh", p0, -3.0f, g->projetil == "arrow" ? 1.3f : 0.75f);
  }
  // The aim point is shared by the two lambdas below, so each update made in voar bends the path
  // that ponto computes.
  auto mira = std::make_shared<eng::Vec3>(p1);
  auto ponto = [p0, h, mira](double t) {
    // A straight line plus a parabola that is zero at both ends and peaks at h halfway: with h =
    // 0.6 it adds 0.45 at t = 0.25 and 0.6 at t = 0.5.
    return p0 + (*mira - p0) * float(t) + cima(4.0f * h * float(t * (1.0 - t)));
  };
  auto voar = [g, modelo, mira, ponto](const double& t) {
    // Follows a moving target. If it ceases to exist, the projectile flies on to the last known
    // point.
    if (g->alvo->existe()) *mira = g->alvo->posicao() + cima(ALTURA_MIRA);
    eng::Node3D* n = modelo.get();
    if (!n) return;
    eng::Vec3 p = ponto(t), frente = ponto(std::min(t + 0.05, 1.0));
    n->set_position(p);
    // At t = 1 the point ahead equals the position, and look_at would have no direction to use.
    if (glm::length(frente - p) > 0.001f) n->look_at(frente);
  };
  auto fim = [this, g, modelo] {
    if (eng::Node3D* n = modelo.get()) n->queue_free();
    _impacto(*g);
  };
  if (!tree()) {
    // With no tree to run a tween, the flight jumps to its end and the impact follows at once.
    voar(1.0);
    fim();
    return;
  }
  auto tw = create_tween();
  tw->tween_property<double>(this, [] { return 0.0; }, voar, 1.0, voo);
  tw->tween_callback(fim, this);
}

void CombateFx::_impacto(const Golpe& g) {
  if (!g.alvo->existe()) {
    if (g.ao_impacto) g.ao_impacto();
    return;
  }
  // Impacts are counted before the visibility test, so the totals include blows nobody sees.
  ++impactos[g.resultado];
  if (!g.alvo->visivel_na_arvore()) {
    if (g.ao_impacto) g.ao_impacto();
    return;
  }
  // Default direction, used when the attacker is gone or stands on the same spot, where
  // normalizing a near-zero vector would give garbage.
  eng::Vec3 dir{0.0f, 0.0f, 1.0f};
  if (g.atacante->existe()) {
    eng::Vec3 v = g.alvo->posicao() - g.atacante->posicao();
    v.y = 0.0f;
    if (glm::length(v) > 0.01f) dir = glm::normalize(v);
  }
  // The effect point is pulled back 0.2 towards the attacker, so it appears on the side that was
  // struck.
  const eng::Vec3 ponto = g.alvo->posicao() + cima(ALTURA_IMPACTO) - dir * RECUO_IMPACTO;
  const bool audivel = g.alvo->visivel() && _perto_do_heroi(*g.alvo);
  // Effects run before the callback, so they read the target as it was before the caller applies
  // any consequences.
  _efeitos(g, dir, ponto, audivel);
  if (g.ao_impacto) g.ao_impacto();
}

// Shows one of three outcomes. The target is known to exist here, but the attacker may be gone and
// is then null. A miss gives dust, text and sound without hit stop, knockback or shake.
void CombateFx::_efeitos(const Golpe& g, eng::Vec3 dir, eng::Vec3 ponto, bool audivel) {
  FiguraCombate& alvo = *g.alvo;
  FiguraCombate* atacante = g.atacante->existe() ? g.atacante.get() : nullptr;
  const bool com_heroi = heroi && (g.alvo == heroi || g.atacante == heroi);
  if (g.resultado == "miss") {
    _burst(ponto, dir, {0.72f, 0.72f, 0.7f}, 10, 0.9f, 0.45f, 0.09f);
    if (alvo.visivel()) alvo.texto_flutuante("errou", COR_ERROU);
    if (audivel && sfx) sfx->play_3d("puff", ponto, 0.0f);
    return;
  }
  if (g.resultado == "block") {
    if (atacante) atacante->hit_stop(HITSTOP_BLOCK, true);
    alvo.hit_stop(HITSTOP_BLOCK, false);
    // The sparks fly back along -dir towards the attacker, while the knockback pushes the target
    // away.
    _burst(ponto, -dir, {1.0f, 0.86f, 0.25f}, 14, 3.4f, 0.28f, 0.05f, true);
    alvo.knockback(dir, 0.15f);
    if (alvo.visivel()) alvo.texto_flutuante("bloqueou", COR_BLOQUEOU);
    if (audivel && sfx) {
      const std::string s = alvo.shape();
      bool metal = alvo.eh_jogador() || s == "skeleton" || s == "brute" || s == "horned";
      sfx->golpe(metal ? "metal" : "madeira", ponto, false);
    }
    if (com_heroi && tremer) tremer(dir, 0.05f);
    return;
  }
  // Strength is the share of maximum health times three, limited to 0..1, so a third of the health
  // already gives full effect. 10 damage on 100 health gives 0.3, a knockback of 0.45 and a shake
  // of 0.084. The max with 1 prevents division by zero.
  const float s = std::clamp(float(g.dmg) / float(std::max(1, alvo.max_hp())) * 3.0f, 0.0f, 1.0f);
  if (atacante) atacante->hit_stop(HITSTOP, true);
  alvo.hit_stop(HITSTOP, false);
  alvo.flash_white();
  alvo.trigger_hit();
  alvo.knockback(dir, 0.3f + 0.5f * s);
  _burst(ponto, dir, cor_sangue(alvo), 16, 2.6f, 0.5f, 0.06f);
  if (g.projetil == "magia_fogo") _burst(ponto, cima(1.0f), {1.0f, 0.55f, 0.12f}, 18, 2.0f, 0.4f, 0.07f, true);
  if (g.projetil == "magia_natureza") _burst(ponto, cima(1.0f), {0.35f, 1.0f, 0.45f}, 18, 1.8f, 0.45f, 0.07f, true);
  if (alvo.visivel()) {
    alvo.texto_flutuante(eng::format("-%d", g.dmg), g.alvo == heroi ? COR_DANO_HEROI : COR_DANO);
  }
  if (audivel && sfx) {
    sfx->golpe(material_do_alvo(alvo), ponto, s > 0.6f);
    if (!alvo.eh_jogador() && !alvo.eh_npc() && alvo.tipo_id() >= 300) sfx->bicho(alvo.tipo_id(), "dor", ponto, -2.0f);
  }
  if (com_heroi && tremer) tremer(dir, 0.06f + 0.08f * s);
}
