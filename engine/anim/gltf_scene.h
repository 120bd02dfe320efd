#pragma once
// A glTF 2.0 binary file read once and instanced many times: meshes, skins and clips are
// shared by every instance, nodes are made anew. Only the file's own buffer and embedded
// images are read; a file that names an outside resource, or whose accessors, joints or
// indices point out of range, or whose nodes loop or nest deeper than MAX_DEPTH, fails to load.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_library.h"
#include "engine/anim/skeleton3d.h"
#include "engine/anim/skin.h"
#include "engine/render/mesh.h"

namespace eng {

class GltfScene {
 public:
  struct NodeInfo {
    std::string name;
    int parent = -1;
    BonePose local;
    int mesh = -1;
    int skin = -1;
    int bone = -1;  // index in the skeleton when the node is a joint
    std::vector<int> children;  // in index order
  };
  // Longer parent chains are refused: no model needs them, and every walk up a chain costs
  // its length.
  static constexpr int MAX_DEPTH = 512;

  // res://, user:// or plain path; null with a message in *error on failure, and the refused
  // file named on the error output.
  static std::shared_ptr<GltfScene> load_file(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<GltfScene> load_glb(const std::vector<unsigned char>& bytes, std::string* error = nullptr);

  // Root "Scene" with the node tree; joints become bones of one "Skeleton3D" under the root,
  // holding the skinned meshes; clips go to an "AnimationPlayer" under the root.
  std::unique_ptr<Node3D> instantiate() const;

  const std::vector<NodeInfo>& nodes() const { return nodes_; }
  const std::vector<std::shared_ptr<ArrayMesh>>& meshes() const { return meshes_; }
  const std::vector<std::shared_ptr<Skin>>& skins() const { return skins_; }
  const std::shared_ptr<AnimationLibrary>& animations() const { return animations_; }
  // Bone names and rests in skeleton order.
  const std::vector<std::pair<std::string, int>>& bones() const { return bones_; }
  const std::vector<BonePose>& bone_rests() const { return bone_rests_; }

 private:
  friend class GltfSceneBuilder;
  std::vector<NodeInfo> nodes_;
  std::vector<int> roots_;
  std::vector<std::shared_ptr<ArrayMesh>> meshes_;
  std::vector<std::shared_ptr<Skin>> skins_;
  std::shared_ptr<AnimationLibrary> animations_ = std::make_shared<AnimationLibrary>();
  std::vector<std::pair<std::string, int>> bones_;  // name, parent bone
  std::vector<BonePose> bone_rests_;
};

}  // namespace eng
