// The rigged-crowd benchmark started by "--rig_multidao=N".
#include <cstdlib>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/medidor_rig.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"

// Returns -1 before touching v when the option is absent, and 0 or more otherwise. Text that atoi
// can't read and negative numbers both become 0, so the line is still printed and the meter still
// added, with no figures.
int RigPersonagem::multidao_se_pedido(const std::vector<std::string>& args, const VizinhosMultidao& v) {
  const auto pedido = eng::Args::value(args, "--rig_multidao=");
  if (!pedido) return -1;
  const int n = std::max(0, std::atoi(pedido->c_str()));
  int feitos = 0, rigados = 0;
  for (int r = 2; r <= 11; ++r)
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy) {
        const eng::Vec3i t = v.heroi + eng::Vec3i(dx, dy, 0);
        // The larger offset must equal r, so a tile belongs to one ring and is tried once. An even
        // dx + dy leaves 4r tiles in ring r, so rings 2 to 11 hold at most 4 * 65 = 260 figures.
        if (feitos >= n || std::max(std::abs(dx), std::abs(dy)) != r || (dx + dy) % 2 != 0 || !v.andavel(t.x, t.y, t.z))
          continue;
        auto b = std::make_unique<BonecoVesk>();
        b->rig_papel = "bot";
        b->setup(eng::format("Bot_%d", feitos), "humanoid", eng::Color(0.3f, 0.6f, 0.3f), eng::Color(0.3f, 0.25f, 0.2f),
                 true, false, std::string(BonecoVesk::VOCATIONS[size_t(feitos % 5)]), 1, 100);
        b->set_position(v.mundo(t.x, t.y, t.z));
        b->face_dir(float(-dx), float(-dy));
        if (feitos % 2 == 0) {
          b->walking = true;
          b->vel_fixa = 1.4f;
        }
        // Asked before the move below, which leaves b empty.
        rigados += b->usa_rig() ? 1 : 0;
        v.atores->add_child(std::move(b));
        ++feitos;
      }
  eng::print_line(eng::format("RIG_MULTIDAO n=%d rigados=%d (chave personagens=%s)", feitos, rigados,
                              ModelosGlb::personagens ? "true" : "false"));
  v.raiz->add_child(std::make_unique<MedidorRig>(v.ligar_medicao, v.medir));
  return feitos;
}
