// Building the statement installation of a test and running bwstmt on it.
#include "statement_install.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/client_chains.h"
#include "data/client_file.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/fee_file.h"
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

void StatementInstall::add_timekeeper(int number, const std::string& name, const std::string& initials,
                                      const std::string& level) {
  Timekeeper timekeeper;
  timekeeper.name = name;
  timekeeper.initials = initials;
  timekeeper.level = level;
  timekeepers_.emplace_back(number, timekeeper);
}

void StatementInstall::add_code(int number, const std::vector<std::string>& lines) { codes_.emplace_back(number, lines); }

void StatementInstall::add_category(int number, const std::string& name) { categories_.emplace_back(number, name); }

std::vector<FeeTransaction> StatementInstall::fee_records() const {
  std::vector<FeeTransaction> records;
  const RecordFile file(data_file("k7fee.dta"), FeeTransaction::kLength, Access::ReadOnly);
  for (long long n = 1; n <= file.count_from_length(); ++n) records.push_back(read_fee(file, n));
  return records;
}

std::vector<std::pair<std::string, std::string>> StatementInstall::data_files() const {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "data"))
    files.emplace_back(entry.path().filename().string(), contents("data/" + entry.path().filename().string()));
  std::sort(files.begin(), files.end());
  return files;
}

namespace {
// Writes the reference files: records not given are blank.
template <class R, class Fill>
void write_numbered(const std::string& path, int count, Fill fill) {
  RecordFile file(path, R::kLength);
  for (int n = 1; n <= count; ++n) {
    R record = decode<R>(Record(R::kLength));
    fill(n, record);
    file.write(n, encode(record));
  }
}

int highest(const auto& numbered) {
  int top = 0;
  for (const auto& [number, value] : numbered) top = std::max(top, number);
  return top;
}
}  // namespace

void StatementInstall::write_reference_files() {
  write_numbered<Timekeeper>(data_file("k7empl.dta"), highest(timekeepers_), [&](int n, Timekeeper& t) {
    for (const auto& [number, value] : timekeepers_)
      if (number == n) t = value;
  });
  write_numbered<Category>(data_file("k7cat.dta"), highest(categories_), [&](int n, Category& c) {
    for (const auto& [number, name] : categories_)
      if (number == n) c.name = name;
  });
  RecordFile continuations(data_file("k7tcdesc.dta"), CodeContinuation::kLength);
  long long next_continuation = 1;
  write_numbered<TransactionCode>(data_file("k7tcode.dta"), highest(codes_), [&](int n, TransactionCode& code) {
    for (const auto& [number, lines] : codes_) {
      if (number != n || lines.empty()) continue;
      code.description = lines[0];
      code.first_continuation = lines.size() > 1 ? static_cast<double>(next_continuation) : 0;
      for (std::size_t i = 1; i < lines.size(); ++i, ++next_continuation) {
        CodeContinuation line = decode<CodeContinuation>(Record(CodeContinuation::kLength));
        line.text = lines[i];
        line.next_continuation = i + 1 < lines.size() ? static_cast<double>(next_continuation + 1) : 0;
        continuations.write(next_continuation, encode(line));
      }
    }
  });
}

// The client's fees written one after another with their links and descriptions.
void StatementInstall::write_fees(Client& client) {
  RecordFile fees(data_file("k7fee.dta"), FeeTransaction::kLength);
  RecordFile descriptions(data_file("k7fdesc1.dta"), DescriptionLine::kLength);
  long long previous = 0;
  for (const FixtureFee& fixture : fees_) {
    if (fixture.client != client.client_no) continue;
    FeeTransaction fee = decode<FeeTransaction>(Record(FeeTransaction::kLength));
    fee.client_no = fixture.client;
    fee.tk_no = fixture.tk_no;
    fee.tr_date = fixture.tr_date;
    fee.tcode = fixture.tcode;
    fee.units = fixture.units;
    fee.amount = fixture.amount;
    fee.fee_status = "P";
    fee.tax_code = "0";
    fee.next_fee = 0;
    fee.desc_first = 0;
    std::vector<std::string> lines;
    for (const auto& [field, value] : fixture.fields) {
      if (field == "desc") {
        lines.push_back(value);
        continue;
      }
      bool known = false;
      for (const auto& f : FeeTransaction::layout().fields)
        if (f.name == field && f.is_text()) {
          f.text(fee, 0) = value;
          known = true;
        }
      if (!known) throw std::invalid_argument("no fee field " + field);
    }
    if (!lines.empty()) {
      const long long first = descriptions.count_from_length() + 1;
      fee.desc_first = static_cast<double>(first);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        DescriptionLine line = decode<DescriptionLine>(Record(DescriptionLine::kLength));
        line.text = lines[i];
        line.next_desc = i + 1 < lines.size() ? static_cast<double>(first + static_cast<long long>(i) + 1) : 0;
        descriptions.write(first + static_cast<long long>(i), encode(line));
      }
    }
    const long long record = fee_record_of(fixture);
    write_fee(fees, record, fee);
    if (previous == 0) {
      client.fee_first = static_cast<double>(record);
    } else {
      FeeTransaction before = read_fee(fees, previous);
      before.next_fee = static_cast<double>(record);
      write_fee(fees, previous, before);
    }
    client.fee_last = static_cast<double>(record);
    previous = record;
  }
}

long long StatementInstall::fee_record_of(const FixtureFee& fee) const {
  return (&fee - fees_.data()) + 1;
}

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
  write_reference_files();
  RecordFile(data_file("k7fee.dta"), FeeTransaction::kLength).close();
  RecordFile(data_file("k7fdesc1.dta"), DescriptionLine::kLength).close();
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
    write_fees(client);
    const long long record = bw::add_client(files, client);
    if (fixture.deleted) remove_client(files, record);
  }
  for (const std::string& name : omitted_) fs::remove(dir_.path() / name);
  std::ofstream(dir_.file("keys.txt")) << keys;
  fs::remove(dir_.file("screen.log"));
}

std::vector<std::pair<std::string, std::string>> StatementInstall::data_files_after_setup(const std::string& keys) {
  write_files(keys);
  written_ = true;
  return data_files();
}

int StatementInstall::run(const std::string& keys) {
  if (!written_) write_files(keys);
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
                                   FeeStatementDriver driver;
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
