#pragma once
// A clip: tracks of bone (or node) positions, rotations and scales keyed in time. A track's
// path is "<node path>:<bone>" for a bone of a skeleton, or a node path for a 3D node.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/math_types.h"
#include "engine/render/resource.h"

namespace eng {

class Animation : public Resource {
 public:
  enum class TrackType { Position, Rotation, Scale };
  enum class Interpolation { Linear, Step };
  enum class LoopMode { None, Linear };
  struct Track {
    TrackType type = TrackType::Position;
    std::string path;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // ascending
    std::vector<Vec4> values;  // xyz, or a quaternion as (x, y, z, w)
  };

  float length = 0.0f;
  LoopMode loop_mode = LoopMode::None;
  std::vector<Track> tracks;

  // Value at time t, held before the first and after the last key.
  static Vec3 sample_vec3(const Track& tr, float t);
  static glm::quat sample_rotation(const Track& tr, float t);
};

}  // namespace eng
