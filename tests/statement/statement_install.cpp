// Building the statement installation of a test and running bwstmt on it.
#include "statement_install.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "data/client_chains.h"
#include "data/client_file.h"
#include "data/code_files.h"
#include "data/statement_texts.h"
#include "statement/statement_program.h"
#include "support/screen_log.h"

namespace bw::test {

namespace fs = std::filesystem;

namespace {
void set_option(Client& client, const std::string& field, const std::string& value) {
  for (const auto& f : Client::layout().fields)
    if (f.name == field && f.is_text()) {
      f.text(client, 0) = value;
      return;
    }
  throw std::invalid_argument("no client option " + field);
}
}  // namespace

StatementInstall::StatementInstall(int run_mode) : header_(83, {std::string(60, ' '), 0}) {
  settings.run_mode = run_mode;
  settings.today = "031526";
  settings.network_kind = 0;
  settings.data_path = dir_.prefix() + "data/";
  settings.archive_path = dir_.prefix() + "data/";
  settings.trust_path = dir_.prefix() + "data/";
  settings.printer.device = dir_.file("printer.out");
}

void StatementInstall::set_header(int record, const std::string& text, int length) {
  header_[static_cast<std::size_t>(record - 1)] = {text, length < 0 ? static_cast<int>(text.size()) : length};
}

void StatementInstall::add_client(const FixtureClient& client) { clients_.push_back(client); }

std::string StatementInstall::data_file(const std::string& name) const { return settings.data_path + name; }

void StatementInstall::write_files(const std::string& keys) {
  fs::create_directories(dir_.path() / "data");
  settings.save(dir_.file("bwmenu.toml"));
  {
    RecordFile header(dir_.file("bwheader.dta"), StatementText::kLength);
    for (std::size_t i = 0; i < header_.size(); ++i) {
      StatementText text;
      text.text = header_[i].first;
      text.length = right_aligned(header_[i].second, 2, '0');
      header.write(static_cast<long long>(i) + 1, encode(text));
    }
  }
  {
    RecordFile levels(data_file("k7level.dta"), LevelName::kLength);
    for (int n = 1; n <= 9; ++n) {
      LevelName level;
      level.name = "LEVEL " + std::to_string(n);
      levels.write(n, encode(level));
    }
  }
  for (const char* name : {"k7tcode.dta", "k7tcdesc.dta", "k7empl.dta", "k7cat.dta"})
    RecordFile(data_file(name), 10).close();
  ClientFiles files = ClientFiles::open(settings.data_path);
  for (const FixtureClient& fixture : clients_) {
    Client client = new_client_record(fixture.number, settings.default_options, settings.today);
    client.search_name = fixture.search_name;
    client.name = fixture.name;
    client.work_desc = "MATTER OF " + fixture.name;
    client.tk_primary = fixture.tk_primary;
    client.tk_secondary = fixture.tk_secondary;
    client.opt_frequency = fixture.frequency;
    for (const auto& [field, value] : fixture.options) set_option(client, field, value);
    const long long record = bw::add_client(files, client);
    if (fixture.deleted) remove_client(files, record);
  }
  for (const std::string& name : omitted_) fs::remove(dir_.path() / name);
  std::ofstream(dir_.file("keys.txt")) << keys;
  fs::remove(dir_.file("screen.log"));
}

int StatementInstall::run(const std::string& keys) {
  write_files(keys);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir_.path().c_str()) != 0) ::_exit(100);
    const std::string program = BW_BIN_DIR "/bwstmt";
    if (!std::freopen("stderr.txt", "w", stderr)) ::_exit(102);
    const char* argv[] = {program.c_str(), "--block", "bwmenu.toml", "--keys", "keys.txt",
                          "--screen-log", "screen.log", "--no-chain", nullptr};
    ::execv(program.c_str(), const_cast<char* const*>(argv));
    ::_exit(101);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  screens_ = read_screen_log(dir_.file("screen.log"));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int StatementInstall::run_in_this_process(const std::string& keys) {
  write_files(keys);
  const fs::path previous = fs::current_path();
  fs::current_path(dir_.path());
  std::vector<std::string> arguments = {"bwstmt", "--block", "bwmenu.toml", "--keys", "keys.txt",
                                        "--screen-log", "screen.log", "--no-chain"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int status = run_program(static_cast<int>(arguments.size()), argv.data(), "bwstmt", ProgramKind::Billing,
                                 [](ProgramContext& context) {
                                   ListingDriver driver;
                                   return StatementProgram(context, driver).run();
                                 });
  fs::current_path(previous);
  screens_ = read_screen_log(dir_.file("screen.log"));
  return status;
}

std::string StatementInstall::contents(const std::string& name) const {
  std::ifstream in(dir_.file(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> StatementInstall::lines(const std::string& name) const {
  std::vector<std::string> result;
  std::istringstream in(contents(name));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.push_back(line);
  }
  return result;
}

bool StatementInstall::any_screen_shows(int row, int column, const std::string& text) const {
  for (const auto& screen : screens_)
    if (row >= 1 && static_cast<std::size_t>(row) <= screen.size() &&
        row_text_part(screen[static_cast<std::size_t>(row - 1)], column, text.size()) == text)
      return true;
  return false;
}

std::string StatementInstall::last_screen_text(int row, int column, std::size_t length) const {
  if (screens_.empty() || static_cast<std::size_t>(row) > screens_.back().size()) return "";
  return row_text_part(screens_.back()[static_cast<std::size_t>(row - 1)], column, length);
}

}  // namespace bw::test
