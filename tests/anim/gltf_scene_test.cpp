// Import of small glTF binaries written here, and the refusal of damaged ones.
#include <gtest/gtest.h>

#include <functional>

#include "arm_gltf.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/gltf_scene.h"
#include "engine/anim/skinned_mesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"

using namespace eng;

namespace {

// GoogleTest builds a new fixture for each test, so a model damaged in one test does not reach
// another. load() writes the model as it stands at that moment, so edits made before the call are
// what the importer sees.
struct ArmFile : ::testing::Test {
  tinygltf::Model model = arm::model();
  std::shared_ptr<GltfScene> load(std::string* err = nullptr) { return GltfScene::load_glb(arm::write(model), err); }
};

// Compares the imported scene with the tables the model was built from. The size checks are
// ASSERTs because the lines after them index into those arrays.
TEST_F(ArmFile, ImportKeepsNodesBonesBindsClipsAndArrays) {
  std::string err;
  auto scene = load(&err);
  ASSERT_TRUE(scene) << err;
  ASSERT_EQ(scene->bones().size(), 3u);
  // Root is not a joint of the skin, so UpperArm has no parent bone and holds -1. The other
  // parents are positions in this bone list, not glTF node numbers.
  EXPECT_EQ(scene->bones()[0], (std::pair<std::string, int>("UpperArm", -1)));
  EXPECT_EQ(scene->bones()[1], (std::pair<std::string, int>("ForeArm", 0)));
  EXPECT_EQ(scene->bones()[2], (std::pair<std::string, int>("Hand", 1)));
  // A rest is relative to the parent bone: Hand sits 1 from ForeArm, although it lies at x = 2 in
  // the model.
  EXPECT_FLOAT_EQ(scene->bone_rests()[2].position.x, 1.0f);

  ASSERT_EQ(scene->skins().size(), 1u);
  const Skin& skin = *scene->skins()[0];
  ASSERT_EQ(skin.binds.size(), 3u);
  EXPECT_EQ(skin.binds[2].bone, "Hand");
  // Column 3 of a glm matrix is the translation, so [3][0] is its x: -2 undoes the Hand's rest
  // position.
  EXPECT_FLOAT_EQ(skin.binds[2].inverse_bind[3][0], -2.0f);

  const SurfaceArrays& a = scene->meshes()[0]->surface_arrays(0);
  ASSERT_EQ(a.positions.size(), arm::vertices().size());
  for (size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(a.positions[i], arm::vertices()[i].pos);
    // The file holds joints as bytes and indices as 16-bit values; the importer widens both to
    // 32-bit integers, so the expected values are converted before comparing.
    EXPECT_EQ(a.joints[i], glm::ivec4(arm::vertices()[i].joints));
    EXPECT_EQ(a.weights[i], arm::vertices()[i].weights);
  }
  EXPECT_EQ(a.indices, std::vector<int32_t>(arm::indices().begin(), arm::indices().end()));

  auto names = scene->animations()->animation_names();
  EXPECT_EQ(names, (std::vector<std::string>{"raise", "rest"}));
  EXPECT_FLOAT_EQ(scene->animations()->get_animation("raise")->length, 1.0f);
  EXPECT_FLOAT_EQ(scene->animations()->get_animation("rest")->length, 0.5f);
  // A track names the skeleton node and the bone, joined by a colon. The node name is the same one
  // the instances are searched for in the tests below.
  EXPECT_EQ(scene->animations()->get_animation("raise")->tracks[0].path, "Skeleton3D:ForeArm");
}

// Follows one material from the file to the engine: doubleSided must turn culling off, and the PNG
// stored in a buffer view must arrive decoded.
TEST_F(ArmFile, MaterialTakesTheEmbeddedTextureAndCullMode) {
  auto scene = load();
  ASSERT_TRUE(scene);
  auto mat = std::dynamic_pointer_cast<StandardMaterial3D>(scene->meshes()[0]->surface_material(0));
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->cull, StandardMaterial3D::Cull::Disabled);
  EXPECT_FLOAT_EQ(mat->roughness, 0.7f);
  auto tex = std::dynamic_pointer_cast<ImageTexture>(mat->albedo_texture);
  ASSERT_TRUE(tex && tex->image());
  ASSERT_EQ(tex->width(), 2);
  // These two pixels tell the axes apart: swapping x and y would exchange green and blue, and
  // flipping the rows would put white and red here.
  EXPECT_EQ(tex->image()->get_pixel(1, 0), Color(0, 1, 0, 1));
  EXPECT_EQ(tex->image()->get_pixel(0, 1), Color(0, 0, 1, 1));
}

// Two instances may point at the same mesh and skin, but their skeletons must be separate nodes,
// since the pose lives there.
TEST_F(ArmFile, InstancesShareMeshesAndSkinButNotNodes) {
  auto scene = load();
  ASSERT_TRUE(scene);
  auto a = scene->instantiate(), b = scene->instantiate();
  auto* sa = dynamic_cast<Skeleton3D*>(a->find_child("Skeleton3D"));
  auto* sb = dynamic_cast<Skeleton3D*>(b->find_child("Skeleton3D"));
  ASSERT_TRUE(sa && sb);
  EXPECT_NE(sa, sb);
  auto* ma = dynamic_cast<SkinnedMeshInstance3D*>(sa->find_child("Body"));
  auto* mb = dynamic_cast<SkinnedMeshInstance3D*>(sb->find_child("Body"));
  ASSERT_TRUE(ma && mb);
  EXPECT_EQ(ma->mesh(), mb->mesh());
  EXPECT_EQ(ma->skin(), mb->skin());
  EXPECT_TRUE(a->find_child("AnimationPlayer"));
  // Bone 1 is ForeArm. Turning it in the first instance must leave the second at the identity
  // rotation.
  sa->set_bone_pose_rotation(1, glm::angleAxis(1.0f, Vec3(0, 0, 1)));
  EXPECT_EQ(sb->bone_pose(1).rotation, glm::quat(1, 0, 0, 0));
}

// One way to spoil a good model: apply changes it in place, and what names the case when an
// expectation fails.
struct Damage {
  const char* what;
  std::function<void(tinygltf::Model&)> apply;
};

TEST_F(ArmFile, DamagedFilesFailToLoad) {
  // Accessor 0 and view 0 are the positions, the first array model() adds. A count of 1000 needs
  // 12000 bytes from a view of 72, and a length of 1 << 20 runs past the end of the buffer.
  const Damage cases[] = {
      {"position accessor out of range", [](tinygltf::Model& m) { m.meshes[0].primitives[0].attributes["POSITION"] = 99; }},
      {"accessor past its view", [](tinygltf::Model& m) { m.accessors[0].count = 1000; }},
      {"view past the buffer", [](tinygltf::Model& m) { m.bufferViews[0].byteLength = 1 << 20; }},
      {"joint index beyond the skin",
       [](tinygltf::Model& m) {
         // Goes from attribute to accessor to view to the first byte, which is joint 0 of vertex
         // 0. The skin has three joints, so 7 is out of range.
         auto& a = m.accessors[size_t(m.meshes[0].primitives[0].attributes["JOINTS_0"])];
         m.buffers[0].data[m.bufferViews[size_t(a.bufferView)].byteOffset] = 7;
       }},
      {"weights without joints", [](tinygltf::Model& m) { m.meshes[0].primitives[0].attributes.erase("JOINTS_0"); }},
      {"vertex index out of range",
       [](tinygltf::Model& m) {
         auto& a = m.accessors[size_t(m.meshes[0].primitives[0].indices)];
         // Indices are 16-bit little-endian, so this sets the low byte of the first one: index 0
         // becomes 200, with only six vertices present.
         m.buffers[0].data[m.bufferViews[size_t(a.bufferView)].byteOffset] = 200;
       }},
      {"skin joint out of range", [](tinygltf::Model& m) { m.skins[0].joints[1] = 40; }},
      {"channel target out of range", [](tinygltf::Model& m) { m.animations[0].channels[0].target_node = 77; }},
  };
  // The untouched model must load first, or the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(load());
  for (const Damage& d : cases) {
    // Restoring the model after each case keeps the damages from piling up.
    tinygltf::Model saved = model;
    d.apply(model);
    std::string err;
    EXPECT_FALSE(load(&err)) << d.what;
    EXPECT_FALSE(err.empty()) << d.what;
    model = saved;
  }
}

// A skin whose joints form one chain `levels` deep, the first joint the scene's root.
tinygltf::Model joint_chain(int levels) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  tinygltf::Skin skin;
  for (int i = 0; i < levels; ++i) {
    tinygltf::Node n;
    n.name = "J" + std::to_string(i);
    if (i + 1 < levels) n.children = {i + 1};
    m.nodes.push_back(std::move(n));
    skin.joints.push_back(i);
  }
  // The skin has no inverse bind matrices, which glTF reads as identity, so this model needs no
  // buffer or mesh.
  m.skins.push_back(std::move(skin));
  tinygltf::Scene sc;
  sc.nodes = {0};
  m.scenes.push_back(sc);
  return m;
}

// Files built to break the importer itself: sizes that wrap when added or multiplied, and node
// trees that loop or nest too deep to walk by recursion. Each must fail with its reason; a hang
// here is caught by the test's time limit (TIMEOUT in CMakeLists.txt).
TEST_F(ArmFile, HostileFilesFailWithAReason) {
  constexpr size_t WRAP = size_t(1) << 60;  // times a 16-byte stride, wraps to 0
  // Taken from the undamaged model. The same numbers serve as positions in the JSON arrays.
  const size_t ibm = size_t(model.skins[0].inverseBindMatrices);
  const size_t ibm_view = size_t(model.accessors[ibm].bufferView);
  // The writer keeps offsets as it sees fit, so the wrapping ones go straight into the JSON.
  auto json = [](std::function<void(nlohmann::json&)> edit) {
    // The returned closure copies edit, because the parameter is gone once this helper returns.
    // The edits themselves refer to locals of the test, which outlive the table.
    return [edit](tinygltf::Model& m) { return arm::edit_json(arm::write(m), edit); };
  };
  auto modelo = [](std::function<void(tinygltf::Model&)> edit) {
    return [edit](tinygltf::Model& m) {
      edit(m);
      return arm::write(m);
    };
  };
  const struct {
    const char* what;
    const char* reason;
    std::function<std::vector<unsigned char>(tinygltf::Model&)> bytes;
  } cases[] = {
      {"count whose span wraps", "accessor reads past its buffer", modelo([&](tinygltf::Model& m) {
         auto& a = m.accessors[size_t(m.meshes[0].primitives[0].attributes["POSITION"])];
         m.bufferViews[size_t(a.bufferView)].byteStride = 16;
         // A span is (count - 1) * stride + 12. Here the product is 2^60 * 16 = 2^64, which wraps
         // to 0 and would leave 12 bytes, a size that fits the view.
         a.count = WRAP + 1;
       })},
      {"accessor offset that wraps", "accessor reads past its buffer",
       json([&](nlohmann::json& j) { j["accessors"][ibm]["byteOffset"] = uint64_t(SIZE_MAX - 63); })},
      {"view whose end wraps", "buffer view past its buffer", json([&](nlohmann::json& j) {
         // With a 64-bit size_t this is 2^64 - 64; adding the 192 bytes of three matrices wraps to
         // 128, which lies inside the buffer. The length of 2^64 - 9 in the next case wraps in the
         // same way, to 9 below the view's offset.
         j["bufferViews"][ibm_view]["byteOffset"] = uint64_t(SIZE_MAX - 63);
         j["bufferViews"][ibm_view]["byteLength"] = 192;
       })},
      {"view length that wraps", "buffer view past its buffer",
       json([&](nlohmann::json& j) { j["bufferViews"][ibm_view]["byteLength"] = uint64_t(SIZE_MAX - 8); })},
      {"nodes in a cycle named by a clip", "node hierarchy has a cycle", modelo([](tinygltf::Model& m) {
         // The model has nodes 0 to 4, so these become 5 and 6, each the child of the other. No
         // scene root leads to them; only the clip's target does.
         for (int next : {6, 5}) {
           tinygltf::Node n;
           n.name = "Loop" + std::to_string(m.nodes.size());
           n.children = {next};
           m.nodes.push_back(n);
         }
         m.animations[0].channels[0].target_node = 5;
       })},
      {"joint chain 200000 deep", "node hierarchy too deep",
       [](tinygltf::Model&) { return arm::write(joint_chain(200000)); }},
  };
  ASSERT_TRUE(load());
  for (const auto& c : cases) {
    tinygltf::Model copy = model;
    std::string err;
    EXPECT_FALSE(GltfScene::load_glb(c.bytes(copy), &err)) << c.what;
    // The exact text is compared, so a file refused for some other cause does not pass.
    EXPECT_EQ(err, c.reason) << c.what;
  }
}

// The deepest chain a file may hold still loads, one bone per level, and instances.
TEST(GltfScene, ChainAtTheDepthLimitLoads) {
  // The limit counts steps below the root: MAX_DEPTH + 1 levels put the last node at depth
  // MAX_DEPTH and load, while one level more is refused.
  for (int levels : {GltfScene::MAX_DEPTH + 1, GltfScene::MAX_DEPTH + 2}) {
    std::string err;
    auto scene = GltfScene::load_glb(arm::write(joint_chain(levels)), &err);
    if (levels > GltfScene::MAX_DEPTH + 1) {
      EXPECT_FALSE(scene) << levels;
      continue;
    }
    ASSERT_TRUE(scene) << err;
    ASSERT_EQ(scene->bones().size(), size_t(levels));
    // The last bone has index levels - 1, so its parent is levels - 2.
    EXPECT_EQ(scene->bones().back().second, levels - 2);
    auto inst = scene->instantiate();
    auto* skel = dynamic_cast<Skeleton3D*>(inst->find_child("Skeleton3D"));
    ASSERT_TRUE(skel);
    EXPECT_EQ(skel->bone_count(), levels);
  }
}

TEST(GltfScene, OutsideResourcesAreRefused) {
  auto good = arm::write(arm::model());
  ASSERT_TRUE(GltfScene::load_glb(good));
  // The added buffers are used by no view and must still be refused. The third edit replaces the
  // whole image entry, so its bufferView is gone and only the uri remains.
  const std::function<void(nlohmann::json&)> edits[] = {
      [](nlohmann::json& j) { j["buffers"].push_back({{"byteLength", 16}, {"uri", "../../segredo.bin"}}); },
      [](nlohmann::json& j) { j["buffers"].push_back({{"byteLength", 16}, {"uri", "/etc/passwd"}}); },
      [](nlohmann::json& j) { j["images"][0] = {{"uri", "textura.png"}}; },
  };
  for (const auto& e : edits) {
    std::string err;
    EXPECT_FALSE(GltfScene::load_glb(arm::edit_json(good, e), &err));
    EXPECT_FALSE(err.empty());
  }
}

TEST(GltfScene, TruncatedOrForeignBytesFailToLoad) {
  auto good = arm::write(arm::model());
  // In order: no bytes, four letters without the rest of a header, a file cut at half its length,
  // and 64 bytes that are not glTF.
  std::vector<std::vector<unsigned char>> bad = {
      {}, {'g', 'l', 'T', 'F'}, std::vector<unsigned char>(good.begin(), good.begin() + long(good.size() / 2)),
      std::vector<unsigned char>(64, 'x')};
  for (const auto& b : bad) EXPECT_FALSE(GltfScene::load_glb(b));
  EXPECT_FALSE(GltfScene::load_file("res://nao/existe.glb"));
}

}  // namespace
