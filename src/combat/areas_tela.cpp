/*
 * Works in two steps: the rectangle is first clamped into the free area, then, if a panel still
 * covers it, four spots around each such panel are tried and the nearest valid one wins. A
 * rectangle larger than the free area gets no place. Nothing is cached, so the answer follows the
 * current fields.
 */
#include "src/combat/areas_tela.h"

#include <algorithm>

namespace {

// Gap in pixels that keeps a moved rectangle from touching the panel it avoids.
constexpr float FOLGA = 2.0f;

bool dentro(const eng::Rect2& r, const eng::Rect2& de) {
  return r.position.x >= de.position.x && r.position.y >= de.position.y && r.end().x <= de.end().x &&
         r.end().y <= de.end().y;
}

eng::Rect2 para_dentro(eng::Rect2 r, const eng::Rect2& de) {
  r.position = glm::clamp(r.position, de.position, glm::max(de.position, de.end() - r.size));
  return r;
}

}  // namespace

std::optional<eng::Rect2> AreasTela::lugar_para(const eng::Rect2& r) const {
  if (r.size.x > livre.size.x || r.size.y > livre.size.y) return std::nullopt;
  auto sob_painel = [this](const eng::Rect2& c) {
    return std::any_of(ocupadas.begin(), ocupadas.end(), [&c](const eng::Rect2& o) { return o.intersects(c); });
  };
  const eng::Rect2 base = para_dentro(r, livre);
  if (!sob_painel(base)) return base;
  // Below, above, left of or right of each panel it meets, whichever moves it least.
  std::optional<eng::Rect2> melhor;
  float melhor_d = 0.0f;
  for (const eng::Rect2& o : ocupadas) {
    if (!o.intersects(base)) continue;
    const eng::Vec2 p = base.position;
    for (eng::Vec2 q : {eng::Vec2(p.x, o.end().y + FOLGA), eng::Vec2(p.x, o.position.y - base.size.y - FOLGA),
                        eng::Vec2(o.position.x - base.size.x - FOLGA, p.y), eng::Vec2(o.end().x + FOLGA, p.y)}) {
      const eng::Rect2 c(q, base.size);
      if (!dentro(c, livre) || sob_painel(c)) continue;
      // Measured from r, not from base, so the push inside counts too; on a tie the earlier
      // candidate stays.
      const float d = glm::length(q - r.position);
      if (!melhor || d < melhor_d) {
        melhor = c;
        melhor_d = d;
      }
    }
  }
  return melhor;
}
