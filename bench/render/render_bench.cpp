// Milliseconds per frame of the GL back end at 1280x720 for a scene of about 300k triangles,
// with and without the sun's shadow pass. Runs on SDL's offscreen driver unless another
// video driver is set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

// One fixed scene is drawn through the GL renderer, with the sun's shadows off and then on. setup
// creates context, renderer and scene on first use and keeps them in a static, so both cases share
// the same uploaded meshes and differ only in the sun's shadow flag. If no context can be made,
// renderer and scene stay null, and BM_Frame tests renderer before it touches either. BenchScene
// adds up its triangles while building, to set beside the count the renderer reports.
constexpr Vec2i SIZE{1280, 720};

std::shared_ptr<StandardMaterial3D> flat(const Color& c) {
  auto m = std::make_shared<StandardMaterial3D>();
  m->albedo = c;
  m->roughness = 0.62f;
  m->rim_enabled = true;
  m->rim = 0.18f;
  return m;
}

// A 60 x 60 m patch: subdivided ground, 400 sphere nodes, a field of 400 tori and 4000 boxes
// in two multi-instance nodes, under a shadowed sun with fog and glow.
struct BenchScene {
  SceneTree tree;
  DirectionalLight3D* sun = nullptr;
  int64_t triangles = 0;

  BenchScene() {
    Node* root = tree.root();
    auto env = root->make_child<WorldEnvironment>("Env")->environment;
    env->background = Environment::Background::Sky;
    env->fog_enabled = true;
    env->fog_density = 0.0055f;
    env->tonemap = Environment::Tonemap::Agx;
    env->glow_enabled = true;
    env->ambient_color = Color(0.62f, 0.7f, 0.88f);
    env->ambient_energy = 0.58f;

    sun = root->make_child<DirectionalLight3D>("Sun");
    sun->set_rotation({glm::radians(-38.0f), glm::radians(32.0f), 0});
    // Only a starting value: BM_Frame sets the flag again for each case.
    sun->shadow_enabled = true;
    sun->shadow_splits = 2;
    sun->shadow_max_distance = 70.0f;

    auto ground = std::make_shared<PlaneMesh>(Vec2(60.0f));
    ground->set_subdivide_width(99);
    ground->set_subdivide_depth(99);
    ground->set_material(flat(Color(0.3f, 0.55f, 0.25f)));
    root->make_child<MeshInstance3D>("Ground", ground);
    triangles += int64_t(ground->triangle_count());

    auto sphere = std::make_shared<SphereMesh>(0.4f, 16, 8);
    sphere->set_material(flat(Color(0.7f, 0.3f, 0.2f)));
    for (int i = 0; i < 400; ++i) {
      auto* n = root->make_child<MeshInstance3D>("Sphere", sphere);
      // i % 20 is the column and i / 20 the row, 2.9 m apart: i = 45 gives column 5, row 2, so x =
      // -13.5 and z = -22.2. The height equals the radius of 0.4, which rests the sphere on the
      // ground.
      n->set_position({-28.0f + float(i % 20) * 2.9f, 0.4f, -28.0f + float(i / 20) * 2.9f});
    }
    triangles += 400 * int64_t(sphere->triangle_count());

    auto vc = std::make_shared<StandardMaterial3D>();
    // Lets the colour of each instance show, so tori and boxes can share this one material.
    vc->vertex_color_use_as_albedo = true;
    vc->roughness = 0.62f;
    auto torus = std::make_shared<TorusMesh>(0.2f, 0.45f, 18, 10);
    torus->set_material(vc);
    auto tori = std::make_shared<MultiMesh>();
    tori->set_use_colors(true);
    tori->set_mesh(torus);
    // The instances must exist before transforms and colours are written to them by index.
    tori->set_instance_count(400);
    for (size_t i = 0; i < 400; ++i) {
      tori->set_instance_transform(i, Transform3D(glm::mat3(1.0f), Vec3(-27.0f + float(i % 20) * 2.8f, 0.6f, -27.0f + float(i / 20) * 2.8f)));
      tori->set_instance_color(i, Color(0.2f + float(i % 7) * 0.1f, 0.5f, 0.8f));
    }
    root->make_child<MultiMeshInstance3D>("Tori", tori);
    // The mesh is stored once but drawn 400 times, so its triangles count once per instance.
    triangles += 400 * int64_t(torus->triangle_count());

    auto box = std::make_shared<BoxMesh>(Vec3(0.25f, 0.5f, 0.25f));
    box->set_material(vc);
    auto boxes = std::make_shared<MultiMesh>();
    boxes->set_use_colors(true);
    boxes->set_mesh(box);
    boxes->set_instance_count(4000);
    for (size_t i = 0; i < 4000; ++i) {
      // Rows hold 64 boxes, so 4000 fill 62 rows and half of a 63rd. x runs from -29.5 to about
      // 29.1, inside the 60 m ground, and 0.25 is half the box height.
      boxes->set_instance_transform(i, Transform3D(glm::mat3(1.0f), Vec3(-29.5f + float(i % 64) * 0.93f, 0.25f, -29.5f + float(i / 64) * 0.93f)));
      boxes->set_instance_color(i, Color(0.8f, 0.7f - float(i % 5) * 0.1f, 0.3f));
    }
    root->make_child<MultiMeshInstance3D>("Boxes", boxes);
    triangles += 4000 * int64_t(box->triangle_count());

    auto* cam = root->make_child<Camera3D>("Cam");
    cam->fov = 60.0f;
    // 40 m up and 45 m back puts the camera about 60 m from the centre, within the 70 m shadow
    // distance set on the sun.
    cam->look_at_from_position({0, 40, 45}, {0, 0, 0});
    cam->make_current();
  }
};

struct GlSetup {
  // Members are destroyed in reverse order, so ctx must stay first: the scene and the renderer
  // then go while the context still exists.
  std::unique_ptr<GlContextOffscreen> ctx;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<BenchScene> scene;
  GlSetup() {
    // The last argument 0 keeps a driver chosen by the caller. The variable has to be set before
    // the context is created, since SDL reads it when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ctx = std::make_unique<GlContextOffscreen>(SIZE.x, SIZE.y);
    if (!ctx->ok()) return;
    renderer = std::make_unique<GlRenderer>();
    scene = std::make_unique<BenchScene>();
  }
};

GlSetup& setup() {
  static GlSetup s;
  return s;
}

void BM_Frame(benchmark::State& state) {
  GlSetup& s = setup();
  if (!s.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  // The scene outlives each run, so the flag is written every time and does not depend on which
  // case ran before.
  s.scene->sun->shadow_enabled = state.range(0) != 0;
  s.renderer->draw(s.scene->tree.root(), SIZE);  // uploads outside the timing
  for (auto _ : state) s.renderer->draw(s.scene->tree.root(), SIZE);
  const RenderStats& st = s.renderer->stats();
  state.counters["scene_tris"] = double(s.scene->triangles);
  state.counters["drawn_tris"] = double(st.primitives);
  state.counters["draw_calls"] = double(st.draw_calls);
  state.counters["shadow_tris"] = double(st.shadow_primitives);
  state.SetLabel(s.ctx->renderer_name());
}
// Wall-clock time is used because CPU time of this thread would miss work done on the GPU or in
// the driver's own threads.
BENCHMARK(BM_Frame)->ArgName("shadow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
