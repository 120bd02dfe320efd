#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "itens_teste.h"

using namespace teste;
namespace files = eng::files;
namespace stdfs = std::filesystem;

namespace {

const std::string P = "user://save_vesk.json";
const std::string VOLTEI = "Save danificado, voltei para a copia anterior";

// Gives each test an empty user root and a toast_ that collects messages in toasts_. The lambda
// captures this, so a hero built with toast_ must not call it after the fixture is gone.
class Save : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder is removed first in case an earlier process with the same id ended before TearDown.
    base_ = stdfs::temp_directory_path() / ("vesk_estado_" + std::to_string(::getpid()));
    stdfs::remove_all(base_);
    files::set_user_root(base_);
    files::make_dirs("user://");
  }
  void TearDown() override { stdfs::remove_all(base_); }

  std::vector<std::string> corrompidos() {
    std::vector<std::string> out;
    for (const std::string& n : files::list("user://", true, false))
      if (n.find(".corrompido_") != std::string::npos) out.push_back(n);
    return out;
  }
  // A file that cannot be read becomes a marker text, so a comparison fails with a readable
  // message instead of touching an empty optional.
  std::string ler(const std::string& p) { return files::read_text(p).value_or("<ausente>"); }
  // A hero saved at level 7 as a knight.
  void heroi_salvo() {
    EstadoJogador e(itens());
    e.vocacao = "knight";
    e.nick = "Tarn";
    e.level = 7;
    // ASSERT_TRUE returns from this helper only; the calling test carries on after a failure here.
    // Calling the helper twice leaves a knight in both the save and its backup.
    ASSERT_TRUE(e.salvar(P));
  }
  eng::Dict carregar_dict(const std::string& texto) {
    return eng::json::parse_value(texto).value_or(eng::Variant()).to_dict();
  }

  stdfs::path base_;
  std::vector<std::string> toasts_;
  EstadoJogador::Toast toast_ = [this](const std::string& t) { toasts_.push_back(t); };
};

}  // namespace

TEST_F(Save, EverythingSavedComesBack) {
  EstadoJogador e(itens());
  e.nick = "Ilse Var";
  e.vocacao = "paladin";
  // The xp is given before hp and mana are set, because a level-up fills both to their maximum and
  // would overwrite 12 and 3.
  e.ganhar_xp(1600);
  e.hp = 12;
  e.mana = 3;
  e.treinar("distance", 300);
  e.magic_level = 3;
  e.ml_gasto = 17;
  e.mortes = 2;
  e.banco = 999;
  e.pos = {32097, 32219, 7};
  e.idle_ativo = true;
  e.idle_zona = {32141, 32149, 7};
  e.idle_raio = 25;
  e.saida_unix = 1767139200;
  e.kit_dado = {{2456, 1}, {2544, 100}};
  e.magias = {"flecha_eterea", "cura_leve"};
  e.quests.set("ponte_norte", 2);
  e.quests.set("oraculo_classe", "druid");
  e.equip["right_hand"] = ARCO;
  e.equip["ammo"] = FLECHA;
  e.municao_n = 30;
  e.adicionar(MOCHILA);
  e.adicionar(BOLSA);
  e.adicionar(POCAO, 3);
  // The backpack item, bag and potions sit at 0, 1 and 2. The potions go into the bag first, then
  // the bag into the backpack item. Taking the last entry each time leaves the other indexes
  // valid, and one top-level entry remains.
  ASSERT_TRUE(e.mover(e.mochila, 2, itens_de(e.mochila, 1), 8));
  ASSERT_TRUE(e.mover(e.mochila, 1, itens_de(e.mochila, 0), 20));
  // Status and the lit torch are set only to show that they stay out of the save: the loaded hero
  // has neither, yet both dictionaries compare equal.
  e.aplicar_status("poison", 10, 2);
  e.tocha_acesa = true;
  ASSERT_TRUE(e.salvar(P));

  std::string texto = ler(P);
  // Pins tab indentation and key order: "ammo" comes first inside "equip" although right_hand was
  // set before it.
  EXPECT_TRUE(texto.starts_with("{\n\t\"banco\": 999,\n\t\"equip\": {\n\t\t\"ammo\": 2544,")) << texto;
  EXPECT_EQ(texto.find(".0"), std::string::npos);  // numbers as integers

  EstadoJogador c(itens(), toast_);
  int avisos = 0;
  c.mudou.connect([&] { ++avisos; });
  ASSERT_TRUE(c.carregar(P));
  // A load signals mudou once for the whole hero, not once per field.
  EXPECT_EQ(avisos, 1);
  EXPECT_TRUE(toasts_.empty());
  EXPECT_EQ(c.para_dict(), e.para_dict());
  EXPECT_EQ(c.municao_n, 30);
  EXPECT_EQ(c.quests.get("oraculo_classe").to_string(), "druid");
  EXPECT_EQ(c.contar(POCAO), 3);
  ASSERT_EQ(c.mochila.size(), 1u);
  EXPECT_EQ(itens_de(itens_de(c.mochila, 0), 0).size(), 1u);
  EXPECT_TRUE(c.status.empty());
  EXPECT_FALSE(c.tocha_acesa);
}

TEST_F(Save, SavingTwiceKeepsTheFirstAsBackup) {
  EstadoJogador e(itens());
  e.level = 3;
  ASSERT_TRUE(e.salvar(P));
  std::string primeiro = ler(P);
  e.level = 4;
  ASSERT_TRUE(e.salvar(P));
  // The backup is the former file character for character, not a fresh write of the same hero.
  EXPECT_EQ(ler(P + ".bak"), primeiro);
  EXPECT_EQ(carregar_dict(ler(P)).get_int("level"), 4);
  EXPECT_FALSE(files::exists(P + ".tmp"));
}

TEST_F(Save, ATruncatedSaveFallsBackToTheBackup) {
  heroi_salvo();
  heroi_salvo();  // now the backup holds the knight too
  std::string backup = ler(P + ".bak");
  std::string texto = ler(P);
  // Half of the text leaves the outer object unclosed, so it cannot parse.
  ASSERT_TRUE(files::write_text(P, texto.substr(0, texto.size() / 2)));

  EstadoJogador e(itens(), toast_);
  EXPECT_TRUE(e.carregar(P));
  EXPECT_EQ(e.level, 7);
  EXPECT_EQ(e.vocacao, "knight");
  EXPECT_EQ(e.aviso_save, VOLTEI);
  EXPECT_EQ(toasts_, std::vector<std::string>{VOLTEI});
  // With a good backup at hand, a file that does not parse stays at its path. The next save
  // therefore has to write over it without copying it into ".bak", which the lines below check.
  EXPECT_TRUE(corrompidos().empty());

  e.level = 8;
  ASSERT_TRUE(e.salvar(P));
  EXPECT_EQ(ler(P + ".bak"), backup);
  EXPECT_EQ(carregar_dict(ler(P)).get_int("level"), 8);
}

TEST_F(Save, AnEmptyFileIsSetAsideAndANewHeroStarts) {
  ASSERT_TRUE(files::write_text(P, ""));
  EstadoJogador e(itens(), toast_);
  EXPECT_FALSE(e.carregar(P));
  EXPECT_EQ(e.level, 1);
  auto nomes = corrompidos();
  ASSERT_EQ(nomes.size(), 1u);
  EXPECT_FALSE(files::exists(P));
  EXPECT_EQ(e.aviso_save, "Save danificado, guardado em " + nomes[0]);
  EXPECT_EQ(toasts_, std::vector<std::string>{e.aviso_save});

  // The damaged file was moved away, so this save finds nothing at the path and makes no backup.
  // The warning also outlives a successful save.
  ASSERT_TRUE(e.salvar(P));
  EXPECT_EQ(corrompidos(), nomes);
  EXPECT_FALSE(files::exists(P + ".bak"));
  EXPECT_FALSE(e.aviso_save.empty());
}

TEST_F(Save, AnEmptyObjectGivesWayToTheBackup) {
  heroi_salvo();
  heroi_salvo();
  std::string backup = ler(P + ".bak");

  // Saving over "{}" does not replace the good backup.
  ASSERT_TRUE(files::write_text(P, "{}"));
  EstadoJogador novo(itens());
  // A new hero is written over "{}" while the backup still holds the knight; that backup is the
  // only copy of the old progress.
  ASSERT_TRUE(novo.salvar(P));
  EXPECT_EQ(ler(P + ".bak"), backup);

  ASSERT_TRUE(files::write_text(P, "{}"));
  EstadoJogador e(itens(), toast_);
  EXPECT_TRUE(e.carregar(P));
  EXPECT_EQ(e.level, 7);
  EXPECT_EQ(e.nick, "Tarn");
  EXPECT_EQ(e.aviso_save, VOLTEI);
  // Unlike a text that does not parse, an empty object is set aside even when the backup loads.
  // The path is then vacant, so the save below has nothing to move into ".bak".
  EXPECT_EQ(corrompidos().size(), 1u);
  EXPECT_FALSE(files::exists(P));
  ASSERT_TRUE(e.salvar(P));
  EXPECT_EQ(ler(P + ".bak"), backup);

  // Without a usable backup the empty object is set aside and a new hero starts.
  files::remove(P + ".bak");
  ASSERT_TRUE(files::write_text(P, "{}"));
  EstadoJogador f(itens());
  EXPECT_FALSE(f.carregar(P));
  EXPECT_EQ(f.level, 1);
  EXPECT_TRUE(f.aviso_save.starts_with("Save danificado, guardado em "));
  EXPECT_EQ(corrompidos().size(), 2u);
}

TEST_F(Save, MissingFiles) {
  EstadoJogador e(itens(), toast_);
  // No save and no backup is the normal first start: nothing is loaded and no warning appears.
  EXPECT_FALSE(e.carregar(P));
  EXPECT_EQ(e.aviso_save, "");
  EXPECT_FALSE(EstadoJogador::ler_json_seguro(P).dados);

  heroi_salvo();
  heroi_salvo();
  files::remove(P);
  // Only the backup exists here. A missing main file does not count as damage, so the knight loads
  // without a message.
  EXPECT_TRUE(e.carregar(P));
  EXPECT_EQ(e.level, 7);
  EXPECT_EQ(e.aviso_save, "");
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(Save, DamagedFilesWithoutBackupAreSetAside) {
  struct Caso {
    // The first and last texts do not parse; "[1, 2]" and "7" are valid JSON but not objects. All
    // four must be treated as damaged.
    const char* texto;
  } casos[] = {{"{\"level\": 5,"}, {"[1, 2]"}, {"7"}, {"nao e json"}};
  for (const Caso& c : casos) {
    ASSERT_TRUE(files::write_text(P, c.texto));
    size_t antes = corrompidos().size();
    EXPECT_FALSE(EstadoJogador::ler_json_seguro(P).dados) << c.texto;
    EXPECT_EQ(corrompidos().size(), antes + 1) << c.texto;
    EXPECT_FALSE(files::exists(P));
  }
  // Every set-aside copy holds the text it had.
  std::set<std::string> textos;
  for (const std::string& n : corrompidos()) textos.insert(ler("user://" + n));
  // Four different texts prove that no copy overwrote another, even when several were set aside
  // within the same second.
  EXPECT_EQ(textos.size(), 4u);
}

TEST_F(Save, SettingAsideTwiceInOneSecondCountsUp) {
  // The copy's name carries the current second, so the check holds only if both reads fall in one
  // second. Up to five tries are made.
  for (int tentativa = 0; tentativa < 5; ++tentativa) {
    // Copies from an earlier try would otherwise show up in the list compared below.
    for (const std::string& n : corrompidos()) files::remove("user://" + n);
    int64_t t0 = eng::unix_time();
    std::string aviso;
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(files::write_text(P, "quebrado"));
      const EstadoJogador::LeituraSave lido = EstadoJogador::ler_json_seguro(P);
      EXPECT_FALSE(lido.dados);
      aviso = lido.aviso;
    }
    if (eng::unix_time() != t0) continue;  // the clock ticked in between: try again
    std::string base = "save_vesk.json.corrompido_" + std::to_string(t0);
    // The first copy takes the plain name and the second gets "_1". The warning must name the
    // second, the one just made.
    EXPECT_EQ(corrompidos(), (std::vector<std::string>{base + ".json", base + "_1.json"}));
    EXPECT_EQ(aviso, "Save danificado, guardado em " + base + "_1.json");
    return;
  }
  FAIL() << "the clock never stood still for two reads";
}

TEST_F(Save, OlderAndWorldSavesAreBackedUpByKind) {
  // An older hero save without "versao" still counts as a save.
  ASSERT_TRUE(files::write_text(P, "{\"level\": 9, \"vocacao\": \"druid\"}"));
  EstadoJogador e(itens());
  ASSERT_TRUE(e.carregar(P));
  EXPECT_EQ(e.level, 9);
  EXPECT_EQ(e.vocacao, "druid");
  EXPECT_EQ(e.magias, std::vector<std::string>{"cura_leve"});
  ASSERT_TRUE(e.salvar(P));
  // "level" alone was enough for the older text to be kept as the backup, although it has no
  // "versao".
  EXPECT_EQ(carregar_dict(ler(P + ".bak")).get_int("level"), 9);

  // The world save has "versao" but no "level".
  const std::string M = "user://save_vesk_mundo.json";
  ASSERT_TRUE(EstadoJogador::gravar_seguro(M, "{\"versao\": 1, \"portas\": [1]}"));
  ASSERT_TRUE(EstadoJogador::gravar_seguro(M, "{\"versao\": 1, \"portas\": [2]}"));
  EXPECT_EQ(ler(M + ".bak"), "{\"versao\": 1, \"portas\": [1]}");
  ASSERT_TRUE(EstadoJogador::gravar_seguro(M, "{\"outra\": 1}"));
  EXPECT_EQ(ler(M + ".bak"), "{\"versao\": 1, \"portas\": [1]}");
}

TEST_F(Save, AFailedWriteLeavesTheOldSave) {
  heroi_salvo();
  std::string antes = ler(P);
  // The temporary name is taken by a folder: nothing can be written there.
  ASSERT_TRUE(files::make_dirs(P + ".tmp/x"));
  EstadoJogador e(itens());
  // The write goes through the temporary name, so it fails there. The old save is intact and no
  // backup appears: neither may be touched before the temporary file is complete.
  EXPECT_FALSE(e.salvar(P));
  EXPECT_EQ(ler(P), antes);
  EXPECT_FALSE(files::exists(P + ".bak"));
}

TEST_F(Save, AFailedSaveNamesItsFileAndASavedOneSaysNothing) {
  EstadoJogador e(itens());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(e.salvar(P));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(files::make_dirs(P + ".tmp/x"));
  // GoogleTest allows one stderr capture at a time; GetCapturedStderr ended the first, so a second
  // can start here.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(e.salvar(P));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[EstadoJogador] Falha ao gravar " + P + "\n");
}

TEST_F(Save, NoValueStopsTheLoad) {
  // The order counts: the last text, casos[4], is loaded again after the loop for exact checks.
  const char* casos[] = {
      R"({"inventario": 5})",
      R"({"mochila": 5, "level": "x", "skills": 3, "equip": [1], "quests": 7, "pos": 9, "magias": "a"})",
      R"({"level": -4, "max_hp": 0, "max_mana": -9, "hp": [], "mochila": [5, "a", {"id": [], "n": {}}]})",
      R"({"level": [1], "xp": {}, "kit_dado": [5, [1]], "skills": {"sword": 4}, "idle_zona": "z"})",
      R"({"level": 1e300, "xp": 1e300, "max_hp": 1e300, "hp": -1e300, "magic_level": -7,
          "ml_gasto": 1e300, "banco": -3, "municao_n": 1e300, "equip": {"ammo": 2544},
          "skills": {"club": {"lvl": -1e9, "tries": 1e300}, "sword": {"lvl": 1e9}},
          "mochila": [{"id": 8704, "n": -5}, {"id": 8704, "n": 1e300}]})",
  };
  for (const char* texto : casos) {
    EstadoJogador e(itens());
    // A dictionary with any key is accepted, even when none of its values is usable. Only an empty
    // one is refused, and then mudou stays silent, as checked after the loop.
    ASSERT_TRUE(e.de_dict(carregar_dict(texto))) << texto;
    EXPECT_GE(e.level, 1) << texto;
    EXPECT_LE(e.level, EstadoJogador::LEVEL_MAX) << texto;
    EXPECT_GE(e.max_hp, 1) << texto;
    EXPECT_GE(e.max_mana, 0) << texto;
    EXPECT_GE(e.hp, 1) << texto;
    EXPECT_LE(e.hp, e.max_hp) << texto;
    EXPECT_GE(e.magic_level, 0) << texto;
    for (const auto& [nome, sk] : e.skills) {
      EXPECT_GE(sk.lvl, 0) << texto;
      EXPECT_LE(sk.lvl, EstadoJogador::SKILL_MAX) << texto;
    }
    EXPECT_TRUE(std::find(e.magias.begin(), e.magias.end(), "cura_leve") != e.magias.end());
    // The rules still finish on whatever was loaded.
    e.ganhar_xp(100);
    e.treinar("club", 1000);
    e.treinar("sword", 1000);
    e.mana = e.max_mana;
    e.gastar_mana(e.max_mana);
    EXPECT_GE(e.contar(POCAO), 0);
  }
  EstadoJogador e(itens());
  int avisos = 0;
  e.mudou.connect([&] { ++avisos; });
  EXPECT_FALSE(e.de_dict(eng::Dict()));
  EXPECT_EQ(avisos, 0);

  ASSERT_TRUE(e.de_dict(carregar_dict(casos[4])));
  // Out-of-range numbers go to the nearest bound instead of being dropped: level 1e300 becomes
  // LEVEL_MAX, hp -1e300 becomes 1 and banco -3 becomes 0.
  EXPECT_EQ(e.level, EstadoJogador::LEVEL_MAX);
  EXPECT_EQ(e.hp, 1);
  EXPECT_EQ(e.banco, 0);
  EXPECT_EQ(e.skill("club"), 0);
  EXPECT_EQ(e.skill("sword"), EstadoJogador::SKILL_MAX);
  EXPECT_EQ(e.magic_level, 0);
  EXPECT_EQ(e.municao_n, EstadoJogador::VALOR_MAX);
  // The stack of -5 is raised to 1 and the one of 1e300 is cut to PILHA_MAX, hence the sum.
  EXPECT_EQ(e.contar(POCAO), 1 + EstadoJogador::PILHA_MAX);
}

TEST_F(Save, KeyRulesForWrongAndPartialValues) {
  EstadoJogador e(itens());
  // These values are set before the load so that the checks can tell a kept field from a reset
  // one.
  e.nick = "Velho";
  e.vocacao = "knight";
  e.level = 5;
  e.skills["axe"].lvl = 30;
  e.idle_zona = {1, 2, 3};
  ASSERT_TRUE(e.de_dict(carregar_dict(R"({
      "nick": 3, "vocacao": 4, "xp": "120", "max_hp": 80.9, "mana": "-5",
      "skills": {"sword": {"lvl": "14", "tries": 7.5}, "club": 2},
      "equip": {"head": 2461}, "municao_n": 0,
      "mochila": [{"id": 1988, "n": 1}, {"id": 2148, "n": 10, "itens": [{"id": 1}]},
                  {"id": 1987, "itens": 5}],
      "quests": {"etapa": "+3", "oraculo": "sorcerer", "lista": [1], "real": 2.7},
      "pos": [10, "x"], "idle_zona": [1, 2], "idle_ativo": 1, "kit_dado": [[2385, "2"], [1, 2, 3]],
      "magias": ["lanca_chamas", 5]
  })")));
  // A wrong type does not have one single outcome: the number 3 empties nick, while the number 4
  // leaves vocacao as it was. A missing level is kept too.
  EXPECT_EQ(e.nick, "");
  EXPECT_EQ(e.vocacao, "knight");
  EXPECT_EQ(e.level, 5);
  // Numeric text is read as a number and fractions are cut, not rounded: "120" gives 120 and 80.9
  // gives 80. The mana "-5" parses and is then raised to 0.
  EXPECT_EQ(e.xp, 120);
  EXPECT_EQ(e.max_hp, 80);
  EXPECT_EQ(e.hp, 80);
  EXPECT_EQ(e.mana, 0);
  EXPECT_EQ(e.skill("sword"), 14);
  EXPECT_EQ(e.skills["sword"].tries, 7);
  // An entry that is not an object puts club at 10, while axe, absent from the text, keeps its 30.
  EXPECT_EQ(e.skill("club"), 10);
  EXPECT_EQ(e.skill("axe"), 30);
  EXPECT_EQ(e.equip["head"], ELMO);
  EXPECT_EQ(e.equip["ammo"], 0);
  EXPECT_EQ(e.municao_n, 0);
  ASSERT_EQ(e.mochila.size(), 3u);
  // Containers end up with an item list even when the text gives none or gives 5.
  EXPECT_TRUE(itens_de(e.mochila, 0).empty());
  EXPECT_FALSE(entrada(e.mochila, 1).has("itens"));  // gold is no container
  EXPECT_EQ(e.ouro(), 10);
  EXPECT_TRUE(itens_de(e.mochila, 2).empty());
  // Quest values end as integers or text: "+3" becomes 3, 2.7 becomes 2, "sorcerer" stays and a
  // list becomes 0.
  EXPECT_EQ(e.quests.get("etapa"), eng::Variant(3));
  EXPECT_EQ(e.quests.get("oraculo"), eng::Variant("sorcerer"));
  EXPECT_EQ(e.quests.get("lista"), eng::Variant(0));
  EXPECT_EQ(e.quests.get("real"), eng::Variant(2));
  EXPECT_EQ(e.pos, eng::Vec3i(0, 0, -99));
  // A list of the wrong length leaves the earlier zone alone; the plain 4 in the second load
  // resets it to (0, 0, -99).
  EXPECT_EQ(e.idle_zona, eng::Vec3i(1, 2, 3));
  EXPECT_FALSE(e.idle_ativo);
  // Pairs with exactly two parts are kept, so [1, 2, 3] is dropped.
  EXPECT_EQ(e.kit_dado, (std::map<int, int>{{2385, 2}}));
  // The 5 is skipped and "cura_leve" is added, since a loaded hero must know it.
  EXPECT_EQ(e.magias, (std::vector<std::string>{"lanca_chamas", "cura_leve"}));

  ASSERT_TRUE(e.de_dict(carregar_dict(R"({"equip": {"ammo": 2544}, "idle_zona": 4})")));
  // Equipped ammo without a count is taken as one piece.
  EXPECT_EQ(e.municao_n, 1);
  // "equip" is replaced as a whole, so the helmet from the first load is gone. The backpack is
  // emptied as well when its key is absent.
  EXPECT_EQ(e.equip["head"], 0);
  EXPECT_EQ(e.idle_zona, eng::Vec3i(0, 0, -99));
  EXPECT_TRUE(e.mochila.empty());
}

TEST_F(Save, ADamagedFileThatCannotBeSetAsideIsNotReportedAsKept) {
  // The longest file name the system takes: no "corrompido" name fits beside it.
  const std::string longo = "user://" + std::string(250, 'h') + ".json";
  // The name is 250 letters plus ".json", 255 in all. The text is planted directly because the
  // ".tmp" name of a normal save would already be too long.
  ASSERT_TRUE(files::write_text(longo, "quebrado"));
  EstadoJogador e(itens(), toast_);
  EXPECT_FALSE(e.carregar(longo));
  EXPECT_EQ(e.aviso_save, "Save danificado, nao consegui guardar uma copia");
  EXPECT_EQ(toasts_, std::vector<std::string>{e.aviso_save});
  EXPECT_EQ(ler(longo), "quebrado");
  EXPECT_TRUE(corrompidos().empty());
}

// Bags nested as deep as moving and placing allow still save into a file that loads back equal;
// one level more is refused where it would be made.
TEST_F(Save, TheDeepestBagsTheRulesAllowLoadBackEqual) {
  constexpr int FUNDO = EstadoJogador::NIVEIS_MAX;
  enum class Via { mover, adicionar };
  for (Via via : {Via::mover, Via::adicionar}) {
    SCOPED_TRACE(via == Via::mover ? "moving" : "adding");
    EstadoJogador e(itens());
    if (via == Via::mover) {
      // Each new bag is dropped into the deepest one.
      e.adicionar(BOLSA);
      // The array is a handle on the bag's own list, not a copy, so dropping a bag into fundo
      // changes the hero.
      eng::Array fundo = itens_de(e.mochila, 0);
      int niveis = 1;
      for (int i = 0; i < FUNDO + 40; ++i) {
        e.adicionar(BOLSA);
        // Index 0 is the outermost bag, so the newly added one sits at 1. The move is refused once
        // the limit is reached; the 40 extra rounds only keep the loop finite if it never is.
        if (!e.mover(e.mochila, 1, fundo, 8)) break;
        fundo = itens_de(fundo, 0);
        ++niveis;
      }
      EXPECT_EQ(niveis, FUNDO);
      EXPECT_EQ(e.mochila.size(), 2u);  // the refused bag stays where it was
    } else {
      // Every list is full except that of the deepest bag, whose entries would lie too deep.
      eng::Array lista = e.mochila;
      for (int nivel = 1; nivel <= FUNDO; ++nivel) {
        // The first list is the backpack itself and the others are 8-slot bags. Feathers fill all
        // places but one and the next bag takes the last, leaving no room above the deepest bag.
        const int cap = nivel == 1 ? EstadoJogador::MOCHILA_SLOTS : 8;
        for (int i = 0; i < cap - 1; ++i) lista.push_back(e.entrada_nova(PENA, 1));
        eng::Dict bolsa = e.entrada_nova(BOLSA, 1);
        lista.push_back(bolsa);
        lista = bolsa.get_array("itens");
      }
      EXPECT_EQ(e.vagas(), 0);
      // The result is the amount that found no place. Feathers weigh nothing, so weight cannot be
      // the cause.
      EXPECT_EQ(e.adicionar(PENA), 1);
      EXPECT_TRUE(lista.empty());
    }
    ASSERT_TRUE(e.salvar(P));
    EstadoJogador lido(itens());
    ASSERT_TRUE(lido.carregar(P));
    EXPECT_EQ(eng::json::write(lido.mochila), eng::json::write(e.mochila));
    EXPECT_EQ(lido.contar(BOLSA), e.contar(BOLSA));
  }
}

// A text the safe reader would refuse never replaces a save.
TEST_F(Save, ASaveTheReaderCouldNotReadIsRefused) {
  EstadoJogador fundo(itens());
  eng::Array lista = fundo.mochila;
  for (int i = 0; i <= EstadoJogador::NIVEIS_MAX; ++i) {  // one level more than any rule makes
    eng::Dict bolsa = fundo.entrada_nova(BOLSA, 1);
    // Pushing straight into the lists goes round the nesting check in mover and adicionar.
    lista.push_back(bolsa);
    lista = bolsa.get_array("itens");
  }
  const std::string profundo = eng::json::write_tabs(fundo.para_dict());
  for (const std::string& texto : {profundo, std::string("[1, 2]"), std::string("{\"level\": 3")}) {
    SCOPED_TRACE(texto.substr(0, 20));
    // Each round starts from a good save, so the checks below show that the refused text left it
    // as it was.
    heroi_salvo();
    const std::string antes = ler(P);
    EXPECT_FALSE(EstadoJogador::gravar_seguro(P, texto));
    EXPECT_TRUE(ler(P) == antes);
    EXPECT_FALSE(files::exists(P + ".tmp"));
    EstadoJogador lido(itens());
    ASSERT_TRUE(lido.carregar(P));
    EXPECT_EQ(lido.level, 7);
    EXPECT_EQ(lido.aviso_save, "");
  }
  EXPECT_FALSE(fundo.salvar(P));
}

// Numbers at the loader's ceilings stay there through a level-up, so a save and a reload give
// back the same hero.
TEST_F(Save, CeilingsHoldThroughALevelUpAndAReload) {
  constexpr int TETO = EstadoJogador::VALOR_MAX;
  struct Caso {
    const char* vocacao;
    int max_hp, max_mana;
  };
  // The cases start on the ceiling, a little under it, and with one value far from it, so gains
  // are tried both at the limit and across it.
  for (const Caso& c : {Caso{"knight", TETO, TETO}, Caso{"druid", TETO - 3, TETO - 20},
                        Caso{"sorcerer", TETO - 100, 5}}) {
    SCOPED_TRACE(c.vocacao);
    EstadoJogador e(itens());
    e.vocacao = c.vocacao;
    e.max_hp = c.max_hp;
    e.max_mana = c.max_mana;
    // From level 1, the xp for level 4 gives three level-ups in one call.
    ASSERT_EQ(e.ganhar_xp(EstadoJogador::xp_para_level(4)), 3);
    EXPECT_LE(e.max_hp, TETO);
    EXPECT_LE(e.max_mana, TETO);
    EXPECT_EQ(e.hp, e.max_hp);
    EXPECT_EQ(e.mana, e.max_mana);
    ASSERT_TRUE(e.salvar(P));
    EstadoJogador lido(itens());
    ASSERT_TRUE(lido.carregar(P));
    // A value above the ceiling would be cut on loading, and the two texts would then differ.
    EXPECT_EQ(eng::json::write(lido.para_dict()), eng::json::write(e.para_dict()));
  }
}
