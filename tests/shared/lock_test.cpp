// The network locks: a second process waits for the first, kind 0 does nothing.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "data/io_error.h"
#include "data/record_file.h"
#include "shared/network_lock.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// A record of four bytes holding `text`.
Record record(const char* text) {
  Record r(4);
  r.put_text(0, 4, text);
  return r;
}

// A child process that takes lock `id` (giving up after ten seconds), tells the pipe, and
// exits 0.
pid_t start_waiting_child(int id, const std::string& data_path, int pipe_out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    lock(id, 1, data_path);
    const char done = 'x';
    const bool told = ::write(pipe_out, &done, 1) == 1;
    unlock(id, 1, data_path);
    ::_exit(told ? 0 : 2);
  }
  return pid;
}

bool pipe_ready(int pipe_in, int milliseconds) {
  struct pollfd wait_for {pipe_in, POLLIN, 0};
  return ::poll(&wait_for, 1, milliseconds) == 1;
}

int exit_status(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NetworkLock, NamesAndFiles) {
  const std::pair<int, const char*> names[] = {{1, "BWLOCK  DTA"}, {2, "CDLOCK  DTA"}, {3, "GLLOCK  DTA"},
                                               {4, "TRLOCK  DTA"}, {5, "APLOCK  DTA"}, {9, "BWLOCK  DTA"}};
  for (const auto& [id, name] : names) EXPECT_EQ(lock_name(id), name) << id;
  EXPECT_EQ(lock_file_name(1), "BWLOCK.DTA");
  EXPECT_EQ(lock_file_name(4), "TRLOCK.DTA");
}

// A data directory and the pipe through which a child says it got the lock.
class LockRace : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds), 0); }
  void TearDown() override {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  pid_t start_child(int id) { return start_waiting_child(id, dir.prefix(), fds[1]); }
  bool child_has_lock(int milliseconds) { return pipe_ready(fds[0], milliseconds); }

  test::TempDir dir;
  int fds[2] = {-1, -1};
};

TEST_F(LockRace, SecondProcessWaitsUntilTheLastReleaseOfTheFile) {
  lock(1, 1, dir.prefix());
  lock(9, 2, dir.prefix());  // an unlisted id shares BWLOCK.DTA: the take nests
  EXPECT_TRUE(std::filesystem::exists(dir.file("BWLOCK.DTA")));

  const pid_t child = start_child(1);
  EXPECT_FALSE(child_has_lock(300)) << "the second process got the lock while the first held it";
  unlock(9, 2, dir.prefix());
  EXPECT_FALSE(child_has_lock(200)) << "released before the last unlock";
  unlock(1, 1, dir.prefix());
  EXPECT_TRUE(child_has_lock(10000));
  EXPECT_EQ(exit_status(child), 0);
}

TEST_F(LockRace, GuardReleasesWhenAnExceptionLeaves) {
  try {
    MenuCommon settings;
    settings.network_kind = 1;
    settings.data_path = dir.prefix();
    ScopedLock held(4, settings);
    throw std::runtime_error("work failed");
  } catch (const std::runtime_error&) {
  }
  const pid_t child = start_child(4);
  EXPECT_TRUE(child_has_lock(10000));
  EXPECT_EQ(exit_status(child), 0);
}

// Under a lock a station sees what another station changed while it held none: the record
// rewritten and the record appended, even by a file that keeps the blocks it read.
TEST_F(LockRace, ARecordChangedByAnotherProcessBetweenTwoLockedReadsIsSeenByTheSecond) {
  const std::string path = dir.file("k7shared.dta");
  for (bool in_blocks : {false, true}) {
    RecordFile(path, 4).write(1, record("AAAA"));
    RecordFile mine(path, 4);
    if (in_blocks) mine.read_in_blocks();
    {
      ScopedLock held(1, 1, dir.prefix());
      EXPECT_EQ(mine.read(1).get_text(0, 4), "AAAA");
      EXPECT_EQ(mine.count_from_length(), 1);
    }
    const pid_t other = ::fork();
    if (other == 0) {
      ::alarm(10);
      ScopedLock held(1, 1, dir.prefix());
      RecordFile theirs(path, 4);
      theirs.write(1, record("BBBB"));
      theirs.write(theirs.count_from_length() + 1, record("CCCC"));
      ::_exit(0);
    }
    ASSERT_EQ(exit_status(other), 0);
    ScopedLock held(1, 1, dir.prefix());
    EXPECT_EQ(mine.read(1).get_text(0, 4), "BBBB") << (in_blocks ? "in blocks" : "record by record");
    EXPECT_EQ(mine.count_from_length(), 2) << (in_blocks ? "in blocks" : "record by record");
    EXPECT_EQ(mine.read(2).get_text(0, 4), "CCCC");
    std::filesystem::resize_file(path, 4);
  }
}

// Writes a handle gathered go to the file before the process takes a lock; under the lock
// every write is on the file at once, so another station that takes the lock next reads it.
TEST_F(LockRace, GatheredWritesAreOnTheFileBeforeALockAndWritesUnderItAtOnce) {
  const std::string path = dir.file("k7fee.dta");
  std::ofstream(path, std::ios::binary) << "AAAABBBB";
  auto on_file = [&] { return RecordFile(path, 4).read_run(1, 2).get_text(0, 8); };
  RecordFile mine(path, 4);
  mine.read_in_blocks();
  mine.gather_writes();
  mine.write(1, record("a1a1"));
  EXPECT_EQ(on_file(), "AAAABBBB");
  lock(1, 1, dir.prefix());
  EXPECT_EQ(on_file(), "a1a1BBBB");
  mine.write(2, record("b2b2"));
  EXPECT_EQ(on_file(), "a1a1b2b2");
  const pid_t other = ::fork();
  if (other == 0) {
    ::alarm(10);
    lock(1, 1, dir.prefix());  // waits for this process
    ::_exit(RecordFile(path, 4).read_run(1, 2).get_text(0, 8) == "a1a1B2B2" ? 0 : 3);
  }
  mine.write(2, record("B2B2"));
  unlock(1, 1, dir.prefix());
  EXPECT_EQ(exit_status(other), 0);
}

// Without network locking a lock still sends the gathered writes to the file first: a final
// run's marks are on the file before the client record written under the lock.
TEST(NetworkLock, WithoutNetworkLockingGatheredWritesAreOnTheFileBeforeTheLockedWork) {
  test::TempDir dir;
  const std::string path = dir.file("k7fee.dta");
  std::ofstream(path, std::ios::binary) << "AAAABBBB";
  RecordFile mine(path, 4);
  mine.read_in_blocks();
  mine.gather_writes();
  mine.write(1, record("a1a1"));
  EXPECT_EQ(RecordFile(path, 4).read_run(1, 2).get_text(0, 8), "AAAABBBB");
  ScopedLock held(1, 0, dir.prefix());
  EXPECT_EQ(RecordFile(path, 4).read_run(1, 2).get_text(0, 8), "a1a1BBBB");
}

TEST(NetworkLock, OtherKindsTouchNothing) {
  test::TempDir dir;
  for (int kind : {0, 3, -1}) {
    lock(1, kind, dir.prefix());
    ScopedLock guard(4, kind, dir.prefix());
    unlock(1, kind, dir.prefix());
  }
  lock(1, 0, dir.prefix() + "no such directory/");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(NetworkLock, MissingDataDirectoryIsAnIoError) {
  test::TempDir dir;
  EXPECT_THROW(lock(1, 1, dir.prefix() + "no such directory/"), IoError);
}

}  // namespace
}  // namespace bw
