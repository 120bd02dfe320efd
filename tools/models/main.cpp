// Builds every model file of the game into a data tree:
//   vesk_modelos --saida=DIR
// writes DIR/assets/models/ (the static models, the rigged characters and creatures, their two
// indexes and the grip files). The output depends on nothing but this program, so running it
// again gives the same bytes.
#include "engine/core/args.h"
#include "engine/core/log.h"
#include "tools/models/catalogo_modelos.h"

int main(int argc, char** argv) {
  eng::Args::set(argc, argv);
  auto saida = eng::Args::value(eng::Args::engine(), "--saida=");
  if (!saida || saida->empty()) {
    eng::print_error("uso: vesk_modelos --saida=PASTA (a pasta que recebe assets/models/)");
    return 2;
  }
  modelos::CatalogoModelos catalogo(*saida);
  if (!catalogo.gravar()) {
    eng::print_error("vesk_modelos: falha ao gravar em " + *saida);
    return 1;
  }
  eng::print_line(eng::format("MODELOS arquivos=%d em %s", catalogo.arquivos(), saida->c_str()));
  return 0;
}
