#pragma once
// Floors 8 and deeper: the sewer under the village, the caves, the mine and the dungeons of
// floors 11 and 12, with the stairs that join them to the surface.
#include "tools/island/obra.h"

namespace ilha {

void construir_subsolo(Obra& obra);

}  // namespace ilha
