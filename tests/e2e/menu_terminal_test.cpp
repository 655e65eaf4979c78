// bwsub in a real terminal under tmux: the menu, a program that is not there, a whole batch
// run of the statement program and back, client maintenance and back, an update run and
// back, the exit.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "shared/menu_common.h"
#include "support/command.h"
#include "support/screen_log.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// A tmux server of its own (private socket), killed at the end.
class Terminal {
 public:
  explicit Terminal(const fs::path& folder)
      : socket_("bwe2e" + std::to_string(::getpid())) {
    started_ = test::run_command(tmux() + " new-session -d -s menu -x 80 -y 25 -c " + folder.string() + " sh").status == 0;
  }
  ~Terminal() { test::run_command(tmux() + " kill-server"); }

  bool started() const { return started_; }
  void type(const std::string& text) { test::run_command(tmux() + " send-keys -t menu -l '" + text + "'"); }
  void press(const std::string& key) { test::run_command(tmux() + " send-keys -t menu " + key); }
  void resize(int columns, int rows) {
    test::run_command(tmux() + " resize-window -t menu -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  std::string screen() { return test::run_command(tmux() + " capture-pane -p -t menu").text; }

  // Waits (up to ten seconds) for the text to appear, or to be gone; returns the screen.
  std::string await(const std::string& text, bool present = true) {
    std::string shown;
    for (int i = 0; i < 100; ++i) {
      shown = screen();
      if ((shown.find(text) != std::string::npos) == present) return shown;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "waited in vain for \"" << text << "\" to " << (present ? "appear" : "go") << "; the screen:\n"
                  << shown;
    return shown;
  }

 private:
  std::string tmux() const { return "tmux -L " + socket_; }

  std::string socket_;
  bool started_ = false;
};

// An installation with bwsub alone in bin/ (no billing program beside it) and the demo
// settings in office/, the folder the terminal starts in.
class MenuInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (test::run_command("tmux -V").status != 0) GTEST_SKIP() << "tmux is not installed";
    fs::create_directories(dir.path() / "bin");
    fs::create_directories(office() / "data");
    fs::copy_file(BW_BIN_DIR "/bwsub", dir.path() / "bin" / "bwsub");
    MenuCommon::load_settings(BW_SOURCE_DIR "/demo/menu.toml").save((office() / "menu.toml").string());
  }
  fs::path office() const { return dir.path() / "office"; }

  test::TempDir dir;
};

TEST_F(MenuInATerminal, MenuRefusalAndExitGiveTheTerminalBack) {
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  terminal.type("echo BEFORE-THE-MENU; ../bin/bwsub");
  terminal.press("Enter");
  std::string shown = terminal.await("ENTER YOUR SELECTION (0-9):");
  EXPECT_NE(shown.find("< TIME AND BILLING MENU >"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1.  PRINT SINGLE DRAFT STATEMENTS"), std::string::npos) << shown;
  EXPECT_NE(shown.find("╔"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("BEFORE-THE-MENU"), std::string::npos) << "the menu does not cover the terminal";

  terminal.type("6");
  shown = terminal.await("PROGRAM bwedclnt IS NOT INSTALLED");
  EXPECT_NE(shown.find("DEPRESS ANY KEY TO CONTINUE"), std::string::npos) << shown;
  terminal.type("x");
  terminal.await("PROGRAM bwedclnt IS NOT INSTALLED", false);

  terminal.type("0");
  shown = terminal.await("BEFORE-THE-MENU");
  EXPECT_EQ(shown.find("TIME AND BILLING MENU"), std::string::npos) << shown;
  // The shell echoes what is typed again and sees the exit status.
  terminal.type("echo AFTER-$?");
  terminal.press("Enter");
  shown = terminal.await("AFTER-0");
  EXPECT_NE(shown.find("echo AFTER-$?"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(office() / "bwmenu00.toml"));
}

TEST_F(MenuInATerminal, ASignalThatEndsTheMenuGivesTheTerminalBack) {
  // Interrupted, terminated or hung up: the shell's screen comes back and the status tells
  // the signal.
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  std::ofstream(office() / "menu.sh") << "echo $$ > menu.pid; exec ../bin/bwsub\n";
  for (const auto& [signal, status] : {std::pair{SIGHUP, 129}, std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
    fs::remove(office() / "menu.pid");
    const std::string before = "BEFORE-" + std::to_string(signal);
    terminal.type("clear; echo " + before + "; sh menu.sh");
    terminal.press("Enter");
    terminal.await("ENTER YOUR SELECTION");
    std::ifstream pid_file(office() / "menu.pid");
    pid_t pid = 0;
    ASSERT_TRUE(pid_file >> pid);
    ::kill(pid, signal);
    std::string shown = terminal.await(before);
    EXPECT_EQ(shown.find("TIME AND BILLING MENU"), std::string::npos) << signal << ":\n" << shown;
    terminal.type("echo AFTER-$?");
    terminal.press("Enter");
    terminal.await("AFTER-" + std::to_string(status));
  }
}

TEST_F(MenuInATerminal, AResizedTerminalShowsTheWholeScreenAgain) {
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  terminal.type("../bin/bwsub");
  terminal.press("Enter");
  terminal.await("STATION 00");
  // Made smaller, the terminal drops the rows and columns it no longer has; made large
  // again, it shows them blank until the program draws them again.
  terminal.resize(60, 12);
  terminal.await("STATION 00", false);
  terminal.resize(80, 25);
  std::string shown = terminal.await("STATION 00");
  EXPECT_NE(shown.find("ENTER YOUR SELECTION (0-9):"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" < TIME AND BILLING MENU > ═════════════════════════╗"), std::string::npos) << shown;
  terminal.type("0");
  terminal.await("STATION 00", false);
}

TEST_F(MenuInATerminal, ScreenLogHoldsTheScreenAtTheWaitAndAtTheExit) {
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  terminal.type("../bin/bwsub --screen-log screen.log; echo EXIT-$?");
  terminal.press("Enter");
  terminal.await("ENTER YOUR SELECTION (0-9):");
  terminal.type("0");
  terminal.await("EXIT-0");

  const auto screens = test::read_screen_log((office() / "screen.log").string());
  ASSERT_EQ(screens.size(), 2u);  // waiting for the choice, and at the exit
  for (const auto& screen : screens) {
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[0].rfind("╔", 0), 0u) << screen[0];
    EXPECT_NE(screen[0].find(" < TIME AND BILLING MENU > "), std::string::npos) << screen[0];
    EXPECT_EQ(screen[4], "                     1.  PRINT SINGLE DRAFT STATEMENTS" + std::string(26, ' '));
  }
  const std::string prompt = std::string(21, ' ') + "ENTER YOUR SELECTION (0-9): ";
  EXPECT_EQ(screens[0][14], prompt + std::string(80 - prompt.size(), ' '));
  EXPECT_EQ(screens[1][14], prompt + "0" + std::string(79 - prompt.size(), ' '));
}

// The demo installation in office/, with the menu and the given programs in bin/.
class DemoInATerminal : public testing::Test {
 protected:
  void install(std::initializer_list<const char*> programs) {
    if (test::run_command("tmux -V").status != 0) GTEST_SKIP() << "tmux is not installed";
    fs::create_directories(dir.path() / "bin");
    for (const char* program : programs) fs::copy_file(fs::path(BW_BIN_DIR) / program, dir.path() / "bin" / program);
    ASSERT_TRUE(test::run_command(std::string(BW_BIN_DIR "/bwdata demo ") + office().string()).status == 0);
  }
  fs::path office() const { return dir.path() / "office"; }
  // The menu started in the terminal, at its selection prompt; its exit status shows as EXIT-n.
  static void start_menu(Terminal& terminal) {
    terminal.type("../bin/bwsub; echo EXIT-$?");
    terminal.press("Enter");
    terminal.await("ENTER YOUR SELECTION (0-9):");
  }

  test::TempDir dir;
};

class StatementRunInATerminal : public DemoInATerminal {
 protected:
  void SetUp() override { install({"bwsub", "bwstmt"}); }
};

TEST_F(StatementRunInATerminal, ABatchDraftRunOnTheDisplayAndBackToTheMenu) {
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  start_menu(terminal);
  terminal.type("3");
  std::string shown = terminal.await("DISPLAY, PRINT OR SAVE TO A FILE? (D/P/S):");
  EXPECT_NE(shown.find("< PRINT BATCH DRAFT STATEMENTS >"), std::string::npos) << shown;
  // Every question as offered: the display, every client; Enter at the confirmation asks again.
  for (int i = 0; i < 30; ++i) terminal.press("Enter");
  terminal.await("OK? (Y/N):");
  terminal.type("Y");
  terminal.press("Enter");
  shown = terminal.await("DEPRESS ANY KEY TO CONTINUE");
  EXPECT_NE(shown.find("BALANCE DUE"), std::string::npos) << shown;
  EXPECT_TRUE(fs::exists(office() / "data" / "k7sort00.dta"));
  terminal.press("Enter");
  // The run totals, offered with "Y", show on the display with a key wait of their own.
  terminal.await("PRINT RUN TOTALS? (Y/N):");
  terminal.press("Enter");
  shown = terminal.await("STATEMENTS PRINTED:");
  EXPECT_NE(shown.find("DRAFT STATEMENT RUN TOTALS"), std::string::npos) << shown;
  terminal.await("DEPRESS ANY KEY TO CONTINUE");
  terminal.press("Enter");
  terminal.await("PRINT MORE STATEMENTS? (Y/N):");
  terminal.type("N");
  terminal.press("Enter");
  terminal.await("ENTER YOUR SELECTION (0-9):");
  EXPECT_FALSE(fs::exists(office() / "data" / "k7sort00.dta"));  // the work files went with the program
  terminal.type("0");
  terminal.await("EXIT-0");
}

class ClientMaintenanceInATerminal : public DemoInATerminal {
 protected:
  void SetUp() override { install({"bwsub", "bwedclnt"}); }
};

TEST_F(ClientMaintenanceInATerminal, AClientAddedIsFoundAgainByNameAndTheMenuReturns) {
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  start_menu(terminal);
  terminal.type("6");
  std::string shown = terminal.await("F3 - Back up, F4 - Advance");
  EXPECT_NE(shown.find("< ADD/CHANGE/DELETE CLIENT INFORMATION >"), std::string::npos) << shown;
  // A new number: screen 1 of a new client; the name, then Esc and the save question.
  terminal.type("999.001");
  terminal.press("Enter");
  terminal.await("* NEW RECORD *");
  terminal.type("QUIMBY, TERMINAL");
  terminal.press("Enter");
  terminal.await("Page Down-Next screen");
  terminal.press("Escape");
  terminal.await("SAVE CHANGES? (Y/N):");
  terminal.type("Y");
  terminal.press("Enter");
  terminal.await("F3 - Back up, F4 - Advance");
  // Found again by its search name in lower case; Enter chooses it.
  terminal.type("quimby");
  terminal.press("Enter");
  shown = terminal.await("999.001");
  EXPECT_NE(shown.find("QUIMBY, TERMINAL"), std::string::npos) << shown;
  terminal.press("Enter");
  terminal.await("Page Down-Next screen");
  terminal.press("Escape");
  terminal.await("SAVE CHANGES? (Y/N):");
  terminal.type("N");
  terminal.press("Enter");
  terminal.await("F3 - Back up, F4 - Advance");
  terminal.press("Escape");
  terminal.await("END");
  terminal.press("Enter");
  terminal.await("ENTER YOUR SELECTION (0-9):");
  terminal.type("0");
  terminal.await("EXIT-0");
  const auto check = test::run_command(std::string(BW_BIN_DIR "/bwdata check ") + (office() / "data").string() + "/");
  EXPECT_EQ(check.status, 0) << check.text;
  const auto dump = test::run_command(std::string(BW_BIN_DIR "/bwdata dump client ") + (office() / "data" / "k7client.dta").string());
  EXPECT_NE(dump.text.find("\"search_name\":\"QUIMBY,\""), std::string::npos) << dump.text.substr(0, 300);
}

class UpdateRunInATerminal : public DemoInATerminal {
 protected:
  void SetUp() override { install({"bwsub", "bwstmt", "bwupd"}); }
};

// The update from the menu: every range as offered, OK, and the task-complete answer; the
// screen of its first question.
std::string post_from_the_menu(Terminal& terminal) {
  terminal.type("5");
  const std::string first = terminal.await("PRIMARY OR SECONDARY ATTORNEY? (P/S):");
  EXPECT_NE(first.find("< UPDATE STATEMENTS >"), std::string::npos) << first;
  for (int i = 0; i < 5; ++i) terminal.press("Enter");
  terminal.await("OK? (Y/N):");
  terminal.type("Y");
  terminal.press("Enter");
  const std::string shown = terminal.await("TASK COMPLETE - ENTER 'OK' TO CONTINUE...");
  EXPECT_NE(shown.find("UPDATING CLIENT #:"), std::string::npos) << shown;
  terminal.type("OK");
  terminal.press("Enter");
  terminal.await("ENTER YOUR SELECTION (0-9):");
  return first;
}

// What `bwdata` prints for the arguments.
std::string data_tool(const std::string& arguments) {
  return test::run_command(std::string(BW_BIN_DIR "/bwdata ") + arguments).text;
}

TEST_F(UpdateRunInATerminal, TheWaitingStatementsArePostedAndTheMenuReturns) {
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  start_menu(terminal);
  const std::string first = post_from_the_menu(terminal);
  EXPECT_NE(first.find("CURRENT REPORTING MONTH AND YEAR: 10/26"), std::string::npos) << first;
  terminal.type("0");
  terminal.await("EXIT-0");
  const auto check = test::run_command(std::string(BW_BIN_DIR "/bwdata check ") + (office() / "data").string() + "/");
  EXPECT_EQ(check.status, 0) << check.text;
  EXPECT_FALSE(fs::exists(office() / "data" / "k7journl.dta"));
  EXPECT_EQ(data_tool("dump client " + (office() / "data" / "k7client.dta").string()).find("\"update_status\":\"113026\""),
            std::string::npos)
      << "a statement still waits";
}

TEST_F(UpdateRunInATerminal, ABatchFinalRunSavedToAFileIsPostedByTheNextUpdate) {
  Terminal terminal(office());
  ASSERT_TRUE(terminal.started());
  start_menu(terminal);
  post_from_the_menu(terminal);  // the statements the demo has waiting
  const std::string fees = (office() / "data" / "k7fee.dta").string();
  ASSERT_EQ(data_tool("dump fee " + fees).find("\"fee_status\":\"U\""), std::string::npos);

  terminal.type("4");
  std::string shown = terminal.await("DISPLAY, PRINT OR SAVE TO A FILE? (D/P/S):");
  EXPECT_NE(shown.find("< PRINT BATCH FINAL STATEMENTS >"), std::string::npos) << shown;
  terminal.type("S");
  // Every other question as offered; Enter at the confirmation asks again.
  for (int i = 0; i < 30; ++i) terminal.press("Enter");
  terminal.await("OK? (Y/N):");
  terminal.type("Y");
  terminal.press("Enter");
  terminal.await("PRINT RUN TOTALS? (Y/N):");
  terminal.type("N");
  terminal.press("Enter");
  terminal.await("PRINT MORE STATEMENTS? (Y/N):");
  terminal.type("N");
  terminal.press("Enter");
  terminal.await("ENTER YOUR SELECTION (0-9):");
  std::ifstream report(office() / "REPORT00.TXT");
  const std::string statements{std::istreambuf_iterator<char>(report), {}};
  EXPECT_NE(statements.find("BALANCE DUE"), std::string::npos) << statements.substr(0, 2000);
  EXPECT_NE(data_tool("dump fee " + fees).find("\"fee_status\":\"U\""), std::string::npos) << "billed by the final run";

  post_from_the_menu(terminal);
  terminal.type("0");
  terminal.await("EXIT-0");
  EXPECT_EQ(data_tool("dump fee " + fees).find("\"fee_status\":\"U\""), std::string::npos) << "posted";
  EXPECT_EQ(test::run_command(std::string(BW_BIN_DIR "/bwdata check ") + (office() / "data").string() + "/").status, 0);
}

}  // namespace
}  // namespace bw
