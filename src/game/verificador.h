#pragma once
// The self-verification run as the root sees it: a node under the root that the root steps
// once a frame under `--bot`. The verifier (src/selftest) implements it and defines
// `criar_verificador`; the program hands that factory to the root, so the game library needs
// nothing of the verifier.
#include <functional>
#include <string>

#include "engine/scene/node3d.h"

class VeskMain;

class Verificador : public eng::Node3D {
 public:
  using eng::Node3D::Node3D;
  virtual void passo(double delta) = 0;

  // Writes the current viewport image as PNG to an OS path; set by the program's frame drawer.
  std::function<bool(const std::string&)> capturar;
};

// Makes the verifier, adds it under the root and prints its start line.
using FabricaVerificador = Verificador* (*)(VeskMain& raiz);
Verificador* criar_verificador(VeskMain& raiz);
