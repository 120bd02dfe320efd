/*
 * Gives the layout code compile-time names for the ids it places, some as literals and some as
 * aliases of constants in ids_mapa, which change along with that header. All are plain ints, so
 * the compiler cannot tell a ground from an item: passing one where the other is meant still
 * builds.
 */
#pragma once
// Ids of the definition tables that the layout code places by name; those the map editor
// puts down come from its palette's table.
#include "src/world/ids_mapa.h"

namespace ilha::id {

// Grounds.
constexpr int GRAMA = 4526, TERRA = 351, AREIA = 231, PEDRA = 4515, CAVERNA = 354, MADEIRA = 405,
              MARMORE = ids_mapa::MARMORE, AGUA = ids_mapa::AGUA, LAVA = 598, ROCHA = ids_mapa::ROCHA,
              GRAMA_EDITOR = 4609, GRAMA_NOVA = ids_mapa::GRAMA;
constexpr int MONTE = 468, BURACO = 469, ROPE_SPOT = 384;
// Obra lays ESCADA_DESCE as the ground of a tile, not as an item on it, so laying another ground
// there afterwards removes the stair.
constexpr int ESCADA_DESCE = 459, ALCAPAO = 8276, RAMPA = 6127;

// Walls, doors, stairs.
constexpr int PAREDE_PEDRA = 1026, PAREDE_TIJOLO = ids_mapa::PAREDE_TIJOLO, PAREDE_MADEIRA = 1028;
// The numbers do not encode the state: 1210 and 1213 are the open ones, one even and one odd, and
// 1211 lies between the two pairs. Compare against the names and not by arithmetic.
constexpr int PORTA = 1209, PORTA_ABERTA = 1210, PORTA_TRANCADA = 1212, PORTA_TRANCADA_ABERTA = 1213,
              PORTA_DESTRANCADA = 1211;
constexpr int PORTAO = 5108, PORTAO_ABERTO = 5109;
// The two ways up are items, unlike ESCADA_DESCE: Obra::escada_acima puts down ESCADARIA_SOBE and
// Obra::escada_abaixo puts ESCADA_SOBE on the lower floor. Clearing a tile's items therefore takes
// its way up away.
constexpr int ARCO = 3479, GRADE = ids_mapa::BUEIRO, ESCADA_MAO = ids_mapa::ESCADA_MAO, ESCADARIA_SOBE = 5259,
              ESCADA_SOBE = 1946, CAIXAO_ESCADA = 7524, TAMPA_BURACO = 8269;

// Scenery.
constexpr int ARVORE = ids_mapa::ARVORE, BETULA = 8313, BANANEIRA = 2708, ARBUSTO = ids_mapa::ARBUSTO, ROCHEDO = 1356,
              PEDREGULHO = 1285, COLUNA = 1515, PILAR_PEDRA = 6986, CERCA = 1617, MESA = 7937, BARRIL = 1770,
              TOCHA = 2052, BAU = 1740, CAIXOTE = 1741, CAIXOTE_2 = 1739, LIVRO = 1960,
              PLACA = 1815, PLACA_POSTE = 1429, BANCADA = 3469, VASO = 2811, TUFO = 6219, ALAVANCA = 1945,
              POSTE = 1480, POCO = 1368, LAPIDE = 1407, ALTAR = 2608, BANCO_PRACA = 1662,
              COCHO = 1775, FORNO = 1786, TINTEIRO = 2600, CAIXAO = 1415, COGUMELO_GRANDE = 4174,
              CERCA_ENERGIA = 5071, BALAUSTRADA = 1524, BRASEIRO = 1481, CAMA_CABECA = 1754,
              CAMA_PE = 1755, TAPETE = 1794, MO = 1381, TRILHO = 7121, CRISTAL = 2352,
              TEIA = 1906, OSSOS = 2229, PALICADA = 3508, MASTRO = 1277, TENDA = 7605,
              BARCO_BOIA = 7575, LINHA_BOIA = 7576, PALHA = 5485, BALDE = 2005, FURO = 8250,
              LIXEIRA = 1777, SUPORTE_ARMAS = 5852, ESTANDARTE = 10386, TAPECARIA = 1812,
              LAMPIAO = 3743, RODA_AGUA = 5424, BASE_PEDRA = 6851, CONTRAFORTE = 1215,
              PAREDE_LAVA = 1196, PAREDE_FOGO = 5061, OVO_ARANHA = 7536, CASULO = 7554,
              CASCALHO = 1950;
constexpr int GUARDA_ROUPA = 1710, ESTANTE = 1718;
constexpr int TRIGO = 2694;
constexpr int CORRIMAO_N = 11880, CORRIMAO_S = 11885, CORRIMAO_O = 11865, CORRIMAO_L = 11881;

// Magic fields.
constexpr int CAMPO_FOGO = 1492, CAMPO_FOGO_MEDIO = 1493, CAMPO_BRASAS = 1494,
              CAMPO_ENERGIA = 1495, CAMPO_VENENO = 1496, CAMPO_SEARING = 1506;

}  // namespace ilha::id
