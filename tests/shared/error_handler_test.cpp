// The error handler through the program start: the error screen, the retry message, the way out.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "data/file_io.h"
#include "data/rollback_journal.h"
#include "program_run.h"
#include "shared/error_handler.h"
#include "shared/menu_common.h"
#include "shared/network_lock.h"
#include "shared/script_console.h"

namespace bw {
namespace {

using test::ProgramRun;
using test::run_with_keys;

std::string trimmed(std::string text) {
  // For a text of blanks only, or an empty one, the search returns npos; adding 1 wraps it to 0
  // and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Row 15 of the screen when the program ends: the return to the menu.
void expect_reloading_menu(const ProgramRun& run) {
  // Guards last() against an empty list. A failed ASSERT leaves only this helper, and the calling
  // test goes on.
  ASSERT_FALSE(run.screens.empty());
  // 29 blanks, 20 characters and 31 blanks fill the row of 80.
  EXPECT_EQ(run.last()[14], std::string(29, ' ') + "...RELOADING MENU..." + std::string(31, ' '));
}

TEST(RetryRule, ThisSystemsErrorNumbers) {
  // A full disk or a timeout counts as a printer matter, EIO may be either device, and a missing
  // file, refused access or a broken chain is not offered again.
  const std::pair<int, Retry> rules[] = {{ETIMEDOUT, Retry::Printer}, {EBUSY, Retry::Printer},
                                         {ENOSPC, Retry::Printer},    {EIO, Retry::PrinterOrDisk},
                                         {ENOENT, Retry::No},         {EACCES, Retry::No},
                                         {kErrBrokenChain, Retry::No}};
  for (const auto& [code, kind] : rules) EXPECT_EQ(retry_kind(code), kind) << code;
  EXPECT_EQ(retry_message(Retry::Printer), "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(retry_message(Retry::PrinterOrDisk), "PRINTER NOT READY OR DISK MEDIA ERROR... DEPRESS ANY KEY TO CONTINUE");
}

TEST(ErrorScreen, ShowsNumberAndPlaceWaitsAndReturnsToTheMenu) {
  test::TempDir dir;
  // The program body runs inside the test process, so the lambdas can count and report through
  // captured variables.
  int attempts = 0;
  testing::internal::CaptureStderr();
  const ProgramRun run = run_with_keys(dir, "x", [&](ProgramContext& context) -> std::string {
    // Not a retryable condition: the retry wrapper lets it through to the handler.
    context.errors.retrying([&] { ++attempts; throw IoError(ENOENT, "open data/k7client.dta"); }, true);
    // Not reached in this test: the exception leaves the lambda first. The return is there for the
    // lambda's result type.
    return kMenuProgram;
  });
  const std::string error_output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.status, kStatusAfterError);
  EXPECT_EQ(attempts, 1);
  // The full reason follows on standard error once the screen is given back.
  EXPECT_NE(error_output.find("open data/k7client.dta: No such file or directory"), std::string::npos) << error_output;
  ASSERT_EQ(run.screens.size(), 2u);  // at the key wait, and at the end
  const auto& error_screen = run.screens[0];
  EXPECT_EQ(trimmed(error_screen[0]), "");
  // 2 is ENOENT, and the place after "LINE #" is the text given to IoError.
  EXPECT_EQ(trimmed(error_screen[1]), "ERROR # 2  encountered in LINE # open data/k7client.dta");
  EXPECT_EQ(trimmed(error_screen[2]), "");
  EXPECT_EQ(trimmed(error_screen[3]), "");
  EXPECT_EQ(trimmed(error_screen[4]), "Refer to the HELP Section in your QRX manual");
  EXPECT_EQ(trimmed(error_screen[21]), "DEPRESS ANY KEY TO CONTINUE");
  expect_reloading_menu(run);
}

TEST(ErrorScreen, AnyOtherFailureOfTheProgramToo) {
  test::TempDir dir;
  const ProgramRun run = run_with_keys(dir, "x", [](ProgramContext&) -> std::string {
    throw std::runtime_error("statement texts are damaged");
  });
  EXPECT_EQ(run.status, kStatusAfterError);
  // An exception that carries no system error number is shown as number 0, with its own text as
  // the place.
  EXPECT_EQ(trimmed(run.screens[0][1]), "ERROR # 0  encountered in LINE # statement texts are damaged");
  expect_reloading_menu(run);
}

// One way through the retry wrapper. The operation fails twice and succeeds the third time, so the
// keys decide how far it gets: "xx" reaches attempt 3, "x{Esc}" stops after 2 and "{Esc}" after 1.
struct RetryCase {
  const char* label;
  int code;
  // Passed on to retrying(); in these cases it goes together with the message standing in row 22.
  bool printer;
  const char* keys;
  int attempts;   // how often the operation ran
  bool message_row_22;
  const char* message;
};

class PrinterNotReady : public testing::TestWithParam<RetryCase> {};

TEST_P(PrinterNotReady, RetriesUntilTheUserGivesUp) {
  const RetryCase& c = GetParam();
  test::TempDir dir;
  int attempts = 0;
  bool printed = false;
  const ProgramRun run = run_with_keys(dir, c.keys, [&](ProgramContext& context) -> std::string {
    // Puts the output in row 10, so that a message on the line after it has a known place, row 11.
    context.screen.move_to(10, 1);
    context.screen.print("line of a statement");
    context.errors.retrying(
        [&] {
          if (++attempts < 3) throw IoError(c.code, "write /dev/lp0");
          printed = true;
        },
        c.printer);
    // Reached after giving up as well: escape makes retrying() return without an exception, which
    // is why every case ends with the normal status.
    return kMenuProgram;
  });
  EXPECT_EQ(run.status, kStatusNormal);
  EXPECT_EQ(attempts, c.attempts);
  EXPECT_EQ(printed, c.attempts == 3);
  // At least one screen from a key wait and one from the end of the program.
  ASSERT_GE(run.screens.size(), 2u);
  const auto& waiting = run.screens[0];
  if (c.message_row_22) {
    EXPECT_EQ(trimmed(waiting[21]), c.message);
    // Two failures give screens 0 and 1, so screen 2 is the first one after the operation
    // succeeded.
    if (c.attempts == 3) {
      EXPECT_EQ(trimmed(run.screens[2][21]), "");  // blanked once the printer took the line
    }
  } else {
    EXPECT_EQ(trimmed(waiting[9]), "line of a statement");
    EXPECT_EQ(trimmed(waiting[10]), c.message);  // on the next line after the output
  }
  expect_reloading_menu(run);
}

// The label becomes part of the test name, where googletest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterNotReady,
    testing::Values(
        RetryCase{"printer_switched_on", ETIMEDOUT, true, "xx", 3, true, "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE"},
        RetryCase{"escape_gives_up", ENOSPC, true, "{Esc}", 1, true, "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE"},
        RetryCase{"disk_media_to_a_file", EIO, false, "x{Esc}", 2, false,
                  "PRINTER NOT READY OR DISK MEDIA ERROR... DEPRESS ANY KEY TO CONTINUE"}),
    [](const testing::TestParamInfo<RetryCase>& case_info) { return std::string(case_info.param.label); });

TEST(PrinterNotReady, APrinterThatCannotBeOpenedIsOfferedAgain) {
  // The first open finds no device behind the name; "x" tries again, escape gives up.
  for (const char* keys : {"x", "{Esc}"}) {
    SCOPED_TRACE(keys);
    test::TempDir dir;
    FaultInjectingFileIo io;
    // Declared after `io` and therefore destroyed before it, so the replacement never outlasts the
    // object it stands on.
    ScopedFileIo seam(io);
    bool opened = false;
    const ProgramRun run = run_with_keys(dir, keys, [&](ProgramContext& context) -> std::string {
      // Set inside the program body, so that files opened during the program start cannot use up
      // the one failure meant for the printer.
      io.fail_nth(FaultInjectingFileIo::Op::Open, 1, ENXIO);
      // With "x" the second open goes through and the channel is open. After escape the call still
      // returns, but with a channel that is not open, so a caller has to check is_open().
      OutputChannel printer = context.errors.open_printer(dir.file("lp0"), OutputFile::Mode::Append);
      opened = printer.is_open();
      return kMenuProgram;
    });
    EXPECT_EQ(run.status, kStatusNormal);
    EXPECT_EQ(opened, std::string(keys) == "x");
    ASSERT_FALSE(run.screens.empty());
    EXPECT_EQ(trimmed(run.screens[0][21]), "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE");
    expect_reloading_menu(run);
  }
}

TEST(ProgramStart, RefusedBlockIsShownAndTheMenuComesBack) {
  test::TempDir dir;
  bool ran = false;
  // The last argument replaces the usual block. Station 100 lies just above the range of 0 to 99,
  // so the program body must not run, and "x" answers the message.
  const ProgramRun run = run_with_keys(
      dir, "x", [&](ProgramContext&) -> std::string { ran = true; return kMenuProgram; }, "run_mode = 1\ntoday = \"122226\"\nstation = 100\n");
  EXPECT_FALSE(ran);
  EXPECT_EQ(run.status, kStatusAfterError);
  EXPECT_NE(run.screens[0][19].find("station: must be a whole number from 0 to 99"), std::string::npos)
      << run.screens[0][19];
  expect_reloading_menu(run);
}

TEST(ProgramStart, KeyScriptThatRunsOutEndsWithStatusThree) {
  test::TempDir dir;
  testing::internal::CaptureStderr();
  // With no keys at all, the first key wait ends the run. What stood on the screen then goes to
  // standard error, so the place where a script fell short can be found.
  const ProgramRun run = run_with_keys(dir, "", [](ProgramContext& context) -> std::string {
    context.screen.show(5, 1, "WAITING HERE");
    context.screen.pause_for_key();
    return kMenuProgram;
  });
  const std::string error_output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.status, kScriptEndedStatus);
  EXPECT_NE(error_output.find("WAITING HERE"), std::string::npos) << error_output;
}

TEST(ProgramStart, ProgramLeavesARewrittenBlockForTheNext) {
  test::TempDir dir;
  const ProgramRun run = run_with_keys(dir, "", [](ProgramContext& context) -> std::string {
    EXPECT_EQ(context.settings.today, "122226");
    context.settings.client_number_slot = 1234005;
    // The returned name is the program to go to next; the settings changed above must be in the
    // block by the time the run is over.
    return "bwfee";
  });
  EXPECT_EQ(run.status, kStatusNormal);
  EXPECT_DOUBLE_EQ(MenuCommon::load_block(dir.file("bwmenu00.toml")).client_number_slot, 1234005);
}

// A file of the installation folder with `text`, and its bytes.
void write_text(const test::TempDir& dir, const std::string& name, const std::string& text) {
  // The unnamed stream closes with this statement, so the bytes can be read as soon as the
  // function returns.
  std::ofstream(dir.file(name), std::ios::binary) << text;
}
std::string text_of(const test::TempDir& dir, const std::string& name) {
  std::ifstream in(dir.file(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Record 1 of a.dta, under the journal, becomes `text` on the disk.
void rebuild_a(RollbackJournal& journal, const test::TempDir& dir, const std::string& text) {
  // The file is opened through the journal and not directly, so that the write below can be
  // undone.
  RecordFile a = journal.open(dir.file("a.dta"), 8);
  Record changed(8);
  changed.put_text(0, 8, text);
  a.write(1, changed);
  // Brings the change to the disk without committing it. That is the state both tests need: new
  // bytes in a.dta and a journal still open.
  journal.flush();
}

// An index rebuild that changed a.dta and ended without its commit.
void leave_interrupted_rebuild(const test::TempDir& dir) {
  // The journal goes out of scope with no commit(), so the next program start finds a rebuild to
  // put back.
  RollbackJournal journal(dir.prefix(), kIndexRebuildRun);
  rebuild_a(journal, dir, "CHANGED");
}

TEST(ProgramStart, AnInterruptedIndexRebuildIsPutBackAndTheOperatorToldWhichRunItWas) {
  test::TempDir dir;
  write_text(dir, "a.dta", "OLD     ");
  leave_interrupted_rebuild(dir);
  bool ran = false;
  // "x" answers the notice. The program body runs afterwards, and the run ends normally: a
  // restored file is reported but is no error.
  const ProgramRun run = run_with_keys(dir, "x", [&](ProgramContext&) -> std::string {
    ran = true;
    return kMenuProgram;
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(run.status, kStatusNormal);
  EXPECT_EQ(trimmed(run.screens[0][19]), "THE LAST INDEX REBUILD WAS INTERRUPTED - THE FILES HAVE BEEN RESTORED.");
  EXPECT_EQ(text_of(dir, "a.dta"), "OLD     ");
}

TEST(ProgramStart, AProgramStartWaitsForAnIndexRebuildGoingOnInsteadOfRefusing) {
  test::TempDir dir;
  write_text(dir, "a.dta", "OLD     ");
  // The pipe lets the child say that it holds the lock and has changed the file. Without it the
  // program start could come first and have nothing to wait for.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t rebuild = ::fork();
  if (rebuild == 0) {
    // As bwdata reindex: the update lock, then the journal, for a while.
    ScopedLock update_lock(kUpdateLock, 1, dir.prefix());
    RollbackJournal journal(dir.prefix(), kIndexRebuildRun);
    rebuild_a(journal, dir, "REBUILT");
    ::write(ready[1], "r", 1);
    // Holds lock and journal long enough for the parent's program start to run into them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Must come before _exit, which runs no destructors: nothing after this line would complete
    // the rebuild.
    journal.commit();
    ::_exit(0);
  }
  char signal = 0;
  // Blocks until the child has written its byte.
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  std::string seen;
  const ProgramRun run = run_with_keys(dir, "x", [&](ProgramContext&) -> std::string {
    // Read while the program runs, not after it. Had the start taken the running rebuild for an
    // interrupted one and put it back, this would be "OLD     ".
    seen = text_of(dir, "a.dta");
    return kMenuProgram;
  });
  int status = 0;
  ::waitpid(rebuild, &status, 0);
  // A failure prints row 20 of the first screen, where the program start shows its messages.
  EXPECT_EQ(run.status, kStatusNormal) << (run.screens.empty() ? "" : run.screens[0][19]);
  EXPECT_EQ(seen, "REBUILT ") << "the program ran only once the rebuild had ended";
}

}  // namespace
}  // namespace bw
