#pragma once
// What surrounds the scene: background (procedural sky or a colour), ambient light, fog,
// tone mapping, glow and colour adjustment. Plain fields, read every frame.
#include <memory>

#include "engine/core/color.h"
#include "engine/scene/node.h"

namespace eng {

struct ProceduralSky {
  Color sky_top{0.385f, 0.454f, 0.55f};
  Color sky_horizon{0.646f, 0.656f, 0.67f};
  float sky_curve = 0.15f;
  Color ground_bottom{0.2f, 0.169f, 0.133f};
  Color ground_horizon{0.646f, 0.656f, 0.67f};
  float ground_curve = 0.02f;
  float sun_angle_max = 30.0f;  // degrees of the glow around the sun's disc
  float sun_curve = 0.15f;
  float energy = 1.0f;
  bool operator==(const ProceduralSky&) const = default;
};

class Environment {
 public:
  enum class Background { Sky, Color };
  enum class Tonemap { Linear, Reinhard, Filmic, Aces, Agx };

  Background background = Background::Color;
  Color background_color{0, 0, 0, 1};
  ProceduralSky sky;

  Color ambient_color{0, 0, 0, 1};
  float ambient_energy = 1.0f;

  Tonemap tonemap = Tonemap::Linear;
  float exposure = 1.0f;
  float white = 1.0f;

  // Exponential fog: share of fog colour 1 - exp(-density * distance).
  bool fog_enabled = false;
  Color fog_color{0.518f, 0.553f, 0.608f, 1};
  float fog_light_energy = 1.0f;
  float fog_density = 0.01f;
  float fog_sky_affect = 1.0f;
  // Blend of the fog colour toward the sky behind the fragment, by fog share.
  float fog_aerial_perspective = 0.0f;

  bool glow_enabled = false;
  float glow_intensity = 0.8f;
  float glow_strength = 1.0f;
  float glow_hdr_threshold = 1.0f;

  bool adjustment_enabled = false;
  float adjustment_brightness = 1.0f;
  float adjustment_contrast = 1.0f;
  float adjustment_saturation = 1.0f;
};

// Puts an environment into the scene; the first one found in the tree is used.
class WorldEnvironment : public Node {
 public:
  explicit WorldEnvironment(std::string name = "WorldEnvironment",
                            std::shared_ptr<Environment> env = std::make_shared<Environment>())
      : Node(std::move(name)), environment(std::move(env)) {}
  std::shared_ptr<Environment> environment;
};

}  // namespace eng
