// Rig index, keys, build, sockets, grips, far mesh, tint and leather sets.
#include "src/figures/rig_personagem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/bone_attachment3d.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/render/standard_material.h"
#include "src/models/indice_json.h"
#include "src/models/modelos_glb.h"

namespace {

IndiceJson g_indice{RigPersonagem::INDICE};
std::map<std::string, std::shared_ptr<eng::GltfScene>> g_cenas;  // null: a failed load
// Socket transforms by rig id, then by socket name; they are computed by the first figure of an id
// and copied by later ones.
std::map<std::string, std::map<std::string, eng::Transform3D>> g_calib;
// Keyed by file path. A null entry records a far mesh that is absent or failed to load, so it is
// not tried again.
std::map<std::string, std::shared_ptr<eng::Mesh>> g_longe;
// Tinted copies are keyed by source material id plus colour, back-culled copies by source id
// alone, so figures with the same look share one material.
std::map<std::string, std::shared_ptr<eng::StandardMaterial3D>> g_mat_tinta, g_mat_back;
std::map<std::string, eng::Dict> g_json_equip;

bool termina_com(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

eng::Vec3 vec3(const eng::Dict& d, const char* chave, eng::Vec3 padrao) {
  return d.has(chave) ? d.get(chave).to_vec3(padrao) : padrao;
}

// Copies of a body's materials, once per source material, that cull back faces.
void cull_back(eng::MeshInstance3D& mi) {
  if (!mi.mesh()) return;
  for (size_t s = 0; s < mi.mesh()->surface_count(); ++s) {
    auto src = std::dynamic_pointer_cast<eng::StandardMaterial3D>(mi.active_material(s));
    if (!src || src->cull == eng::StandardMaterial3D::Cull::Back) continue;
    // The reference is the cache slot itself: assigning the copy below also stores it for the next
    // figure that uses this source.
    auto& copia = g_mat_back[eng::format("%llu", (unsigned long long)src->id())];
    if (!copia) {
      copia = src->duplicate();
      copia->cull = eng::StandardMaterial3D::Cull::Back;
    }
    mi.set_surface_override_material(s, copia);
  }
}

}  // namespace

const std::map<std::string, std::string>& RigPersonagem::POR_VOCACAO() {
  static const std::map<std::string, std::string> t = {{"novato", "heroi_novato"}, {"knight", "heroi_knight"},
                                                       {"paladin", "heroi_paladin"}, {"druid", "heroi_druid"},
                                                       {"sorcerer", "heroi_sorcerer"}};
  return t;
}

// These values are stems: id_heroi appends "_m" or "_f" to them, while the vocation table above
// holds complete ids.
const std::map<std::string, std::string>& RigPersonagem::POR_OUTFIT() {
  static const std::map<std::string, std::string> t = {{"Citizen", "outfit_citizen"}, {"Hunter", "outfit_hunter"},
                                                       {"Mage", "outfit_mage"}, {"Knight", "outfit_knight"}};
  return t;
}

const std::map<std::string, std::string>& RigPersonagem::BOT_POR_VOCACAO() {
  static const std::map<std::string, std::string> t = {{"novato", "outfit_citizen"}, {"knight", "outfit_knight"},
                                                       {"paladin", "outfit_hunter"}, {"druid", "outfit_mage"},
                                                       {"sorcerer", "outfit_mage"}};
  return t;
}

const std::vector<std::string>& RigPersonagem::BOT_FEMININO() {
  static const std::vector<std::string> t = {"Dona Brasa", "Tia da Cura", "Lara Vigilia", "Pira Mineira",
                                             "Vidente Lua", "Bigorna Rosa", "Noite Fria"};
  return t;
}

// Inverts a model-to-names list into name-to-model on first use. The ids already carry their sex
// suffix, so id_npc returns them unchanged. A name listed twice would take the model of the later
// row.
const std::map<std::string, std::string>& RigPersonagem::POR_NPC() {
  static const std::map<std::string, std::string> t = [] {
    std::map<std::string, std::string> m;
    const std::pair<const char*, std::vector<const char*>> linhas[] = {
        {"outfit_citizen_m", {"Borin", "Darlan", "Paulo", "Capitao Kurt", "Rafael", "Carlos"}},
        {"outfit_citizen_f", {"Elena", "Nora", "Soraia", "Salma"}},
        {"outfit_mage_m", {"Aldous", "Mestre Ignar", "Muriel"}},
        {"outfit_mage_f", {"Irma Cedra", "Velha Senna"}},
        {"outfit_hunter_m", {"Tomas", "Silvestre", "Lu", "Inacio"}},
        {"outfit_hunter_f", {"Lilia", "Ambra", "Kaia"}},
        {"outfit_knight_m", {"Vigia Tarsis", "Comandante Bras", "Gregor", "Tylius", "Zerbo"}},
        {"outfit_knight_f", {"Brasa"}},
        {"base_humanoide_m", {"Wilmar", "Iago", "Guilherme"}},
        {"base_humanoide_f", {"Lyra", "Ula", "Zilda"}},
    };
    for (const auto& [modelo, nomes] : linhas)
      for (const char* n : nomes) m[n] = modelo;
    return m;
  }();
  return t;
}

const std::vector<std::pair<std::string, std::string>>& RigPersonagem::OSSO() {
  static const std::vector<std::pair<std::string, std::string>> t = {{"mao_d", "mixamorig_RightHand"},
                                                                     {"mao_e", "mixamorig_LeftHand"},
                                                                     {"cabeca", "mixamorig_Head"},
                                                                     {"corpo", "mixamorig_Spine1"},
                                                                     {"costas", "mixamorig_Spine2"}};
  return t;
}

const std::vector<std::string>& RigPersonagem::LACOS() {
  static const std::vector<std::string> t = {"idle", "walk", "run", "farejar"};
  return t;
}

std::map<std::string, int>& RigPersonagem::conta() {
  static std::map<std::string, int> c = {{"animando", 0}, {"fora", 0}, {"longe", 0}};
  return c;
}

// Empties the caches and counters together, and drops the pointer to the injected generator, so
// later draws come from the global one.
void RigPersonagem::reset_classe() {
  g_indice.esquecer();
  g_cenas.clear();
  g_calib.clear();
  g_longe.clear();
  g_mat_tinta.clear();
  g_mat_back.clear();
  g_json_equip.clear();
  _punhos.clear();
  carregados = 0;
  conta() = {{"animando", 0}, {"fora", 0}, {"longe", 0}};
  rng = nullptr;
}

eng::Pcg32& RigPersonagem::sorteio() { return rng ? *rng : eng::global_rng(); }

float RigPersonagem::_proximo_farejar() { return sorteio().randf_range_f(5.0, 11.0); }

const eng::Dict& RigPersonagem::indice() { return g_indice.obter(); }

// A data path of the index, kept inside the data tree; "" when unsafe or empty.
static std::string caminho_dados(const std::string& rel) {
  return !rel.empty() && eng::files::is_safe_relative(rel) ? "res://" + rel : "";
}

// Picks the index key to build from. With p_leve the "_npc" variant is tried first and the plain
// id second; without it the order is reversed. A key counts when it is in the index and its file
// has a safe path and exists; otherwise the result is "".
std::string RigPersonagem::resolver(const std::string& mid, bool p_leve) {
  if (!ModelosGlb::personagens || mid.empty()) return "";
  const std::string ordem[2] = {p_leve ? mid + "_npc" : mid, p_leve ? mid : mid + "_npc"};
  for (const std::string& k : ordem) {
    const std::string c = caminho_dados(indice().get_dict(k).get_string("arquivo"));
    if (indice().has(k) && !c.empty() && eng::files::exists(c)) return k;
  }
  return "";
}

// A known outfit wins over the vocation: "Mage" with "f" gives "outfit_mage_f", and a sex other
// than "f" gives "_m". Without a known outfit the vocation decides, and an unknown vocation gives
// "".
std::string RigPersonagem::id_heroi(const std::string& voc, const std::string& outfit, const std::string& sexo) {
  if (auto it = POR_OUTFIT().find(outfit); it != POR_OUTFIT().end()) return it->second + (sexo == "f" ? "_f" : "_m");
  auto it = POR_VOCACAO().find(voc);
  return it == POR_VOCACAO().end() ? "" : it->second;
}

// Sex comes from an exact match of the nick in BOT_FEMININO: "druid" with "Vidente Lua" gives
// "outfit_mage_f". An unknown vocation falls back to the citizen, so the result is never empty.
std::string RigPersonagem::id_bot(const std::string& voc, const std::string& nick) {
  auto it = BOT_POR_VOCACAO().find(voc);
  const bool f = std::find(BOT_FEMININO().begin(), BOT_FEMININO().end(), nick) != BOT_FEMININO().end();
  return (it == BOT_POR_VOCACAO().end() ? std::string("outfit_citizen") : it->second) + (f ? "_f" : "_m");
}

std::string RigPersonagem::id_npc(const std::string& nome) {
  auto it = POR_NPC().find(nome);
  return it == POR_NPC().end() ? "" : it->second;
}

// Loads a scene once per key. Failures are stored as null too, so a broken file is not read again
// until reset_classe. Rigs use their index key here and leather sets use their file path.
std::shared_ptr<eng::GltfScene> RigPersonagem::cena(const std::string& chave, const std::string& arquivo) {
  if (auto it = g_cenas.find(chave); it != g_cenas.end()) return it->second;
  const std::string c = caminho_dados(arquivo);
  auto s = c.empty() ? nullptr : eng::GltfScene::load_file(c);
  if (s) ++carregados;
  g_cenas[chave] = s;
  return s;
}

std::unique_ptr<RigPersonagem> RigPersonagem::criar(const std::string& chave, bool p_heroi, float p_escala) {
  const eng::Dict info = indice().get_dict(chave);
  auto s = cena(chave, info.get_string("arquivo"));
  if (!s) return nullptr;
  auto r = std::make_unique<RigPersonagem>();
  // These fields must be set before _montar, which reads the scale, the id and the hero flag.
  r->heroi = p_heroi;
  r->escala = p_escala > 0.0f ? p_escala : ESCALA;
  r->id = chave;
  r->_montar(*s, info);
  // A scene without a skeleton or a clip player gives no rig: the figure stays procedural.
  if (!r->skel || !r->anim) return nullptr;
  return r;
}

void RigPersonagem::_montar(const eng::GltfScene& s, const eng::Dict& info) {
  // Four characters is the length of "_npc": the key "x_npc" yields the model id "x" unless the
  // index names another.
  const bool npc = termina_com(id, "_npc");
  modelo_id = info.get_string("id", npc ? id.substr(0, id.size() - 4) : id);
  leve = info.get_bool("leve", npc);
  if (info.has("alerta") && !info.get("alerta").to_string().empty()) {
    alerta = info.get("alerta").to_string();
    bloqueados = {"attack", "cast"};
  }
  auto inst = s.instantiate();
  inst->set_name("Modelo");
  modelo = add_child(std::move(inst));
  modelo->for_each([&](eng::Node* n) {
    // The first skeleton and first player found are kept, but the last skinned mesh wins. Plain
    // meshes in the scene are hidden.
    if (!skel) skel = dynamic_cast<eng::Skeleton3D*>(n);
    if (!anim) anim = dynamic_cast<eng::AnimationPlayer*>(n);
    if (auto* sm = dynamic_cast<eng::SkinnedMeshInstance3D*>(n)) malha = sm;
    else if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n)) mi->hide();
  });
  if (!skel || !anim) return;
  if (diag_cull_back && malha) cull_back(*malha);
  altura = float(info.get_float("altura", 1.8)) * escala;
  cabeca_r = float(info.get_float("cabeca_raio", 0.12)) * escala;
  quadrupede = info.get_bool("quadrupede");
  // This draw and the two further down consume the same generator, so reordering them changes what
  // a seeded run produces.
  _farejar_em = _proximo_farejar();
  const eng::Vec3 cxz(info.get("centro_xz").to_vec2().x, 0.0f, info.get("centro_xz").to_vec2().y);
  modelo->set_scale(eng::Vec3(escala));
  // The position is in the parent's space, so the offset is multiplied by the scale as well. It
  // brings the model's centre to x = z = 0 and its foot height to y = 0.
  modelo->set_position(eng::Vec3(-cxz.x, -float(info.get_float("pe_y")), -cxz.z) * escala);
  vel_walk = float(info.get_float("vel_walk", 1.2)) * escala;
  vel_run = float(info.get_float("vel_run", 3.5)) * escala;
  const eng::Vec3 mn = vec3(info, "aabb_min", {0, 0, 0}), mx = vec3(info, "aabb_max", {0, 1, 0});
  const float comprimento = std::abs(mx.z - mn.z) * escala;
  // A long, low quadruped counts as a serpent even without the flag: at a length of 2.0 the limit
  // is 0.5, so a height of 0.4 qualifies. This uses the index height, before the flying case
  // replaces it.
  serpente = info.get_bool("serpente") || (quadrupede && altura < 0.25f * comprimento);
  voa = info.get_bool("voa");
  if (voa) altura = mx.y * escala;
  if (serpente) {
    // Walking covers half a body length per walk cycle: length 2.0 and a 1 s clip give 1.0, and
    // 2.0 for running. The floor of 0.1 s avoids dividing by zero.
    vel_walk = comprimento * 0.5f / std::max(float(info.get_float("duracao_walk", 1.0)), 0.1f);
    vel_run = 2.0f * vel_walk;
  } else {
    // Replaces implausibly slow speeds. With scale 1 and height 1.8 the limit is min(0.25, 0.54) =
    // 0.25, so a walk of 0.1 becomes 0.81; a run below 1.053 then becomes 1.782. The walk must be
    // settled first because the run is derived from it.
    if (vel_walk < std::min(0.25f * escala, 0.3f * altura)) vel_walk = 0.45f * altura;
    if (anim->has_animation("run") && vel_run < 1.3f * vel_walk) vel_run = 2.2f * vel_walk;
  }
  for (const std::string& l : LACOS())
    if (auto a = anim->get_animation(l)) a->loop_mode = eng::Animation::LoopMode::Linear;
  anim->default_blend_time = 0.18f;
  _fase = int(sorteio().bounded(3));
  _cheque = sorteio().randf_range_f(0.0, 0.2);
  // Must come before the idle clip is started below, since calibration overwrites the bone poses
  // and resets them when done.
  _montar_sockets(info);
  golpe = skel->add_child(std::make_unique<GolpeRig>());
  // The far mesh is built just for light rigs that are not the hero; for others longe_mi is not
  // set here, and its users check for null.
  if (leve && !heroi) _montar_longe(info);
  tocar("idle");
  anim->advance(0.0);
}

// Finds the bone a socket hangs on. The named bone comes first; without it, sockets other than the
// head use bone 0, and the head uses the bone whose rest origin lies nearest the indexed head
// centre. Only a skeleton without bones gives -1.
int RigPersonagem::_osso_de(const std::string& socket, const eng::Dict& info) const {
  std::string nome;
  for (const auto& [s, o] : OSSO())
    if (s == socket) nome = o;
  if (skel->bone_count() == 0) return -1;
  if (int b = skel->find_bone(nome); b >= 0) return b;
  if (socket != "cabeca") return 0;
  const eng::Vec3 alvo = vec3(info, "cabeca_centro", {0, 1.0f, 0.5f});
  int melhor = 0;
  float d = 1e30f;
  for (int b = 0; b < skel->bone_count(); ++b) {
    const float e = glm::distance(skel->bone_global_rest(b).origin, alvo);
    // The strict comparison keeps the lowest bone index on a tie.
    if (e < d) {
      d = e;
      melhor = b;
    }
  }
  return melhor;
}

// Hangs one attachment per socket on its bone, with a child node carrying the calibrated offset.
// Callers reach that child through the sockets map, so what they attach follows the bone.
void RigPersonagem::_montar_sockets(const eng::Dict& info) {
  if (!g_calib.count(id)) g_calib[id] = _calibrar(info);
  _calib_local = g_calib[id];
  for (const auto& [socket, o] : OSSO()) {
    const int b = _osso_de(socket, info);
    if (b < 0) continue;  // a skeleton without bones has nothing to hang sockets on
    auto* anexo = skel->add_child(std::make_unique<eng::BoneAttachment3D>("Osso_" + socket, b));
    auto* no = anexo->make_child<eng::Node3D>(socket);
    // Without an idle clip the calibration is empty and the node keeps its default transform.
    if (auto it = _calib_local.find(socket); it != _calib_local.end()) no->set_transform(it->second);
    sockets[socket] = no;
  }
  skel->update_attachments();
}

// Poses the skeleton in the first instant of idle and chooses, in skeleton space, a point and
// scale for each socket. The stored transform is relative to the bone, so in that pose the socket
// has the skeleton's own axes, and in other poses it moves with the bone.
std::map<std::string, eng::Transform3D> RigPersonagem::_calibrar(const eng::Dict& info) {
  std::map<std::string, eng::Transform3D> out;
  auto idle = anim->get_animation("idle");
  if (!idle) return out;
  std::vector<eng::Transform3D> repouso(size_t(skel->bone_count()));
  for (int b = 0; b < skel->bone_count(); ++b) repouso[size_t(b)] = skel->bone_global_rest(b);
  aplicar_pose(*skel, *idle, 0.0f);
  const std::vector<eng::Transform3D> g = globais(*skel);
  const eng::Vec3 centro = vec3(info, "cabeca_centro", {0, 1.7f, 0});
  const float raio = float(info.get_float("cabeca_raio", 0.12));
  const eng::Vec3 mn = vec3(info, "aabb_min", {0, 0, 0}), mx = vec3(info, "aabb_max", {0, 1, 0});
  for (const auto& [socket, nome] : OSSO()) {
    const int b = _osso_de(socket, info);
    if (b < 0) continue;
    eng::Vec3 p;
    // Cancels the model's scale: with escala 2 the socket gets 0.5, and 2 * 0.5 = 1, so attached
    // items keep their own size.
    float s = 1.0f / escala;
    const eng::Transform3D& gb = g[size_t(b)];
    if (quadrupede && socket != "cabeca") {
      // Quadrupeds have no usable hands or upright back here, so these sockets share one point:
      // the middle of the box in x and z, at 60% of its height. A box from y = 0 to 1 gives 0.6.
      p = {(mn.x + mx.x) * 0.5f, mn.y + 0.6f * (mx.y - mn.y), (mn.z + mx.z) * 0.5f};
    } else if (socket == "mao_d" || socket == "mao_e") {
      std::string dedo = skel->bone_name(b);
      // "mixamorig_RightHand" becomes "mixamorig_RightHandMiddle1". The socket sits 55% of the way
      // from the hand bone to that finger bone, or at the hand bone's origin if the finger is
      // absent.
      if (size_t k = dedo.find("Hand"); k != std::string::npos) dedo.replace(k, 4, "HandMiddle1");
      const int m1 = skel->find_bone(dedo);
      p = glm::mix(gb.origin, g[size_t(m1 >= 0 ? m1 : b)].origin, 0.55f);
    } else if (socket == "cabeca") {
      // The head centre is measured in the rest pose. The inverse rest takes it into the bone's
      // space, and the idle pose carries it to where the head is now.
      p = gb.xform(repouso[size_t(b)].affine_inverse().xform(centro));
      // The scale is the ratio of this head's radius to the procedural one. The model's own scale
      // is left in, so headgear grows with the figure.
      s = raio / CABECA_PROCEDURAL;
    } else if (socket == "corpo") {
      p = gb.origin + eng::Vec3(0, 0.02f, 0);
    } else {
      p = gb.origin + eng::Vec3(0, 0.05f, -0.04f / escala);
    }
    // Multiplying by the bone's pose gives back the chosen point and scale, which is why its
    // inverse comes first.
    out[socket] = gb.affine_inverse() * eng::Transform3D(glm::mat3(s), p);
  }
  // Leaves the skeleton at rest again, so the calibration pose does not leak into the figure.
  skel->reset_bone_poses();
  return out;
}

// Reads an equipment table once per name. A file that cannot be read is cached as an empty Dict,
// which makes pega answer nullopt. The returned reference stays valid as more names are added,
// until reset_classe clears the map.
const eng::Dict& RigPersonagem::json_equip(const std::string& nome) {
  auto it = g_json_equip.find(nome);
  if (it != g_json_equip.end()) return it->second;
  auto lido = eng::json::read_object_file("res://assets/models/equip/" + nome + ".json");
  return g_json_equip[nome] = lido ? lido->get_dict("modelos") : eng::Dict();
}

// Gives the transform, relative to a socket, at which an item sits on this model. It is looked up
// by equipment file, model id and slot; an unknown socket or an absent or empty entry gives
// nullopt, leaving the placement to the caller.
std::optional<eng::Transform3D> RigPersonagem::pega(const std::string& nome) const {
  static const std::map<std::string, std::pair<const char*, const char*>> PEGA_JSON = {
      {"mao_d", {"empunhadura", "mao_direita"}}, {"mao_e", {"empunhadura", "mao_esquerda"}},
      {"cabeca", {"encaixes", "Head"}},          {"corpo", {"encaixes", "Spine1"}},
      {"costas", {"encaixes", "Spine2"}}};
  auto pj = PEGA_JSON.find(nome);
  if (pj == PEGA_JSON.end() || !sockets.count(nome)) return std::nullopt;
  const eng::Dict e = json_equip(pj->second.first).get_dict(modelo_id).get_dict(pj->second.second);
  if (e.empty()) return std::nullopt;
  // A missing axis is its identity axis; a basis that cannot be made orthonormal gives no grip.
  eng::Vec3 x = vec3(e, "X", {1, 0, 0}), y = vec3(e, "Y", {0, 1, 0}), z = vec3(e, "Z", {0, 0, 1});
  // The axes are made orthonormal in the order X, Y, Z: X keeps its direction and the others lose
  // what overlaps with earlier ones. With X = (1, 0, 0), a Y of (0.1, 1, 0) becomes (0, 1, 0). The
  // length tests precede normalising because a near-zero vector has no usable direction.
  if (glm::length(x) < 1e-6f) return std::nullopt;
  x = glm::normalize(x);
  y -= x * glm::dot(x, y);
  if (glm::length(y) < 1e-6f) return std::nullopt;
  y = glm::normalize(y);
  z -= x * glm::dot(x, z) + y * glm::dot(y, z);
  if (glm::length(z) < 1e-6f) return std::nullopt;
  z = glm::normalize(z);
  const float esc = float(e.get_float("escala", 1.0));
  const eng::Transform3D lugar(glm::mat3(x, y, z) * esc, vec3(e, "ponto", {0, 0, 0}));
  auto it = _calib_local.find(nome);
  const eng::Transform3D calib = it == _calib_local.end() ? eng::Transform3D() : it->second;
  // The table places the item relative to the bone, while the item hangs under the calibrated
  // socket. Undoing the calibration here leaves bone * lugar once the socket's transform is
  // applied.
  return calib.affine_inverse() * lugar;
}

void RigPersonagem::_montar_longe(const eng::Dict& info) {
  const std::string c = caminho_dados(info.get_string("longe"));
  if (c.empty()) return;
  if (!g_longe.count(c)) {
    auto s = eng::files::exists(c) ? eng::GltfScene::load_file(c) : nullptr;
    g_longe[c] = s && !s->meshes().empty() ? s->meshes()[0] : nullptr;
  }
  if (!g_longe[c]) return;
  longe_mi = make_child<eng::MeshInstance3D>("Longe", g_longe[c]);
  // The far mesh is a sibling of the model, not its child, so it needs the same scale and offset
  // to stand in the same place.
  longe_mi->set_transform(modelo->transform());
  longe_mi->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  longe_mi->hide();
  if (diag_cull_back) cull_back(*longe_mi);
}

// Multiplies each standard material's albedo by the colour, on the body and the far mesh; leather
// sets are untouched. An albedo of 0.8 with a tint of 0.5 gives 0.4.
void RigPersonagem::tingir(const eng::Color& cor) {
  for (eng::MeshInstance3D* mi : std::vector<eng::MeshInstance3D*>{malha, longe_mi}) {
    if (!mi || !mi->mesh()) continue;
    for (size_t s = 0; s < mi->mesh()->surface_count(); ++s) {
      // The source is the mesh's own material, not the current override, so a second tint replaces
      // the first instead of multiplying onto it.
      auto src = std::dynamic_pointer_cast<eng::StandardMaterial3D>(mi->mesh()->surface_material(s));
      if (!src) continue;
      auto& copia = g_mat_tinta[eng::format("%llu:%08x", (unsigned long long)src->id(), cor.to_rgba32())];
      if (!copia) {
        copia = src->duplicate();
        copia->albedo = eng::Color(src->albedo.r * cor.r, src->albedo.g * cor.g, src->albedo.b * cor.b, src->albedo.a * cor.a);
      }
      mi->set_surface_override_material(s, copia);
    }
  }
}

std::vector<eng::MeshInstance3D*> RigPersonagem::malhas() const {
  std::vector<eng::MeshInstance3D*> v;
  if (malha) v.push_back(malha);
  for (const auto& [z, m] : _sets) v.push_back(m);
  if (longe_mi) v.push_back(longe_mi);
  return v;
}

// Puts on or takes off the leather piece of a zone. The old piece goes first in either case, so a
// repeated call replaces it rather than stacking. True means a piece is now worn; taking off
// returns false, as do quadrupeds, skeletons without the hips bone and failed loads.
bool RigPersonagem::vestir(const std::string& zona, bool on) {
  if (auto it = _sets.find(zona); it != _sets.end()) {
    skel->remove_child(it->second);
    // Erased together with the node, so malhas does not hand out a removed piece.
    _sets.erase(it);
  }
  if (!on || quadrupede || skel->find_bone("mixamorig_Hips") < 0) return false;
  const std::string proprio = "assets/models/equip/set_couro_" + zona + "__" + modelo_id + ".glb";
  const std::string geral = "assets/models/equip/set_couro_" + zona + ".glb";
  // A piece made for this model id is preferred over the general one of the same zone.
  const std::string rel = eng::files::exists("res://" + proprio) ? proprio : geral;
  auto s = cena(rel, rel);
  if (!s) return false;
  // The set's first skinned mesh, bound to this skeleton by bone names.
  for (const auto& n : s->nodes()) {
    if (n.mesh < 0 || n.skin < 0) continue;
    // The piece gets its own Skin object, separate from the one in the cached scene that other
    // figures draw from.
    auto skin = std::make_shared<eng::Skin>(*s->skins()[size_t(n.skin)]);
    auto* peca = skel->add_child(std::make_unique<eng::SkinnedMeshInstance3D>("Set_" + zona, s->meshes()[size_t(n.mesh)], skin));
    peca->cast_shadow = malha ? malha->cast_shadow : eng::GeometryInstance3D::ShadowCasting::On;
    _sets[zona] = peca;
    return true;
  }
  return false;
}

// Composes local poses into skeleton-space transforms in a single forward pass. This relies on a
// parent having a lower index than its children; otherwise a child would be multiplied by a parent
// not yet computed.
std::vector<eng::Transform3D> RigPersonagem::globais(const eng::Skeleton3D& sk) {
  std::vector<eng::Transform3D> g(size_t(sk.bone_count()));
  for (int b = 0; b < sk.bone_count(); ++b) {
    const eng::Transform3D local = sk.bone_pose(b).to_transform();
    g[size_t(b)] = sk.bone_parent(b) >= 0 ? g[size_t(sk.bone_parent(b))] * local : local;
  }
  return g;
}

// Sets the skeleton to a clip's pose at time t, without going through the player. The reset comes
// first so that bones the clip has no track for stand at rest instead of keeping an earlier pose.
void RigPersonagem::aplicar_pose(eng::Skeleton3D& sk, const eng::Animation& an, float t) {
  sk.reset_bone_poses();
  for (const auto& tr : an.tracks) {
    // The bone name follows the first colon of the track path, so "Esqueleto:mixamorig_Head"
    // addresses mixamorig_Head. Paths without a colon and bones this skeleton lacks are skipped.
    const size_t dois = tr.path.find(':');
    if (dois == std::string::npos) continue;
    const int b = sk.find_bone(tr.path.substr(dois + 1));
    if (b < 0) continue;
    if (tr.type == eng::Animation::TrackType::Rotation) sk.set_bone_pose_rotation(b, eng::Animation::sample_rotation(tr, t));
    else if (tr.type == eng::Animation::TrackType::Position) sk.set_bone_pose_position(b, eng::Animation::sample_vec3(tr, t));
    else sk.set_bone_pose_scale(b, eng::Animation::sample_vec3(tr, t));
  }
}
