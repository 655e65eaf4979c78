// Start-up of the statement program: configuration, defaults and the station's work files.
#include "statement/statement_setup.h"

#include <cmath>
#include <filesystem>

#include "data/code_files.h"
#include "data/ledger_file.h"
#include "data/record.h"
#include "data/record_file.h"
#include "data/work_files.h"
#include "statement/statement_files.h"

namespace bw {

std::string run_banner(int run_mode) {
  switch (run_mode) {
    case 1: return "< PRINT SINGLE DRAFT STATEMENTS >";
    case 2: return "< PRINT SINGLE FINAL STATEMENTS >";
    case 3: return "< PRINT BATCH DRAFT STATEMENTS >";
    case 4: return "< PRINT BATCH FINAL STATEMENTS >";
    default: return "";
  }
}

NumberFormat split_number_format(const std::string& format) {
  const double value = parse_number(format);
  const int digits = static_cast<int>(std::floor(value));
  // Ten times the format less ten times t, rounded down; the small bias keeps 7.3 from
  // reading as 7.29999.
  const int matter = static_cast<int>(std::floor(value * 10 - digits * 10 + 1e-9));
  return {digits, matter};
}

std::string default_first_number(NumberFormat format) {
  std::string padded = right_aligned(0, format.digits, ' ');
  if (format.matter == 0) return padded;
  padded += std::string(static_cast<std::size_t>(format.matter), '0');
  const std::size_t keep = static_cast<std::size_t>(std::max(0, format.digits - 1));
  return padded.substr(padded.size() - std::min(keep, padded.size()));
}

std::string default_last_number(NumberFormat format) {
  const int nines = format.matter > 0 ? format.digits - 1 : format.digits;
  return std::string(static_cast<std::size_t>(std::max(0, nines)), '9');
}

EjectCodes eject_codes(const PrinterSettings& printer) {
  if (printer.configured_start_codes.empty()) return {"\f", "\f"};
  return {printer.configured_start_codes,
          printer.configured_page_codes.empty() ? printer.configured_start_codes : printer.configured_page_codes};
}

StatementConfig load_statement_config(const MenuCommon& settings) {
  StatementConfig config;
  config.run_mode = settings.run_mode;
  config.files = FileNames(settings.data_path, settings.archive_path, settings.trust_path, settings.station);
  const NumberFormat format = split_number_format(settings.client_number_format);
  config.number_digits = format.digits;
  config.matter_digits = format.matter;
  config.number_format = format.digits + format.matter / 10.0;
  config.texts = load_header_texts(config.files.header, settings.run_mode);
  {
    RecordFile levels = open_existing(config.files.level, LevelName::kLength);
    for (int n = 1; n <= 9; ++n)
      if (n <= levels.count_from_length()) config.level_names[n - 1] = level_name(levels, n);
  }
  config.banner = run_banner(settings.run_mode);
  const EjectCodes codes = eject_codes(settings.printer);
  config.statement_start_codes = codes.statement_start;
  config.page_break_codes = codes.page_break;
  config.daily_finance_rate = parse_number(settings.finance_rate) / 3650000.0;
  return config;
}

StatementRun default_run(const MenuCommon& settings, const StatementConfig& config) {
  StatementRun run;
  run.report_file = config.files.report;
  run.code_order = config.batch() ? "Y" : "N";
  run.last_code = right_aligned(settings.timekeepers, 3, ' ');
  const NumberFormat format{config.number_digits, config.matter_digits};
  run.first_number = default_first_number(format);
  run.last_number = default_last_number(format);
  const DateParts today = DateParts::from_mmddyy(settings.today);
  run.statement_date = run.payment_cutoff = run.transaction_cutoff = today;
  run.correspondence_mode = config.draft() || settings.printer.correspondence_codes.empty() ? "N" : "Y";
  return run;
}

namespace {
struct WorkFile {
  const std::string FileNames::*name;
  int record_length;
};
constexpr WorkFile kWorkFiles[] = {
    {&FileNames::sort, SortEntry::kLength},         {&FileNames::sub, SummaryEntry::kLength},
    {&FileNames::esub, RecapSlot::kLength},         {&FileNames::para, ParagraphLine::kLength},
    {&FileNames::ledger_work, kLedgerEntryLength},                {&FileNames::ord, OrderEntry::kLength},
};
}  // namespace

void create_work_files(const FileNames& files) {
  for (const WorkFile& file : kWorkFiles) RecordFile(files.*file.name, file.record_length).close();
}

void delete_work_files(const FileNames& files) {
  for (const WorkFile& file : kWorkFiles) {
    std::error_code ignored;
    std::filesystem::remove(files.*file.name, ignored);
  }
}

}  // namespace bw
