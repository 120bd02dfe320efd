#pragma once
// The surface floor and the storeys above it: seeded terrain, then the regions and placed
// features of the village and the countryside, then the vegetation.
#include "tools/island/obra.h"

namespace ilha {

constexpr Pos TEMPLO{32097, 32219, 7};

void construir_superficie(Obra& obra);

}  // namespace ilha
