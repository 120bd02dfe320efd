// Village walls (runs, corners and windows), the wall mounts' placement and the furniture
// that turns its back to a wall.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/primitive_mesh.h"
#include "src/models/chave_peca.h"
#include "src/models/geometria.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/hash_mundo.h"

namespace {

using eng::Color;
using eng::Vec3;

// Four hundredths short of a storey. The top beam in `malha_parede` rises 0.01 above this height,
// so it still ends 0.03 below the next storey's base.
constexpr float ALTURA_PAREDE = float(MapaVesk::FLOOR_HEIGHT) - 0.04f;

// Colours and body material of one kind of wall. With `corpo` "vc" the tones are the wall's actual
// colours; with "tvc:" and a terrain name they multiply that terrain's texture, which is why those
// tones lie close to white.
struct EstiloParede {
  std::string_view corpo;  // body material key
  std::array<Color, 4> tons;
  Color rodape, viga, moldura;
};

// A material other than wood or brick gets the stone style. The styles are static, so the returned
// reference stays valid.
const EstiloParede& estilo_de(std::string_view material) {
  static const EstiloParede MADEIRA{
      "tvc:wood",
      {Color(1.0f, 0.97f, 0.92f), Color(0.88f, 0.82f, 0.76f), Color(0.96f, 0.9f, 0.82f),
       Color(0.8f, 0.74f, 0.68f)},
      Color(0.44f, 0.42f, 0.39f), Color(0.27f, 0.17f, 0.09f), Color(0.8f, 0.7f, 0.52f)};
  static const EstiloParede TIJOLO{
      "vc",
      {Color(0.68f, 0.42f, 0.29f), Color(0.62f, 0.37f, 0.26f), Color(0.72f, 0.46f, 0.32f),
       Color(0.58f, 0.35f, 0.25f)},
      Color(0.42f, 0.41f, 0.4f), Color(0.52f, 0.5f, 0.46f), Color(0.78f, 0.74f, 0.66f)};
  static const EstiloParede PEDRA{
      "tvc:stone",
      {Color(1.0f, 1.0f, 0.98f), Color(0.88f, 0.87f, 0.84f), Color(0.95f, 0.93f, 0.88f),
       Color(0.82f, 0.82f, 0.8f)},
      Color(0.36f, 0.36f, 0.38f), Color(0.64f, 0.62f, 0.57f), Color(0.7f, 0.67f, 0.6f)};
  if (material == "wall_wood") return MADEIRA;
  if (material == "wall_brick") return TIJOLO;
  return PEDRA;
}

using geometria::giro_y;

// The four sides in the order north, east, south, west, with the yaw that faces each.
struct Lado {
  eng::Vec2i d;
  int giro;
};
// The order matters: the opposite side is always two entries on, and `variante_enfeite` tests
// sides by their index here.
constexpr std::array<Lado, 4> LADOS = {Lado{{0, -1}, 180}, {{1, 0}, 90}, {{0, 1}, 0}, {{-1, 0}, 270}};

const Color MADEIRA(0.55f, 0.37f, 0.19f);
const Color MADEIRA_ESCURA(0.36f, 0.23f, 0.12f);
const Color FERRO(0.3f, 0.31f, 0.34f);
const Color LATAO(0.82f, 0.66f, 0.22f);

}  // namespace

// Made on first use and then shared by wall details, brick bodies and furniture, so changing the
// returned material changes them all.
std::shared_ptr<eng::StandardMaterial3D> CasasVila::_mat_vc() {
  auto& m = _mats["vc"];
  if (!m) {
    m = std::make_shared<eng::StandardMaterial3D>();
    m->vertex_color_use_as_albedo = true;
    m->vertex_color_is_srgb = true;
    m->roughness = 0.7f;
    m->rim_enabled = true;
    m->rim = 0.16f;
    m->rim_tint = 0.35f;
  }
  return m;
}

std::shared_ptr<eng::StandardMaterial3D> CasasVila::_mat_tex_vc(DesenhoVesk& mapa,
                                                               const std::string& chao) {
  auto& m = _mats["tvc:" + chao];
  if (!m) {
    // Works on a duplicate, because switching on vertex colours in the terrain's own material
    // would alter the ground too. The white albedo leaves the result as texture times vertex
    // colour.
    m = mapa._get_std_terrain(chao)->duplicate();
    m->vertex_color_use_as_albedo = true;
    m->vertex_color_is_srgb = true;
    m->albedo = Color(1, 1, 1, 1);
  }
  return m;
}

std::shared_ptr<eng::Mesh> CasasVila::_bx(float sx, float sy, float sz) {
  return std::make_shared<eng::BoxMesh>(Vec3(sx, sy, sz));
}

ParteCor CasasVila::_pc(std::shared_ptr<eng::Mesh> prim, Vec3 pos, Color cor,
                                   std::optional<glm::mat3> rot) {
  return {std::move(prim), eng::Transform3D(rot.value_or(glm::mat3(1.0f)), pos), cor};
}

void CasasVila::_add_vc(eng::ArrayMesh& mesh, const std::vector<ParteCor>& parts,
                        std::shared_ptr<eng::Material> material, std::optional<float> giro) {
  parte_malha::adicionar_cores(mesh, parts, std::move(material), giro);
}

// Looks through the tile's items for a definition whose material starts with "wall_". A position
// without a tile counts as no wall, and items without a definition are skipped.
bool CasasVila::_tem_parede_tile(DesenhoVesk& mapa, int x, int y, int z) {
  auto tile = mapa.mapa.get_tile(x, y, z);
  if (!tile) return false;
  for (const eng::Variant& item : tile->get_array("items")) {
    const eng::Dict* def = mapa.mapa.cenario_def(item.to_int());
    if (def && def->get_string("material").starts_with("wall_")) {
      return true;
    }
  }
  return false;
}

// Builds the key that `malha_parede` reads. Neighbours on exactly one axis make a run (":r:");
// neighbours on both axes, or none at all, make a corner piece (":c:"). A brick wall with
// neighbours only to the east and west and no window gives "wall_brick:r:0" without a turn; the
// same wall along z gets a turn of 90, since the mesh is only ever built along x.
std::string CasasVila::variante_parede(DesenhoVesk& mapa, const std::string& smat, int x, int y,
                                       int z) {
  auto parede = [&](int px, int py, bool porta) { return _eh_parede(mapa.mapa, px, py, z, porta); };
  const bool ex = parede(x - 1, y, true) || parede(x + 1, y, true);
  const bool ez = parede(x, y - 1, true) || parede(x, y + 1, true);
  const bool ao_longo_x = ex && !ez, ao_longo_z = ez && !ex;
  const bool corrida = ao_longo_x || ao_longo_z;
  bool janela = false;
  // A window needs a wall on both sides, now asked with `com_porta` off, so the last tile of a run
  // never has one. The choice comes from the tile's position, so about a third of the tiles
  // qualify and a rebuild need not store which.
  if (!MapaVesk::subterraneo(z) && corrida && hash_mundo::espacial(x, y) % 3 == 0) {
    janela = ao_longo_x ? parede(x - 1, y, false) && parede(x + 1, y, false)
                        : parede(x, y - 1, false) && parede(x, y + 1, false);
  }
  std::optional<int> giro;
  if (ao_longo_z) giro = 90;
  return ChavePeca{smat + (corrida ? ":r:" : ":c:") + (janela ? "1" : "0"), giro}.texto();
}

// Builds the wall standing on y 0, centred on its tile and running along x. The body and the
// details go in as separate surfaces, as the body may use a textured material. Missing key fields
// mean a run without a window.
std::shared_ptr<eng::ArrayMesh> CasasVila::malha_parede(DesenhoVesk& mapa, const std::string& key) {
  const std::vector<std::string> campos = eng::split(key, ':');
  const std::string material = campos.empty() ? key : campos[0];
  const bool canto = campos.size() > 1 && campos[1] == "c";
  const bool janela = campos.size() > 2 && campos[2] == "1";
  const EstiloParede& e = estilo_de(material);
  const bool madeira = material == "wall_wood";
  const float H = ALTURA_PAREDE;
  // A run fills the tile's whole length so that neighbouring tiles meet, but is only 0.72 thick. A
  // corner piece is a 0.92 square pillar, which looks the same from either axis.
  const float L = canto ? 0.92f : 1.0f;
  const float D = canto ? 0.92f : 0.72f;

  std::vector<ParteCor> corpo;
  if (madeira) {
    const int n = canto ? 3 : 4;
    const float w = L / float(n);
    for (int k = 0; k < n; ++k) {
      // Upright boards side by side. In a run they are 0.25 wide with centres at -0.375, -0.125,
      // 0.125 and 0.375, and the tone index goes 1, 0, 3, 2, so touching boards differ, also
      // across the seam to the next tile.
      corpo.push_back(_pc(_bx(w, H, D), Vec3(-L / 2 + (float(k) + 0.5f) * w, H / 2, 0.0f),
                          e.tons[size_t((3 * k + 1) % 4)]));
    }
  } else {
    const float fh = H / 4.0f;
    for (int f = 0; f < 4; ++f) {
      // Four courses of two blocks each, with the joint alternating between a quarter right and a
      // quarter left of the centre. In a run the first course is 0.75 and 0.25 wide and the next
      // 0.25 and 0.75, so joints never line up vertically.
      const float corte = (f % 2 == 0 ? 0.25f : -0.25f) * L;
      const float bordas[3] = {-L / 2, corte, L / 2};
      for (int k = 0; k < 2; ++k) {
        const float w = bordas[k + 1] - bordas[k];
        corpo.push_back(_pc(_bx(w, fh, D), Vec3(bordas[k] + w / 2, (float(f) + 0.5f) * fh, 0.0f),
                            e.tons[size_t((2 * f + 3 * k) % 4)]));
      }
    }
  }

  std::vector<ParteCor> det;
  det.push_back(_pc(_bx(L + 0.02f, 0.4f, D + 0.08f), Vec3(0, 0.2f, 0), e.rodape));
  // This low plate spans the full tile plus 0.01 on each side, covering the floor strips that the
  // thinner wall leaves free.
  det.push_back(_pc(_bx(1.02f, 0.08f, 1.02f), Vec3(0, 0.04f, 0), _vezes(e.rodape, 0.85f)));
  det.push_back(_pc(_bx(L + 0.04f, 0.16f, D + 0.1f), Vec3(0, H - 0.07f, 0), e.viga));
  if (madeira) {
    det.push_back(_pc(_bx(L + 0.02f, 0.09f, D + 0.05f), Vec3(0, 1.1f, 0), e.viga));
    if (!canto) {
      // Only the -x end gets a post; the next tile of the run brings the one for the other end, so
      // two posts never share a seam. It starts at 0.4, on top of the footing.
      det.push_back(_pc(_bx(0.11f, H - 0.4f, D + 0.05f), Vec3(-0.5f, 0.4f + (H - 0.4f) / 2, 0),
                        e.viga));
    }
  }
  if (canto) {
    for (float sx : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        // The centre sits 0.41 from the middle on both axes, so a 0.17 wooden post reaches 0.495
        // and stays within the tile.
        const float cx = sx * (L / 2 - 0.05f), cz = sz * (D / 2 - 0.05f);
        if (madeira) {
          det.push_back(_pc(_bx(0.17f, H, 0.17f), Vec3(cx, H / 2, cz), e.viga));
          continue;
        }
        const float alturas[4] = {0.62f, 1.04f, 1.46f, 1.88f};
        for (int q = 0; q < 4; ++q) {
          // Corner stones alternate their long side between x and z. Their centres are 0.42 apart
          // and each is 0.34 high, which leaves 0.08 of the body showing between them.
          const bool longo_x = q % 2 == 0;
          det.push_back(_pc(longo_x ? _bx(0.26f, 0.34f, 0.18f) : _bx(0.18f, 0.34f, 0.26f),
                            Vec3(cx, alturas[q], cz), e.moldura));
        }
      }
    }
  }
  if (janela) {
    const float y = 1.38f;
    // No hole is cut: every box passes right through the wall and shows on both faces. Frame, pane
    // and bars are each 0.02 deeper than the one before, so each stands 0.01 proud per face and
    // their surfaces do not coincide.
    det.push_back(_pc(_bx(0.58f, 0.72f, D + 0.05f), Vec3(0, y, 0), e.moldura));
    det.push_back(_pc(_bx(0.44f, 0.56f, D + 0.07f), Vec3(0, y, 0), Color(0.12f, 0.16f, 0.22f)));
    det.push_back(_pc(_bx(0.04f, 0.56f, D + 0.09f), Vec3(0, y, 0), e.moldura));
    det.push_back(_pc(_bx(0.44f, 0.04f, D + 0.09f), Vec3(0, y, 0), e.moldura));
    det.push_back(_pc(_bx(0.7f, 0.06f, D + 0.18f), Vec3(0, 0.99f, 0), e.viga));
    det.push_back(_pc(_bx(0.7f, 0.09f, D + 0.1f), Vec3(0, 1.78f, 0), e.viga));
    if (madeira) {
      // Unlike the window, the box and its green strip sit on the +z face only.
      const float z = D / 2 + 0.1f;
      det.push_back(_pc(_bx(0.56f, 0.14f, 0.14f), Vec3(0, 0.88f, z), Color(0.42f, 0.27f, 0.14f)));
      det.push_back(_pc(_bx(0.5f, 0.1f, 0.1f), Vec3(0, 0.98f, z), Color(0.3f, 0.56f, 0.22f)));
    }
  }

  auto mesh = std::make_shared<eng::ArrayMesh>();
  const std::string chave_corpo(e.corpo);
  _add_vc(*mesh, corpo,
          chave_corpo == "vc" ? _mat_vc() : _mat_tex_vc(mapa, chave_corpo.substr(4)));
  _add_vc(*mesh, det, _mat_vc());
  return mapa._paredear(mesh);
}

// A mount on a wall tile hangs on one of that tile's open faces ("fora"). Otherwise, or when
// `encostar` skips that case, it stands beside a neighbouring wall and faces away from it
// ("dentro"); with no wall around it is "livre" at yaw 0.
MontagemParede CasasVila::montagem_parede(DesenhoVesk& mapa, int x, int y, int z, bool encostar) {
  auto tem = [&](const Lado& l) { return _tem_parede_tile(mapa, x + l.d.x, y + l.d.y, z); };
  if (!encostar && _tem_parede_tile(mapa, x, y, z)) {
    for (const Lado& l : LADOS) {
      // A walkable side wins over one that is merely free of walls, so the mount faces where
      // people can stand. Ties go to the first side in `LADOS`, north before east. The second loop
      // drops the walkable condition.
      if (!tem(l) && mapa.mapa.is_walkable(x + l.d.x, y + l.d.y, z)) return {l.giro, "fora"};
    }
    for (const Lado& l : LADOS) {
      if (!tem(l)) return {l.giro, "fora"};
    }
    return {0, "fora"};
  }
  for (size_t i = 0; i < LADOS.size(); ++i) {
    // Takes the yaw of the opposite side: a wall to the north gives entry 2, yaw 0, so the mount
    // looks south.
    if (tem(LADOS[i])) return {LADOS[(i + 2) % 4].giro, "dentro"};
  }
  return {0, "livre"};
}

// Returns the key for `malha_enfeite`, or an empty string when the material is not "chest".
// Cupboards and shelves turn by their walls; crates and chests only pick a look by position.
std::string CasasVila::variante_enfeite(DesenhoVesk& mapa, int64_t iid, const std::string& smat,
                                        int x, int y, int z) {
  if (smat != "chest") return "";
  const bool armario = iid == 1710 || iid == 1711 || iid == 1716 || iid == 1717;
  const bool estante = iid >= 1718 && iid <= 1723;
  if (armario || estante) {
    // The first wall found in `LADOS` order decides. Without one the piece stands as if the wall
    // were to the north, where its unturned back points.
    size_t lado = 0;
    for (size_t i = 0; i < LADOS.size(); ++i) {
      if (_eh_parede(mapa.mapa, x + LADOS[i].d.x, y + LADOS[i].d.y, z, false)) {
        lado = i;
        break;
      }
    }
    // Back to the wall: north and south keep the piece's axis, east and west turn it.
    const int e = (iid == 1716 || iid == 1717) ? 4 : 0;
    // The unturned piece faces south. A wall to the west needs only the turn of 90, facing it
    // east; a wall to the east adds the half turn of variant 2, so 270 in all, facing west. A low
    // piece with its wall to the south gets variant 2 + 4 = 6 and no turn of 90.
    const bool virado = lado == 1 || lado == 2;  // variant 2 stands turned about
    std::optional<int> giro;
    if (lado == 1 || lado == 3) giro = 90;
    if (armario) return ChavePeca{"enf:armario:" + std::to_string((virado ? 2 : 0) + e), giro}.texto();
    return ChavePeca{std::string("enf:estante:") + (virado ? "2" : "0"), giro}.texto();
  }
  const uint64_t h = hash_mundo::espacial(x, y);
  if (iid == 1739 || iid == 1741) return "enf:caixote:" + std::to_string(h % 3);
  return "enf:bau:" + std::to_string(h % 2);
}

// The back panel lies at -z and the shelves open towards +z, the orientation on which the turns in
// `variante_enfeite` rely.
std::vector<ParteCor> CasasVila::_partes_estante(const Color& wood,
                                                            const Color& dark) const {
  std::vector<ParteCor> p;
  p.push_back(_pc(_bx(0.86f, 1.9f, 0.08f), Vec3(0, 0.95f, -0.3f), dark));
  for (float sx : {-0.4f, 0.4f}) p.push_back(_pc(_bx(0.08f, 1.9f, 0.4f), Vec3(sx, 0.95f, -0.14f), wood));
  p.push_back(_pc(_bx(0.86f, 0.06f, 0.42f), Vec3(0, 1.88f, -0.13f), wood));
  static const std::array<Color, 5> LIVROS = {Color(0.62f, 0.18f, 0.14f), Color(0.2f, 0.32f, 0.55f),
                                              Color(0.24f, 0.45f, 0.22f), Color(0.72f, 0.58f, 0.26f),
                                              Color(0.42f, 0.22f, 0.4f)};
  const float prateleiras[4] = {0.12f, 0.57f, 1.02f, 1.47f};
  for (int s = 0; s < 4; ++s) {
    const float ys = prateleiras[s];
    p.push_back(_pc(_bx(0.74f, 0.05f, 0.36f), Vec3(0, ys, -0.13f), wood));
    float cursor = -0.33f;
    // Fills the shelf from the left until a book would start at 0.3 or beyond, which gives seven
    // books on each. Starting at 3 * s shifts the pattern of widths, heights and colours per
    // shelf. The furthest book ends at 0.342, short of the side panel's inner face at 0.36, so
    // check this after changing widths or gaps.
    for (int k = 3 * s; cursor < 0.3f; ++k) {
      const float w = 0.06f + float((7 * k) % 4) * 0.015f;
      const float h = 0.26f + float((5 * k) % 3) * 0.04f;
      p.push_back(_pc(_bx(w, h, 0.26f), Vec3(cursor + w / 2, ys + 0.025f + h / 2, -0.15f),
                      LIVROS[size_t(k % 5)]));
      cursor += w + 0.012f;
    }
  }
  return p;
}

// From 4 upwards this is the low piece with three drawers, below that the tall one with two doors.
// The half turn also held in `v` is left to `malha_enfeite`.
std::vector<ParteCor> CasasVila::_partes_armario(int v, const Color& wood,
                                                            const Color& dark) const {
  std::vector<ParteCor> p;
  const bool comoda = v >= 4;
  const float a = comoda ? 0.85f : 1.85f;
  p.push_back(_pc(_bx(0.84f, a, 0.42f), Vec3(0, a / 2, -0.12f), dark));
  p.push_back(_pc(_bx(0.92f, 0.07f, 0.46f), Vec3(0, a + 0.035f, -0.12f), wood));
  if (comoda) {
    for (float y : {0.17f, 0.42f, 0.67f}) {
      p.push_back(_pc(_bx(0.72f, 0.2f, 0.03f), Vec3(0, y, 0.1f), wood));
      p.push_back(_pc(_bx(0.1f, 0.04f, 0.04f), Vec3(0, y, 0.125f), LATAO));
    }
  } else {
    for (float s : {-1.0f, 1.0f}) {
      p.push_back(_pc(_bx(0.37f, a - 0.2f, 0.03f), Vec3(s * 0.2f, a / 2, 0.1f), wood));
      p.push_back(_pc(_bx(0.04f, 0.16f, 0.04f), Vec3(s * 0.07f, a / 2, 0.125f), LATAO));
    }
  }
  return p;
}

// Adds one crate of edge `s` whose bottom centre is `base`. Positions are rotated before `base` is
// added, so the crate spins about its own middle wherever it stands.
void CasasVila::_caixote(std::vector<ParteCor>& parts, Vec3 base, float s, const Color& wood,
                         const Color& dark, float giro) {
  const glm::mat3 r = giro_y(giro);
  auto add = [&](std::shared_ptr<eng::Mesh> m, Vec3 local, const Color& c,
                 glm::mat3 extra = glm::mat3(1.0f)) {
    // `extra` acts first, in the part's own frame, and the crate's yaw after it; swapped, the
    // braces would lean out of the faces of a turned crate.
    parts.push_back(_pc(std::move(m), base + r * local, c, r * extra));
  };
  add(_bx(s, 0.92f * s, s), Vec3(0, 0.46f * s, 0), wood);
  for (float h : {0.04f * s, 0.88f * s}) add(_bx(s + 0.03f, 0.08f * s, s + 0.03f), Vec3(0, h, 0), dark);
  for (float sx : {-0.5f, 0.5f}) {
    for (float sz : {-0.5f, 0.5f}) {
      add(_bx(0.09f * s, 0.92f * s, 0.09f * s), Vec3(sx * s, 0.46f * s, sz * s), dark);
    }
  }
  const glm::mat3 incl = glm::mat3(glm::rotate(glm::mat4(1.0f), 0.83f, Vec3(0, 0, 1)));
  for (float sz : {-0.5f, 0.5f}) {
    // The brace is centred 0.01 outside the crate's face and is 0.03 thick, so its inner side
    // sinks 0.005 into the wood and leaves no gap.
    add(_bx(1.15f * s, 0.08f * s, 0.03f), Vec3(0, 0.46f * s, sz * (s + 0.02f)), dark, incl);
  }
}

std::vector<ParteCor> CasasVila::_partes_caixote(int v, const Color& wood,
                                                            const Color& dark) const {
  std::vector<ParteCor> p;
  _caixote(p, Vec3(0.0f), 0.62f, wood, dark);
  if (v == 1) _caixote(p, Vec3(0.05f, 0.62f, -0.03f), 0.42f, _vezes(wood, 1.08f), dark, 0.35f);
  if (v == 2) {
    auto saco = std::make_shared<eng::SphereMesh>(0.2f, 8, 5);
    glm::mat3 achatado(1.0f);
    // Flattens the sack along z only. Its height is unchanged, so with radius 0.2 and centre at
    // 0.2 it still touches the floor.
    achatado[2][2] = 0.85f;
    p.push_back(_pc(saco, Vec3(0.38f, 0.2f, 0.3f), Color(0.76f, 0.66f, 0.46f), achatado));
  }
  return p;
}

std::vector<ParteCor> CasasVila::_partes_bau(const Color& wood, const Color& dark) const {
  std::vector<ParteCor> p;
  p.push_back(_pc(_bx(0.72f, 0.4f, 0.48f), Vec3(0, 0.2f, 0), wood));
  p.push_back(_pc(_bx(0.74f, 0.14f, 0.5f), Vec3(0, 0.47f, 0), dark));
  for (float sx : {-0.24f, 0.24f}) p.push_back(_pc(_bx(0.06f, 0.56f, 0.52f), Vec3(sx, 0.28f, 0), FERRO));
  p.push_back(_pc(_bx(0.1f, 0.12f, 0.05f), Vec3(0, 0.4f, 0.26f), Color(0.95f, 0.78f, 0.3f)));
  return p;
}

// Reads the kind and variant from keys such as "enf:estante:2". A missing or unreadable variant
// counts as 0, and an unknown kind becomes a chest.
std::shared_ptr<eng::ArrayMesh> CasasVila::malha_enfeite(DesenhoVesk& mapa, const std::string& key) {
  (void)mapa;
  const std::vector<std::string> campos = eng::split(key, ':');
  const std::string tipo = campos.size() > 1 ? campos[1] : "";
  const int v = campos.size() > 2 ? int(eng::parse_int(campos[2]).value_or(0)) : 0;
  std::vector<ParteCor> partes;
  float graus = 0.0f;
  if (tipo == "estante") {
    partes = _partes_estante(MADEIRA, MADEIRA_ESCURA);
    graus = v == 2 ? 180.0f : 0.0f;
  } else if (tipo == "armario") {
    partes = _partes_armario(v, MADEIRA, MADEIRA_ESCURA);
    // Masking with 3 drops the 4 of the low piece, so variants 2 and 6 both turn about.
    graus = (v & 3) == 2 ? 180.0f : 0.0f;
  } else if (tipo == "caixote") {
    partes = _partes_caixote(v, MADEIRA, MADEIRA_ESCURA);
    // Crates stand slightly askew: -25, -2 or 21 degrees for variants 0 to 2. Chests below get -12
    // or 13.
    graus = 23.0f * float(v) - 25.0f;
  } else {
    partes = _partes_bau(MADEIRA, MADEIRA_ESCURA);
    graus = 25.0f * float(v) - 12.0f;
  }
  auto mesh = std::make_shared<eng::ArrayMesh>();
  _add_vc(*mesh, partes, _mat_vc(), glm::radians(graus));
  const ParteMalha sombra = SombraContato::parte(0.5f, 0.8f);
  // Copies the arrays before raising them, so the shadow part's own mesh stays as it was. The lift
  // goes into the vertices because a surface has no transform of its own. Added after the
  // furniture, the shadow does not take its turn.
  eng::SurfaceArrays a = sombra.m->surface_arrays(0);
  for (Vec3& p : a.positions) p.y += sombra.y;
  mesh->add_surface(std::move(a), sombra.mat);
  return mesh;
}
