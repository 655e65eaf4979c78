// Building the client installation of a test and running bwedclnt on it.
#include "client_install.h"



#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/client_program.h"
#include "data/code_files.h"
#include "support/screen_log.h"
#include "support/station_process.h"

namespace bw::test {

namespace fs = std::filesystem;

// The member initialisers of `settings` come before anything touches the disk, because data() only
// returns settings.data_path and the record files below are opened through it. Archive and trust
// paths point at the same folder as the data, so an installation has one data folder inside its
// temporary directory.
ClientInstall::ClientInstall(int run_mode) {
  settings.run_mode = run_mode;
  settings.today = "121526";
  settings.network_kind = 0;
  settings.data_path = dir_.prefix() + "data/";
  settings.archive_path = settings.data_path;
  settings.trust_path = settings.data_path;
  settings.timekeepers = 3;
  settings.categories = 2;
  fs::create_directories(dir_.path() / "data");
  RecordFile empl(data() + "k7empl.dta", Timekeeper::kLength);
  const char* names[][2] = {{"SMITH", "JS"}, {"*UNUSED", "XX"}, {"JONES", "AJ"}};
  // Timekeeper n goes to record n + 1, so SMITH, *UNUSED and JONES become records 1, 2 and 3,
  // matching settings.timekeepers.
  for (int n = 0; n < 3; ++n) {
    Timekeeper t = decode<Timekeeper>(Record(Timekeeper::kLength));
    t.name = names[n][0];
    t.initials = names[n][1];
    t.level = "1";
    empl.write(n + 1, encode(t));
  }
  RecordFile cat(data() + "k7cat.dta", Category::kLength);
  for (const char* name : {"LITIGATION", "*OLD"}) {
    Category c = decode<Category>(Record(Category::kLength));
    c.name = name;
    // Appends: the count is 0 for the first name and 1 for the second, which gives records 1 and
    // 2, as many as settings.categories states.
    cat.write(cat.count_from_length() + 1, encode(c));
  }
}

// The client is taken by value, so nothing add_client sets in it reaches the caller. A test that
// wants to rewrite the record must read it back with client() first, or it would write the record
// without its links.
long long ClientInstall::add(Client client) {
  ClientFiles files = ClientFiles::open(data());
  return add_client(files, client);
}

Client ClientInstall::client(long long record) const {
  return read_client(ClientFiles::open(data()).master, record);
}

std::vector<long long> ClientInstall::chain(ClientOrder order) const {
  ClientFiles files = ClientFiles::open(data());
  std::vector<long long> records;
  // Stepping from record 0 yields the head of the chain, and a result of 0 means there is no
  // further client, so an empty chain gives an empty list.
  for (long long r = step(files, 0, StepDirection::Next, order); r != 0; r = step(files, r, StepDirection::Next, order))
    records.push_back(r);
  return records;
}

// Taken from the header of the number index, not counted along a chain. Deleted records stay in
// this count although chain() no longer meets them.
long long ClientInstall::client_count() const {
  return read_index_header(ClientFiles::open(data()).number_index, ClientOrder::Number).client_count;
}

std::vector<std::pair<double, long long>> ClientInstall::number_index() const {
  ClientFiles files = ClientFiles::open(data());
  const long long n = read_index_header(files.number_index, ClientOrder::Number).entry_count;
  std::vector<std::pair<double, long long>> entries;
  // Index positions start at 1, and the entry count from the header bounds the loop. The entries
  // can be fewer than the clients.
  for (long long p = 1; p <= n; ++p) {
    IndexEntry e;
    read_index_entry(files.number_index, ClientOrder::Number, n, p, e);
    entries.emplace_back(key_number(e.key), static_cast<long long>(e.record));
  }
  return entries;
}

std::vector<std::pair<std::string, long long>> ClientInstall::name_index() const {
  ClientFiles files = ClientFiles::open(data());
  const long long n = read_index_header(files.name_index, ClientOrder::Name).entry_count;
  std::vector<std::pair<std::string, long long>> entries;
  for (long long p = 1; p <= n; ++p) {
    IndexEntry e;
    read_index_entry(files.name_index, ClientOrder::Name, n, p, e);
    entries.emplace_back(e.key, static_cast<long long>(e.record));
  }
  return entries;
}

// The name is a plain prefix: "" gives "block.toml" and "a" gives "ablock.toml", which keeps
// stations sharing one folder apart.
void ClientInstall::write_block(const std::string& name, const MenuCommon& station) const {
  station.save(dir_.file(name + "block.toml"));
}

pid_t ClientInstall::start(const std::string& name, const std::string& keys, const MenuCommon& station,
                           const std::string& program) {
  // Block and keys must be on disk before the station starts, since the new process is given only
  // the folder, the program and the name.
  write_block(name, station);
  std::ofstream(dir_.file(name + "keys.txt")) << keys;
  return start_station(dir_.path(), program, name);
}

int ClientInstall::finish(pid_t pid) { return finish_station(pid); }

int ClientInstall::run(const std::string& keys) { return finish(start("", keys, settings)); }

int ClientInstall::run_in_this_process(const std::string& keys) {
  write_block("", settings);
  std::ofstream(dir_.file("keys.txt")) << keys;
  // Drops the log of an earlier run, so that screens() cannot return old screens. A missing file
  // is no error here.
  fs::remove(dir_.file("screen.log"));
  const fs::path previous = fs::current_path();
  // The arguments below are bare file names, so the working folder has to be the installation's
  // while the program runs. It belongs to the whole process and is put back afterwards for the
  // tests that follow.
  fs::current_path(dir_.path());
  std::vector<std::string> arguments = {"bwedclnt", "--block", "block.toml", "--keys", "keys.txt",
                                        "--screen-log", "screen.log", "--no-chain"};
  std::vector<char*> argv;
  // The pointers refer to the strings held in `arguments`, which must not change until run_program
  // returns. The closing null is not counted: 8 arguments, 9 pointers.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int status = run_program(static_cast<int>(arguments.size()), argv.data(), "bwedclnt", ProgramKind::Billing,
                                 [](ProgramContext& context) { return ClientProgram(context).run(); });
  fs::current_path(previous);
  return status;
}

std::vector<std::vector<std::string>> ClientInstall::screens(const std::string& name) const {
  return read_screen_log(dir_.file(name + "screen.log"));
}

// Compares just as many characters as `text` has, so what follows on the row is ignored. Row 1 is
// element 0 of a screen, and a row the screen lacks counts as no match. One matching screen is
// enough, so a true result says nothing about when it appeared.
bool ClientInstall::shown(int row, int column, const std::string& text, const std::string& name) const {
  for (const auto& screen : screens(name))
    if (row >= 1 && static_cast<std::size_t>(row) <= screen.size() &&
        row_text_part(screen[static_cast<std::size_t>(row - 1)], column, text.size()) == text)
      return true;
  return false;
}

bool ClientInstall::shown_anywhere(const std::string& text, const std::string& name) const {
  for (const auto& screen : screens(name))
    for (const std::string& row : screen)
      if (row.find(text) != std::string::npos) return true;
  return false;
}

// A file that cannot be opened yields an empty string, so this can be streamed into a failure
// message at any time.
std::string ClientInstall::errors(const std::string& name) const {
  std::ifstream in(dir_.file(name + "stderr.txt"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int ClientInstall::data_tool(const std::string& arguments, std::string& out) const {
  // Saved under its own name, which leaves block.toml as the last run left it.
  settings.save(dir_.file("settings.toml"));
  const CommandOutput run =
      command_output(std::string(BW_BIN_DIR "/bwdata ") + arguments + " --settings " + dir_.file("settings.toml"));
  out = run.text;
  return run.status;
}

}  // namespace bw::test
