// One print of one client's statement: the preparation, the sections, the closing, and in a
// final run the write-back and the summary entry.
#pragma once

#include <string>

#include "data/client_file.h"
#include "statement/section_context.h"
#include "statement/statement_driver.h"

namespace bw {

// The formats a statement prints with after the run's overrides. They are put back
// whenever the record is read again into the buffer, so that the overrides hold for
// printing but never reach the file.
struct SavedFormats {
  std::string fmt_fee, fmt_fee_subtotal, opt_fee_dates, fmt_fee_recap, fmt_paragraph, fmt_expense, fmt_advance,
      opt_invoice;
  static SavedFormats of(const Client& client);
  void put_back(Client& client) const;
};

enum class ClientOutcome {
  Alone,      // printed (or found nothing to print) as a statement of its own
  InGroup,    // printed as a matter of the open combined or summary statement
  Passed,     // passed over by the bill selection of a batch final run
  Restarted,  // a finished group statement sent the selection back to its first matter
};

// The current client (`run.client` at `run.client_record`) for the current copy and
// duplicate counters. Ends at once when the operator aborts.
ClientOutcome print_client_statement(StatementContext& context);

// The closing lines: unless the statement goes to the screen, line ends to the page length,
// the key check, then the statement texts 11-14 that do not start with "*".
void print_closing_lines(SectionContext& context);

}  // namespace bw
