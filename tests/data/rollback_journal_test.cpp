// The rollback journal: records put back, files cut back or removed, a torn tail, a held lock.
#include "data/rollback_journal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/file_io.h"
#include "data/io_error.h"
#include "data/read_ahead.h"
#include "support/kill_at_write.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

using test::KillAtWrite;

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Record text_record(const std::string& text) {
  Record r(8);
  r.put_text(0, 8, text);
  return r;
}

struct JournalTest : ::testing::Test {
  test::TempDir dir;
  std::string path(const std::string& name) const { return dir.file(name); }
  void write_file(const std::string& name, const std::string& bytes) const { std::ofstream(path(name), std::ios::binary) << bytes; }
};

TEST_F(JournalTest, AnInterruptedRunIsPutBackRecordForRecord) {
  write_file("a.dta", "AAAAAAAABBBBBBBBCCC");  // two records and a tail that is no whole record
  write_file("b.dta", "");
  {
    RollbackJournal journal(dir.prefix(), "UPDATE");
    RecordFile a = journal.open(path("a.dta"), 8);
    RecordFile b = journal.open(path("b.dta"), 8);
    RecordFile made = journal.open(path("new.dta"), 8);
    a.write(2, text_record("XXXXXXXX"));
    a.write(2, text_record("YYYYYYYY"));  // the first image is the one kept
    a.write(3, text_record("ZZZZZZZZ"));  // over the tail and past the old end
    a.write(5, text_record("PAST END"));
    b.write(1, text_record("NEW"));
    made.write(1, text_record("MADE"));
    // What waits is what the files read as.
    EXPECT_EQ(a.read(2), text_record("YYYYYYYY"));
    EXPECT_EQ(a.length(), 40);
    EXPECT_EQ(a.read_run(1, 5).get_text(0, 24), "AAAAAAAAYYYYYYYYZZZZZZZZ");
    journal.flush();
    EXPECT_EQ(bytes_of(path("a.dta")).substr(0, 24), "AAAAAAAAYYYYYYYYZZZZZZZZ");
    a.write(1, text_record("LATER"));
  }  // the run ends without its commit
  EXPECT_TRUE(std::filesystem::exists(path(kJournalName)));

  const Recovery recovery = recover_interrupted_run(dir.prefix());
  EXPECT_TRUE(recovery.restored);
  EXPECT_EQ(recovery.run, "UPDATE");
  EXPECT_EQ(bytes_of(path("a.dta")), "AAAAAAAABBBBBBBBCCC");
  EXPECT_EQ(bytes_of(path("b.dta")), "");
  EXPECT_FALSE(std::filesystem::exists(path("new.dta")));
  EXPECT_FALSE(std::filesystem::exists(path(kJournalName)));
  EXPECT_FALSE(recover_interrupted_run(dir.prefix()).restored);
  EXPECT_EQ(interrupted_run_message(recovery.run),
            "THE LAST UPDATE WAS INTERRUPTED - THE FILES HAVE BEEN RESTORED. RUN THE UPDATE AGAIN.");
}

TEST_F(JournalTest, ARecordChangedAgainInALaterBatchIsPutBackAsItWasBeforeTheRun) {
  write_file("a.dta", "AAAAAAAABBBBBBBB");
  {
    RollbackJournal journal(dir.prefix(), "UPDATE");
    RecordFile a = journal.open(path("a.dta"), 8);
    a.write(1, text_record("XAAAAAAA"));  // its first byte
    journal.flush();
    a.write(1, text_record("YAAAZAAW"));  // that byte again, and others the first change left
    a.write(2, text_record("BBBBBBBB"));  // written as it was: nothing to put back
    journal.flush();
    a.write(1, text_record("AAAAAAAA"));  // back as it was, then the run is cut short
    journal.flush();
    EXPECT_EQ(bytes_of(path("a.dta")), "AAAAAAAABBBBBBBB");
    a.write(2, text_record("CCCCCCCC"));
    journal.flush();
  }
  EXPECT_TRUE(recover_interrupted_run(dir.prefix()).restored);
  EXPECT_EQ(bytes_of(path("a.dta")), "AAAAAAAABBBBBBBB");
}

TEST_F(JournalTest, ReadsInPlaceSeeTheRecordsThatWaitAndThoseAcrossTwoBlocks) {
  // Ten records of 1000 bytes: the fifth lies across the end of the first 4096 bytes.
  std::string bytes;
  for (char c = 'A'; c <= 'J'; ++c) bytes += std::string(1000, c);
  write_file("a.dta", bytes);
  RollbackJournal journal(dir.prefix(), "UPDATE");
  RecordFile a = journal.open(path("a.dta"), 1000);
  ReadAhead reader(a);
  const auto first_bytes = [&](long long n) { return std::string(reinterpret_cast<const char*>(reader.bytes(n)), 4); };
  const auto text = [](char c) {
    Record r(1000);
    r.put_text(0, 1000, std::string(1000, c));
    return r;
  };
  EXPECT_EQ(first_bytes(4), "DDDD");
  EXPECT_EQ(first_bytes(5), "EEEE");
  a.write(4, text('x'));  // in a block that is kept
  a.write(5, text('y'));  // across two blocks
  a.write(11, text('z'));  // past the end
  EXPECT_EQ(first_bytes(4), "xxxx");
  EXPECT_EQ(first_bytes(5), "yyyy");
  EXPECT_EQ(first_bytes(11), "zzzz");
  EXPECT_EQ(first_bytes(6), "FFFF");
  journal.flush();  // written: the blocks kept hold what the file now holds
  EXPECT_EQ(first_bytes(4), "xxxx");
  EXPECT_EQ(first_bytes(5), "yyyy");
  EXPECT_EQ(first_bytes(11), "zzzz");
  EXPECT_THROW(reader.bytes(12), IoError);
  journal.commit();
  EXPECT_EQ(bytes_of(path("a.dta")), bytes.substr(0, 3000) + std::string(1000, 'x') + std::string(1000, 'y') +
                                         bytes.substr(5000) + std::string(1000, 'z'));
}

TEST_F(JournalTest, ARecordChangedSeveralTimesInOneBatchIsPutBackAsItWasBeforeTheRun) {
  std::string across(1000, 'E');  // the fifth record of 1000 bytes lies across byte 4096
  across[95] = 'e';
  write_file("a.dta", "AAAAAAAABBBBBBBB");
  write_file("b.dta", std::string(4000, 'D') + across);
  {
    RollbackJournal journal(dir.prefix(), "UPDATE");
    RecordFile a = journal.open(path("a.dta"), 8);
    RecordFile b = journal.open(path("b.dta"), 1000);
    a.write(1, text_record("XAAAAAAA"));
    a.write(1, text_record("XAAAAAAW"));  // a byte after the first change
    a.write(1, text_record("AAAZAAAW"));  // the first byte back, one between them changed
    a.write(2, text_record("BBBBBBBB"));  // as it was
    a.write(2, text_record("BBCBBBBB"));
    Record changed = b.read(5);
    changed.put_text(90, 10, "0123456789");  // over the bytes on both sides of byte 4096
    b.write(5, changed);
    journal.flush();
    EXPECT_EQ(bytes_of(path("a.dta")), "AAAZAAAWBBCBBBBB");
    EXPECT_EQ(bytes_of(path("b.dta")).substr(4090, 10), "0123456789");
  }
  EXPECT_TRUE(recover_interrupted_run(dir.prefix()).restored);
  EXPECT_EQ(bytes_of(path("a.dta")), "AAAAAAAABBBBBBBB");
  EXPECT_EQ(bytes_of(path("b.dta")), std::string(4000, 'D') + across);
}

TEST_F(JournalTest, RecordsApartThatWereReadGoOutWithTheBytesBetweenThemAsTheFileHeldThem) {
  std::string bytes;
  for (int i = 0; i < 2048; ++i) bytes += std::string(7, static_cast<char>('a' + i % 26)) + "\n";
  write_file("a.dta", bytes);
  std::string expected = bytes;
  {
    RollbackJournal journal(dir.prefix(), "UPDATE");
    RecordFile a = journal.open(path("a.dta"), 8);
    for (long long n : {1, 3, 700, 1030}) {
      a.read(n);  // the blocks around them are kept
      a.write(n, text_record("CHANGED"));
      expected.replace(static_cast<std::size_t>(n - 1) * 8, 8, "CHANGED ");
    }
    FaultInjectingFileIo io;
    ScopedFileIo seam(io);
    io.fail_nth(FaultInjectingFileIo::Op::Write, 2, ENOSPC);  // the journal's write goes first
    EXPECT_THROW(journal.flush(), IoError);
  }
  EXPECT_TRUE(recover_interrupted_run(dir.prefix()).restored);
  EXPECT_EQ(bytes_of(path("a.dta")), bytes);
  {
    RollbackJournal journal(dir.prefix(), "UPDATE");
    RecordFile a = journal.open(path("a.dta"), 8);
    for (long long n : {1, 3, 700, 1030}) {
      a.read(n);
      a.write(n, text_record("CHANGED"));
    }
    journal.flush();
    EXPECT_EQ(bytes_of(path("a.dta")), expected);
    journal.commit();
  }
  EXPECT_EQ(bytes_of(path("a.dta")), expected);
}

TEST_F(JournalTest, ACommittedRunKeepsItsChangesAndLeavesNoJournal) {
  write_file("a.dta", "AAAAAAAA");
  {
    RollbackJournal journal(dir.prefix(), "UPDATE");
    RecordFile a = journal.open(path("a.dta"), 8);
    a.write(1, text_record("CHANGED"));
    a.write(2, text_record("ADDED"));
    journal.commit();
  }
  EXPECT_FALSE(std::filesystem::exists(path(kJournalName)));
  EXPECT_FALSE(recover_interrupted_run(dir.prefix()).restored);
  EXPECT_EQ(bytes_of(path("a.dta")), "CHANGED ADDED   ");
}

TEST_F(JournalTest, AnEntryCutShortOrDamagedEndsTheJournal) {
  write_file("a.dta", "AAAAAAAABBBBBBBB");
  {
    RollbackJournal journal(dir.prefix(), "UPDATE");
    RecordFile a = journal.open(path("a.dta"), 8);
    a.write(1, text_record("ONE"));
    journal.flush();
    a.write(2, text_record("TWO"));
    journal.flush();
  }
  // The second image's last bytes never reached the disk: the change it covers was never
  // written either, so the records before it are put back and the rest is left.
  std::filesystem::resize_file(path(kJournalName), std::filesystem::file_size(path(kJournalName)) - 3);
  write_file("a.dta", "ONE     BBBBBBBB");
  EXPECT_TRUE(recover_interrupted_run(dir.prefix()).restored);
  EXPECT_EQ(bytes_of(path("a.dta")), "AAAAAAAABBBBBBBB");
}

TEST_F(JournalTest, AJournalHeldByARunningProcessIsLeftAloneAndNoSecondRunStarts) {
  write_file("a.dta", "AAAAAAAA");
  RollbackJournal journal(dir.prefix(), "UPDATE");
  RecordFile a = journal.open(path("a.dta"), 8);
  a.write(1, text_record("CHANGED"));
  journal.flush();
  EXPECT_THROW(RollbackJournal(dir.prefix(), "UPDATE"), JournalBusy);
  // Another process, as every program start does.
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      recover_interrupted_run(dir.prefix());
    } catch (const JournalBusy& busy) {
      ::_exit(busy.run == "UPDATE" ? 7 : 8);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(bytes_of(path("a.dta")), "CHANGED ");
  EXPECT_EQ(busy_run_message("UPDATE"), "THE UPDATE IS RUNNING ON THESE FILES - START AGAIN WHEN IT HAS ENDED.");
}

TEST_F(JournalTest, ARunThatCannotStartIsToldWhichRunHoldsTheJournal) {
  RollbackJournal rebuild(dir.prefix(), kIndexRebuildRun);
  try {
    RollbackJournal update(dir.prefix(), kUpdateRun);
    ADD_FAILURE() << "two runs at once";
  } catch (const JournalBusy& busy) {
    EXPECT_EQ(busy.run, kIndexRebuildRun);
    EXPECT_STREQ(busy.what(), "THE INDEX REBUILD IS RUNNING ON THESE FILES - START AGAIN WHEN IT HAS ENDED.");
  }
}

TEST_F(JournalTest, ARecordIsOnTheDiskInTheJournalBeforeItsChangeIsWritten) {
  write_file("a.dta", "AAAAAAAA");
  RollbackJournal journal(dir.prefix(), "UPDATE");
  RecordFile a = journal.open(path("a.dta"), 8);
  a.write(1, text_record("CHANGED"));
  // Failing the write of the journal's entry leaves the data file unchanged.
  FaultInjectingFileIo faults;
  {
    ScopedFileIo seam(faults);
    faults.fail_nth(FaultInjectingFileIo::Op::Write, 1, EIO);
    EXPECT_THROW(journal.flush(), IoError);
  }
  EXPECT_EQ(bytes_of(path("a.dta")), "AAAAAAAA");
  // A failed sync of it too.
  {
    ScopedFileIo seam(faults);
    faults.fail_nth(FaultInjectingFileIo::Op::Sync, 1, EIO);
    EXPECT_THROW(journal.flush(), IoError);
  }
  EXPECT_EQ(bytes_of(path("a.dta")), "AAAAAAAA");
}

// Rewrites and appends records of two files in batches.
void rewrite_in_batches(const test::TempDir& dir) {
  RollbackJournal journal(dir.prefix(), "REINDEX");
  RecordFile a = journal.open(dir.file("a.dta"), 8), b = journal.open(dir.file("b.dta"), 8);
  for (int i = 1; i <= 30; ++i) {
    a.write(i % 12 + 1, text_record("A" + std::to_string(i)));
    b.write(i, text_record("B" + std::to_string(i)));
    if (i % 7 == 0) journal.flush();
  }
  journal.commit();
}

TEST_F(JournalTest, AProcessKilledAtAnyWriteOfItsRunIsPutBack) {
  const std::string a(96, 'a'), b(40, 'b');
  write_file("a.dta", a);
  write_file("b.dta", b);
  KillAtWrite counting(0);
  {
    ScopedFileIo seam(counting);
    rewrite_in_batches(dir);
  }
  const int writes = counting.seen();
  ASSERT_GT(writes, 10);
  for (int n = 1; n <= writes; ++n) {
    write_file("a.dta", a);
    write_file("b.dta", b);
    const pid_t child = ::fork();
    if (child == 0) {
      KillAtWrite killer(n);
      ScopedFileIo seam(killer);
      rewrite_in_batches(dir);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "write " << n;
    const Recovery recovery = recover_interrupted_run(dir.prefix());
    EXPECT_TRUE(!recovery.restored || recovery.run == "REINDEX");
    ASSERT_EQ(bytes_of(path("a.dta")), a) << "write " << n;
    ASSERT_EQ(bytes_of(path("b.dta")), b) << "write " << n;
    ASSERT_FALSE(std::filesystem::exists(path(kJournalName)));
    ASSERT_FALSE(std::filesystem::exists(path(std::string(kJournalName) + ".new")));
  }
}

}  // namespace
}  // namespace bw
