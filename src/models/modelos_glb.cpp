// The catalogue's map side: item table, activity and map keys.
#include "src/models/modelos_glb.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "src/models/chave_peca.h"

namespace {

// Both ends belong to the range, so a single id is written with de equal to ate.
struct Faixa {
  int64_t de, ate;
};

// A later call overwrites ids set by an earlier one, so the order matters if ranges overlap.
void por(std::map<int64_t, std::string>& t, const std::string& modelo,
         std::initializer_list<Faixa> faixas) {
  for (const Faixa& f : faixas) {
    for (int64_t i = f.de; i <= f.ate; ++i) t[i] = modelo;
  }
}

std::map<int64_t, std::string> montar_item_modelo() {
  std::map<int64_t, std::string> t;
  por(t, "1385", {{1385, 1385}});
  por(t, "1738", {{1738, 1738}});
  por(t, "1740", {{1740, 1740}});
  por(t, "1945", {{1945, 1945}, {10029, 10029}});
  por(t, "1946", {{1946, 1946}});
  por(t, "2767", {{2767, 2767}});
  por(t, "2785", {{2785, 2785}});
  por(t, "prop_mesa", {{1603, 1613}, {1615, 1616}, {1619, 1631}, {10967, 10970}, {12291, 12291}});
  por(t, "prop_balcao", {{1642, 1645}, {15820, 15823}, {19665, 19665}});
  por(t, "prop_cadeira", {{1650, 1653}, {11934, 11934}});
  por(t, "prop_bigorna", {{2555, 2555}});
  por(t, "prop_placa", {{1429, 1434}, {5334, 5334}, {5344, 5344}, {5349, 5349}, {5356, 5356},
                        {5363, 5363}, {5383, 5383}, {13922, 13922}});
  por(t, "prop_pilar_pedra", {{6986, 6986}});
  por(t, "prop_fogueira", {{1422, 1428}});
  por(t, "heroi_knight", {{1444, 1444}, {8836, 8837}});
  por(t, "heroi_druid", {{8422, 8422}});
  por(t, "outfit_mage_m", {{8834, 8835}});
  por(t, "outfit_mage_f", {{1448, 1448}});
  por(t, "base_humanoide_m", {{8779, 8779}});
  por(t, "prop_rocha_1", {{1285, 1292}, {1303, 1303}});
  por(t, "prop_rocha_2", {{1304, 1305}});
  por(t, "prop_cama", {{1754, 1761}, {7813, 7820}});
  return t;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid between calls.
const std::map<int64_t, std::string>& ModelosGlb::ITEM_MODELO() {
  static const std::map<int64_t, std::string> tabela = montar_item_modelo();
  return tabela;
}

// An empty result means that no model applies. The item table goes before the material in smat,
// and h picks the variant, so the same arguments and settings give the same key.
std::string ModelosGlb::chave_mapa(int64_t iid, const std::string& smat, int forma, uint64_t h) {
  (void)forma;
  if (!ligado) return "";
  const ChavePeca peca = ChavePeca::ler(smat);
  const std::string& base = peca.corpo;
  const auto& tabela = ITEM_MODELO();
  auto it = tabela.find(iid);
  std::string modelo = it != tabela.end() ? it->second : "";
  // Bushes keep a "bush#g:" body instead of "glb:", and return before the yaw is looked at.
  if (base == "bush") {
    if (modelo.empty()) modelo = std::string(ARBUSTOS[h % 2]);
    return ativo(modelo) ? "bush#g:" + modelo : "";
  }
  if (modelo.empty()) {
    if (base == "barrel") modelo = "prop_barril";
    if (base == "treasure" || base.starts_with("enf:bau")) modelo = "1740";
  }
  if (modelo.empty() || !ativo(modelo)) return "";
  std::optional<int> giro90;
  // Only a yaw of exactly 90 is carried over; another value is dropped.
  if (peca.giro == 90) giro90 = 90;
  if (modelo == "prop_cama") {
    // The fields after the first colon are kept behind an "m": a base "x:a:b" gives
    // "glb:prop_cama:0:ma:b".
    const size_t dois = base.find(':');
    return ChavePeca{"glb:prop_cama:0:m" + (dois == std::string::npos ? "" : base.substr(dois + 1)),
                     giro90}.texto();
  }
  int giro = 0;
  // Rocks turn in quarter steps: h = 6 leaves 2, hence 180 degrees.
  if (modelo == "prop_rocha_1" || modelo == "prop_rocha_2") giro = int(h % 4) * 90;
  if (modelo == "1740" || modelo == "1738" || modelo == "prop_barril") {
    static constexpr int GIROS[4] = {-25, 0, 25, 10};
    giro = GIROS[h % 4];
  }
  const bool acesa = std::find(FOGUEIRA_ACESA.begin(), FOGUEIRA_ACESA.end(), iid) != FOGUEIRA_ACESA.end();
  // A lit fire gets its own body and returns without the yaw suffix.
  if (modelo == "prop_fogueira" && acesa) return "glb:" + modelo + ":0:acesa";
  // The turn chosen from h is part of the body, while the yaw from smat follows the bar:
  // "glb:prop_rocha_1:180|90".
  return ChavePeca{"glb:" + modelo + ":" + std::to_string(giro), giro90}.texto();
}

void ModelosGlb::contar(const std::string& id, int64_t n) { usados[id] += n; }
