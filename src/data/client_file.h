// The client master k7client.dta: one 710-byte record per client matter.
#pragma once

#include <array>
#include <string>

#include "data/client_number.h"
#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

struct Client {
  static constexpr int kLength = 710;
  Record raw{kLength};

  double client_no = 0;
  std::string name, search_name, addr1, addr2, addr3, city, state, zip, contact, phone, work_desc;
  std::string misc1, misc2, misc3;
  std::string date_opened;  // Y
  std::string rate_code;    // N, one digit; 0 = `hourly_rate` holds a flat amount
  double hourly_rate = 0;
  std::string tk_primary, tk_secondary, tk_originating;  // N, three digits; "000" = deleted
  std::string pct_primary, pct_secondary, pct_originating;
  std::string category;
  std::string level_mode;  // "R" rates, "C" codes, "N" none
  std::array<double, 9> level_rate{};
  double budget_hours = 0, budget_amount = 0;

  // Statement options, one character each except the three of the finance charge.
  std::string opt_progress, opt_cover, opt_frequency, opt_archive, opt_past_due_msg, opt_finance,
      opt_initials, opt_fee_tax, opt_invoice, opt_exp_tax, opt_alloc, opt_adv_tax, opt_fee_dates,
      opt_combine, opt_billable, opt_trust, opt_bill_to, fmt_fee, fmt_fee_subtotal, fmt_paragraph,
      fmt_fee_recap, fmt_expense, fmt_advance;

  double pending_fee_tax = 0, pending_exp_tax = 0, pending_adv_tax = 0, pending_finance = 0;
  std::string update_status;  // "UPDATE", or the MMDDYY date of a statement awaiting posting

  double number_next = 0, number_prev = 0, name_next = 0, name_prev = 0;
  double fee_first = 0, fee_last = 0, exp_first = 0, exp_last = 0;
  std::string counter_a, counter_b;  // kept as stored; other programs own them
  double pymt_first = 0, pymt_last = 0;  // data-record indexes: the file record is this + 1
  double ledger_first = 0, ledger_last = 0;
  std::string stmt_counter;  // N, 4: the client's last posted statement number
  double reserved_694 = 0;
  double billto_rec = 0;

  bool is_deleted() const;  // the primary timekeeper reads as 0
  static const Layout<Client>& layout();
};

// Offsets of the fields that a pass over many clients reads in place (the layout uses them too).
namespace client_field {
inline constexpr int client_no = 0, name = 8, name_width = 50, search_name = 58, search_name_width = 8;
inline constexpr int tk_primary = 411, tk_secondary = 414, tk_width = 3, opt_frequency = 523;
inline constexpr int opt_fee_tax = 530, opt_exp_tax = 532, opt_alloc = 533, opt_adv_tax = 534;
inline constexpr int number_next = 584, name_next = 600, fee_first = 616, fee_last = 624, exp_first = 632;
inline constexpr int exp_last = 640, ledger_first = 674, ledger_last = 682;
}  // namespace client_field

// Whether a client whose primary timekeeper is `tk_primary` is deleted: the code reads as 0.
bool is_deleted_timekeeper(std::string_view tk_primary);

// A client record read in place: the fields a pass over every client reads, without
// decoding the others. Valid while the record it views lives unchanged.
class ClientView {
 public:
  explicit ClientView(const Record& raw) : raw_(raw) {}
  const Record& raw() const { return raw_; }
  double client_no() const { return raw_.get_double(client_field::client_no); }
  std::string_view name() const { return raw_.text_view(client_field::name, client_field::name_width); }
  std::string_view search_name() const {
    return raw_.text_view(client_field::search_name, client_field::search_name_width);
  }
  std::string_view tk_primary() const { return raw_.text_view(client_field::tk_primary, client_field::tk_width); }
  std::string_view tk_secondary() const { return raw_.text_view(client_field::tk_secondary, client_field::tk_width); }
  bool is_deleted() const { return is_deleted_timekeeper(tk_primary()); }
  double number_next() const { return raw_.get_double(client_field::number_next); }
  double name_next() const { return raw_.get_double(client_field::name_next); }
  double ledger_first() const { return raw_.get_double(client_field::ledger_first); }
  double exp_first() const { return raw_.get_double(client_field::exp_first); }
  std::string_view option(int offset) const { return raw_.text_view(offset, 1); }  // a client_field::opt_*

 private:
  const Record& raw_;
};

// What the client program saves: bytes 0-545, its screens' fields. The pending
// final-statement figures and `update_status` (546-583) are written by the statement and
// update programs only, and 584-709 hold links and heads.
constexpr int kClientScreensEnd = 546;

// `stored` (a client record as the file holds it now) with the bytes of the client
// program's screens, 0-545, taken from `edited`: the final-statement figures, links,
// chain heads and counters other programs wrote meanwhile stay.
Client with_client_data(const Client& stored, const Client& edited);

// A record of the defaults with `client_no` set. `default_options` is the 25-character
// option string of the settings; `today` fills `date_opened`; `city` and `state` are those
// of the last client added in this run of the client program (blank otherwise).
Client new_client_record(double client_no, const std::string& default_options, const std::string& today,
                         const std::string& city = "", const std::string& state = "");

// The number of the client's next statement, as statements print it: its last posted
// number + 1, and 1 past 9999 (an empty counter gives 1).
int next_statement_number(const Client& client);

Client read_client(const RecordFile& file, long long record);
void write_client(RecordFile& file, long long record, const Client& client);

}  // namespace bw
