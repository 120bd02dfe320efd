/*
 * Applies the start options to the running game and plays a scripted run that ends in a saved
 * picture. acoes_foto decides from the frame number alone what is due, and _passo_foto carries it
 * out. Captures are answered by callback: a counter tracks those still open and the first error is
 * kept for a later step, which ends the run with code 1 instead of 0. The last part puts small
 * copies of the combat effects before the camera for a few frames, so that their shaders are built
 * early.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/ui/canvas_layer.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/ataque_area.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/figura_combate.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

// --- Start options ---

void VeskMain::_aplicar_args_foto() {
  const OpcoesVesk& o = _opcoes;
  // A negative x leaves the hero in place. The move comes first, so that the door and the NPC
  // below are used from the new position.
  if (o.pos && o.pos->x >= 0) teleport_player(*o.pos);
  if (cam_ctrl) {
    if (o.yaw) cam_ctrl->yaw = *o.yaw;
    if (o.pitch) cam_ctrl->pitch = *o.pitch;
    if (o.zoom && *o.zoom > 0.0f) cam_ctrl->distance = *o.zoom;
  }
  if (o.sem_hud && _ui) _ui->hide();
  // The hook is a toggle, so it is called only while hunting is off; otherwise it would switch it
  // off.
  if (o.auto_hunt && !auto_hunt) {
    if (vizinhos.toggle_auto_hunt) {
      vizinhos.toggle_auto_hunt();
    } else {
      auto_hunt = true;
    }
  }
  const int voc = indice_vocacao(o.voc);
  // The name is compared with the table entry once more, so an index that does not belong to the
  // requested name changes nothing.
  if (!o.voc.empty() && BonecoVesk::VOCATIONS[size_t(voc)] == o.voc && vizinhos.cycle_vocation) {
    const int n = int(BonecoVesk::VOCATIONS.size());
    // Steps one place back for a hook that advances by one: with 4 entries, index 0 is set up as
    // 3.
    _voc_idx = (voc + n - 1) % n;
    vizinhos.cycle_vocation();
  }
  if (!o.outfit.empty() && hud_classico) {
    const auto partes = eng::split(o.outfit, ',');
    // The option reads "name,f"; any other second part, or none, gives "m".
    hud_classico->sexo = partes.size() > 1 && partes[1] == "f" ? "f" : "m";
    hud_classico->escolher_outfit(partes[0], !_sem_gravar);
  }
  for (int id : o.equipar) {
    // The item is put into the inventory before it is equipped, and the result is logged per item.
    estado->adicionar(id, 1);
    const bool ok = estado->equipar(id);
    eng::print_line(eng::format("EQUIPAR %d %s -> %s", id, estado->nome_item(id).c_str(), ok ? "true" : "false"));
  }
  if (!o.equipar.empty()) estado->mudou.emit();
  if (o.inv) {
    if (vizinhos.alternar_inventario) vizinhos.alternar_inventario();
    if (vizinhos.alternar_skills) vizinhos.alternar_skills();
  }
  if (o.abrir_porta) usar_porta(*o.abrir_porta);
  if (o.npc) _foto_falar_com_npc(*o.npc);
}

void VeskMain::_foto_falar_com_npc(int tipo) {
  if (!bots) return;
  const auto& mobs = bots->world_mobs;
  const auto it = std::find_if(mobs.begin(), mobs.end(), [tipo](const Criatura& m) { return m.type_id == tipo; });
  if (it == mobs.end()) return;
  // The position in `world_mobs` serves as the creature's index; the first one of the type is
  // taken.
  _abrir_npc(int(it - mobs.begin()));
  if (!janela_npc) return;
  for (const std::string& palavra : _opcoes.npc_falas) janela_npc->dizer(palavra);
}

// --- Photo script ---

VeskMain::AcoesFoto VeskMain::acoes_foto(int quadro, const OpcoesVesk& o) {
  AcoesFoto a;
  // With the photo at frame 40, the corpse opens at 37 and the spell is cast at 37 unless frames
  // are listed. A sequence step of 4 takes pictures at 8, 12 and so on to 36, numbered 0 to 7.
  const int p = o.foto_quadro;
  a.loot = o.loot && quadro == p - 3;
  const bool magia = !o.foto_magia.empty();
  a.magia_preparar = magia && quadro == 6;
  a.magia_lancar = magia && (o.magia_em.empty() ? quadro == p - 3
                                                : std::find(o.magia_em.begin(), o.magia_em.end(), quadro) !=
                                                      o.magia_em.end());
  a.area = o.foto_area != 0 && quadro == 6;
  a.andar = o.andar != eng::Vec2i(0, 0) && quadro == 8;
  if (o.foto_seq > 0 && quadro >= 8 && quadro <= p - 1 && (quadro - 8) % o.foto_seq == 0)
    a.seq = (quadro - 8) / o.foto_seq;
  a.foto = quadro == p;
  return a;
}

void VeskMain::_passo_foto() {
  if (_foto_path.empty() || _saindo) return;
  // Looked at before the open captures, so a failed one ends the run without waiting for the rest.
  if (!_foto_erro.empty()) {
    eng::print_error(_foto_erro);
    _sair(1);
    return;
  }
  if (_foto_pedida) {
    // The picture is announced only once it is on disk.
    if (_capturas_pendentes > 0) return;
    eng::print_line("FOTO_SALVA=" + _foto_path);
    _sair(0);
    return;
  }
  // Counted up before use, so the script's first frame is 1.
  ++_foto_frames;
  const AcoesFoto a = acoes_foto(_foto_frames, _opcoes);
  if (a.loot) _foto_abrir_corpo();
  // Preparation comes before the cast, so that both may fall on the same frame.
  if (a.magia_preparar) _foto_preparar_magia();
  if (a.area) _foto_preparar_area();
  if (a.magia_lancar && magias) {
    const std::string msg = magias->lancar(_opcoes.foto_magia);
    eng::print_line(eng::format("FOTO_MAGIA %s -> '%s'", _opcoes.foto_magia.c_str(), msg.c_str()));
  }
  if (a.andar) andar_ate({player_grid.x + _opcoes.andar.x, player_grid.y + _opcoes.andar.y});
  if (a.seq >= 0) {
    const std::string pasta = std::filesystem::path(_foto_path).parent_path().string();
    const std::string nome = eng::format("seq_%03d.png", a.seq);
    // A photo path without a folder gives a bare file name, which lands in the working directory.
    _pedir_png(pasta.empty() ? nome : pasta + "/" + nome);
  }
  if (!a.foto) return;
  // From the next call on the script stands still and waits for the captures.
  _foto_pedida = true;
  _pedir_png(_foto_path);
}

void VeskMain::_pedir_png(const std::string& caminho) {
  if (!pedir_captura) {
    // The message is read by the next _passo_foto; an earlier error is not overwritten.
    if (_foto_erro.empty()) _foto_erro = "FOTO falhou: nao ha quem desenhe o quadro para " + caminho;
    return;
  }
  // Counted before the request, so the number is right even if the callback runs at once.
  ++_capturas_pendentes;
  pedir_captura([this, caminho](const eng::Image& img) {
    --_capturas_pendentes;
    const std::string erro = gravar_png(img, caminho);
    if (!erro.empty() && _foto_erro.empty()) _foto_erro = erro;
  });
}

// An empty string means success.
std::string VeskMain::gravar_png(const eng::Image& img, const std::string& caminho) {
  if (img.empty()) return "FOTO falhou: a captura nao tem imagem (sem tela) para " + caminho;
  if (!img.save_png(caminho)) return "FOTO falhou: nao foi possivel gravar " + caminho;
  return "";
}

void VeskMain::_foto_abrir_corpo() {
  if (!corpos) return;
  const int melhor = corpos->mais_perto(player_grid, 98);
  if (melhor >= 0) corpos->abrir(melhor);
}

void VeskMain::_foto_preparar_magia() {
  EstadoJogador& e = *estado;
  // Raises a low level to 10 and leaves a higher one alone.
  e.level = std::max(e.level, 10);
  e.max_mana = 300;
  e.mana = e.max_mana;
  e.adicionar(ids_itens::OURO_LOJA, 3000);
  if (magias)
    for (const std::string& id : magias->ensinaveis())
      if (std::find(e.magias.begin(), e.magias.end(), id) == e.magias.end()) e.magias.push_back(id);
  e.adicionar(251, 3);
  e.adicionar(252, 2);
  e.mudou.emit();
  if (!bots) return;
  const int idx = bots->find_nearest_mob(player_grid, 6);
  if (idx < 0) return;
  Criatura& m = bots->world_mobs[size_t(idx)];
  m.grid = mapa->find_nearest_walkable({player_grid.x + 1, player_grid.y + 1, player_grid.z}, 1);
  // The tile and the figure's position are stored apart, so both have to be moved.
  if (m.node) m.node->set_posicao(MapaVesk::grid_to_world(m.grid.x, m.grid.y, m.grid.z));
  if (alvo) alvo->marcar(idx);
}

void VeskMain::_foto_preparar_area() {
  if (!bots) return;
  const int idx = bots->find_nearest_mob(player_grid, 40);
  if (idx < 0) return;
  Criatura& m = bots->world_mobs[size_t(idx)];
  // The nearest creature is turned into the requested type and set on the hero.
  m.type_id = _opcoes.foto_area;
  const eng::Dict def = mapa->get_creature_def(m.type_id);
  m.name = def.has("name") ? def.get_string("name") : "Bicho";
  m.grid = mapa->find_nearest_walkable({player_grid.x + 2, player_grid.y, player_grid.z}, 2);
  // Its home moves along with it, so that it does not stay tied to the old place.
  m.home = m.grid;
  if (m.node) m.node->set_posicao(MapaVesk::grid_to_world(m.grid.x, m.grid.y, m.grid.z));
  m.alvo = {AlvoIa::Tipo::heroi, -1};
  m.estado = "perseguir";
  // Both cooldowns are cleared, leaving no wait before its attacks.
  m.atk_cd = 0.0;
  m.area_cd = 0.0;
}

// --- Shader warm-up ---

void VeskMain::_aquecer_shaders() {
  _aquecer = _world_root->make_child<eng::Node3D>("AquecerShaders");
  _aquecer_quadros = 0;
  if (fx) {
    int i = 0;
    for (const char* tipo :
         {"arrow", "spear", "magia_fogo", "magia_natureza", "magia_energia", "magia_sagrada", "magia_gelo"}) {
      auto p = fx->modelo_projetil(tipo);
      if (!p) continue;
      // The index grows only for models that exist, so they stand in a row without gaps.
      p->set_position({0.05f * float(i++), 0.0f, 0.0f});
      _aquecer->add_child(std::move(p));
      ++aquecidos;
    }
  }
  auto* aviso = AtaqueArea::criar(_aquecer, {{player_grid.x, player_grid.y}}, player_grid.z, 0.2, "stun");
  if (aviso) {
    // Its squares stand on the hero's tile in world units; they go to the node's origin.
    for (const auto& parte : aviso->children())
      if (auto* n3 = dynamic_cast<eng::Node3D*>(parte.get())) n3->set_position(eng::Vec3(0.0f));
    ++aquecidos;
  }
  _aquecer->set_scale(eng::Vec3(0.05f));
  if (_cam) {
    const eng::Transform3D t = _cam->global_transform();
    // Places the node 1.5 units ahead, taking the camera to look along its negative Z axis.
    _aquecer->set_global_position(t.origin - t.basis[2] * 1.5f);
  }
  if (fx) {
    // Comes after the placing, because the burst starts from the node's global position.
    fx->estouro(_aquecer->global_position(), {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 2, 0.1f, 0.2f, 0.01f, true);
    ++aquecidos;
  }
}

void VeskMain::_passo_aquecer() {
  // The first two calls just count and the third frees the node. The pointer is then cleared,
  // which makes later calls return at once.
  if (!_aquecer || ++_aquecer_quadros < 3) return;
  _aquecer->queue_free();
  _aquecer = nullptr;
}
