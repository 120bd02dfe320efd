#pragma once
// The key a scenery piece is bucketed and cached by: "<corpo>[|<giro>][@<regiao>]". The body
// names one shared mesh ("door", "flor#3", "wall_wood:r:1", "glb:..."), the yaw in degrees
// turns each instance, and the region keeps the instances of one 16-tile block together. The
// draw report, the node names and the mesh cache read these texts as they stand, so the
// grammar lives here alone.
#include <optional>
#include <string>
#include <string_view>

struct ChavePeca {
  std::string corpo;
  std::optional<int> giro;
  std::string regiao;

  std::string texto() const;
  static ChavePeca ler(std::string_view chave);
  // A key without yaw and region, the kind the mesh dispatch takes.
  static bool so_corpo(std::string_view chave);

  // A body with a numbered variant: "nome#n".
  static std::string com_variante(std::string_view nome, int n);
  // The name of a body before its variant ("#n") or its fields (":a:b").
  static std::string nome(std::string_view corpo);
  // The leading number after the body's "#", or else after its first ":"; 0 without one.
  static int variante(std::string_view corpo);
};
