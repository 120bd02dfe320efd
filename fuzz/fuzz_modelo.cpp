// A glTF binary: loaded, and instanced when it loads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/gltf_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  if (auto scene = eng::GltfScene::load_glb(bytes)) scene->instantiate();
  return 0;
}
