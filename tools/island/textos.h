#pragma once
// The text data of the game: quests and dialogue, readable texts, the spell book, the magic
// fields and the old-format reference save.
#include <string>

#include "engine/core/variant.h"

namespace ilha {

eng::Dict quests();
eng::Dict leitura();
eng::Dict magias();
std::string items_xml();
eng::Dict save_antigo();

}  // namespace ilha
