#pragma once
// The order of one frame's per-frame steps, written once. The root's own step moves the hero,
// ticks the creatures and places the camera; everything that shows or sounds what that step
// decided runs after it, so a figure turns in the very frame its walk began. Lower runs first;
// a node whose class the table does not name (the engine's interface root, particles) keeps
// the engine's default and runs after all of these.
#include <optional>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {
class Node;
}

namespace ordem_quadro {

struct Lugar {
  std::type_index tipo;
  std::string_view nome;
};

// Every class with a per-frame step of its own, in frame order.
const std::vector<Lugar>& lugares();
// The process priority of a node of this class; none for a class the table does not name.
std::optional<int> prioridade(const eng::Node& n);
// Gives the node its place in the frame when its class has one.
void colocar(eng::Node& n);

}  // namespace ordem_quadro
