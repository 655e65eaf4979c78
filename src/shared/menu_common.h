// The settings every program starts from: menu.toml, and the hand-over block bwmenuNN.toml.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/client_number.h"
#include "data/file_names.h"
#include "shared/screen_settings.h"

namespace bw {

// A settings file that cannot be used: which file, which key ("" for the whole file) and why.
struct SettingsError : std::runtime_error {
  SettingsError(std::string file, std::string key, std::string reason);

  std::string file;
  std::string key;  // "[table] key", or a top-level key, or empty
  std::string reason;
};

// The paper of PDF statements.
enum class PageSize { Letter, A4 };
// "Letter" or "A4", as the settings write a page size; nothing for another text.
std::optional<PageSize> page_size_named(std::string_view name);

struct PrinterSettings {
  // A device or file; "lp:QUEUE" (or "lp:" for the default queue) prints through the
  // system's print spooler.
  std::string device = "/dev/lp0";
  std::string configured_start_codes;  // sent before a statement; empty: a form feed
  std::string configured_page_codes;   // sent before a continuation page
  std::string correspondence_codes = "\x1Bx1";  // letter-quality print; empty: never offered
  std::string normal_codes = "\x1Bx0";          // back to draft print
  std::string envelope_codes;          // sent before the envelope of a final statement
  int envelope_margin = 40;
  int envelope_top_lines = 12;
  int printer_margin = 5;
  int top_lines_first = 6;
  int top_lines_next = 6;
  int gap_lines_first = 2;
  int gap_lines_next = 2;
  int first_page_length = 60;
  int next_page_length = 60;
  std::string sheet_setup_codes = "\x1B@";  // sent before the printed client sheet
  int sheet_top_lines = 3;
  std::string page_size = "Letter";  // paper of the PDF statements: "Letter" or "A4"
};

// The LEDES 1998B e-billing export: the firm's id and the UTBMS codes of its transaction
// codes and timekeeper levels.
struct LedesSettings {
  std::string law_firm_id;               // LAW_FIRM_ID of every line, as the clients know the firm
  std::string complete_codes = "N";      // "Y": a billed fee needs a task code, a billed cost an expense code
  std::map<int, std::string> task_codes;      // transaction code -> task code of fees ("L120")
  std::map<int, std::string> activity_codes;  // transaction code -> activity code of fees ("A101")
  std::map<int, std::string> expense_codes;   // transaction code -> expense code of costs ("E101")
  std::map<int, std::string> classifications;  // level 1-9 -> timekeeper classification; else the level name
};

struct MenuCommon {
  // Top level. run_mode, today and client_number_slot travel in the hand-over block.
  int station = 0;
  int network_kind = 1;  // 0 single user; 1 and 2 lock through the lock files
  int run_mode = 0;      // 1-4 statements; 1, 2 client program; 100 and above: called by fee or cost entry
  std::string today;     // MMDDYY
  double client_number_slot = 0;

  ScreenSettings screen;

  // Directory prefixes, used exactly as written (each carries its own trailing separator).
  std::string data_path = "data/";
  std::string archive_path = "archive/";
  std::string trust_path = "trust/";

  std::string client_word = "CLIENT";
  std::string timekeeper_word = "ATTORNEY";

  // Firm.
  // "t.m" in the file: a client number is shown t characters wide, the "." before the
  // matter included, and its last m digits are the matter.
  ClientNumberFormat client_number_format;
  int timekeepers = 10;
  int transaction_codes = 50;
  int categories = 20;
  int fiscal_first_month = 1;
  // Elements 1-5, in days, as the aging calculation indexes them (element 0 is not used);
  // 0 = limit not used.
  std::array<int, 6> aging_limits{0, 30, 60, 90, 120, 0};
  std::array<double, 10> tax_rates{0.0, 0.06, 0.07, 0.05, 0, 0, 0, 0, 0, 0};
  std::string fee_tax = "N";      // "N": fees are not taxed
  std::string expense_tax = "Y";  // "N": expenses are not taxed
  std::string advance_tax = "N";  // "N": advances are not taxed
  std::string finance_rate = "1800";  // annual rate in hundredths of a percent
  std::string finance_charge = "Y";
  std::string finance_on_finance = "N";
  std::string trust_installed = "Y";
  std::string archive = "Y";
  std::string production_by_code = "Y";
  std::string production_by_category = "Y";
  std::string companion_export = "N";
  std::string default_options = "NNMNS30 Y0S010YNBSNDNNNXX";  // a new client's 25 statement options

  PrinterSettings printer;
  LedesSettings ledes;

  // The station as two digits: 7 gives "07".
  std::string station_suffix() const;
  // Every file name under the three directory prefixes, with this station's work files.
  FileNames file_names() const { return FileNames(data_path, archive_path, trust_path, station); }
  // The station's hand-over block, "bwmenuNN.toml".
  std::string block_file_name() const;

  // menu.toml: keys that are missing keep their defaults.
  static MenuCommon load_settings(const std::string& path);
  // bwmenuNN.toml: as menu.toml, and run_mode and today must be present.
  static MenuCommon load_block(const std::string& path);
  // Writes every key (the hand-over keys included), replacing the file.
  void save(const std::string& path) const;
};

}  // namespace bw
