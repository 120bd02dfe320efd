/*
 * Brings in a new hero's nick and class, from the --entrar text or from the entry screen, and puts
 * the nick on the figure.
 */
#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/tela_entrada.h"
#include "src/game/vesk_main.h"
#include "src/world/classes.h"

// Exactly one comma is accepted, and the class is checked before the nick. On success the third
// field, the error, is empty; on refusal the first two are.
VeskMain::EntradaPedida VeskMain::entrar_valido(const std::string& arg) {
  const auto partes = eng::split(arg, ',');
  if (partes.size() != 2) return {"", "", "ENTRAR recusado: use --entrar=NICK,CLASSE"};
  const std::string& voc = partes[1];
  if (!Classes::valida(voc)) {
    std::string ids;
    for (std::string_view id : Classes::ORDEM) ids += (ids.empty() ? "" : ", ") + std::string(id);
    return {"", "", eng::format("ENTRAR recusado: a classe '%s' nao existe (use %s)", voc.c_str(), ids.c_str())};
  }
  const auto nick = TelaEntrada::nick_aceito(partes[0]);
  if (!nick)
    return {"", "", eng::format("ENTRAR recusado: o nick '%s' nao serve. %s", partes[0].c_str(),
                                TelaEntrada::aviso_nick().c_str())};
  return {*nick, voc, ""};
}

void VeskMain::_mostrar_tela_entrada() {
  if (_tela_entrada || !_ui) return;
  auto tela = std::make_unique<TelaEntrada>();
  tela->escolheu.connect(this, [this](const std::string& nick, const std::string& voc) {
    // Cleared before the game goes on, so that _mostrar_tela_entrada can open a screen again
    // later.
    _tela_entrada = nullptr;
    _comecar_personagem(nick, voc);
  });
  _tela_entrada = _ui->add_child(std::move(tela));
}

void VeskMain::_renomear_heroi(const std::string& nick) {
  if (!player_node) return;
  player_node->actor_name = nick;
  // Without a state the figure's own level is passed back, which leaves it unchanged.
  player_node->set_level(estado ? estado->level : player_node->level);
}
