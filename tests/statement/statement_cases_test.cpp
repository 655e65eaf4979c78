// Runs every case of tests/statement/cases: fixture, key script, and what the user must see.
#include <algorithm>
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

struct StatementCase {
  int mode = 3;
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<FixtureClient> clients;
  std::string keys;
  // Files of the installation folder and the lines each must hold.
  std::vector<std::pair<std::string, std::vector<std::string>>> reports;
  std::vector<ScreenCheck> screens;
  std::vector<std::string> present, absent;
  std::vector<std::string> never;
  std::vector<std::string> omitted;  // installation files removed before the run  // texts no logged screen shows anywhere
  int status = 0;
};

// One directive per line: "mode N", "setting KEY VALUE", "client NUMBER | SEARCH | NAME |
// PRIMARY | SECONDARY | FREQUENCY [| deleted] [| FIELD=VALUE]...", "keys SCRIPT" (lines are joined), "report
// FILE", "line TEXT" (an expected line of the report named last, blanks kept), "screen ROW COL TEXT"
// (some logged screen), "final ROW COL TEXT" (the last screen), "present FILE", "absent
// FILE" (in the data folder), "never TEXT" (on no screen), "omit FILE" (removed from the installation before the run), "status N"; "#" starts a comment line.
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
    } else if (word == "keys") {
      c.keys += rest;
    } else if (word == "report") {
      c.reports.emplace_back(rest, std::vector<std::string>{});
    } else if (word == "line") {
      if (c.reports.empty()) ADD_FAILURE() << path << ": a line before any report";
      else c.reports.back().second.push_back(rest);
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
  for (const std::string& name : c.omitted) install.omit(name);

  EXPECT_EQ(install.run(c.keys), c.status) << install.error_output();
  for (const auto& [report, lines] : c.reports) EXPECT_EQ(install.lines(report), lines) << report;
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
