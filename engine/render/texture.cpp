/*
 * Fills a texture array, checking each image against the first before anything is replaced, so a
 * rejected set leaves the old layers.
 */
#include "engine/render/texture.h"

namespace eng {

bool Texture2DArray::create_from_images(std::vector<Image> layers) {
  if (layers.empty()) return false;
  for (const Image& l : layers)
    if (l.empty() || l.width() != layers[0].width() || l.height() != layers[0].height() ||
        l.mipmap_count() != layers[0].mipmap_count())
      return false;
  layers_ = std::move(layers);
  changed();
  return true;
}

}  // namespace eng
