// The figure's rigged body: which rig key an actor gets, mounting it, and its per-update step.
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"

std::string BonecoVesk::_chave_rig() const {
  if (eh_monstro_rig()) return RigPersonagem::resolver(std::to_string(tipo_id), true);
  if (rig_papel.empty() || shape != "humanoid") return "";
  if (rig_papel == "heroi") return RigPersonagem::resolver(RigPersonagem::id_heroi(vocation, outfit_rig, sexo), false);
  if (rig_papel == "bot") return RigPersonagem::resolver(RigPersonagem::id_bot(vocation, actor_name), true);
  if (rig_papel == "npc") return RigPersonagem::resolver(RigPersonagem::id_npc(actor_name), true);
  return "";
}

float BonecoVesk::_montar_rig(const std::string& chave) {
  float escala = -1.0f;
  if (eh_monstro_rig()) {
    const eng::Dict info = RigPersonagem::indice().get_dict(chave);
    escala = ModelosGlb::escala_rig_monstro(tipo_id, float(info.get_float("altura", 0.0)), info);
  }
  auto criado = RigPersonagem::criar(chave, rig_papel == "heroi", escala);
  // A key that resolved but whose character cannot be made gives the shape's procedural body.
  if (!criado) return _montar_corpo();
  rig = _root_rig->add_child(std::move(criado));
  rig->pisou = [this](bool correndo) { pisou_pe.emit(correndo); };
  const eng::Color tinta = ModelosGlb::tinta_monstro(tipo_id);
  if (eh_monstro_rig() && tinta != eng::Color(1, 1, 1, 1)) rig->tingir(tinta);
  // Everything dressed on a socket follows the model's bones from now on.
  for (eng::Node3D* sock : {sock_mao_d, sock_mao_e, sock_cabeca, sock_corpo, sock_costas}) {
    auto it = rig->sockets.find(sock->name());
    if (it == rig->sockets.end()) continue;
    auto no = sock->parent()->remove_child(sock);
    sock->set_transform(eng::Transform3D());
    it->second->add_child_node(std::move(no));
  }
  return rig->altura + 0.42f;
}

void BonecoVesk::_tick_rig(float delta) {
  if (!rig) return;
  rig->golpe_t(_atk_t);
  if (vel_fixa >= 0.0f) rig->vel_direta = true;
  rig->atualizar(delta, walking, vel_fixa >= 0.0f ? vel_fixa : _vel_corpo, _olhar_yaw);
}
