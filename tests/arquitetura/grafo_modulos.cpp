/*
 * Checks the module dependencies of a source tree against a table of allowed edges. problemas()
 * drives it: ler_inclusoes() gathers edges from quoted includes and ler_cmake() from library
 * links, both into one Leitura, and the edges are then compared with what the table reaches.
 * Findings are collected as lines of text, so one run reports many at once. Sources and CMake
 * files are matched as text with regular expressions; nothing is preprocessed or evaluated.
 */
#include "tests/arquitetura/grafo_modulos.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace grafo {

namespace fs = std::filesystem;

namespace {

// Only quoted includes match; angle brackets are left out. The backslash before the last quote
// keeps the parenthesis and quote from ending the raw string early.
const std::regex INCLUDE(R"(^\s*#\s*include\s*"([^"]+)\")");
// The arguments run to the first closing parenthesis and may span lines, since the class also
// matches newlines.
const std::regex COMANDO(R"((\w+)\s*\(([^)]*)\))");

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool comeca(const std::string& s, const std::string& prefixo) { return s.rfind(prefixo, 0) == 0; }

std::vector<std::string> palavras(const std::string& texto) {
  std::istringstream in(texto);
  std::vector<std::string> r;
  for (std::string p; in >> p;) r.push_back(p);
  return r;
}

// The text of a CMakeLists without its comments.
std::string cmake_sem_comentarios(const fs::path& arquivo) {
  std::ifstream in(arquivo);
  std::string r;
  // Without a '#', find gives npos and substr keeps the whole line. The newline is put back so
  // that words on neighbouring lines stay apart.
  for (std::string linha; std::getline(in, linha);) r += linha.substr(0, linha.find('#')) + "\n";
  return r;
}

struct Comando {
  std::string nome;
  std::vector<std::string> args;
};

std::vector<Comando> comandos(const fs::path& arquivo) {
  // The regex iterators point into this string, so it must be a named local that outlives the
  // loop.
  const std::string texto = cmake_sem_comentarios(arquivo);
  std::vector<Comando> r;
  for (std::sregex_iterator it(texto.begin(), texto.end(), COMANDO), fim; it != fim; ++it)
    r.push_back({(*it)[1], palavras((*it)[2])});
  return r;
}

// The module folders of the tree: each folder right under engine/ or src/ with a CMakeLists.
std::vector<std::string> pastas_modulo(const fs::path& raiz) {
  std::vector<std::string> r;
  for (const char* topo : {"engine", "src"}) {
    if (!fs::is_directory(raiz / topo)) continue;
    for (const auto& e : fs::directory_iterator(raiz / topo))
      if (fs::exists(e.path() / "CMakeLists.txt")) r.push_back(std::string(topo) + "/" + e.path().filename().string());
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<fs::path> fontes(const fs::path& raiz) {
  std::vector<fs::path> r;
  for (const char* topo : {"engine", "src"}) {
    if (!fs::is_directory(raiz / topo)) continue;
    for (const auto& e : fs::recursive_directory_iterator(raiz / topo)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) r.push_back(fs::relative(e.path(), raiz));
    }
  }
  // Order matters beyond the report: the first file that states an edge is the one quoted for it.
  std::sort(r.begin(), r.end());
  return r;
}

// What the two readers collect for problemas() to judge. Both of them also add findings of their
// own to the problem list.
struct Leitura {
  // Each include edge with the first place that states it.
  std::map<std::pair<std::string, std::string>, std::string> inclusoes;
  // The modules that build a library, and what their libraries link.
  std::set<std::string> com_biblioteca;
  // Maps a folder to the folders it links directly; indirect links are worked out later by
  // alcance().
  Grafo ligacoes;
  std::vector<std::string> problemas;
};

void ler_inclusoes(const fs::path& raiz, const Tabela& permitidas, Leitura& l) {
  // Remembers folders already reported, so one that the table lacks gives a single line however
  // many files it holds.
  std::set<std::string> sem_lugar;
  for (const fs::path& rel : fontes(raiz)) {
    const std::string arquivo = rel.generic_string();
    const std::string de = modulo_de(arquivo);
    if (!permitidas.count(de) && sem_lugar.insert(de).second)
      l.problemas.push_back(de + ": a module folder the table does not place");
    std::ifstream in(raiz / rel);
    int n = 0;
    for (std::string linha; std::getline(in, linha);) {
      ++n;
      std::smatch m;
      if (!std::regex_search(linha, m, INCLUDE)) continue;
      const std::string alvo = m[1];
      const std::string onde = arquivo + ":" + std::to_string(n);
      // Checked before modulo_de(), which returns an empty name for these paths and would let them
      // pass as outside headers.
      if (comeca(alvo, "tests/") || comeca(alvo, "tools/") || comeca(alvo, "bench/")) {
        l.problemas.push_back(onde + ": includes \"" + alvo + "\"; no module includes tests, tools or benchmarks");
        continue;
      }
      // A path out of the folder would hide the edge it makes.
      if (alvo.find("..") != std::string::npos) {
        l.problemas.push_back(onde + ": includes \"" + alvo + "\"; a header of another folder is named from the top");
        continue;
      }
      const std::string para = modulo_de(alvo);
      // An empty name is a header outside engine/ and src/, or one given without its folder.
      // Neither that nor an include within the same module makes an edge.
      if (para.empty() || para == de) continue;
      if (!permitidas.count(para)) {
        l.problemas.push_back(onde + ": includes \"" + alvo + "\" of " + para + ", a module the table does not place");
        continue;
      }
      // emplace leaves an existing entry alone, so the first place found stays. An include of
      // "engine/render/image.h" in a file of engine/anim gives the edge engine/anim to
      // engine/render.
      l.inclusoes.emplace(std::pair{de, para}, onde + ": includes \"" + alvo + "\"");
    }
  }
}

void ler_cmake(const fs::path& raiz, Leitura& l) {
  // Filled for the whole tree before any links are read, because a folder may link a library whose
  // folder comes later in the order.
  std::map<std::string, std::string> modulo_da_lib;
  for (const std::string& pasta : pastas_modulo(raiz))
    for (const Comando& c : comandos(raiz / pasta / "CMakeLists.txt"))
      if (c.nome == "add_library" && !c.args.empty()) {
        modulo_da_lib[c.args[0]] = pasta;
        l.com_biblioteca.insert(pasta);
      }
  for (const std::string& pasta : pastas_modulo(raiz)) {
    if (!l.com_biblioteca.count(pasta)) l.problemas.push_back(pasta + "/CMakeLists.txt: builds no library of its own");
    // Every source is named, so a file added or left behind shows in the list.
    std::set<std::string> nomeados;
    for (const Comando& c : comandos(raiz / pasta / "CMakeLists.txt")) {
      if (c.nome == "file" && !c.args.empty() && comeca(c.args[0], "GLOB"))
        l.problemas.push_back(pasta + "/CMakeLists.txt: finds its sources by a glob");
      // The target name and words such as STATIC land in the set too. They do no harm, as only
      // paths ending in .cpp are looked up.
      if (c.nome == "add_library" || c.nome == "add_executable" || c.nome == "target_sources")
        nomeados.insert(c.args.begin(), c.args.end());
    }
    std::set<std::string> fora;
    for (const auto& e : fs::recursive_directory_iterator(raiz / pasta)) {
      // Relative to the module folder and with forward slashes, the form in which a CMakeLists
      // names its sources.
      const std::string rel = fs::relative(e.path(), raiz / pasta).generic_string();
      if (e.path().extension() == ".cpp" && !nomeados.count(rel)) fora.insert(rel);
    }
    for (const std::string& rel : fora)
      l.problemas.push_back(pasta + "/" + rel + ": a source its folder's CMakeLists does not name");
    for (const Comando& c : comandos(raiz / pasta / "CMakeLists.txt")) {
      if (c.nome == "target_sources" && !c.args.empty())
        if (auto dono = modulo_da_lib.find(c.args[0]); dono != modulo_da_lib.end() && dono->second != pasta)
          l.problemas.push_back(pasta + "/CMakeLists.txt: adds sources to " + c.args[0] + " of " + dono->second);
      // A file is built by the module whose folder holds it.
      if (c.nome == "add_library" || c.nome == "add_executable" || c.nome == "target_sources")
        for (const std::string& a : c.args)
          if (a.find('/') != std::string::npos)
            l.problemas.push_back(pasta + "/CMakeLists.txt: builds \"" + a + "\", a source outside its folder");
      if (c.nome != "target_link_libraries" || c.args.empty()) continue;
      auto dono = modulo_da_lib.find(c.args[0]);
      // A program's links are its own; only a module's library states the module's edges.
      if (dono == modulo_da_lib.end() || dono->second != pasta) continue;
      // The target itself and words such as PUBLIC need no special case: the first belongs to this
      // same folder, and the others are not in the map.
      for (const std::string& a : c.args) {
        auto m = modulo_da_lib.find(a);
        if (m != modulo_da_lib.end() && m->second != pasta) l.ligacoes[pasta].insert(m->second);
      }
    }
  }
}

}  // namespace

// Keeps the path up to its second slash: "engine/render/image.h" gives "engine/render". A file
// directly under engine/ has no second slash and gives an empty name.
std::string modulo_de(const std::string& caminho) {
  if (!comeca(caminho, "engine/") && !comeca(caminho, "src/")) return "";
  const size_t barra = caminho.find('/');
  const size_t segunda = caminho.find('/', barra + 1);
  return segunda == std::string::npos ? "" : caminho.substr(0, segunda);
}

// Follows edges with a stack and returns everything reachable. The start is in the result only if
// some path leads back to it, and the visited set makes the walk end on cyclic graphs.
std::set<std::string> alcance(const Grafo& g, const std::string& de) {
  std::set<std::string> vistos;
  std::vector<std::string> pilha{de};
  while (!pilha.empty()) {
    const std::string v = pilha.back();
    pilha.pop_back();
    auto it = g.find(v);
    if (it == g.end()) continue;
    for (const std::string& w : it->second)
      if (vistos.insert(w).second) pilha.push_back(w);
  }
  return vistos;
}

// Depth-first search that reports one line for each edge leading back onto the current path. With
// a -> b, b -> c and c -> b the result is "b -> c -> b"; the lead-in from a is left out.
std::vector<std::string> ciclos(const Grafo& g) {
  std::vector<std::string> r;
  std::map<std::string, int> cor;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> caminho;
  // Held in a std::function so that the lambda can call itself through the captured name.
  std::function<void(const std::string&)> visitar = [&](const std::string& v) {
    cor[v] = 1;
    caminho.push_back(v);
    if (auto it = g.find(v); it != g.end()) {
      for (const std::string& w : it->second) {
        // Colour 1 means the module is still in caminho, so the find below is sure to hit. Looking
        // up an unseen module inserts colour 0.
        if (cor[w] == 1) {
          std::string texto;
          for (auto p = std::find(caminho.begin(), caminho.end(), w); p != caminho.end(); ++p) texto += *p + " -> ";
          r.push_back(texto + w);
        } else if (cor[w] == 0) {
          visitar(w);
        }
      }
    }
    // Leaving the path and turning to 2 happen together, so a module reached by two separate
    // routes is not mistaken for a cycle.
    caminho.pop_back();
    cor[v] = 2;
  };
  for (const auto& [v, _] : g)
    if (cor[v] == 0) visitar(v);
  return r;
}

std::vector<std::string> problemas(const fs::path& raiz, const Tabela& permitidas) {
  Leitura l;
  // A cycle in the table would make its modules reach one another, and edges in both directions
  // would then pass the checks below.
  for (const std::string& c : ciclos(permitidas)) l.problemas.push_back("the table itself has a cycle: " + c);
  ler_inclusoes(raiz, permitidas, l);
  ler_cmake(raiz, l);

  // Starts from the links and gains the includes, so a cycle made of both kinds shows: one module
  // includes another that links back to it.
  Grafo real = l.ligacoes;
  for (const auto& [aresta, onde] : l.inclusoes) {
    const auto& [de, para] = aresta;
    real[de].insert(para);
    // Permission is transitive: if the table allows a -> b and b -> c, an include from a to c
    // passes.
    if (!alcance(permitidas, de).count(para))
      l.problemas.push_back(onde + ": " + de + " -> " + para + ", an edge the table does not allow");
    // A header the module includes from another one comes with that module's library.
    if (l.com_biblioteca.count(de) && !alcance(l.ligacoes, de).count(para))
      l.problemas.push_back(onde + ": " + de + " uses " + para + " but its library does not link that module's");
  }
  // Links are judged apart from includes, as a library may link a module that none of its files
  // includes.
  for (const auto& [de, paras] : l.ligacoes)
    for (const std::string& para : paras)
      if (!alcance(permitidas, de).count(para))
        l.problemas.push_back(de + "/CMakeLists.txt: links " + para + ", an edge the table does not allow");
  for (const std::string& c : ciclos(real)) l.problemas.push_back("cycle: " + c);
  return l.problemas;
}

}  // namespace grafo
