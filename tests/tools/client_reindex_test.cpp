// bwdata reindex: full indexes over the live clients, still passing the check.
#include "tools/client_reindex.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/io_error.h"
#include "data/record_file.h"
#include "support/temp_dir.h"
#include "tools/data_check.h"
#include "tools/demo_installation.h"

namespace bw {
namespace {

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
  EXPECT_FALSE(std::filesystem::exists(data + "/k7client.key"));
  EXPECT_EQ(std::filesystem::file_size(data + "/k7name.key"), name_index_size);
}

}  // namespace
}  // namespace bw
