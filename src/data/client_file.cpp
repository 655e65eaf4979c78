// Client master layout, new-record defaults and the client part of a number.
#include "data/client_file.h"

#include <algorithm>
#include <cmath>

#include "data/record.h"

namespace bw {

// Describes the 710-byte client record as one table of offsets, widths and encodings, and builds
// the record operations around it. Reading decodes a whole record and writing encodes a whole one.
// Merging an edit works on the encoded bytes, so it can split the record at a fixed offset, while
// a new record starts from blank bytes and then has its fields filled in.
#define T(m, off, w) BW_TEXT(Client, m, off, w, Enc::T)
#define N(m, off, w) BW_TEXT(Client, m, off, w, Enc::N)
#define D(m, off) BW_NUMBER(Client, m, off, 8, Enc::D)

namespace cf = client_field;

const Layout<Client>& Client::layout() {
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  static const Layout<Client> layout{
      kLength,
      {
          D(client_no, cf::client_no),
          T(name, cf::name, cf::name_width), T(search_name, cf::search_name, cf::search_name_width), T(addr1, 66, 35), T(addr2, 101, 35), T(addr3, 136, 35),
          T(city, 171, 20), T(state, 191, 3), T(zip, 194, 10), T(contact, 204, 25), T(phone, 229, 12),
          T(work_desc, 241, 50), T(misc1, 291, 35), T(misc2, 326, 35), T(misc3, 361, 35),
          BW_TEXT(Client, date_opened, 396, 6, Enc::Y),
          N(rate_code, 402, 1), D(hourly_rate, 403),
          N(tk_primary, cf::tk_primary, cf::tk_width), N(tk_secondary, cf::tk_secondary, cf::tk_width), N(tk_originating, 417, 3),
          N(pct_primary, 420, 3), N(pct_secondary, 423, 3), N(pct_originating, 426, 3),
          N(category, 429, 3),
          T(level_mode, 432, 1),
          BW_NUMBER_ARRAY(Client, level_rate, 433, 8, Enc::D, 9),
          D(budget_hours, 505), D(budget_amount, 513),
          T(opt_progress, 521, 1), T(opt_cover, 522, 1), T(opt_frequency, cf::opt_frequency, 1), T(opt_archive, 524, 1),
          T(opt_past_due_msg, 525, 1), T(opt_finance, 526, 3), T(opt_initials, 529, 1),
          T(opt_fee_tax, cf::opt_fee_tax, 1), T(opt_invoice, 531, 1), T(opt_exp_tax, cf::opt_exp_tax, 1), T(opt_alloc, cf::opt_alloc, 1),
          T(opt_adv_tax, cf::opt_adv_tax, 1), T(opt_fee_dates, 535, 1), T(opt_combine, 536, 1),
          T(opt_billable, 537, 1), T(opt_trust, 538, 1), T(opt_bill_to, 539, 1), T(fmt_fee, 540, 1),
          T(fmt_fee_subtotal, 541, 1), T(fmt_paragraph, 542, 1), T(fmt_fee_recap, 543, 1),
          T(fmt_expense, 544, 1), T(fmt_advance, 545, 1),
          D(pending_fee_tax, 546), D(pending_exp_tax, 554), D(pending_adv_tax, 562), D(pending_finance, 570),
          T(update_status, 578, 6),
          D(number_next, cf::number_next), D(number_prev, 592), D(name_next, cf::name_next), D(name_prev, 608),
          D(fee_first, cf::fee_first), D(fee_last, cf::fee_last), D(exp_first, cf::exp_first), D(exp_last, cf::exp_last),
          N(counter_a, 648, 5), N(counter_b, 653, 5),
          D(pymt_first, 658), D(pymt_last, 666), D(ledger_first, cf::ledger_first), D(ledger_last, cf::ledger_last),
          N(stmt_counter, 690, 4), D(reserved_694, 694), D(billto_rec, 702),
      }};
  return layout;
}

#undef T
#undef N
#undef D

// Compares the numeric value, not the text: "000" reads as deleted and "001" as live. Client and
// ClientView both ask here, so a decoded record and one read in place agree.
bool is_deleted_timekeeper(std::string_view tk_primary) { return parse_number(tk_primary) == 0; }

bool Client::is_deleted() const { return is_deleted_timekeeper(tk_primary); }

Client with_client_data(const Client& stored, const Client& edited) {
  Record bytes = encode(stored);
  const Record data = encode(edited);
  // The end is exclusive: byte 545, fmt_advance, is copied and byte 546, where pending_fee_tax
  // starts, is kept. An edited client_no or search_name comes across while the chain links stay as
  // stored, so this call moves nothing on the chains.
  std::copy(data.data(), data.data() + kClientScreensEnd, bytes.data());
  return decode<Client>(bytes);
}

Client new_client_record(double client_no, const std::string& default_options, const std::string& today,
                         const std::string& city, const std::string& state) {
  // Text fields start as spaces and the 25 options as the settings' string.
  Record blank(Client::kLength);
  // Bytes 521 to 545 run from opt_progress to fmt_advance; opt_finance takes three of the 25.
  blank.put_text(521, 25, default_options);
  Client c = decode<Client>(blank);
  c.client_no = client_no;
  c.city = city;
  c.state = state;
  c.date_opened = today;
  c.rate_code = "1";
  // A nonzero primary timekeeper is what makes the new record count as live.
  c.tk_primary = c.tk_secondary = c.tk_originating = "001";
  c.pct_primary = c.pct_secondary = c.pct_originating = "000";
  c.category = "001";
  c.level_mode = "N";
  c.update_status = "UPDATE";
  c.counter_a = c.counter_b = "00000";
  c.stmt_counter = "0000";
  // Binary fields: spaces do not read as 0, so every one is set.
  for (const auto& f : Client::layout().fields)
    if (f.enc == Enc::D)
      for (int i = 0; i < f.count; ++i) f.number(c, i) = 0;
  // The number is itself an Enc::D field, so the loop has just zeroed it.
  c.client_no = client_no;
  // Encoded last, so that raw holds the final field values.
  c.raw = encode(c);
  return c;
}

int next_statement_number(const Client& client) {
  const double next = std::floor(parse_number(client.stmt_counter)) + 1;
  // "0041" gives 42, "9999" gives 10000 and so 1, and a negative counter also gives 1. The range
  // is tested before the cast to int.
  return next > 9999 || next < 1 ? 1 : static_cast<int>(next);
}

Client read_client(const RecordFile& file, long long record) { return decode<Client>(file.read(record)); }

// Replaces the whole record, links and chain heads included, with what `client` holds.
void write_client(RecordFile& file, long long record, const Client& client) { file.write(record, encode(client)); }

}  // namespace bw
