// Route searches over a map of 4 x 4 chunks with walls, doors, trees and fire fields, the
// loading of one chunk file, and ground lookups in an intact and in an unreadable chunk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/world/acesso_teste.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/world/arquivo_chunk.h"
#include "src/world/mapa_vesk.h"

namespace {

namespace fs = std::filesystem;
constexpr int BASE = 32000;  // chunk 1000
constexpr int LADO = 4;      // chunks per side

eng::Array itens_do_tile(int x, int y) {
  if (x % 20 == 10) {
    if (y % 32 == 16) return {300};        // a closed door in the wall
    if (y % 64 != 40) return {203};        // the wall, with one open gap
  }
  if ((x * 31 + y * 17) % 23 == 0) return {200};  // a tree
  if ((x * 7 + y * 13) % 97 == 0) return {400};   // a fire field
  return {};
}

fs::path criar_dados() {
  std::string modelo = (fs::temp_directory_path() / "vesk_bench_XXXXXX").string();
  fs::path raiz = mkdtemp(modelo.data());
  eng::files::set_res_root(raiz);
  eng::Dict mapping{
      {"ground", eng::Dict{{"100", eng::Dict{{"material", "grass"}}}}},
      {"scenery", eng::Dict{{"200", eng::Dict{{"material", "tree"}, {"walkable", false}}},
                            {"203", eng::Dict{{"material", "wall_stone"}, {"walkable", false}}},
                            {"300", eng::Dict{{"material", "door"}, {"porta", "fechada"}, {"par", 301}, {"walkable", false}}},
                            {"301", eng::Dict{{"material", "door"}, {"par", 300}}},
                            {"400", eng::Dict{{"material", "campo_fogo"}}}}}};
  eng::files::write_text("res://assets/data/item_mapping.json", eng::json::write(mapping));
  eng::Array chunks;
  for (int cx = 0; cx < LADO; ++cx) {
    for (int cy = 0; cy < LADO; ++cy) {
      ChunkKey key{1000 + cx, 1000 + cy, 7};
      eng::Array tiles;
      for (int ly = 0; ly < 32; ++ly) {
        for (int lx = 0; lx < 32; ++lx) {
          int x = cx * 32 + lx, y = cy * 32 + ly;
          tiles.push_back(eng::Dict{{"x", BASE + x}, {"y", BASE + y}, {"ground_id", 100},
                                    {"items", itens_do_tile(x, y)}});
        }
      }
      std::string file = arquivo_chunk::caminho(key.cx, key.cy, key.z);
      eng::files::write_text("res://data/map/" + file, eng::json::write(eng::Dict{{"tiles", tiles}}));
      chunks.push_back(eng::Dict{{"cx", key.cx}, {"cy", key.cy}, {"z", 7}, {"file", file}});
    }
  }
  // One more indexed chunk east of the square, whose file does not parse.
  ChunkKey danificado{1000 + LADO, 1000, 7};
  std::string file = arquivo_chunk::caminho(danificado.cx, danificado.cy, danificado.z);
  eng::files::write_text("res://data/map/" + file, "{\"tiles\": [");
  chunks.push_back(eng::Dict{{"cx", danificado.cx}, {"cy", danificado.cy}, {"z", 7}, {"file", file}});
  eng::files::write_text("res://data/map/manifest.json",
                         eng::json::write(eng::Dict{{"chunks", chunks}}));
  return raiz;
}

// The data folder lives as long as the program.
struct Dados {
  fs::path raiz = criar_dados();
  ~Dados() {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }
};

MapaVesk& mapa() {
  static Dados dados;
  static std::unique_ptr<MapaVesk> m = [] {
    auto novo = std::make_unique<MapaVesk>();
    novo->load_world();
    novo->campos_def = {{400, eng::Dict{{"fere", true}}}};
    return novo;
  }();
  return *m;
}

void BM_find_path(benchmark::State& state) {
  MapaVesk& m = mapa();
  eng::Vec2i from{BASE + 5, BASE + 5}, to{BASE + 35, BASE + 20};
  size_t passos = 0;
  for (auto _ : state) {
    auto rota = m.find_path(from, to, 7, 160, true);
    passos = rota.size();
    benchmark::DoNotOptimize(rota);
  }
  state.counters["passos"] = double(passos);
}
BENCHMARK(BM_find_path)->Unit(benchmark::kMicrosecond);

void BM_find_path_longo(benchmark::State& state) {
  MapaVesk& m = mapa();
  eng::Vec2i from{BASE + 2, BASE + 2}, to{BASE + 32 * LADO - 3, BASE + 32 * LADO - 3};
  size_t passos = 0;
  for (auto _ : state) {
    auto rota = m.find_path_longo(from, to, 7);
    passos = rota.size();
    benchmark::DoNotOptimize(rota);
  }
  state.counters["passos"] = double(passos);
}
BENCHMARK(BM_find_path_longo)->Unit(benchmark::kMillisecond);

void BM_suavizar_rota_longa(benchmark::State& state) {
  MapaVesk& m = mapa();
  eng::Vec2i from{BASE + 2, BASE + 2};
  auto rota = m.find_path_longo(from, {BASE + 32 * LADO - 3, BASE + 32 * LADO - 3}, 7);
  for (auto _ : state) benchmark::DoNotOptimize(m.suavizar_rota(from, rota, 7));
}
BENCHMARK(BM_suavizar_rota_longa)->Unit(benchmark::kMicrosecond);

// A chunk's first need: its file read and parsed, its tiles registered, its caches built.
void BM_load_chunk_file(benchmark::State& state) {
  MapaVesk& m = mapa();
  ChunkKey key{1001, 1001, 7};
  for (auto _ : state) {
    benchmark::DoNotOptimize(AcessoTeste::recarregar_chunk(m, key));
  }
}
BENCHMARK(BM_load_chunk_file)->Unit(benchmark::kMicrosecond);

// One ground lookup for each tile of a chunk, the chunk already asked for once.
void ground_lookups(benchmark::State& state, int chunk_x) {
  MapaVesk& m = mapa();
  const int x0 = chunk_x * 32, y0 = 1000 * 32;
  m.ground_id(x0, y0, 7);
  for (auto _ : state) {
    int64_t soma = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) soma += m.ground_id(x0 + x, y0 + y, 7);
    benchmark::DoNotOptimize(soma);
  }
}
void BM_ground_lookups_intact_chunk(benchmark::State& state) { ground_lookups(state, 1000); }
BENCHMARK(BM_ground_lookups_intact_chunk)->Unit(benchmark::kMicrosecond);
void BM_ground_lookups_unreadable_chunk(benchmark::State& state) {
  ground_lookups(state, 1000 + LADO);
}
BENCHMARK(BM_ground_lookups_unreadable_chunk)->Unit(benchmark::kMicrosecond);

}  // namespace
