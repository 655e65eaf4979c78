// bwdata reindex: full indexes over the live clients, still passing the check.
#include "tools/client_reindex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "data/file_io.h"
#include "data/io_error.h"
#include "data/record_file.h"
#include "support/kill_at_write.h"
#include "support/station_process.h"
#include "support/temp_dir.h"
#include "tools/data_check.h"
#include "tools/demo_installation.h"

namespace bw {
namespace {

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty string, so
// comparing two results cannot tell a missing file from an empty one.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClientReindex, TheDemoGetsOneEntryPerLiveClient) {
  test::TempDir dir;
  write_demo_installation(dir.path().string());
  std::string data = dir.file("data");
  reindex_clients(data);
  EXPECT_EQ(check_data(data), std::vector<std::string>{});
  // Forty matters less the three deleted ones.
  for (const char* index : {"k7client.key", "k7name.key"}) {
    RecordFile file(data + "/" + index, 256);
    EXPECT_EQ(file.read(1).get_text(0, 8), "      37") << index;
    EXPECT_EQ(file.count_from_length(), 1 + 3) << index;  // 37 entries fill three records of 16
  }
  // Columns 8 to 15 of the header count the client records in use, deleted ones included, so this
  // stays 40 while only 37 entries are indexed.
  EXPECT_EQ(RecordFile(data + "/k7client.key", 256).read(1).get_text(8, 8), "      40");  // client_count kept
}

TEST(ClientReindex, ADirectoryWithoutClientsIsRefused) {
  test::TempDir dir;
  EXPECT_THROW(reindex_clients(dir.path().string()), IoError);
}

TEST(ClientReindex, AMasterWithoutItsNumberIndexIsRefusedAndNothingIsWritten) {
  test::TempDir dir;
  write_demo_installation(dir.path().string());
  std::string data = dir.file("data");
  std::filesystem::remove(data + "/k7client.key");
  const auto name_index_size = std::filesystem::file_size(data + "/k7name.key");
  EXPECT_THROW(reindex_clients(data), IoError);
  // The rebuild must not make a fresh number index in place of the missing one, as its client
  // count would have nothing to come from.
  EXPECT_FALSE(std::filesystem::exists(data + "/k7client.key"));
  EXPECT_EQ(std::filesystem::file_size(data + "/k7name.key"), name_index_size);
}

TEST(ClientReindex, ANumberIndexHeaderThatCannotBeReadIsRefusedAndNothingIsWritten) {
  // The count of client records in use cannot be rebuilt from the chains; without it the
  // rebuilt indexes would hold no client.
  struct Case {
    const char* label;
    std::function<void(const std::string&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", [](const std::string& key) { std::filesystem::resize_file(key, 0); },
       "no header record, next to a client master that holds records"},
      {"short", [](const std::string& key) { std::filesystem::resize_file(key, 200); },
       "no header record, next to a client master that holds records"},
      {"not a counter",
       [](const std::string& key) {
         RecordFile index(key, 256);
         Record header = index.read(1);
         // Overwrites only the first column of the eight-wide count: its leading blank becomes x
         // and the digits 40 stay as they were, so a reader that looked at the digits alone would
         // miss the damage.
         header.put_text(8, 1, "x");
         index.write(1, header);
       },
       "header client_count \"x     40\" is not a counter"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    write_demo_installation(dir.path().string());
    const std::string data = dir.file("data");
    c.damage(data + "/k7client.key");
    // Taken after the damage, so the comparisons below hold the refused run to the damaged bytes,
    // not to the sound ones.
    const std::string number_index = file_bytes(data + "/k7client.key"), name_index = file_bytes(data + "/k7name.key");
    try {
      reindex_clients(data);
      ADD_FAILURE() << c.label << ": rebuilt";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.label << ": " << e.what();
    }
    EXPECT_EQ(file_bytes(data + "/k7client.key"), number_index) << c.label;
    EXPECT_EQ(file_bytes(data + "/k7name.key"), name_index) << c.label;
    // Refused, not interrupted: no journal is left for the next start to report.
    EXPECT_FALSE(std::filesystem::exists(data + "/k7journl.dta")) << c.label;
  }
}

// One rebuild that is let through counts the writes. Then, for each write n, a child process
// rebuilds a fresh copy and is killed at that write, and bwdata check, run as a program of its
// own, has to leave both indexes as they were before.
TEST(ClientReindex, AReindexKilledAtAnyWriteIsPutBackAndTheCheckSaysWhichRunItWas) {
  test::TempDir demo;
  write_demo_installation(demo.path().string());
  const std::filesystem::path data = demo.path() / "data";
  test::KillAtWrite counting(0);
  {
    test::TempDir copy;
    std::filesystem::copy(data, copy.path());
    ScopedFileIo seam(counting);
    reindex_clients(copy.path().string());
  }
  const int writes = counting.seen();
  ASSERT_GT(writes, 3);
  int restored = 0;
  // Goes up to and including the last write, so even a rebuild that was almost done must be
  // undone.
  for (int n = 1; n <= writes; ++n) {
    test::TempDir run;
    std::filesystem::copy(data, run.path());
    const std::string before[] = {file_bytes(run.file("k7client.key")), file_bytes(run.file("k7name.key"))};
    // The kill ends the process it happens in, so the rebuild gets a child. A child that survived
    // would leave by _exit, which skips the destructors and so spares the folders the parent still
    // uses.
    const pid_t child = ::fork();
    if (child == 0) {
      test::KillAtWrite killer(n);
      ScopedFileIo seam(killer);
      reindex_clients(run.path().string());
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "write " << n;
    const test::CommandOutput check = test::run_command(BW_BIN_DIR "/bwdata check " + run.path().string());
    EXPECT_EQ(check.status, 0) << "write " << n << ": " << check.text;
    // No output is accepted too, for a kill that left nothing to put back; the byte comparisons
    // below apply either way.
    if (!check.text.empty()) {
      EXPECT_EQ(check.text, "THE LAST INDEX REBUILD WAS INTERRUPTED - THE FILES HAVE BEEN RESTORED.\n") << "write " << n;
      ++restored;
    }
    EXPECT_EQ(file_bytes(run.file("k7client.key")), before[0]) << "write " << n;
    EXPECT_EQ(file_bytes(run.file("k7name.key")), before[1]) << "write " << n;
  }
  // Without this the loop would pass even if no run had ever reported a restored rebuild.
  EXPECT_GT(restored, 0);
}

}  // namespace
}  // namespace bw
