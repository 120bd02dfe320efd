// The fist variant of every clip for an armed right hand.
#include <map>

#include "src/figures/rig_personagem.h"

namespace {
// The name must go on after the prefix: "mixamorig_RightHandIndex1" passes, while
// "mixamorig_RightHand" itself does not, so the wrist keeps the motion of its clip.
bool dedo_direito(const std::string& osso) {
  static const std::string P = "mixamorig_RightHand";
  return osso.size() > P.size() && osso.compare(0, P.size(), P) == 0;
}
}  // namespace

std::shared_ptr<eng::AnimationLibrary> RigPersonagem::_biblioteca_punho() {
  // A null result is stored too, so a model without a fist is worked out once per id and not on
  // each arming.
  if (auto it = _punhos.find(id); it != _punhos.end()) return it->second;
  std::shared_ptr<eng::AnimationLibrary> lib;
  auto fechada = anim->get_animation("mao_direita_fechada");
  auto idle = anim->get_animation("idle");
  // The track paths come from "idle"'s first bone track; without one there is no fist.
  std::string prefixo;
  for (const auto& tr : idle ? idle->tracks : std::vector<eng::Animation::Track>{})
    if (size_t k = tr.path.find(':'); k != std::string::npos) {
      prefixo = tr.path.substr(0, k + 1);
      break;
    }
  std::map<std::string, glm::quat> punho;
  if (fechada && !prefixo.empty())
    for (const auto& tr : fechada->tracks) {
      const std::string osso = tr.path.substr(tr.path.find(':') + 1);
      if (tr.type == eng::Animation::TrackType::Rotation && dedo_direito(osso))
        punho[osso] = eng::Animation::sample_rotation(tr, fechada->length * 0.5f);
    }
  // Without a usable closed-hand clip the fist is computed. A prefix can only have come from a
  // track of idle, so idle is not null here.
  if (punho.empty() && !prefixo.empty()) punho = _punho_por_codigo(idle.get());
  if (!punho.empty()) {
    lib = std::make_shared<eng::AnimationLibrary>();
    for (const std::string& nome : anim->get_animation_library("")->animation_names()) {
      if (nome == "mao_direita_fechada" || nome.find('/') != std::string::npos) continue;
      auto copia = std::make_shared<eng::Animation>(*anim->get_animation(nome));
      // The copy loses its own finger rotations and gets one key at time 0 for each fist bone,
      // which holds the fingers still through the whole clip. The plain clip stays as it was for
      // the unarmed hand.
      std::erase_if(copia->tracks, [](const eng::Animation::Track& tr) {
        return tr.type == eng::Animation::TrackType::Rotation && dedo_direito(tr.path.substr(tr.path.find(':') + 1));
      });
      for (const auto& [osso, q] : punho)
        copia->tracks.push_back({eng::Animation::TrackType::Rotation, prefixo + osso, eng::Animation::Interpolation::Linear,
                                 {0.0f}, {eng::Vec4(q.x, q.y, q.z, q.w)}});
      lib->add_animation(nome, copia);
    }
  }
  _punhos[id] = lib;
  return lib;
}

// Fist rotations made from the rest pose: every right-hand finger joint bends about the axis
// across the hand, the way the idle pose already bends.
std::map<std::string, glm::quat> RigPersonagem::_punho_por_codigo(const eng::Animation* idle) {
  std::map<std::string, glm::quat> punho;
  const std::string M = "mixamorig_RightHand";
  const int mao = skel->find_bone(M), ind = skel->find_bone(M + "Index1"), mind = skel->find_bone(M + "Pinky1"),
            m1 = skel->find_bone(M + "Middle1"), m2 = skel->find_bone(M + "Middle2");
  if (mao < 0 || ind < 0 || mind < 0 || m1 < 0 || m2 < 0) return punho;
  const int ponta = skel->find_bone(M + "Middle4") >= 0 ? skel->find_bone(M + "Middle4") : m2;
  auto rest = [&](int b) { return skel->bone_global_rest(b); };
  const eng::Vec3 d = glm::normalize(rest(m2).origin - rest(m1).origin);
  const eng::Vec3 atraves = rest(ind).origin - rest(mind).origin;
  eng::Vec3 n = glm::cross(d, atraves);
  // Finger direction and hand width are parallel here, so they give no plane to bend in. The empty
  // map makes the caller store a null library.
  if (glm::length(n) < 1e-6f) return punho;
  n = glm::normalize(n);
  if (idle) {
    const eng::Vec3 na_mao_repouso = rest(mao).affine_inverse().xform(rest(ponta).origin);
    // Borrows the skeleton to pose idle's first frame. The reset after reading it matters, since
    // the pose would otherwise stay on the skeleton.
    aplicar_pose(*skel, *idle, 0.0f);
    const std::vector<eng::Transform3D> g = globais(*skel);
    const eng::Vec3 na_mao_idle = g[size_t(mao)].affine_inverse().xform(g[size_t(ponta)].origin);
    skel->reset_bone_poses();
    const eng::Vec3 n_mao = glm::normalize(glm::inverse(rest(mao).basis) * n);
    // The cross product may point to either side of the hand. The fingertip's shift from rest to
    // idle, measured in the hand's space so arm motion drops out, shows the closing side, and n is
    // flipped when it points the other way.
    if (glm::dot(na_mao_idle - na_mao_repouso, n_mao) < 0.0f) n = -n;
  }
  // A positive turn about d x n carries the finger direction d towards n.
  const eng::Vec3 eixo = glm::normalize(glm::cross(d, n));
  const float graus[3] = {75.0f, 95.0f, 70.0f};
  for (const char* dedo : {"Index", "Middle", "Ring", "Pinky", "Thumb"})
    for (int j = 1; j <= 3; ++j) {
      const std::string nome = M + dedo + std::to_string(j);
      const int b = skel->find_bone(nome);
      if (b < 0) continue;
      // The thumb bends 35% as far as the fingers: its first joint turns 26.25 degrees instead of
      // 75.
      const float ang = glm::radians(graus[j - 1]) * (std::string(dedo) == "Thumb" ? 0.35f : 1.0f);
      // The axis goes into the bone's own rest space because the bend is multiplied on the right
      // of the rest rotation.
      const eng::Vec3 local = glm::normalize(glm::inverse(rest(b).basis) * eixo);
      punho[nome] = skel->bone_rest(b).rotation * glm::angleAxis(ang, local);
    }
  return punho;
}

void RigPersonagem::set_armado(bool on) {
  if (on == armado || !anim) return;
  if (on) {
    auto lib = _biblioteca_punho();
    // With no fist library the character stays unarmed in this state: armado and _pref are left
    // unchanged.
    if (!lib) return;
    // The library is added once and stays after disarming, which just clears the prefix.
    if (!anim->get_animation_library("armado")) anim->add_animation_library("armado", lib);
  }
  armado = on;
  _pref = on ? "armado/" : "";
  // The clip that was playing restarts in its new variant.
  const std::string atual = anim_atual.empty() ? "idle" : anim_atual;
  // Cleared first, since tocar ignores a request for the name already in anim_atual.
  anim_atual = "";
  tocar(atual);
}
