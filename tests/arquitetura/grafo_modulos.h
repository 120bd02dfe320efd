#pragma once
// The module graph as the code states it: the include lines of engine/ and src/ and each module
// folder's CMakeLists, checked against a table of allowed edges. tests/, tools/ and bench/ sit
// above every module and may include any of them; no module includes them.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace grafo {

// A module ("engine/render", "src/combat") and the modules it may include and link directly;
// whatever those reach may be used as well.
using Tabela = std::map<std::string, std::set<std::string>>;
using Grafo = std::map<std::string, std::set<std::string>>;

// The module of a path relative to the tree ("src/hud/x.cpp" -> "src/hud"); "" outside
// engine/ and src/.
std::string modulo_de(const std::string& caminho);

// Every module reached from `de` through the graph, `de` left out unless a cycle comes back.
std::set<std::string> alcance(const Grafo& g, const std::string& de);

// One cycle per edge that closes one, each written "a -> b -> a"; none for a graph without
// cycles.
std::vector<std::string> ciclos(const Grafo& g);

// What the tree at `raiz` breaks, one line each, naming the file (and line) at fault; empty when
// the code follows the table.
std::vector<std::string> problemas(const std::filesystem::path& raiz, const Tabela& permitidas);

}  // namespace grafo
