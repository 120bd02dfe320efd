/*
 * Builds the game's models from in-code tables of looks and writes them as GLB files, with JSON
 * indexes that tell a reader where each file is and how the body measures. One table describes
 * humanoids and the other creatures; a creature's type number decides whether its humanoid looks
 * or its body measures are used. The writing run goes through static pieces, still creatures,
 * rigged characters and rigged creatures in turn, each step saving its files and adding entries to
 * one of two shared dictionaries. Those dictionaries are written last, since they are complete
 * only after the steps have run, followed by the equipment attachment tables.
 */
#include "tools/models/catalogo_modelos.h"

#include <cmath>
#include <fstream>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "tools/models/pecas_estaticas.h"

namespace modelos {

namespace {

// Unpacks 0xRRGGBB into channels from 0 to 1; 0x8A6A48 gives 138/255, or about 0.541, for red.
// Bits above the lowest 24 are ignored.
glm::vec3 hex(uint32_t c) { return {float((c >> 16) & 255) / 255.0f, float((c >> 8) & 255) / 255.0f, float(c & 255) / 255.0f}; }

// Four decimals are kept for the indexes. Widening to double before the rounding keeps float noise
// out of the JSON: -0.07f * 0.95f is stored as -0.0665.
double r4(float v) { return std::round(double(v) * 10000.0) / 10000.0; }
eng::Array lista(const glm::vec3& v) { return eng::Array{r4(v.x), r4(v.y), r4(v.z)}; }

// The sRGB transfer curve, from linear to encoded: 0.5 becomes about 0.735. Zero and negative
// input take the straight branch, so pow never gets a negative base.
float canal_srgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

// A palette texture: each distinct vertex colour gets an 8-pixel cell with a little grain,
// and its vertices the cell's centre, so a textured body keeps its colours.
Textura paleta(MalhaGerada& m) {
  // cores holds the distinct colours in order of first appearance; celula gets one entry per
  // vertex, in the order of m.lista().
  std::vector<glm::vec4> cores;
  std::vector<int> celula;
  for (const Vertice& v : m.lista()) {
    int k = -1;
    // Colours match when all four channels, alpha included, differ by less than 0.0001.
    for (size_t i = 0; i < cores.size(); ++i)
      if (glm::all(glm::lessThan(glm::abs(cores[i] - v.cor), glm::vec4(1e-4f)))) k = int(i);
    // The 64 by 64 texture has room for 8 by 8 cells, so a 65th distinct colour gets no cell of
    // its own and its vertices fall back to cell 0.
    if (k < 0 && cores.size() < 64) {
      cores.push_back(v.cor);
      k = int(cores.size()) - 1;
    }
    celula.push_back(k < 0 ? 0 : k);
  }
  Textura t;
  t.lado = 64;
  // Filling with 255 also sets alpha to opaque, because the loop below writes only the first three
  // channels.
  t.rgba.assign(64 * 64 * 4, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Cells are numbered row by row: pixel x 20, y 9 lies in column 2 of row 1, which is cell
      // 10. Cells past the last colour are filled with mid grey.
      size_t k = size_t((y / 8) * 8 + x / 8);
      glm::vec4 c = k < cores.size() ? cores[k] : glm::vec4(0.5f);
      // A hash of the pixel position replaces a random generator, so the same mesh gives the same
      // texture on each run. Unsigned overflow wraps by definition.
      uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
      // The remainder runs from 0 to 96, giving a factor from 0.92 to 1.08. Bright channels can
      // thus pass 1, hence the clamp before the conversion to a byte.
      float grao = 0.92f + 0.16f * float(h % 97u) / 96.0f;
      for (int ch = 0; ch < 3; ++ch)
        t.rgba[size_t((y * 64 + x) * 4 + ch)] = uint8_t(std::clamp(canal_srgb(c[ch]) * grao, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  // Pairs the nth vertex visited with the nth entry of celula, so deformar has to visit the
  // vertices in the order lista() gave them.
  size_t i = 0;
  m.deformar(0, [&](Vertice& v) {
    int k = celula[i++];
    // Cell 10 gives u = (2 * 8 + 4) / 64 = 0.3125 and v = (1 * 8 + 4) / 64 = 0.1875. Four pixels
    // from the cell's edges, the sample stays clear of neighbouring colours.
    v.uv = {(float(k % 8) * 8.0f + 4.0f) / 64.0f, (float(k / 8) * 8.0f + 4.0f) / 64.0f};
  });
  return t;
}

eng::Dict medidas_rig(const Medidas& m, const std::string& arquivo) {
  eng::Dict d;
  d.set("arquivo", arquivo);
  d.set("altura", r4(m.altura));
  d.set("pe_y", r4(m.pe_y));
  d.set("cabeca_raio", r4(m.cabeca_raio));
  d.set("cabeca_centro", lista(m.cabeca_centro));
  d.set("aabb_min", lista(m.aabb_min));
  d.set("aabb_max", lista(m.aabb_max));
  // The middle of the box on the ground plane, taken from the unrounded bounds and rounded once.
  d.set("centro_xz", eng::Array{r4((m.aabb_min.x + m.aabb_max.x) * 0.5f), r4((m.aabb_min.z + m.aabb_max.z) * 0.5f)});
  d.set("vel_walk", r4(m.vel_walk));
  d.set("vel_run", r4(m.vel_run));
  return d;
}

// The common start of both tables' humanoid looks. Fields not set here keep Aparencia's defaults;
// feminino also changes the scale and hair colour, so callers adjust fields after this call.
Aparencia ap(uint32_t tronco, uint32_t pernas, Aparencia::Roupa roupa, bool feminino) {
  Aparencia a;
  a.tronco = hex(tronco);
  a.pernas = hex(pernas);
  a.roupa = roupa;
  a.feminino = feminino;
  if (feminino) {
    a.escala = 0.95f;
    a.cabelo = hex(0x6A3A1A);
  }
  return a;
}

}  // namespace

// A type number missing from the creature table counts as a quadruped, so it is built from forma.
criaturas::Corpo CriaturaDef::corpo() const {
  const criaturas::TipoCriatura* t = criaturas::tipo(tipo);
  return t ? criaturas::corpo(*t) : criaturas::Corpo::Quadrupede;
}

// Works on a copy, leaving the shared table untouched. Any body other than serpent or flyer
// becomes a quadruped, bipeds too, so callers test humanoide() first.
FormaCriatura CriaturaDef::forma_do_corpo() const {
  using T = FormaCriatura::Tipo;
  FormaCriatura f = forma;
  f.tipo = corpo() == criaturas::Corpo::Serpente ? T::Serpente : corpo() == criaturas::Corpo::Voador ? T::Voa : T::Quadrupede;
  return f;
}

// Built once, on the first call. The keys serve as file names and index ids, and the heroi_ prefix
// decides in personagens() whether light and far variants are written.
const std::map<std::string, Aparencia>& CatalogoModelos::HUMANOIDES() {
  using R = Aparencia::Roupa;
  static const std::map<std::string, Aparencia> t = [] {
    std::map<std::string, Aparencia> m;
    m["heroi_novato"] = ap(0x8A6A48, 0x5A4A3A, R::Tunica, false);
    m["heroi_knight"] = ap(0x9AA0A8, 0x5A5A60, R::Armadura, false);
    m["heroi_knight"].elmo = true;
    m["heroi_knight"].detalhe = hex(0xB0B4BC);
    m["heroi_paladin"] = ap(0xC8C8D0, 0x6A5A40, R::Armadura, false);
    m["heroi_paladin"].detalhe = hex(0xD8B040);
    m["heroi_druid"] = ap(0x4A7A3A, 0x3A5A2A, R::Manto, false);
    m["heroi_druid"].detalhe = hex(0x8A6A30);
    m["heroi_sorcerer"] = ap(0x4A2A7A, 0x2A1A4A, R::Manto, false);
    m["heroi_sorcerer"].chapeu = true;
    for (const char* s : {"m", "f"}) {
      // Each outfit is entered twice, as _m and _f. The hunter's hood and the knight's helmet go
      // only to the _m entry, while the mage's hat goes to both.
      bool f = std::string(s) == "f";
      m[std::string("outfit_citizen_") + s] = ap(f ? 0xA05A6A : 0x4A6A9A, 0x5A4A3A, R::Tunica, f);
      m[std::string("outfit_hunter_") + s] = ap(0x4A6A2A, 0x5A4A2A, R::Couro, f);
      m[std::string("outfit_hunter_") + s].capuz = !f;
      m[std::string("outfit_mage_") + s] = ap(0x2A4A9A, 0x1A2A5A, R::Manto, f);
      m[std::string("outfit_mage_") + s].chapeu = true;
      m[std::string("outfit_knight_") + s] = ap(0x9A9AA4, 0x6A2A2A, R::Armadura, f);
      m[std::string("outfit_knight_") + s].elmo = !f;
      m[std::string("outfit_knight_") + s].detalhe = hex(0xA02A2A);
      m[std::string("base_humanoide_") + s] = ap(0x8A8A80, 0x6A6A60, R::Tunica, f);
    }
    return m;
  }();
  return t;
}

// Each name must be a key of HUMANOIDES(), because estaticos() looks it up with at(), which throws
// on an unknown one.
const std::vector<std::string>& CatalogoModelos::ESTATUAS() {
  static const std::vector<std::string> e = {"heroi_knight", "heroi_druid", "outfit_mage_m",
                                             "outfit_hunter_m", "base_humanoide_m", "outfit_mage_f"};
  return e;
}

// quad and cobra fill forma, bip fills aparencia. Which half is used depends on corpo(), so the
// helper chosen for an entry has to agree with its type's body in the creature table.
const std::vector<CriaturaDef>& CatalogoModelos::CRIATURAS() {
  using R = Aparencia::Roupa;
  static const std::vector<CriaturaDef> t = [] {
    std::vector<CriaturaDef> v;
    auto quad = [&](int tipo, uint32_t cor, float comp, float pernas, float gross, float cab, float pesc) {
      CriaturaDef d;
      d.tipo = tipo;
      d.forma.cor = hex(cor);
      d.forma.cor2 = hex(cor) * 0.65f;
      d.forma.comprimento = comp;
      d.forma.pernas = pernas;
      d.forma.grossura = gross;
      d.forma.cabeca = cab;
      d.forma.pescoco = pesc;
      v.push_back(d);
      // The pointer is valid only until the next push_back, which may move the vector's storage.
      // Finish adjusting an entry before adding another.
      return &v.back();
    };
    auto bip = [&](int tipo, uint32_t pele, uint32_t tronco, R roupa, float escala, float largura) {
      CriaturaDef d;
      d.tipo = tipo;
      d.aparencia = ap(tronco, tronco, roupa, false);
      d.aparencia.pele = hex(pele);
      // Replaces the leg colour given to ap() with the torso colour at 70 percent, so the legs
      // read darker than the body.
      d.aparencia.pernas = hex(tronco) * 0.7f;
      d.aparencia.escala = escala;
      d.aparencia.largura = largura;
      d.aparencia.sem_cabelo = true;
      d.aparencia.olhos = glm::vec3(0.9f, 0.75f, 0.2f);
      v.push_back(d);
      return &v.back();
    };
    auto cobra = [&](int tipo, uint32_t cor, float comp, float raio, float cab) {
      CriaturaDef d;
      d.tipo = tipo;
      d.forma.cor = hex(cor);
      d.forma.cor2 = hex(cor) * 0.7f + glm::vec3(0.1f, 0.1f, 0.0f);
      d.forma.comprimento = comp;
      // For a serpent, pernas carries the body's radius: 0.06 for type 307 and 0.09 for 313.
      d.forma.pernas = raio;
      d.forma.cabeca = cab;
      v.push_back(d);
    };
    CriaturaDef morcego;
    morcego.tipo = 301;
    morcego.forma.cor = hex(0x3A3040);
    morcego.forma.cor2 = hex(0x2A2030);
    morcego.forma.grossura = 0.13f;
    morcego.forma.pernas = 0.9f;
    morcego.forma.cabeca = 0.08f;
    v.push_back(morcego);
    bip(302, 0x5A7040, 0x5A4A30, R::Couro, 1.25f, 1.35f);
    quad(303, 0x7A7A80, 1.0f, 0.5f, 0.2f, 0.13f, 0.25f);
    quad(304, 0xF0F0E8, 0.8f, 0.4f, 0.24f, 0.12f, 0.2f)->forma.la = true;
    quad(305, 0x6A4A30, 0.9f, 0.38f, 0.26f, 0.15f, 0.15f)->forma.chifres = true;
    auto* aranha = quad(306, 0x2A2A2A, 0.6f, 0.35f, 0.22f, 0.12f, 0.08f);
    aranha->forma.pares_pernas = 4;
    aranha->forma.cauda = false;
    cobra(307, 0x5A7A30, 1.6f, 0.06f, 0.07f);
    quad(308, 0x5A3A20, 1.3f, 0.55f, 0.38f, 0.2f, 0.2f);
    quad(309, 0x7A6A5A, 0.45f, 0.16f, 0.1f, 0.07f, 0.08f);
    quad(310, 0x6A6458, 0.7f, 0.3f, 0.16f, 0.12f, 0.1f);
    quad(311, 0xA07040, 1.1f, 0.75f, 0.24f, 0.13f, 0.45f)->forma.galhada = true;
    auto* esq = bip(312, 0xE0D8C0, 0xE0D8C0, R::Ossos, 1.0f, 1.0f);
    esq->aparencia.olhos = glm::vec3(0.1f, 0.05f, 0.05f);
    cobra(313, 0x3A5A4A, 2.4f, 0.09f, 0.1f);
    bip(314, 0x4A6A3A, 0x5A5A5A, R::Armadura, 1.08f, 1.2f);
    auto* esc = quad(315, 0x8A5A20, 0.8f, 0.25f, 0.18f, 0.1f, 0.08f);
    esc->forma.pares_pernas = 4;
    esc->forma.pinca = true;
    bip(316, 0x4A3A5A, 0x3A2A4A, R::Couro, 1.3f, 1.4f)->aparencia.chifres = true;
    quad(317, 0x6A3A2A, 1.3f, 0.7f, 0.34f, 0.2f, 0.25f)->forma.chifres = true;
    auto* verme = quad(318, 0x8A7A6A, 1.2f, 0.3f, 0.25f, 0.16f, 0.12f);
    verme->forma.pares_pernas = 3;
    verme->forma.cauda = false;
    quad(319, 0x2A4A3A, 0.6f, 0.2f, 0.2f, 0.1f, 0.06f)->forma.pares_pernas = 3;
    quad(320, 0x5A4A3A, 0.8f, 0.3f, 0.18f, 0.11f, 0.12f);
    auto* harpia = bip(321, 0xC09070, 0x8A7A5A, R::Couro, 0.95f, 0.95f);
    harpia->aparencia.asas = true;
    // Set directly rather than through ap(), so the harpy keeps the scale given to bip and the
    // default hair colour.
    harpia->aparencia.feminino = true;
    harpia->aparencia.sem_cabelo = false;
    auto* cult = bip(322, 0xB08870, 0x3A1A3A, R::Manto, 1.0f, 1.0f);
    cult->aparencia.capuz = true;
    bip(323, 0x6A7A5A, 0x4A4A3A, R::Tunica, 1.0f, 1.0f);
    bip(324, 0x8A8A88, 0x7A7A78, R::Pedra, 1.35f, 1.5f);
    auto* drag = bip(325, 0xA02A1A, 0x802010, R::Couro, 1.2f, 1.2f);
    drag->aparencia.chifres = true;
    drag->aparencia.asas = true;
    auto* fant = bip(326, 0xC0D0E0, 0xC0D0E0, R::Veu, 1.0f, 1.0f);
    fant->aparencia.capuz = true;
    fant->aparencia.olhos = glm::vec3(0.2f, 0.3f, 0.9f);
    auto* vorr = bip(350, 0xC09878, 0x5C407A, R::Manto, 1.0f, 1.0f);
    vorr->aparencia.chapeu = true;
    return v;
  }();
  return t;
}

bool CatalogoModelos::salvar(const std::string& rel, const std::vector<unsigned char>& bytes) {
  // The range constructor keeps zero bytes, so binary data is not cut at the first one.
  return salvar_texto(rel, std::string(bytes.begin(), bytes.end()));
}

bool CatalogoModelos::salvar_texto(const std::string& rel, const std::string& texto) {
  // Counted before the write, so arquivos() includes files that failed.
  ++arquivos_;
  return eng::files::write_text(raiz_ + "/" + rel, texto);
}

bool CatalogoModelos::estaticos(eng::Dict& indice) {
  bool ok = true;
  for (const std::string& id : PecasEstaticas::MAPA()) {
    std::string rel = "assets/models/mapa/" + id + ".glb";
    // With &= the save runs even after an earlier failure, so one bad file does not stop the loop.
    ok &= salvar(rel, EscritorGlb{}.gravar(PecasEstaticas::peca(id), id));
    indice.set(id, eng::Dict{{"categoria", "cenario"}, {"arquivo", rel}});
  }
  for (const std::string& id : ESTATUAS()) {
    std::string rel = "assets/models/mapa/estatua_" + id + ".glb";
    ok &= salvar(rel, EscritorGlb{}.gravar(Humanoide(HUMANOIDES().at(id)).corpo(false), id));
    // The file name has the estatua_ prefix but the index key does not. All categories share this
    // one dictionary, so ids must differ between them.
    indice.set(id, eng::Dict{{"categoria", "estatuas"}, {"arquivo", rel}});
  }
  for (const std::string& id : PecasEstaticas::ITENS()) {
    std::string rel = "assets/models/itens/" + id + ".glb";
    EscritorGlb e;
    e.aspereza = 0.55f;
    ok &= salvar(rel, e.gravar(PecasEstaticas::peca(id), id));
    indice.set(id, eng::Dict{{"categoria", "itens"}, {"arquivo", rel}});
  }
  return ok;
}

bool CatalogoModelos::monstros(eng::Dict& indice) {
  bool ok = true;
  for (const CriaturaDef& c : CRIATURAS()) {
    MalhaGerada m = c.humanoide() ? Humanoide(c.aparencia).corpo(true) : Criatura(c.forma_do_corpo()).corpo();
    EscritorGlb e;
    // Must come before gravar(), as it also rewrites the mesh's texture coordinates to point into
    // the palette.
    e.textura = paleta(m);
    e.aspereza = 0.8f;
    std::string id = std::to_string(c.tipo), rel = "assets/models/monstros/" + id + ".glb";
    ok &= salvar(rel, e.gravar(m, "monstro_" + id));
    glm::vec3 mn, mx;
    m.min_max(mn, mx);
    indice.set(id, eng::Dict{{"categoria", "monstros"}, {"arquivo", rel}, {"aabb_min", lista(mn)}, {"aabb_max", lista(mx)}});
  }
  return ok;
}

bool CatalogoModelos::personagens(eng::Dict& rig) {
  bool ok = true;
  for (const auto& [id, aparencia] : HUMANOIDES()) {
    Humanoide h(aparencia);
    EscritorGlb e;
    e.ossos = h.ossos();
    e.clipes = h.clipes(false);
    MalhaGerada corpo = h.corpo(true);
    std::string rel = "assets/models/personagens/" + id + ".glb";
    ok &= salvar(rel, e.gravar(corpo, id));
    rig.set(id, medidas_rig(h.medir(corpo), rel));
    // Heroes get only the full model; the other ids go on to the two lighter files.
    if (id.rfind("heroi_", 0) == 0) continue;
    // The crowd's light variant: no finger geometry (the bones stay) and a still far mesh.
    MalhaGerada leve = h.corpo(false);
    std::string rel_leve = "assets/models/personagens/" + id + "_npc.glb";
    std::string rel_longe = "assets/models/personagens/longe/" + id + ".glb";
    // Reusing e gives the light body the same bones and clips; the far mesh below uses a fresh
    // writer and so has neither.
    ok &= salvar(rel_leve, e.gravar(leve, id + "_npc"));
    ok &= salvar(rel_longe, EscritorGlb{}.gravar(leve, id + "_longe"));
    eng::Dict d = medidas_rig(h.medir(leve), rel_leve);
    d.set("longe", rel_longe);
    rig.set(id + "_npc", d);
  }
  return ok;
}

bool CatalogoModelos::criaturas(eng::Dict& rig) {
  bool ok = true;
  for (const CriaturaDef& c : CRIATURAS()) {
    std::string id = std::to_string(c.tipo) + "_npc", rel = "assets/models/criaturas/" + id + ".glb";
    EscritorGlb e;
    MalhaGerada corpo;
    Medidas m;
    if (c.humanoide()) {
      Humanoide h(c.aparencia);
      e.ossos = h.ossos();
      e.clipes = h.clipes(true);
      corpo = h.corpo(true);
      m = h.medir(corpo);
    } else {
      Criatura k(c.forma_do_corpo());
      e.ossos = k.ossos();
      e.clipes = k.clipes(c.quadrupede());
      corpo = k.corpo();
      m = k.medir(corpo);
    }
    ok &= salvar(rel, e.gravar(corpo, id));
    eng::Dict d = medidas_rig(m, rel);
    // The bare type number, equal to the key monstros() uses, while this entry's own key ends in
    // _npc.
    d.set("id", std::to_string(c.tipo));
    // Body marks are written only when true, so a reader has to take a missing key as false.
    if (c.quadrupede()) d.set("quadrupede", true);
    if (c.corpo() == criaturas::Corpo::Serpente) {
      d.set("serpente", true);
      d.set("duracao_walk", r4(Criatura(c.forma_do_corpo()).duracao_walk()));
    }
    if (c.corpo() == criaturas::Corpo::Voador) d.set("voa", true);
    rig.set(id, d);
  }
  return ok;
}

// Grips in the hand bone's space: the fingers point down the bone's -y; a weapon's blade (its
// +y) points forward, a shield faces out of the hand.
eng::Dict CatalogoModelos::equip_empunhadura() const {
  eng::Dict modelos;
  for (const auto& [id, a] : HUMANOIDES()) {
    float e = a.escala;
    eng::Dict d;
    // X, Y and Z give the item's axes in bone space, and Z is the cross product of X and Y, so the
    // item is turned but not mirrored. The grip point scales with the body: at 0.95 it sits at
    // -0.0665.
    d.set("mao_direita", eng::Dict{{"X", eng::Array{1, 0, 0}}, {"Y", eng::Array{0, 0, 1}}, {"Z", eng::Array{0, -1, 0}},
                                   {"ponto", eng::Array{0.0, r4(-0.07f * e), 0.0}}, {"escala", 1.0}});
    d.set("mao_esquerda", eng::Dict{{"X", eng::Array{0, 0, -1}}, {"Y", eng::Array{0, 1, 0}}, {"Z", eng::Array{1, 0, 0}},
                                    {"ponto", eng::Array{r4(0.04f * e), r4(-0.07f * e), 0.0}}, {"escala", 1.0}});
    modelos.set(id, d);
    modelos.set(id + "_npc", d);
  }
  return eng::Dict{{"modelos", modelos}};
}

eng::Dict CatalogoModelos::equip_encaixes() const {
  eng::Dict modelos;
  const eng::Array X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  for (const auto& [id, a] : HUMANOIDES()) {
    eng::Dict d;
    d.set("Head", eng::Dict{{"X", X}, {"Y", Y}, {"Z", Z}, {"ponto", eng::Array{0, 0, 0}}, {"escala", 1.0}});
    // Axes match the bone's, so only the offset matters. The two spine points lie on opposite
    // sides along z: at scale 0.95, 0.114 here and -0.095 for Spine2.
    d.set("Spine1", eng::Dict{{"X", X}, {"Y", Y}, {"Z", Z}, {"ponto", eng::Array{0.0, 0.0, r4(0.12f * a.escala)}}, {"escala", 1.0}});
    d.set("Spine2", eng::Dict{{"X", X}, {"Y", Y}, {"Z", Z}, {"ponto", eng::Array{0.0, 0.0, r4(-0.1f * a.escala)}}, {"escala", 1.0}});
    modelos.set(id, d);
    modelos.set(id + "_npc", d);
  }
  return eng::Dict{{"modelos", modelos}};
}

bool CatalogoModelos::gravar() {
  eng::Dict indice, rig;
  // The && skips the remaining steps once one reports a failure. The four JSON files below are
  // still written, with whatever entries were gathered by then.
  bool ok = estaticos(indice) && monstros(indice) && personagens(rig) && criaturas(rig);
  ok &= salvar_texto("assets/models/modelos.json", eng::json::write(indice, "\t") + "\n");
  ok &= salvar_texto("assets/models/personagens_rig.json", eng::json::write(rig, "\t") + "\n");
  ok &= salvar_texto("assets/models/equip/empunhadura.json", eng::json::write(equip_empunhadura(), "\t") + "\n");
  ok &= salvar_texto("assets/models/equip/encaixes.json", eng::json::write(equip_encaixes(), "\t") + "\n");
  return ok;
}

}  // namespace modelos
