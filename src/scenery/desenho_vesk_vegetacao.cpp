// Vegetation and wind: nine tree forms with per-tree size, yaw and tint, seven kinds of light
// ground plants made of thin blades, the canopy and wind shaders, and the small tile tests
// that the chunk assembly and the ground blend use.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "src/models/chave_peca.h"
#include "src/models/geometria.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/hash_mundo.h"

// Item ids listed here keep one form wherever they stand; any other id falls to the position hash
// in forma_arvore. Form 1 has no entry, so it comes up only through that hash.
const std::map<int64_t, int> DesenhoVesk::ARVORE_FORMA_ESPECIE = {
    {8313, 4}, {2704, 5}, {2706, 6}, {2702, 7}, {5394, 8}, {5395, 8}, {5396, 8},
    {5397, 8}, {5398, 8}, {5399, 8}, {2708, 3}, {2701, 2}, {2707, 0}};

namespace {

constexpr float PI = 3.14159265358979f;
using geometria::giro_y;

// The sway shared by both shaders: the weight grows from base_y to topo_y, the phase runs
// along the world and a slow gust modulates it. Helpers take the vertex stage's values as
// arguments, since both stages see them.
const char* const BALANCO = R"(
vec3 balancar(vec3 v, mat4 modelo, float f) {
  vec3 mundo = (modelo * vec4(v, 1.0)).xyz;
  float w = smoothstep(base_y, topo_y, v.y);
  w *= w;
  float t = TIME * 1.7 + mundo.x * 0.37 + mundo.z * 0.29;
  float g = 0.65 + 0.35 * sin(TIME * 0.31 + mundo.x * 0.05);
  return v + vec3(sin(t) * f * w * g, 0.0, cos(0.83 * t) * f * 0.6 * w * g);
}
)";

// The fastest balancar moves a vertex, per unit of force, in mesh units a second: its sine
// turns at 1.7 and its cosine at 0.83 * 1.7 (at 0.6 of the force) a second, with a gust of at
// most 1.0 that turns at 0.31 (0.35 deep); sqrt(1.81^2 + 0.91^2) = 2.03.
constexpr float VELOCIDADE_BALANCO = 2.1f;

// The default camera and target lie far below the world, which puts a tree well behind the camera:
// with c.y near 1.6, t is about -9, so atras is 0 and nothing fades until real positions are set.
const char* const COPA_UNIFORMES = R"(
uniform float forca = 0.07;
uniform float base_y = 0.2;
uniform float topo_y = 2.2;
uniform vec3 camera = vec3(0.0, -900.0, 0.0);
uniform vec3 alvo = vec3(0.0, -1000.0, 0.0);
uniform float raio = 1.25;
uniform float copa_y = 1.6;
uniform float fade_max = 0.85;
VARYING float v_fade;
)";

// The crown centre's distance to the camera-target segment decides one fade for the whole tree:
// full inside 0.75 * raio, none from raio outwards, and none once t passes 1.02, beyond the
// target. A zero raio must return early because smoothstep is undefined with equal edges. The
// fragment stage turns the fade into a 4x4 dither: at 0.85 it drops 14 of 16 pixels and keeps the
// thresholds 0.91 and 0.97. COLOR.a is the leaf flag: bark (0) takes 40% of the sway and no
// instance tint. COLOR.rgb must arrive in sRGB, since it is decoded here.
const char* const COPA_CORPO = R"(
float fade_copa(mat4 modelo) {
  if (raio <= 0.0) return 0.0;
  vec3 c = (modelo * vec4(0.0, copa_y, 0.0, 1.0)).xyz;
  vec3 d = alvo - camera;
  float t = dot(c - camera, d) / max(dot(d, d), 0.0001);
  float r = length(c - (camera + d * clamp(t, 0.0, 1.0)));
  float atras = t >= -0.15 ? 1.0 : 0.0;
  return (1.0 - smoothstep(0.75 * raio, raio, r)) * (1.0 - smoothstep(0.9, 1.02, t)) * atras * fade_max;
}
void vertex() {
  v_fade = fade_copa(MODEL_MATRIX);
  VERTEX = balancar(VERTEX, MODEL_MATRIX, forca * (0.4 + 0.6 * COLOR.a));
  COLOR.rgb = srgb_to_linear(COLOR.rgb) * mix(vec3(1.0), INSTANCE_CUSTOM.rgb, COLOR.a);
}
void fragment() {
  if (v_fade > 0.01) {
    const float limiar[16] = float[16](0.03, 0.53, 0.16, 0.66, 0.78, 0.28, 0.91, 0.41,
                                       0.22, 0.72, 0.09, 0.59, 0.97, 0.47, 0.84, 0.34);
    int ix = int(mod(FRAGCOORD.x, 4.0)), iy = int(mod(FRAGCOORD.y, 4.0));
    if (v_fade > limiar[iy * 4 + ix]) discard;
  }
  ALBEDO = COLOR.rgb;
  ROUGHNESS = 0.72;
  RIM = 0.18;
  RIM_TINT = 0.35;
}
)";

const char* const VENTO_UNIFORMES = R"(
uniform vec4 cor = vec4(1.0);
uniform float forca = 0.1;
uniform float base_y = 0.2;
uniform float topo_y = 2.2;
uniform bool usar_cor = false;
)";

// COLOR is used as it comes, unlike in the canopy shader, so meshes drawn with usar_cor must carry
// vertex colours that are already linear.
const char* const VENTO_CORPO = R"(
void vertex() {
  VERTEX = balancar(VERTEX, MODEL_MATRIX, forca);
}
void fragment() {
  vec3 c = cor.rgb;  // colours reach shaders linear
  if (usar_cor) c *= COLOR.rgb;
  ALBEDO = c;
  ROUGHNESS = 0.72;
  RIM = 0.18;
  RIM_TINT = 0.35;
}
)";

// Rotation by `ang` about a unit axis.
glm::mat3 giro_eixo(eng::Vec3 e, float ang) {
  // Rodrigues' formula; it holds only for a unit axis, since any other length would also scale and
  // skew the result.
  float c = std::cos(ang), s = std::sin(ang), t = 1.0f - c;
  // Each Vec3 is a column, the image of one axis. For e = (0, 1, 0) and a quarter turn, the first
  // column is (0, 0, -1), so +x turns to -z.
  return glm::mat3(eng::Vec3(t * e.x * e.x + c, t * e.x * e.y + s * e.z, t * e.x * e.z - s * e.y),
                   eng::Vec3(t * e.x * e.y - s * e.z, t * e.y * e.y + c, t * e.y * e.z + s * e.x),
                   eng::Vec3(t * e.x * e.z + s * e.y, t * e.y * e.z - s * e.x, t * e.z * e.z + c));
}

// One piece of a tree: a cylinder or cone (r_top, r_bot, height, segments) or a sphere
// (radius, segments, rings, vertical stretch), centred at `pos`.
struct PecaArvore {
  bool esfera;
  // For a cylinder these are top radius, bottom radius and height; for a sphere a is the radius, b
  // the vertical stretch, and c stays 0.
  float a, b, c;
  int segs, aneis;
  eng::Vec3 pos;
  eng::Color cor;
  // Becomes the vertex alpha in _malha_arvore, which the canopy shader reads as its share of sway
  // and tint.
  bool folha;
};

// Cylinders count as bark unless folha is passed, as the cone crowns do; a top radius of 0 makes a
// cone.
PecaArvore cil(float rt, float rb, float h, int segs, eng::Vec3 pos, eng::Color cor,
               bool folha = false) {
  return {false, rt, rb, h, segs, 0, pos, cor, folha};
}
// Spheres are foliage without exception, so folha is fixed to true.
PecaArvore esf(float r, eng::Vec3 pos, eng::Color cor, float esc_y = 1.0f, int segs = 12,
               int aneis = 7) {
  return {true, r, esc_y, 0.0f, segs, aneis, pos, cor, true};
}

// sombra goes to SombraContato::parte for the shadow under the tree; the pieces are in mesh units
// with the ground at y = 0.
struct FormaArvore {
  float sombra;
  std::vector<PecaArvore> pecas;
};

// Gives the pieces of one form in sRGB colours. Form 3 has no case of its own and is drawn by the
// default branch, as is any number outside 0 to 8.
FormaArvore forma_tabela(int forma) {
  using C = eng::Color;
  // Forms 5 and 6 share this shape and differ only in the two crown colours, which alternate
  // between the four spheres.
  auto outono = [](C c1, C c2) {
    return FormaArvore{0.62f,
                       {cil(0.18f, 0.28f, 0.24f, 10, {0, 0.12f, 0}, {0.34f, 0.22f, 0.13f}),
                        cil(0.11f, 0.18f, 1.0f, 10, {0, 0.6f, 0}, {0.4f, 0.26f, 0.15f}),
                        esf(0.58f, {0, 1.3f, 0}, c1), esf(0.44f, {0.26f, 1.48f, 0.16f}, c2),
                        esf(0.4f, {-0.24f, 1.5f, -0.14f}, c1), esf(0.34f, {0, 1.82f, 0}, c2)}};
  };
  switch (forma) {
    case 0:
      return {0.62f,
              {cil(0.18f, 0.28f, 0.24f, 10, {0, 0.12f, 0}, {0.36f, 0.23f, 0.13f}),
               cil(0.11f, 0.18f, 1.1f, 10, {0, 0.65f, 0}, {0.42f, 0.27f, 0.15f}),
               esf(0.56f, {0, 1.4f, 0}, {0.16f, 0.46f, 0.18f}),
               esf(0.44f, {0.24f, 1.56f, 0.16f}, {0.2f, 0.54f, 0.22f}),
               esf(0.42f, {-0.22f, 1.6f, -0.14f}, {0.18f, 0.5f, 0.2f}),
               esf(0.36f, {0, 1.92f, 0}, {0.24f, 0.6f, 0.25f})}};
    // The four cones overlap so that no trunk shows between them: the first spans 0.625 to 1.475
    // and the second starts at 1.175. The tip at about 2.6 lies above topo_y, where the sway
    // weight is already full.
    case 1:
      return {0.55f,
              {cil(0.14f, 0.22f, 0.2f, 8, {0, 0.1f, 0}, {0.32f, 0.2f, 0.12f}),
               cil(0.08f, 0.13f, 1.0f, 8, {0, 0.6f, 0}, {0.38f, 0.23f, 0.13f}),
               cil(0, 0.68f, 0.85f, 10, {0, 1.05f, 0}, {0.08f, 0.34f, 0.21f}, true),
               cil(0, 0.54f, 0.75f, 10, {0, 1.55f, 0}, {0.1f, 0.4f, 0.24f}, true),
               cil(0, 0.4f, 0.65f, 10, {0, 2.0f, 0}, {0.12f, 0.45f, 0.26f}, true),
               cil(0, 0.24f, 0.45f, 8, {0, 2.38f, 0}, {0.15f, 0.51f, 0.29f}, true)}};
    // Vertical stretches of 0.52 to 0.7 flatten the spheres into a broad, low crown.
    case 2:
      return {0.82f,
              {cil(0.2f, 0.3f, 0.22f, 10, {0, 0.11f, 0}, {0.38f, 0.25f, 0.14f}),
               cil(0.14f, 0.21f, 0.8f, 10, {0, 0.5f, 0}, {0.44f, 0.29f, 0.16f}),
               esf(0.8f, {0, 1.1f, 0}, {0.29f, 0.55f, 0.13f}, 0.52f),
               esf(0.5f, {0.42f, 1.27f, 0.22f}, {0.36f, 0.62f, 0.16f}, 0.62f),
               esf(0.48f, {-0.38f, 1.29f, -0.2f}, {0.32f, 0.58f, 0.14f}, 0.62f),
               esf(0.4f, {0.05f, 1.47f, -0.02f}, {0.42f, 0.67f, 0.19f}, 0.7f)}};
    case 4:
      return {0.6f,
              {cil(0.12f, 0.2f, 0.2f, 8, {0, 0.1f, 0}, {0.8f, 0.78f, 0.72f}),
               cil(0.08f, 0.12f, 1.3f, 8, {0, 0.8f, 0}, {0.88f, 0.86f, 0.8f}),
               esf(0.46f, {0, 1.62f, 0}, {0.4f, 0.66f, 0.24f}, 1.25f),
               esf(0.34f, {0.24f, 1.4f, 0.14f}, {0.46f, 0.72f, 0.27f}, 1.0f, 10, 6),
               esf(0.32f, {-0.22f, 1.88f, -0.12f}, {0.5f, 0.76f, 0.3f}, 1.0f, 10, 6)}};
    case 5:
      return outono({0.7f, 0.16f, 0.1f}, {0.8f, 0.24f, 0.12f});
    case 6:
      return outono({0.86f, 0.68f, 0.14f}, {0.92f, 0.78f, 0.2f});
    // The leafy cylinder is wider at the bottom (0.74) than at the top (0.5) and hangs round the
    // trunk from 1.02 down to 0.22.
    case 7:
      return {0.8f,
              {cil(0.16f, 0.26f, 0.22f, 10, {0, 0.11f, 0}, {0.34f, 0.24f, 0.15f}),
               cil(0.1f, 0.16f, 0.9f, 10, {0, 0.55f, 0}, {0.4f, 0.29f, 0.18f}),
               esf(0.78f, {0, 1.2f, 0}, {0.4f, 0.58f, 0.3f}, 0.6f),
               cil(0.5f, 0.74f, 0.8f, 12, {0, 0.62f, 0}, {0.34f, 0.52f, 0.28f}, true),
               esf(0.44f, {0, 1.46f, 0}, {0.46f, 0.64f, 0.34f}, 0.6f)}};
    // Three thin posts carry the trunk: they run from -0.02 to 0.58, just into the ground, while
    // the trunk itself starts at 0.3.
    case 8: {
      const C raiz(0.3f, 0.2f, 0.12f);
      return {0.7f,
              {cil(0.04f, 0.06f, 0.6f, 6, {0.3f, 0.28f, 0}, raiz),
               cil(0.04f, 0.06f, 0.6f, 6, {-0.28f, 0.28f, 0.12f}, raiz),
               cil(0.04f, 0.06f, 0.6f, 6, {-0.06f, 0.28f, -0.3f}, raiz),
               cil(0.1f, 0.16f, 0.8f, 8, {0, 0.7f, 0}, {0.34f, 0.24f, 0.14f}),
               esf(0.62f, {0, 1.3f, 0}, {0.12f, 0.4f, 0.2f}, 0.7f),
               esf(0.4f, {0.3f, 1.4f, 0.12f}, {0.16f, 0.46f, 0.22f})}};
    }
    // Stretches of 1.5 to 1.9 draw the spheres out into a tall, narrow crown.
    default:
      return {0.5f,
              {cil(0.13f, 0.2f, 0.2f, 8, {0, 0.1f, 0}, {0.36f, 0.24f, 0.14f}),
               cil(0.07f, 0.12f, 1.1f, 8, {0, 0.65f, 0}, {0.44f, 0.3f, 0.17f}),
               esf(0.44f, {0, 1.78f, 0}, {0.14f, 0.49f, 0.16f}, 1.9f),
               esf(0.3f, {0.2f, 1.52f, 0.12f}, {0.18f, 0.55f, 0.19f}, 1.6f, 10, 6),
               esf(0.26f, {-0.14f, 2.3f, -0.08f}, {0.22f, 0.61f, 0.23f}, 1.5f, 10, 6)}};
  }
}

// The plants' wind shader does not decode vertex colours, so their sRGB constants pass through
// here first.
eng::Color linear(eng::Color c) { return c.srgb_to_linear(); }

}  // namespace

int DesenhoVesk::forma_arvore(int64_t gx, int64_t gy) {
  using hash_mundo::mul;
  // The constant keeps tile (0, 0) from hashing to 0. There h is 1540483477, h >> 5 is 48140108,
  // and with nine forms the remainder is 8.
  uint64_t h = hash_mundo::abs64(mul(gx, 2654435761LL) ^ mul(gy, 40503) ^ 1540483477LL);
  return int((h >> 5) % ARVORE_FORMAS);
}

int DesenhoVesk::forma_arvore_item(int64_t id, int64_t gx, int64_t gy) {
  auto it = ARVORE_FORMA_ESPECIE.find(id);
  return it != ARVORE_FORMA_ESPECIE.end() ? it->second : forma_arvore(gx, gy);
}

// Size and turn depend only on the rounded position, so a tree looks the same each time its chunk
// is built. For h = 1000 a tree gets yaw 3 degrees, s = 0.82 and a height factor of 1.02.
eng::Transform3D DesenhoVesk::_transform_arvore(eng::Vec3 p, bool arbusto) {
  uint64_t h = hash_mundo::espacial(std::lround(p.x), std::lround(p.z));
  float yaw = float((h >> 8) % 360) * PI / 180.0f;
  eng::Vec3 escala;
  if (arbusto) {
    // Bushes scale evenly, from 0.88 to just under 1.22.
    escala = eng::Vec3(0.88f + float(h % 100) / 100.0f * 0.34f);
  } else {
    float s = 0.82f + float(h % 100) / 100.0f * 0.42f;
    // The height varies by a further 0.9 to 1.14 of s, so trees of equal width can still differ in
    // height.
    escala = {s, s * (0.9f + float((h >> 4) % 25) / 100.0f), s};
  }
  glm::mat3 base = giro_y(yaw);
  // Scaling the columns applies the scale before the turn, along the mesh's own axes; scaling rows
  // would stretch along the world axes instead.
  base[0] *= escala.x;
  base[1] *= escala.y;
  base[2] *= escala.z;
  return {base, p};
}

// Uses other multipliers than _transform_arvore, so the tint does not simply follow the size. l
// sets the brightness, 0.86 to about 1.12, and w shifts from cool (-1) to warm (near 1). At h = 0
// the result is (0.757, 0.86, 1.015); channels may exceed 1 because this is a factor.
eng::Color DesenhoVesk::_tom_arvore(eng::Vec3 p) {
  uint64_t h = hash_mundo::par(std::lround(p.x), std::lround(p.z), 83492791LL, 2971215073LL);
  float l = 0.86f + float(h % 100) / 100.0f * 0.26f;
  float w = float((h >> 7) % 100) / 100.0f * 2.0f - 1.0f;
  return {(1.0f + 0.12f * w) * l, l, (1.0f - 0.18f * w) * l, 1.0f};
}

std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_malha_arvore(int forma) {
  FormaArvore f = forma_tabela(forma);
  std::vector<ParteColorida> partes;
  for (const PecaArvore& p : f.pecas) {
    ParteColorida parte;
    // Alpha carries the leaf flag, not transparency; the canopy shader never writes it to ALPHA.
    parte.cor = p.cor.with_alpha(p.folha ? 1.0f : 0.0f);
    parte.pos = p.pos;
    if (p.esfera) {
      parte.m = _sphere(p.a, p.segs, p.aneis);
      parte.esc = {1.0f, p.b, 1.0f};
    } else {
      parte.m = _cyl(p.a, p.b, p.c, p.segs);
    }
    partes.push_back(parte);
  }
  ParteMalha corpo;
  corpo.m = _malha_colorida(partes);
  // The tree forms share a single canopy material, so a change to its camera or target reaches
  // them together.
  corpo.mat = _copa_material(false);
  return _build_compound_mesh({SombraContato::parte(f.sombra), corpo});
}

// Keeps one material for trees and one for bushes, both on the same cached shader. Later calls
// return the cached one untouched, so the camera and target below are set here only at creation.
std::shared_ptr<eng::ShaderMaterial> DesenhoVesk::_copa_material(bool arbusto) {
  auto& slot = _mat_cache[arbusto ? "copa:arbusto" : "copa:arvore"];
  if (slot) return std::static_pointer_cast<eng::ShaderMaterial>(slot);
  auto& shader = _mat_cache["copa:shader"];
  if (!shader) {
    // The shader is kept in the material cache through a bare material that carries it.
    auto s = std::make_shared<eng::Shader>(std::string(COPA_UNIFORMES) + BALANCO + COPA_CORPO);
    shader = std::make_shared<eng::ShaderMaterial>(s);
  }
  auto mat = std::make_shared<eng::ShaderMaterial>(
      std::static_pointer_cast<eng::ShaderMaterial>(shader)->shader());
  const float forca = arbusto ? 0.05f : 0.07f;  // the vertex colour's share only lowers it
  // Upper bound of the vertex speed: 2.1 * 0.07 = 0.147 mesh units a second for trees and 0.105
  // for bushes. It must follow any change to forca.
  mat->sway_speed = VELOCIDADE_BALANCO * forca;
  mat->set_shader_parameter("forca", forca);
  if (arbusto) {
    mat->set_shader_parameter("base_y", 0.05f);
    mat->set_shader_parameter("topo_y", 0.6f);
    // A zero radius turns the camera fade off, which is why bushes need no camera, target or
    // copa_y.
    mat->set_shader_parameter("raio", 0.0f);
  } else {
    mat->set_shader_parameter("base_y", 0.2f);
    mat->set_shader_parameter("topo_y", 2.2f);
    mat->set_shader_parameter("raio", COPA_RAIO);
    mat->set_shader_parameter("copa_y", COPA_Y);
    mat->set_shader_parameter("fade_max", COPA_FADE_MAX);
    mat->set_shader_parameter("camera", _copa_cam);
    mat->set_shader_parameter("alvo", _copa_alvo);
  }
  slot = mat;
  return mat;
}

std::shared_ptr<eng::Shader> DesenhoVesk::_shader_vento() {
  if (!_vento_shader) {
    // The order matters: balancar reads base_y and topo_y, so the uniforms must come before it,
    // and the body that calls it last.
    _vento_shader =
        std::make_shared<eng::Shader>(std::string(VENTO_UNIFORMES) + BALANCO + VENTO_CORPO);
  }
  return _vento_shader;
}

// Hands out one material per distinct set of values and creates it on first use.
std::shared_ptr<eng::ShaderMaterial> DesenhoVesk::_vento_mat(const eng::Color& col, float forca,
                                                             float base_y, float topo_y,
                                                             bool usar_cor) {
  // Numbers enter the key with two decimals, so forces of 0.061 and 0.064 share the material made
  // by whichever came first.
  std::string chave = eng::format("v:%s:%.2f:%.2f:%.2f:%s", _hex_cor(col).c_str(), forca, base_y,
                                  topo_y, usar_cor ? "true" : "false");
  auto& slot = _mat_cache[chave];
  if (!slot) {
    auto mat = std::make_shared<eng::ShaderMaterial>(_shader_vento());
    mat->set_shader_parameter("cor", col);
    mat->set_shader_parameter("forca", forca);
    // A negative force only reverses the sway, so the speed bound takes its size without the sign.
    mat->sway_speed = VELOCIDADE_BALANCO * std::abs(forca);
    mat->set_shader_parameter("base_y", base_y);
    mat->set_shader_parameter("topo_y", topo_y);
    mat->set_shader_parameter("usar_cor", usar_cor);
    slot = mat;
  }
  return std::static_pointer_cast<eng::ShaderMaterial>(slot);
}

// Builds one blade: a four-sided cone whose foot stands at (x, 0, z) and whose tip leans away from
// the plant's centre by incl radians. larg is the radius at the foot and achatar thins the blade
// along its local z.
ParteColorida DesenhoVesk::_haste(float x, float z, float alt, float larg, const eng::Color& cor,
                                  float incl, float achatar) const {
  auto cone = _cyl(0.0f, larg, alt, 4);
  // No extra rings and no caps: there are many blades, and this leaves only the side faces.
  cone->set_rings(0);
  cone->set_cap_top(false);
  cone->set_cap_bottom(false);
  glm::mat3 giro(1.0f);
  float dist = std::sqrt(x * x + z * z);
  // At the centre there is no outward direction, so the blade stays upright; this also avoids
  // dividing by zero.
  if (incl != 0.0f && dist > 0.001f) {
    eng::Vec3 d(x / dist, 0.0f, z / dist);
    // Turning about up x d tips the blade towards d: for d = (1, 0, 0) the axis is (0, 0, -1) and
    // the tip moves to +x.
    giro = giro_eixo(glm::normalize(glm::cross(eng::Vec3(0, 1, 0), d)), incl);
  }
  ParteColorida p;
  p.m = cone;
  p.cor = linear(cor);
  p.esc = {1.0f, 1.0f, achatar};
  p.rot = giro;
  // The cone is centred on its origin, so it moves half its height along the tilted axis to keep
  // the foot on the ground.
  p.pos = eng::Vec3(x, 0.0f, z) + giro * eng::Vec3(0.0f, alt / 2.0f, 0.0f);
  return p;
}

// Each branch fills partes and sets the sway force and the height of full sway; the shared tail
// merges the parts into one mesh. Phones get fewer blades in the plants that test cel.
std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_malha_planta_leve(const std::string& chave) {
  const std::string tipo = ChavePeca::nome(chave);
  const bool cel = mapa.perfil.celular;
  // k is the blade and s the property; each property has its own seed, so reusing one would tie
  // two properties together. The same k and s give the same value on every build.
  auto r = [](int k, int s) { return float(_ruido(k, s)); };
  auto mistura = [](eng::Color a, eng::Color b, float t) { return a.lerp(b, t); };
  // The returned y is the world z.
  auto no_circulo = [](float ang, float dist) {
    return eng::Vec2(std::cos(ang) * dist, std::sin(ang) * dist);
  };
  std::vector<ParteColorida> partes;
  // A name that matches no branch keeps these values and adds no parts.
  float forca = 0.0f, topo = 0.1f;
  if (tipo == "trigo") {
    forca = 0.1f, topo = 0.7f;
    for (int k = 0, n = cel ? 6 : 8; k < n; ++k) {
      // Steps of 2.399 radians, about 137 degrees, plus up to one radian of noise, keep the stalks
      // from lining up.
      eng::Vec2 p = no_circulo(2.399f * k + r(k, 1), 0.1f + 0.3f * r(k, 2));
      float h = 0.58f + 0.16f * r(k, 3);
      partes.push_back(_haste(p.x, p.y, h, 0.022f,
                              mistura({0.8f, 0.66f, 0.26f}, {0.92f, 0.78f, 0.34f}, r(k, 4)), 0.1f));
      ParteColorida espiga = _haste(p.x, p.y, 0.16f, 0.034f, {0.74f, 0.58f, 0.22f}, 0.1f);
      // Lifts the ear so that it starts 0.06 below the stalk's length and overlaps the tip; the
      // small outward shift follows the lean.
      espiga.pos += eng::Vec3(0.1f * p.x, h - 0.06f, 0.1f * p.y);
      partes.push_back(espiga);
    }
  } else if (tipo == "flor") {
    forca = 0.06f, topo = 0.4f;
    static const eng::Color TONS[5] = {{0.96f, 0.96f, 0.9f}, {0.55f, 0.62f, 1.0f},
                                       {1.0f, 0.84f, 0.18f}, {0.98f, 0.5f, 0.7f},
                                       {0.95f, 0.36f, 0.16f}};
    // A variant outside the table takes the nearest end: 7 gives the fifth tone.
    const eng::Color cor_tom = TONS[std::clamp(ChavePeca::variante(chave), 0, 4)];
    for (int k = 0; k < 3; ++k) {
      eng::Vec2 p = no_circulo(2.1f * k + 0.6f, 0.22f);
      float h = 0.3f + 0.1f * k;
      partes.push_back(_haste(p.x, p.y, h, 0.016f, {0.3f, 0.55f, 0.22f}, 0.08f));
      ParteColorida cabeca;
      cabeca.m = _sphere(0.08f, 6, 3);
      cabeca.cor = linear(cor_tom);
      cabeca.pos = {1.1f * p.x, h + 0.02f, 1.1f * p.y};
      cabeca.esc = {1.0f, 0.75f, 1.0f};
      partes.push_back(cabeca);
    }
    partes.push_back(_haste(0, 0, 0.18f, 0.07f, {0.28f, 0.52f, 0.2f}, 0.0f, 0.5f));
  } else if (tipo == "planta_brejo") {
    forca = 0.08f, topo = 0.95f;
    for (int k = 0, n = cel ? 5 : 7; k < n; ++k) {
      eng::Vec2 p = no_circulo(2.399f * k + r(k, 5), 0.08f + 0.26f * r(k, 6));
      partes.push_back(_haste(p.x, p.y, 0.62f + 0.34f * r(k, 7), 0.024f,
                              mistura({0.36f, 0.52f, 0.24f}, {0.5f, 0.58f, 0.28f}, r(k, 8)), 0.12f));
    }
    partes.push_back(_haste(0.05f, 0.02f, 0.82f, 0.02f, {0.4f, 0.52f, 0.26f}));
    auto cabeca = _cyl(0.04f, 0.04f, 0.16f, 5);
    cabeca->set_rings(0);
    // The head spans 0.78 to 0.94 and so covers the end of the 0.82 stem.
    partes.push_back({cabeca, linear({0.4f, 0.26f, 0.14f}), {0.05f, 0.86f, 0.02f}});
    for (int j = 0; j < 2; ++j) {
      auto folha = _cyl(0.2f, 0.2f, 0.012f, 8);
      folha->set_rings(0);
      partes.push_back({folha, linear({0.28f, 0.52f, 0.24f}),
                        {-0.22f + 0.4f * j, 0.02f, 0.2f - 0.38f * j}});
    }
  } else if (tipo == "folhagem") {
    forca = 0.05f, topo = 0.35f;
    const int n = cel ? 6 : 8;
    for (int k = 0; k < n; ++k) {
      // Noise of at most 0.3 radians is less than the step between leaves (0.785 for eight), so
      // they stay in order round the circle.
      eng::Vec2 p = no_circulo(2.0f * PI * k / n + 0.3f * r(k, 9), 0.05f);
      // A lean of 0.85 radians brings the tips down to about 0.26 to 0.32, just under topo.
      partes.push_back(_haste(p.x, p.y, 0.4f + 0.08f * r(k, 10), 0.075f,
                              mistura({0.18f, 0.46f, 0.18f}, {0.3f, 0.6f, 0.24f}, r(k, 11)), 0.85f,
                              0.35f));
    }
  } else if (tipo == "capim_seco") {
    forca = 0.08f, topo = 0.5f;
    for (int k = 0, n = cel ? 6 : 9; k < n; ++k) {
      eng::Vec2 p = no_circulo(2.399f * k + r(k, 12), 0.05f + 0.24f * r(k, 13));
      partes.push_back(_haste(p.x, p.y, 0.34f + 0.22f * r(k, 14), 0.028f,
                              mistura({0.66f, 0.58f, 0.32f}, {0.8f, 0.7f, 0.4f}, r(k, 15)), 0.3f));
    }
  } else if (tipo == "folhas_chao") {
    // With no force the litter lies still and its material reports a sway speed of 0.
    forca = 0.0f, topo = 0.1f;
    static const eng::Color CORES[4] = {{0.55f, 0.4f, 0.16f}, {0.7f, 0.52f, 0.18f},
                                        {0.42f, 0.45f, 0.16f}, {0.6f, 0.3f, 0.12f}};
    for (int k = 0, n = cel ? 5 : 8; k < n; ++k) {
      ParteColorida folha;
      folha.m = std::make_shared<eng::PlaneMesh>(eng::Vec2(0.13f, 0.09f));
      folha.cor = linear(CORES[k % 4]);
      folha.rot = giro_y(2.0f * PI * r(k, 16));
      // Scatters leaves within 0.4 of the centre on each axis, raised 0.025 so that they do not
      // share a plane with the ground.
      folha.pos = {(r(k, 17) - 0.5f) * 0.8f, 0.025f, (r(k, 18) - 0.5f) * 0.8f};
      partes.push_back(folha);
    }
  } else if (tipo == "cogumelo") {
    forca = 0.0f, topo = 0.3f;
    static const eng::Color CHAPEUS[3] = {{0.62f, 0.38f, 0.2f}, {0.8f, 0.72f, 0.55f},
                                          {0.7f, 0.3f, 0.22f}};
    for (int k = 0; k < 3; ++k) {
      float x = (r(k, 19) - 0.5f) * 0.6f, z = (r(k, 20) - 0.5f) * 0.6f;
      float h = 0.1f + 0.07f * r(k, 21);
      partes.push_back(_haste(x, z, h, 0.035f, {0.88f, 0.84f, 0.72f}));
      ParteColorida chapeu;
      chapeu.m = _sphere(0.085f, 6, 3);
      chapeu.cor = linear(CHAPEUS[k]);
      // The cap's centre sits 0.01 above the stem's length, so the flattened sphere hides the tip.
      chapeu.pos = {x, h + 0.01f, z};
      chapeu.esc = {1.0f, 0.55f, 1.0f};
      partes.push_back(chapeu);
    }
  }
  ParteMalha corpo;
  corpo.m = _malha_colorida(partes);
  // White times the vertex colour leaves the colours to the mesh, so the flower variants share one
  // material.
  corpo.mat = _vento_mat(eng::Color(1, 1, 1), forca, 0.0f, topo, true);
  return _build_compound_mesh({corpo});
}

bool DesenhoVesk::_eh_planta_leve(std::string_view chave) {
  // The list holds whole keys, while flowers carry a variant after the '#'; rfind from position 0
  // matches only at the start of the key.
  return std::find(PLANTAS_LEVES.begin(), PLANTAS_LEVES.end(), chave) != PLANTAS_LEVES.end() ||
         chave.rfind("flor#", 0) == 0;
}

// Looks only at the four side neighbours, not at diagonals or the tile itself, so the caller must
// know that the tile is water.
bool DesenhoVesk::_costa(int gx, int gy, int gz) {
  static const eng::Vec2i VIZINHOS[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // E, W, S, N
  for (const eng::Vec2i& o : VIZINHOS) {
    // An empty name means no ground there and does not count as shore.
    std::string m = mapa.ground_material(gx + o.x, gy + o.y, gz);
    if (!m.empty() && m != "water") return true;
  }
  return false;
}

std::string DesenhoVesk::_chao_efetivo(int gx, int gy, int gz) {
  return mapa.chao_efetivo(gx, gy, gz);
}

double DesenhoVesk::_ruido(double k, double semente) {
  // Subtracting the floor keeps negative values in range too: -0.3 becomes 0.7.
  double v = std::sin(k * 12.9898 + semente * 78.233) * 43758.5453;
  return v - std::floor(v);
}
