// Runs every case of tests/statement/cases: fixture, key script, and what the user must see.
#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/text.h"
#include "statement_install.h"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(trimmed(part));
  return parts;
}

struct ScreenCheck {
  int row = 0, column = 0;
  std::string text;
  bool last = false;  // on the last screen, else on any logged screen
};

// An expected report line from placed texts: "C TEXT" starts TEXT at column C, ">C TEXT"
// ends it there.
std::string placed_line(const std::string& spec) {
  std::string line;
  for (const std::string& segment : split(spec, '|')) {
    const auto gap = segment.find(' ');
    const bool right = segment.starts_with('>');
    const int column = std::stoi(segment.substr(right ? 1 : 0, gap));
    const std::string text = gap == std::string::npos ? "" : segment.substr(gap + 1);
    const int start = right ? column + 1 - static_cast<int>(text.size()) : column;
    if (static_cast<int>(line.size()) < start - 1) line.resize(static_cast<std::size_t>(start - 1), ' ');
    line.replace(static_cast<std::size_t>(start - 1), text.size(), text);
  }
  return line;
}

// "\\f" in an expected line stands for a form feed.
std::string with_form_feeds(std::string line) {
  for (auto at = line.find("\\f"); at != std::string::npos; at = line.find("\\f", at)) line.replace(at, 2, "\f");
  return line;
}

struct ExpectedReport {
  std::string file;
  std::string only;  // when set: only the lines holding it, leading blanks dropped
  std::size_t skip = 0;  // leading lines not compared
  std::size_t take = 0;  // when set: only this many lines are compared
  std::vector<std::string> lines;
};

// A field of a client record after the run: text without its trailing blanks, or a number.
struct RecordCheck {
  long long record = 0;
  std::string field, value;
};

struct StatementCase {
  int mode = 3;
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<FixtureClient> clients;
  std::string keys;
  // Files of the installation folder and the lines each must hold.
  std::vector<ExpectedReport> reports;
  std::vector<std::pair<int, std::string>> header;
  std::vector<FixtureEntry> entries;
  std::vector<FixtureBillTo> billtos;
  std::vector<FixtureTrustAccount> trust_accounts;
  std::string fee_status;   // the status letters of the fee records after the run
  std::string cost_status;  // the same of the cost records
  std::vector<RecordCheck> records;
  std::string log_flag;     // the statement flag of k7log.dta after the run
  bool unchanged = false;  // no data file changes
  std::vector<ScreenCheck> screens;
  std::vector<std::string> present, absent;
  std::vector<std::string> never;
  std::vector<std::string> omitted;  // installation files removed before the run  // texts no logged screen shows anywhere
  int status = 0;
  std::vector<std::function<void(StatementInstall&)>> references;
};

// One directive per line; "#" starts a comment line.
// The installation:
//   mode N                      the run mode of the hand-over block
//   setting KEY VALUE           a setting of the block (see apply_setting)
//   header N TEXT               record N of bwheader.dta holds TEXT (its length is TEXT's)
//   client NUMBER | SEARCH | NAME | PRIMARY | SECONDARY | FREQUENCY [| deleted] [| FIELD=VALUE]...
//   timekeeper N | NAME | INITIALS | LEVEL
//   code N | LINE [| LINE]...   transaction code N, its description and continuation lines
//   category N | NAME
//   fee CLIENT | TK | MMDDYY | CODE | HUNDREDTHS | CENTS [| FIELD=VALUE]...
//                               a fee entry of the client (records in the order given);
//                               FIELD is a field of the fee record, or desc for each
//                               line of its own description
//   cost CLIENT | MMDDYY | CODE | TYPE | KIND | CENTS [| FIELD=VALUE]...
//                               a cost transaction (type 1-3: a payment; kind E or A), as fees
//   ledger CLIENT | MMDDYY | STATEMENT [| FIELD=VALUE]...
//                               a posted statement in the client's ledger ("fees_due=1000")
//   billto CLIENT | LINE | LINE | LINE | LINE | LINE
//                               the client's bill-to address
//   trust ACCOUNT | CENTS       a trust account (client number × 10 + digit 1-9) and its
//                               current balance
//   trust-tr ACCOUNT | TYPE | MMDDYY | CENTS | LINE [| FIELD=VALUE]...
//                               a deposit or disbursement of the account with its first
//                               description line (records in the order given); FIELD is a
//                               field of the trust transaction ("trust_tr_payee=...")
//   omit FILE                   removed from the installation before the run
// The run: keys SCRIPT (lines are joined).
// What must be seen afterwards:
//   report FILE                 the report lines that follow, of FILE in the installation folder
//   only TEXT                   ... counting only its lines that hold TEXT, leading blanks dropped
//   skip N                      ... after its first N lines (a statement heading is 14 lines
//                               on a report file without form feeds)
//   take N                      ... only N lines of it (the page filled up is left out)
//   line TEXT                   an expected line, blanks kept; \f stands for a form feed
//   cols C TEXT | >C TEXT ...   an expected line of placed texts: TEXT from column C, or
//                               ending at column C
//   screen ROW COL TEXT         on some logged screen; final ROW COL TEXT: on the last one
//   never TEXT                  on no logged screen
//   present FILE, absent FILE   in the data folder
//   fee-status LETTERS          the fee_status of every fee record, in record order
//   cost-status LETTERS         the tr_status of every cost record, in record order
//   record N FIELD VALUE        a field of client record N (text without trailing blanks)
//   log-flag X                  byte 67 of record 1 of k7log.dta
//   unchanged                   no data file that was there before the run changed a byte
//   status N                    the exit status
StatementCase read_case(const fs::path& path) {
  StatementCase c;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "mode") {
      c.mode = std::stoi(rest);
    } else if (word == "setting") {
      const auto gap = rest.find(' ');
      c.settings.emplace_back(rest.substr(0, gap), gap == std::string::npos ? "" : rest.substr(gap + 1));
    } else if (word == "client") {
      const auto parts = split(rest, '|');
      FixtureClient client;
      client.number = std::stod(parts.at(0));
      client.search_name = parts.at(1);
      client.name = parts.at(2);
      client.tk_primary = parts.at(3);
      client.tk_secondary = parts.at(4);
      client.frequency = parts.at(5);
      for (std::size_t i = 6; i < parts.size(); ++i) {
        const auto equals = parts[i].find('=');
        if (parts[i] == "deleted") client.deleted = true;
        else if (equals != std::string::npos) client.options.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
        else ADD_FAILURE() << path << ": unknown client part " << parts[i];
      }
      c.clients.push_back(client);
    } else if (word == "header") {
      const auto gap = rest.find(' ');
      c.header.emplace_back(std::stoi(rest.substr(0, gap)), gap == std::string::npos ? "" : rest.substr(gap + 1));
    } else if (word == "timekeeper") {
      const auto parts = split(rest, '|');
      c.references.push_back([parts](StatementInstall& install) {
        install.add_timekeeper(std::stoi(parts.at(0)), parts.at(1), parts.at(2), parts.at(3));
      });
    } else if (word == "code") {
      const auto parts = split(rest, '|');
      c.references.push_back([parts](StatementInstall& install) {
        install.add_code(std::stoi(parts.at(0)), std::vector<std::string>(parts.begin() + 1, parts.end()));
      });
    } else if (word == "category") {
      const auto parts = split(rest, '|');
      c.references.push_back(
          [parts](StatementInstall& install) { install.add_category(std::stoi(parts.at(0)), parts.at(1)); });
    } else if (word == "trust") {
      const auto parts = split(rest, '|');
      c.trust_accounts.push_back({std::stod(parts.at(0)), std::stod(parts.at(1))});
    } else if (word == "fee" || word == "cost" || word == "ledger" || word == "trust-tr") {
      // The positional fields of each kind, then FIELD=VALUE parts.
      static const std::vector<std::pair<std::string, std::vector<std::string>>> kPositional = {
          {"fee", {"tk_no", "tr_date", "tcode", "units", "amount"}},
          {"cost", {"tr_date", "tcode", "tr_type", "credit_kind", "amount"}},
          {"ledger", {"entry_date", "stmt_no"}},
          {"trust-tr", {"trust_tr_type", "trust_tr_date", "trust_tr_amount", "trust_tr_line_a"}}};
      const auto parts = split(rest, '|');
      FixtureEntry entry;
      entry.kind = word == "fee"      ? FixtureEntry::Kind::Fee
                   : word == "cost"   ? FixtureEntry::Kind::Cost
                   : word == "ledger" ? FixtureEntry::Kind::Ledger
                                      : FixtureEntry::Kind::Trust;
      entry.client = std::stod(parts.at(0));
      const auto& names = std::find_if(kPositional.begin(), kPositional.end(), [&](const auto& k) { return k.first == word; })->second;
      for (std::size_t i = 0; i < names.size(); ++i) entry.fields.emplace_back(names[i], parts.at(i + 1));
      for (std::size_t i = names.size() + 1; i < parts.size(); ++i) {
        const auto equals = parts[i].find('=');
        if (equals == std::string::npos) ADD_FAILURE() << path << ": unknown " << word << " part " << parts[i];
        else entry.fields.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
      }
      c.entries.push_back(entry);
    } else if (word == "billto") {
      const auto parts = split(rest, '|');
      c.billtos.push_back({std::stod(parts.at(0)), std::vector<std::string>(parts.begin() + 1, parts.end())});
    } else if (word == "cost-status") {
      c.cost_status = rest;
    } else if (word == "record") {
      std::istringstream fields(rest);
      RecordCheck check;
      fields >> check.record >> check.field;
      fields.get();
      std::getline(fields, check.value);
      c.records.push_back(check);
    } else if (word == "log-flag") {
      c.log_flag = rest;
    } else if (word == "keys") {
      c.keys += rest;
    } else if (word == "report") {
      c.reports.push_back({rest, "", {}});
    } else if (word == "only" || word == "skip" || word == "take" || word == "line" || word == "cols") {
      if (c.reports.empty()) ADD_FAILURE() << path << ": " << word << " before any report";
      else if (word == "only") c.reports.back().only = rest;
      else if (word == "skip") c.reports.back().skip = std::stoul(rest);
      else if (word == "take") c.reports.back().take = std::stoul(rest);
      else c.reports.back().lines.push_back(with_form_feeds(word == "line" ? rest : placed_line(rest)));
    } else if (word == "fee-status") {
      c.fee_status = rest;
    } else if (word == "unchanged") {
      c.unchanged = true;
    } else if (word == "screen" || word == "final") {
      std::istringstream fields(rest);
      ScreenCheck check;
      fields >> check.row >> check.column;
      fields.get();
      std::getline(fields, check.text);
      check.last = word == "final";
      c.screens.push_back(check);
    } else if (word == "present") {
      c.present.push_back(rest);
    } else if (word == "absent") {
      c.absent.push_back(rest);
    } else if (word == "omit") {
      c.omitted.push_back(rest);
    } else if (word == "never") {
      c.never.push_back(rest);
    } else if (word == "status") {
      c.status = std::stoi(rest);
    } else {
      ADD_FAILURE() << path << ": unknown directive " << word;
    }
  }
  return c;
}

void apply_setting(MenuCommon& settings, const std::string& key, const std::string& value) {
  if (key == "client_number_format") settings.client_number_format = *ClientNumberFormat::parse(value);
  else if (key == "station") settings.station = std::stoi(value);
  else if (key == "timekeepers") settings.timekeepers = std::stoi(value);
  else if (key == "correspondence_codes") settings.printer.correspondence_codes = value;
  else if (key == "configured_start_codes") settings.printer.configured_start_codes = value;
  else if (key == "normal_codes") settings.printer.normal_codes = value;
  else if (key == "fee_tax") settings.fee_tax = value;
  else if (key == "expense_tax") settings.expense_tax = value;
  else if (key == "advance_tax") settings.advance_tax = value;
  else if (key == "finance_charge") settings.finance_charge = value;
  else if (key == "finance_rate") settings.finance_rate = value;
  else if (key == "finance_on_finance") settings.finance_on_finance = value;
  else if (key == "trust_installed") settings.trust_installed = value;
  else if (key == "today") settings.today = value;
  else if (key == "envelope_codes") settings.printer.envelope_codes = value;
  else if (key == "envelope_margin") settings.printer.envelope_margin = std::stoi(value);
  else if (key == "envelope_top_lines") settings.printer.envelope_top_lines = std::stoi(value);
  else if (key == "aging_limits") {
    const auto limits = split(value, ',');
    for (std::size_t i = 0; i < limits.size() && i < 5; ++i) settings.aging_limits.at(i + 1) = std::stoi(limits[i]);
  }
  else if (key == "tax_rate") settings.tax_rates.at(static_cast<std::size_t>(value[0] - '0')) = std::stod(value.substr(2));
  else if (key == "printer_margin") settings.printer.printer_margin = std::stoi(value);
  else if (key == "top_lines_first") settings.printer.top_lines_first = std::stoi(value);
  else if (key == "top_lines_next") settings.printer.top_lines_next = std::stoi(value);
  else if (key == "gap_lines_first") settings.printer.gap_lines_first = std::stoi(value);
  else if (key == "gap_lines_next") settings.printer.gap_lines_next = std::stoi(value);
  else if (key == "first_page_length") settings.printer.first_page_length = std::stoi(value);
  else if (key == "next_page_length") settings.printer.next_page_length = std::stoi(value);
  else ADD_FAILURE() << "unknown setting " << key;
}

// A field of a client record as a case names it: text without its trailing blanks, a
// number as its whole value.
std::string client_field(const Client& client, const std::string& name) {
  for (const auto& f : Client::layout().fields)
    if (f.name == name) {
      Client& c = const_cast<Client&>(client);
      if (f.is_text()) return trimmed_right(f.text(c, 0));
      return fmt::format("{}", f.number(c, 0));
    }
  ADD_FAILURE() << "no client field " << name;
  return "";
}

// The lines of `expected` missing from `actual` ("-") and those added ("+"), each with its
// line number, in the order of a longest common run of lines; equal lines are left out.
std::string line_diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  const std::size_t n = expected.size(), m = actual.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));  // of the tails
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::string diff;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && expected[i] == actual[j]) {
      ++i, ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      diff += "-" + std::to_string(i + 1) + " |" + expected[i] + "|\n";
      ++i;
    } else {
      diff += "+" + std::to_string(j + 1) + " |" + actual[j] + "|\n";
      ++j;
    }
  }
  return diff;
}

std::vector<std::string> case_files() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(BW_SOURCE_DIR "/tests/statement/cases"))
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StatementCaseTest : public testing::TestWithParam<std::string> {};

TEST_P(StatementCaseTest, RunsAsWritten) {
  const StatementCase c = read_case(fs::path(BW_SOURCE_DIR "/tests/statement/cases") / (GetParam() + ".case"));
  StatementInstall install(c.mode);
  for (const auto& [key, value] : c.settings) apply_setting(install.settings, key, value);
  for (const FixtureClient& client : c.clients) install.add_client(client);
  for (const auto& [record, text] : c.header) install.set_header(record, text);
  for (const auto& add : c.references) add(install);
  for (const FixtureEntry& entry : c.entries) install.add_entry(entry);
  for (const FixtureBillTo& billto : c.billtos) install.add_billto(billto);
  for (const FixtureTrustAccount& account : c.trust_accounts) install.add_trust_account(account);
  for (const std::string& name : c.omitted) install.omit(name);

  const auto before = c.unchanged ? install.data_files_after_setup(c.keys) : decltype(install.data_files()){};
  EXPECT_EQ(install.run(c.keys), c.status) << install.error_output();
  for (const ExpectedReport& report : c.reports) {
    std::vector<std::string> lines;
    const std::vector<std::string> all = install.lines(report.file);
    const std::size_t end = report.take == 0 ? all.size() : std::min(all.size(), report.skip + report.take);
    for (std::size_t i = std::min(report.skip, all.size()); i < end; ++i)
      if (const std::string& line = all[i]; report.only.empty()) lines.push_back(line);
      else if (line.find(report.only) != std::string::npos) lines.push_back(line.substr(line.find_first_not_of(' ')));
    EXPECT_TRUE(lines == report.lines) << report.file << ", expected (-) against printed (+):\n"
                                       << line_diff(report.lines, lines);
  }
  if (!c.fee_status.empty()) {
    std::string statuses;
    for (const FeeTransaction& fee : install.fee_records()) statuses += fee.fee_status;
    EXPECT_EQ(statuses, c.fee_status);
  }
  if (!c.cost_status.empty()) {
    std::string statuses;
    for (const ExpenseTransaction& tr : install.cost_records()) statuses += tr.tr_status;
    EXPECT_EQ(statuses, c.cost_status);
  }
  for (const RecordCheck& check : c.records) {
    EXPECT_EQ(client_field(install.client_record(check.record), check.field), check.value)
        << "client record " << check.record << " " << check.field;
  }
  if (!c.log_flag.empty()) {
    EXPECT_EQ(install.log_record().rollup_flag, c.log_flag);
  }
  if (c.unchanged) {
    auto after = install.data_files();
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
      const auto found = std::find_if(after.begin(), after.end(), [&](const auto& file) { return file.first == name; });
      EXPECT_TRUE(found != after.end() && found->second == bytes) << name << " changed";
    }
  }
  for (const ScreenCheck& check : c.screens) {
    if (check.last) {
      EXPECT_EQ(install.last_screen_text(check.row, check.column, check.text.size()), check.text)
          << "last screen, row " << check.row << " column " << check.column;
    } else {
      EXPECT_TRUE(install.any_screen_shows(check.row, check.column, check.text))
          << "no screen shows \"" << check.text << "\" at row " << check.row << " column " << check.column;
    }
  }
  for (const std::string& text : c.never)
    for (const auto& screen : install.screens())
      for (const std::string& row : screen) EXPECT_EQ(row.find(text), std::string::npos) << "a screen shows " << text;
  for (const std::string& name : c.present) EXPECT_TRUE(fs::exists(install.data_file(name))) << name;
  for (const std::string& name : c.absent) EXPECT_FALSE(fs::exists(install.data_file(name))) << name;
  if (HasFailure()) {
    const auto& screens = install.screens();
    for (std::size_t i = screens.size() > 4 ? screens.size() - 4 : 0; i < screens.size(); ++i) {
      const auto& screen = screens[i];
      std::string shown;
      for (const std::string& row : screen) shown += row + "\n";
      ADD_FAILURE() << "logged screen " << i + 1 << " of " << screens.size() << ":\n" << shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StatementCaseTest, testing::ValuesIn(case_files()),
                         [](const testing::TestParamInfo<std::string>& case_info) {
                           std::string name = case_info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace bw::test
