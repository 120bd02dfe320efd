// The builder regenerates the shipped data byte for byte.
#include "tests/data/dados.h"
#include "tests/reproducao.h"

TEST(Reproducao, BuilderWritesTheCommittedFilesExactly) { conferir_construtor(VESK_ILHA_BIN, "data/map/chunks", 100); }
