#pragma once
// Runs a data builder into a throwaway folder and holds what it wrote against the repository:
// every file must be committed with the same bytes, and no file under `vigiada` (a folder the
// builder owns) may linger once the builder stops writing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"

inline void conferir_construtor(const std::string& programa, const std::string& vigiada, int minimo) {
  namespace fs = std::filesystem;
  const fs::path tmp = fs::temp_directory_path() / ("vesk_obra_" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  const std::string cmd = programa + " --saida=" + tmp.string() + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const fs::path repo = VESK_SOURCE_DIR;
  int arquivos = 0;
  for (const auto& e : fs::recursive_directory_iterator(tmp)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), tmp);
    auto novo = eng::files::read_text(e.path().string());
    auto velho = eng::files::read_text((repo / rel).string());
    ASSERT_TRUE(velho.has_value()) << rel << " nao esta no repositorio";
    EXPECT_TRUE(*novo == *velho) << rel << " difere do gerado";
    ++arquivos;
  }
  for (const auto& e : fs::recursive_directory_iterator(repo / vigiada))
    if (e.is_regular_file()) {
      EXPECT_TRUE(fs::exists(tmp / fs::relative(e.path(), repo))) << e.path() << " sobrou";
    }
  EXPECT_GT(arquivos, minimo);
  fs::remove_all(tmp);
}
