// Start-up of the statement program: configuration, defaults and the station's work files.
#include "statement/statement_setup.h"

#include <filesystem>

#include "data/code_files.h"
#include "data/ledger_file.h"
#include "data/record.h"
#include "data/record_file.h"
#include "data/text.h"
#include "data/work_files.h"
#include "statement/statement_files.h"

namespace bw {

// The result is kept in units of the matter digits: zeros for the matter follow the padded 0, and
// the text is one position narrower than the format. Without a matter part the 0 fills the whole
// width.
std::string default_first_number(ClientNumberFormat format) {
  const std::string padded = right_aligned(0, format.width, ' ');
  if (format.matter == 0) return padded;
  return fit_right(padded + std::string(static_cast<std::size_t>(format.matter), '0'), format.width - 1);
}

// Width 6 with 2 matter digits gives "99999", and with none "999999". The floor at 0 keeps a
// negative count from becoming a huge size in the cast.
std::string default_last_number(ClientNumberFormat format) {
  const int nines = format.matter > 0 ? format.width - 1 : format.width;
  return std::string(static_cast<std::size_t>(std::max(0, nines)), '9');
}

// Without configured start codes both results are a form feed, even if page codes are configured.
// With start codes but no page codes, the start codes also break pages.
EjectCodes eject_codes(const PrinterSettings& printer) {
  if (printer.configured_start_codes.empty()) return {"\f", "\f"};
  return {printer.configured_start_codes,
          printer.configured_page_codes.empty() ? printer.configured_start_codes : printer.configured_page_codes};
}

StatementConfig load_statement_config(const MenuCommon& settings, RunMode run_mode) {
  StatementConfig config;
  config.run_mode = run_mode;
  config.files = FileNames(settings.data_path, settings.archive_path, settings.trust_path, settings.station);
  config.number_format = settings.client_number_format;
  // Needs config.files, so the file names are built first.
  config.texts = load_header_texts(config.files.header, run_mode);
  {
    RecordFile levels = open_existing(config.files.level, LevelName::kLength);
    // Record n fills slot n - 1; a level file with fewer than nine records leaves the remaining
    // names at their defaults.
    for (int n = 1; n <= 9; ++n)
      if (n <= levels.count_from_length()) config.level_names[n - 1] = level_name(levels, n);
  }
  config.banner = run_mode.banner();
  const EjectCodes codes = eject_codes(settings.printer);
  config.statement_start_codes = codes.statement_start;
  config.page_break_codes = codes.page_break;
  // A setting of "1825" gives 0.0005.
  config.daily_finance_rate = parse_number(settings.finance_rate) / 3650000.0;
  return config;
}

// Called once per program start, after the configuration is loaded; fields not set here keep the
// initial values of StatementRun, and later runs keep the operator's answers.
StatementRun default_run(const MenuCommon& settings, const StatementConfig& config) {
  StatementRun run;
  run.report_file = config.files.report;
  run.code_order = config.run_mode.batch;
  // With first_code at "  1", a batch run by default covers codes 1 up to this number.
  run.last_code = right_aligned(settings.timekeepers, 3, ' ');
  run.first_number = default_first_number(config.number_format);
  run.last_number = default_last_number(config.number_format);
  const DateParts today = DateParts::from_mmddyy(settings.today);
  run.statement_date = run.payment_cutoff = run.transaction_cutoff = today;
  run.correspondence_mode = !config.run_mode.draft && !settings.printer.correspondence_codes.empty();
  return run;
}

namespace {
struct WorkFile {
  const std::string FileNames::*name;
  int record_length;
};
// Creation and deletion both walk this table, so a work file added here gets both.
constexpr WorkFile kWorkFiles[] = {
    {&FileNames::sort, SortEntry::kLength},         {&FileNames::sub, SummaryEntry::kLength},
    {&FileNames::esub, RecapSlot::kLength},         {&FileNames::para, ParagraphLine::kLength},
    {&FileNames::ledger_work, kLedgerEntryLength},                {&FileNames::ord, OrderEntry::kLength},
};
}  // namespace

void create_work_files(const FileNames& files) {
  for (const WorkFile& file : kWorkFiles) RecordFile(files.*file.name, file.record_length).close();
}

// The error_code overload does not throw, so a file that is missing or cannot be removed does not
// keep the rest from being deleted.
void delete_work_files(const FileNames& files) {
  for (const WorkFile& file : kWorkFiles) {
    std::error_code ignored;
    std::filesystem::remove(files.*file.name, ignored);
  }
}

}  // namespace bw
