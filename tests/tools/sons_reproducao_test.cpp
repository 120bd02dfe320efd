// The sound builder regenerates the committed sounds byte for byte.
#include "tests/reproducao.h"

TEST(Reproducao, SoundBuilderWritesTheCommittedFilesExactly) { conferir_construtor(VESK_SONS_BIN, "assets/sons", 250); }
