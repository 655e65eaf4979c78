// The in-memory console: screen text, colours, key delivery and the screen log.
#include "shared/script_console.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace bw {
namespace {

// Checks the in-memory console by writing text, delivering scripted keys and reading back its
// cells, its printed screen and its log file. Tests of the log read the file after the console's
// inner block has closed, because the console still writes at its end. A logged screen is 25 rows
// of 80 columns, each ended by a newline, followed by a form feed line.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(ScriptConsole, TextIsCutAtColumn80AndKeepsItsColour) {
  ScriptConsole console({});
  // Columns 76 to 80 take A to E; F and G are dropped and do not wrap to row 4.
  console.put_text(3, 76, "ABCDEFG", {14, 1});
  EXPECT_EQ(console.row_text(3), blanks(75) + "ABCDE");
  EXPECT_EQ(console.cell(3, 80).ch, 'E');
  EXPECT_EQ(console.cell(3, 80).colour.foreground, 14);
  EXPECT_EQ(console.cell(3, 80).colour.background, 1);
  console.clear_rows(3, 3, 4);
  EXPECT_EQ(console.row_text(3), blanks(80));
  EXPECT_EQ(console.cell(3, 80).colour.background, 4);
}

TEST(ScriptConsole, PollSeesOnlyTypedAheadKeysAndTheEndIsAnException) {
  // The escape is typed ahead but sits behind A, so polling finds nothing until A is read. B
  // carries no mark and is delivered by read_key() alone.
  ScriptConsole console(parse_key_script("A{Ahead}{Esc}B"));
  EXPECT_EQ(console.poll_key(), std::nullopt);
  EXPECT_EQ(console.read_key(), (Key{'A', 0}));
  EXPECT_EQ(console.poll_key(), (Key{27, 0}));
  EXPECT_EQ(console.poll_key(), std::nullopt);
  EXPECT_EQ(console.read_key(), (Key{'B', 0}));
  EXPECT_THROW(console.read_key(), KeyScriptEnded);
}

TEST(ScriptConsole, LogHoldsTheScreenAtEveryWaitAndAtExitWithFrameCharacters) {
  test::TempDir dir;
  const auto log = dir.file("screen.log");
  {
    ScriptConsole console(parse_key_script("x"), log);
    console.put_text(1, 1, "\xC9\xCD\xCD\xBB", {7, 1});
    console.put_text(2, 1, "\xC8\xCD\xCD\xBC", {7, 1});
    console.read_key();
    console.put_text(25, 78, "END", {7, 1});
  }
  std::string first = "╔══╗" + blanks(76) + "\n" + "╚══╝" + blanks(76) + "\n";
  for (int row = 3; row <= 25; ++row) first += blanks(80) + "\n";
  // Cutting 81 characters removes row 25, its 80 blanks and the newline, so that it can be rebuilt
  // with END in columns 78 to 80.
  std::string last = first.substr(0, first.size() - 81) + blanks(77) + "END\n";
  EXPECT_EQ(read_file(log), first + "\f\n" + last + "\f\n");
}

TEST(ScriptConsole, LogIsAppendedAndTheScreenCanBePrinted) {
  test::TempDir dir;
  const auto log = dir.file("screen.log");
  std::ofstream(log) << "earlier\n";
  std::ostringstream printed;
  {
    ScriptConsole console({}, log);
    console.put_text(12, 1, "ERROR", {7, 0});
    // The failed wait, finish() and the destructor all happen before the log is read, yet it must
    // hold just two copies of the screen after the earlier text.
    EXPECT_THROW(console.read_key(), KeyScriptEnded);
    console.print_screen(printed);
    console.finish();
  }
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += (row == 12 ? "ERROR" + blanks(75) : blanks(80)) + "\n";
  EXPECT_EQ(printed.str(), screen);
  EXPECT_EQ(read_file(log), "earlier\n" + screen + "\f\n" + screen + "\f\n");
}

TEST(ScriptConsole, UnwritableLogIsRefused) {
  EXPECT_THROW(ScriptConsole({}, "/nonexistent-dir/screen.log"), std::runtime_error);
}

}  // namespace
}  // namespace bw
