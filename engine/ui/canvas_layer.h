#pragma once
// A drawing layer for the controls under it: higher layers are drawn later and hit first.
// Controls outside every layer count as layer 0.
#include "engine/scene/node.h"

namespace eng {

class CanvasLayer : public Node {
 public:
  explicit CanvasLayer(int layer = 1, std::string name = "CanvasLayer") : Node(std::move(name)), layer_(layer) {}
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

 private:
  int layer_;
};

}  // namespace eng
