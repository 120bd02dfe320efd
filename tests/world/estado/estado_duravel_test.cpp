// The hero save survives a power loss, not only a killed process: every file it leaves has its
// content on disk before it takes its name, and the folder is synced after the last name change.
// This program stands in for fsync and rename to watch the order of the calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "itens_teste.h"

namespace {

namespace stdfs = std::filesystem;

struct Chamada {
  enum Tipo { sync, renomear } tipo;
  std::string a, b;  // synced path; or renamed from a to b
};
std::vector<Chamada> chamadas;

std::string caminho_do_fd(int fd) {
  char alvo[4096];
  ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), alvo, sizeof alvo - 1);
  return n > 0 ? std::string(alvo, size_t(n)) : std::string();
}

}  // namespace

extern "C" int fsync(int fd) {
  chamadas.push_back({Chamada::sync, caminho_do_fd(fd), ""});
  return int(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* de, const char* para) {
  chamadas.push_back({Chamada::renomear, stdfs::absolute(de).string(), stdfs::absolute(para).string()});
  return renameat(AT_FDCWD, de, AT_FDCWD, para);
}

namespace {

class SaveDuravel : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = stdfs::canonical(stdfs::temp_directory_path()) /
            ("vesk_duravel_" + std::to_string(::getpid()));
    stdfs::remove_all(base_);
    stdfs::create_directories(base_);
    eng::files::set_user_root(base_);
  }
  void TearDown() override { stdfs::remove_all(base_); }

  // Whether the file now named `arquivo` had its content synced under one of its names before
  // the name changes that brought it there, and the folder was synced after the last of them.
  ::testing::AssertionResult duravel(const std::string& arquivo) const {
    std::string nome = arquivo;
    size_t i = chamadas.size();
    size_t ultima_troca = chamadas.size();
    bool conteudo = false;
    while (i-- > 0) {
      const Chamada& c = chamadas[i];
      if (c.tipo == Chamada::renomear && c.b == nome) {
        if (ultima_troca == chamadas.size()) ultima_troca = i;
        nome = c.a;
      } else if (c.tipo == Chamada::sync && c.a == nome) {
        conteudo = true;
        break;
      }
    }
    if (!conteudo) return ::testing::AssertionFailure() << arquivo << ": content never synced";
    if (ultima_troca == chamadas.size()) return ::testing::AssertionSuccess();
    for (size_t j = ultima_troca + 1; j < chamadas.size(); ++j)
      if (chamadas[j].tipo == Chamada::sync && chamadas[j].a == base_.string())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << arquivo << ": folder not synced after its last rename";
  }

  stdfs::path base_;
};

TEST_F(SaveDuravel, TheSaveAndItsBackupAreOnDiskWhenTheSaveReturns) {
  EstadoJogador e(teste::itens());
  e.level = 3;
  ASSERT_TRUE(e.salvar("user://save_vesk.json"));
  e.level = 4;
  chamadas.clear();
  ASSERT_TRUE(e.salvar("user://save_vesk.json"));
  ASSERT_TRUE(stdfs::exists(base_ / "save_vesk.json.bak"));
  EXPECT_TRUE(duravel((base_ / "save_vesk.json").string()));
  EXPECT_TRUE(duravel((base_ / "save_vesk.json.bak").string()));
}

}  // namespace
