/*
 * Models the static pieces of the world and the items a character carries, each chosen by its id
 * and put together from boxes, tubes and ellipsoids. MAPA and ITENS list the ids, and peca sends
 * an id to item when it is in ITENS and to mapa otherwise. Both start from an empty mesh and fill
 * it in the branch of that id, with rocha, espada and escudo as shared builders. Y points up
 * throughout. An id without a branch comes back as an empty mesh, so a new id needs both its list
 * entry and its branch.
 */
#include "tools/models/pecas_estaticas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace modelos {

namespace {

constexpr float PI = 3.14159265358979f;
// Shared sRGB colours; the primitives convert them to linear.
const glm::vec3 MADEIRA{0.52f, 0.36f, 0.2f}, MADEIRA_ESCURA{0.36f, 0.24f, 0.13f}, FERRO{0.42f, 0.43f, 0.46f},
    PEDRA{0.58f, 0.57f, 0.53f}, PEDRA_ESCURA{0.42f, 0.41f, 0.38f}, FOLHA{0.22f, 0.46f, 0.18f}, ACO{0.78f, 0.8f, 0.84f},
    COURO{0.45f, 0.28f, 0.15f}, OURO{0.85f, 0.68f, 0.25f};

// A lumpy rock: an ellipsoid whose vertices move by a fixed hash of their direction.
void rocha(MalhaGerada& m, glm::vec3 raios, uint32_t semente, glm::vec3 cor) {
  size_t desde = m.vertices();
  // The centre sits at 0.8 of the height radius, so the lowest fifth of that radius falls below
  // the ground and is flattened further down.
  glm::vec3 centro(0, raios.y * 0.8f, 0);
  m.elipsoide(centro, raios, 9, 6, cor);
  m.deformar(desde, [&](Vertice& v) {
    glm::vec3 d = glm::normalize(v.pos - centro);
    // The hash uses only the direction and the seed, so the vertices that coincide at the seam and
    // the poles move together and the rock stays closed. Negative values wrap when cast to
    // unsigned, which is well defined. The same seed gives the same rock on each run.
    uint32_t h = uint32_t(std::lround(d.x * 97.0f)) * 73856093u ^ uint32_t(std::lround(d.y * 97.0f)) * 19349663u ^
                 uint32_t(std::lround(d.z * 97.0f)) * 83492791u ^ semente;
    // The factor runs from 0.82 to just under 1.12; a remainder of 500 gives 0.97.
    float f = 0.82f + 0.3f * float(h % 1000u) / 1000.0f;
    v.pos = centro + (v.pos - centro) * f;
    // Flattens what is below the ground into a base to rest on.
    v.pos.y = std::max(v.pos.y, 0.0f);
  });
}

// The grip runs from y = -0.1 to 0, so the origin lies where the grip meets the guard and the
// blade rises along +y. The blade begins at 0.02, is lamina long, and its point adds another 0.04.
void espada(MalhaGerada& m, float lamina, float largura, glm::vec3 cor_lamina, glm::vec3 guarda, bool curva, bool espinhos) {
  m.tronco({0, -0.1f, 0}, {0, 0.0f, 0}, 0.017f, 0.017f, 6, COURO);
  m.elipsoide({0, -0.11f, 0}, glm::vec3(0.025f), 6, 4, guarda);
  m.caixa({0, 0.01f, 0}, {largura * 2.2f, 0.012f, 0.02f}, guarda);
  // Marked after the grip, pommel and guard, so the bend touches only the blade and its point.
  size_t desde = m.vertices();
  m.caixa({0, 0.02f + lamina * 0.5f, 0}, {largura, lamina * 0.5f, 0.006f}, cor_lamina);
  m.tronco({0, 0.02f + lamina, 0}, {0, 0.06f + lamina, 0}, largura * 0.8f, 0.0f, 4, cor_lamina);
  // The offset grows with the square of the height, from almost nothing at the guard to 0.12 at
  // the very tip. The blade box has vertices only at its two ends, so it leans as a whole: with
  // lamina = 0.75 its top, at y = 0.77, moves by about 0.108.
  if (curva) m.deformar(desde, [&](Vertice& v) { v.pos.z += 0.12f * std::pow(v.pos.y / (lamina + 0.06f), 2.0f); });
  // Four pairs of spikes at even heights, 0.15, 0.3, 0.45 and 0.6 for a blade of 0.75. They start
  // inside the blade edge so that no gap shows, and they come after the bend, so they would not
  // follow a curved blade.
  if (espinhos)
    for (int k = 1; k <= 4; ++k)
      for (int lado = -1; lado <= 1; lado += 2)
        m.tronco({largura * 0.8f * float(lado), lamina * 0.2f * float(k), 0},
                 {largura * 2.0f * float(lado), lamina * 0.2f * float(k) + 0.04f, 0}, 0.01f, 0.0f, 4, cor_lamina);
}

// The shield faces +z with its back on the plane z = 0; the square and the round plate share the
// thickness of 0.04, so the parts in front fit both.
void escudo(MalhaGerada& m, float raio, glm::vec3 cor, glm::vec3 borda, bool tachas, bool quadrado) {
  if (quadrado) m.caixa({0, 0, 0.02f}, {raio * 0.8f, raio, 0.02f}, cor);
  else m.tronco({0, 0, 0}, {0, 0, 0.04f}, raio, raio, 16, cor);
  // Starts 0.005 behind the front of the plate, so the two overlap instead of just touching.
  m.tronco({0, 0, 0.035f}, {0, 0, 0.05f}, raio * 1.02f, raio * 0.96f, 16, borda);
  m.elipsoide({0, 0, 0.05f}, glm::vec3(raio * 0.22f, raio * 0.22f, 0.04f), 8, 4, borda);
  if (tachas)
    for (int k = 0; k < 8; ++k) {
      // Eight studs, 45 degrees apart, at 0.7 of the radius; they reach z = 0.06, which is 0.01 in
      // front of the rim.
      float a = 2.0f * PI * float(k) / 8.0f;
      m.elipsoide({raio * 0.7f * std::cos(a), raio * 0.7f * std::sin(a), 0.045f}, glm::vec3(0.015f), 5, 3, FERRO);
    }
}

}  // namespace

const std::vector<std::string>& PecasEstaticas::MAPA() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Each id here has its branch in mapa.
  static const std::vector<std::string> ids = {
      "1385", "1386", "1738", "1740", "1945", "1946", "2767", "2785", "prop_barril", "prop_mesa", "prop_balcao",
      "prop_cadeira", "prop_bigorna", "prop_placa", "prop_pilar_pedra", "prop_fogueira", "prop_tocha_parede", "prop_cama",
      "prop_rocha_1", "prop_rocha_2"};
  return ids;
}

const std::vector<std::string>& PecasEstaticas::ITENS() {
  // Membership in this list decides whether peca calls item or mapa, so an item id left out of it
  // would reach mapa and give an empty mesh.
  static const std::vector<std::string> ids = {
      "2383", "arma_espada_longa", "escudo_madeira", "arma_espada_curta", "arma_katana", "arma_sabre", "arma_rapier",
      "arma_spike_sword", "arma_faca", "arma_faca_combate", "arma_clava", "arma_maca", "arma_machadinha", "arma_foice",
      "arma_lanca", "arma_arco", "arma_funda", "arma_cajado_druida", "escudo_latao", "escudo_cobre", "escudo_placa",
      "escudo_tachas", "livro_magias", "costas_mochila", "costas_bolsa"};
  return ids;
}

MalhaGerada PecasEstaticas::peca(const std::string& id) {
  const auto& itens = ITENS();
  return std::find(itens.begin(), itens.end(), id) != itens.end() ? item(id) : mapa(id);
}

// The ground is y = 0 and pieces are centred on x and z, except the wall torch, which grows out
// from a wall.
MalhaGerada PecasEstaticas::mapa(const std::string& id) {
  MalhaGerada m;
  if (id == "2767" || id == "2785") {
    // Both plants share a trunk and five overlapping balls of leaves; this one has wider, flatter
    // balls, 0.3 across the radius and 0.26 up, where the other swaps the two figures.
    bool redondo = id == "2785";
    m.tronco({0, 0, 0}, {0, 0.25f, 0}, 0.05f, 0.04f, 6, MADEIRA_ESCURA);
    const glm::vec3 bolas[] = {{0, 0.45f, 0}, {0.22f, 0.35f, 0.08f}, {-0.2f, 0.37f, 0.1f}, {0.05f, 0.36f, -0.22f}, {-0.06f, 0.62f, 0.02f}};
    for (const glm::vec3& b : bolas)
      m.elipsoide(b, glm::vec3(redondo ? 0.3f : 0.26f, redondo ? 0.26f : 0.3f, redondo ? 0.3f : 0.26f), 9, 6,
                  redondo ? glm::vec3(0.2f, 0.42f, 0.2f) : FOLHA);
    if (redondo)
      for (int k = 0; k < 6; ++k) {
        // Six berries, 60 degrees apart, on a circle of radius 0.42 around the trunk.
        float a = 2.0f * PI * float(k) / 6.0f;
        m.elipsoide({0.42f * std::cos(a), 0.42f + 0.1f * std::sin(3.0f * a), 0.42f * std::sin(a)}, glm::vec3(0.035f), 5, 3,
                    {0.75f, 0.12f, 0.15f});
      }
  } else if (id == "1385") {
    // Four steps, each 0.3 high. The depth shrinks by 0.1 on each side of a centre that moves back
    // by 0.1, so the back stays at z = -0.5 while the front edge recedes by 0.2 per step: 0.5,
    // 0.3, 0.1, -0.1.
    for (int k = 0; k < 4; ++k)
      m.caixa({0, 0.15f + 0.3f * float(k), -0.1f * float(k)}, {0.5f, 0.15f, 0.5f - 0.1f * float(k)}, k % 2 ? PEDRA : PEDRA_ESCURA);
  } else if (id == "1386") {
    for (int lado = -1; lado <= 1; lado += 2) m.caixa({0.2f * float(lado), 1.1f, 0}, {0.03f, 1.1f, 0.03f}, MADEIRA);
    // Eight rungs from 0.2 up in steps of 0.26; the last, at 2.02, stays below the top of the
    // rails at 2.2.
    for (int k = 0; k < 8; ++k) m.tronco({-0.2f, 0.2f + 0.26f * float(k), 0}, {0.2f, 0.2f + 0.26f * float(k), 0}, 0.02f, 0.02f, 6, MADEIRA_ESCURA);
  } else if (id == "1738") {
    m.caixa({0, 0.3f, 0}, {0.4f, 0.3f, 0.35f}, MADEIRA);
    // The factor 0.95 pulls the outer slats in to x = 0.38. They are half sunk into the front face
    // at z = 0.35, which avoids two surfaces in the same plane.
    for (int k = -1; k <= 1; ++k) m.caixa({0.4f * float(k) * 0.95f, 0.3f, 0.36f}, {0.03f, 0.3f, 0.01f}, MADEIRA_ESCURA);
    m.caixa({0, 0.61f, 0}, {0.41f, 0.02f, 0.36f}, MADEIRA_ESCURA);
  } else if (id == "1740") {
    m.caixa({0, 0.22f, 0}, {0.42f, 0.22f, 0.28f}, MADEIRA);
    // Marks the start of the lid, so the flattening below leaves the box alone.
    size_t desde = m.vertices();
    m.tronco({-0.42f, 0.44f, 0}, {0.42f, 0.44f, 0}, 0.28f, 0.28f, 12, MADEIRA_ESCURA);
    // Raising the lower vertices to the rim at 0.44 turns the lying cylinder into a half-round
    // lid.
    m.deformar(desde, [](Vertice& v) { v.pos.y = std::max(v.pos.y, 0.44f); });
    // The bands reach y = 0.72, the top of the lid (0.44 + 0.28), and stand 0.01 out from the box
    // at front and back.
    for (int k = -1; k <= 1; k += 2) m.caixa({0.3f * float(k), 0.36f, 0}, {0.03f, 0.36f, 0.29f}, FERRO);
    m.caixa({0, 0.42f, 0.29f}, {0.05f, 0.06f, 0.02f}, OURO);
  } else if (id == "1945" || id == "1946") {
    // The two levers differ only in the sign of the lean, in radians. The cosine is the same for
    // both, so the knob is at y = 0.86 in each, with z = 0.38 or -0.38.
    float a = id == "1945" ? 0.5f : -0.5f;
    m.caixa({0, 0.08f, 0}, {0.2f, 0.08f, 0.14f}, PEDRA_ESCURA);
    glm::vec3 topo(0, 0.16f + 0.8f * std::cos(a), 0.8f * std::sin(a));
    m.tronco({0, 0.16f, 0}, topo, 0.025f, 0.02f, 6, FERRO);
    m.elipsoide(topo, glm::vec3(0.06f), 8, 5, {0.7f, 0.15f, 0.1f});
  } else if (id == "prop_barril") {
    // Two tapered tubes meet at the widest point, radius 0.33 at half height.
    m.tronco({0, 0, 0}, {0, 0.45f, 0}, 0.28f, 0.33f, 14, MADEIRA);
    m.tronco({0, 0.45f, 0}, {0, 0.9f, 0}, 0.33f, 0.28f, 14, MADEIRA);
    // The hoops narrow with the distance from the middle, a little faster than the barrel, and
    // still lie outside it: at y = 0.1 the hoop has 0.293 and the wood 0.291.
    for (float y : {0.1f, 0.45f, 0.8f}) m.tronco({0, y - 0.02f, 0}, {0, y + 0.02f, 0}, 0.335f - std::abs(y - 0.45f) * 0.12f, 0.335f - std::abs(y - 0.45f) * 0.12f, 14, FERRO);
  } else if (id == "prop_mesa") {
    // The top spans y from 0.70 to 0.78, and the legs end exactly at its underside.
    m.caixa({0, 0.74f, 0}, {0.5f, 0.04f, 0.4f}, MADEIRA);
    for (int x = -1; x <= 1; x += 2)
      for (int z = -1; z <= 1; z += 2) m.caixa({0.42f * float(x), 0.35f, 0.32f * float(z)}, {0.04f, 0.35f, 0.04f}, MADEIRA_ESCURA);
  } else if (id == "prop_balcao") {
    m.caixa({0, 0.45f, 0}, {0.3f, 0.45f, 0.48f}, MADEIRA_ESCURA);
    // The top is 1.0 long in z and the body 0.96, which leaves an overhang of 0.02 at each end.
    m.caixa({0, 0.92f, 0}, {0.33f, 0.03f, 0.5f}, MADEIRA);
  } else if (id == "prop_cadeira") {
    m.caixa({0, 0.45f, 0}, {0.25f, 0.03f, 0.25f}, MADEIRA);
    for (int x = -1; x <= 1; x += 2)
      for (int z = -1; z <= 1; z += 2) m.caixa({0.21f * float(x), 0.22f, 0.21f * float(z)}, {0.03f, 0.22f, 0.03f}, MADEIRA_ESCURA);
    // The back stands on the -z side, so the chair faces +z. It starts at 0.47, inside the seat,
    // which ends at 0.48.
    m.caixa({0, 0.75f, -0.22f}, {0.25f, 0.28f, 0.03f}, MADEIRA);
  } else if (id == "prop_bigorna") {
    // Block, neck and body are stacked without gaps, at 0 to 0.3, 0.3 to 0.46 and 0.46 to 0.58.
    m.caixa({0, 0.15f, 0}, {0.22f, 0.15f, 0.18f}, MADEIRA_ESCURA);
    m.caixa({0, 0.38f, 0}, {0.12f, 0.08f, 0.1f}, FERRO);
    m.caixa({0, 0.52f, 0}, {0.28f, 0.06f, 0.12f}, FERRO);
    // The horn starts at the end face of the body and tapers to a point, rising slightly.
    m.tronco({0.28f, 0.52f, 0}, {0.5f, 0.55f, 0}, 0.08f, 0.0f, 8, FERRO);
  } else if (id == "prop_placa") {
    m.caixa({0, 0.7f, 0}, {0.05f, 0.7f, 0.05f}, MADEIRA_ESCURA);
    // The board begins at z = 0.04, inside the post whose front is at 0.05, so it looks fastened
    // to it.
    m.caixa({0, 1.25f, 0.07f}, {0.45f, 0.22f, 0.03f}, MADEIRA);
    m.caixa({0, 1.25f, 0.105f}, {0.35f, 0.03f, 0.005f}, MADEIRA_ESCURA);
  } else if (id == "prop_pilar_pedra") {
    m.caixa({0, 0.1f, 0}, {0.36f, 0.1f, 0.36f}, PEDRA_ESCURA);
    // The shaft fills the space between the base, which ends at 0.2, and the capital, which begins
    // at 2.2.
    m.tronco({0, 0.2f, 0}, {0, 2.2f, 0}, 0.26f, 0.23f, 12, PEDRA);
    m.caixa({0, 2.3f, 0}, {0.34f, 0.1f, 0.34f}, PEDRA_ESCURA);
  } else if (id == "prop_fogueira") {
    for (int k = 0; k < 9; ++k) {
      float a = 2.0f * PI * float(k) / 9.0f;
      m.elipsoide({0.38f * std::cos(a), 0.06f, 0.38f * std::sin(a)}, glm::vec3(0.09f, 0.07f, 0.09f), 6, 4, k % 2 ? PEDRA : PEDRA_ESCURA);
    }
    for (int k = 0; k < 4; ++k) {
      // Half a turn is enough, because each log crosses the whole circle: it starts low on one
      // side and ends high on the other. All four cross at the centre, at y = 0.13.
      float a = PI * float(k) / 4.0f;
      m.tronco({0.3f * std::cos(a), 0.04f, 0.3f * std::sin(a)}, {-0.3f * std::cos(a), 0.22f, -0.3f * std::sin(a)}, 0.04f, 0.04f, 6, MADEIRA_ESCURA);
    }
    m.elipsoide({0, 0.03f, 0}, glm::vec3(0.22f, 0.03f, 0.22f), 8, 3, {0.15f, 0.12f, 0.1f});
  } else if (id == "prop_tocha_parede") {
    // The wall is the plane x = 0, and the torch leans out from it towards +x.
    m.caixa({0.015f, 0.4f, 0}, {0.015f, 0.12f, 0.06f}, FERRO);
    m.tronco({0.02f, 0.35f, 0}, {0.22f, 0.62f, 0}, 0.025f, 0.03f, 6, MADEIRA_ESCURA);
    m.tronco({0.2f, 0.6f, 0}, {0.26f, 0.7f, 0}, 0.05f, 0.045f, 8, {0.3f, 0.2f, 0.12f});
    m.tronco({0.26f, 0.7f, 0}, {0.28f, 0.8f, 0}, 0.04f, 0.0f, 8, {0.95f, 0.55f, 0.15f});
  } else if (id == "prop_cama") {
    // The head of the bed is at -z. Each layer begins slightly inside the one below, such as the
    // mattress at 0.33 in a frame that ends at 0.35.
    m.caixa({0, 0.2f, 0}, {0.45f, 0.15f, 0.98f}, MADEIRA);
    m.caixa({0, 0.4f, 0.05f}, {0.42f, 0.07f, 0.9f}, {0.85f, 0.82f, 0.74f});
    m.caixa({0, 0.5f, -0.72f}, {0.3f, 0.05f, 0.14f}, {0.95f, 0.95f, 0.92f});
    m.caixa({0, 0.48f, 0.3f}, {0.44f, 0.03f, 0.6f}, {0.55f, 0.2f, 0.18f});
    m.caixa({0, 0.5f, -0.96f}, {0.45f, 0.3f, 0.03f}, MADEIRA_ESCURA);
    for (int x = -1; x <= 1; x += 2)
      for (int z = -1; z <= 1; z += 2) m.caixa({0.42f * float(x), 0.05f, 0.95f * float(z)}, {0.03f, 0.05f, 0.03f}, MADEIRA_ESCURA);
  } else if (id == "prop_rocha_1") {
    rocha(m, {0.5f, 0.42f, 0.45f}, 11u, PEDRA);
    rocha(m, {0.22f, 0.18f, 0.2f}, 23u, PEDRA_ESCURA);
    // Moves only the second rock: (9 + 1) * (6 + 1) = 70 is the number of vertices that rocha
    // adds. A change to the 9 and 6 in rocha must be repeated here and in the branch below. The
    // shift has no y part, so the flat base stays on the ground.
    m.transformar(m.vertices() - (10 * 7), glm::translate(glm::mat4(1.0f), {0.38f, 0, 0.25f}));
  } else if (id == "prop_rocha_2") {
    rocha(m, {0.45f, 0.6f, 0.42f}, 37u, PEDRA_ESCURA);
    rocha(m, {0.3f, 0.25f, 0.28f}, 41u, PEDRA);
    m.transformar(m.vertices() - (10 * 7), glm::translate(glm::mat4(1.0f), {-0.3f, 0, 0.28f}));
  }
  return m;
}

// Items are built around the point where they are held or worn, not from the ground up, so long
// weapons extend to both sides of y = 0.
MalhaGerada PecasEstaticas::item(const std::string& id) {
  MalhaGerada m;
  if (id == "2383" || id == "arma_spike_sword") espada(m, 0.75f, 0.035f, {0.6f, 0.62f, 0.68f}, FERRO, false, true);
  else if (id == "arma_espada_longa") espada(m, 0.8f, 0.03f, ACO, OURO, false, false);
  else if (id == "arma_espada_curta") espada(m, 0.5f, 0.03f, ACO, FERRO, false, false);
  else if (id == "arma_katana") espada(m, 0.75f, 0.02f, ACO, {0.15f, 0.12f, 0.1f}, true, false);
  else if (id == "arma_sabre") espada(m, 0.7f, 0.025f, ACO, OURO, true, false);
  else if (id == "arma_rapier") espada(m, 0.8f, 0.01f, ACO, OURO, false, false);
  else if (id == "arma_faca") espada(m, 0.2f, 0.018f, ACO, MADEIRA, false, false);
  else if (id == "arma_faca_combate") espada(m, 0.26f, 0.022f, {0.3f, 0.3f, 0.32f}, FERRO, false, false);
  else if (id == "arma_clava" || id == "arma_maca") {
    m.tronco({0, -0.12f, 0}, {0, 0.45f, 0}, 0.02f, 0.035f, 6, id == "arma_clava" ? MADEIRA : MADEIRA_ESCURA);
    m.elipsoide({0, 0.55f, 0}, glm::vec3(id == "arma_clava" ? 0.07f : 0.08f), 8, 5, id == "arma_clava" ? MADEIRA : FERRO);
    if (id == "arma_maca")
      for (int k = 0; k < 6; ++k) {
        // The spikes start at 0.06 from the axis, inside the head of radius 0.08, and end at 0.13.
        float a = 2.0f * PI * float(k) / 6.0f;
        m.tronco({0.06f * std::cos(a), 0.55f, 0.06f * std::sin(a)}, {0.13f * std::cos(a), 0.55f, 0.13f * std::sin(a)}, 0.02f, 0.0f, 4, FERRO);
      }
  } else if (id == "arma_machadinha") {
    m.tronco({0, -0.12f, 0}, {0, 0.42f, 0}, 0.018f, 0.02f, 6, MADEIRA);
    // The blade reaches out on the +x side only, starting from the axis of the handle so that the
    // two overlap.
    m.caixa({0.07f, 0.36f, 0}, {0.07f, 0.06f, 0.008f}, FERRO);
  } else if (id == "arma_foice") {
    m.tronco({0, -0.3f, 0}, {0, 1.1f, 0}, 0.02f, 0.02f, 6, MADEIRA);
    // The blade goes from near the top of the shaft towards +z, dropping by 0.03 as it thins.
    m.tronco({0, 1.08f, 0}, {0, 1.05f, 0.5f}, 0.03f, 0.005f, 4, ACO);
  } else if (id == "arma_lanca") {
    m.tronco({0, -0.5f, 0}, {0, 1.2f, 0}, 0.018f, 0.018f, 6, MADEIRA);
    // The head is wider at its base than the shaft, 0.035 against 0.018, and begins exactly where
    // the shaft ends.
    m.tronco({0, 1.2f, 0}, {0, 1.42f, 0}, 0.035f, 0.0f, 6, ACO);
  } else if (id == "arma_arco") {
    // Both limbs start at the grip, which is the origin, and sweep back to z = -0.12.
    for (int lado = -1; lado <= 1; lado += 2)
      m.tronco({0, 0, 0}, {0, 0.55f * float(lado), -0.12f}, 0.018f, 0.01f, 6, MADEIRA);
    // The string joins the same two end points as the limbs, so these figures have to change
    // together.
    m.tronco({0, 0.55f, -0.12f}, {0, -0.55f, -0.12f}, 0.003f, 0.003f, 4, {0.9f, 0.88f, 0.8f});
  } else if (id == "arma_funda") {
    m.tronco({0, 0, 0}, {0, 0.25f, 0.03f}, 0.005f, 0.005f, 4, COURO);
    m.tronco({0, 0, 0}, {0, 0.25f, -0.03f}, 0.005f, 0.005f, 4, COURO);
    m.elipsoide({0, 0.27f, 0}, glm::vec3(0.03f, 0.02f, 0.04f), 6, 4, COURO);
  } else if (id == "arma_cajado_druida") {
    m.tronco({0, -0.8f, 0}, {0, 0.8f, 0}, 0.022f, 0.028f, 6, MADEIRA);
    // The ball of radius 0.06 at y = 0.86 just touches the top of the staff at 0.8.
    m.elipsoide({0, 0.86f, 0}, glm::vec3(0.06f), 8, 5, {0.3f, 0.65f, 0.3f});
    for (int k = 0; k < 3; ++k) m.caixa({0, 0.7f - 0.05f * float(k), 0.03f}, {0.03f, 0.015f, 0.01f}, FOLHA);
  } else if (id == "escudo_madeira") escudo(m, 0.25f, MADEIRA, MADEIRA_ESCURA, false, false);
  else if (id == "escudo_latao") escudo(m, 0.26f, {0.8f, 0.62f, 0.3f}, {0.6f, 0.45f, 0.2f}, false, false);
  else if (id == "escudo_cobre") escudo(m, 0.26f, {0.72f, 0.42f, 0.25f}, {0.5f, 0.3f, 0.2f}, false, false);
  else if (id == "escudo_placa") escudo(m, 0.3f, ACO, FERRO, false, true);
  else if (id == "escudo_tachas") escudo(m, 0.27f, COURO, FERRO, true, false);
  else if (id == "livro_magias") {
    m.caixa({0, 0.1f, 0}, {0.1f, 0.14f, 0.03f}, {0.4f, 0.15f, 0.45f});
    m.caixa({0.005f, 0.1f, 0}, {0.095f, 0.13f, 0.025f}, {0.92f, 0.88f, 0.75f});
    // The emblem is half sunk into the cover, whose front is at z = 0.03, so it does not lie in
    // the same plane.
    m.caixa({0, 0.12f, 0.031f}, {0.04f, 0.04f, 0.002f}, OURO);
  } else if (id == "costas_mochila") {
    // The bag lies behind the plane z = 0, from there to z = -0.2; the flap is slightly larger so
    // that it covers the top on all sides.
    m.caixa({0, 0, -0.1f}, {0.17f, 0.22f, 0.1f}, COURO);
    m.caixa({0, 0.15f, -0.1f}, {0.18f, 0.08f, 0.11f}, {0.35f, 0.2f, 0.1f});
    m.elipsoide({0, 0.25f, -0.1f}, glm::vec3(0.15f, 0.05f, 0.08f), 8, 4, {0.3f, 0.3f, 0.55f});
  } else if (id == "costas_bolsa") {
    // This pouch lies on the other side of z = 0, from there to z = 0.1, with a strip across its
    // upper part.
    m.elipsoide({0, 0, 0.05f}, glm::vec3(0.1f, 0.08f, 0.05f), 8, 5, COURO);
    m.tronco({-0.08f, 0.05f, 0.05f}, {0.08f, 0.05f, 0.05f}, 0.01f, 0.01f, 4, {0.3f, 0.18f, 0.08f});
  }
  return m;
}

}  // namespace modelos
