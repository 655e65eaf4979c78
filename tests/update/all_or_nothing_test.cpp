// A posting run is all or nothing: failed writes, killed processes, and a run still going on.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "data/file_io.h"
#include "data/io_error.h"
#include "data/rollback_journal.h"
#include "posting_fixture.h"
#include "support/kill_at_write.h"

namespace bw::test {
namespace {

// Interrupts a posting run in several ways and checks that the files come back as they were. A
// fixture built with the same clients gives a snapshot before the run and a reference after an
// undisturbed one. Runs are broken by a failing write, by a kill at a chosen write, or by killing
// bwupd from outside. Recovery follows, directly or at the next program start, and the files are
// compared again. The last test keeps a journal held by a living process and expects other
// programs to refuse to start.
constexpr const char* kRestored =
    "THE LAST UPDATE WAS INTERRUPTED - THE FILES HAVE BEEN RESTORED. RUN THE UPDATE AGAIN.";

// The files one uninterrupted run leaves, from the same fixture.
std::map<std::string, std::string> posted_once(int clients) {
  PostingFixture fx;
  add_posting_clients(fx, clients);
  fx.post();
  return fx.snapshot();
}

using Output = PostingFixture::Output;

// The next program start on the folder: the data tool's check.
Output check(const PostingFixture& fx) { return run_command(std::string(BW_BIN_DIR "/bwdata check ") + fx.settings.data_path); }

// The data files only: the program runs above leave their block, keys and screens beside
// them, and a run that is going on has its journal there.
std::map<std::string, std::string> data_files(const PostingFixture& fx) {
  auto files = fx.snapshot();
  // Names are relative to the fixture's folder, so keys.txt or a saved settings file is dropped
  // while files under data/ and archive/ stay. The journal lies under data/ and has to be named
  // separately.
  std::erase_if(files, [](const auto& f) {
    return (f.first.rfind("data/", 0) != 0 && f.first.rfind("archive/", 0) != 0) ||
           f.first == std::string("data/") + kJournalName;
  });
  return files;
}

int writes_of_one_run(int clients) {
  PostingFixture fx;
  add_posting_clients(fx, clients);
  FaultInjectingFileIo counter;
  // The seam is set after the clients are added, so only the writes of the posting itself are
  // counted, the same stretch the failing runs number from 1.
  ScopedFileIo seam(counter);
  fx.post();
  return counter.count(FaultInjectingFileIo::Op::Write);
}

TEST(AllOrNothing, AFailedWriteAnywhereLeavesTheFilesAsTheyWereAndTheRunCanBeMadeAgain) {
  const auto uninterrupted = posted_once(2);
  const int writes = writes_of_one_run(2);
  // Too small a count would leave the loop with little or nothing to test.
  ASSERT_GT(writes, 10);
  for (int n = 1; n <= writes; ++n) {
    PostingFixture fx;
    add_posting_clients(fx, 2);
    const auto before = fx.snapshot();
    {
      FaultInjectingFileIo faults;
      ScopedFileIo seam(faults);
      faults.fail_nth(FaultInjectingFileIo::Op::Write, n, ENOSPC);
      EXPECT_THROW(fx.post(), IoError) << "write " << n;
    }
    // The call does the restoring, so it must come first. If it reports nothing restored, the
    // files must already be unchanged; the next line compares them in either case.
    EXPECT_TRUE(recover_interrupted_run(fx.settings.data_path).restored || fx.snapshot() == before) << "write " << n;
    ASSERT_EQ(fx.snapshot(), before) << "write " << n;
    // The fault is gone by now. Ending with the same files as an undisturbed run shows that the
    // failed attempt left nothing behind that alters a later one.
    fx.post();
    ASSERT_EQ(fx.snapshot(), uninterrupted) << "write " << n;
  }
}

TEST(AllOrNothing, AProcessKilledAtAnyWriteIsRestoredAtTheNextProgramStart) {
  const auto uninterrupted = posted_once(2);
  const int writes = writes_of_one_run(2);
  int restored = 0;
  // Takes writes 1, 4, 7 and so on; each costs a fork, a program start and a second posting.
  for (int n = 1; n <= writes; n += 3) {
    PostingFixture fx;
    add_posting_clients(fx, 2);
    const auto before = fx.snapshot();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillAtWrite killer(n);
      ScopedFileIo seam(killer);
      fx.post();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that got through the posting would leave with _exit(0), so an end by signal proves
    // that the kill took place.
    ASSERT_TRUE(WIFSIGNALED(status)) << "write " << n;
    const Output next = check(fx);
    // The message is not demanded after every kill, only counted; the comparison of the files
    // below is demanded each time, and the total must be above zero at the end.
    if (next.text.find(kRestored) != std::string::npos) ++restored;
    EXPECT_EQ(next.status, 0) << next.text;
    ASSERT_EQ(fx.snapshot(), before) << "write " << n;
    fx.post();
    ASSERT_EQ(fx.snapshot(), uninterrupted) << "write " << n;
  }
  EXPECT_GT(restored, 0);
}

TEST(AllOrNothing, TheDataToolsReportsRestoreAnInterruptedRunBeforeTheyRead) {
  PostingFixture fx;
  add_posting_clients(fx, 2);
  const auto before = data_files(fx);
  // The fixed date keeps the report from changing with the day the test runs, so two reports can
  // be compared as text.
  const auto aging = [](const PostingFixture& f) {
    return BW_BIN_DIR "/bwdata aging " + f.settings.data_path + " --date 123126";
  };
  const std::string report = command_output(aging(fx)).text;
  ASSERT_NE(report.find("TOTAL    3 CLIENTS"), std::string::npos) << report;
  {
    PostingFixture posted;  // the figures the posting changes
    add_posting_clients(posted, 2);
    posted.post();
    // If posting left the report unchanged, the comparison after the kill could not tell restored
    // files from half-posted ones.
    ASSERT_NE(command_output(aging(posted)).text, report);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The count comes from a complete run on a fixture of its own, finished before the seam is
    // set, and half of it puts the kill in the middle of this run.
    KillAtWrite killer(writes_of_one_run(2) / 2);
    ScopedFileIo seam(killer);
    fx.post();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The journal must still be there, or the report below would have nothing to restore.
  ASSERT_TRUE(std::filesystem::exists(fx.data(kJournalName)));
  // The report is the one of the files as they were, and the restore is told apart from it.
  const Output restored = command_output(aging(fx) + " 2>" + fx.dir.file("told.txt"));
  EXPECT_EQ(restored.status, 0);
  EXPECT_EQ(restored.text, report);
  std::ifstream told(fx.dir.file("told.txt"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(told), {}), std::string(kRestored) + "\n");
  EXPECT_EQ(data_files(fx), before);
}

TEST(AllOrNothing, TheUpdateProgramKilledMidRunIsUndoneWhenItStartsAgain) {
  PostingFixture fx;
  add_posting_clients(fx, 120);
  const auto before = data_files(fx);
  fx.settings.save(fx.dir.file("bwmenu00.toml"));
  // Settings and keys are written before the fork, because the started program reads both from the
  // folder.
  std::ofstream(fx.dir.file("keys.txt")) << "{Enter}{Enter}{Enter}{Enter}{Enter}Y{Enter}OK{Enter}";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(BW_BIN_DIR "/bwupd", "bwupd", "--no-chain", "--block", fx.dir.file("bwmenu00.toml").c_str(), "--keys",
            fx.dir.file("keys.txt").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Killed once the run has its journal, that is once it has started changing files.
  const std::string journal = fx.data(kJournalName);
  bool started = false;
  // Looks up to 20000 times with pauses of 50 microseconds, at least one second in all. If the
  // journal never shows, the child is still killed and waited for before the test fails.
  for (int i = 0; i < 20000 && !started; ++i) {
    started = std::filesystem::exists(journal);
    if (!started) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(started);
  // The program may finish between the last look and the signal; then there is no interrupted run
  // to examine.
  if (!WIFSIGNALED(status)) GTEST_SKIP() << "the run ended before it could be killed";

  const Output again = fx.run_bwupd("{Enter}{Esc}");
  EXPECT_EQ(again.status, 0) << again.text;
  bool told = false;
  // The two rows are joined before the search because the message may run on from one to the
  // other.
  for (const auto& screen : fx.screens())  // rows 20 and 21 hold the message
    told = told || (screen.at(19) + screen.at(20)).find(kRestored) != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_EQ(data_files(fx), before);
}

TEST(AllOrNothing, NoProgramStartsWhileAnUpdateHoldsItsJournal) {
  PostingFixture fx;
  add_posting_clients(fx, 1);
  const auto before = data_files(fx);
  // Through ready the child tells that it holds the journal; through release it is kept alive
  // until the parent closes its end. Each side closes the ends it does not use, so that this close
  // is seen as the end of the pipe.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    RollbackJournal journal(fx.settings.data_path, "UPDATE");
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    (void)!::read(release[0], &c, 1);
    ::_exit(0);  // without committing: the journal stays behind
  }
  ::close(ready[1]);
  ::close(release[0]);
  char c = 0;
  // Waits until the byte arrives, which the child sends only after creating its journal, so the
  // checks below cannot run too early.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);

  const Output checked = check(fx);
  // A journal whose process still lives must not be rolled back, so the check ends with 1 instead
  // of restoring.
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.text.find("THE UPDATE IS RUNNING ON THESE FILES - START AGAIN WHEN IT HAS ENDED."), std::string::npos)
      << checked.text;
  const Output program = fx.run_bwupd("{Enter}");
  EXPECT_EQ(program.status, 1);
  EXPECT_NE(program.text.find("THE UPDATE IS RUNNING ON THESE FILES"), std::string::npos) << program.text;
  // Neither refused program may have touched the files of the run that is going on.
  EXPECT_EQ(data_files(fx), before);

  ::close(release[1]);
  ::waitpid(child, nullptr, 0);
  // Its process is gone: the next start finds the journal nobody holds and restores.
  const Output after = check(fx);
  EXPECT_EQ(after.status, 0);
  EXPECT_NE(after.text.find(kRestored), std::string::npos) << after.text;
  // A journal left in place after the restore would be found again at the next start.
  EXPECT_FALSE(std::filesystem::exists(fx.data(kJournalName)));
  EXPECT_EQ(data_files(fx), before);
}

}  // namespace
}  // namespace bw::test
