// The key check and the key wait: escape pauses, a second escape aborts.
#include "shared/screen.h"

#include <gtest/gtest.h>

#include "shared/script_console.h"

namespace bw {
namespace {

// Plays key scripts into an in-memory console and checks how a Screen on top of it reacts. The
// console is built first and handed to the Screen, and it serves both as the key source and as the
// place where printed cells are read back. The checks combine aborted() with the number of keys
// left and the text of row 22, where the key wait writes its message.
const std::string kMessage = "DEPRESS ANY KEY TO CONTINUE";

TEST(Screen, KeyCheckReturnsAtOnceWithoutTypedKeys) {
  ScriptConsole console(parse_key_script("X"));
  Screen screen(console, ScreenSettings{});
  // The flag starts out set, so the check must clear it even though no key is waiting. X lacks the
  // {Ahead} mark and therefore stays in the script.
  screen.set_aborted(true);
  screen.poll_abort();
  EXPECT_FALSE(screen.aborted());
  EXPECT_EQ(console.keys_left(), 1u);
}

TEST(Screen, EscapeAtTheKeyCheckPausesAndASecondEscapeAborts) {
  // A is passed over, the first escape pauses, and the second, which is not typed ahead, is taken
  // by the wait and aborts. All three keys are used up.
  ScriptConsole console(parse_key_script("{Ahead}A{Ahead}{Esc}{Esc}"));
  Screen screen(console, ScreenSettings{});
  screen.poll_abort();
  EXPECT_TRUE(screen.aborted());
  EXPECT_EQ(console.keys_left(), 0u);
  EXPECT_EQ(console.row_text(22), std::string(80, ' '));
}

// Keys typed ahead behind keys the program reads first are seen by the first check after them.
TEST(Screen, KeyCheckSeesKeysTypedAheadOnceTheKeysBeforeThemAreRead) {
  ScriptConsole console(parse_key_script("A{Ahead}B{Ahead}{Esc}{Esc}C"));
  Screen screen(console, ScreenSettings{});
  screen.poll_abort(false);
  EXPECT_FALSE(screen.aborted());
  EXPECT_EQ(console.read_key(), (Key{'A', 0}));
  screen.poll_abort(false);  // B is passed over, the escape pauses, the second escape aborts
  EXPECT_TRUE(screen.aborted());
  EXPECT_EQ(console.read_key(), (Key{'C', 0}));
}

TEST(Screen, KeyCheckWhileTheOutputIsOnTheScreenPausesWithoutTheMessage) {
  ScriptConsole console(parse_key_script("{Ahead}{Esc}{Esc}"));
  Screen screen(console, ScreenSettings{});
  const std::string line = "1234.005 SMITH & JONES COPY 1";
  screen.show(22, 1, line);
  screen.poll_abort(false);
  EXPECT_TRUE(screen.aborted());
  EXPECT_EQ(console.keys_left(), 0u);
  EXPECT_EQ(console.row_text(22), line + std::string(80 - line.size(), ' '));  // the shown output stays
}

TEST(Screen, KeyWaitShowsTheMessageAtRow22AndIgnoresCode31) {
  ScreenSettings settings;
  settings.normal_colour = 2;
  // Neither key ends the wait: Z was typed before it began and code 31 is ignored. The script then
  // runs out, and the exception leaves the message standing for the row check below.
  ScriptConsole console(parse_key_script("{Ahead}Z\x1f"));
  Screen screen(console, settings);
  EXPECT_THROW(screen.pause_for_key(), KeyScriptEnded);
  EXPECT_EQ(console.row_text(22), kMessage + std::string(80 - kMessage.size(), ' '));
  EXPECT_EQ(console.cell(22, 1).colour.foreground, 2);
  EXPECT_EQ(console.keys_left(), 0u);

  ScriptConsole second(parse_key_script("Q"));
  Screen screen2(second, settings);
  screen2.pause_for_key();
  EXPECT_FALSE(screen2.aborted());
  EXPECT_EQ(second.row_text(22), std::string(80, ' '));
}

TEST(Screen, PositionCodeAndPrinting) {
  ScriptConsole console({});
  Screen screen(console, ScreenSettings{});
  // The code is row times 100 plus a column counted from 0: 1529 gives row 15 and offset 29, which
  // is column 30.
  screen.position(1529);
  EXPECT_EQ(console.cursor_row(), 15);
  EXPECT_EQ(console.cursor_column(), 30);
  screen.print("...RELOADING MENU...");
  screen.input_colour(true);
  screen.print("X");
  // The 20 characters fill columns 30 to 49. The X printed next is found at row 16, column 1,
  // because print() also ends the line.
  EXPECT_EQ(console.row_text(15).substr(29, 20), "...RELOADING MENU...");
  EXPECT_EQ(console.cell(16, 1).ch, 'X');
  EXPECT_EQ(console.cell(16, 1).colour.foreground, 15);
  screen.blinking_normal();
  EXPECT_EQ(screen.colour().foreground, 7 + 16);
}

}  // namespace
}  // namespace bw
