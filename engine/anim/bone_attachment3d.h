#pragma once
// A node that follows one bone of its parent skeleton; children hang on the bone.
#include <string>

#include "engine/scene/node3d.h"

namespace eng {

class BoneAttachment3D : public Node3D {
 public:
  explicit BoneAttachment3D(std::string name = "BoneAttachment3D", int bone = -1)
      : Node3D(std::move(name)), bone(bone) {}
  int bone = -1;
};

}  // namespace eng
