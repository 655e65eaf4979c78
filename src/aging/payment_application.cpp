// Payment application: rules by kind and method, references, passes and the part-payment tax split.
#include "aging/payment_application.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "aging/open_indices.h"
#include "data/record.h"

namespace bw {

namespace {

using Pass = std::vector<Category>;
using Rule = std::vector<Pass>;

// The passes of a payment: one for fee payments and credits, several for receipts.
const Rule& rule_for(const WorkEntry& payment, char method) {
  static const Rule fee_payment{{kFinance, kFees}};
  static const Rule expense_credit{{kFinance, kExpenses}}, expense_credit_5{{kExpenses, kFinance}};
  static const Rule advance_credit{{kFinance, kAdvances}}, advance_credit_4_5{{kAdvances, kFinance}};
  static const Rule receipt[5] = {
      {{kFinance, kAdvances, kExpenses, kFees}},
      {{kFinance, kAdvances, kExpenses}, {kFees}},
      {{kFinance, kAdvances}, {kExpenses}, {kFees}},
      {{kAdvances, kFinance}, {kExpenses}, {kFees}},
      {{kAdvances}, {kExpenses}, {kFinance}, {kFees}},
  };
  switch (payment.entry_type) {
    case 'F': return fee_payment;
    case 'C':
      if (payment.credit_kind == 'E') return method == '5' ? expense_credit_5 : expense_credit;
      return method == '4' || method == '5' ? advance_credit_4_5 : advance_credit;
    default: return receipt[method - '1'];
  }
}

constexpr std::array<int, kCategoryCount> kAmountDue{kFeesDue, kExpensesDue, kAdvancesDue, kFinanceDue};
constexpr std::array<int, kCategoryCount> kTaxDue{kFeeTaxDue, kExpenseTaxDue, kAdvanceTaxDue, -1};

// What a payment could still take from category c of an entry (negative amounts count 0).
double open_amount(const WorkEntry& e, Category c) {
  if (c == kFinance) return e.due[kFinanceDue];
  return std::max(e.due[kAmountDue[c]], 0.0) + std::max(e.due[kTaxDue[c]], 0.0);
}

// A ÷ (1 + rate) rounded half up, with the rate taken as the decimal it was written as
// (0.12, not the binary fraction nearest to it): a quotient of exactly half a cent, such as
// 14 ÷ 1.12 = 12.5, rounds up as on paper, where the binary 1.12 would make it 12.4999….
double untaxed_share(double amount, double rate) {
  const double binary = std::floor(amount / (1 + rate) + 0.5);
  if (amount < 0 || amount != std::floor(amount) || amount > 0x1p53 || !(rate >= 0 && rate < 1e6)) return binary;
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, rate, std::chars_format::fixed);
  if (error != std::errc{}) return binary;
  // rate = digits / scale
  unsigned __int128 digits = 0, scale = 1;
  int decimals = -1;
  for (const char* c = text; c != end; ++c) {
    if (*c == '.') {
      decimals = 0;
      continue;
    }
    digits = digits * 10 + static_cast<unsigned>(*c - '0');
    if (decimals >= 0) {
      if (++decimals > 18) return binary;
      scale *= 10;
    }
  }
  // floor(A × scale ÷ (scale + digits) + 1/2), in whole numbers.
  const unsigned __int128 divisor = scale + digits;
  const unsigned __int128 a = static_cast<unsigned __int128>(amount);
  return static_cast<double>((2 * a * scale + divisor) / (2 * divisor));
}

class Application {
 public:
  Application(std::vector<WorkEntry>& entries, char method, const std::array<double, 3>& tax_rates)
      : e_(entries),
        method_(effective_method(method)),
        tax_rates_(tax_rates),
        open_(kCategoryCount, OpenIndices(e_.size())) {
    for (std::size_t i = e_.size(); i-- > 0;) {
      for (int c = 0; c < kCategoryCount; ++c)
        if (!is_open(i, static_cast<Category>(c))) open_[c].close(i);
      if (e_[i].is_target() && e_[i].stmt_no == std::floor(e_[i].stmt_no))
        first_with_stmt_no_[static_cast<long long>(e_[i].stmt_no)] = i;
    }
  }

  // The payment's money is its `unapplied`, or a converted entry's finance credit.
  AppliedAmounts apply(WorkEntry& payment) {
    const int money = payment.converted ? kFinanceDue : kUnapplied;
    double amount = payment.converted ? -payment.due[kFinanceDue] : payment.due[kUnapplied];
    applied_ = {};
    const Rule& rule = rule_for(payment, method_);
    if (payment.reference > 0) {
      auto found = first_with_stmt_no_.find(static_cast<long long>(payment.reference));
      if (found != first_with_stmt_no_.end())
        for (const Pass& pass : rule)
          for (Category c : pass) apply_category(found->second, c, amount, payment.entry_date);
    }
    for (const Pass& pass : rule) run_pass(pass, amount, payment.entry_date);
    payment.touch(money);
    payment.due[money] = payment.converted ? -amount : amount;
    return applied_;
  }

 private:
  bool is_open(std::size_t i, Category c) const { return e_[i].is_target() && open_amount(e_[i], c) >= 1; }

  std::size_t next_target(const Pass& pass, std::size_t from) {
    std::size_t next = e_.size();
    for (Category c : pass) next = std::min(next, open_[c].next(from));
    return next;
  }

  // Every target in turn receives the pass's categories until the money is spent; the
  // targets with nothing due in them are passed over, as a payment step would leave them.
  void run_pass(const Pass& pass, double& amount, const DateText& date) {
    for (std::size_t i = next_target(pass, 0); i < e_.size() && amount >= 1; i = next_target(pass, i + 1))
      for (Category c : pass) apply_category(i, c, amount, date);
  }

  void apply_category(std::size_t i, Category c, double& amount, const DateText& date) {
    WorkEntry& target = e_[i];
    double paid = 0;
    if (c == kFinance) {
      double& finance = target.due[kFinanceDue];
      if (amount < 1 || finance < 1) return;
      paid = finance > amount ? amount : finance;
      finance -= paid;
      amount -= paid;
      target.touch(kFinanceDue);
      applied_.finance += paid;
    } else {
      double& due = target.due[kAmountDue[c]];
      double& tax_due = target.due[kTaxDue[c]];
      double d = std::max(due, 0.0), t = std::max(tax_due, 0.0);
      if (amount < 1 || d + t < 1) return;
      double a, tax;
      if (d + t > amount) {  // part payment: the tax its share of the amount, then the charge
        tax = std::min(amount - untaxed_share(amount, tax_rates_[c]), t);
        a = std::min(amount - tax, d);
        amount -= tax + a;
      } else {
        a = d;
        tax = t;
        amount -= d + t;
      }
      due -= a;
      tax_due = stored_due(kTaxDue[c], tax_due - tax);
      paid = a + tax;
      target.touch(kAmountDue[c]);
      target.touch(kTaxDue[c]);
      record_applied(c, target.progress, a, tax);
    }
    if (!is_open(i, c)) open_[c].close(i);
    if (paid > 0) {
      target.changed |= WorkEntry::kPaidChanged;
      target.paid_amount = std::floor((target.paid_date == date ? target.paid_amount + paid : paid) + 0.5);
      target.paid_date = date;
    }
  }

  void record_applied(Category c, bool progress, double amount, double tax) {
    switch (c) {
      case kFees:
        (progress ? applied_.progress_fees : applied_.fees) += amount;
        applied_.fee_tax += tax;
        break;
      case kExpenses:
        applied_.expenses += amount;
        applied_.expense_tax += tax;
        break;
      case kAdvances:
        applied_.advances += amount;
        applied_.advance_tax += tax;
        break;
      case kFinance: break;
    }
  }

  std::vector<WorkEntry>& e_;
  AppliedAmounts applied_;
  char method_;
  std::array<double, 3> tax_rates_;
  std::vector<OpenIndices> open_;
  std::unordered_map<long long, std::size_t> first_with_stmt_no_;
};

bool aging_payment(const WorkEntry& e) {
  return e.payment && (e.status == 'W' || e.status == 'P') && e.due[kUnapplied] != 0;
}

bool posting_payment(const WorkEntry& e) {
  return e.converted || (e.payment && e.status == 'P' && (e.entry_type == 'R' || e.entry_type == 'F' || e.entry_type == 'C') &&
                         (e.due[kUnapplied] != 0 || e.fees_billed != 0));
}

bool posting_counted(const WorkEntry& e) {
  return posting_payment(e) && (e.converted || e.due[kUnapplied] > 0 || e.fees_billed > 0);
}

// A posted billing entry that netting left holding nothing but a finance credit.
bool only_finance_credit(const WorkEntry& e) {
  if (!e.is_target() || !(e.due[kFinanceDue] < 0)) return false;
  for (int k = 0; k < kFinanceDue; ++k)
    if (e.due[k] != 0) return false;
  return true;
}

void become_receipt(WorkEntry& e) {
  e.payment = true;
  e.converted = true;
  e.entry_type = 'R';
  e.status = 'P';
  e.reference = 0;
  e.fees_billed = 0;
  e.changed |= WorkEntry::kReceiptChanged;
}

}  // namespace

const LedgerRules& aging_rules() {
  static const LedgerRules rules{aging_payment, aging_payment, false};
  return rules;
}

const LedgerRules& posting_rules() {
  static const LedgerRules rules{posting_payment, posting_counted, true};
  return rules;
}

char effective_method(char alloc_method) { return alloc_method >= '1' && alloc_method <= '5' ? alloc_method : '1'; }

double tax_rate_of(const TaxRates& tax_rates, const std::string& code) {
  if (code.size() != 1 || code[0] < '0' || code[0] > '9') return 0;
  return tax_rates[static_cast<std::size_t>(code[0] - '0')];
}

void apply_payments(std::vector<WorkEntry>& entries, char method, const std::array<double, 3>& tax_rates,
                    const LedgerRules& rules, const PaymentApplied& applied) {
  if (rules.finance_credits_become_receipts)
    for (WorkEntry& e : entries)
      if (only_finance_credit(e)) become_receipt(e);
  if (std::none_of(entries.begin(), entries.end(), rules.counted)) return;
  Application application(entries, method, tax_rates);
  // The scan restarted after the last referenced payment takes every payment with money
  // left, so a referenced one with a remainder is applied once more.
  for (bool referenced_only : {true, false})
    for (WorkEntry& e : entries)
      if (rules.taken(e) && (e.reference > 0 || !referenced_only)) {
        const AppliedAmounts paid = application.apply(e);
        if (applied) applied(e, paid);
      }
}

}  // namespace bw
