#pragma once
// The loot window at the right screen edge: the shown corpse's name, one item button per loot
// entry, a button that takes everything and one that closes it. Each press is a take of the
// corpses it is built for.
#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "src/combat/corpos_loot.h"

class JanelaLoot : public DesenhoLoot {
 public:
  // Hidden until the corpses open it.
  explicit JanelaLoot(CorposLoot& corpos);

  void encher(int id, const Corpo& c) override;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  // Frees the buttons the last refills took out.
  void _process(double delta) override;

  eng::Label* _titulo = nullptr;
  eng::GridContainer* _grade = nullptr;
  eng::Button* _btn_tudo = nullptr;

  void _criar_janela();

  CorposLoot& _corpos;
  // A button may be the one whose press runs a refill: it is kept until the next frame.
  std::vector<std::unique_ptr<eng::Node>> _velhos;
};
