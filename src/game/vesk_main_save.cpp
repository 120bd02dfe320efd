/*
 * Decides where the hero's save lives, loads and writes it, and clears away the files of test
 * runs. The main save path is the root of a set of three: the world and outfit files take their
 * names from it. At start-up the hero state is either loaded and credited for time away or begun
 * with the starting kit, then shown on the figure. Saving copies live values into that state,
 * writes the world file and then the hero file. Bot runs keep to their own folder and carry an id
 * in their file names, which is how the sweep and the leftover check tell one run from another.
 */
#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

// Characters a file name may not hold become "_"; with the folder separators gone, no name can
// lead out of the user folder ("../x" is the file ".._x.json").
std::string nome_seguro(std::string nome) {
  // The cast matters where char is signed: the UTF-8 bytes of an accented letter would be
  // negative, count as below 32 and turn into "_". As uint8_t they are 128 or more and stay.
  for (char& c : nome)
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos || uint8_t(c) < 32) c = '_';
  return nome;
}

}  // namespace

std::optional<std::string> VeskMain::caminho_save(const std::optional<std::string>& nome, bool bot,
                                                  int64_t id, std::string& erro) {
  std::string arquivo = SAVE_PADRAO;
  if (nome) {
    if (nome->empty()) {
      erro = "--save=: nome de save recusado (vazio); use um nome";
      return std::nullopt;
    }
    arquivo = nome_seguro(*nome) + ".json";
  }
  if (!bot) return "user://" + arquivo;
  // Compared after cleaning, so a bot run that spells out the default name is moved to the test
  // name as well.
  if (arquivo == SAVE_PADRAO) arquivo = SAVE_TESTE;
  return eng::format("user://%s/%s_p%lld.json", PASTA_TESTE, _sem_extensao(arquivo).c_str(),
                     (long long)id);
}

// Finds out early whether a picture can be written, by creating the folder and then writing and
// removing an empty probe file in it. A bare "a.png" has no folder part, so the probe goes to ".".
std::optional<std::string> VeskMain::caminho_foto(const std::string& foto, std::string& erro) {
  const std::string destino = foto.starts_with("res://") ? eng::files::absolute(foto) : foto;
  const std::string pasta = destino.empty() ? "" : std::filesystem::path(destino).parent_path().string();
  const std::string teste = (pasta.empty() ? std::string(".") : pasta) + "/.vesk_foto_teste";
  // The order counts: an empty target stops before the disk is touched, and the probe is written
  // only once its folder exists. A probe that cannot be removed also counts as a failure.
  const bool gravavel = !destino.empty() && (pasta.empty() || eng::files::make_dirs(pasta)) &&
                        eng::files::write_text(teste, "") && eng::files::remove(teste);
  if (!gravavel) {
    erro = "--foto=" + foto + ": nao foi possivel criar ou gravar a pasta " + (pasta.empty() ? foto : pasta);
    return std::nullopt;
  }
  return destino;
}

// A dot ahead of the last slash belongs to a folder, so "a.b/c" comes back whole, while
// "a.b/c.json" becomes "a.b/c".
std::string VeskMain::_sem_extensao(const std::string& caminho) {
  const size_t barra = caminho.find_last_of('/');
  const size_t ponto = caminho.find_last_of('.');
  if (ponto == std::string::npos || (barra != std::string::npos && ponto < barra)) return caminho;
  return caminho.substr(0, ponto);
}

std::string VeskMain::_caminho_mundo() const { return _sem_extensao(_save_path) + "_mundo.json"; }

std::string VeskMain::_caminho_outfit() const { return _sem_extensao(_save_path) + "_outfit.json"; }

// Written whole and replaced at once, so a failed write never leaves half a file.
void VeskMain::gravar_outfit(const std::string& texto) {
  if (!_gravacao_retida()) eng::files::write_atomic(_caminho_outfit(), texto);
}

// One refused file among the three makes the whole save count as not writable.
bool VeskMain::_save_gravavel() const {
  for (const std::string& c : {_save_path, _caminho_mundo(), _caminho_outfit()})
    if (!EstadoJogador::pode_gravar(c)) return false;
  return true;
}

std::string VeskMain::_pasta_saves() const { return std::string("user://") + PASTA_TESTE; }

// --- The hero state at start-up ---

void VeskMain::_criar_estado() {
  // The item table comes from the map, so mapa must be set before this runs.
  estado = std::make_unique<EstadoJogador>(mapa->tabela_itens());
  bool carregado = false;
  // A bot run loads nothing: its own earlier files are deleted and carregado stays false, so it
  // starts from the kit each time.
  if (_bot_mode) {
    _varrer_saves_de_teste_velhos();
    _limpar_save_de_teste();
  } else {
    carregado = estado->carregar(_save_path);
    // Read whether or not the load worked, and before the offline credit, which appends its own
    // message to this one.
    if (!estado->aviso_save.empty()) _toast_inicial = estado->aviso_save;
    if (carregado) _creditar_offline();
  }
  if (!carregado) _dar_kit();
  _voc_idx = indice_vocacao(estado->vocacao);
  _mostrar_estado_na_figura();
}

void VeskMain::_mostrar_estado_na_figura() {
  player_node->refazer_com_vocacao(estado->vocacao);
  player_node->set_level(estado->level);
  player_node->set_hp(estado->hp, estado->max_hp);
}

void VeskMain::_creditar_offline() {
  const int64_t agora = agora_unix();
  const EstadoJogador::Offline o = estado->progresso_offline(agora);
  if (o.min <= 0) return;
  estado->ganhar_xp(o.xp);
  // Gold that finds no room in the backpack goes to the bank instead of being lost.
  const int sobra = estado->adicionar(ids_itens::OURO, int(o.ouro));
  estado->banco += sobra;
  const std::string msg = eng::format("Progresso offline (%lld min de Auto-Hunt): +%lld XP, +%lld GP",
                                      (long long)o.min, (long long)o.xp, (long long)o.ouro);
  _toast_inicial = _toast_inicial.empty() ? msg : _toast_inicial + ". " + msg;
  // Kept at once, so that a crash before the next save does not credit the same absence
  // again; the saved position stays as it was, it is restored later in start-up.
  estado->saida_unix = agora;
  // Calls the state's own salvar because VeskMain::salvar would first overwrite pos with
  // player_grid, which is not yet the saved place.
  if (!_sem_gravar) estado->salvar(_save_path);
}

// Items go into the state first and are then equipped by id. The first KIT_EQUIPADOS entries of
// KIT_INICIAL are the ones worn, so the order of that table matters.
void VeskMain::_dar_kit() {
  for (auto [id, n] : KIT_INICIAL) estado->adicionar(id, n);
  for (int i = 0; i < KIT_EQUIPADOS; ++i) estado->equipar(KIT_INICIAL[i].first);
}

// --- Saving ---

bool VeskMain::salvar() {
  // A save that is held back returns false without a warning; only a write that was tried reaches
  // _avisar_save.
  if (!estado || _sem_gravar || _gravacao_retida()) return false;
  estado->idle_ativo = auto_hunt;
  estado->saida_unix = agora_unix();
  // A dead hero is stored at the temple, so that loading does not put it back where it died.
  estado->pos = _morto && mapa ? mapa->spawn_temple : player_grid;
  salvar_mundo();
  const bool gravou = estado->salvar(_save_path);
  _avisar_save(gravou);
  return gravou;
}

// A failing save repeats every minute; the player hears of it once, not every minute, and again
// only after a save that worked. A failure before the interface is up waits for the next one.
void VeskMain::_avisar_save(bool gravou) {
  if (gravou) {
    _save_falhando = false;
    return;
  }
  // Without the label the flag stays false, which is what lets a later failure still be announced.
  if (_save_falhando || !_lbl_toast) return;
  _toast(SAVE_FALHOU);
  _save_falhando = true;
}

// Both sources must be there, or the file would be replaced by one that lacks the minimap or the
// corpses. Only doors that differ from the map are stored, keyed by tile: {12, 7, -1} becomes
// "12,7,-1".
bool VeskMain::salvar_mundo() {
  if (!vizinhos.minimapa_para_dict || !vizinhos.corpos_para_lista || _gravacao_retida()) return false;
  eng::Dict portas;
  if (mapa) {
    for (const auto& [t, id] : mapa->portas_mudadas)
      portas.set(eng::format("%d,%d,%d", t.x, t.y, t.z), eng::Variant(id));
  }
  eng::Dict d;
  d.set("versao", eng::Variant(int64_t(1)));
  d.set("minimapa", eng::Variant(vizinhos.minimapa_para_dict()));
  d.set("portas", eng::Variant(portas));
  d.set("corpos", eng::Variant(vizinhos.corpos_para_lista()));
  return EstadoJogador::gravar_seguro(_caminho_mundo(), eng::json::write(eng::Variant(d)));
}

bool VeskMain::carregar_mundo() {
  const auto leitura = EstadoJogador::ler_json_seguro(_caminho_mundo());
  const auto& lido = leitura.dados;
  const std::string& aviso = leitura.aviso;
  // An earlier message, from the hero's save or the offline credit, keeps its place and this one
  // is dropped.
  if (!aviso.empty() && _toast_inicial.empty()) {
    // Only the fixed words are lowered: a set-aside file keeps its name as it is on disk.
    const std::string guardado = "Save danificado, guardado em ";
    if (aviso.starts_with(guardado))
      _toast_inicial = "Mundo save danificado, guardado em " + aviso.substr(guardado.size());
    else
      _toast_inicial = "Mundo " + eng::to_lower(aviso);
  }
  if (!lido) return false;
  const eng::Variant mm = lido->get("minimapa");
  if (vizinhos.minimapa_de_dict) vizinhos.minimapa_de_dict(mm.is_dict() ? *mm.as_dict() : eng::Dict());
  const eng::Variant portas = lido->get("portas");
  if (portas.is_dict() && mapa) {
    for (const auto& [chave, valor] : *portas.as_dict()) {
      // Reverses the key made in salvar_mundo. A key without exactly three parts is skipped; a
      // part that is no number reads as 0.
      auto partes = eng::split(chave, ',');
      if (partes.size() != 3) continue;
      auto n = [](const std::string& s) { return int(eng::parse_int(eng::trim(s)).value_or(0)); };
      const eng::Vec3i t{n(partes[0]), n(partes[1]), n(partes[2])};
      // A damaged value must not take a door off the map.
      if (mapa->estado_da_porta(t, valor.to_int(0))) mapa->definir_porta(t, valor.to_int(0));
    }
  }
  const eng::Variant corpos = lido->get("corpos");
  if (vizinhos.corpos_de_lista) vizinhos.corpos_de_lista(corpos.is_array() ? *corpos.as_array() : eng::Array());
  // Comes after the corpses are handed over, so that the floor is applied to the loaded ones.
  if (vizinhos.corpos_atualizar_andar) vizinhos.corpos_atualizar_andar(player_grid.z);
  return true;
}

// A z of -99 counts as no saved position. The search within 3 tiles only decides whether to move;
// teleport_player receives the saved tile itself.
void VeskMain::_voltar_posicao_salva() {
  const eng::Vec3i p = estado->pos;
  if (p.z == -99 || p == player_grid) return;
  const eng::Vec3i perto = mapa->find_nearest_walkable(p, 3);
  if (mapa->is_walkable(perto.x, perto.y, perto.z)) teleport_player(p);
}

// --- Test files of the self-verification mode ---

void VeskMain::_limpar_save_de_teste() {
  // Two conditions guard the player's files: bot mode, and a path inside the test folder. The
  // added "/" keeps a folder whose name merely begins the same way from matching.
  if (!_bot_mode || !_save_path.starts_with(_pasta_saves() + "/")) return;
  for (const std::string& base : {_save_path, _caminho_mundo(), _caminho_outfit()})
    for (const char* fim : {"", ".bak", ".tmp"})
      if (eng::files::exists(base + fim)) eng::files::remove(base + fim);
}

std::vector<std::string> VeskMain::varrer_saves_de_teste(const std::string& pasta, int64_t id,
                                                         int64_t agora) {
  // Group 1 is the run id: "abc_p42_mundo.json.bak" gives 42. Names that begin with "save_vesk"
  // are ruled out by the lookahead. The patterns must follow the names built in caminho_save and
  // _pasta_mapa_de_teste.
  static const std::regex PADRAO(R"(^(?!save_vesk).+_p(\d+)(_mundo|_outfit)?\.json(\.bak|\.tmp)?$)");
  static const std::regex PADRAO_MAPA(R"(^mapa_p(\d+)$)");
  std::vector<std::string> apagados;
  const auto varrer = [&](const std::regex& padrao, bool arquivos, bool (*apagar)(std::string_view)) {
    for (const std::string& nome : eng::files::list(pasta, arquivos, !arquivos)) {
      std::smatch m;
      // The id is compared as text, so a digit run of any length needs no conversion.
      if (!std::regex_match(nome, m, padrao) || m[1].str() == std::to_string(id)) continue;
      const std::string caminho = pasta + "/" + nome;
      // Recent files stay, since another run may still be using them; an age of exactly
      // TESTE_VELHO_S also stays.
      if (agora - eng::files::modified_time(caminho) <= TESTE_VELHO_S) continue;
      if (apagar(caminho)) apagados.push_back(nome);
    }
  };
  varrer(PADRAO, true, eng::files::remove);
  varrer(PADRAO_MAPA, false, eng::files::remove_tree);
  return apagados;
}

std::string VeskMain::_pasta_mapa_de_teste() const {
  return _pasta_saves() + eng::format("/mapa_p%lld", (long long)pid());
}

void VeskMain::_copiar_mapa_de_teste() {
  // A copy left by an earlier run of this process id is replaced whole.
  const std::string copia = _pasta_mapa_de_teste();
  // A failed copy is only logged. The path is switched all the same, so pasta_mapa stops naming
  // the source folder.
  if (!eng::files::copy_tree(mapa->pasta_mapa, copia))
    eng::print_error("[VeskMain] Falha ao copiar o mapa para " + copia);
  mapa->pasta_mapa = copia;
}

void VeskMain::_apagar_mapa_de_teste() {
  // The comparison keeps the real map folder from being deleted when no copy was put in its place.
  if (mapa && mapa->pasta_mapa == _pasta_mapa_de_teste()) eng::files::remove_tree(mapa->pasta_mapa);
}

void VeskMain::_varrer_saves_de_teste_velhos() {
  varrer_saves_de_teste(_pasta_saves(), pid(), agora_unix());
}

std::vector<std::string> VeskMain::sobras_de_teste_desta_rodada() const {
  const std::string marca = eng::format("_p%lld", (long long)pid());
  std::vector<std::string> r;
  for (const std::string& nome : eng::files::list(_pasta_saves(), true, false)) {
    // The mark must be followed by "." or "_", so id 12 does not claim "a_p123.json". The search
    // goes on after a false hit, because the true mark may come later in the name.
    for (size_t i = nome.find(marca); i != std::string::npos; i = nome.find(marca, i + 1)) {
      const size_t fim = i + marca.size();
      if (fim < nome.size() && (nome[fim] == '.' || nome[fim] == '_')) {
        r.push_back(nome);
        break;
      }
    }
  }
  return r;
}
