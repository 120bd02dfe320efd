#pragma once
// The ground, piece and creature ids that the map editor's palette puts down, with its button
// labels. The island builder gives these ids their meaning in the definition tables, so both
// take them from here.
#include <array>
#include <string_view>

namespace ids_mapa {

// Grounds.
inline constexpr int GRAMA = 9043, TERRA = 103, PEDRA = 724, MARMORE = 407, AGUA = 4608, AREIA = 4635,
                     MADEIRA = 9067, CAVERNA = 9022, ROCHA = 919;
// Trees, walls and pieces.
inline constexpr int ARVORE = 2700, ARBUSTO = 2767, PAREDE_PEDRA = 1025, PAREDE_TIJOLO = 1027,
                     PAREDE_MADEIRA = 903, PILAR = 3766, BUEIRO = 430, ESCADA_MAO = 1386, DEGRAU = 1385,
                     TOCHA = 2038, MESA = 1622, BARRIL = 1772, CERCA = 1516;
// Creature types.
inline constexpr int TROLL = 302, LOBO = 303, JAVALI = 305, ARANHA = 306, URSO = 308, RATO = 309,
                     RATO_CRIPTA = 310, ESQUELETO = 312, ORC = 314;

struct Entrada {
  std::string_view rotulo;
  int id;
};

inline constexpr std::array<Entrada, 9> PALETA_PISO = {{{"Grama", GRAMA}, {"Terra", TERRA}, {"Pedra", PEDRA},
                                                        {"Templo", MARMORE}, {"Agua", AGUA}, {"Areia", AREIA},
                                                        {"Madeira", MADEIRA}, {"Caverna", CAVERNA},
                                                        {"Rocha", ROCHA}}};
inline constexpr std::array<Entrada, 13> PALETA_OBJETOS = {
    {{"Arvore", ARVORE}, {"Arbusto", ARBUSTO}, {"Par.Pedra", PAREDE_PEDRA}, {"Par.Tijolo", PAREDE_TIJOLO},
     {"Par.Madeira", PAREDE_MADEIRA}, {"Pilar", PILAR}, {"Bueiro v", BUEIRO}, {"Escada ^", ESCADA_MAO},
     {"Degrau", DEGRAU}, {"Tocha", TOCHA}, {"Mesa", MESA}, {"Barril", BARRIL}, {"Cerca", CERCA}}};
inline constexpr std::array<Entrada, 9> PALETA_SPAWNS = {
    {{"Rato", RATO}, {"Rato de Cripta", RATO_CRIPTA}, {"Javali", JAVALI}, {"Lobo", LOBO}, {"Urso", URSO}, {"Troll", TROLL},
     {"Orc", ORC}, {"Esqueleto", ESQUELETO}, {"Aranha", ARANHA}}};

}  // namespace ids_mapa
