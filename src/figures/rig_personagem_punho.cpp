// The fist variant of every clip for an armed right hand.
#include <map>

#include "src/figures/rig_personagem.h"

namespace {
bool dedo_direito(const std::string& osso) {
  static const std::string P = "mixamorig_RightHand";
  return osso.size() > P.size() && osso.compare(0, P.size(), P) == 0;
}
}  // namespace

std::shared_ptr<eng::AnimationLibrary> RigPersonagem::_biblioteca_punho() {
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
  if (!punho.empty()) {
    lib = std::make_shared<eng::AnimationLibrary>();
    for (const std::string& nome : anim->get_animation_library("")->animation_names()) {
      if (nome == "mao_direita_fechada" || nome.find('/') != std::string::npos) continue;
      auto copia = std::make_shared<eng::Animation>(*anim->get_animation(nome));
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

void RigPersonagem::set_armado(bool on) {
  if (on == armado || !anim) return;
  if (on) {
    auto lib = _biblioteca_punho();
    if (!lib) return;
    if (!anim->get_animation_library("armado")) anim->add_animation_library("armado", lib);
  }
  armado = on;
  _pref = on ? "armado/" : "";
  // The clip that was playing restarts in its new variant.
  const std::string atual = anim_atual.empty() ? "idle" : anim_atual;
  anim_atual = "";
  tocar(atual);
}
