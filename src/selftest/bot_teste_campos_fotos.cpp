// Phase 230 with a display: a tour of eight pictures after the checks (the open Bag, the lair's
// fire before and under the hero, the fire ring, the poison corridor, the energy hall, the
// northern fires and the sign's reading window).
#include <cmath>
#include <iterator>
#include <optional>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/quests/mundo_interativo.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

enum class Acao { nada, pisar, ler };

struct FotoCampo {
  const char* nome;
  eng::Vec3i tile;
  Acao acao;
  std::optional<float> yaw_graus;  // none: the close view, yaw unchanged
};

constexpr eng::Vec3i PLACA{32108, 32207, 7};
const FotoCampo FOTOS[] = {
    {"inventario_bag", MapaVesk::TEMPLO, Acao::nada, std::nullopt},
    {"covil_fogo", {32183, 32214, 9}, Acao::nada, 0.0f},
    {"pisou_fogo", {32183, 32209, 9}, Acao::pisar, 0.0f},
    {"anel_fogo", {32101, 32088, 7}, Acao::nada, 0.0f},
    {"corredor_veneno", {32061, 32076, 11}, Acao::nada, 180.0f},
    {"salao_energia", {32114, 32057, 12}, Acao::nada, -90.0f},
    {"ilha_fogos_norte", {32075, 32011, 7}, Acao::nada, -90.0f},
    {"placa_read", {32106, 32209, 7}, Acao::ler, std::nullopt},
};
constexpr double ESPERA_FOTO_S = 1.6;
constexpr float PERTO_PITCH = -0.54f, PERTO_DISTANCIA = 6.6f;
constexpr float YAW_PITCH = -1.05f, YAW_DISTANCIA = 7.5f;
constexpr float ALTURA_PLACA = 1.05f;

}  // namespace

void BotTeste::_m11_4_foto() {
  const FotoCampo& foto = FOTOS[_w_etapa - 1];
  if (_w_feito != _w_etapa) {
    _w_feito = _w_etapa;
    // The Bag stays open for the first picture only.
    if (_w_etapa == 2) _w_restaurar();
    if (foto.acao == Acao::pisar) {
      m.estado->hp = m.estado->max_hp;
      _pisar_campo(foto.tile);
    } else {
      m.teleport_player(foto.tile);
    }
    if (foto.acao == Acao::ler) m.mundo->ler(PLACA);
    if (m.cam_ctrl) {
      const bool perto = !foto.yaw_graus;
      if (!perto) m.cam_ctrl->yaw = *foto.yaw_graus * float(M_PI) / 180.0f;
      m.cam_ctrl->pitch = perto ? PERTO_PITCH : YAW_PITCH;
      m.cam_ctrl->distance = perto ? PERTO_DISTANCIA : YAW_DISTANCIA;
    }
    _timer = 0.0;
  }
  if (_timer < ESPERA_FOTO_S) return;
  if (foto.acao == Acao::ler) {
    const eng::Vec3 placa = MapaVesk::grid_to_world(PLACA.x, PLACA.y, PLACA.z) + eng::Vec3(0.0f, ALTURA_PLACA, 0.0f);
    const bool achou =
        m._cam && !m._cam->is_position_behind(placa) && m.mundo->legivel_clicado(m._cam->unproject_position(placa)) == PLACA;
    _ok(achou, "Clique na placa nao achou o tile");
    if (_falhou) return;
  }
  const std::string nome = std::string(foto.nome) + _sufixo_perfil() + ".png";
  if (_salvar_prova("M11_4", nome)) eng::print_line("PROVA_M11_4=" + nome);
  if (foto.acao == Acao::ler) m.mundo->fechar_leitura();
  _timer = 0.0;
  if (_w_etapa < int(std::size(FOTOS))) {
    ++_w_etapa;
    return;
  }
  if (m.cam_ctrl) {
    m.cam_ctrl->pitch = PERTO_PITCH;
    m.cam_ctrl->distance = PERTO_DISTANCIA;
  }
  _w_restaurar();
  _concluir(230);
}
