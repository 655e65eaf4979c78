// bwsub as a user meets it: the menu, a program that is not there, the hand-over block, the exit.
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include <gtest/gtest.h>

#include "shared/menu_common.h"
#include "support/screen_log.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  // A path that cannot be opened leaves the text empty, so a missing file shows up as a failed
  // comparison and not as an exception.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string repeat(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// The text as a screen row of 80 characters (the log is UTF-8).
std::string padded(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "═" is three bytes
  // but one character. The text must not exceed 80 characters, because the subtraction below is
  // unsigned.
  std::size_t characters = 0;
  for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
  return text + std::string(80 - characters, ' ');
}

// A private installation: bwsub alone in bin/ (plus whatever a test adds), and menu.toml
// for station 7 in the installation folder.
class Bwsub : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin());
    fs::create_directories(install());
    fs::copy_file(BW_BIN_DIR "/bwsub", bin() / "bwsub");
    MenuCommon settings = MenuCommon::load_settings(BW_SOURCE_DIR "/demo/menu.toml");
    // The station number reappears in the tests as "STATION 07" on the screen and in the block's
    // name, bwmenu07.toml.
    settings.station = 7;
    settings.save((install() / "menu.toml").string());
  }

  fs::path bin() const { return dir.path() / "bin"; }
  fs::path install() const { return dir.path() / "office"; }
  fs::path log() const { return install() / "screen.log"; }

  // A stand-in for a billing program: it notes its arguments in the installation folder.
  void add_program(const std::string& name) {
    const fs::path path = bin() / name;
    // The script writes to a relative path, so started.txt lands in whatever folder the program is
    // started in. The unnamed stream closes at the end of this statement, so the script is
    // complete before anything can run it.
    std::ofstream(path) << "#!/bin/sh\necho \"" << name << " $@\" > started.txt\n";
    fs::permissions(path, fs::perms::owner_all);
  }

  // Runs bwsub in a child process and returns its exit status, or -1 if a signal ended it. Status
  // 100 means the folder change failed and 101 that the program could not be executed. Without
  // `chain` the chosen program is not started.
  int run(const std::string& keys, bool chain = false) {
    std::ofstream(install() / "keys.txt") << keys;
    const pid_t pid = ::fork();
    if (pid == 0) {
      // keys.txt, screen.log and the block are all relative names, so the child has to stand in
      // the installation folder. _exit keeps a failed child from running the test program's own
      // exit handlers.
      if (::chdir(install().c_str()) != 0) ::_exit(100);
      const std::string program = (bin() / "bwsub").string();
      std::vector<const char*> argv = {program.c_str(), "--keys", "keys.txt", "--screen-log", "screen.log"};
      if (!chain) argv.push_back("--no-chain");
      // execv finds the end of the arguments by this null pointer.
      argv.push_back(nullptr);
      ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
      ::_exit(101);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // googletest builds a new fixture for each test, so no test sees another's programs, block or
  // log.
  test::TempDir dir;
};

TEST_F(Bwsub, ShowsTheMenuRefusesAProgramThatIsNotThereAndExits) {
  // 5 picks a program that is not installed, Enter answers the message, and 0 leaves the menu.
  ASSERT_EQ(run("5{Enter}0"), 0);
  const auto screens = test::read_screen_log(log().string());
  ASSERT_EQ(screens.size(), 4u);  // the menu, the message, the menu again, the exit

  const auto& menu = screens[0];
  ASSERT_EQ(menu.size(), 25u);
  // 24 + 27 + 25 characters between two corners make 78, the same width as the bottom line with
  // its 76; padded() adds the last two blanks.
  EXPECT_EQ(menu[0], padded("╔" + repeat("═", 24) + " < TIME AND BILLING MENU > " + repeat("═", 25) + "╗"));
  EXPECT_EQ(menu[1], padded("╚" + repeat("═", 76) + "╝"));
  const char* items[] = {"1.  PRINT SINGLE DRAFT STATEMENTS", "2.  PRINT SINGLE FINAL STATEMENTS",
                         "3.  PRINT BATCH DRAFT STATEMENTS",  "4.  PRINT BATCH FINAL STATEMENTS",
                         "5.  UPDATE STATEMENTS",             "6.  CLIENT MAINTENANCE",
                         "7.  CLIENT DISPLAY",                "8.  ENTER FEES",
                         "9.  ENTER COSTS AND PAYMENTS",      "0.  EXIT"};
  // Rows count from 0 here: the ten items fill menu[4] to menu[13], each starting in column 22.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(menu[4 + i], padded(std::string(21, ' ') + items[i]));
  EXPECT_EQ(menu[14], padded(std::string(21, ' ') + "ENTER YOUR SELECTION (0-9):"));
  EXPECT_EQ(menu[23].substr(0, 10), "STATION 07");

  const auto& refused = screens[1];
  EXPECT_EQ(refused[14], padded(std::string(21, ' ') + "ENTER YOUR SELECTION (0-9): 5"));
  EXPECT_EQ(refused[19], padded("PROGRAM bwupd IS NOT INSTALLED"));
  EXPECT_EQ(refused[21], padded("DEPRESS ANY KEY TO CONTINUE"));
  EXPECT_EQ(screens[2][19], padded(""));
  EXPECT_EQ(screens[2][4], menu[4]);
  // A refused choice must not leave a hand-over block behind.
  EXPECT_FALSE(fs::exists(install() / "bwmenu07.toml"));
}

TEST_F(Bwsub, HandsTheChosenRunModeAndTodayToTheProgram) {
  add_program("bwstmt");
  ASSERT_EQ(run("{Down}3"), 0);  // a key that is no choice is ignored
  const MenuCommon block = MenuCommon::load_block((install() / "bwmenu07.toml").string());
  EXPECT_EQ(block.run_mode, 3);
  // Six digits and the terminating zero need seven bytes.
  char today[8];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%m%d%y", std::localtime(&now));
  EXPECT_EQ(block.today, today);
  EXPECT_EQ(block.station, 7);
  EXPECT_EQ(block.data_path, "data/");
  EXPECT_FALSE(fs::exists(install() / "started.txt"));  // --no-chain starts nothing
}

TEST_F(Bwsub, StartsTheProgramBesideItWithTheBlock) {
  add_program("bwedclnt");
  ASSERT_EQ(run("7", true), 0);
  EXPECT_EQ(read_file(install() / "started.txt"), "bwedclnt --block bwmenu07.toml --screen-log screen.log\n");
  EXPECT_EQ(MenuCommon::load_block((install() / "bwmenu07.toml").string()).run_mode, 2);
}

TEST_F(Bwsub, StartsFeeAndCostEntryWithTheirRunModesAndNoClient) {
  // Only the first entry spells out std::tuple; it fixes the element type for the second. Both
  // passes share one installation, so the second run has to replace the block the first one left.
  for (const auto& [key, program, mode] : {std::tuple{"8", "bwfee", 101}, {"9", "bwexp", 102}}) {
    add_program(program);
    ASSERT_EQ(run(key), 0);
    const MenuCommon block = MenuCommon::load_block((install() / "bwmenu07.toml").string());
    EXPECT_EQ(block.run_mode, mode) << program;
    EXPECT_EQ(block.client_number_slot, 0) << program;
  }
}

}  // namespace
}  // namespace bw
