// A small data directory for one client: ledger, cost transactions and the scratch copy.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "aging/calcar.h"
#include "data/client_file.h"
#include "data/ledger_file.h"
#include "support/temp_dir.h"

namespace bw::test {

// The field order is part of the interface: tests fill this struct both by position and by
// designated initializers, and C++ requires the latter in declaration order. Amounts are whole
// cents, and an omitted field is 0.
struct Charges {
  double fees = 0, fee_tax = 0, expenses = 0, expense_tax = 0, advances = 0, advance_tax = 0, finance = 0;
};

// Only the fees get a billed amount besides their due amount. Every other field, the entry status
// included, stays as blank_ledger_entry sets it.
inline Record billing_entry(const std::string& date, int stmt, const Charges& c) {
  auto e = decode<BillingEntry>(blank_ledger_entry());
  e.client_no = 1;
  e.entry_date = date;
  // Padding with zeros gives statement 12 the text "0012", the same form a payment's alloc_ref
  // uses.
  e.stmt_no = right_aligned(stmt, 4, '0');
  e.fees_billed = c.fees;
  e.fees_due = c.fees;
  e.fee_tax_due = c.fee_tax;
  e.expenses_due = c.expenses;
  e.expense_tax_due = c.expense_tax;
  e.advances_due = c.advances;
  e.advance_tax_due = c.advance_tax;
  e.finance_due = c.finance;
  return encode(e);
}

// A posted payment entry; `kind` "R", "F", "C" or "W".
inline Record payment_entry(const std::string& kind, const std::string& date, double amount,
                            const std::string& alloc_ref = "0000", const std::string& credit_kind = " ") {
  auto p = decode<PaymentEntry>(blank_ledger_entry());
  p.client_no = 1;
  p.entry_date = date;
  p.entry_type = kind;
  p.credit_kind = credit_kind;
  // "0000" means no reference, since only a number above 0 names a statement.
  p.alloc_ref = alloc_ref;
  p.payment_amount = amount;
  // Nothing has been applied yet, so the whole amount is open. A run lowers this field in the
  // scratch copy, while payment_amount keeps the original sum.
  p.unapplied = amount;
  return encode(p);
}

// A cost transaction of k7exp.dta (65 bytes) with the fields a payment has.
struct Transaction {
  // "1" is a receipt, "2" a fee payment and "3" a credit; the tests expect other types to be
  // passed over.
  std::string tr_type = "1";
  std::string tr_date = "031526";
  double amount = 0;
  std::string tr_status = "P";
  std::string alloc_ref = "    ";
  std::string credit_kind = " ";
};

// The random choices of generated ledgers.
struct Dice {
  // The same seed repeats the same ledger with a given standard library. The distributions are not
  // specified bit for bit, so another library may build different ledgers from it.
  explicit Dice(unsigned seed) : rng(seed) {}
  // A whole number of cents from 0 to `most`.
  double amount(int most) { return static_cast<double>(std::uniform_int_distribution<int>(0, most)(rng)); }
  bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(rng) <= percent; }
  // A date of 2025 or 2026, MMDDYY.
  std::string date() {
    // Days stop at 28 so that each month and year drawn gives a valid date.
    std::uniform_int_distribution<int> month(1, 12), day(1, 28), year(0, 1);
    return right_aligned(month(rng), 2, '0') + right_aligned(day(rng), 2, '0') + right_aligned(25 + year(rng), 2, '0');
  }
  // A statement number of 1 to `statements` + 1 (the last on no statement), as `alloc_ref` holds it.
  std::string reference(int statements) { return right_aligned(1 + static_cast<int>(amount(statements)), 4, '0'); }
  // Each draw advances this state, so adding, removing or reordering a draw changes all that is
  // generated after it.
  std::mt19937 rng;
};

// Member order matters: dir is built first because the files take their paths from it, and exp
// comes before the chain that wraps it. The block points at members of this same object, so a
// copied fixture would still point at the original's files.
class AgingFixture {
 public:
  AgingFixture()
      : ledger(dir.file("k7ledger.dta"), kLedgerEntryLength),
        exp(dir.file("k7exp.dta"), 65),
        work(dir.file("k7ledg07.dta"), kLedgerEntryLength),
        transactions(exp),
        client(new_client_record(1, std::string(25, 'N'), "010126")) {
    client.opt_alloc = "1";
    client.opt_fee_tax = "1";
    client.opt_exp_tax = "0";
    client.opt_adv_tax = "0";
    settings.aging_limits = {0, 30, 60, 90, 0, 0};
    // The index is the client's tax code: code "1" means 6 %, "2" means 5 % and "9" means 10 %,
    // while "0" means no tax.
    settings.tax_rates = {0, 0.06, 0.05, 0, 0, 0, 0, 0, 0, 0.10};
    block.aging_date = "260402";  // day number 20545
    block.ledger_file = &ledger;
    block.work_file = &work;
    block.transaction_file = &transactions;
  }

  // Appends to the client's ledger chain; returns the file record.
  long long post(const Record& entry) { return append_ledger_entry(ledger, client, entry); }

  // Builds the 65-byte record field by field and links it to the end of the client's chain, so a
  // run meets transactions in the order of these calls.
  void pending(const Transaction& t) {
    Record r(65);
    r.put_double(0, 1);
    r.put_text(8, 6, t.tr_date);
    r.put_text(19, 1, t.tr_type);
    r.put_double(20, t.amount);
    r.put_text(28, 1, t.tr_status);
    // A next link of 0 ends the chain. It is overwritten when another transaction is appended.
    r.put_double(30, 0);
    r.put_text(50, 1, "N");
    r.put_text(51, 4, t.alloc_ref);
    r.put_text(55, 1, t.credit_kind);
    // Record numbers start at 1, which leaves 0 free to mean "none" in the links.
    long long n = exp.count_from_length() + 1;
    exp.write(n, r);
    if (client.exp_last != 0) {
      // The old last record is read back and rewritten whole, so only its link at offset 30
      // changes.
      Record last = exp.read(static_cast<long long>(client.exp_last));
      last.put_double(30, static_cast<double>(n));
      exp.write(static_cast<long long>(client.exp_last), last);
    } else {
      client.exp_first = static_cast<double>(n);
    }
    // This must follow the branch above, which still needs the old last record.
    client.exp_last = static_cast<double>(n);
  }

  void run() {
    CALCAR(settings.aging_limits, settings.tax_rates, kMonthTable, grid, billed_wip, billed_wip_tax,
           client.ledger_first, client.opt_alloc, client.exp_first, client.opt_fee_tax, client.opt_exp_tax,
           client.opt_adv_tax, block);
  }

  // The count of the last run limits what is read, so records left further back in the work file
  // are not taken for its result.
  std::vector<Record> scratch() const { return read_scratch_copy(work, static_cast<long long>(block.work_count)); }
  // The index counts from 0 in chain order; one past the end throws std::out_of_range.
  BillingEntry billing(std::size_t i) const { return decode<BillingEntry>(scratch().at(i)); }
  PaymentEntry payment(std::size_t i) const { return decode<PaymentEntry>(scratch().at(i)); }

  TempDir dir;
  RecordFile ledger, exp, work;
  ExpFileChain transactions;
  Client client;
  AgingSettings settings;
  AgingBlock block;
  AgingGrid grid{};
  // Starting at -1 lets a test that expects 0 tell a written result from an untouched one.
  double billed_wip = -1, billed_wip_tax = -1;
};

// A random client of `seed` in `f`: limits, method and tax codes, statements with charges
// and credits, posted payments, and the pending payments it returns.
inline std::vector<Transaction> random_client(AgingFixture& f, unsigned seed) {
  const std::string methods = "12345";
  Dice dice(seed);
  auto code = [&] { return std::string(1, "012345"[static_cast<int>(dice.amount(5))]); };
  f.settings.aging_limits = dice.chance(20) ? AgingLimits{0, 30, 0, 90, 0, 0} : AgingLimits{0, 30, 60, 90, 120, 0};
  // The seed picks the method in turn, so each comes up equally often: seed 1 gives "2" and seed 5
  // gives "1".
  f.client.opt_alloc = std::string(1, methods[seed % methods.size()]);
  f.client.opt_fee_tax = code();
  f.client.opt_exp_tax = code();
  f.client.opt_adv_tax = code();
  const int statements = 1 + static_cast<int>(dice.amount(10));
  for (int s = 1; s <= statements; ++s) {
    // The sign is drawn even for a zero value, which may then be -0.0; that still compares equal
    // to 0.
    auto charge = [&](int percent, int most) {
      double value = dice.chance(percent) ? dice.amount(most) : 0;
      return dice.chance(12) ? -value : value;
    };
    Charges c;
    c.fees = charge(80, 5000);
    // The tax takes the sign of the fees: -250 gives floor(15 + 0.5) = 15, hence -15. The 6 % is
    // fixed, so it need not agree with the client's tax code.
    c.fee_tax = dice.chance(70) ? std::floor(std::abs(c.fees) * 0.06 + 0.5) * (c.fees < 0 ? -1 : 1) : 0;
    c.expenses = charge(60, 2000);
    // Unlike the fee tax this stays positive when the expenses are negative, so one entry can hold
    // a credit and a charge.
    c.expense_tax = dice.chance(50) ? std::floor(std::abs(c.expenses) * 0.05 + 0.5) : 0;
    c.advances = charge(50, 1500);
    c.advance_tax = dice.chance(20) ? dice.amount(90) : 0;
    c.finance = charge(30, 300);
    // One time in ten the number repeats the one before it, which tests that a reference pays the
    // first match. For the first statement it is 0, which no reference can name.
    Record entry = billing_entry(dice.date(), dice.chance(10) ? s - 1 : s, c);
    if (dice.chance(15)) entry.put_text(8, 1, dice.chance(30) ? "D" : " ");  // blank: aged, but paid by nothing
    f.post(entry);
    if (dice.chance(55)) {
      const char* kinds[] = {"R", "R", "F", "C", "W"};
      std::string ref = dice.chance(30) ? dice.reference(statements) : "0000";
      Record p = payment_entry(kinds[static_cast<int>(dice.amount(4))], dice.date(), 1 + dice.amount(4000), ref,
                               dice.chance(50) ? "E" : "A");
      if (dice.chance(20)) put_due(p, kUnapplied, dice.amount(500));  // partly applied before
      if (dice.chance(20)) p.put_text(8, 1, " ");                     // not applied, only spread over the grid
      f.post(p);
    }
  }
  std::vector<Transaction> pending;
  for (int p = static_cast<int>(dice.amount(4)); p > 0; --p) {
    Transaction t{.tr_type = std::string(1, "11234"[static_cast<int>(dice.amount(4))]),
                  .tr_date = dice.date(),
                  .amount = 1 + dice.amount(3000),
                  .tr_status = dice.chance(85) ? (dice.chance(50) ? "P" : "U") : "D",
                  .credit_kind = dice.chance(50) ? "E" : "A"};
    if (dice.chance(25)) t.alloc_ref = dice.reference(statements);
    pending.push_back(t);
    // Stored in the same order as the returned vector, so a caller can rebuild the chain from it.
    f.pending(t);
  }
  return pending;
}

}  // namespace bw::test
