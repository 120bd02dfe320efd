#pragma once
// Shared fixture of the data tests: the shipped data tree, read once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "tests/data/leitor_mapa.h"

class DadosTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!mapa) mapa = std::make_unique<LeitorMapa>(VESK_SOURCE_DIR);
  }
  static eng::Variant ler(const std::string& rel) {
    auto texto = eng::files::read_text(std::string(VESK_SOURCE_DIR) + "/" + rel);
    if (!texto) return {};
    auto v = eng::json::parse_value(*texto);
    return v ? *v : eng::Variant();
  }
  static inline std::unique_ptr<LeitorMapa> mapa;
};
