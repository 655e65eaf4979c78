// A whole data directory through check, aging and reindex in this process: the demo's
// files with the input's patches laid over them. An error is fine; a crash, a hang or an
// unbounded allocation is not, and a reindex is all or nothing: refused, it leaves the
// indexes as they were; done, the check finds nothing wrong with them.
//
// Input: patches of 4 bytes and what follows. Byte 0: the file (its low 7 bits, in the
// list below); bytes 1-3: a 24-bit number. With the top bit of byte 0 set the file is cut
// (or extended) to that number modulo twice its length, plus one; otherwise byte 4 gives a
// count and that many bytes are written at the number modulo the file's length plus one.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/client_chains.h"
#include "data/client_index_maintenance.h"
#include "data/rollback_journal.h"
#include "fuzz_support.h"
#include "tools/aging_report.h"
#include "tools/client_reindex.h"
#include "tools/data_check.h"
#include "tools/demo_installation.h"

namespace {

namespace fs = std::filesystem;
using bw::fuzz::read_file;

// The files that check, aging and reindex read.
constexpr const char* kFiles[] = {"k7client.dta", "k7client.key", "k7name.key", "k7fee.dta",
                                  "k7exp.dta",    "k7fdesc1.dta", "k7edesc1.dta", "k7ledger.dta",
                                  "k7pymt.dta",   "k7pymalc.dta", "k7billto.dta", "k7clrate.dta"};
constexpr std::size_t kFileCount = std::size(kFiles);

struct Demo {
  std::string data;  // the data directory the runs work in, with its separator
  std::vector<std::string> files;  // the demo's bytes of each of kFiles
  std::string first_client;        // the number of client record 1, as stored
};

const Demo& demo() {
  static const Demo d = [] {
    const std::string installation = bw::fuzz::scratch_folder() + "/demo";
    bw::write_demo_installation(installation);
    Demo made;
    made.data = installation + "/data/";
    for (const char* name : kFiles) made.files.push_back(read_file(made.data + name));
    const bw::ClientFiles clients = bw::ClientFiles::open(made.data, bw::Access::ReadOnly);
    made.first_client = std::to_string(static_cast<long long>(bw::read_client(clients.master, 1).client_no));
    return made;
  }();
  return d;
}

std::uint32_t number_at(const std::uint8_t* p) { return p[1] | (p[2] << 8) | (p[3] << 16); }

std::vector<std::string> patched_files(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> files = demo().files;
  while (size >= 4) {
    std::string& file = files[(data[0] & 0x7F) % kFileCount];
    const std::uint32_t number = number_at(data);
    if (data[0] & 0x80) {
      file.resize(number % (2 * file.size() + 1));
      data += 4, size -= 4;
      continue;
    }
    if (size < 5) break;
    const std::size_t at = number % (file.size() + 1), count = std::min<std::size_t>(data[4], size - 5);
    if (file.size() < at + count) file.resize(at + count);
    file.replace(at, count, reinterpret_cast<const char*>(data + 5), count);
    data += 5 + count, size -= 5 + count;
  }
  return files;
}

template <class Work>
bool runs_through(Work work) {
  try {
    work();
    return true;
  } catch (const std::exception&) {
    return false;  // an error is fine
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Demo& d = demo();
  fs::remove_all(d.data);
  fs::create_directories(d.data);
  const std::vector<std::string> files = patched_files(data, size);
  for (std::size_t i = 0; i < kFileCount; ++i)
    std::ofstream(d.data + kFiles[i], std::ios::binary) << files[i];

  std::ostringstream out;
  runs_through([&] { bw::check_data(d.data); });
  runs_through([&] { bw::write_aging({d.data, "", "123126", "", false}, out); });
  runs_through([&] { bw::write_aging({d.data, d.first_client, "123126", "", true}, out); });

  const std::string number_index = read_file(d.data + "k7client.key"), name_index = read_file(d.data + "k7name.key");
  if (!runs_through([&] { bw::reindex_clients(d.data); })) {
    if (read_file(d.data + "k7client.key") != number_index || read_file(d.data + "k7name.key") != name_index ||
        fs::exists(d.data + bw::kJournalName))
      std::abort();  // a refused rebuild changed the indexes
    return 0;
  }
  for (const std::string& problem : bw::check_client_files(bw::ClientFiles::open(d.data, bw::Access::ReadOnly)))
    if (problem.find(".key") != std::string::npos) std::abort();  // a rebuilt index the check refuses
  return 0;
}
