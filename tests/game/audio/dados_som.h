#pragma once
// Shared set-up of the game's sound tests: a throwaway data tree as res://, real OGG files of
// a chosen length, and a pump that runs one frame of the scene and of the mixer.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "tests/audio/ogg_tone.h"
#include "tests/game/audio/acesso_teste.h"

class ArvoreDados {
 public:
  explicit ArvoreDados(const std::string& nome)
      : raiz(std::filesystem::temp_directory_path() / ("vesk_" + nome + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(raiz);
    std::filesystem::create_directories(raiz / "data");
    eng::files::set_res_root(raiz);
    eng::Settings::reload();
    eng::AudioServer::get().reset_layout();
    eng::AudioServer::get().set_listener(nullptr);
  }
  ~ArvoreDados() { std::filesystem::remove_all(raiz); }

  void texto(const std::string& rel, const std::string& conteudo) {
    std::filesystem::create_directories((raiz / rel).parent_path());
    std::ofstream(raiz / rel, std::ios::binary) << conteudo;
  }
  // A mono OGG tone; its length tells files apart in the tests.
  void ogg(const std::string& rel, double segundos = 1.0) {
    static std::map<double, std::string> feitos;
    auto it = feitos.find(segundos);
    if (it == feitos.end()) it = feitos.emplace(segundos, audio_test::encode_ogg(8000, 1, int(segundos * 8000))).first;
    texto(rel, it->second);
  }

  std::filesystem::path raiz;
};

// One frame: the scene's processing, then the mixer's share of the frame.
inline void quadro(eng::SceneTree& tree, double dt) {
  tree.process_frame(dt);
  eng::AudioServer::get().process(dt);
}

inline void rodar(eng::SceneTree& tree, double segundos, double dt = 1.0 / 30.0) {
  for (int i = 0, n = int(segundos / dt + 0.5); i < n; ++i) quadro(tree, dt);
}
