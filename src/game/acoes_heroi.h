#pragma once
// What the classic HUD asks of the hero: where it stands and whether it lives, what lies under
// a screen point, and the hero's walks, uses, talks and attacks. The root implements it, so the
// HUD knows the root's systems but none of the root's own state.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"

class AcoesHeroi {
 public:
  // The hero's tile; dead until it respawns; the phone profile of this run.
  virtual eng::Vec3i heroi_grid() const = 0;
  virtual bool heroi_morto() const = 0;
  virtual bool perfil_celular() const = 0;
  // Whether a blow's attacker is the hero's own figure.
  virtual bool figura_do_heroi(const void* atacante) const = 0;

  // Screen pickers: the visible NPC (creature index) and the corpse on the hero's floor, -1 for
  // none; the ground column where the pointer's ray meets the active floor; whether a door, a
  // quest chest, a quest lever or a stair is there to be used.
  virtual int npc_na_tela(eng::Vec2 tela) const = 0;
  virtual int corpo_na_tela(eng::Vec2 tela) const = 0;
  virtual std::optional<eng::Vec2i> chao_na_tela(eng::Vec2 tela) const = 0;
  virtual bool usavel_na_tela(eng::Vec2 tela) = 0;
  // Where a world point shows on the screen; none when it lies behind the camera.
  virtual std::optional<eng::Vec2> ponto_na_tela(eng::Vec3 ponto) const = 0;

  // The quick-click use of what lies under the point.
  virtual void usar_na_tela(eng::Vec2 tela) = 0;
  // Talks when the NPC is in reach, else walks there and talks on arrival.
  virtual void falar_com_npc(int idx) = 0;
  // The monster becomes the target and the hero stops walking.
  virtual void atacar(int idx) = 0;
  virtual void parar_caca_auto() = 0;
  // The columns the hero walks next on its floor, first = next.
  virtual void andar_por(std::vector<eng::Vec2i> rota) = 0;
  virtual void toast(const std::string& texto, double segundos) = 0;

  // The hero's figure dressed again after an outfit change; the outfit file beside the save,
  // and its writing (which the root may hold back).
  virtual void vestir_de_novo() = 0;
  virtual std::string caminho_outfit() const = 0;
  virtual void gravar_outfit(const std::string& texto) = 0;
  // The bottom edge of the top bar on the screen; none without the bar.
  virtual std::optional<float> fim_barra_topo() const = 0;
  // The bottom edge of the top bar and of the toast line under it, shown or not; none without
  // the bar.
  virtual std::optional<float> fim_topo() const = 0;

 protected:
  ~AcoesHeroi() = default;
};
