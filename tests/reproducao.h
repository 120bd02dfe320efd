#pragma once
// Checks that a data builder rewrites the committed files byte for byte: it runs into a fresh
// folder, every file it wrote must equal the repository's, and no file it no longer makes may
// linger in the given repository folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/files.h"

inline void esperar_reproducao(const std::string& construtor, const std::vector<std::string>& pastas_do_construtor,
                               int minimo_de_arquivos) {
  namespace fs = std::filesystem;
  fs::path tmp = fs::temp_directory_path() / ("vesk_reproducao_" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  std::string cmd = construtor + " --saida=" + tmp.string() + " > /dev/null";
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
  for (const std::string& pasta : pastas_do_construtor)
    for (const auto& e : fs::recursive_directory_iterator(repo / pasta))
      if (e.is_regular_file()) {
        EXPECT_TRUE(fs::exists(tmp / fs::relative(e.path(), repo))) << e.path() << " sobrou";
      }
  EXPECT_GT(arquivos, minimo_de_arquivos);
  fs::remove_all(tmp);
}
