// Random ledgers against a plain, record-by-record working of the copy, the netting and the
// payments: the scratch copy must match byte for byte, and the grid its aging.
#include <gtest/gtest.h>

#include "aging/aging_dates.h"
#include "aging/aging_spread.h"
#include "aging_fixture.h"

namespace bw {
namespace {

using test::AgingFixture;
using test::billing_entry;
using test::payment_entry;
using test::Transaction;

// Tax rates in ten-thousandths by tax code, so the model can split in whole numbers.
constexpr std::array<long long, 10> kRates{0, 600, 500, 1200, 720, 825, 0, 0, 0, 1000};

char byte_at(const Record& r, int offset) { return static_cast<char>(r.data()[offset]); }
// Only billing entries with status P give or take money in netting and receive payments. Those
// with a blank status are copied and aged but otherwise left alone.
bool is_target(const Record& r) { return !is_payment_entry(r) && byte_at(r, 8) == 'P'; }
// Compares references as numbers, so "0012" and 12 are the same statement.
double whole_value(const Record& r, int offset, int width) {
  return std::floor(parse_number(r.get_text(offset, width)));
}

// Amount and tax fields of fees, expenses, advances (categories 1-3); finance is category 4.
constexpr int kAmount[] = {0, kFeesDue, kExpensesDue, kAdvancesDue};
// Index 0 is a filler so that the category number can be the index. Finance has no tax and is
// handled apart.
constexpr int kTax[] = {0, kFeeTaxDue, kExpenseTaxDue, kAdvanceTaxDue};

// The steps run in the order copy, pending, net, apply_all. The first two fix the record order
// that the comparison relies on, and netting must shrink the charges before payments meet them.
struct Model {
  std::vector<Record> s;
  char method = '1';
  std::array<long long, 4> rate{};  // by category 1-3
  int payments = 0;

  void copy(const RecordFile& ledger, double first, const std::string& cutoff) {
    long long position = 0;
    walk_ledger(ledger, first, [&](long long, const Record& r) {
      // Counted before any filter, so skipped entries use up a position too: if the second of
      // three is dropped, the third still carries 3.
      ++position;
      // The two dates are written in different orders and are compared as numbers. An entry dated
      // on the cut-off itself stays in.
      if (byte_at(r, 8) == 'D' || date_number_mmddyy(r.get_text(9, 6)) > date_number_yymmdd(cutoff)) return;
      if (is_payment_entry(r) && byte_at(r, 33) == 'W') return;
      bool all_zero = true;
      for (int k = 0; k < kDueCount; ++k) all_zero = all_zero && get_due(r, k) == 0;
      if (all_zero) return;
      if (is_payment_entry(r) && byte_at(r, 8) == 'P') ++payments;
      // The bytes are copied as they are, because the test compares whole records; only the link
      // at offset 210 is replaced by the position.
      Record copied = r;
      copied.put_double(210, static_cast<double>(position));
      s.push_back(copied);
    });
  }

  void pending(const std::vector<Transaction>& transactions) {
    for (const Transaction& t : transactions) {
      if (t.tr_status != "P" && t.tr_status != "U") continue;
      if (t.amount == 0 || (t.tr_type != "1" && t.tr_type != "2" && t.tr_type != "3")) continue;
      Record w = blank_ledger_entry();
      w.put_text(226, 8, "        ");
      w.put_double(0, 1);
      // Status W marks an entry made from a pending payment; to_process accepts it alongside P.
      w.put_text(8, 1, "W");
      w.put_text(9, 6, t.tr_date);
      w.put_text(33, 1, t.tr_type == "1" ? "R" : t.tr_type == "2" ? "F" : "C");
      // For receipts and fee payments this byte keeps its blank-entry value, which the byte
      // comparison would notice if it were set.
      if (t.tr_type == "3") w.put_text(34, 1, t.credit_kind);
      w.put_double(89, t.amount);
      put_due(w, kUnapplied, t.amount);
      // A reference of "0000" becomes blanks, while "0012" is kept as written.
      w.put_text(41, 4, parse_number(t.alloc_ref) > 0 ? t.alloc_ref : "    ");
      s.push_back(w);
      ++payments;
    }
  }

  // Each entry with a negative amount offers it to charges of the same field in other entries,
  // going back from the nearest older one and then on to the newer ones.
  void net() {
    for (std::size_t j = 0; j < s.size(); ++j) {
      if (!is_target(s[j])) continue;
      std::array<double, kDueCount> credit;
      for (int k = 0; k < kDueCount; ++k) credit[k] = get_due(s[j], k);
      auto open = [&] { return std::any_of(credit.begin(), credit.end(), [](double c) { return c < 0; }); };
      if (!open()) continue;
      auto absorb = [&](Record& t) {
        for (int k = 0; k < kDueCount; ++k) {
          double amount = get_due(t, k);
          if (amount > 0 && credit[k] < 0) {
            // A fee credit of -800 against fees of 500 clears them and goes on as -300; against
            // fees of 400 it then ends at 0 and leaves 100.
            if (-credit[k] > amount) {
              credit[k] += amount;
              amount = 0;
            } else {
              amount += credit[k];
              credit[k] = 0;
            }
            put_due(t, k, amount);
          }
        }
      };
      // The index is unsigned, so it is tested before it is lowered; the loop visits j - 1 down to
      // 0 and does nothing for j = 0.
      for (std::size_t i = j; i-- > 0 && open();)
        if (is_target(s[i])) absorb(s[i]);
      for (std::size_t i = j + 1; i < s.size() && open(); ++i)
        if (is_target(s[i])) absorb(s[i]);
      // What found no charge is written back and stays a credit. Positive amounts return
      // unchanged, since only negative ones were used.
      for (int k = 0; k < kDueCount; ++k) put_due(s[j], k, credit[k]);
    }
  }

  void paid(Record& t, double money, const Record& payment) {
    if (money <= 0) return;
    std::string date = payment.get_text(9, 6);
    // Payments of the same date add up, 200 and then 1000 giving 1200; another date starts the sum
    // afresh.
    double sum = t.get_text(19, 6) == date ? t.get_double(25) + money : money;
    t.put_double(25, std::floor(sum + 0.5));
    t.put_text(19, 6, date);
  }

  void step(Record& t, int category, double& a_left, const Record& payment) {
    if (category == 4) {
      double finance = get_due(t, kFinanceDue);
      if (a_left < 1 || finance < 1) return;
      double a = finance > a_left ? a_left : finance;
      put_due(t, kFinanceDue, finance - a);
      a_left -= a;
      paid(t, a, payment);
      return;
    }
    // A negative part counts as nothing due, so it does not reduce what the other part can take.
    double d = std::max(get_due(t, kAmount[category]), 0.0), tax = std::max(get_due(t, kTax[category]), 0.0);
    double due = d + tax;
    if (a_left < 1 || due < 1) return;
    double a, taxed;
    if (due > a_left) {
      // Whole-number form of money / (1 + rate), with half a cent rounded up. For 14 at 12 % den
      // is 11200, and (280000 + 11200) / 22400 = 13 goes to the charge and 1 to the tax.
      long long whole = static_cast<long long>(a_left), den = 10000 + rate[category];
      taxed = std::min(a_left - static_cast<double>((2 * whole * 10000 + den) / (2 * den)), tax);
      // Both parts are capped at what is due, and the rest stays in a_left. With 30 offered at 6 %
      // to 60 tax and no fees, 2 is taken as tax and 28 is left.
      a = std::min(a_left - taxed, d);
      a_left -= taxed + a;
    } else {
      a = d;
      taxed = tax;
      a_left -= due;
    }
    // The stored value is lowered, not replaced by d - a, so a negative field keeps its credit.
    put_due(t, kAmount[category], get_due(t, kAmount[category]) - a);
    put_due(t, kTax[category], get_due(t, kTax[category]) - taxed);
    paid(t, a + taxed, payment);
  }

  using Rule = std::vector<std::vector<int>>;  // passes of categories
  // Each inner list is one pass over all entries, in category order within an entry. Method 3 thus
  // clears finance and advances everywhere before it touches any expenses.
  Rule rule(const Record& p) const {
    char kind = byte_at(p, 33), credit_kind = byte_at(p, 34);
    if (kind == 'F') return {{4, 1}};
    if (kind == 'C' && credit_kind == 'E') return method == '5' ? Rule{{2, 4}} : Rule{{4, 2}};
    if (kind == 'C') return method == '4' || method == '5' ? Rule{{3, 4}} : Rule{{4, 3}};
    switch (method) {
      case '2':
        return {{4, 3, 2}, {1}};
      case '3':
        return {{4, 3}, {2}, {1}};
      case '4':
        return {{3, 4}, {2}, {1}};
      case '5':
        return {{3}, {2}, {4}, {1}};
      default:
        return {{4, 3, 2, 1}};
    }
  }

  // A referenced statement is offered the money in all categories first; the remainder then goes
  // through the normal passes, which meet that statement again.
  void apply(Record& p) {
    double a_left = get_due(p, kUnapplied);
    double ref = whole_value(p, 41, 4);
    auto passes = rule(p);
    if (ref > 0) {
      for (Record& t : s)
        if (is_target(t) && whole_value(t, 15, 4) == ref) {
          for (const auto& pass : passes)
            for (int c : pass) step(t, c, a_left, p);
          // Only the first statement with the number is paid, even if a later one repeats it.
          break;
        }
    }
    for (const auto& pass : passes)
      for (Record& t : s) {
        if (a_left == 0) break;
        if (is_target(t))
          for (int c : pass) step(t, c, a_left, p);
      }
    // The payment is itself a record of s but no target, so the steps above never change it before
    // this line.
    put_due(p, kUnapplied, a_left);
  }

  bool to_process(const Record& r) const {
    return is_payment_entry(r) && (byte_at(r, 8) == 'W' || byte_at(r, 8) == 'P') && get_due(r, kUnapplied) != 0;
  }

  void apply_all() {
    if (payments == 0) return;
    int referenced = 0;
    // As long as referenced payments are waiting, the scan below passes over all others.
    for (const Record& r : s) referenced += to_process(r) && whole_value(r, 41, 4) > 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (!to_process(s[i]) || (referenced > 0 && !(whole_value(s[i], 41, 4) > 0))) continue;
      bool was_referenced = referenced > 0;
      apply(s[i]);
      // The value wraps to 0 at the loop's ++i. In this second scan the count is 0, so
      // unreferenced payments get their turn and a referenced one with money left is applied
      // again, without another restart.
      if (was_referenced && --referenced == 0) i = static_cast<std::size_t>(-1);  // the scan starts again
    }
  }
};

TEST(CalcarModel, RandomLedgersMatchTheRecordByRecordWorking) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    AgingFixture f;
    // CALCAR gets the rate as a fraction and the model as a whole number from the same table, so
    // both split at the same rate.
    for (std::size_t i = 0; i < kRates.size(); ++i) f.settings.tax_rates[i] = static_cast<double>(kRates[i]) / 10000;
    const std::vector<Transaction> pending = test::random_client(f, seed);
    f.run();

    Model m;
    m.method = f.client.opt_alloc[0];
    // The generated tax codes are the digits 0 to 5, so subtracting '0' gives a valid index.
    m.rate = {0, kRates[static_cast<std::size_t>(f.client.opt_fee_tax[0] - '0')],
              kRates[static_cast<std::size_t>(f.client.opt_exp_tax[0] - '0')],
              kRates[static_cast<std::size_t>(f.client.opt_adv_tax[0] - '0')]};
    m.copy(f.ledger, f.client.ledger_first, f.block.ledger_cutoff);
    m.pending(pending);
    m.net();
    m.apply_all();
    // The aging step, which has its own tests, ages the model's records as they stand.
    ScratchCopy aged;
    for (const Record& r : m.s) aged.entries.push_back(read_work_entry(r));
    AgingGrid grid{};
    age_scratch(aged,
                {f.settings.aging_limits, kMonthTable, aging_day_number_yymmdd(f.block.aging_date, kMonthTable),
                 m.method, true},
                grid);

    std::vector<Record> scratch = f.scratch();
    // Checked first, as the loop below uses one index for both lists.
    ASSERT_EQ(scratch.size(), m.s.size()) << "seed " << seed;
    for (std::size_t i = 0; i < scratch.size(); ++i)
      ASSERT_EQ(scratch[i], m.s[i]) << "seed " << seed << " record " << i + 1;
    ASSERT_EQ(f.grid, grid) << "seed " << seed;
  }
}

}  // namespace
}  // namespace bw
