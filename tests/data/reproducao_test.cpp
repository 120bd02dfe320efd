// The builder regenerates the shipped data byte for byte.
#include <cstdlib>
#include <filesystem>

#include "tests/data/dados.h"

namespace fs = std::filesystem;

TEST(Reproducao, BuilderWritesTheCommittedFilesExactly) {
  fs::path tmp = fs::temp_directory_path() / ("vesk_ilha_" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  std::string cmd = std::string(VESK_ILHA_BIN) + " --saida=" + tmp.string() + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  fs::path repo = VESK_SOURCE_DIR;
  int arquivos = 0;
  for (const auto& e : fs::recursive_directory_iterator(tmp)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), tmp);
    auto novo = eng::files::read_text(e.path().string());
    auto velho = eng::files::read_text((repo / rel).string());
    ASSERT_TRUE(velho.has_value()) << rel << " nao esta no repositorio";
    EXPECT_TRUE(*novo == *velho) << rel << " difere do gerado";
    ++arquivos;
  }
  // No chunk file the builder no longer makes may linger in the repository.
  for (const auto& e : fs::recursive_directory_iterator(repo / "data/map/chunks"))
    if (e.is_regular_file()) {
      EXPECT_TRUE(fs::exists(tmp / fs::relative(e.path(), repo))) << e.path() << " sobrou";
    }
  EXPECT_GT(arquivos, 100);
  fs::remove_all(tmp);
}
