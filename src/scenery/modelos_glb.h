#pragma once
// The catalogue of optional glTF models that may stand in for procedural pieces. Class-level
// only. No catalogue is read yet, so every model is inactive and every caller draws its
// procedural piece.
#include <string_view>

class ModelosGlb {
 public:
  ModelosGlb() = delete;

  // Whether the model `id` is switched on, catalogued and loaded.
  static bool ativo(std::string_view id);
};
