// Terrain: the blended ground of five layers painted across tile borders along warped seams,
// textured slabs, water and shore foam, and the fixed ground pieces.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/models/chave_peca.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/rocha_facetada.h"

// Base colours of the generated textures. The "dirt" entry must stay: names missing from the table
// fall back to it through `at`, which throws if it is gone.
const std::map<std::string, eng::Color, std::less<>> DesenhoVesk::MAT_COLORS = {
    {"grass", {0.24f, 0.58f, 0.22f}}, {"dirt", {0.46f, 0.34f, 0.22f}},
    {"stone", {0.56f, 0.56f, 0.58f}}, {"marble", {0.84f, 0.81f, 0.72f}},
    {"sand", {0.82f, 0.73f, 0.45f}},  {"wood", {0.52f, 0.35f, 0.19f}},
    {"cave", {0.32f, 0.27f, 0.23f}},  {"rock", {0.38f, 0.37f, 0.4f}},
    {"water", {0.14f, 0.48f, 0.78f}}, {"lava", {0.88f, 0.32f, 0.08f}},
};

namespace {

// Side of the terrain textures. The layers of the blended ground go into one texture array and so
// share this size, and the slab and board patterns repeat every 64 and 32 pixels, which divide it
// evenly.
constexpr int LADO_CAMADA = 128;
constexpr int LADO_RUIDO = 64;
// The 32 tiles of a chunk plus one tile of border on each side. The shader clamps its lookups to
// 0..33, so the two must change together.
constexpr int LADO_MAPA = 34;

// Paints a chunk's ground from its layer map. Tile centres sit on whole values of `c`, so seams
// fall where `f` is 0.5. At full `mistura` the noise shifts the lookup by at most 0.63 of a tile
// and the blend band is 0.13 to each side; at 0 the edges are straight and almost hard, and the
// tint is gone. Side faces look 0.05 inward, so the lookup lands in the tile that owns the face
// and not on its border. Missing neighbours take the point's own layer, so they leave no seam.
const char* const CHAO_SHADER = R"(
uniform sampler2DArray texturas;
uniform sampler2D ruido;
uniform sampler2D lut;
uniform vec2 lut_base;
uniform float mistura = 1.0;
uniform float clareia = 1.0;
uniform float escala_uv = 0.45;

// A texel holding 0 (no blend ground there) takes the fallback layer.
int camada(ivec2 t, int f) {
  t = clamp(t, ivec2(0), ivec2(33));
  int v = int(texelFetch(lut, t, 0).r * 255.0 + 0.5);
  return v == 0 ? f : v - 1;
}
vec3 amostra(vec2 uv, int k) { return srgb_to_linear(texture(texturas, vec3(uv, float(k))).rgb); }

// Every lookup and sample runs outside branches: texture reads in non-uniform control flow
// have no reliable derivatives.
void fragment() {
  vec3 P = WORLD_POSITION;
  vec3 N = normalize(NORMAL);
  vec2 c = P.xz - lut_base;
  float m = mistura;
  bool lado = abs(N.y) < 0.5;
  vec2 para_fora = N.xz / max(length(N.xz), 1e-4);

  int L_lado = camada(ivec2(floor(c - 0.05 * para_fora + 0.5)), 0);
  vec2 uv_lado = (abs(N.x) > abs(N.z) ? P.zy : P.xy) * escala_uv;
  vec3 cor_lado = 0.86 * amostra(uv_lado, L_lado);

  int L = camada(ivec2(floor(c + 0.5)), 0);
  vec2 w1 = texture(ruido, P.xz * 0.16).rg - 0.5;
  vec2 w2 = texture(ruido, P.xz * 0.55 + vec2(0.31, 0.17)).rg - 0.5;
  vec2 q = c + m * (0.9 * w1 + 0.36 * w2);
  vec2 celula = floor(q);
  vec2 f = q - celula;
  float b = 0.001 + 0.129 * m;
  vec2 s = smoothstep(vec2(0.5 - b), vec2(0.5 + b), f);
  ivec2 ii = ivec2(celula);
  int ka = camada(ii, L);
  int kb = camada(ii + ivec2(1, 0), L);
  int kc = camada(ii + ivec2(0, 1), L);
  int kd = camada(ii + ivec2(1, 1), L);
  float wa = (1.0 - s.x) * (1.0 - s.y), wb = s.x * (1.0 - s.y);
  float wc = (1.0 - s.x) * s.y, wd = s.x * s.y;
  vec2 uv = P.xz * escala_uv;
  vec3 sa = amostra(uv, ka), sb = amostra(uv, kb), sc = amostra(uv, kc), sd = amostra(uv, kd);
  bool iguais = ka == kb && ka == kc && ka == kd;
  vec3 cor_topo = iguais ? sa : sa * wa + sb * wb + sc * wc + sd * wd;
  float g_topo = (ka == 0 ? wa : 0.0) + (kb == 0 ? wb : 0.0) + (kc == 0 ? wc : 0.0) + (kd == 0 ? wd : 0.0);

  vec3 cor = lado ? cor_lado : cor_topo;
  float g = lado ? (L_lado == 0 ? 1.0 : 0.0) : g_topo;
  float t = clamp(0.65 * texture(ruido, P.xz * 0.018).b +
                  0.35 * texture(ruido, P.xz * 0.07 + vec2(0.5)).a, 0.0, 1.0);
  vec3 tinta_grama = mix(vec3(0.80, 0.92, 0.80), vec3(1.15, 1.07, 0.78), t);
  vec3 tinta = mix(vec3(0.91 + 0.16 * t), tinta_grama, g);
  cor *= mix(vec3(1.0), tinta, m);
  ALBEDO = cor * clareia;
  ROUGHNESS = 0.82;
}
)";

// Two samples of one pattern drift in different directions at different scales, which hides the
// repeat. Both use world position, so the water runs on across tile borders. Glints appear where
// the product of two moving sines rises above 0.91.
const char* const AGUA_SHADER = R"(
uniform sampler2D pattern;
void fragment() {
  vec3 P = WORLD_POSITION;
  float T = TIME;
  vec2 uv = P.xz * 0.45;
  vec3 a = srgb_to_linear(texture(pattern, uv + vec2(0.07 * T, 0.03 * T)).rgb);
  vec3 b = srgb_to_linear(texture(pattern, 0.72 * uv + vec2(-0.05 * T, 0.06 * T)).rgb);
  vec3 cor = mix(a, b, 0.45);
  float g = sin(2.8 * P.x + 2.4 * T) * sin(2.5 * P.z - 1.9 * T);
  cor += vec3(0.45, 0.68, 0.88) * 0.40 * smoothstep(0.91, 1.0, g);
  ALBEDO = cor;
  ROUGHNESS = 0.22;
  SPECULAR = 0.65;
}
)";

// The wave sum has to pass 0.55 before any foam shows: with both waves at 0 it is 0.3 and the
// pixel is clear, with both at 1 it is 1.3 and the opacity reaches its limit of 0.32. The foam
// thus comes and goes in patches.
const char* const ESPUMA_SHADER = R"(
void fragment() {
  vec3 P = WORLD_POSITION;
  float T = TIME;
  float a = sin(5.1 * P.x + 1.3 * T) * sin(4.3 * P.z - 1.1 * T);
  float b = sin(2.2 * (P.x + P.z) + 0.8 * T);
  ALBEDO = vec3(0.92, 0.96, 1.0);
  ALPHA = 0.32 * smoothstep(0.55, 0.95, 0.6 * a + 0.4 * b + 0.3);
}
)";

// Normalises values over the image to 0..1, the range floored at 0.001.
void normalizar(std::vector<double>& v) {
  // The starting bounds work for values between -9 and 9; the noise sums passed in here stay
  // within 0..1.
  double lo = 9.0, hi = -9.0;
  for (double x : v) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // The floor on the range avoids a division by zero: an image of one single value becomes all 0.
  for (double& x : v) x = (x - lo) / std::max(hi - lo, 0.001);
}

// A part placed at `pos`.
ParteMalha em(std::shared_ptr<eng::Mesh> m, eng::Vec3 pos, std::shared_ptr<eng::Material> mat) {
  ParteMalha p;
  p.m = std::move(m);
  p.pos = pos;
  p.mat = std::move(mat);
  return p;
}

}  // namespace

// Repeatable pseudo-random value from 0 to 1, both included, for a lattice point and a seed. The
// arithmetic is unsigned, so overflow and negative coordinates wrap in a defined way. Changing a
// constant changes every texture and noise image drawn from it.
double DesenhoVesk::_hash01(int64_t i, int64_t j, int64_t s) {
  uint64_t h = uint64_t(i) * 374761393ULL + uint64_t(j) * 668265263ULL + uint64_t(s) * 1442695041ULL;
  h = (h ^ (h >> 13)) * 1274126177ULL;
  h = h ^ (h >> 16);
  return double(h & 65535) / 65535.0;
}

// Smooth noise between hashed lattice points that repeats every `per` cells. With `per` = 4, x =
// 3.5 blends point 3 with point 0, and that is what lets the images tile without a seam. `per`
// must be above zero.
double DesenhoVesk::_ruido_valor(double x, double y, int per, int64_t sem) {
  double xi = std::floor(x), yi = std::floor(y);
  // The easing has zero slope at the lattice points, so no creases show along the cell borders.
  auto ease = [](double t) { return t * t * (3.0 - 2.0 * t); };
  double fx = ease(x - xi), fy = ease(y - yi);
  // The second remainder brings negative coordinates into 0 .. per - 1, since `%` keeps the sign
  // in C++.
  auto wrap = [per](int64_t v) { return ((v % per) + per) % per; };
  int64_t x0 = wrap(int64_t(xi)), x1 = wrap(int64_t(xi) + 1);
  int64_t y0 = wrap(int64_t(yi)), y1 = wrap(int64_t(yi) + 1);
  double a = _hash01(x0, y0, sem), b = _hash01(x1, y0, sem);
  double c = _hash01(x0, y1, sem), d = _hash01(x1, y1, sem);
  double ab = a + (b - a) * fx, cd = c + (d - c) * fx;
  return ab + (cd - ab) * fy;
}

// Weighted sum of noise octaves over an image of side `sz`. `pers` gives the cells across the
// image for each octave: pixel 64 of 128 with 8 cells samples at 4. `pesos` needs at least as many
// entries as `pers`; weights adding up to 1 keep the result in 0..1.
double DesenhoVesk::_fbm(int px, int py, int sz, const std::vector<int>& pers,
                         const std::vector<double>& pesos, int64_t sem) {
  double soma = 0.0;
  for (size_t o = 0; o < pers.size(); ++o) {
    // The frequency equals the period, so each octave closes exactly at the image edge. The seed
    // step of 31 keeps octaves from drawing on the same lattice values.
    double f = double(pers[o]);
    soma += pesos[o] * _ruido_valor(double(px) / sz * f, double(py) / sz * f, pers[o],
                                    sem + 31 * int64_t(o));
  }
  return soma;
}

eng::Image DesenhoVesk::_img_chao(const std::string& name) {
  if (name == "stone") {
    // Blended stone takes the picture of the slab texture, so both kinds of stone ground look
    // alike. The cast relies on `_get_std_terrain` storing an ImageTexture, and the copy leaves
    // the cached image untouched.
    auto tex = std::static_pointer_cast<eng::ImageTexture>(_get_std_terrain("stone")->albedo_texture);
    eng::Image copia = *tex->image();
    copia.generate_mipmaps();
    return copia;
  }
  struct Tons {
    eng::Color escuro, claro, pinta;
  };
  static const std::map<std::string, Tons, std::less<>> TONS = {
      {"grass", {{0.17f, 0.47f, 0.19f}, {0.33f, 0.67f, 0.24f}, {0.46f, 0.72f, 0.26f}}},
      {"sand", {{0.74f, 0.64f, 0.38f}, {0.89f, 0.81f, 0.53f}, {0.66f, 0.58f, 0.4f}}},
      {"cave", {{0.24f, 0.2f, 0.17f}, {0.39f, 0.33f, 0.28f}, {0.46f, 0.42f, 0.38f}}},
  };
  static const Tons TERRA = {{0.35f, 0.25f, 0.15f}, {0.55f, 0.41f, 0.27f}, {0.63f, 0.56f, 0.46f}};
  auto it = TONS.find(name);
  // "dirt" has no entry in the table and gets its tones here, as would any unlisted name.
  const Tons& t = it != TONS.end() ? it->second : TERRA;
  const int64_t s = int64_t(eng::string_hash(name) % 9973u);
  std::vector<double> v(size_t(LADO_CAMADA * LADO_CAMADA));
  for (int y = 0; y < LADO_CAMADA; ++y)
    for (int x = 0; x < LADO_CAMADA; ++x)
      v[size_t(y * LADO_CAMADA + x)] =
          _fbm(x, y, LADO_CAMADA, {4, 8, 16, 32}, {0.42, 0.30, 0.17, 0.11}, s);
  normalizar(v);
  eng::Image img(LADO_CAMADA, LADO_CAMADA);
  for (int y = 0; y < LADO_CAMADA; ++y) {
    for (int x = 0; x < LADO_CAMADA; ++x) {
      eng::Color px = t.escuro.lerp(t.claro, float(v[size_t(y * LADO_CAMADA + x)]));
      // Scatters single pixels over the smooth tones: about 6% move towards the speckle colour and
      // 5% are darkened. The seed offset keeps the speckles independent of the noise above.
      double r = _hash01(x, y, s + 777);
      if (r > 0.94) {
        px = px.lerp(t.pinta, 0.55f);
      } else if (r < 0.05) {
        px = px.darken(0.14f);
      }
      img.set_pixel(x, y, px.with_alpha(1.0f));
    }
  }
  img.generate_mipmaps();
  return img;
}

void DesenhoVesk::_chao_preparar() {
  // The shader doubles as the sign that everything is ready, so it is assigned last, after both
  // textures exist.
  if (_chao_shader) return;
  std::vector<eng::Image> camadas;
  // The order of CHAO_MISTURA becomes the layer index that `_mapa_camadas` writes. The shader
  // treats index 0 as grass when it tints, so grass has to stay first.
  for (std::string_view nome : CHAO_MISTURA) camadas.push_back(_img_chao(std::string(nome)));
  _chao_texturas = std::make_shared<eng::Texture2DArray>();
  _chao_texturas->create_from_images(std::move(camadas));

  std::array<std::vector<double>, 4> canais;
  for (int ch = 0; ch < 4; ++ch) {
    // Red and green bend the seams, blue and alpha drive the tint. Alpha uses twice as many cells
    // for finer spots.
    std::vector<int> pers = ch < 3 ? std::vector<int>{4, 8} : std::vector<int>{8, 16};
    canais[size_t(ch)].resize(size_t(LADO_RUIDO * LADO_RUIDO));
    for (int y = 0; y < LADO_RUIDO; ++y)
      for (int x = 0; x < LADO_RUIDO; ++x)
        canais[size_t(ch)][size_t(y * LADO_RUIDO + x)] =
            _fbm(x, y, LADO_RUIDO, pers, {0.65, 0.35}, 4100 + 97 * ch);
    // Each channel is stretched to the full 0..1, so that the shader's `- 0.5` gives shifts in
    // both directions.
    normalizar(canais[size_t(ch)]);
  }
  eng::Image ruido(LADO_RUIDO, LADO_RUIDO);
  for (int y = 0; y < LADO_RUIDO; ++y)
    for (int x = 0; x < LADO_RUIDO; ++x) {
      size_t i = size_t(y * LADO_RUIDO + x);
      ruido.set_pixel(x, y, eng::Color(float(canais[0][i]), float(canais[1][i]),
                                       float(canais[2][i]), float(canais[3][i])));
    }
  ruido.generate_mipmaps();
  _chao_ruido = eng::ImageTexture::create(std::move(ruido));
  _chao_shader = std::make_shared<eng::Shader>(CHAO_SHADER);
}

// Drawn once from the tiles as they are at the call. The border tiles belong to the neighbouring
// chunks, so two chunks see the same tiles along their common edge and their seams meet.
eng::Image DesenhoVesk::_mapa_camadas(const ChunkKey& ck) {
  eng::Image img(LADO_MAPA, LADO_MAPA, eng::Color(0, 0, 0, 1));
  // Starts one tile before the chunk: for cx = 2 the columns cover tiles 63 to 96, of which 64 to
  // 95 are its own.
  const int x0 = MapaVesk::CHUNK_SIZE * ck.cx - 1, y0 = MapaVesk::CHUNK_SIZE * ck.cy - 1;
  for (int j = 0; j < LADO_MAPA; ++j) {
    for (int i = 0; i < LADO_MAPA; ++i) {
      std::string mat = _chao_efetivo(x0 + i, y0 + j, ck.z);
      auto it = std::find(CHAO_MISTURA.begin(), CHAO_MISTURA.end(), mat);
      int k = it == CHAO_MISTURA.end() ? -1 : int(it - CHAO_MISTURA.begin());
      // The value survives as a whole byte: sand has index 2, is stored as 3/255, and the shader
      // reads 3 and subtracts 1. Zero is kept for ground that does not blend.
      img.set_pixel(i, j, eng::Color(float(k + 1) / 255.0f, 0, 0, 1));
    }
  }
  return img;
}

// Builds a new material on every call, as each chunk has its own layer map; the textures and the
// shader are shared.
std::shared_ptr<eng::ShaderMaterial> DesenhoVesk::_material_chao_chunk(const ChunkKey& ck) {
  _chao_preparar();
  auto mat = std::make_shared<eng::ShaderMaterial>(_chao_shader);
  mat->set_shader_parameter("texturas", std::shared_ptr<eng::Texture>(_chao_texturas));
  mat->set_shader_parameter("ruido", std::shared_ptr<eng::Texture>(_chao_ruido));
  mat->set_shader_parameter("lut", std::shared_ptr<eng::Texture>(eng::ImageTexture::create(_mapa_camadas(ck))));
  const int cs = MapaVesk::CHUNK_SIZE;
  // World position of texel (0, 0). Subtracting the origin turns tile numbers into world units, so
  // tile 0 of chunk 0 lands on texel 1, just past the border.
  mat->set_shader_parameter("lut_base", eng::Vec2(float(cs * ck.cx - 1 - MapaVesk::ORIGIN_X),
                                                  float(cs * ck.cy - 1 - MapaVesk::ORIGIN_Y)));
  mat->set_shader_parameter("mistura", chao_mistura);
  mat->set_shader_parameter("clareia", MapaVesk::subterraneo(ck.z) ? CHAO_CAVERNA_CLAREIA : 1.0f);
  // Keeps the newest material of the chunk for `definir_mistura_chao`; one it replaces gets no
  // further updates from there.
  _chao_mats[ck] = mat;
  return mat;
}

void DesenhoVesk::definir_mistura_chao(float v) {
  // Stored as well as sent out, so chunks built later start with the same value.
  chao_mistura = std::clamp(v, 0.0f, 1.0f);
  for (auto& [ck, mat] : _chao_mats) mat->set_shader_parameter("mistura", chao_mistura);
}

// Makes the texture pixel by pixel on first request and keeps it by name. An unknown name gets the
// dirt colour, but its own hash still shifts the pattern.
std::shared_ptr<eng::StandardMaterial3D> DesenhoVesk::_get_std_terrain(const std::string& name) {
  if (auto it = _tex_cache.find(name); it != _tex_cache.end()) return it->second;
  auto cor_it = MAT_COLORS.find(name);
  const eng::Color c = cor_it != MAT_COLORS.end() ? cor_it->second : MAT_COLORS.at("dirt");
  const uint64_t h = eng::string_hash(name);
  const bool pedra = name == "stone", marmore = name == "marble";
  eng::Image img(LADO_CAMADA, LADO_CAMADA);
  for (int y = 0; y < LADO_CAMADA; ++y) {
    for (int x = 0; x < LADO_CAMADA; ++x) {
      const uint64_t ux = uint64_t(x), uy = uint64_t(y);
      // Broad waves between 0 and 1. Their frequencies fit about 3, 2 and 4 whole turns into 128
      // pixels, so opposite edges of the texture meet almost without a step.
      float onda = 0.25f * (std::sin(0.147f * x + 0.098f * y + float(h % 17)) +
                            std::cos(0.098f * x - 0.196f * y)) + 0.5f;
      float micro = float(((374761393ULL * ux + 668265263ULL * uy + h) ^ (13ULL * ux * uy)) % 100) / 100.0f;
      // Mixes waves and grain into a brightness between 0.9 and 1.1 of the base colour.
      float f = 0.9f + 0.2f * (0.72f * onda + 0.28f * micro);
      eng::Color px(std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
                    std::clamp(c.b * f, 0.0f, 1.0f));
      if (pedra || marmore) {
        float mx = std::abs(float(x % 64) - 32.0f) / 32.0f;
        // The right half of the texture is moved by half a slab, so the cross joints of
        // neighbouring columns alternate.
        int yl = x >= 64 ? y + 32 : y;
        float my = std::abs(float(yl % 64) - 32.0f) / 32.0f;
        float e = std::max(mx, my);
        // `e` is 1 on a joint and 0 at the slab centre, so the darkening covers a few pixels on
        // each side. At x = 0 stone darkens by the full 0.2, at x = 2 `e` is 0.9375 and it darkens
        // by about 0.1.
        if (e > 0.88f) px = px.darken(std::min(1.0f, (e - 0.88f) / 0.12f) * (pedra ? 0.2f : 0.12f));
      }
      if (marmore) {
        // Veins run where the sine crosses zero; adding the wave to its phase makes them wander.
        float n = std::abs(std::sin(0.08f * x + 3.0f * onda));
        if (n < 0.15f) px = px.lighten((0.15f - n) * 0.35f);
      }
      if (name == "wood") {
        float anel = 0.5f + 0.5f * std::sin(0.32f * y + 1.6f * std::sin(0.08f * x));
        px = px.darken((1.0f - anel) * 0.16f);
        // Two dark rows every 32 pixels separate the boards, four to a texture.
        if (y % 32 <= 1) px = px.darken(0.14f);
      }
      if (name == "grass") {
        if (onda > 0.72f) px = px.lighten(0.08f);
        if (onda < 0.28f) px = px.darken(0.08f);
      }
      img.set_pixel(x, y, px);
    }
  }
  img.generate_mipmaps();
  auto m = std::make_shared<eng::StandardMaterial3D>();
  m->albedo_texture = eng::ImageTexture::create(std::move(img));
  m->texture_filter = eng::StandardMaterial3D::Filter::LinearMipmap;
  // Triplanar mapping projects the texture by position, so the boxes need no fitting texture
  // coordinates. The scale of 0.45 is the ground shader's `escala_uv` as well; change both
  // together.
  m->uv1_triplanar = true;
  m->uv1_scale = eng::Vec3(0.45f);
  m->roughness = marmore ? 0.45f : 0.82f;
  if (name == "lava") {
    m->emission_enabled = true;
    m->emission = eng::Color(0.95f, 0.35f, 0.08f);
    m->emission_energy = 0.9f;
  }
  _tex_cache[name] = m;
  return m;
}

// Water alone gets an animated shader, shared by all its tiles. The shader takes the ordinary
// generated water texture as its pattern.
std::shared_ptr<eng::Material> DesenhoVesk::_get_terrain_material(const std::string& name) {
  if (name != "water") return _get_std_terrain(name);
  if (!_water_mat) {
    auto shader = std::make_shared<eng::Shader>(AGUA_SHADER);
    _water_mat = std::make_shared<eng::ShaderMaterial>(shader);
    _water_mat->set_shader_parameter("pattern", _get_std_terrain("water")->albedo_texture);
  }
  return _water_mat;
}

std::shared_ptr<eng::ShaderMaterial> DesenhoVesk::_espuma_mat() {
  // The slot lives in the general material cache, so the key "espuma" must hold nothing but this
  // shader material: the cast at the end does not check.
  auto& slot = _mat_cache["espuma"];
  if (!slot) {
    auto shader = std::make_shared<eng::Shader>(ESPUMA_SHADER);
    shader->unshaded = true;
    shader->blend = eng::Shader::Blend::Mix;
    shader->cull = eng::Shader::Cull::Disabled;
    // The foam is see-through, so it must not write depth, or it would hide transparent surfaces
    // drawn after it.
    shader->depth_write = false;
    shader->cast_shadows = false;
    slot = std::make_shared<eng::ShaderMaterial>(shader);
  }
  return std::static_pointer_cast<eng::ShaderMaterial>(slot);
}

// Three steps going down towards -z, each darker than the one before, between two side walls that
// end level with the floor at y = 0.
std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_malha_chao_escada_desce() {
  const eng::Color parede(0.56f, 0.54f, 0.5f);
  struct Degrau {
    float topo, z;
    eng::Color cor;
  };
  const Degrau degraus[3] = {{-0.01f, 0.333f, {0.64f, 0.61f, 0.56f}},
                             {-0.09f, 0.0f, {0.5f, 0.48f, 0.45f}},
                             {-0.17f, -0.333f, {0.38f, 0.37f, 0.35f}}};
  std::vector<ParteMalha> partes{
      em(_box(1.0f, 0.06f, 1.0f), {0, -0.19f, 0}, _flat_mat({0.12f, 0.11f, 0.12f}))};
  for (const Degrau& d : degraus) {
    // Every step stands on the common base at -0.22: the middle one, with its top at -0.09, is
    // 0.13 tall and centred at -0.155.
    float alto = d.topo + 0.22f;
    partes.push_back(em(_box(0.84f, alto, 0.33f), {0, -0.22f + alto / 2, d.z}, _flat_mat(d.cor)));
  }
  for (float x : {-0.46f, 0.46f})
    partes.push_back(em(_box(0.08f, 0.22f, 1.0f), {x, -0.11f, 0}, _flat_mat(parede)));
  return _build_compound_mesh(partes);
}

// A stone slab with its top at y = 0 carries the wooden lid, the iron frame and the ring. The dark
// joints are 0.056 tall against 0.05 for the lid, so they stick out by 0.003 and do not flicker in
// a shared plane.
std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_malha_chao_alcapao() {
  auto ferro = _flat_mat({0.26f, 0.27f, 0.3f});
  auto junta = _flat_mat({0.3f, 0.19f, 0.1f});
  std::vector<ParteMalha> partes{
      em(_box(1.0f, 0.22f, 1.0f), {0, -0.11f, 0}, _get_terrain_material("stone")),
      em(_box(0.84f, 0.05f, 0.84f), {0, 0.025f, 0}, _flat_mat({0.48f, 0.31f, 0.16f})),
      em(_box(0.02f, 0.056f, 0.84f), {-0.14f, 0.025f, 0}, junta),
      em(_box(0.02f, 0.056f, 0.84f), {0.14f, 0.025f, 0}, junta),
      em(_box(0.92f, 0.07f, 0.05f), {0, 0.035f, -0.44f}, ferro),
      em(_box(0.92f, 0.07f, 0.05f), {0, 0.035f, 0.44f}, ferro),
      em(_box(0.05f, 0.07f, 0.84f), {-0.44f, 0.035f, 0}, ferro),
      em(_box(0.05f, 0.07f, 0.84f), {0.44f, 0.035f, 0}, ferro),
      em(_torus(0.05f, 0.09f, 10, 6), {0, 0.07f, 0}, ferro)};
  return _build_compound_mesh(partes);
}

std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_malha_chao_rampa() {
  std::vector<ParteMalha> partes{
      em(_box(1.0f, 0.06f, 1.0f), {0, -0.19f, 0}, _flat_mat({0.14f, 0.13f, 0.12f}))};
  for (int k = 0; k < 5; ++k) {
    // Five strips of 0.2 fill the tile from z = 0.4 to -0.4. Their tops fall from -0.01 to -0.17
    // in steps of 0.04, all of them rest at -0.22, and the grey dims from 0.66 to 0.46.
    float topo = -0.01f - 0.04f * k, alto = topo + 0.22f, t = 0.66f - 0.05f * k;
    partes.push_back(em(_box(1.0f, alto, 0.2f), {0, -0.22f + alto / 2, 0.4f - 0.2f * k},
                        _flat_mat({t, 0.97f * t, 0.92f * t})));
  }
  return _build_compound_mesh(partes);
}

std::shared_ptr<eng::Mesh> DesenhoVesk::_get_ground_mesh(const std::string& key) {
  // The "g:" prefix is what the draw report uses to recognise ground pieces. The reference stays
  // valid if other entries are added while the mesh is built, since an unordered_map does not move
  // its elements.
  auto& slot = _mesh_cache["g:" + key];
  if (slot) return slot;
  // A function rather than a value, so the dirt texture is generated only when a branch asks for
  // it.
  auto terra = [this] { return _get_terrain_material("dirt"); };
  std::vector<ParteMalha> partes;
  if (key == "terra") {
    // Unlike the plain slabs at the end, this box carries no material of its own. Its top lies at
    // y = 0, the level of normal ground.
    partes = {em(_box(1.0f, 0.22f, 1.0f), {0, -0.11f, 0}, nullptr)};
  } else if (key == "water" || key == "lava") {
    // The surface lies at -0.14, below the ground tops, which leaves the sides of neighbouring
    // land tiles in view.
    partes = {em(_box(1.0f, 0.08f, 1.0f), {0, -0.18f, 0}, _get_terrain_material(key))};
  } else if (key == "hole") {
    // The discs overlap in height on purpose: the rim ends at 0.03 and the dark centre at 0.04, so
    // the centre covers the rim without sharing its plane.
    partes = {em(_box(1.0f, 0.2f, 1.0f), {0, -0.1f, 0}, terra()),
              em(_cyl(0.42f, 0.42f, 0.04f, 12), {0, 0.01f, 0}, _flat_mat({0.28f, 0.25f, 0.22f})),
              em(_cyl(0.32f, 0.32f, 0.05f, 12), {0, 0.015f, 0}, _flat_mat({0.04f, 0.04f, 0.05f}))};
  } else if (key == "pilha_pedra") {
    auto claro = _flat_mat({0.46f, 0.43f, 0.39f}), escuro = _flat_mat({0.36f, 0.34f, 0.31f});
    partes = {em(_box(1.0f, 0.2f, 1.0f), {0, -0.1f, 0}, terra()),
              em(_cyl(0.3f, 0.44f, 0.16f, 9), {0, 0.08f, 0}, escuro),
              em(_sphere(0.17f, 7, 4), {-0.12f, 0.2f, 0.06f}, claro),
              em(_sphere(0.14f, 7, 4), {0.15f, 0.19f, -0.08f}, claro),
              em(_sphere(0.12f, 7, 4), {0.04f, 0.27f, 0.14f}, escuro),
              em(_sphere(0.1f, 6, 4), {0.24f, 0.12f, 0.2f}, claro),
              em(_sphere(0.09f, 6, 4), {-0.28f, 0.1f, -0.2f}, escuro)};
  } else if (key == "escada_desce") {
    return slot = _malha_chao_escada_desce();
  } else if (key == "alcapao") {
    return slot = _malha_chao_alcapao();
  } else if (key == "rampa") {
    return slot = _malha_chao_rampa();
  } else if (key == "rope_spot") {
    partes = {em(_box(1.0f, 0.2f, 1.0f), {0, -0.1f, 0}, _get_terrain_material("cave")),
              em(_cyl(0.34f, 0.34f, 0.04f, 12), {0, 0.01f, 0}, _flat_mat({0.76f, 0.62f, 0.34f}))};
  } else if (key.rfind("rock", 0) == 0) {
    const int v = ChavePeca::variante(key);
    // Just under a full floor, so the rock's top stays below the level of the floor above.
    float alto = 0.98f * float(MapaVesk::FLOOR_HEIGHT);
    partes = {SombraContato::parte(0.95f),
              em(RochaFacetada::malha(7001 + 13 * v, {1.5f, alto, 1.45f}, 9), {0, -0.12f, 0},
                 RochaFacetada::material())};
  } else {
    // Any other key is taken as a terrain name; one without a colour still gives a slab, in the
    // dirt colour.
    partes = {em(_box(1.0f, 0.22f, 1.0f), {0, -0.11f, 0}, _get_terrain_material(key))};
  }
  return slot = _build_compound_mesh(partes);
}
