#pragma once
// The text data of the game: quests and dialogue, readable texts, the spell book, the magic
// fields and the old-format reference save.
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace ilha {

eng::Dict quests();
eng::Dict leitura();
eng::Dict magias();

// A magic field: its item, the scenery kind it is drawn as, and its numbers in items.xml.
struct Campo {
  int id;
  const char *nome, *material, *tipo;
  int dano, ticks, count, inicial, start;
};
const std::vector<Campo>& campos();
std::string items_xml();
eng::Dict save_antigo();

}  // namespace ilha
