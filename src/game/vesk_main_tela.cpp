#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/tela_entrada.h"
#include "src/game/vesk_main.h"
#include "src/world/classes.h"

std::optional<std::pair<std::string, std::string>> VeskMain::entrar_valido(const std::string& arg) {
  const auto partes = eng::split(arg, ',');
  if (partes.size() != 2 || !Classes::valida(partes[1])) return std::nullopt;
  const std::string nick = TelaEntrada::limpar_nick(partes[0]);
  if (nick.size() < TelaEntrada::NICK_MIN) return std::nullopt;
  return std::pair{nick, partes[1]};
}

void VeskMain::_mostrar_tela_entrada() {
  if (_tela_entrada || !_ui) return;
  auto tela = std::make_unique<TelaEntrada>();
  tela->escolheu.connect(this, [this](const std::string& nick, const std::string& voc) {
    _tela_entrada = nullptr;
    _comecar_personagem(nick, voc);
  });
  _tela_entrada = _ui->add_child(std::move(tela));
}

void VeskMain::_renomear_heroi(const std::string& nick) {
  if (!player_node) return;
  player_node->actor_name = nick;
  player_node->set_level(estado ? estado->level : player_node->level);
}
