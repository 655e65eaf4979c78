// The run state of the statement program, shared by reference by all of its modules.
#pragma once

#include <array>
#include <string>

#include "data/client_file.h"
#include "data/client_index.h"
#include "data/money.h"
#include "shared/dates.h"

namespace bw {

// The dates of a run in the forms the modules compare them in.
struct DateForms {
  std::string statement_display;  // MM/DD/YY
  std::string statement_mmddyy;
  std::string statement_yymmdd;
  long statement_day = 0;
  std::string payment_cutoff_yymmdd;
  std::string cutoff_yymmdd;
  std::string cutoff_display;  // MM/DD/YY
  std::string begin_yymmdd;
  std::string pivot;  // "691231"
  std::string begin_century, cutoff_century, payment_cutoff_century;
  // Century digit + YYMMDD, the keys the sections compare transaction dates with.
  std::string begin_key() const { return begin_century + begin_yymmdd; }
  std::string cutoff_key() const { return cutoff_century + cutoff_yymmdd; }
  std::string payment_cutoff_key() const { return payment_cutoff_century + payment_cutoff_yymmdd; }
};

// Where the client walk of a run stands.
struct SelectionState {
  static constexpr int kCodes = 1000;
  long long current = 0;  // the client record taken last
  double next = 0;        // the link to the next record along the chain as stored, 0 at its end
  long long pending = 0;  // a record to take before any other (a repeat or a group restart)
  bool end_of_list = false;
  int pass_code = 0;       // the timekeeper code of the current pass
  bool first_pass = true;  // the pass that walks the chain and fills the ordered list
  long long ordered_count = 0;     // entries in k7ordNN.key
  long long ordered_position = 0;  // entries of it read in this pass
  std::array<bool, kCodes> code_seen{};
};

// The answers of the parameter screens that are one of a few letters, as what they mean;
// the screens turn them into letters and back (D/P/S, C/S, P/S, P/A/B, F/C/B, 1/2/3).
enum class Destination { Display, Printer, File };
enum class PageFeed { Continuous, Single };
enum class TimekeeperKind { Primary, Secondary };
enum class BillSelection { PreviousBalanceOnly, ActiveOnly, Both };
enum class BeginScope { Fees, Costs, Both };
enum class FrequencySelect { Specific, AllButSpecific, All };

// The statement being printed for the current client, as the driver prepares it.
struct StatementIdentity {
  std::string name_line;       // the name as printed ("last/first" turned round)
  std::string client_no_text;  // the client number in 12 characters, "-" before the matter
  std::string city_line;       // city, state and zip
  Money previous_balance;
  bool summary_statement = false;  // a combined client's summary statement is printed
};

// Where the section being printed stands, as a continuation page needs to know it.
struct SectionProgress {
  enum Kind { Fees = 0, Costs = 1, Payments = 2 };
  int section = Fees;
  int index = -1;  // the entry being printed; -1 before printing, above `count` after it
  int count = 0;   // the entries selected
  bool fee_section_open = false;  // the fee format prints hour totals and the hours heading
  bool fee_heading_done = false;  // the fee column heading stands on this page
};

// What a run taxed, by sales-tax code 0-9: the taxable base and the tax.
struct TaxRow {
  Money base, tax;
};
using TaxTable = std::array<TaxRow, 10>;
struct RunTaxTables {
  TaxTable fees, expenses, advances;
};

// What a run billed, for the run totals: each statement adds to them on its first printing.
struct RunTotals {
  Money fees, fee_credits, expenses, expense_credits, advances, advance_credits;
  Money fee_tax, expense_tax, advance_tax;
  Money finance_charges;  // the finance charges with the other credits
};

// Where the client walk starts again to print a group statement once more: the group's
// first matter, and the walk's position just after it.
struct SelectionRestart {
  long long record = 0;
  double next = 0;  // the link after it, as stored
  long long ordered_count = 0, ordered_position = 0;
};

// The open combined statement (several matters of one client group printed one after
// another with one total; `combined_matter_count` matters so far) and the open summary
// statement (one line per matter in k7subNN.dta, printed after the matters;
// `summary_count` entries so far), each with its group and its first matter.
struct GroupStatement {
  double group = 0;
  long long first_record = 0;
  std::string name_line, client_no_text;
  SelectionRestart restart;
};
struct CombinedStatement : GroupStatement {
  Money total;
  Money last_balance;  // the balance due of the matter printed last
};

struct StatementRun {
  // Run parameters: the answers of the parameter screen, kept from one run to the next.
  Destination destination = Destination::Display;
  PageFeed page_feed = PageFeed::Continuous;
  bool show_on_screen = false;
  bool form_feed = true;  // a text file is paginated like paper
  std::string report_file;
  std::string copies = "1";
  ClientOrder client_order = ClientOrder::Number;  // N numerical, A alphabetical
  bool code_order = false;                         // the batch is grouped by timekeeper code
  TimekeeperKind code_kind = TimekeeperKind::Primary;
  std::string first_code = "  1", last_code;
  std::string first_number, last_number;  // client numbers in units of the matter digits
  // From the start of a run on, the trailing blanks of `last_name` are "Z" characters.
  std::string first_name = std::string(8, ' '), last_name = "Z";
  BillSelection bill_selection = BillSelection::Both;
  bool print_zero_balance = true;
  BeginScope begin_scope = BeginScope::Both;
  bool use_b_formats = false;
  bool print_ref_no = false;
  bool ignore_para = false;
  bool begin_requested = false;
  DateParts beginning_date;  // "MM", "DD", "YY" until a date is given
  DateParts statement_date, payment_cutoff, transaction_cutoff;
  std::string min_fee_amount = "0", min_cost_amount = "0";  // cents
  bool format_all = false;
  bool correspondence_mode = false;
  FrequencySelect frequency_select = FrequencySelect::All;
  std::string frequency;

  // Derived when a run starts.
  DateForms dates;
  int left_margin = 0;
  int first_page_length = 21, next_page_length = 21;

  // The kind of the next page-module call: 1 start of a statement, 2 new page, 3 start
  // of a summary statement. The page state itself is the printer's.
  int header_call = 0;
  bool searching_shown = false;  // the driver's "...SEARCHING FILE..." is on the screen
  int statement_no = 0;          // the number printed as the statement (invoice) number
  StatementIdentity statement;
  SectionProgress progress;

  // The current client: its record number in k7client.dta and the record buffer.
  long long client_record = 0;
  Client client;
  std::string client_entry;  // what the single screen's client entry shows
  SelectionState selection;

  // Counters kept for the whole program.
  int statements_printed = 0;
  int statements_started = 0;
  int combined_matter_count = 0;
  int summary_count = 0;
  int copy_pass = 0;
  int copy_number = 0;
  // Filled by the sections on the first printing of each statement, for the run totals.
  RunTaxTables tax_tables;
  RunTotals totals;
  CombinedStatement combined;
  GroupStatement summary;
  // The bill-to option of the first matter of the open combined or summary statement, which
  // decides its duplicate; empty when neither is open.
  std::string group_bill_to;

  bool display_used() const { return destination == Destination::Display || show_on_screen; }
  // The key wait shows its message unless the statements go to the screen itself.
  bool key_wait_message() const { return destination != Destination::Display || !show_on_screen; }
  // Output laid out as on paper: the printer, or a text file with form feeds.
  bool paper() const { return destination == Destination::Printer || form_feed; }
};

}  // namespace bw
