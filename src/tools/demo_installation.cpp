// The demo installation: settings, statement texts and default timekeeper, then the data.
#include "tools/demo_installation.h"

#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "data/output_file.h"
#include "data/statement_texts.h"
#include "tools/demo_parts.h"
#include "tools/demo_settings_text.h"

namespace bw::demo {

// Builds the demo in a new or empty directory: the settings text is written first and read back,
// and the settings loaded that way decide the folders and file names that the later steps fill.
// Statement texts become fixed-length records through the "header" family's layout, by the same
// load_fields and complete steps that a load of JSON lines takes. fresh_file removes whatever
// stands at a path before opening it, so records of a longer earlier file cannot remain behind the
// new ones.
RecordFile fresh_file(const std::string& path, int record_length) {
  std::filesystem::remove(path);
  return RecordFile(path, record_length);
}

namespace {

// The source tree's demo settings with the three directory prefixes set to folders of the
// installation, every other line (comments included) as it is.
std::string installation_settings() {
  // Group 1 is the key and group 2 the equals sign with its spacing. Both are put back and the key
  // doubles as the folder name, so archive = "x/y/" becomes archive = "archive/". Text after the
  // closing quote is outside the match and stays.
  static const std::regex prefix_line(R"re(^(data|archive|trust)(\s*=\s*)"[^"]*")re");
  std::istringstream in(kDemoSettings);
  std::ostringstream out;
  std::string line, table;
  while (std::getline(in, line)) {
    // The name is cut after the bracket, so a comment behind a table header does not spoil the
    // comparison with [paths]. The same keys under another table are left alone.
    if (line.rfind('[', 0) == 0) table = line.substr(0, line.find(']') + 1);
    if (table == "[paths]") line = std::regex_replace(line, prefix_line, "$1$2\"$1/\"");
    out << line << '\n';
  }
  return out.str();
}

// Records 1-83 of bwheader.dta; record 15 is not used.
const char* const kStatementTexts[] = {
    "Y",
    "HARRISON, OKAFOR & LINDQVIST",
    "ATTORNEYS AT LAW",
    "1200 CIVIC CENTER PLAZA, SUITE 400",
    "MAPLETON, OH 44870",
    "TELEPHONE (419) 555-0142",
    "", "", "", "",
    "THANK YOU FOR ALLOWING US TO SERVE YOU.",
    "PAYMENT IS DUE WITHIN 30 DAYS OF THE STATEMENT DATE.",
    "*PLEASE REFER TO OUR FILE NUMBER WITH YOUR PAYMENT.",
    "",
    "",
    "CLIENT NO.",
    "ATTN:",
    "DRAFT",
    "PREVIOUS BALANCE",
    "HOURS",
    "NO CHARGE",
    "TOTAL FEES",
    "SALES TAX ON FEES",
    "SALES TAX ON EXPENSES",
    "SALES TAX ON ADVANCES",
    "LESS BILLED WORK IN PROGRESS",
    "SUMMARY OF SERVICES",
    "TIMEKEEPER",
    "HOURS",
    "RATE",
    "FEE CREDITS",
    "AMOUNT",
    "TOTAL EXPENSES",
    "TOTAL ADVANCES",
    "THROUGH",
    "EXPENSE CREDITS",
    "ADVANCE CREDITS",
    "PAYMENTS RECEIVED - THANK YOU",
    "FINANCE CHARGE ON PAST DUE BALANCE",
    "BALANCE DUE",
    "CREDIT BALANCE",
    "TOTAL DUE ALL MATTERS",
    "TOTAL CREDIT ALL MATTERS",
    "GENERAL TRUST ACCOUNT",
    "ESCROW ACCOUNT",
    "SETTLEMENT TRUST ACCOUNT",
    "TRUST ACCOUNT 4", "TRUST ACCOUNT 5", "TRUST ACCOUNT 6", "TRUST ACCOUNT 7", "TRUST ACCOUNT 8",
    "TRUST ACCOUNT 9",
    "BALANCE AT LAST STATEMENT",
    "BALANCE IN TRUST",
    "CONTINUED",
    "PAGE",
    "YOUR ACCOUNT IS PAST DUE. PLEASE REMIT PROMPTLY.",
    "YOUR ACCOUNT IS OVER 60 DAYS PAST DUE.",
    "YOUR ACCOUNT IS OVER 90 DAYS PAST DUE. PLEASE CALL US.",
    "YOUR ACCOUNT IS SERIOUSLY PAST DUE.",
    "FURTHER SERVICES MAY BE WITHHELD UNTIL PAYMENT IS RECEIVED.",
    "AGING OF YOUR ACCOUNT",
    "DUPLICATE COPY",
    "TOTAL CURRENT CHARGES",
    "STATEMENT NO.",
    "SUMMARY OF ACCOUNTS",
    "*",
    "PREVIOUS", "FEES", "EXPENSES", "ADVANCES", "PAYMENTS",
    "OTHER CREDITS",
    "BALANCE",
    "Y",
    "N",
    "N", "N", "Y", "N",
    "1",
    "500",
    "Y",
};
// The position in the array is the record number, so a text added or dropped would shift all that
// follow it. The build stops here before the loop to 83 can read past the end or miss one.
static_assert(sizeof(kStatementTexts) / sizeof(kStatementTexts[0]) == 83);

// Each record starts from the family's blank, so fields other than the text keep their defaults.
// complete gets the same JSON object and record number after load_fields has set the text.
void write_statement_texts(const std::string& path) {
  RecordFile file = fresh_file(path, StatementText::kLength);
  const Family& family = *find_family("header");
  for (long long rec = 1; rec <= 83; ++rec) {
    Record r = family.data.blank;
    Json given = {{"text", kStatementTexts[rec - 1]}};
    load_fields(family.data, given, r);
    family.complete(given, rec, r);
    file.write(rec, r);
  }
}

}  // namespace
}  // namespace bw::demo

namespace bw {

// The order matters: the emptiness check comes before anything is created, the settings file
// before it is loaded, and the folders before the record files inside them.
void write_demo_installation(const std::string& dir) {
  using namespace demo;
  std::string prefix = directory_prefix(dir);
  // Never over an installation: a directory that already holds anything may be live data.
  if (std::filesystem::exists(dir) && !std::filesystem::is_empty(dir))
    throw std::invalid_argument(dir + " is not empty: a demo installation is written only into a new or empty directory");
  std::filesystem::create_directories(dir);
  write_file(prefix + "menu.toml", installation_settings());
  // Loading the file just written gives the writers the same paths and counts that a later reader
  // of this menu.toml gets.
  MenuCommon settings = MenuCommon::load_settings(prefix + "menu.toml");
  for (const auto& folder : {settings.data_path, settings.archive_path, settings.trust_path})
    std::filesystem::create_directories(prefix + folder);
  // The settings keep their paths relative to the installation; data_prefix and the file names
  // carry the directory in front, so the writers can open them as they are.
  Installation demo{settings, prefix + settings.data_path, FileNames(prefix + settings.data_path, prefix + settings.archive_path,
                                        prefix + settings.trust_path, settings.station)};
  write_statement_texts(prefix + "bwheader.dta");
  write_file(prefix + "bwtkpr.dta", "1");
  write_reference_files(demo);
  write_clients(demo);
  write_trust_files(demo);
}

}  // namespace bw
