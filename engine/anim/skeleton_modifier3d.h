#pragma once
// A pose change applied by its skeleton (its parent) after the clips, each time the
// skeleton's modifiers advance.
#include "engine/scene/node.h"

namespace eng {

class Skeleton3D;

class SkeletonModifier3D : public Node {
 public:
  using Node::Node;
  bool active = true;
  virtual void process_modification(Skeleton3D& skeleton, double delta) = 0;
};

}  // namespace eng
