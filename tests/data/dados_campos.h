#pragma once
#include <map>
#include <string>

// A magic field of data/items.xml as the interactive world reads it.
struct CampoLido {
  std::string tipo;
  int inicial = 0, dano = 0, count = 1, start = 0;
  double intervalo = 0;
  bool fere = false;
};

// Field id -> its definition, from data/items.xml.
std::map<int, CampoLido> campos();
