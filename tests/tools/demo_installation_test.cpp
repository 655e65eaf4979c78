// bwdata demo: the same bytes on every run, and files that pass the check.
#include "tools/demo_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "data/client_file.h"
#include "data/record_file.h"
#include "shared/menu_common.h"
#include "support/temp_dir.h"
#include "tools/data_check.h"

namespace bw {
namespace {

// Runs write_demo_installation in fresh temporary folders and inspects what it leaves there.
// files_of turns a folder tree into a map from relative path to bytes, so two installations in
// different folders compare equal only when they hold the same files with the same content. The
// first test uses that map for repeatability and for the refused second run; the second hands one
// installation to check_data, the settings loader and the record reader.
std::map<std::string, std::string> files_of(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[std::filesystem::relative(entry.path(), dir).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

TEST(DemoInstallation, TwoRunsWriteTheSameBytes) {
  test::TempDir a, b;
  write_demo_installation(a.path().string());
  write_demo_installation(b.path().string());
  auto first = files_of(a.path());
  EXPECT_EQ(first, files_of(b.path()));
  // A second run over an installation is refused and leaves every file as it was.
  EXPECT_THROW(write_demo_installation(a.path().string()), std::invalid_argument);
  EXPECT_EQ(first, files_of(a.path()));
  for (const char* name : {"menu.toml", "bwheader.dta", "bwtkpr.dta", "data/k7client.dta", "data/k7fee.dta",
                           "data/k7ledger.dta", "archive/k7farch.dta", "trust/m9mstr.dta"})
    EXPECT_TRUE(first.count(name)) << name;
}

TEST(DemoInstallation, PassesTheCheckAndLoadsAsSettings) {
  test::TempDir dir;
  write_demo_installation(dir.path().string());
  // An empty list is the pass. Comparing whole lists rather than sizes makes a failure print what
  // the check found.
  EXPECT_EQ(check_data(dir.file("data")), std::vector<std::string>{});
  MenuCommon settings = MenuCommon::load_settings(dir.file("menu.toml"));
  EXPECT_EQ(settings.data_path, "data/");
  EXPECT_EQ(settings.archive_path, "archive/");
  EXPECT_EQ(settings.trust_path, "trust/");

  // Forty matters, three of them deleted.
  RecordFile clients(dir.file("data/k7client.dta"), Client::kLength);
  ASSERT_EQ(clients.count_from_length(), 40);
  int deleted = 0;
  // Records are numbered from 1, so the loop includes 40; each deleted client adds 1 to the sum.
  for (long long rec = 1; rec <= 40; ++rec) deleted += read_client(clients, rec).is_deleted();
  EXPECT_EQ(deleted, 3);
}

}  // namespace
}  // namespace bw
