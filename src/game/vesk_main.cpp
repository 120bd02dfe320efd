/*
 * Brings the game up in a fixed order when the root enters the tree, and holds the small handlers
 * that tie the finished systems together. _iniciar reads the flags file, then the options, settles
 * the save and photo paths, and runs the world, hero, systems and interface steps; each step uses
 * objects the earlier ones made. A refused option ends the run with a status before the world is
 * built. The systems mostly reach each other through callbacks that capture the root, and through
 * the hooks in vizinhos, which are tested before use because a hook may be empty. _fim_do_inicio
 * then picks the verifier, a new hero, the entry screen or the saved hero, and teleport_player
 * moves the hero while dropping whatever was pending.
 */
#include "src/game/vesk_main.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/audio/audio_listener_3d.h"
#include "engine/core/args.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/system.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "src/audio/ambiente_sonoro.h"
#include "src/audio/musica.h"
#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/combat/figura_combate.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/ordem_quadro.h"
#include "src/hud/editor_admin.h"
#include "src/models/modelos_glb.h"
#include "src/quests/motor_quests.h"
#include "src/quests/mundo_interativo.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/horizonte.h"
#include "src/scenery/vida_ambiente.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

VeskMain::VeskMain() : eng::Node("VeskMain") {
  // The clock, process id and exit are plain function members with working defaults, so a caller
  // can replace them after construction. The tree is looked up when the exit runs, not now,
  // because the root is not in a tree yet.
  agora_unix = [] { return eng::unix_time(); };
  pid = [] { return eng::process_id(); };
  ao_sair = [this](int codigo) {
    if (tree()) tree()->quit(codigo);
  };
}

// Defined here and not in the header, because the header only forward-declares several types held
// by unique_ptr, and their deleters need the complete type.
VeskMain::~VeskMain() = default;

void VeskMain::_enter_tree() { _iniciar(); }

void VeskMain::_iniciar() {
  // Closing the window or going back must not end the program by itself: the root answers those
  // requests, so that it can save and ask first.
  tree()->set_auto_accept_quit(false);
  tree()->set_quit_on_go_back(false);
  // Each node that enters takes its place in the frame from the one table of the frame order.
  ordem_quadro::colocar(*this);
  // Connected before the first child is made; a system created earlier would miss its place in the
  // frame.
  tree()->node_added.connect(this, [](eng::Node* n) { ordem_quadro::colocar(*n); });
  // The flags come before the options, because _args_arquivo takes its option lines from the _diag
  // list that this call fills.
  _ler_flags();
  _opcoes = OpcoesVesk::ler(_args_linha(), _args_arquivo());
  for (const std::string& recusa : _opcoes.recusas) eng::print_error(recusa);
  _bot_mode = _opcoes.bot;
  // A self-verification run plays the same game every time, so that a failure can be run again.
  if (_bot_mode) eng::global_rng().seed(_semente_bot());
  if (_bot_mode && _opcoes.semente) eng::print_line(eng::format("VESK_SEMENTE=%lld", (long long)*_opcoes.semente));
  _entrar_arg = _opcoes.entrar;
  _start_admin = _opcoes.admin;
  _start_director = _opcoes.director;
  _start_auto = _opcoes.auto_hunt;
  _sem_hud = _opcoes.sem_hud;
  _exportar_sons = _opcoes.exportar_sons;
  // Turns the option into the same entry the flags file would give, which _interface_step looks up
  // with _tem_flag. A count of 0 adds nothing, and repeats do no harm because the lookup stops at
  // the first match.
  for (int i = 0; i < _opcoes.sem_musica; ++i) _diag.push_back("sem_musica");
  std::string erro;
  auto caminho = caminho_save(_opcoes.save, _bot_mode, pid(), erro);
  // Each refusal from here on returns right after _encerrar_inicio. No system has been made at
  // this point, so the system pointers are still null on that exit path.
  if (!caminho) {
    eng::print_error(erro);
    _encerrar_inicio(2);
    return;
  }
  _save_path = *caminho;
  // A name the player chose that can never be written is refused now, not found out after an
  // hour of play.
  if (_opcoes.save && !_save_gravavel()) {
    eng::print_error("--save=" + *_opcoes.save + ": nao e possivel gravar " + _save_path +
                     "; use outro nome ou uma pasta do usuario gravavel");
    _encerrar_inicio(2);
    return;
  }
  if (!_opcoes.foto.empty()) {
    auto foto = caminho_foto(_opcoes.foto, erro);
    if (!foto) {
      eng::print_error(erro);
      _encerrar_inicio(1);
      return;
    }
    _foto_path = *foto;
  }
  _medir_desempenho = _opcoes.medir_desempenho;
  // Photo and measurement runs share one switch; _fim_do_inicio also reads it, to leave the entry
  // screen closed.
  _sem_gravar = !_foto_path.empty() || _medir_desempenho;
  // The phone profile is decided before anything that reads it is made.
  _perfil_celular = _opcoes.perfil_celular || eng::system::is_mobile();
  BonecoVesk::perfil_celular = _perfil_celular;
  Sfx::configurar_barramentos();
  sfx = make_child<Sfx>();
  sfx->perfil.celular = _perfil_celular;
  // Exporting needs just the configured sound system, so it ends the run before the world is
  // built. The result of the export becomes the exit status.
  if (_exportar_sons) {
    _encerrar_inicio(sfx->exportar_sons(*_exportar_sons));
    return;
  }
  // The order matters: the hero is placed on the loaded map, the systems receive the hero's node
  // and state, and the interface step uses the layer and hooks made before it.
  _world_step();
  _hero_step();
  _systems_step();
  _interface_step();
  _apply_floor_lighting(player_grid.z);
  // A verification run keeps the start position and does not load a saved world, so earlier play
  // cannot change its result.
  if (!_bot_mode) {
    _voltar_posicao_salva();
    carregar_mundo();
  }
  _aquecer_shaders();
  _aplicar_args_foto();
  _terminar_transicao_luz();
  _multidao_se_pedido();
  _ligar_diretor();
  _abrir_modos();
  _fim_do_inicio();
  // Switched on last, after the whole start-up; the early returns above never get here.
  set_process(true);
  set_process_unhandled_input(true);
}

// Stops the frame step and asks the tree to quit with the status. It does not unwind start-up, so
// the caller has to return at once, or the next steps would still run.
void VeskMain::_encerrar_inicio(int codigo) {
  set_process(false);
  tree()->quit(codigo);
}

void VeskMain::_ler_flags() {
  const std::string caminho = OpcoesVesk::ARQUIVO_FLAGS;
  // Without the file, _diag and Sfx::mudo keep the values they had. A file that exists but cannot
  // be read counts as empty text.
  if (!eng::files::exists(caminho)) return;
  _diag.clear();
  const std::string texto = eng::files::read_text(caminho).value_or("");
  // Lines are kept exactly as read, and _tem_flag compares whole strings, so a flag has to stand
  // alone on its line with no spaces around it. Only the option lines are trimmed, in
  // _args_arquivo.
  for (const std::string& linha : eng::split(texto, '\n'))
    if (!linha.empty()) _diag.push_back(linha);
  std::string lista;
  for (const std::string& l : _diag) lista += (lista.empty() ? "" : ", ") + l;
  eng::print_line("DIAG [" + lista + "]");
  Sfx::mudo = std::find(_diag.begin(), _diag.end(), "sem_sfx") != _diag.end();
}

std::vector<std::string> VeskMain::_args_linha() const {
  std::vector<std::string> r = eng::Args::engine();
  const auto& user = eng::Args::user();
  r.insert(r.end(), user.begin(), user.end());
  return r;
}

std::vector<std::string> VeskMain::_args_arquivo() const {
  std::vector<std::string> r;
  for (const std::string& linha : _diag) {
    const std::string t = eng::trim(linha);
    // Lines that begin with two dashes after trimming are options; others, such as sem_sfx, stay
    // plain flags for _tem_flag.
    if (t.starts_with("--")) r.push_back(t);
  }
  return r;
}

bool VeskMain::_tem_flag(std::string_view flag) const {
  return std::find(_diag.begin(), _diag.end(), flag) != _diag.end();
}

// --- World step ---

std::pair<float, std::string> VeskMain::calcular_escala(bool mobile, eng::Vec2i tela,
                                                        std::optional<float> opcao) {
  float escala = 1.0f;
  std::string origem = "padrao";
  if (mobile) {
    // The scale applies to both axes, so the square root turns a pixel ratio into a side ratio.
    // For 2400x1080 that is 2,592,000 pixels: 1,900,000 / 2,592,000 is about 0.733, its root about
    // 0.856, rounded to 0.86. The floor of 1 pixel keeps a screen of size zero from dividing by
    // zero; the clamp then gives 1.0.
    const double pixels = std::max(1.0, double(tela.x) * double(tela.y));
    const double s = std::round(std::sqrt(PIXELS_3D_CELULAR / pixels) * 100.0) / 100.0;
    escala = float(std::clamp(s, 0.6, 1.0));
    origem = eng::format("auto %dx%d", tela.x, tela.y);
  }
  // An explicit option wins on any device and may go down to 0.25, below the automatic limit of
  // 0.6. The origin text changes with it, so the log line tells which rule decided.
  if (opcao) {
    escala = std::clamp(*opcao, 0.25f, 1.0f);
    origem = "arg";
  }
  return {escala, origem};
}

void VeskMain::_world_step() {
  _world_root = make_child<eng::Node3D>("WorldRoot");
  _env = _world_root->make_child<eng::WorldEnvironment>("Ambiente");
  montar_ceu(*_env->environment);
  _renderizador_compat = eng::system::is_mobile();

  _sun = _world_root->make_child<eng::DirectionalLight3D>("Sol");
  sombras_do_sol(*_sun);

  _luz_caverna = _world_root->make_child<eng::DirectionalLight3D>("LuzCaverna");
  _luz_caverna->set_rotation({glm::radians(-58.0f), glm::radians(140.0f), 0.0f});
  _luz_caverna->color = eng::Color(1.0f, 0.97f, 0.92f);
  _luz_caverna->energy = 0.35f;
  _luz_caverna->hide();
  _apply_surface_lighting();

  _cam = _world_root->make_child<eng::Camera3D>("Camera");
  _cam->make_current();

  const bool mobile = eng::system::is_mobile();
  std::tie(escala_render, escala_origem) =
      calcular_escala(mobile, eng::system::screen_size(), _opcoes.escala_render);
  // Needs the sun made above. It touches the shadow switch and biases only, so the splits and
  // distance the phone profile sets below still hold.
  if (_opcoes.sombra) _aplicar_sombra(*_opcoes.sombra);
  eng::print_line(eng::format("ESCALA_3D %.2f (origem: %s)", escala_render, escala_origem.c_str()));

  mapa = std::make_unique<MapaVesk>();
  // The run's own map copy has to exist before the scenery loads the map, or the run would read
  // and save the real folder.
  if (_bot_mode) _copiar_mapa_de_teste();
  if (_perfil_celular) {
    mapa->perfil.celular = true;
    mapa->CHUNK_RADIUS = 1;
    _sun->shadow_splits = 2;
    _sun->shadow_max_distance = 30.0f;
  }
  // The model and rig settings are static switches, set before the scenery and the hero's figure
  // are created, so that both are built under them.
  ModelosGlb::configurar(eng::Args::user(), _perfil_celular);
  RigPersonagem::perfil_celular = _perfil_celular;
  RigPersonagem::sem_longe = _opcoes.rig_sem_longe;
  RigPersonagem::diag_cull_back = _opcoes.rig_cull_back;
  RigPersonagem::diag_sem_sombra = _opcoes.rig_sem_sombra;
  _cenario = std::make_unique<CenarioVesk>(*mapa, _world_root);
  _no_mapa = _cenario->no_mapa();
  _cenario->carregar_mundo();
  horizonte = _cenario->horizonte();
  _actors_root = _world_root->make_child<eng::Node3D>("Actors");
}

void VeskMain::_aplicar_sombra(const OpcoesVesk::Sombra& s) {
  _sun->shadow_enabled = s.ligada;
  _sun->shadow_bias = s.bias;
  // Without a value the sun keeps the normal bias it already had from sombras_do_sol.
  if (s.normal_bias) _sun->shadow_normal_bias = *s.normal_bias;
}

// --- Hero step ---

void VeskMain::_hero_step() {
  // The temple tile itself may be blocked, so the hero starts on the nearest walkable tile,
  // searched with a limit of 8. The map must already be loaded.
  player_grid = mapa->find_nearest_walkable(mapa->spawn_temple, 8);
  player_node = _actors_root->make_child<BonecoVesk>();
  player_node->set_name("Aventureiro");
  player_node->set_usa_rig_heroi(true);
  player_node->giro_livre = true;
  player_node->setup("Aventureiro", "humanoid", eng::Color(0.22f, 0.56f, 0.92f),
                     eng::Color(0.32f, 0.24f, 0.16f), true, false, "novato", 1, 150);
  player_node->set_position(MapaVesk::grid_to_world(player_grid.x, player_grid.y, player_grid.z));
  // The state is created before it is connected, because _conectar_estado dereferences it; its
  // handlers in turn use the figure made above.
  _criar_estado();
  _conectar_estado();

  _marcador = _actors_root->make_child<eng::MeshInstance3D>("Marcador");
  _marcador->set_mesh(std::make_shared<eng::TorusMesh>(0.26f, 0.36f, 24, 8));
  _marcador->set_scale({1.0f, 0.25f, 1.0f});
  auto mat = std::make_shared<eng::StandardMaterial3D>();
  // Unshaded, so the ring keeps its colour in daylight and in dark caves alike.
  mat->shading = eng::StandardMaterial3D::Shading::Unshaded;
  mat->transparency = eng::StandardMaterial3D::Transparency::Alpha;
  mat->albedo = eng::Color(1.0f, 0.92f, 0.55f, 1.0f);
  _marcador->material_override = mat;
  _marcador->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  _marcador->hide();

  // A child of the hero's figure, so it moves with the hero. The focus light below hangs under the
  // actors root instead and has to be positioned separately.
  _torch = player_node->make_child<eng::OmniLight3D>("Tocha");
  _torch->set_position({0.0f, 1.5f, 0.25f});
  _torch->color = COR_TOCHA;
  _torch->energy = 1.4f;
  _torch->range = 8.5f;
  _torch->hide();

  _luz_foco = _actors_root->make_child<eng::OmniLight3D>("LuzFocoDiretor");
  _luz_foco->color = COR_TOCHA;
  _luz_foco->energy = 1.2f;
  _luz_foco->range = 7.0f;
  _luz_foco->shadow_enabled = !_perfil_celular;
  _luz_foco->hide();
}

void VeskMain::_conectar_estado() {
  // One signal refreshes both the figure's health and the info line. Code that writes the state's
  // fields directly must emit mudou afterwards, as _comecar_personagem does, or the screen keeps
  // the old values.
  estado->mudou.connect(this, [this] {
    player_node->set_hp(estado->hp, estado->max_hp);
    _refresh_hud_text();
  });
  estado->subiu_level.connect(this, [this](int lvl) { _on_level_up(lvl); });
  estado->subiu_skill.connect(this, [this](const std::string& skill, int lvl) {
    std::string nome = skill;
    // The cast to unsigned char is required: std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    if (!nome.empty()) nome[0] = char(std::toupper(static_cast<unsigned char>(nome[0])));
    _toast(eng::format("Voce avancou em %s: %d.", nome.c_str(), lvl));
  });
}

void VeskMain::_on_level_up(int lvl) {
  player_node->set_level(lvl);
  player_node->say(eng::format("LEVEL UP! LVL %d!", lvl), 3.0f);
  if (sfx) sfx->play("win", 1.15f, -4.0f);
  _toast(eng::format("Voce subiu para o level %d.", lvl));
  // Saved at once, so a new level does not wait for the next autosave.
  salvar();
}

// --- Systems step ---

MapaSom VeskMain::_mapa_som() {
  // Bundles the map questions that both the ambient sound and the music ask. The callbacks capture
  // the root and read its map when called, so they must not outlive the root.
  MapaSom m;
  m.spawn_temple = [this] { return mapa->spawn_temple; };
  m.ground_material = [this](int x, int y, int z) { return mapa->ground_material(x, y, z); };
  m.scenery_material = [this](int x, int y, int z) { return mapa->scenery_material(x, y, z); };
  m.costa = [this](int x, int y, int z) { return _cenario->desenho().na_costa(x, y, z); };
  m.grid_to_world = [](int x, int y, int z) { return MapaVesk::grid_to_world(x, y, z); };
  return m;
}

void VeskMain::_systems_step() {
  _criar_camera();
  ouvido = make_child<eng::AudioListener3D>("Ouvido");
  ouvido->make_current();
  sfx->ouvido = eng::Ref<eng::Node3D>(ouvido);
  sfx->posicao_camera = [this]() -> std::optional<eng::Vec3> {
    // With no camera in the tree there is no valid global position, so the sound system is given
    // none.
    if (!_cam || !_cam->is_inside_tree()) return std::nullopt;
    return _cam->global_position();
  };
  _criar_bots();
  _veu_layer = make_child<eng::CanvasLayer>(0, "Veu");
  _veu = _veu_layer->make_child<eng::ColorRect>(eng::Color(0.0f, 0.0f, 0.0f, 0.0f), "VeuCor");
  // The veil covers the full screen, so it has to ignore the mouse or it would take the clicks
  // meant for the game. Its layer number is below the interface's, which keeps the interface above
  // it.
  _veu->mouse_filter = eng::MouseFilter::Ignore;
  _veu->set_anchors_preset(eng::LayoutPreset::FullRect);
  _veu_layer->hide();
  _ui = make_child<eng::CanvasLayer>(1, "Interface");
  _criar_combate();
  _criar_admin();

  auto amb = std::make_unique<AmbienteSonoro>();
  // With the flag the object is still built but stays outside the tree and is never set up.
  // ambiente_som then remains null, so its users must test it.
  if (_tem_flag("sem_ambiente")) {
    _ambiente_solto = std::move(amb);
  } else {
    ambiente_som = _world_root->add_child(std::move(amb));
    ambiente_som->setup(_mapa_som(), *sfx, vizinhos.bichos, [this] { return player_grid; });
  }
  _criar_vida();
}

void VeskMain::_criar_vida() {
  vida = _world_root->make_child<VidaAmbiente>();
  MapaFauna fauna;
  fauna.ground_material = [this](int x, int y, int z) { return mapa->ground_material(x, y, z); };
  fauna.scenery_material = [this](int x, int y, int z) { return mapa->scenery_material(x, y, z); };
  fauna.is_walkable = [this](int x, int y, int z) { return mapa->is_walkable(x, y, z); };
  fauna.grid_to_world = [](int x, int y, int z) { return MapaVesk::grid_to_world(x, y, z); };
  // The burst and sound callbacks read fx and sfx at the moment of the call and do not test them,
  // so both must be set before the ambient life first uses them.
  EstouroFx estouro = [this](eng::Vec3 pos, eng::Vec3 dir, eng::Color cor, int n, float vel, float t, float tam) {
    fx->estouro(pos, dir, cor, n, vel, t, tam);
  };
  TocarSom tocar = [this](const std::string& id, float pitch, float db) { sfx->play(id, pitch, db); };
  vida->setup(std::move(fauna), std::move(estouro), std::move(tocar), player_node, [this] { return player_grid; });
}

// --- Interface step ---

void VeskMain::_interface_step() {
  _configurar_escala();
  _construir_barra();
  _criar_magias();
  _conectar_itens();
  // Built on the hero state made in the hero step, and before the windows and the interactive
  // world that follow.
  quests = std::make_unique<MotorQuests>(*estado);
  // Starts empty, so a missing file, or one whose "shops" entry is not a dictionary, leaves the
  // game without shops and does not stop start-up.
  _lojas = eng::Dict();
  const std::string caminho = "res://" + std::string(MapaVesk::MAPPING_PATH);
  if (auto mapping = eng::json::read_object_file(caminho)) {
    const eng::Variant lojas = mapping->get("shops");
    if (lojas.is_dict()) _lojas = *lojas.as_dict();
  }
  _criar_janelas();
  _ligar_heroi();
  auto mus = std::make_unique<Musica>();
  if (_tem_flag("sem_musica")) {
    _musica_solta = std::move(mus);
  } else {
    musica = add_child(std::move(mus));
    musica->setup(_mapa_som(), [this] { return player_grid; });
    // The hook is looked up on each call, so it may be filled or replaced after the music is set
    // up; while it is empty the answer is no target.
    musica->tem_alvo = [this] { return vizinhos.tem_alvo && vizinhos.tem_alvo(); };
    musica->hp_heroi = [this] { return estado ? estado->hp : 0; };
  }
  _criar_toque();
  _criar_mundo();
  _montar_area_segura();
  _refresh_hud_text();
}

bool VeskMain::heroi_vivo() const {
  // Admin mode makes a living hero count as not attackable. Without the hook, only death decides.
  return !_morto && !(vizinhos.admin_ativo && vizinhos.admin_ativo());
}

EstadoJogador::Absorcao VeskMain::heroi_defender(int dano) {
  // A missing hook means a neutral multiplier of 1.0.
  return estado->absorver(dano, vizinhos.defesa_mult ? vizinhos.defesa_mult() : 1.0);
}

void VeskMain::_on_monster_died(int idx) {
  if (!vizinhos.morte_bicho || !vizinhos.criar_corpo) return;
  // The death data is read before the corpse is made, and the rare-drop question is asked after,
  // since the corpse hook comes first in the chain. The director event is raised only when a
  // simulated player (index 0 or above) made the kill, never for the hero's own.
  const VizinhosRaiz::MorteBicho m = vizinhos.morte_bicho(idx);
  const int corpo = vizinhos.criar_corpo(m);
  if (m.atacante_heroi && vizinhos.marcar_do_heroi) vizinhos.marcar_do_heroi(corpo);
  if (vizinhos.ultimo_raro && vizinhos.ultimo_raro() && m.atacante_bot >= 0 && vizinhos.evento_diretor)
    vizinhos.evento_diretor("drop_raro", m.atacante_bot);
}

void VeskMain::_on_sem_caminho(int idx) {
  _toast("Nao ha caminho ate o alvo.");
  // A negative index means no creature. During the auto-hunt, the unreachable one goes on the
  // ignore list for 20 seconds; a second failure restarts that time.
  if (auto_hunt && idx >= 0) _auto_mob_ignorar[idx] = AUTO_IGNORAR_MOB_S;
}

void VeskMain::_on_sem_municao() { _toast("Sem municao no espaco Ammo (flecha/pedra)."); }

void VeskMain::_on_fala_chefe(const std::string& texto) {
  if (!texto.empty()) _toast(texto);
}

void VeskMain::_on_pegou(int item, int n) {
  _toast(eng::format("Voce pegou %d x %s.", n, estado->nome_item(item).c_str()));
}

void VeskMain::_vocacao_escolhida(const std::string& voc) {
  estado->vocacao = voc;
  _voc_idx = indice_vocacao(voc);
  // The hook runs before the save, so what it changes in the hero state is written along with the
  // new class.
  if (vizinhos.definir_vocacao) vizinhos.definir_vocacao(voc);
  salvar();
  _refresh_hud_text();
}

// --- The end of start-up ---

void VeskMain::_abrir_modos() {
  if (_start_admin) _toggle_admin();
  if (_start_director && vizinhos.toggle_director) vizinhos.toggle_director();
}

void VeskMain::_fim_do_inicio() {
  if (_bot_mode) {
    _criar_robo();
    return;
  }
  // An absent option gives an empty request with no refusal text, so nothing is printed for it. A
  // refused one prints its reason and leaves the nick empty, and start-up goes on as if it had not
  // been given.
  const EntradaPedida entrar = _opcoes.entrar.empty() ? EntradaPedida{} : entrar_valido(_opcoes.entrar);
  if (!entrar.recusa.empty()) eng::print_error(entrar.recusa);
  const bool valido = !entrar.nick.empty();
  // A returning hero is never wiped by the option; the line says why it was not used.
  if (valido && !_heroi_salvo()) {
    _comecar_personagem(entrar.nick, entrar.voc);
    eng::print_line(eng::format(
        "ENTROU nick=%s classe=%s hp=%d mana=%d atalhos=%s", estado->nick.c_str(),
        estado->vocacao.c_str(), estado->max_hp, estado->max_mana,
        (vizinhos.atalhos_texto ? vizinhos.atalhos_texto() : std::string("[]")).c_str()));
    return;
  }
  if (!_heroi_salvo()) {
    // A photo or measurement run keeps nothing, so it does not ask for a hero.
    if (!_sem_gravar) _mostrar_tela_entrada();
    return;
  }
  if (valido) eng::print_line("ENTRAR ignorado: o heroi salvo " + estado->nick + " continua");
  _renomear_heroi(estado->nick);
  // A message left by an earlier start-up step takes the place of the usual greeting.
  _toast(_toast_inicial.empty() ? eng::format("Bem-vindo de volta, %s!", estado->nick.c_str())
                                : _toast_inicial,
         5.0);
}

void VeskMain::_criar_robo() {
  if (fabrica_verificador) _robo = fabrica_verificador(*this);
}

void VeskMain::capturar_provas(std::function<bool(const std::string&)> capturar) {
  if (_robo) _robo->capturar = std::move(capturar);
}

bool VeskMain::_heroi_salvo() const {
  // A hero counts as saved once it has a nick and a known class; "novato" is accepted by its own
  // test beside Classes::valida.
  return estado && !estado->nick.empty() &&
         (Classes::valida(estado->vocacao) || estado->vocacao == "novato");
}

int VeskMain::indice_vocacao(std::string_view voc) {
  const auto& v = BonecoVesk::VOCATIONS;
  auto it = std::find(v.begin(), v.end(), voc);
  // An unknown class gives 0, the same answer as the first entry, so a caller cannot tell the two
  // apart.
  return it == v.end() ? 0 : int(it - v.begin());
}

void VeskMain::_comecar_personagem(const std::string& nick, const std::string& voc) {
  EstadoJogador& e = *estado;
  e.nick = nick;
  e.vocacao = voc;
  // The backpack, slots, ammunition and the record of given kit are emptied first; id 0 marks an
  // empty slot. Whatever the hero carried is lost, which is why _fim_do_inicio calls this only
  // when there is no saved hero.
  e.mochila = eng::Array();
  for (auto sl : EstadoJogador::SLOTS) e.equip[std::string(sl)] = 0;
  e.municao_n = 0;
  e.kit_dado.clear();
  for (auto [id, n] : {std::pair{ids_itens::OURO, 50}, {2666, 6}, {2120, 1}, {2050, 1}}) e.adicionar(id, n);
  const Classes::Registro& r = Classes::dados(voc);
  int municao = 0;
  for (const auto& [slot, id] : r.kit) {
    if (id == 0) continue;
    // The ammunition is only remembered here, not added. It is equipped after r.extras has gone
    // into the backpack, while the other pieces are added and equipped one by one.
    if (slot == "ammo") {
      municao = id;
      continue;
    }
    e.adicionar(id, 1);
    e.equipar(id);
  }
  for (auto [id, n] : r.extras) e.adicionar(id, n);
  if (municao != 0) e.equipar(municao);
  for (auto [id, n] : r.pocoes) e.adicionar(id, n);
  e.max_hp = e.hp = r.hp;
  e.max_mana = e.mana = r.mana;
  e.magias = r.magias;
  _voc_idx = indice_vocacao(voc);
  _equip_assinatura.clear();
  _mostrar_estado_na_figura();
  _renomear_heroi(nick);
  // The fields above were written directly, so the signal is sent once by hand, after the last of
  // them and before the save.
  e.mudou.emit();
  salvar();
  if (sfx) sfx->play("win", 1.0f, -4.0f);
  _toast(eng::format("Bem-vindo, %s, %s! Clique num monstro para atacar. Magias e pocoes nas teclas 1-9.",
                     nick.c_str(), r.nome.c_str()),
         8.0);
}

// --- Teleport ---

void VeskMain::teleport_player(eng::Vec3i g) {
  // Floors outside 1 to 13 are pulled to the nearest end: 0 becomes 1 and 15 becomes 13. The hero
  // lands on the walkable tile found near the request, so player_grid can differ from g.
  g.z = std::clamp(g.z, 1, 13);
  const eng::Vec3i destino = mapa->find_nearest_walkable(g, 6);
  player_grid = destino;
  if (player_node) player_node->set_position(MapaVesk::grid_to_world(destino.x, destino.y, destino.z));
  // The route, visual speed, floor change and pending uses belong to the old place. Left alone,
  // they could make the hero walk off or use something there after landing. Tiles are cleared with
  // values no real tile has: a floor of -99, or coordinates of -1.
  _walk_path.clear();
  _vel_vis = eng::Vec3(0.0f);
  _troca_pendente = 0;
  if (_veu_layer) _veu_layer->hide();
  _pisou_pendente.clear();
  _portal_pendente = false;
  _rota_final = {-1, -1, -99};
  _pending_use_tile = {-1, -1, -1};
  _pending_corpo = -1;
  _pending_npc = -1;
  _pending_bau = {0, 0, -99};
  _pending_alavanca = {0, 0, -99};
  _pending_porta = {0, 0, -99};
  // The map changes floor and loads the tiles around the landing point first; then creatures,
  // corpses and lighting follow to the same floor. Each uses the tile that was found, not the one
  // requested.
  mapa->set_active_floor(destino.z);
  mapa->update_streaming(destino, true);
  if (vizinhos.bots_andar) vizinhos.bots_andar(destino);
  if (vizinhos.corpos_atualizar_andar) vizinhos.corpos_atualizar_andar(destino.z);
  _apply_floor_lighting(destino.z);
  _refresh_hud_text();
}
