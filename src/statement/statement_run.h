// The run state of the statement program, shared by reference by all of its modules.
#pragma once

#include <array>
#include <string>

#include "data/client_file.h"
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
  long long next = 0;     // the next record along the chain, 0 at its end
  long long pending = 0;  // a record to take before any other (a repeat or a group restart)
  bool end_of_list = false;
  int pass_code = 0;       // the timekeeper code of the current pass
  bool first_pass = true;  // the pass that walks the chain and fills the ordered list
  long long ordered_count = 0;     // entries in k7ordNN.key
  long long ordered_position = 0;  // entries of it read in this pass
  std::array<bool, kCodes> code_seen{};
};

struct StatementRun {
  // Run parameters: the answers of the parameter screen, kept from one run to the next.
  std::string destination = "D";  // D display, P printer, S save to a file
  std::string page_feed = "C";    // C continuous, S single pages
  std::string show_on_screen = "N";
  std::string form_feed = "Y";
  std::string report_file;
  std::string copies = "1";
  std::string client_order = "N";  // N numerical, A alphabetical
  std::string code_order = "N";    // Y: the batch is grouped by timekeeper code
  std::string code_kind = "P";     // P primary, S secondary timekeeper
  std::string first_code = "  1", last_code;
  std::string first_number, last_number;  // client numbers in units of the matter digits
  // From the start of a run on, the trailing blanks of `last_name` are "Z" characters.
  std::string first_name = std::string(8, ' '), last_name = "Z";
  std::string bill_selection = "B";  // P previous balance only, A active only, B both
  std::string print_zero_balance = "Y";
  std::string begin_scope = "B";  // F fees, C costs, B both
  std::string use_b_formats = "N";
  std::string print_ref_no = "N";
  std::string ignore_para = "N";
  std::string begin_requested = "N";
  DateParts beginning_date;  // "MM", "DD", "YY" until a date is given
  DateParts statement_date, payment_cutoff, transaction_cutoff;
  std::string min_fee_amount = "0", min_cost_amount = "0";  // cents
  std::string format_all = "N";
  std::string correspondence_mode = "N";
  std::string frequency_select = "3";  // 1 specific, 2 all but specific, 3 all
  std::string frequency;

  // Derived when a run starts.
  DateForms dates;
  int left_margin = 0;
  int first_page_length = 21, next_page_length = 21;

  // Output and page state.
  int lines_on_page = 0, page_length = 0, page_number = 0, header_call = 0;
  bool abort_requested = false;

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

  bool single_mode(int run_mode) const { return run_mode == 1 || run_mode == 2; }
  bool display_used() const { return destination == "D" || show_on_screen == "Y"; }
  // The key wait shows its message unless the statements go to the screen itself.
  bool key_wait_message() const { return destination != "D" || show_on_screen == "N"; }
};

}  // namespace bw
