#include "engine/render/resource.h"

namespace eng {

namespace {
uint64_t next_id() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Resource::Resource() : id_(next_id()) {}
// A copy is a new resource with its own GPU data.
Resource::Resource(const Resource&) : id_(next_id()) {}

}  // namespace eng
