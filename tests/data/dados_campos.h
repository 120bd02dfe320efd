#pragma once
#include <map>

// Field id -> whether stepping on it harms, from data/items.xml.
std::map<int, bool> campos();
