#pragma once
// The creature types of the island, read by both data builders: the island builder writes them
// into the definition table (whose shape draws the procedural body) and the model builder gives
// each its model, so a creature's static and rigged models always have the body its shape says.
#include <string_view>
#include <vector>

namespace criaturas {

struct TipoCriatura {
  int tipo;
  const char* nome;
  const char* shape;
  int level, hp, xp;
  const char* cor;
  const char* acento;
  const char* fraqueza;  // "" for none
  bool voa = false;
};

const std::vector<TipoCriatura>& TIPOS();
// The type's row; none for a type the island does not have.
const TipoCriatura* tipo(int id);

// The body a creature's model is built as: standing on two legs, on four or more legs, a
// legless serpent, or a flier with wings for arms.
enum class Corpo { Bipede, Quadrupede, Serpente, Voador };
Corpo corpo(const TipoCriatura& t);

}  // namespace criaturas
