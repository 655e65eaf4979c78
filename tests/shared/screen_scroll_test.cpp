// Printed lines past the bottom row scroll the screen up instead of overwriting row 25.
#include <gtest/gtest.h>

#include "shared/key_script.h"
#include "shared/screen.h"
#include "shared/script_console.h"

namespace bw {
namespace {

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(ScreenScroll, LineEndOnTheLastRowScrollsUp) {
  ScriptConsole console(parse_key_script(""));
  Screen screen(console, ScreenSettings{});
  screen.clear_screen();
  for (int line = 1; line <= 27; ++line) {
    screen.print("LINE " + std::to_string(line));
    screen.line_end();
  }
  // 27 lines and a line end after each: lines 4..27 on rows 1..24, row 25 blank.
  EXPECT_EQ(console.row_text(1), padded("LINE 4"));
  EXPECT_EQ(console.row_text(24), padded("LINE 27"));
  EXPECT_EQ(console.row_text(25), std::string(80, ' '));
  screen.print("LAST");
  EXPECT_EQ(console.row_text(25), padded("LAST"));
}

}  // namespace
}  // namespace bw
