#pragma once
// Every model file of the game and the indexes that list them, written under a data tree:
// assets/models/modelos.json with its static models, personagens_rig.json with the rigged
// characters and creatures, and the grip files under equip/.
#include <map>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "tools/criaturas/tipos_criatura.h"
#include "tools/models/criatura.h"
#include "tools/models/humanoide.h"

namespace modelos {

// The looks of a creature type's model; which body it is built as comes from the type's shape.
struct CriaturaDef {
  int tipo = 0;
  Aparencia aparencia;  // a biped's looks
  FormaCriatura forma;  // the measures and colours of any other body
  criaturas::Corpo corpo() const;
  bool humanoide() const { return corpo() == criaturas::Corpo::Bipede; }
  // The rig index's mark, read by the figures.
  bool quadrupede() const { return corpo() == criaturas::Corpo::Quadrupede; }
  // `forma` built as the body the shape gives.
  FormaCriatura forma_do_corpo() const;
};

class CatalogoModelos {
 public:
  static const std::map<std::string, Aparencia>& HUMANOIDES();
  static const std::vector<CriaturaDef>& CRIATURAS();
  static const std::vector<std::string>& ESTATUAS();

  explicit CatalogoModelos(std::string raiz) : raiz_(std::move(raiz)) {}
  // Writes every file; false when one could not be written.
  bool gravar();
  int arquivos() const { return arquivos_; }

 private:
  bool salvar(const std::string& rel, const std::vector<unsigned char>& bytes);
  bool salvar_texto(const std::string& rel, const std::string& texto);
  bool estaticos(eng::Dict& indice);
  bool monstros(eng::Dict& indice);
  bool personagens(eng::Dict& rig);
  bool criaturas(eng::Dict& rig);
  eng::Dict equip_empunhadura() const;
  eng::Dict equip_encaixes() const;

  std::string raiz_;
  int arquivos_ = 0;
};

}  // namespace modelos
