#pragma once
// A JSON object file of the data tree read on first use and kept; a missing file, a text that
// is not JSON or a top value that is not an object leaves it empty, and the next use tries again.
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"

class IndiceJson {
 public:
  explicit IndiceJson(std::string caminho) : caminho_(std::move(caminho)) {}
  const eng::Dict& obter() {
    if (!lido_) {
      if (auto d = eng::json::read_object_file(caminho_)) {
        dados_ = *d;
        lido_ = true;
      }
    }
    return dados_;
  }
  void esquecer() {
    dados_ = eng::Dict();
    lido_ = false;
  }

 private:
  std::string caminho_;
  eng::Dict dados_;
  bool lido_ = false;
};
