/*
 * Reads the definition tables and map chunks into memory in the constructor, then answers tile
 * queries from those maps. Walking and stair queries go through _celula, which has _calcular work
 * out a tile on first use and keeps the result in _cache, so the loaded data must not change
 * afterwards. A file that fails to load leaves its data empty, hence ok() comes before the
 * queries. The queries are const but may write the cache, so calls from several threads need a
 * lock.
 */
#include "tests/data/leitor_mapa.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/core/json.h"

namespace {

eng::Dict ler_objeto(const std::string& caminho) {
  auto texto = eng::files::read_text(caminho);
  if (!texto) return {};
  auto v = eng::json::parse_value(*texto);
  return v && v->is_dict() ? v->to_dict() : eng::Dict{};
}

// Keys must be whole decimal numbers: "384" is taken, "384b" or an empty key is skipped. With
// substitui false a row already present stays.
void tabela(std::map<int, eng::Dict>& destino, const eng::Dict& fonte, bool substitui) {
  for (const auto& [k, v] : fonte) {
    char* fim = nullptr;
    long id = std::strtol(k.c_str(), &fim, 10);
    if (fim == k.c_str() || *fim || !v.is_dict()) continue;
    if (substitui || !destino.count(int(id))) destino[int(id)] = v.to_dict();
  }
}

bool escada_fixa(int id) {
  return id == 430 || id == 8580 || id == 1386 || id == 3678 || id == 5543 || id == 8599;
}

// Gives the direction when a definition names none: 1 leads down to z + 1, -1 leads up. Material
// and id decide first, then depth, so plain stairs at z 9 lead up to 8 and at z 7 down to 8.
int inferir(const std::string& m, int z, int id) {
  if (m == "grate" || m == "hole") return 1;
  if (m == "ladder" || m == "rope_spot" || id == 1386 || id == 5259 || id == 1946) return -1;
  return z > 7 ? -1 : 1;
}

}  // namespace

LeitorMapa::LeitorMapa(const std::string& raiz) {
  _mapping = ler_objeto(raiz + "/assets/data/item_mapping.json");
  _manifest = ler_objeto(raiz + "/data/map/manifest.json");
  tabela(_ground, _mapping.get_dict("ground"), true);
  tabela(_scenery, _mapping.get_dict("scenery"), true);
  tabela(_scenery, _mapping.get_dict("walls"), true);
  // Order matters: walls replace scenery rows of the same id, while items only fill ids still
  // free.
  tabela(_scenery, _mapping.get_dict("items"), false);
  for (const eng::Variant& c : _manifest.get_array("chunks")) {
    eng::Dict ck = c.to_dict();
    int z = int(ck.get_int("z", 7));
    eng::Dict rec = ler_objeto(raiz + "/data/map/" + ck.get_string("file"));
    for (const eng::Variant& t : rec.get_array("tiles")) {
      eng::Dict td = t.to_dict();
      _tiles[{int(td.get_int("x")), int(td.get_int("y")), z}] = td;
    }
  }
  _ok = !_mapping.empty() && !_manifest.empty() && !_tiles.empty();
}

eng::Dict LeitorMapa::ground_def(int id) const {
  auto it = _ground.find(id);
  return it == _ground.end() ? eng::Dict{} : it->second;
}

eng::Dict LeitorMapa::scenery_def(int id) const {
  auto it = _scenery.find(id);
  return it == _scenery.end() ? eng::Dict{} : it->second;
}

std::optional<eng::Dict> LeitorMapa::get_tile(int x, int y, int z) const {
  auto it = _tiles.find({x, y, z});
  if (it == _tiles.end()) return std::nullopt;
  return it->second;
}

LeitorMapa::Celula LeitorMapa::_calcular(int x, int y, int z) const {
  Celula c;
  auto t = get_tile(x, y, z);
  if (!t) return c;
  const eng::Variant* g = t->find("ground_id");
  bool tem_chao = g && g->is_number();
  c.anda = tem_chao;
  if (tem_chao) {
    int gid = int(g->to_int());
    eng::Dict d = ground_def(gid);
    // An id without a definition gives an empty row and so counts as walkable.
    if (!d.get_bool("walkable", true)) c.anda = false;
    if (gid == 384 || gid == 418 || gid == 8278 || d.get_string("stair_kind") == "rope_spot") {
      c = {c.anda, -1, true, "rope_spot"};
    } else if (d.get_bool("stairs") || d.get_int("floor_delta") != 0) {
      std::string m = d.get_string("material");
      c.delta = int(d.get_int("floor_delta"));
      if (c.delta == 0) c.delta = inferir(m, z, 0);
      c.uso = d.get_bool("use_only");
      c.tipo = m == "hole" ? "hole" : "stairs";
    }
  }
  // Collected over the items and applied after the loop, so a blocking item wins over a
  // ground_override wherever it stands in the list.
  bool bloqueado = false, coberto = false;
  for (const eng::Variant& v : t->get_array("items")) {
    int id = int(v.to_int());
    eng::Dict d = scenery_def(id);
    std::string m = d.get_string("material");
    if (!d.get_string("ground_override").empty()) c.anda = true;
    if (!d.get_bool("walkable", true)) bloqueado = true;
    if (d.get_bool("fecha_buraco")) coberto = true;
    if (d.get_bool("stairs") || d.get_int("floor_delta") != 0 || escada_fixa(id)) {
      c.delta = int(d.get_int("floor_delta"));
      if (c.delta == 0) c.delta = inferir(m, z, id);
      c.uso = d.get_bool("use_only") || m == "grate" || m == "ladder" || m == "rope_spot";
      if (m == "grate" || m == "ladder" || m == "rope_spot") c.tipo = m;
      else c.tipo = c.delta > 0 ? "hole" : "stairs";
    }
  }
  if (bloqueado) c.anda = false;
  // A cover closes a way down but leaves a way up.
  if (coberto && c.delta > 0) c = {c.anda, 0, false, ""};
  // An open hole at z 7 makes the walkable tile below it at z 8 a rope spot, unless that tile has
  // stairs of its own. The lookup climbs one floor at a time and ends at z 7.
  if (c.delta == 0 && z >= 8 && c.anda && get_stair_delta(x, y, z - 1) > 0) c = {c.anda, -1, true, "rope_spot"};
  if (c.delta == 0) c.uso = false, c.tipo.clear();
  return c;
}

const LeitorMapa::Celula& LeitorMapa::_celula(int x, int y, int z) const {
  auto it = _cache.find({x, y, z});
  if (it != _cache.end()) return it->second;
  Celula c = _calcular(x, y, z);
  // _calcular may itself add cells for the floors above, so the insert comes after it. The
  // reference stays valid because std::map doesn't move its elements.
  return _cache.emplace(Tile3{x, y, z}, c).first->second;
}

bool LeitorMapa::is_walkable(int x, int y, int z) const { return _celula(x, y, z).anda; }
int LeitorMapa::get_stair_delta(int x, int y, int z) const { return _celula(x, y, z).delta; }
bool LeitorMapa::is_stair_use_only(int x, int y, int z) const { return _celula(x, y, z).uso; }
std::string LeitorMapa::get_stair_kind(int x, int y, int z) const { return _celula(x, y, z).tipo; }

bool LeitorMapa::troca_ao_pisar(int x, int y, int z) const {
  return get_stair_delta(x, y, z) != 0 && !is_stair_use_only(x, y, z);
}

int LeitorMapa::ground_id(int x, int y, int z) const {
  auto t = get_tile(x, y, z);
  return t ? int(t->get_int("ground_id", 0)) : 0;
}

// The first item of a strong material wins. A weak one counts only when there is no strong one, so
// "flor" followed by "door" gives "door".
std::string LeitorMapa::scenery_material(int x, int y, int z) const {
  static const std::vector<std::string> FRACOS = {
      "trigo", "flor", "planta_brejo", "folhagem", "capim_seco", "folhas_chao", "cogumelo",
      "tapete", "teia", "ossos", "ovo_aranha", "casulo", "palha", "base_pedra", "trilho", "boia",
      "linha_boia", "estandarte", "tapecaria", "ponte_lateral"};
  auto t = get_tile(x, y, z);
  if (!t) return "";
  std::string fraco;
  for (const eng::Variant& v : t->get_array("items")) {
    std::string m = scenery_def(int(v.to_int())).get_string("material");
    if (m.empty() || m == "none") continue;
    if (std::find(FRACOS.begin(), FRACOS.end(), m) == FRACOS.end()) return m;
    if (fraco.empty()) fraco = m;
  }
  return fraco;
}

// Searches square rings outward, so a nearer ring wins over a farther one. When nothing is found
// within raio it returns a itself, which the caller has to check.
Tile3 LeitorMapa::find_nearest_walkable(Tile3 a, int raio) const {
  if (is_walkable(a.x, a.y, a.z)) return a;
  for (int r = 1; r <= raio; ++r)
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if ((std::abs(dx) == r || std::abs(dy) == r) && is_walkable(a.x + dx, a.y + dy, a.z))
          return {a.x + dx, a.y + dy, a.z};
  return a;
}

bool LeitorMapa::passavel(int x, int y, int z) const {
  if (is_walkable(x, y, z)) return true;
  auto t = get_tile(x, y, z);
  if (!t) return false;
  for (const eng::Variant& v : t->get_array("items")) {
    eng::Dict d = scenery_def(int(v.to_int()));
    // The first door on the tile settles the answer; later items aren't looked at.
    if (d.get_string("material") == "door")
      return d.get_string("porta") == "fechada" && d.has("par") && !d.get_bool("trancada");
  }
  return false;
}
