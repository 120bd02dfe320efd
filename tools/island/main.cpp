// Builds the island and every data table of the game into a data tree:
//   vesk_ilha --saida=DIR
// writes DIR/assets/data/item_mapping.json, DIR/data/map/ (manifest, chunks, spawns) and the
// quest, reading, spell, field and reference-save files under DIR/data/. The output depends on
// nothing but this program, so running it again gives the same bytes.
#include <filesystem>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "tools/island/povo.h"
#include "tools/island/subsolo.h"
#include "tools/island/superficie.h"
#include "tools/island/tabelas.h"
#include "tools/island/textos.h"

int main(int argc, char** argv) {
  eng::Args::set(argc, argv);
  auto saida = eng::Args::value(eng::Args::engine(), "--saida=");
  if (!saida || saida->empty()) {
    eng::print_error("uso: vesk_ilha --saida=PASTA (a pasta que recebe data/ e assets/)");
    return 2;
  }
  const std::string raiz = *saida;
  ilha::Tabelas tabelas;
  ilha::MapaIlha mapa;
  mapa.item_bloqueia = [&](int i) { return tabelas.item_bloqueia(i); };
  mapa.chao_bloqueia = [&](int g) { return tabelas.chao_bloqueia(g); };
  ilha::Obra obra(mapa);
  ilha::construir_superficie(obra);
  ilha::construir_subsolo(obra);

  // Chunk files are replaced as a whole, so that a chunk the island no longer has goes away.
  std::error_code erro;
  std::filesystem::remove_all(std::filesystem::path(raiz) / "data/map/chunks", erro);
  auto escritos = mapa.gravar(raiz + "/data/map", ilha::TEMPLO, "Brannholm");
  bool ok = eng::files::write_text(raiz + "/data/map/spawns.json", eng::json::write(ilha::spawns(mapa), " "));
  ok &= eng::files::write_text(raiz + "/assets/data/item_mapping.json", eng::json::write_tabs(tabelas.raiz()));
  ok &= eng::files::write_text(raiz + "/data/quests.json", eng::json::write_tabs(ilha::quests()));
  ok &= eng::files::write_text(raiz + "/data/leitura.json", eng::json::write_tabs(ilha::leitura()));
  ok &= eng::files::write_text(raiz + "/data/magias.json", eng::json::write_tabs(ilha::magias()));
  ok &= eng::files::write_text(raiz + "/data/items.xml", ilha::items_xml());
  ok &= eng::files::write_text(raiz + "/data/testes/m13_save_antigo.json",
                               eng::json::write_tabs(ilha::save_antigo()));
  if (!ok || escritos.empty()) {
    eng::print_error("vesk_ilha: falha ao gravar em " + raiz);
    return 1;
  }
  eng::print_line(eng::format("ILHA chunks=%zu em %s", escritos.size() - 1, raiz.c_str()));
  return 0;
}
