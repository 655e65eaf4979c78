// Key scripts: characters, named keys, markers and the errors that name line and column.
#include "shared/key_script.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace bw {
namespace {

// Parses scripts and compares the keys, flags and error positions that come out. Characters and
// named keys each give one Key, while markers give none: {Wait} leaves no trace in the key list
// and {Ahead} only sets a flag on the key after it. Failures are caught as KeyScriptError, whose
// line and column count from 1, and reading from a file puts the path in front of the same
// message.
std::vector<Key> keys_of(std::string_view script) {
  std::vector<Key> keys;
  for (const ScriptKey& k : parse_key_script(script)) keys.push_back(k.key);
  return keys;
}

TEST(KeyScript, CharactersNamedKeysAndMarkers) {
  // A key with a character has its code first and 0 second; one without has 0 first and its own
  // code second, as {F1} gives {0, 59}. Line ends in the script add nothing, "{{" gives one brace,
  // a lone "}" stands for itself, and é and ╔ arrive as their code page 437 bytes 130 and 201.
  const std::vector<Key> expected = {
      {'a', 0}, {'Y', 0}, {13, 0}, {27, 0}, {8, 0}, {9, 0}, {0, 59}, {0, 68}, {0, 73}, {0, 81}, {0, 72},
      {0, 80},  {0, 75},  {0, 77}, {0, 71}, {0, 79}, {0, 82}, {0, 83}, {0, 115}, {0, 116}, {1, 0}, {26, 0},
      {'{', 0}, {'}', 0}, {'1', 0}, {130, 0}, {201, 0},
  };
  EXPECT_EQ(keys_of("aY{Enter}{Esc}{Bksp}{Tab}{F1}{F10}{PgUp}{PgDn}{Up}\n"
                    "{Down}{Left}{Right}{Home}{End}{Ins}{Del}{CtrlLeft}{CtrlRight}{Ctrl-A}{Ctrl-Z}\r\n"
                    "{{}{Wait}1é╔"),
            expected);
}

TEST(KeyScript, AheadMarksOnlyTheNextKey) {
  const auto keys = parse_key_script("1{Ahead}{Esc}2");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_FALSE(keys[0].ahead);
  EXPECT_TRUE(keys[1].ahead);
  EXPECT_EQ(keys[1].key, (Key{27, 0}));
  EXPECT_FALSE(keys[2].ahead);
}

TEST(KeyScript, ErrorsNameLineAndColumn) {
  struct Case {
    const char* script;
    int line, column;
  };
  // The position is where the faulty item starts, even when a name runs over a line end. An
  // {Ahead} with no key after it is reported at the end of the script: "AB{Ahead}" has nine
  // characters, so column 10. Names are case-sensitive.
  const Case cases[] = {
      {"{Enter}{Foo}", 1, 8},   {"ab\ncd{Ctrl-1}", 2, 3}, {"x\n\n  {Enter", 3, 3},
      {"{Ent\ner}", 1, 1},      {"AB{Ahead}", 1, 10},     {"{Ahead}{Ahead}x", 1, 8},
      {"ok\n\xff", 2, 1},       {"€", 1, 1},              {"{enter}", 1, 1},
  };
  for (const Case& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.line(), c.line) << c.script;
      EXPECT_EQ(e.column(), c.column) << c.script;
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line) + ", column " +
                                           std::to_string(c.column)),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(KeyScript, FileErrorsNameTheFile) {
  test::TempDir dir;
  const auto path = dir.file("keys.txt");
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(path) << "Y{Enter}\n{PageUp}";
  try {
    read_key_script(path);
    FAIL();
  } catch (const KeyScriptError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": line 2, column 1: unknown key name {PageUp}");
  }
  EXPECT_THROW(read_key_script(dir.file("missing.txt")), std::runtime_error);
  // A folder opens as a stream and would read as an empty script.
  try {
    read_key_script(dir.path().string());
    FAIL() << "a folder was read as a script";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read the key script " + dir.path().string());
  }
}

}  // namespace
}  // namespace bw
