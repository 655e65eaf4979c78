// Payment application: rules by kind and method, references, passes and the part-payment tax split.
#include "aging/payment_application.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aging/open_indices.h"
#include "data/money.h"
#include "data/record.h"

namespace bw {

namespace {

using C = ChargeCategory;

// A short list kept in place: the categories of a pass, the passes of a rule.
template <class T, std::size_t N>
struct Few {
  std::size_t count = 0;
  std::array<T, N> items{};
  const T* begin() const { return items.data(); }
  const T* end() const { return items.data() + count; }
};
using Pass = Few<ChargeCategory, kCategoryCount>;
using Rule = Few<Pass, 4>;

constexpr Pass pass(C a) { return {1, {a}}; }
constexpr Pass pass(C a, C b) { return {2, {a, b}}; }
constexpr Pass pass(C a, C b, C c) { return {3, {a, b, c}}; }
constexpr Pass pass(C a, C b, C c, C d) { return {4, {a, b, c, d}}; }

// The passes of a payment: one for fee payments and credits, several for receipts.
const Rule& rule_for(const WorkEntry& payment, char method) {
  static constexpr Rule fee_payment{1, {pass(C::Finance, C::Fees)}};
  static constexpr Rule expense_credit{1, {pass(C::Finance, C::Expenses)}};
  static constexpr Rule expense_credit_5{1, {pass(C::Expenses, C::Finance)}};
  static constexpr Rule advance_credit{1, {pass(C::Finance, C::Advances)}};
  static constexpr Rule advance_credit_4_5{1, {pass(C::Advances, C::Finance)}};
  static constexpr Rule receipt[5] = {
      {1, {pass(C::Finance, C::Advances, C::Expenses, C::Fees)}},
      {2, {pass(C::Finance, C::Advances, C::Expenses), pass(C::Fees)}},
      {3, {pass(C::Finance, C::Advances), pass(C::Expenses), pass(C::Fees)}},
      {3, {pass(C::Advances, C::Finance), pass(C::Expenses), pass(C::Fees)}},
      {4, {pass(C::Advances), pass(C::Expenses), pass(C::Finance), pass(C::Fees)}},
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
double open_amount(const WorkEntry& e, ChargeCategory c) {
  if (c == C::Finance) return e.due[kFinanceDue];
  return std::max(e.due[kAmountDue[index(c)]], 0.0) + std::max(e.due[kTaxDue[index(c)]], 0.0);
}

// The open targets of each category and the statement index, kept from one application to
// the next: a report that ages client after client makes this room once.
struct ApplicationRoom {
  std::array<OpenIndices, kCategoryCount> open;
  std::vector<std::pair<long long, std::size_t>> with_stmt_no;  // statement number and target, in order
  std::vector<WorkEntry*> payments;
};

ApplicationRoom& application_room() {
  thread_local ApplicationRoom room;
  return room;
}

class Application {
 public:
  Application(std::vector<WorkEntry>& entries, char method, const std::array<TaxRate, 3>& tax_rates)
      : e_(entries), method_(effective_method(method)), tax_rates_(tax_rates) {
    for (OpenIndices& open : open_) open.reset(e_.size());
    with_stmt_no_.clear();
    for (std::size_t i = 0; i < e_.size(); ++i) {
      const bool target = e_[i].is_target();
      for (int c = 0; c < kCategoryCount; ++c)
        if (!target || !(open_amount(e_[i], static_cast<ChargeCategory>(c)) >= 1))
          open_[static_cast<std::size_t>(c)].close(i);
    }
  }

  // The payment's money is its `unapplied`, or a converted entry's finance credit.
  AppliedAmounts apply(WorkEntry& payment) {
    const int money = payment.converted ? kFinanceDue : kUnapplied;
    double amount = payment.converted ? -payment.due[kFinanceDue] : payment.due[kUnapplied];
    applied_ = {};
    const Rule& rule = rule_for(payment, method_);
    if (payment.reference > 0) {
      // The first target that carries the statement number.
      const long long reference = static_cast<long long>(payment.reference);
      const auto& numbered = targets_by_stmt_no();
      auto found = std::lower_bound(numbered.begin(), numbered.end(), std::pair{reference, std::size_t{0}});
      if (found != numbered.end() && found->first == reference)
        for (const Pass& pass : rule)
          for (ChargeCategory c : pass) apply_category(found->second, c, amount, payment.entry_date);
    }
    // A category step takes nothing below one cent: the passes end with the money.
    for (const Pass& pass : rule) {
      if (amount < 1) break;
      run_pass(pass, amount, payment.entry_date);
    }
    payment.touch(money);
    payment.due[money] = payment.converted ? 0.0 - amount : amount;  // never a negative zero
    return applied_;
  }

 private:
  // Made when the first payment with a reference asks: the targets are the same throughout.
  const std::vector<std::pair<long long, std::size_t>>& targets_by_stmt_no() {
    if (by_stmt_no_made_) return with_stmt_no_;
    by_stmt_no_made_ = true;
    with_stmt_no_.reserve(e_.size());
    for (std::size_t i = 0; i < e_.size(); ++i)
      if (e_[i].is_target() && e_[i].stmt_no == std::floor(e_[i].stmt_no))
        with_stmt_no_.emplace_back(static_cast<long long>(e_[i].stmt_no), i);
    // A ledger is posted statement after statement: the numbers are mostly in order already.
    if (!std::is_sorted(with_stmt_no_.begin(), with_stmt_no_.end()))
      std::sort(with_stmt_no_.begin(), with_stmt_no_.end());
    return with_stmt_no_;
  }

  bool is_open(std::size_t i, ChargeCategory c) const { return e_[i].is_target() && open_amount(e_[i], c) >= 1; }

  std::size_t next_target(const Pass& pass, std::size_t from) {
    std::size_t next = e_.size();
    for (ChargeCategory c : pass) next = std::min(next, open_[index(c)].next(from));
    return next;
  }

  // Every target in turn receives the pass's categories until the money is spent; the
  // targets with nothing due in them are passed over, as a payment step would leave them.
  void run_pass(const Pass& pass, double& amount, const DateText& date) {
    for (std::size_t i = next_target(pass, 0); i < e_.size() && amount >= 1; i = next_target(pass, i + 1))
      for (ChargeCategory c : pass) {
        if (amount < 1) break;
        apply_category(i, c, amount, date);
      }
  }

  void apply_category(std::size_t i, ChargeCategory c, double& amount, const DateText& date) {
    switch (c) {  // each category's fields fixed where it is applied
      case C::Fees: return apply_to<C::Fees>(i, amount, date);
      case C::Expenses: return apply_to<C::Expenses>(i, amount, date);
      case C::Advances: return apply_to<C::Advances>(i, amount, date);
      case C::Finance: return apply_to<C::Finance>(i, amount, date);
    }
  }

  template <ChargeCategory c>
  void apply_to(std::size_t i, double& amount, const DateText& date) {
    WorkEntry& target = e_[i];
    double paid = 0;
    if constexpr (c == C::Finance) {
      double& finance = target.due[kFinanceDue];
      if (amount < 1 || finance < 1) return;
      paid = finance > amount ? amount : finance;
      finance -= paid;
      amount -= paid;
      target.touch(kFinanceDue);
      applied_.finance += paid;
    } else {
      double& due = target.due[kAmountDue[index(c)]];
      double& tax_due = target.due[kTaxDue[index(c)]];
      double d = std::max(due, 0.0), t = std::max(tax_due, 0.0);
      if (amount < 1 || d + t < 1) return;
      double a, tax;
      if (d + t > amount) {  // part payment: the tax its share of the amount, then the charge
        const TaxSplit split = split_part_payment(Money::from_stored(amount), Money::from_stored(d),
                                                  Money::from_stored(t), tax_rates_[index(c)]);
        a = split.charge.stored();
        tax = split.tax.stored();
        amount -= tax + a;
      } else {
        a = d;
        tax = t;
        amount -= d + t;
      }
      due -= a;
      if (tax != 0) tax_due = stored_due(kTaxDue[index(c)], tax_due - tax);  // a single as stored
      paid = a + tax;
      target.touch(kAmountDue[index(c)]);
      target.touch(kTaxDue[index(c)]);
      record_applied(c, target.progress, a, tax);
    }
    if (!is_open(i, c)) open_[index(c)].close(i);
    if (paid > 0) {
      target.changed |= WorkEntry::kPaidChanged;
      target.paid_amount = round_half_up(target.paid_date == date ? target.paid_amount + paid : paid);
      target.paid_date = date;
    }
  }

  void record_applied(ChargeCategory c, bool progress, double amount, double tax) {
    switch (c) {
      case ChargeCategory::Fees:
        (progress ? applied_.progress_fees : applied_.fees) += amount;
        applied_.fee_tax += tax;
        break;
      case ChargeCategory::Expenses:
        applied_.expenses += amount;
        applied_.expense_tax += tax;
        break;
      case ChargeCategory::Advances:
        applied_.advances += amount;
        applied_.advance_tax += tax;
        break;
      case ChargeCategory::Finance: break;
    }
  }

  std::vector<WorkEntry>& e_;
  AppliedAmounts applied_;
  char method_;
  std::array<TaxRate, 3> tax_rates_;
  std::array<OpenIndices, kCategoryCount>& open_ = application_room().open;
  std::vector<std::pair<long long, std::size_t>>& with_stmt_no_ = application_room().with_stmt_no;
  bool by_stmt_no_made_ = false;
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

TaxRate tax_rate_of(const TaxRates& tax_rates, const std::string& code) {
  if (code.size() != 1 || code[0] < '0' || code[0] > '9') return TaxRate{};
  return TaxRate::of(tax_rates[static_cast<std::size_t>(code[0] - '0')]);
}

void apply_payments(std::vector<WorkEntry>& entries, char method, const std::array<TaxRate, 3>& tax_rates,
                    const LedgerRules& rules, const PaymentApplied& applied) {
  if (rules.finance_credits_become_receipts)
    for (WorkEntry& e : entries)
      if (only_finance_credit(e)) become_receipt(e);
  // Both rules take payments only (a receipt of a finance credit is one), and applying
  // them changes no entry into or out of one: the scans look at the payments alone.
  std::vector<WorkEntry*>& payments = application_room().payments;
  payments.clear();
  for (WorkEntry& e : entries)
    if (e.payment) payments.push_back(&e);
  if (std::none_of(payments.begin(), payments.end(), [&](const WorkEntry* e) { return rules.counted(*e); })) return;
  Application application(entries, method, tax_rates);
  // The scan restarted after the last referenced payment takes every payment with money
  // left, so a referenced one with a remainder is applied once more.
  for (bool referenced_only : {true, false})
    for (WorkEntry* e : payments)
      if ((e->reference > 0 || !referenced_only) && rules.taken(*e)) {
        const AppliedAmounts paid = application.apply(*e);
        if (applied) applied(*e, paid);
      }
}

}  // namespace bw
