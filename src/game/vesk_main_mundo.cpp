/*
 * Builds the interactive world and plugs it into the rest of the game. The world gets a struct of
 * callbacks for damage, text, routes, digging and reading, filled before setup runs; many of them
 * check their target when called and do nothing if it is absent. In the other direction, the
 * hero's arrival on a tile and clicks on the screen reach the world through vizinhos_heroi, and
 * requests about nearby piles through vizinhos.
 */
#include "engine/render/camera3d.h"
#include "engine/render/standard_material.h"
#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/combat/figura_combate.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/console_abas.h"
#include "src/hud/janela_leitura.h"
#include "src/quests/motor_quests.h"
#include "src/quests/mundo_interativo.h"
#include "src/scenery/cenario_vesk.h"
#include "src/world/mapa_vesk.h"

namespace {

eng::Color cor_linha_mundo(MundoInterativo::Linha tipo) {
  switch (tipo) {
    case MundoInterativo::Linha::dano:
      return ConsoleAbas::COR_DANO_RECEBIDO;
    case MundoInterativo::Linha::aviso:
      return ConsoleAbas::COR_AVISO;
    case MundoInterativo::Linha::olhar:
      break;
  }
  // The olhar case ends up here, as would a value outside the enum.
  return ConsoleAbas::COR_LOOK;
}

}  // namespace

void VeskMain::_criar_mundo() {
  // _mundo_dono owns the object and mundo is a plain pointer to it, so the lambdas using mundo
  // depend on that owner staying alive.
  _mundo_dono = std::make_unique<MundoInterativo>();
  mundo = _mundo_dono.get();
  MundoInterativo::Vizinhos& v = mundo->viz;
  v.heroi_tile = [this] { return player_grid; };
  v.dano_do_mundo = [this](int dano, const std::string& msg) {
    // The HUD has precedence; without it the damage goes straight to the state. Either way the
    // result goes back to the world, as receber_dano returns true when the hit kills.
    if (hud_classico) return hud_classico->dano_do_mundo(dano, msg);
    return estado->receber_dano(dano);
  };
  v.morrer = [this](const std::string& causa) { _morrer(causa); };
  v.console = [this](const std::string& texto, MundoInterativo::Linha tipo) {
    if (hud_classico && hud_classico->console) hud_classico->console->escrever(texto, cor_linha_mundo(tipo));
  };
  v.toast = [this](const std::string& texto) { _toast(texto); };
  v.numero_heroi = [this](const std::string& texto, eng::Color cor) {
    if (_heroi_fig) _heroi_fig->texto_flutuante(texto, cor);
  };
  v.nuvem_veneno_heroi = [this] {
    if (fx) fx->nuvem_veneno(_heroi_fig.get());
  };
  v.tem_caminho = [this] { return !_walk_path.empty(); };
  v.definir_caminho = [this](const std::vector<eng::Vec2i>& rota) { _walk_path = rota; };
  v.alvo_limpar = [this] {
    if (vizinhos.alvo_limpar) vizinhos.alvo_limpar();
  };
  v.rota_longa = [this](eng::Vec3i alvo) {
    if (vizinhos.rota_longa) vizinhos.rota_longa(alvo);
  };
  v.efeito_cavar = [this](eng::Vec3i tile) {
    const eng::Vec3 centro = MapaVesk::grid_to_world(tile.x, tile.y, tile.z);
    if (_heroi_fig) {
      const eng::Vec3 d = centro - _heroi_fig->posicao();
      // A tile centred on the hero gives no direction, so he keeps his facing.
      if (d.x != 0.0f || d.z != 0.0f) _heroi_fig->face_dir(d.x, d.z);
      _heroi_fig->trigger_attack();
    }
    if (fx) fx->estouro(centro + eng::Vec3(0, 0.2f, 0), {0, 1, 0}, {0.45f, 0.33f, 0.2f, 1.0f}, 14, 1.8f, 0.6f, 0.05f);
    if (sfx) sfx->play("crate", 1.2f, -5.0f);
  };
  if (_cenario) {
    auto material = _cenario->pecas().campo_material();
    v.cor_campos = [material](eng::Color cor) { material->albedo = cor; };
  }
  // Only a hole dug under the hero is used, so the tile is on the hero's floor.
  v.usar_tile = [this](eng::Vec3i t) { use_tile_at({t.x, t.y}); };
  v.raio_tela = [this](eng::Vec2 tela) {
    return MundoInterativo::Raio{_cam->project_ray_origin(tela), _cam->project_ray_normal(tela)};
  };
  // The lambda above dereferences _cam, so without a camera the hook is emptied again.
  if (!_cam) v.raio_tela = nullptr;
  v.tem_bau = [this](eng::Vec3i t) { return quests && !quests->bau_em(t).empty(); };
  // Needs mundo in place, because it writes the reading hooks into mundo->viz.
  _criar_leitura();
  mundo->setup(*mapa, estado.get(), quests ? quests->buracos_pa : eng::Dict(), bots);
  vizinhos_heroi.pisou_heroi = [this](eng::Vec3i t) { mundo->pisou_heroi(t); };
  vizinhos_heroi.usar_pilha_na_tela = [this](eng::Vec2 tela) {
    // False tells the caller that the click hit no pile and is still free for another use; the
    // reading hook below answers the same way.
    const eng::Vec3i t = mundo->pilha_clicada(tela);
    if (t == MundoInterativo::NENHUM) return false;
    mundo->usar_pilha(t);
    return true;
  };
  vizinhos_heroi.ler_na_tela = [this](eng::Vec2 tela) {
    const eng::Vec3i t = mundo->legivel_clicado(tela);
    if (t == MundoInterativo::NENHUM) return false;
    mundo->ler(t);
    return true;
  };
  vizinhos.pilha_perto = [this](eng::Vec3i t) { return mundo->pilha_perto(t); };
  vizinhos.cavar_pilha = [this](eng::Vec3i t) { return mundo->cavar(t); };
}

// The reading window lives in the classic HUD; its button ends the reading in the world.
void VeskMain::_criar_leitura() {
  // Without the classic HUD both reading hooks stay empty.
  if (!hud_classico) return;
  auto* janela = hud_classico->make_child<JanelaLeitura>();
  janela->ao_fechar = [this] { mundo->fechar_leitura(); };
  mundo->viz.abrir_leitura = [janela](const std::string& titulo, const std::string& texto) { janela->abrir(titulo, texto); };
  mundo->viz.fechar_leitura = [janela] { janela->fechar(); };
}
