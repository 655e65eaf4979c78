// The terminal console under tmux: frame characters, PC colours and PC key codes as a person types them.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/command.h"

namespace {

std::string run(const std::string& command) { return bw::test::command_output(command).text; }

std::string repeated(const std::string& text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

// bwkeys in an 80 x 25 tmux pane of its own tmux server.
class TmuxPane {
 public:
  // The process number in the server name keeps test programs running side by side apart, and lets
  // the destructor end this server without touching a user's own sessions.
  TmuxPane() : tmux_("LANG=C.UTF-8 tmux -L bwkeys-test-" + std::to_string(getpid()) + " ") {
    const std::string program = std::string(BW_BIN_DIR) + "/bwkeys";
    // The shell prints the exit status into the pane after bwkeys ends. The sleep keeps the pane
    // open, otherwise there would be nothing left to capture.
    std::system((tmux_ + "new-session -d -x 80 -y 25 -s t '" + program + "; echo EXIT $?; sleep 60'").c_str());
  }
  ~TmuxPane() { std::system((tmux_ + "kill-server 2>/dev/null").c_str()); }

  // The shell splits `keys` into words, so "-l é" arrives as an option and a literal character,
  // while "F2" is taken as a key name.
  void send(const std::string& keys) { std::system((tmux_ + "send-keys -t t " + keys).c_str()); }
  std::string capture(bool with_colours = false) {
    // -p writes the pane to standard output; -e keeps the colour escape sequences in it.
    return run(tmux_ + "capture-pane -p " + (with_colours ? "-e " : "") + "-t t");
  }
  // Waits until the pane shows `text` (at most a few seconds), then returns the pane.
  std::string wait_for(const std::string& text, bool with_colours = false) {
    std::string pane;
    // 100 tries with 50 ms between them give about five seconds. If the text never comes, the last
    // capture is returned, so the caller has to search it again.
    for (int attempt = 0; attempt < 100; ++attempt) {
      pane = capture(with_colours);
      if (pane.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pane;
  }

 private:
  std::string tmux_;
};

class CursesConsoleUnderTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(CursesConsoleUnderTmux, FrameAndColours) {
  TmuxPane pane;
  const std::string screen = pane.wait_for("ESC ENDS");
  EXPECT_EQ(screen.substr(0, screen.find('\n')), "╔" + repeated("═", 32) + " KEY CODES " + repeated("═", 33) + "╗");
  const std::string coloured = pane.capture(true);
  // PC and terminal colours are numbered differently: PC 1 is blue, terminal 34, and PC 4 is red,
  // terminal 31. The bright ones from 8 up use the 90s, so 14 becomes 93.
  for (const char* cell : {"\x1b[34m\x1b[40m 1 ", "\x1b[32m 2 ", "\x1b[36m 3 ", "\x1b[31m 4 ", "\x1b[33m 6 ",
                           "\x1b[90m 8 ", "\x1b[94m 9 ", "\x1b[93m14 "})
    EXPECT_NE(coloured.find(cell), std::string::npos) << cell + 1;
}

TEST_F(CursesConsoleUnderTmux, KeysArriveAsPcCodesAndEscEndsAtOnce) {
  // Pairs of tmux key name and the text bwkeys shows. Keys without a character show CHAR 0 and a
  // scan code; é shows 130, its place in the PC character set.
  const std::pair<const char*, const char*> keys[] = {
      {"F2", "CHAR   0 SCAN  60"},    {"F10", "CHAR   0 SCAN  68"},   {"PPage", "CHAR   0 SCAN  73"},
      {"NPage", "CHAR   0 SCAN  81"}, {"Up", "CHAR   0 SCAN  72"},    {"Down", "CHAR   0 SCAN  80"},
      {"Left", "CHAR   0 SCAN  75"},  {"Right", "CHAR   0 SCAN  77"}, {"Home", "CHAR   0 SCAN  71"},
      {"End", "CHAR   0 SCAN  79"},   {"IC", "CHAR   0 SCAN  82"},    {"DC", "CHAR   0 SCAN  83"},
      {"C-Left", "CHAR   0 SCAN 115"}, {"C-Right", "CHAR   0 SCAN 116"}, {"BSpace", "CHAR   8 SCAN   0"},
      {"Enter", "CHAR  13 SCAN   0"}, {"C-t", "CHAR  20 SCAN   0"},   {"a", "CHAR  97 SCAN   0"},
      {"-l é", "CHAR 130 SCAN   0"},  {"F3", "CHAR   0 SCAN  61"},
  };
  TmuxPane pane;
  pane.wait_for("ESC ENDS");
  // Each key has a text of its own, so wait_for cannot be satisfied by what an earlier key left in
  // the pane.
  for (auto [key, shown] : keys) {
    pane.send(key);
    EXPECT_NE(pane.wait_for(shown).find(shown), std::string::npos) << key;
  }
  pane.send("Escape");
  EXPECT_NE(pane.wait_for("EXIT 0").find("EXIT 0"), std::string::npos);
}

}  // namespace
