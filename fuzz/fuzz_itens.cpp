// An items.xml file, read as the game reads it from the data tree.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "src/quests/mundo_interativo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string caminho =
      (std::filesystem::temp_directory_path() / ("vesk_fuzz_itens_" + std::to_string(::getpid()) + ".xml")).string();
  eng::files::write_text(caminho, std::string_view(reinterpret_cast<const char*>(data), size));
  MundoInterativo m;
  m.carregar_itens(caminho);
  return 0;
}
