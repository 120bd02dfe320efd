/*
 * Builds the body mesh of a humanoid out of boxes, tapered tubes and ellipsoids set at the global
 * positions of its bones. Each primitive is bound to the bone that should carry it, so the clips
 * move the body without blended weights. Aparencia picks colours, proportions and extra parts, and
 * every size is multiplied by escala. The trunk and head come first, then both arms and legs in
 * one loop, then the skirt of a robe.
 */
#include "tools/models/humanoide.h"

namespace modelos {

namespace {
const char* const DEDOS[] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};
// Works on the sRGB colour, before the mesh converts it to linear.
glm::vec3 escurecer(const glm::vec3& c, float f) { return c * f; }
}  // namespace

MalhaGerada Humanoide::corpo(bool dedos) const {
  MalhaGerada m;
  const Aparencia& a = a_;
  float e = a.escala, w = a.largura;
  auto G = [&](const char* n) { return global(osso(std::string("mixamorig_") + n)); };
  auto O = [&](const std::string& n) { return osso("mixamorig_" + n); };
  bool manto = a.roupa == Aparencia::Roupa::Manto || a.roupa == Aparencia::Roupa::Veu;
  bool ossos = a.roupa == Aparencia::Roupa::Ossos;
  bool pedra = a.roupa == Aparencia::Roupa::Pedra;
  // Thins the trunk, arms and legs to 45% for a skeleton; the head, neck, hands and feet keep
  // their size.
  float magro = ossos ? 0.45f : 1.0f;
  glm::vec3 tronco_cor = ossos ? a.pele : a.tronco;

  // Trunk: pelvis, belly, chest.
  float fq = a.feminino ? 1.12f : 1.0f, fo = a.feminino ? 0.86f : 1.0f;
  m.elipsoide(G("Hips") + glm::vec3(0, -0.02f, 0) * e, glm::vec3(0.16f * fq * w, 0.11f, 0.11f) * e * magro, 8, 5,
              a.pernas, O("Hips"));
  m.tronco(G("Spine"), G("Spine1"), 0.14f * w * e * magro, 0.15f * w * e * magro, 8, tronco_cor, O("Spine"));
  // The chest starts at Spine1, where the belly tube ends, with a slightly larger radius (0.155
  // against 0.15), so the joint between them stays covered.
  m.tronco(G("Spine1"), G("Spine2") + glm::vec3(0, 0.14f, 0) * e, 0.155f * w * e * magro, 0.19f * fo * w * e * magro, 8,
           tronco_cor, O("Spine2"));
  m.caixa(G("Spine") + glm::vec3(0, -0.03f, 0) * e, glm::vec3(0.15f * w, 0.025f, 0.12f) * e * magro, a.detalhe, O("Spine"));
  if (pedra) m.elipsoide(G("Spine2") + glm::vec3(0, 0.05f, 0) * e, glm::vec3(0.26f * w, 0.18f, 0.16f) * e, 6, 4, a.tronco, O("Spine2"));
  // Neck and head.
  m.tronco(G("Neck"), G("Head"), 0.05f * e, 0.05f * e, 6, a.pele, O("Neck"));
  // Centre of the head, 0.1 above its bone; the face, headwear, hair and horns are all placed from
  // here, with +z as the front.
  glm::vec3 cab = G("Head") + glm::vec3(0, 0.1f, 0.01f) * e;
  m.elipsoide(cab, glm::vec3(0.1f, 0.12f, 0.11f) * e, 10, 7, a.pele, O("Head"));
  // The eye boxes reach z = 0.11 while the head surface there is at about 0.101, so they stand out
  // by roughly 0.009.
  for (int lado = -1; lado <= 1; lado += 2)
    m.caixa(cab + glm::vec3(0.037f * float(lado), 0.015f, 0.1f) * e, glm::vec3(0.016f, 0.012f, 0.01f) * e, a.olhos, O("Head"));
  m.caixa(cab + glm::vec3(0, -0.02f, 0.11f) * e, glm::vec3(0.012f, 0.02f, 0.015f) * e, escurecer(a.pele, 0.9f), O("Head"));
  // Only the first match is built, in the order helmet, hat, hood, hair, so headwear always
  // replaces the hair.
  if (a.elmo) {
    m.elipsoide(cab + glm::vec3(0, 0.02f, 0) * e, glm::vec3(0.115f, 0.12f, 0.125f) * e, 10, 5, a.detalhe, O("Head"));
  } else if (a.chapeu) {
    m.tronco(cab + glm::vec3(0, 0.07f, 0) * e, cab + glm::vec3(0, 0.11f, 0) * e, 0.2f * e, 0.19f * e, 10, a.tronco, O("Head"));
    m.tronco(cab + glm::vec3(0, 0.1f, 0) * e, cab + glm::vec3(0, 0.36f, -0.04f) * e, 0.1f * e, 0.0f, 8, a.tronco, O("Head"));
  } else if (a.capuz) {
    // Set 0.02 back, the hood reaches z = 0.105 at the front against 0.11 for the head, which
    // leaves the face showing.
    m.elipsoide(cab + glm::vec3(0, 0.02f, -0.02f) * e, glm::vec3(0.12f, 0.13f, 0.125f) * e, 8, 5, a.tronco, O("Head"));
  } else if (!a.sem_cabelo) {
    m.elipsoide(cab + glm::vec3(0, 0.035f, -0.012f) * e, glm::vec3(0.105f, 0.1f, 0.11f) * e, 8, 4, a.cabelo, O("Head"));
    if (a.feminino)
      m.caixa(cab + glm::vec3(0, -0.07f, -0.08f) * e, glm::vec3(0.09f, 0.13f, 0.03f) * e, a.cabelo, O("Head"));
  }
  if (a.chifres)
    for (int lado = -1; lado <= 1; lado += 2)
      m.tronco(cab + glm::vec3(0.07f * float(lado), 0.08f, 0) * e, cab + glm::vec3(0.16f * float(lado), 0.2f, -0.03f) * e,
               0.03f * e, 0.0f, 6, glm::vec3(0.85f, 0.8f, 0.7f), O("Head"));

  for (int lado = 0; lado < 2; ++lado) {
    std::string L = lado == 0 ? "Left" : "Right";
    // Left is +x; the sign pushes each wing outward.
    float s = lado == 0 ? 1.0f : -1.0f;
    auto GL = [&](const std::string& n) { return global(O(L + n)); };
    glm::vec3 manga = manto || a.roupa == Aparencia::Roupa::Armadura ? tronco_cor : (ossos ? a.pele : a.tronco);
    // Arm, forearm and hand.
    m.tronco(GL("Arm"), GL("ForeArm"), 0.05f * w * e * magro, 0.042f * w * e * magro, 8, manga, O(L + "Arm"));
    // Only a robe covers the forearm; with other clothing it has the skin colour.
    m.tronco(GL("ForeArm"), GL("Hand"), 0.042f * w * e * magro, 0.034f * w * e * magro, 8,
             manto ? tronco_cor : (a.pele), O(L + "ForeArm"));
    if (a.roupa == Aparencia::Roupa::Armadura)
      m.elipsoide(GL("Arm") + glm::vec3(0, 0.02f, 0) * e, glm::vec3(0.075f, 0.05f, 0.075f) * e * w, 6, 4, a.detalhe, O(L + "Arm"));
    if (a.asas)
      m.caixa((GL("Arm") + GL("Hand")) * 0.5f + glm::vec3(s * 0.12f, 0, -0.05f) * e, glm::vec3(0.14f, 0.26f, 0.01f) * e,
              escurecer(a.tronco, 0.8f), O(L + "Arm"));
    m.caixa(GL("Hand") + glm::vec3(0, -0.045f, 0.005f) * e, glm::vec3(0.017f, 0.045f, 0.038f) * e * w, a.pele, O(L + "Hand"));
    // Each finger is three tubes running from joint j to joint j + 1, so the skeleton also needs a
    // joint numbered 4 to mark the fingertip. Every tube is bound to its own joint, which lets the
    // fist clip curl it.
    if (dedos) {
      for (const char* d : DEDOS)
        for (int j = 1; j <= 3; ++j) {
          std::string b = L + "Hand" + d + std::to_string(j);
          m.tronco(GL("Hand" + std::string(d) + std::to_string(j)), GL("Hand" + std::string(d) + std::to_string(j + 1)),
                   0.009f * e, 0.008f * e, 4, a.pele, O(b));
        }
    } else {
      // Without fingers a single box continues the palm. It is bound to the hand, so finger
      // rotations do not move it.
      m.caixa(GL("Hand") + glm::vec3(0, -0.12f, 0.005f) * e, glm::vec3(0.015f, 0.04f, 0.034f) * e, a.pele, O(L + "Hand"));
    }
    // Leg, shin, foot and toes.
    glm::vec3 calca = manto ? tronco_cor : a.pernas;
    m.tronco(GL("UpLeg"), GL("Leg"), 0.075f * w * e * magro, 0.055f * w * e * magro, 8, calca, O(L + "UpLeg"));
    m.tronco(GL("Leg"), GL("Foot"), 0.055f * w * e * magro, 0.045f * w * e * magro, 8,
             manto ? tronco_cor : a.botas, O(L + "Leg"));
    // largura widens only x here: the sole stays 0.1 * e below the Foot bone for any build, so a
    // broad body does not sink into the ground.
    m.caixa(GL("Foot") + glm::vec3(0, -0.055f, 0.03f) * e, glm::vec3(0.045f, 0.045f, 0.08f) * e * glm::vec3(w, 1, 1),
            a.botas, O(L + "Foot"));
    m.caixa(GL("ToeBase") + glm::vec3(0, -0.005f, 0.03f) * e, glm::vec3(0.042f, 0.025f, 0.04f) * e * glm::vec3(w, 1, 1),
            a.botas, O(L + "ToeBase"));
  }
  // A robe hangs from the hips as a skirt on the thighs.
  if (manto)
    for (int lado = 0; lado < 2; ++lado) {
      std::string L = lado == 0 ? "Left" : "Right";
      glm::vec3 topo = global(O(L + "UpLeg")) + glm::vec3(0, 0.04f, 0) * e;
      // Each half of the skirt is bound whole to a thigh: it swings with the stride but does not
      // bend at the knee. It flares from 0.1 to 0.14 to leave room for the shin.
      m.tronco(topo, topo + glm::vec3(0, -0.7f, 0) * e, 0.1f * w * e, 0.14f * w * e, 8, a.tronco, O(L + "UpLeg"));
    }
  return m;
}

}  // namespace modelos
