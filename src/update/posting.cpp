// Posting one client: payments, costs, the progress reversal, fees, credits, the statement entry.
#include "update/posting.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/archive_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/read_ahead.h"
#include "update/ledger_netting.h"
#include "update/transaction_descriptions.h"
#include "update/producer_credits.h"
#include "update/production.h"

namespace bw {

namespace {

namespace f = ledger_field;

// Billed, no-charge and the differences to cost of one kind of cost.
struct CostTotals {
  // Both differences are kept as positive sums; add_difference picks the side by the sign.
  double billed = 0, nocharge = 0, writeup = 0, writedown = 0;
};

// The statement being posted.
struct StatementTotals {
  double fee_units = 0, fees = 0, nocharge_units = 0, nocharge_fees = 0;
  // These stay included in fee_units and fees until append_credit_entry takes them out.
  double credit_units = 0, credit_fees = 0;  // negative billable fees
  double fee_writeup = 0, fee_writedown = 0;
  CostTotals expenses, advances;
  double fee_tax = 0, expense_tax = 0, advance_tax = 0;
  double finance = 0, finance_due = 0;
  double reversal_tax = 0;  // the fee tax of the progress-billing reversal
  bool credit = false;      // a credit entry is due
};

// Such transactions go to the no-charge totals and do not reach the producers' credits.
bool no_charge(std::string_view bill_flag) { return bill_flag == "1" || bill_flag == "2"; }

// A fee of 80 with a standard value of 100 has a difference of -20 and adds 20 to the write-down.
void add_difference(double difference, double& writeup, double& writedown) {
  if (difference >= 0)
    writeup += difference;
  else
    writedown -= difference;
}

// Carries one client through the posting. The steps share the statement totals in s_, the client
// record and the producer table, and they depend on the order in which post() calls them, so an
// object serves for a single post().
class ClientPosting {
 public:
  // The producer table is built from files_, client_ and settings_, which must therefore be
  // declared before it. Building it already walks the client's producer chain.
  ClientPosting(PostingRun& run, long long record, Client& client)
      : run_(run),
        files_(run.files),
        settings_(run.settings),
        record_(record),
        client_(client),
        producers_(files_, client_, settings_.timekeepers),
        archiving_(settings_.archive && client_.opt_archive != "N"),
        descriptions_(client_.opt_archive == "D") {}

  // Netting runs twice. The first pass sees the payments, the progress reversal and the credits
  // against what was owed before; the second also sees the new statement. The producers get the
  // statement's charges between the two, so the first pass shares payments over their earlier
  // balances.
  void post() {
    stmt_no_ = next_statement_number(client_);
    // Copied now because stamp() overwrites the field that holds the date.
    date_ = client_.update_status;
    s_.fee_tax = client_.pending_fee_tax;
    s_.expense_tax = client_.pending_exp_tax;
    s_.advance_tax = client_.pending_adv_tax;
    s_.finance = client_.pending_finance;
    s_.finance_due = absorb_finance_credit(s_.finance);
    producers_.credit_finance_credit(s_.finance);
    post_costs_and_payments();
    reverse_progress_billing();
    post_fees();
    credit_negative_totals();
    // Zero means that there is no credit entry, and write_statement_entry then appends a new one.
    const long long credit_entry = s_.credit ? append_credit_entry() : 0;
    net_and_apply(files_, settings_, client_, producers_);
    write_statement_entry(credit_entry);
    credit_statement();
    net_and_apply(files_, settings_, client_, producers_);
    // The collected amounts come from balances that both netting passes have lowered. relink then
    // writes the producer records and sets the client's chain ends, which stamp() has to save, so
    // this order must stay.
    producers_.record_collected();
    producers_.relink(client_);
    stamp();
  }

 private:
  std::string stmt_text() const { return right_aligned(stmt_no_, 4, '0'); }

  // The base of the reversal, credit and statement entries, dated with the statement. Payment
  // entries are built apart because they keep the payment's own date.
  Record new_entry() const {
    Record entry = blank_ledger_entry();
    entry.put_double(f::client_no, client_.client_no);
    entry.put_text(f::entry_date, 6, date_);
    entry.put_text(f::stmt_no, 4, stmt_text());
    return entry;
  }

  long long append(const Record& entry) { return append_ledger_entry(files_.ledger_entries, client_, entry); }

  // A negative finance charge is absorbed by the finance charges still due along the
  // chain; what remains is the statement's `finance_due`.
  double absorb_finance_credit(double finance) {
    // A charge of zero or more has nothing to absorb and stays due in full.
    if (finance >= 0) return finance;
    double credit = finance;
    // Changed entries are gathered and written after the walk, so the chain is not rewritten while
    // it is being read.
    std::vector<std::pair<long long, Record>> changed;
    walk_ledger(files_.ledger, client_.ledger_first, [&](long long record, const Record& entry) {
      if (credit >= 0) return;
      const double due = get_due(entry, kFinanceDue);
      if (!(due > 0)) return;
      Record absorbed = entry;
      // A credit of -50 over dues of 30 and 40 clears the first, leaving -20, then cuts the second
      // to 20 and ends at 0. If the dues run out first, the negative rest is returned.
      if (-credit > due) {
        credit += due;
        put_due(absorbed, kFinanceDue, 0);
      } else {
        put_due(absorbed, kFinanceDue, due + credit);
        credit = 0;
      }
      changed.emplace_back(record, absorbed);
    });
    for (const auto& [record, entry] : changed) files_.ledger.write(record, entry);
    return credit;
  }

  // Does nothing when the firm's setting or the client's option turns archiving off. Description
  // lines are added straight after the transaction's own line, and just for clients with option
  // "D".
  void archive(RecordFile& file, const Record& line, const RecordFile& own, double first, double tcode) {
    if (!archiving_) return;
    ArchiveAppender& lines = files_.lines_of(file);
    lines.append(line);
    if (!descriptions_) return;
    for (const std::string& text : transaction_description(own, first, files_.tcode, files_.tcdesc, tcode))
      lines.append(description_archive_line(text));
  }

  // The costs and payments are read in place, as the fees are.
  void post_costs_and_payments() {
    // The visitor stores the record's successor here and the callback below returns it. The link
    // must be set for skipped records too, or the walk would go on from a stale one.
    double link = 0;
    walk_chain(files_.exp, client_.exp_first, 0, false, ChainCursor::Named{"cost chain", " in "},
               [&](const Record&) { return link; },
               [&](long long record, const Record& stored) {
                 link = stored.get_double(ExpenseTransaction::kNextOffset);
                 if (stored.text_view(ExpenseTransaction::kStatusOffset, 1) == "U") post_cost(record, stored);
               });
  }

  // A payment becomes a ledger entry of its own and a cost goes into the statement totals. Type
  // "9" does neither, yet it is archived, counted and marked like the rest.
  void post_cost(long long record, const Record& stored) {
    const CostItems tr = CostItems::in_place(stored);
    if (is_payment_type(tr.tr_type)) {
      append_payment_entry(tr);
    } else if (tr.tr_type != "9") {
      CostTotals& kind = tr.credit_kind == "E" ? s_.expenses : s_.advances;
      // A no-charge cost leaves the write-up and write-down alone. A billed one of 120 that cost
      // 100 adds 120 to billed and 20 to the write-up.
      if (no_charge(tr.bill_flag)) {
        kind.nocharge += tr.amount;
      } else {
        add_difference(round_half_up(tr.amount - tr.cost), kind.writeup, kind.writedown);
        kind.billed += tr.amount;
      }
    }
    archive(files_.cost_archive(), cost_archive_record(tr, date_, settings_.matter_digits), files_.exp_desc,
            tr.desc_first, tr.tcode);
    ++run_.posted_count;
    // With "D" in place of "U", a later walk of the chain passes over this record.
    write_tr_status(files_.exp, record, stored, "D");
  }

  void append_payment_entry(const CostItems& tr) {
    Record entry = blank_ledger_entry();
    entry.put_double(f::client_no, client_.client_no);
    entry.put_text(f::entry_date, 6, tr.tr_date);
    entry.put_text(f::stmt_no, 4, stmt_text());
    entry.put_text(f::entry_type, 8, tr.tr_type == "1" ? "R" : tr.tr_type == "2" ? "F" : "C");
    if (tr.tr_type == "3") entry.put_text(f::credit_kind, 1, tr.credit_kind);
    entry.put_double(f::payment_amount, tr.amount);
    // The whole payment starts out unapplied; net_and_apply works from this amount.
    put_due(entry, kUnapplied, tr.amount);
    entry.put_text(f::alloc_ref, 4, tr.alloc_ref);
    append(entry);
  }

  // Cancels earlier progress bills once the client's progress option is "N". A reversal carries
  // the "P" flag itself, so after bills of 300 and 200 its -500 brings the sum to zero and a later
  // posting finds nothing more to reverse, as long as none of them has status 'D'.
  void reverse_progress_billing() {
    double fees = 0, tax = 0;
    walk_ledger(files_.ledger, client_.ledger_first, [&](long long, const Record& entry) {
      if (entry.data()[f::entry_status] == 'D' || entry.data()[f::progress_flag] != 'P') return;
      fees += entry.get_double(f::fees_billed);
      tax += entry.get_single(f::fee_tax_billed);
    });
    if (fees == 0 || client_.opt_progress != "N") return;
    Record entry = new_entry();
    entry.put_double(f::fees_billed, -fees);
    put_due(entry, kFeesDue, -fees);
    if (tax != 0) {
      entry.put_single(f::fee_tax_billed, -tax);
      put_due(entry, kFeeTaxDue, -tax);
    }
    entry.put_text(f::progress_flag, 1, "P");
    append(entry);
    s_.reversal_tax = -tax;
    // The reversal's tax is added back, so that both entries together still come to the pending
    // tax: with 30 pending and 50 reversed, the reversal holds -50 and the statement 80.
    s_.fee_tax += tax;
  }

  // The fees are read in place, each record's bytes copied once as the chain is walked.
  void post_fees() {
    const bool progress_client = client_.opt_progress == "Y";
    double link = 0;
    walk_chain(files_.fee, client_.fee_first, 0, false, ChainCursor::Named{"fee chain", " in "},
               [&](const Record&) { return link; },
               [&](long long record, const Record& stored) {
                 const FeeView view(stored);
                 link = view.next_fee();
                 post_fee(record, stored, view, progress_client);
               });
  }

  void post_fee(long long record, const Record& stored, const FeeView& view, bool progress_client) {
    const bool progress_fee = view.entry_kind() == "6";
    const std::string_view status = view.fee_status();
    // For a progress client, kind "6" fees with status "S" are taken in again besides the unposted
    // ones. They count in the totals and the archive but keep their status, as the check at the
    // end marks "U" alone.
    if (status != "U" && !(progress_client && progress_fee && status == "S")) return;
    const FeeItems fee = FeeItems::in_place(stored);
    const bool billable = !no_charge(fee.bill_flag);
    (billable ? s_.fee_units : s_.nocharge_units) += fee.units;
    (billable ? s_.fees : s_.nocharge_fees) += fee.amount;
    // Progress fees stop at the totals: they bring no producer credit, no write-up or write-down
    // and no production.
    if (!progress_fee) {
      const int tk = static_cast<int>(fee.tk_no);
      // A negative fee lowers the timekeeper's balance at once, before the first netting. A
      // positive one is held in the table until credit_statement.
      if (billable && fee.amount < 0) {
        s_.credit_units += fee.units;
        s_.credit_fees += fee.amount;
        producers_.credit(tk, fee.units, fee.amount);
        s_.credit = true;
      } else if (billable) {
        producers_.add_statement_fee(tk, fee.units, fee.amount);
      }
      // Unlike for costs, the difference is taken for no-charge fees as well.
      const double difference = round_half_up(fee.amount - standard_value(fee));
      add_difference(difference, s_.fee_writeup, s_.fee_writedown);
      credit_fee_production(files_, settings_, fee, difference);
    }
    archive(files_.fee_archive(), fee_archive_record(fee, date_, settings_.matter_digits), files_.fee_desc,
            view.desc_first(), fee.tcode);
    if (status == "U") {
      ++run_.posted_count;
      write_fee_status(files_.fee, record, stored, "D");
    }
  }

  // Negative totals reach their producers before the first netting and mark a credit entry as due.
  // That entry then sets them to zero, which keeps credit_statement from crediting them a second
  // time.
  void credit_negative_totals() {
    auto credit_if_negative = [&](int producer, double total) {
      if (total >= 0) return;
      producers_.credit(producer, 0, total);
      s_.credit = true;
    };
    credit_if_negative(kCE, s_.expenses.billed);
    credit_if_negative(kCA, s_.advances.billed);
    // This does not ask for a credit entry, since the reversal already has its own.
    producers_.credit(kFT, 0, s_.reversal_tax);
    credit_if_negative(kFT, s_.fee_tax);
    credit_if_negative(kET, s_.expense_tax);
    credit_if_negative(kAT, s_.advance_tax);
  }

  // The statement's credits in an entry of their own, taken off the statement's totals.
  long long append_credit_entry() {
    auto entry = decode<BillingEntry>(new_entry());
    entry.fee_units = s_.credit_units;
    entry.fees_billed = entry.fees_due = s_.credit_fees;
    // With fees of 900 that include a credit of -100, the entry takes the -100 and the statement
    // is left with 1000.
    s_.fee_units -= s_.credit_units;
    s_.fees -= s_.credit_fees;
    // Moves a negative total into the entry as both billed and due; a total of zero or more stays
    // for the statement.
    auto move_if_negative = [](double& total, double& billed, double& due) {
      if (total >= 0) return;
      billed = due = total;
      total = 0;
    };
    move_if_negative(s_.expenses.billed, entry.expenses_billed, entry.expenses_due);
    move_if_negative(s_.advances.billed, entry.advances_billed, entry.advances_due);
    move_if_negative(s_.fee_tax, entry.fee_tax_billed, entry.fee_tax_due);
    move_if_negative(s_.expense_tax, entry.expense_tax_billed, entry.expense_tax_due);
    move_if_negative(s_.advance_tax, entry.advance_tax_billed, entry.advance_tax_due);
    return append(encode(entry));
  }

  // The statement is added onto the credit entry when there is one, so both end in a single ledger
  // record. The entry is read again because netting may have changed its dues: if -40 of a -100
  // credit is still due, 1000 of new fees gives 900 billed and 960 due.
  void write_statement_entry(long long credit_entry) {
    auto e = decode<BillingEntry>(credit_entry ? files_.ledger.read(credit_entry) : new_entry());
    auto add = [](double& field, double amount) { field = round_half_up(field + amount); };
    add(e.fee_units, s_.fee_units);
    add(e.nocharge_units, s_.nocharge_units);
    add(e.fees_billed, s_.fees);
    add(e.fees_due, s_.fees);
    add(e.nocharge_fees, s_.nocharge_fees);
    add(e.fee_writeup, s_.fee_writeup);
    add(e.fee_writedown, s_.fee_writedown);
    // The tuples hold pointers, so the additions reach the entry and not copies of its fields.
    for (auto [totals, billed, due, nocharge, writeup, writedown] :
         {std::tuple{&s_.expenses, &e.expenses_billed, &e.expenses_due, &e.nocharge_expenses, &e.expense_writeup,
                     &e.expense_writedown},
          std::tuple{&s_.advances, &e.advances_billed, &e.advances_due, &e.nocharge_advances, &e.advance_writeup,
                     &e.advance_writedown}}) {
      add(*billed, totals->billed);
      add(*due, totals->billed);
      add(*nocharge, totals->nocharge);
      add(*writeup, totals->writeup);
      add(*writedown, totals->writedown);
    }
    add(e.fee_tax_billed, s_.fee_tax);
    add(e.fee_tax_due, s_.fee_tax);
    add(e.expense_tax_billed, s_.expense_tax);
    add(e.expense_tax_due, s_.expense_tax);
    add(e.advance_tax_billed, s_.advance_tax);
    add(e.advance_tax_due, s_.advance_tax);
    // Set rather than added, as the credit entry carries no finance charge. A negative charge
    // shows in full as billed, while the due part is what absorb_finance_credit left.
    e.finance_billed = s_.finance;
    e.finance_due = s_.finance_due;
    // The flag by which reverse_progress_billing later finds this entry.
    if (client_.opt_progress == "Y") e.progress_flag = "P";
    if (credit_entry)
      files_.ledger.write(credit_entry, encode(e));
    else
      append(encode(e));
  }

  void credit_statement() {
    producers_.credit_statement_fees();
    producers_.credit(kCE, 0, s_.expenses.billed);
    producers_.credit(kCA, 0, s_.advances.billed);
    // A negative finance charge was already credited at the start of post().
    producers_.credit(kFC, 0, s_.finance > 0 ? s_.finance : 0);
    producers_.credit(kFT, 0, s_.fee_tax);
    producers_.credit(kET, 0, s_.expense_tax);
    producers_.credit(kAT, 0, s_.advance_tax);
  }

  // Saves the client last, with the chain ends that relink set. The statement number is padded
  // with blanks here but with zeros on ledger entries.
  void stamp() {
    client_.update_status = "UPDATE";
    client_.stmt_counter = right_aligned(stmt_no_, 4, ' ');
    if (client_.opt_frequency == "N") client_.fmt_fee = client_.fmt_expense = client_.fmt_advance = "N";
    write_client(files_.client, record_, client_);
  }

  PostingRun& run_;
  PostingFiles& files_;
  const PostingSettings& settings_;
  long long record_;
  // The caller's own object, changed in place during the posting.
  Client& client_;
  ProducerTable producers_;
  bool archiving_, descriptions_;
  long long stmt_no_ = 0;
  std::string date_;
  StatementTotals s_;
};

}  // namespace

void post_client(PostingRun& run, long long client_record) {
  Client client = read_client(run.files.client, client_record);
  post_client(run, client_record, client);
}

// A new ClientPosting for each call starts the totals at zero.
void post_client(PostingRun& run, long long client_record, Client& client) {
  ClientPosting(run, client_record, client).post();
}

}  // namespace bw
