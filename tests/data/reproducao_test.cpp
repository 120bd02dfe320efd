// The builder regenerates the shipped data byte for byte.
#include "tests/data/dados.h"
#include "tests/reproducao.h"

TEST(Reproducao, BuilderWritesTheCommittedFilesExactly) {
  // No chunk file the builder no longer makes may linger in the repository.
  esperar_reproducao(VESK_ILHA_BIN, {"data/map/chunks"}, 100);
}
