// Posting a final statement run: clients per second, the ratio to the I/O floor, the journal's cost, memory.
//
// Each measurement runs in a child process on a fresh copy of the same generated data, so
// its peak memory is its own. The floor reads every file of the data directory once and
// writes every file the posting leaves once, each in one transfer, and syncs what it wrote.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/posting_data.h"
#include "update/update_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFees = 20, kCosts = 5, kPayments = 2;

struct Measure {
  double seconds = 0;
  long peak_kib = 0;
};

// Runs `work` in a child process; its time as the child measured it, its peak memory.
template <class Work>
Measure in_child(Work work) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    const auto start = std::chrono::steady_clock::now();
    work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    (void)!::write(pipe_fds[1], &seconds, sizeof seconds);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  Measure m;
  (void)!::read(pipe_fds[0], &m.seconds, sizeof m.seconds);
  ::close(pipe_fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  m.peak_kib = usage.ru_maxrss;
  return m;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Data {
  fs::path dir;
  bw::MenuCommon settings;
};

Data generate(int clients) {
  Data d;
  d.dir = fs::temp_directory_path() / ("bw_bench_update_" + std::to_string(clients));
  fs::remove_all(d.dir);
  fs::create_directories(d.dir);
  bw::bench::write_posting_data(d.dir.string() + "/", clients, kFees, kCosts, kPayments, d.settings);
  return d;
}

// A fresh copy of the generated data, with the settings pointing at it.
bw::MenuCommon fresh_copy(const Data& d, const fs::path& work) {
  fs::remove_all(work);
  fs::copy(d.dir, work, fs::copy_options::recursive);
  bw::MenuCommon s = d.settings;
  s.data_path = s.archive_path = work.string() + "/";
  return s;
}

bw::UpdateSelection everything(const bw::MenuCommon& s) {
  bw::UpdateSelection sel;
  sel.last_code = s.timekeepers;
  sel.last_number = 1e12;
  return sel;
}

Measure post(const Data& d, bool journal) {
  const fs::path work = d.dir.string() + "_work";
  const bw::MenuCommon s = fresh_copy(d, work);
  return in_child([&] { bw::run_update(s, everything(s), {"11", "26", false}, {}, journal); });
}

// Reads every input file once and writes every output file once (whole files), then syncs.
Measure floor_of(const Data& d) {
  const fs::path posted = d.dir.string() + "_work";  // left by the last posting
  std::map<std::string, std::string> outputs;
  for (const auto& f : fs::directory_iterator(posted))
    if (f.path().filename().string().find("journl") == std::string::npos) outputs[f.path().filename()] = slurp(f.path());
  const fs::path target = d.dir.string() + "_floor";
  fs::remove_all(target);
  fs::create_directories(target);
  return in_child([&] {
    std::vector<char> buffer;
    for (const auto& f : fs::directory_iterator(d.dir)) {
      int fd = ::open(f.path().c_str(), O_RDONLY);
      buffer.resize(fs::file_size(f.path()));
      (void)!::pread(fd, buffer.data(), buffer.size(), 0);
      ::close(fd);
    }
    for (const auto& [name, bytes] : outputs) {
      int fd = ::open((target / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      (void)!::pwrite(fd, bytes.data(), bytes.size(), 0);
      ::fdatasync(fd);
      ::close(fd);
    }
  });
}

}  // namespace

int main() {
  std::printf("posting %d fees, %d costs and %d payments per client\n", kFees, kCosts, kPayments);
  std::printf("%8s %12s %10s %10s %12s %12s %10s %10s\n", "clients", "clients/s", "seconds", "floor s", "ratio",
              "no journal", "journal x", "peak MiB");
  for (int clients : {2500, 10000}) {
    const Data d = generate(clients);
    Measure without = post(d, false), with = post(d, true);
    // Best of three of each, the two kinds taking turns.
    for (int i = 0; i < 2; ++i) {
      const Measure a = post(d, false), b = post(d, true);
      if (a.seconds < without.seconds) without = a;
      if (b.seconds < with.seconds) with = b;
    }
    Measure floor = floor_of(d);
    for (int i = 0; i < 2; ++i) {
      const Measure f = floor_of(d);
      if (f.seconds < floor.seconds) floor = f;
    }
    std::printf("%8d %12.0f %10.3f %10.3f %12.2f %12.2f %10.2f %10.1f\n", clients, clients / with.seconds,
                with.seconds, floor.seconds, with.seconds / floor.seconds, without.seconds / floor.seconds,
                with.seconds / without.seconds, with.peak_kib / 1024.0);
    for (const char* suffix : {"", "_work", "_floor"}) fs::remove_all(d.dir.string() + suffix);
  }
  std::printf("ratio: the run with its journal against the floor; no journal: the run without it against the\n"
              "floor; journal x: with against without; peak MiB: the run's resident memory at its peak\n");
  return 0;
}
