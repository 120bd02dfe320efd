#pragma once
// The layout of the map's chunk files, written by the island builder and read and written by
// the map: one file per 32 x 32 square of a floor, and its entry in the manifest.
#include <string>

#include "engine/core/log.h"
#include "engine/core/variant.h"

namespace arquivo_chunk {

constexpr int LADO = 32;

// The file of chunk (cx, cy) on floor z, below the map folder.
inline std::string caminho(int cx, int cy, int z) {
  return eng::format("chunks/z%02d/%d_%d.json", z, cx, cy);
}

// A chunk file's record holding `tiles`.
inline eng::Dict registro(int cx, int cy, int z, eng::Array tiles) {
  return eng::Dict{{"z", z},
                   {"cx", cx},
                   {"cy", cy},
                   {"origin", eng::Array{cx * LADO, cy * LADO}},
                   {"tiles", std::move(tiles)}};
}

// The manifest's entry of a chunk, without its "file".
inline eng::Dict entrada_manifesto(int cx, int cy, int z) {
  return eng::Dict{{"cx", cx}, {"cy", cy}, {"z", z}};
}

}  // namespace arquivo_chunk
