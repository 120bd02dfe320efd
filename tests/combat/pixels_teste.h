#pragma once
// Counting the pixels of a picture that pass a colour test around a point.
#include <functional>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/render/image.h"

namespace combate_teste {

inline int contar_pixels(const eng::Image& img, eng::Vec2 centro, int raio, const std::function<bool(eng::Color)>& teste) {
  int n = 0;
  for (int y = int(centro.y) - raio; y <= int(centro.y) + raio; ++y)
    for (int x = int(centro.x) - raio; x <= int(centro.x) + raio; ++x)
      if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && teste(img.get_pixel(x, y))) ++n;
  return n;
}

}  // namespace combate_teste
