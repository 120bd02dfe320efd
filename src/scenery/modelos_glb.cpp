/*
 * Answers that no model is active, whatever id is asked.
 */
#include "src/scenery/modelos_glb.h"

bool ModelosGlb::ativo(std::string_view) { return false; }
