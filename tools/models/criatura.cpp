/*
 * Turns a FormaCriatura into bones, a coloured mesh and sampled clips, following one of three body
 * plans chosen by tipo. The constructor lays down the bones; corpo() then places primitives at
 * their global rest positions and ties each to a single bone, and clipes() poses the same bones by
 * name. They share f_ for proportions and esq_ for bones, so a renamed bone has to change in each
 * of them. Neither field changes after construction. medir() expects a mesh from corpo(), since it
 * picks out head vertices by bone index.
 */
#include "tools/models/criatura.h"

#include <cmath>

#include "tools/models/pose.h"

namespace modelos {

namespace {
constexpr float PI = 3.14159265358979f;
const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
// Eases from 0 to 1 with no slope at either end; 0.25 gives 0.156 and 0.5 gives 0.5. The clamp
// lets callers run past the end: a death pose asks for t / 0.8 in a clip of 1 s, so the last 0.2 s
// hold the final pose.
float suave(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
// Rises from 0 to 1 over [0, a] and falls back over [b, 1] (t in 0..1).
float envelope(float t, float a, float b) { return t < a ? suave(t / a) : (t > b ? 1.0f - suave((t - b) / (1.0f - b)) : 1.0f); }
// The order carries meaning: even entries sit on +x and odd ones on -x, the first two hang from
// "Peito" and the rest from "Quadril", and the walk pairs entries 0 and 3 against 1 and 2.
const char* const PATAS[] = {"PataFE", "PataFD", "PataTE", "PataTD"};
// Seconds in one walk cycle, and the share of it that a foot spends on the ground. vel_walk() and
// the walk clip both use them, which keeps ground speed and foot motion in step.
constexpr float CICLO_QUADRUPEDE = 0.8f, APOIO_QUADRUPEDE = 0.55f;
}  // namespace

// Each builder adds its root bone first, so bone 0 is the root; clipes() depends on that when it
// moves or turns index 0.
Criatura::Criatura(const FormaCriatura& f) : f_(f) {
  if (f.tipo == FormaCriatura::Tipo::Quadrupede) quadrupede();
  else if (f.tipo == FormaCriatura::Tipo::Serpente) serpente();
  else voador();
}

void Criatura::quadrupede() {
  float c = f_.comprimento, h = f_.pernas, w = f_.grossura * 0.7f;
  add("Quadril", "", {0, h, -0.4f * c});
  add("Coluna", "Quadril", {0, 0, 0.4f * c});
  add("Peito", "Coluna", {0, 0, 0.4f * c});
  add("Pescoco", "Peito", {0, f_.pescoco * 0.6f, 0.1f * c});
  add("Cabeca", "Pescoco", {0, f_.pescoco * 0.4f, f_.pescoco * 0.5f});
  add("Cabeca_Fim", "Cabeca", {0, 0, f_.cabeca * 2.0f});
  add("Cauda", "Quadril", {0, 0.05f, -0.1f * c});
  // Two equal segments leave the foot bone 0.04 above the ground, as the spine bones all lie at
  // height h. With h = 0.5, seg is 0.23 and the foot rests at 0.5 - 0.46 = 0.04. clipes() repeats
  // this formula for its leg solver, so change both together.
  float seg = (h - 0.04f) * 0.5f;
  for (int p = 0; p < 4; ++p) {
    std::string n = PATAS[p];
    float lado = (p % 2 == 0) ? 1.0f : -1.0f;
    add(n + "1", p < 2 ? "Peito" : "Quadril", {lado * w, 0, 0});
    add(n + "2", n + "1", {0, -seg, 0});
    add(n + "3", n + "2", {0, -seg, 0});
  }
}

// The chain runs from tail to head: nine steps of c / 9 carry it from z = -0.5c to +0.5c. Here
// pernas is the body radius, so the bones rest at r and the belly near the ground.
void Criatura::serpente() {
  float c = f_.comprimento, r = f_.pernas;
  add("Cauda", "", {0, r, -0.5f * c});
  std::string pai = "Cauda";
  for (int i = 1; i <= 8; ++i) {
    std::string n = "Corpo" + std::to_string(i);
    add(n, pai, {0, 0, c / 9.0f});
    pai = n;
  }
  add("Cabeca", pai, {0, 0.02f, c / 9.0f});
  add("Cabeca_Fim", "Cabeca", {0, 0, f_.cabeca * 2.0f});
}

void Criatura::voador() {
  // Hover height grows with wingspan: pernas = 0.5 puts the body at 0.8.
  float h = f_.pernas * 0.6f + 0.5f;
  add("Corpo", "", {0, h, 0});
  add("Cabeca", "Corpo", {0, f_.grossura * 0.8f, f_.grossura * 0.9f});
  add("Cabeca_Fim", "Cabeca", {0, f_.cabeca, f_.cabeca});
  for (int lado = 0; lado < 2; ++lado) {
    std::string L = lado == 0 ? "E" : "D";
    float s = lado == 0 ? 1.0f : -1.0f;
    add("Asa" + L + "1", "Corpo", {s * f_.grossura * 0.8f, 0.05f, 0});
    add("Asa" + L + "2", "Asa" + L + "1", {s * f_.pernas * 0.25f, 0, 0});
    add("Pe" + L, "Corpo", {s * 0.05f, -f_.grossura, 0});
  }
}

MalhaGerada Criatura::corpo() const {
  MalhaGerada m;
  // A name the skeleton lacks gives index -1, and global(-1) is the origin, so a misspelt bone
  // shows up as a part at the model's feet and not as an error.
  auto G = [&](const char* n) { return global(osso(n)); };
  const FormaCriatura& f = f_;
  glm::vec3 escuro = f.cor2;
  if (f.tipo == FormaCriatura::Tipo::Quadrupede) {
    float g = f.grossura;
    // The trunk is raised above the spine bones, which lie at hip height, so it covers the leg
    // joints without sinking far. With pernas 0.5 and grossura 0.25 its centre is at 0.65 and its
    // belly at about 0.41.
    glm::vec3 centro = G("Coluna") + glm::vec3(0, g * 0.6f, 0);
    m.elipsoide(centro, glm::vec3(g, g * 0.95f, f.comprimento * 0.42f), 12, 8, f.cor, osso("Coluna"));
    m.elipsoide(G("Peito") + glm::vec3(0, g * 0.6f, 0), glm::vec3(g * 1.02f, g, g * 1.1f), 10, 6, f.cor, osso("Peito"));
    m.elipsoide(G("Quadril") + glm::vec3(0, g * 0.6f, 0), glm::vec3(g * 0.98f, g * 0.95f, g * 1.05f), 10, 6, f.cor, osso("Quadril"));
    // Wool is a larger pale shell around the trunk, on the same bone so that both move together.
    // The head, lower legs and tail then switch to the darker colour.
    if (f.la) {
      m.elipsoide(centro + glm::vec3(0, 0.03f, 0), glm::vec3(g * 1.25f, g * 1.2f, f.comprimento * 0.5f), 12, 7,
                  glm::vec3(0.95f, 0.94f, 0.9f), osso("Coluna"));
    }
    m.tronco(G("Peito") + glm::vec3(0, g * 0.6f, 0), G("Cabeca"), g * 0.45f, f.cabeca * 0.7f, 8, f.cor, osso("Pescoco"));
    glm::vec3 cab = G("Cabeca") + glm::vec3(0, 0, f.cabeca * 0.6f);
    m.elipsoide(cab, glm::vec3(f.cabeca * 0.85f, f.cabeca * 0.8f, f.cabeca * 1.1f), 10, 7, f.la ? escuro : f.cor, osso("Cabeca"));
    m.elipsoide(cab + glm::vec3(0, -f.cabeca * 0.25f, f.cabeca * 0.9f), glm::vec3(f.cabeca * 0.5f, f.cabeca * 0.42f, f.cabeca * 0.55f),
                8, 5, escuro, osso("Cabeca"));
    // lado is -1 or +1 and multiplies only x, so each feature is mirrored across the body's middle
    // plane.
    for (int lado = -1; lado <= 1; lado += 2) {
      m.caixa(cab + glm::vec3(f.cabeca * 0.45f * float(lado), f.cabeca * 0.25f, f.cabeca * 0.85f),
              glm::vec3(f.cabeca * 0.12f), f.olhos, osso("Cabeca"));
      m.tronco(cab + glm::vec3(f.cabeca * 0.55f * float(lado), f.cabeca * 0.6f, -f.cabeca * 0.2f),
               cab + glm::vec3(f.cabeca * 0.7f * float(lado), f.cabeca * 1.0f, -f.cabeca * 0.4f), f.cabeca * 0.18f, 0.0f, 5,
               escuro, osso("Cabeca"));
      if (f.chifres)
        m.tronco(cab + glm::vec3(f.cabeca * 0.5f * float(lado), f.cabeca * 0.5f, 0),
                 cab + glm::vec3(f.cabeca * 1.3f * float(lado), f.cabeca * 1.1f, f.cabeca * 0.3f), f.cabeca * 0.16f, 0.0f, 6,
                 glm::vec3(0.9f, 0.85f, 0.7f), osso("Cabeca"));
      if (f.galhada) {
        glm::vec3 base = cab + glm::vec3(f.cabeca * 0.35f * float(lado), f.cabeca * 0.7f, -f.cabeca * 0.2f);
        glm::vec3 topo = base + glm::vec3(f.cabeca * 0.9f * float(lado), f.cabeca * 2.2f, -f.cabeca * 0.5f);
        m.tronco(base, topo, f.cabeca * 0.09f, f.cabeca * 0.05f, 5, glm::vec3(0.55f, 0.42f, 0.28f), osso("Cabeca"));
        // The side branch starts halfway along the main beam, so it follows when base or topo is
        // changed.
        m.tronco(base + (topo - base) * 0.5f, base + (topo - base) * 0.5f + glm::vec3(0, f.cabeca * 0.6f, f.cabeca * 0.6f),
                 f.cabeca * 0.06f, 0.0f, 5, glm::vec3(0.55f, 0.42f, 0.28f), osso("Cabeca"));
      }
    }
    if (f.pinca)
      for (int lado = -1; lado <= 1; lado += 2)
        m.elipsoide(cab + glm::vec3(f.cabeca * 0.9f * float(lado), -f.cabeca * 0.4f, f.cabeca * 1.4f),
                    glm::vec3(f.cabeca * 0.35f, f.cabeca * 0.2f, f.cabeca * 0.5f), 6, 4, escuro, osso("Cabeca"));
    for (int p = 0; p < 4; ++p) {
      std::string n = PATAS[p];
      // The thigh starts 0.3g above its joint, inside the trunk, which hides the seam while the
      // leg swings. Each piece is bound to the bone at its upper end, so it turns about that
      // joint.
      m.tronco(global(osso(n + "1")) + glm::vec3(0, g * 0.3f, 0), global(osso(n + "2")), g * 0.32f, g * 0.2f, 8, f.cor, osso(n + "1"));
      m.tronco(global(osso(n + "2")), global(osso(n + "3")), g * 0.2f, g * 0.16f, 8, f.la ? escuro : f.cor, osso(n + "2"));
      m.caixa(global(osso(n + "3")) + glm::vec3(0, -0.02f, 0.02f), glm::vec3(g * 0.2f, 0.02f, g * 0.26f), escuro, osso(n + "3"));
    }
    // Extra legs (spiders, scorpions) ride the body.
    for (int extra = 2; extra < f.pares_pernas; ++extra)
      for (int lado = -1; lado <= 1; lado += 2) {
        // Successive extra pairs step backwards along the body: the first sits at +0.15 of the
        // length, the next at +0.03, the third at -0.09. They have no bones of their own.
        glm::vec3 raiz = centro + glm::vec3(g * 0.8f * float(lado), -g * 0.2f, f.comprimento * (0.15f - 0.12f * float(extra - 2)));
        glm::vec3 joelho = raiz + glm::vec3(g * 1.1f * float(lado), g * 0.5f, 0);
        m.tronco(raiz, joelho, g * 0.12f, g * 0.1f, 6, escuro, osso("Coluna"));
        m.tronco(joelho, glm::vec3(joelho.x + g * 0.3f * float(lado), 0.01f, joelho.z), g * 0.1f, g * 0.04f, 6, escuro, osso("Coluna"));
      }
    if (f.cauda)
      m.tronco(G("Cauda") + glm::vec3(0, g * 0.5f, 0), G("Cauda") + glm::vec3(0, g * 0.3f, -f.comprimento * 0.35f), g * 0.18f,
               0.01f, 6, f.la ? escuro : f.cor, osso("Cauda"));
  } else if (f.tipo == FormaCriatura::Tipo::Serpente) {
    float r = f.pernas;
    // Segment i joins bone i to bone i + 1, with "Cauda" at one end and "Cabeca" at the other. A
    // segment's end radius equals the next one's start radius, so the skin has no steps; at i = 4
    // the start is 0.675r. The first start is replaced by 0.01 to give a pointed tail.
    for (int i = 0; i < 9; ++i) {
      int a = i == 0 ? osso("Cauda") : osso("Corpo" + std::to_string(i));
      int b = i == 8 ? osso("Cabeca") : osso("Corpo" + std::to_string(i + 1));
      float ra = r * (0.35f + 0.65f * float(i) / 8.0f), rb = r * (0.35f + 0.65f * float(i + 1) / 8.0f);
      m.tronco(global(a), global(b), i == 0 ? 0.01f : ra, rb, 10, (i % 2) ? f.cor : f.cor2, a);
      // A ball at the joint, bound to the next bone, fills the gap that opens between two tapered
      // pieces when the body bends.
      m.elipsoide(global(b), glm::vec3(rb), 8, 5, f.cor, b);
    }
    glm::vec3 cab = G("Cabeca") + glm::vec3(0, 0, f.cabeca * 0.8f);
    m.elipsoide(cab, glm::vec3(f.cabeca * 1.1f, f.cabeca * 0.6f, f.cabeca * 1.3f), 10, 6, f.cor, osso("Cabeca"));
    for (int lado = -1; lado <= 1; lado += 2)
      m.caixa(cab + glm::vec3(f.cabeca * 0.6f * float(lado), f.cabeca * 0.35f, f.cabeca * 0.7f), glm::vec3(f.cabeca * 0.14f),
              f.olhos, osso("Cabeca"));
    m.caixa(cab + glm::vec3(0, -f.cabeca * 0.2f, f.cabeca * 1.5f), glm::vec3(0.01f, 0.005f, f.cabeca * 0.3f),
            glm::vec3(0.8f, 0.1f, 0.15f), osso("Cabeca"));
  } else {
    float g = f.grossura;
    m.elipsoide(G("Corpo"), glm::vec3(g * 0.8f, g, g * 0.9f), 14, 9, f.cor, osso("Corpo"));
    glm::vec3 cab = G("Cabeca");
    m.elipsoide(cab, glm::vec3(f.cabeca), 10, 7, f.cor, osso("Cabeca"));
    for (int lado = -1; lado <= 1; lado += 2) {
      m.caixa(cab + glm::vec3(f.cabeca * 0.4f * float(lado), f.cabeca * 0.2f, f.cabeca * 0.85f), glm::vec3(f.cabeca * 0.15f),
              f.olhos, osso("Cabeca"));
      m.tronco(cab + glm::vec3(f.cabeca * 0.5f * float(lado), f.cabeca * 0.6f, 0),
               cab + glm::vec3(f.cabeca * 0.9f * float(lado), f.cabeca * 1.6f, -f.cabeca * 0.2f), f.cabeca * 0.3f, 0.0f, 6,
               escuro, osso("Cabeca"));
    }
    for (int lado = 0; lado < 2; ++lado) {
      std::string L = lado == 0 ? "E" : "D";
      float s = lado == 0 ? 1.0f : -1.0f;
      glm::vec3 a1 = global(osso("Asa" + L + "1")), a2 = global(osso("Asa" + L + "2"));
      // The inner panel is centred between the two wing joints and follows the first wing bone,
      // while the outer one follows the second, so the wing folds at a2 during a beat.
      m.caixa((a1 + a2) * 0.5f + glm::vec3(0, 0, -0.08f), glm::vec3(std::abs(a2.x - a1.x) * 0.5f, 0.012f, 0.14f), escuro,
              osso("Asa" + L + "1"));
      m.caixa(a2 + glm::vec3(s * f.pernas * 0.12f, 0, -0.1f), glm::vec3(f.pernas * 0.12f, 0.01f, 0.16f), escuro, osso("Asa" + L + "2"));
      m.tronco(a1, a2, 0.02f, 0.015f, 6, f.cor, osso("Asa" + L + "1"));
      m.tronco(global(osso("Pe" + L)), global(osso("Pe" + L)) + glm::vec3(0, -0.08f, 0.02f), 0.02f, 0.01f, 6, escuro,
               osso("Pe" + L));
    }
  }
  return m;
}

// The walk clip lasts exactly one cycle so that it loops. The flier's 0.35 is also written out as
// the beat period in clipes(), so the two must change together.
float Criatura::duracao_walk() const {
  return f_.tipo == FormaCriatura::Tipo::Quadrupede ? CICLO_QUADRUPEDE : (f_.tipo == FormaCriatura::Tipo::Serpente ? 1.2f : 0.35f);
}

float Criatura::vel_walk() const {
  switch (f_.tipo) {
    // A planted foot slides back 0.45 of the leg length during the ground share of the cycle;
    // moving the body at that rate keeps the foot still on the floor. With pernas 0.5 that is
    // 0.225 / 0.44, about 0.51 units per second.
    case FormaCriatura::Tipo::Quadrupede: return 0.45f * f_.pernas / (APOIO_QUADRUPEDE * CICLO_QUADRUPEDE);
    case FormaCriatura::Tipo::Serpente: return f_.comprimento * 0.5f / duracao_walk();
    default: return 1.0f;
  }
}

Medidas Criatura::medir(const MalhaGerada& corpo) const {
  Medidas m;
  corpo.min_max(m.aabb_min, m.aabb_max);
  m.altura = m.aabb_max.y - m.aabb_min.y;
  m.pe_y = m.aabb_min.y;
  glm::vec3 soma(0.0f);
  int n = 0;
  // Two passes are needed because the radius is measured from the mean found in the first. Ears,
  // horns and antlers are bound to the head bone too, so they shift the centre and widen the
  // radius.
  for (const Vertice& v : corpo.lista())
    if (v.osso == cabeca()) {
      soma += v.pos;
      ++n;
    }
  // Without head vertices the centre falls back to the bone's rest position and the radius stays
  // 0.
  m.cabeca_centro = n ? soma / float(n) : global(cabeca());
  for (const Vertice& v : corpo.lista())
    if (v.osso == cabeca()) m.cabeca_raio = std::max(m.cabeca_raio, glm::distance(v.pos, m.cabeca_centro));
  m.vel_walk = vel_walk();
  m.vel_run = 2.2f * m.vel_walk;
  return m;
}

// Each body plan fills the same four pose functions plus golpe_etapa, and the shared code at the
// end samples them into clips. A new plan must set all five. p.raiz is a displacement from the
// root's rest position, not an absolute place.
std::vector<Clipe> Criatura::clipes(bool farejar) const {
  const FormaCriatura& f = f_;
  int raiz = 0;
  glm::vec3 raiz_rest = ossos()[0].pos;
  std::vector<Clipe> c;
  using Fn = std::function<Pose(float)>;
  // The strike: 0 to 1 winds up, 1 to 2 strikes, 2 to 3 comes back.
  Fn golpe_etapa;
  Fn parado, andar, apanhar, morrer;
  auto fase_golpe = [](float etapa) {
    // The pieces meet at whole stages: 1 at stage 1, -0.6 at stage 2 and 0 at stage 3; stage 1.5
    // gives 0.2. Poses split the result with max(g, 0) and max(-g, 0) to shape wind-up and strike
    // separately.
    float arma = etapa < 1 ? suave(etapa) : (etapa < 2 ? 1.0f - 1.6f * suave(etapa - 1.0f) : -0.6f * (1.0f - suave(etapa - 2.0f)));
    return arma;  // +1 wound up, -0.6 struck
  };
  if (f.tipo == FormaCriatura::Tipo::Quadrupede) {
    float h = f.pernas, seg = (h - 0.04f) * 0.5f;
    parado = [=, this](float t) {
      Pose p;
      // The periods of 2 s and 1 s both fit whole into the 2 s idle clip, so its last pose matches
      // its first.
      float b = std::sin(2.0f * PI * t / 2.0f);
      p.girar(osso("Coluna"), 0.02f * b, X);
      p.girar(osso("Pescoco"), 0.05f * b, X);
      p.girar(osso("Cauda"), 0.3f * std::sin(2.0f * PI * t), Y);
      return p;
    };
    andar = [=, this](float t) {
      Pose p;
      float fase = t / CICLO_QUADRUPEDE, passo = 0.45f * h;
      // The body bobs twice per cycle, once for each diagonal pair of legs. Lowering it also keeps
      // the feet within reach: with h = 0.5, at t = 0 a front foot is 0.459 from its joint and the
      // leg is 0.46 long.
      p.raiz = glm::vec3(0, -0.05f * h + 0.01f * std::cos(4.0f * PI * fase), 0);
      for (int i = 0; i < 4; ++i) {
        // Legs 0 and 3 move together and 1 and 2 follow half a cycle later, a trot. At t = 0.2 the
        // first pair has q = 0.25, on the ground, and the second 0.75, in the air.
        float ph = fase + ((i == 0 || i == 3) ? 0.0f : 0.5f), q = ph - std::floor(ph);
        // On the ground the foot goes from +half a step to -half at constant speed, as vel_walk()
        // assumes. In the air it eases forward again and rises up to 0.12h, touching down where
        // the next ground phase begins.
        glm::vec2 pe = q < APOIO_QUADRUPEDE ? glm::vec2(passo * (0.5f - q / APOIO_QUADRUPEDE), 0.0f)
                                            : glm::vec2(passo * (-0.5f + suave((q - APOIO_QUADRUPEDE) / (1 - APOIO_QUADRUPEDE))),
                                                        0.12f * h * std::sin(PI * (q - APOIO_QUADRUPEDE) / (1 - APOIO_QUADRUPEDE)));
        // The target is relative to the leg's top joint: foot bone height, 0.04 plus lift, minus
        // the lowered joint height.
        AnguloPerna a = perna_ik(pe.x, (0.04f + pe.y) - (h + p.raiz.y), seg, seg);
        std::string n = PATAS[i];
        p.girar(osso(n + "1"), -a.coxa, X);
        p.girar(osso(n + "2"), a.joelho, X);
        p.girar(osso(n + "3"), a.canela, X);
      }
      p.girar(osso("Pescoco"), 0.06f * std::sin(4.0f * PI * fase), X);
      p.girar(osso("Cauda"), 0.25f * std::sin(2.0f * PI * fase), Y);
      return p;
    };
    golpe_etapa = [=, this](float etapa) {
      Pose p;
      float g = fase_golpe(etapa);
      p.girar(0, -0.22f * std::max(g, 0.0f) + 0.12f * std::max(-g, 0.0f), X);
      p.girar(osso("Pescoco"), -0.35f * g, X);
      // The lunge peaks at g = -0.6, which moves the body forward by 0.15 of its length.
      p.raiz = glm::vec3(0, 0.04f * h * std::max(g, 0.0f), 0.25f * f.comprimento * std::max(-g, 0.0f));
      return p;
    };
    apanhar = [=, this](float t) {
      Pose p;
      float s = std::sin(PI * std::clamp(t / 0.4f, 0.0f, 1.0f));
      p.girar(osso("Pescoco"), -0.35f * s, X);
      p.girar(0, -0.08f * s, X);
      p.raiz = glm::vec3(0, 0, -0.08f * f.comprimento * s);
      return p;
    };
    morrer = [=](float t) {
      Pose p;
      float k = suave(t / 0.8f);
      p.girar(0, 1.45f * k, Z);
      // While the body rolls onto its side the root sinks from leg height to the body radius, so
      // it ends lying on the ground and not floating at h.
      p.raiz = glm::vec3(0, (f.grossura - h) * k, 0);
      return p;
    };
    // The sniff is pushed before the shared clips, so it takes index 0 and moves the others up by
    // one. The head is down from 0.4 s to 1.6 s.
    if (farejar) c.push_back(amostrar("farejar", 2.0f, raiz, raiz_rest, [=, this](float t) {
      Pose p;
      float baixa = envelope(t / 2.0f, 0.2f, 0.8f);
      p.girar(osso("Pescoco"), 0.75f * baixa + 0.07f * baixa * std::sin(2.0f * PI * 3.0f * t), X);
      p.girar(osso("Cabeca"), 0.2f * baixa, X);
      return p;
    }));
  } else if (f.tipo == FormaCriatura::Tipo::Serpente) {
    // Each bone lags the one before by 0.8 rad, which spreads about one full wave over the eight
    // bones.
    auto onda = [=, this](Pose& p, float t, float periodo, float amp) {
      for (int i = 1; i <= 8; ++i)
        p.girar(osso("Corpo" + std::to_string(i)), amp * std::sin(2.0f * PI * t / periodo - float(i) * 0.8f), Y);
    };
    parado = [=](float t) {
      Pose p;
      onda(p, t, 2.0f, 0.08f);
      return p;
    };
    andar = [=, this](float t) {
      Pose p;
      onda(p, t, duracao_walk(), 0.32f);
      return p;
    };
    golpe_etapa = [=, this](float etapa) {
      Pose p;
      float g = fase_golpe(etapa);
      // The turns add up along the chain: at full wind-up three bones give -0.9 rad, and the head
      // turns back by 0.5 to keep facing the target more closely.
      for (int i = 6; i <= 8; ++i) p.girar(osso("Corpo" + std::to_string(i)), -0.3f * std::max(g, 0.0f) + 0.15f * std::max(-g, 0.0f), X);
      p.girar(osso("Cabeca"), 0.5f * std::max(g, 0.0f), X);
      p.raiz = glm::vec3(0, 0, 0.2f * f.comprimento * std::max(-g, 0.0f));
      return p;
    };
    apanhar = [=, this](float t) {
      Pose p;
      float s = std::sin(PI * std::clamp(t / 0.4f, 0.0f, 1.0f));
      for (int i = 5; i <= 8; ++i) p.girar(osso("Corpo" + std::to_string(i)), 0.25f * s, Y);
      return p;
    };
    morrer = [=](float t) {
      Pose p;
      p.girar(0, 2.6f * suave(t / 0.8f), Z);
      return p;
    };
  } else {
    // Opposite signs make the wings beat as mirror images, and the second bone adds half the angle
    // again for a curved stroke. This assigns p.raiz, so a pose with its own offset must add it
    // afterwards, as the strike does.
    auto bater = [=, this](Pose& p, float t, float periodo, float amp) {
      float a = amp * std::sin(2.0f * PI * t / periodo);
      p.girar(osso("AsaE1"), a, Z);
      p.girar(osso("AsaD1"), -a, Z);
      p.girar(osso("AsaE2"), 0.5f * a, Z);
      p.girar(osso("AsaD2"), -0.5f * a, Z);
      p.raiz = glm::vec3(0, -0.03f * std::sin(2.0f * PI * t / periodo), 0);
    };
    parado = [=](float t) {
      Pose p;
      bater(p, t, 0.5f, 0.6f);
      return p;
    };
    andar = [=](float t) {
      Pose p;
      bater(p, t, 0.35f, 0.7f);
      p.girar(0, 0.2f, X);
      return p;
    };
    golpe_etapa = [=](float etapa) {
      Pose p;
      float g = fase_golpe(etapa);
      // One beat fills each stage, so the wings are level at stages 0, 1, 2 and 3, where the
      // separate strike clips meet.
      bater(p, etapa * 0.25f, 0.25f, 0.8f);
      p.girar(0, -0.3f * std::max(g, 0.0f) + 0.5f * std::max(-g, 0.0f), X);
      p.raiz += glm::vec3(0, 0.1f * std::max(g, 0.0f), 0.25f * std::max(-g, 0.0f));
      return p;
    };
    apanhar = [=](float t) {
      Pose p;
      float s = std::sin(PI * std::clamp(t / 0.4f, 0.0f, 1.0f));
      bater(p, t, 0.4f, 0.3f);
      p.girar(0, -0.4f * s, X);
      return p;
    };
    morrer = [=](float t) {
      Pose p;
      float k = suave(t / 0.8f);
      p.girar(0, 1.5f * k, Z);
      // Falls from hover height to the body radius: 0.8 down to 0.25 with the default sizes.
      p.raiz = glm::vec3(0, -(raiz_rest.y - f.grossura) * k, 0);
      return p;
    };
  }
  c.push_back(amostrar("idle", 2.0f, raiz, raiz_rest, parado));
  c.push_back(amostrar("walk", duracao_walk(), raiz, raiz_rest, andar));
  c.push_back(amostrar("attack", 0.7f, raiz, raiz_rest, [=](float t) {
    // Maps 0.7 s onto the three stages: 0.3 s of wind-up, 0.15 s of strike and 0.25 s of return.
    // At t = 0.375 the stage is 1.5.
    return golpe_etapa(t < 0.3f ? t / 0.3f : (t < 0.45f ? 1.0f + (t - 0.3f) / 0.15f : 2.0f + (t - 0.45f) / 0.25f));
  }));
  // These three clips play one stage each at their own pace. Each ends on the pose where the next
  // begins, so they can run back to back, and the last returns to rest.
  c.push_back(amostrar("attack_prep", 0.5f, raiz, raiz_rest, [=](float t) { return golpe_etapa(t / 0.5f); }));
  c.push_back(amostrar("attack_hit", 0.25f, raiz, raiz_rest, [=](float t) { return golpe_etapa(1.0f + t / 0.25f); }));
  c.push_back(amostrar("attack_recover", 0.45f, raiz, raiz_rest, [=](float t) { return golpe_etapa(2.0f + t / 0.45f); }));
  c.push_back(amostrar("hit", 0.4f, raiz, raiz_rest, apanhar));
  c.push_back(amostrar("death", 1.0f, raiz, raiz_rest, morrer));
  return c;
}

}  // namespace modelos
