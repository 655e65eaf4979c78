// Start-up of the statement program: what it loads once, the run defaults and its work files.
#pragma once

#include <array>
#include <string>

#include "data/client_number.h"
#include "data/file_names.h"
#include "data/month_table.h"
#include "shared/menu_common.h"
#include "statement/header_texts.h"
#include "statement/run_mode.h"
#include "statement/statement_run.h"

namespace bw {

inline constexpr const char* kSearchingMessage = "...SEARCHING FILE...";
inline constexpr const char* kReadyMessage = "...READY TO PRINT...";

// Everything fixed at start-up for the life of the program.
struct StatementConfig {
  RunMode run_mode;
  FileNames files{"", "", "", 0};
  ClientNumberFormat number_format;
  HeaderTexts texts;
  std::array<std::string, 9> level_names;
  std::string banner;
  double daily_finance_rate = 0;
  std::string statement_start_codes;  // sent before a statement
  std::string page_break_codes;       // sent before a continuation page
  MonthTable month_table = kMonthTable;
};

// The default client-number range as text of t characters in units of the matter digits
// (one character shorter when there are matter digits).
std::string default_first_number(ClientNumberFormat format);
std::string default_last_number(ClientNumberFormat format);

// The codes before a statement and before a continuation page: the configured ones, a
// form feed when the start codes are empty, the start codes when only the page codes are.
struct EjectCodes {
  std::string statement_start;
  std::string page_break;
};
EjectCodes eject_codes(const PrinterSettings& printer);

// Reads bwheader.dta and the level names (a missing file raises IoError) and works out
// the rest of the configuration from the settings, for a run of `run_mode`.
StatementConfig load_statement_config(const MenuCommon& settings, RunMode run_mode);

// The run state as the program starts: the defaults the parameter screens offer.
StatementRun default_run(const MenuCommon& settings, const StatementConfig& config);

// Each work file opened once and closed, so that all six exist.
void create_work_files(const FileNames& files);
// The six work files removed, as the normal exit leaves the station.
void delete_work_files(const FileNames& files);

}  // namespace bw
