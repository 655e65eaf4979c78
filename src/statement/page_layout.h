// BWSTPG: the top of a statement's first page and of every continuation page, and the
// operator pauses between pages.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shared/menu_common.h"
#include "statement/statement_printer.h"
#include "statement/statement_run.h"
#include "statement/statement_setup.h"

namespace bw {

// One per run, shared by the driver and every section. It reads the current client's
// record buffer (`run.client`: address, contact, matter lines, frequency, bill-to and
// invoice options, statement counter), `run.statement` (name, number and city lines,
// previous balance, summary statement), `run.progress` (for the fee heading of a
// continuation page), the copy counters and `run.combined_matter_count`; it keeps
// `run.statements_started`, `run.statements_printed`, `run.statement_no` and
// `run.searching_shown`, and the printer's page state.
class PageLayout {
 public:
  PageLayout(StatementPrinter& printer, const StatementConfig& config, const PrinterSettings& settings,
             StatementRun& run);

  // BWSTPG: the call `run.header_call` asks for. 2 prints a continuation page; 3 becomes 1
  // and prints a first page without the combined-matter check (a summary statement); any
  // other value prints a first page, or the heading of a further matter when a combined
  // statement is open. Returns at once when the operator aborts at a pause (the printer's
  // aborted()).
  void BWSTPG();

  // The lazy start of a statement: `header_call` 1 (3 when the driver asked for a summary
  // statement) and BWSTPG. False when the operator aborted (the caller stops at once).
  bool start_statement();
  // The page-overflow rule: when `lines` more lines would pass the page length, a
  // continuation page. False when the operator aborted (the caller stops at once). For a
  // single line of running text a caller asks room_for(0).
  bool room_for(int lines) { return !printer_.overflows(lines) || next_page(); }

  // "client_no_label number frequency" as the heading prints it right-aligned at column
  // 73, or "" when the label switches the line off (valid until the next call).
  const std::string& client_number_part();
  // "statement_no_label number", or "" on a summary statement or when the label switches
  // the line off (valid until the next call).
  const std::string& statement_number_part();

 private:
  // room_for's continuation page; false on abort.
  bool next_page();
  void first_page(bool combined_check);
  void combined_matter_heading();
  void continuation_page();
  // The lines of continuation_page from the name line to the gap.
  void continuation_heading();
  // Waits for the operator before a page (single pages); false on abort.
  bool operator_pause(bool continuation);
  // The eject codes of a page, the pause, the key check, the ready text and the mode
  // codes; false on abort.
  bool prepare_page(std::string_view eject_codes, bool continuation);
  void build_address_block();
  void matter_lines();
  void misc_line(const std::string& text);
  void count_statement();
  void blank_lines(int count);
  void right_line(const std::string& text);
  // "page_label number" (valid until the next call).
  const std::string& page_part(const std::string& page_label, int page_number);

  StatementPrinter& printer_;
  const StatementConfig& config_;
  const PrinterSettings& settings_;
  StatementRun& run_;
  // The seven slots of the address block of the statement being started: views of the
  // client's and the statement's texts, and of the contact line.
  std::array<std::string_view, 7> address_;
  std::string contact_line_;
  // The room of the numbered heading texts, kept from page to page.
  std::string number_part_, statement_part_, page_part_;
  // The lines of a continuation heading from the name line to the gap, the same on every
  // continuation page of a statement: kept from its first one until the next first page.
  struct KeptHeading {
    bool kept = false;
    long long statement_no = 0;
    int print_offset = 0;
    StatementPrinter::RepeatedLines lines;
  };
  KeptHeading continuation_heading_;
};

}  // namespace bw
