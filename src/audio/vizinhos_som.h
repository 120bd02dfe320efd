#pragma once
// What the music and the ambience ask of their neighbours, as function values the root fills
// from the map and the creature system.
#include <functional>
#include <string>

#include "engine/core/math_types.h"

struct MapaSom {
  std::function<eng::Vec3i()> spawn_temple;
  std::function<std::string(int, int, int)> ground_material;
  std::function<std::string(int, int, int)> scenery_material;
  std::function<bool(int, int, int)> costa;  // a water tile with a non-water 4-neighbour
  std::function<eng::Vec3(int, int, int)> grid_to_world;
};

struct BichosSom {
  // Of one creature record: its figure's visibility and world position, and its type.
  struct Bicho {
    bool visivel = false;
    eng::Vec3 posicao{0.0f};
    int type_id = 0;
  };
  // Index of the nearest living non-NPC creature on the tile's floor within max_dist, or -1.
  std::function<int(eng::Vec3i, int)> find_nearest_mob;
  std::function<Bicho(int)> bicho;
};
