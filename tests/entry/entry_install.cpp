// Building the entry installation of a test and running the entry programs on it.
#include "entry_install.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/chain.h"
#include "data/client_chains.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "support/screen_log.h"
#include "support/station_process.h"

namespace bw::test {

namespace fs = std::filesystem;

namespace {

// Record numbers start at 1, so a record's place in the list fixes the number it is known by:
// JONES, at index 1, becomes record 2 and is timekeeper "002" in the tests. Reordering a list
// renumbers its entries.
template <class R>
void write_numbered(const std::string& path, const std::vector<R>& records) {
  RecordFile file(path, R::layout().record_length);
  for (std::size_t n = 0; n < records.size(); ++n) file.write(static_cast<long long>(n) + 1, encode(records[n]));
}

// Only the expense tax code is non-zero here, so a "1" offered on an expense can be told apart
// from the fee and advance codes.
Client client_of(double number, const char* name, const char* search) {
  Client c = new_client_record(number, MenuCommon().default_options, "010126");
  c.name = name;
  c.search_name = search;
  c.opt_fee_tax = "0";
  c.opt_exp_tax = "1";
  c.opt_adv_tax = "0";
  return c;
}

}  // namespace

// The settings come first because data() returns settings.data_path, and the folder must exist
// before the tables are written into it. No fee file is written here, and the dry-run import test
// relies on that when it checks that none appears.
EntryInstall::EntryInstall() {
  settings.run_mode = 101;
  settings.today = "121526";
  settings.network_kind = 0;
  settings.data_path = dir_.prefix() + "data/";
  settings.archive_path = settings.trust_path = settings.data_path;
  settings.timekeepers = 3;
  settings.categories = 2;
  settings.transaction_codes = 50;
  fs::create_directories(dir_.path() / "data");

  std::vector<Timekeeper> timekeepers;
  // The first element spells out std::tuple so that the braced ones after it convert to the same
  // type. XX fills the third slot, which the import test expects to be refused as a timekeeper.
  for (auto [name, initials, level] : {std::tuple{"SMITH", "JS", "1"}, {"JONES", "AJ", "2"}, {"*UNUSED", "XX", "1"}}) {
    Timekeeper t = blank_record<Timekeeper>();
    t.name = name;
    t.initials = initials;
    t.level = level;
    timekeepers.push_back(t);
  }
  write_numbered(data() + "k7empl.dta", timekeepers);
  std::vector<Category> categories;
  for (const char* name : {"LITIGATION", "CORPORATE"}) {
    Category c = blank_record<Category>();
    c.name = name;
    categories.push_back(c);
  }
  write_numbered(data() + "k7cat.dta", categories);
  std::vector<TransactionCode> codes;
  for (const char* text : {"CONFERENCE", "RESEARCH", "FILING FEE"}) {
    TransactionCode code = blank_record<TransactionCode>();
    code.description = text;
    codes.push_back(code);
  }
  write_numbered(data() + "k7tcode.dta", codes);

  // The order of the add_client calls matters: the tests read ADAMS, BAKER and CLARK as records 1,
  // 2 and 3.
  ClientFiles files = ClientFiles::open(data());
  Client hourly = client_of(kHourly, "ADAMS, ANN", "ADAMS");
  hourly.hourly_rate = 15000;
  hourly.level_mode = "R";
  // Index 0 belongs to level 1. Its zero leaves SMITH at the hourly 150.00, while JONES at level 2
  // gets 20000 cents, or 200.00.
  hourly.level_rate = {0, 20000, 0, 0, 0, 0, 0, 0, 0};
  add_client(files, hourly);
  Client flat = client_of(kFlat, "BAKER, BOB", "BAKER");
  // With this rate code the tests expect hourly_rate to be billed as a flat 2500.00, whatever the
  // hours.
  flat.rate_code = "0";
  flat.hourly_rate = 250000;
  flat.tk_primary = "002";
  add_client(files, flat);
  Client none = client_of(kNoRate, "CLARK, CY", "CLARK");
  none.hourly_rate = 0;
  none.category = "002";
  add_client(files, none);
}

// The files are opened again on each call, so a test sees what a finished program run has written.
Client EntryInstall::client(long long record) const { return read_client(ClientFiles::open(data()).master, record); }

// Entries come in chain order starting from the client record as it is on disk now, not in file
// order, so a fee missing from the chain is missing here too.
std::vector<FeeTransaction> EntryInstall::fees(long long client_record) const {
  std::vector<FeeTransaction> out;
  for (auto& linked : walk_fee_chain(RecordFile(data() + "k7fee.dta", FeeTransaction::kLength), client(client_record)))
    out.push_back(linked.value);
  return out;
}

std::vector<ExpenseTransaction> EntryInstall::costs(long long client_record) const {
  std::vector<ExpenseTransaction> out;
  for (auto& linked : walk_tr_chain(RecordFile(data() + "k7exp.dta", ExpenseTransaction::kLength), client(client_record)))
    out.push_back(linked.value);
  return out;
}

std::vector<std::string> EntryInstall::fee_description(const FeeTransaction& fee) const {
  return description_lines(RecordFile(data() + "k7fdesc1.dta", DescriptionLine::kLength), fee.desc_first);
}

std::vector<std::string> EntryInstall::cost_description(const ExpenseTransaction& cost) const {
  return description_lines(RecordFile(data() + "k7edesc1.dta", DescriptionLine::kLength), cost.desc_first);
}

// Each fee goes after the last record and is written with next_fee 0 as the new end of the chain
// before it is linked. In an empty file three fees become records 1 to 3, with fee_first 1 and
// fee_last 3. The client record is written once at the end; without that the new chain ends would
// be lost.
void EntryInstall::add_fees(long long client_record, std::vector<FeeTransaction> fees) {
  ClientFiles files = ClientFiles::open(data());
  RecordFile file(data() + "k7fee.dta", FeeTransaction::kLength);
  Client c = read_client(files.master, client_record);
  for (FeeTransaction& fee : fees) {
    const long long record = file.count_from_length() + 1;
    fee.next_fee = 0;
    file.write(record, encode(fee));
    hang_on_chain(file, c.fee_first, c.fee_last, static_cast<double>(record), FeeTransaction::kNextOffset);
  }
  write_client(files.master, client_record, c);
}

// Both input files must be complete before the process starts. The temporary stream closes at the
// end of its statement, so the keys are on disk by then.
pid_t EntryInstall::start(const std::string& program, const std::string& keys, const MenuCommon& station,
                          const std::string& name) {
  station.save(dir_.file(name + "block.toml"));
  std::ofstream(dir_.file(name + "keys.txt")) << keys;
  return start_station(dir_.path(), program, name);
}

int EntryInstall::run(const std::string& program, const std::string& keys, const std::string& name) {
  return finish_station(start(program, keys, settings, name));
}

// Row and column count from 1. The whole log is searched, so a message that a later screen
// replaced still counts; use last_screen for what remained at the end. Testing row >= 1 first
// keeps a negative row from turning into a huge unsigned number.
bool EntryInstall::shown(int row, int column, const std::string& text, const std::string& name) const {
  for (const auto& screen : read_screen_log(dir_.file(name + "screen.log")))
    if (row >= 1 && static_cast<std::size_t>(row) <= screen.size() &&
        row_text_part(screen[static_cast<std::size_t>(row - 1)], column, text.size()) == text)
      return true;
  return false;
}

std::vector<std::string> EntryInstall::last_screen(const std::string& name) const {
  const auto screens = read_screen_log(dir_.file(name + "screen.log"));
  return screens.empty() ? std::vector<std::string>{} : screens.back();
}

std::string EntryInstall::errors(const std::string& name) const {
  std::ifstream in(dir_.file(name + "stderr.txt"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The settings are saved on each call, so changes a test made to them since the last call take
// effect.
int EntryInstall::data_tool(const std::string& arguments, std::string& out, bool with_settings) const {
  settings.save(dir_.file("settings.toml"));
  const CommandOutput run = run_command(std::string(BW_BIN_DIR "/bwdata ") + arguments +
                                        (with_settings ? " --settings " + dir_.file("settings.toml") : ""));
  out = run.text;
  return run.status;
}

}  // namespace bw::test
