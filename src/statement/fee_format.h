// How a client's fee section is laid out: its format codes and the classes derived from
// them, and the hours text every part of the fee section prints.
#pragma once

#include <string>

#include "data/client_file.h"
#include "statement/statement_printer.h"

namespace bw {

struct FeeFormat {
  // The codes of the client record after the run's overrides: fee format (D E T A B P C X
  // Z N), subtotals (E timekeeper, T transaction code, C category, N), paragraphs (D by
  // date, T running, N), recap (T R B S L N), each as the record holds it.
  char fee = 'N', subtotal = 'N', paragraph = 'N', recap = 'N';
  bool progress = false;  // the client is billed by progress or contingency amounts
  char initials = 'N';    // opt_initials
  char fee_dates = 'N';   // opt_fee_dates

  // Hours on each line (B T C Z); amounts on each line (A B X Z); hour totals and the
  // fee heading (E B T C Z); amounts on subtotal lines (D E A B X Z).
  bool line_hours = false, line_amount = false, section_open = false, amount_subtotals = false;

  static FeeFormat of(const Client& client);
  // The summary formats X and Z print only note and summary entries and the totals.
  bool summary() const { return fee == 'X' || fee == 'Z'; }
  // Formats C and P zero the amounts (P the hours too) of entries that are not progress amounts.
  bool contingency_or_progress() const { return fee == 'C' || fee == 'P'; }
};

// Hundredths of an hour as the fee section prints them: "-" when negative, the hours with
// no leading zero and two decimals (50 gives ".50", 1200 "12.00").
std::string hours_text(double hundredths);
// The hours text right-aligned to end at column 64; a text of more than 5 characters goes
// on the next line.
void print_hours(StatementPrinter& printer, double hundredths);

// MMDDYY as MM/DD/YY.
std::string slashed_date(std::string_view mmddyy);
// The same into `out` (room for 8 characters); its length.
std::size_t slashed_date_into(std::string_view mmddyy, char* out);

}  // namespace bw
