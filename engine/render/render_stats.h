#pragma once
// What the last frame drew in its main pass (the shadow pass is counted apart).
#include <cstdint>

namespace eng {

struct RenderStats {
  int64_t objects = 0;     // nodes drawn
  int64_t draw_calls = 0;  // surfaces drawn, one call each
  int64_t primitives = 0;  // triangles, instances included
  // Triangles the back end sent after its own savings (faces no view can reach); as many as
  // `primitives` on a back end without them.
  int64_t submitted_primitives = 0;
  int64_t shadow_draw_calls = 0;
  int64_t shadow_primitives = 0;
};

}  // namespace eng
