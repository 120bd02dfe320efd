#include "engine/core/args.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"

using eng::Args;

// The program name is dropped and the first "--" divides the two parts; a later one is an ordinary
// user argument.
TEST(Args, SplitsEnginePartFromUserPart) {
  const char* argv[] = {"vesk", "--headless", "--pos=1,2,7", "--", "--bot", "--", "x"};
  Args::set(7, argv);
  EXPECT_EQ(Args::engine(), (std::vector<std::string>{"--headless", "--pos=1,2,7"}));
  EXPECT_EQ(Args::user(), (std::vector<std::string>{"--bot", "--", "x"}));
}

TEST(Args, PrefixValuesExactFlagsAndLastWins) {
  std::vector<std::string> list{"--foto_quadro=30", "--bot_fase=3", "--foto_quadro=50",
                                "--botx", "--magia_em=10", "--magia_em=20"};
  EXPECT_EQ(Args::value(list, "--foto_quadro=").value(), "50");
  EXPECT_FALSE(Args::value(list, "--foto="));
  // Flags match whole: neither --bot_fase=3 nor --botx counts as --bot.
  EXPECT_FALSE(Args::has_flag(list, "--bot"));
  EXPECT_TRUE(Args::has_flag(list, "--botx"));
  EXPECT_EQ(Args::values(list, "--magia_em="), (std::vector<std::string>{"10", "20"}));
}

TEST(Args, TextHelpers) {
  // An empty piece between two separators is kept, so positions do not shift.
  EXPECT_EQ(eng::split("1,,2", ','), (std::vector<std::string>{"1", "", "2"}));
  EXPECT_EQ(eng::trim("  --sem_hud \r\n"), "--sem_hud");
  EXPECT_EQ(eng::parse_int(" 42 ").value(), 42);
  EXPECT_FALSE(eng::parse_int("4x"));
  EXPECT_FALSE(eng::parse_int(""));
  EXPECT_DOUBLE_EQ(eng::parse_float("-0.25").value(), -0.25);
  EXPECT_FALSE(eng::parse_float("abc"));
  // Values of options feed sizes and scales: only plain finite numbers pass.
  for (const char* bad : {"+-5", "+", "nan", "inf", "-inf", "1e400"}) {
    EXPECT_FALSE(eng::parse_int(bad)) << bad;
    EXPECT_FALSE(eng::parse_float(bad)) << bad;
  }
  EXPECT_EQ(eng::parse_int("+5").value(), 5);
  EXPECT_DOUBLE_EQ(eng::parse_float("+0.5").value(), 0.5);
}

// Item names, option values and spoken words are matched lowered; only A..Z may change, so
// the bytes of a UTF-8 text survive whole.
TEST(Args, LowersAsciiLettersOnly) {
  const struct {
    std::string_view entrada, esperado;
  } casos[] = {
      {"Spike Sword", "spike sword"},
      {"ELEVEN", "eleven"},
      {"@AZ[`az{", "@az[`az{"},  // the bytes next to either alphabet stay
      {"Hi 42_x-Y", "hi 42_x-y"},
      {"\xc3\x89" "CU \xc3\xa9", "\xc3\x89" "cu \xc3\xa9"},  // UTF-8 letters are left as they are
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(eng::to_lower(c.entrada), c.esperado) << c.entrada;
  // The explicit length keeps the zero byte and the letter after it in the string.
  const std::string com_nulo("A\0B", 3);
  EXPECT_EQ(eng::to_lower(com_nulo), std::string("a\0b", 3));
}

TEST(Settings, ReadsProjectFileByKeyWithDefaults) {
  namespace stdfs = std::filesystem;
  // The process id in the name keeps parallel runs out of each other's folder.
  stdfs::path dir = stdfs::temp_directory_path() / ("vesk_settings_" + std::to_string(::getpid()));
  stdfs::create_directories(dir);
  eng::files::set_res_root(dir);
  eng::files::write_text("res://project.json", R"({"vesk/sons_eleven": true})");
  eng::Settings::reload();
  EXPECT_TRUE(eng::Settings::get("vesk/sons_eleven").to_bool());
  EXPECT_EQ(eng::Settings::get("vesk/modelos_glb", "x").to_string(), "x");
  eng::files::write_text("res://project.json", "{damaged");
  eng::Settings::reload();
  // A damaged file does not leave the earlier values standing: after the reload the key is gone.
  EXPECT_TRUE(eng::Settings::get("vesk/sons_eleven").is_nil());
  stdfs::remove_all(dir);
}
