#pragma once
// The ears of the 3D sound: positional players are attenuated and panned from the current
// listener's position and orientation (-Z forward, +X right).
#include "engine/scene/node3d.h"

namespace eng {

class AudioListener3D : public Node3D {
 public:
  explicit AudioListener3D(std::string name = "AudioListener3D") : Node3D(std::move(name)) {}

  void make_current();
  // Leaves no listener when this one is current.
  void clear_current();
  bool is_current() const;
};

}  // namespace eng
