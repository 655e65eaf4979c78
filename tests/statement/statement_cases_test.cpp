// Runs every case of tests/statement/cases: fixture, key script, and what the user must see.
#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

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
  std::vector<std::string> lines;
};

struct StatementCase {
  int mode = 3;
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<FixtureClient> clients;
  std::string keys;
  // Files of the installation folder and the lines each must hold.
  std::vector<ExpectedReport> reports;
  std::vector<std::pair<int, std::string>> header;
  std::vector<FixtureFee> fees;
  std::string fee_status;  // the status letters of the fee records after the run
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
//                               FIELD is a text field of the fee record, or desc for each
//                               line of its own description
//   omit FILE                   removed from the installation before the run
// The run: keys SCRIPT (lines are joined).
// What must be seen afterwards:
//   report FILE                 the report lines that follow, of FILE in the installation folder
//   only TEXT                   ... counting only its lines that hold TEXT, leading blanks dropped
//   skip N                      ... after its first N lines (a statement heading is 14 lines
//                               on a report file without form feeds)
//   line TEXT                   an expected line, blanks kept; \f stands for a form feed
//   cols C TEXT | >C TEXT ...   an expected line of placed texts: TEXT from column C, or
//                               ending at column C
//   screen ROW COL TEXT         on some logged screen; final ROW COL TEXT: on the last one
//   never TEXT                  on no logged screen
//   present FILE, absent FILE   in the data folder
//   fee-status LETTERS          the fee_status of every fee record, in record order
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
    } else if (word == "fee") {
      const auto parts = split(rest, '|');
      FixtureFee fee;
      fee.client = std::stod(parts.at(0));
      fee.tk_no = parts.at(1);
      fee.tr_date = parts.at(2);
      fee.tcode = parts.at(3);
      fee.units = std::stod(parts.at(4));
      fee.amount = std::stod(parts.at(5));
      for (std::size_t i = 6; i < parts.size(); ++i) {
        const auto equals = parts[i].find('=');
        if (equals == std::string::npos) ADD_FAILURE() << path << ": unknown fee part " << parts[i];
        else fee.fields.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
      }
      c.fees.push_back(fee);
    } else if (word == "keys") {
      c.keys += rest;
    } else if (word == "report") {
      c.reports.push_back({rest, "", {}});
    } else if (word == "only" || word == "skip" || word == "line" || word == "cols") {
      if (c.reports.empty()) ADD_FAILURE() << path << ": " << word << " before any report";
      else if (word == "only") c.reports.back().only = rest;
      else if (word == "skip") c.reports.back().skip = std::stoul(rest);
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
  for (const FixtureFee& fee : c.fees) install.add_fee(fee);
  for (const std::string& name : c.omitted) install.omit(name);

  const auto before = c.unchanged ? install.data_files_after_setup(c.keys) : decltype(install.data_files()){};
  EXPECT_EQ(install.run(c.keys), c.status) << install.error_output();
  for (const ExpectedReport& report : c.reports) {
    std::vector<std::string> lines;
    const std::vector<std::string> all = install.lines(report.file);
    for (std::size_t i = std::min(report.skip, all.size()); i < all.size(); ++i)
      if (const std::string& line = all[i]; report.only.empty()) lines.push_back(line);
      else if (line.find(report.only) != std::string::npos) lines.push_back(line.substr(line.find_first_not_of(' ')));
    EXPECT_EQ(lines, report.lines) << report.file;
    if (lines != report.lines) {
      std::string shown;
      for (const std::string& line : lines) shown += line + "\n";
      ADD_FAILURE() << report.file << " as compared:\n" << shown;
    }
  }
  if (!c.fee_status.empty()) {
    std::string statuses;
    for (const FeeTransaction& fee : install.fee_records()) statuses += fee.fee_status;
    EXPECT_EQ(statuses, c.fee_status);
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
