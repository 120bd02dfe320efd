#pragma once
// The definition tables of item_mapping.json: grounds, scenery, walls, items, creatures and
// shops. The layout code asks the same tables whether a ground or an item blocks a tile.
#include "engine/core/variant.h"

namespace ilha {

class Tabelas {
 public:
  Tabelas();
  bool chao_bloqueia(int ground) const;
  bool item_bloqueia(int id) const;
  std::string material(int id) const;
  const eng::Dict& raiz() const { return _raiz; }

 private:
  void _chaos();
  void _cenario();
  void _paredes();
  void _itens();
  void _lojas();
  eng::Dict _raiz;
  eng::Dict _ground, _scenery, _walls, _items;
};

}  // namespace ilha
