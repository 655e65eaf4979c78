// The aging step: buckets by age, credits moved to older buckets and back, payments spread.
#include "aging/aging_spread.h"

#include <array>

#include "aging/aging_dates.h"

namespace bw {

namespace {

// Grid columns.
constexpr int kFeeColumn = 1, kExpenseColumn = 2, kAdvanceColumn = 3, kFinanceColumn = 4;

// Takes `money` from the positive cells of column j over buckets `from` to `to` (either
// direction); a negative sum makes the first positive cell larger and is used up.
void take(AgingGrid& grid, double& money, int j, int from, int to) {
  if (money == 0) return;
  int step = from > to ? -1 : 1;
  for (int b = from;; b += step) {
    double& cell = grid[b][j];
    if (cell > 0) {
      if (cell < money) {
        money -= cell;
        cell = 0;
      } else {
        cell -= money;
        money = 0;
        return;
      }
    }
    if (b == to) return;
  }
}

void take_oldest_first(AgingGrid& grid, double& money, std::initializer_list<int> columns) {
  for (int j : columns) take(grid, money, j, 6, 1);
}

// Money that no charge took stays as a credit in bucket 1 of the last column taken.
void book_leftover(AgingGrid& grid, double money, int column) {
  if (money != 0) grid[1][column] -= money;
}

void spread_receipts(AgingGrid& grid, double& money, char method) {
  if (money == 0) return;  // most clients: nothing to take
  // Columns taken bucket by bucket (oldest first, all of them in one bucket before the
  // next), then the rest, each over all buckets.
  struct Order {
    std::array<int, 4> columns;
    int by_bucket;  // the first this many
  };
  Order order{{kFinanceColumn, kAdvanceColumn, kExpenseColumn, kFeeColumn}, 4};
  switch (method) {
    case '5': order = {{kExpenseColumn, kAdvanceColumn, kFinanceColumn, kFeeColumn}, 0}; break;
    case '4': order = {{kAdvanceColumn, kFinanceColumn, kExpenseColumn, kFeeColumn}, 2}; break;
    case '3': order.by_bucket = 2; break;
    case '2': order.by_bucket = 3; break;
    default: break;
  }
  for (int b = 6; b >= 1; --b)
    for (int k = 0; k < order.by_bucket; ++k) take(grid, money, order.columns[static_cast<std::size_t>(k)], b, b);
  for (int k = order.by_bucket; k < 4; ++k) take(grid, money, order.columns[static_cast<std::size_t>(k)], 6, 1);
}

}  // namespace

void age_scratch(const ScratchCopy& scratch, const AgingInputs& in, AgingGrid& grid) {
  for (int b = 1; b <= 6; ++b)
    for (int j = 1; j <= 4; ++j) grid[b][j] = 0;
  if (scratch.entries.empty()) return;  // nothing owed and nothing paid: every bucket stays 0

  double receipts = 0, fee_payments = 0, expense_credits = 0, advance_credits = 0;
  for (const WorkEntry& e : scratch.entries) {
    const auto& d = e.due;
    if (e.payment) {
      double& sum = e.entry_type == 'R'   ? receipts
                    : e.entry_type == 'F' ? fee_payments
                    : e.credit_kind == 'E' ? expense_credits
                                           : advance_credits;
      sum += d[kUnapplied];
      continue;
    }
    double age = in.aging_day - aging_day_number_mmddyy(e.entry_date.view(), in.month_start_days);
    auto& bucket = grid[bucket_of_age(age, in.aging_limits)];
    bucket[kFeeColumn] += d[kFeesDue] + d[kFeeTaxDue];
    bucket[kExpenseColumn] += d[kExpensesDue] + d[kExpenseTaxDue];
    bucket[kAdvanceColumn] += d[kAdvancesDue] + d[kAdvanceTaxDue];
    bucket[kFinanceColumn] += d[kFinanceDue];
  }

  for (int i = 1; i <= 5; ++i) {
    if (in.aging_limits[i] == 0) continue;
    for (int j = 1; j <= 4; ++j)
      if (grid[i][j] < 0) {
        grid[i + 1][j] += grid[i][j];
        grid[i][j] = 0;
      }
  }
  for (int i = 6; i >= 2; --i)
    for (int j = 1; j <= 4; ++j)
      if (grid[i][j] < 0) {
        grid[1][j] += grid[i][j];
        grid[i][j] = 0;
      }

  take_oldest_first(grid, fee_payments, {kFinanceColumn, kFeeColumn});
  book_leftover(grid, fee_payments, kFeeColumn);
  bool expenses_first = in.method == '5';
  take_oldest_first(grid, expense_credits, {expenses_first ? kExpenseColumn : kFinanceColumn,
                                            expenses_first ? kFinanceColumn : kExpenseColumn});
  book_leftover(grid, expense_credits, expenses_first ? kFinanceColumn : kExpenseColumn);
  bool advances_first = in.method == '4' || in.method == '5';
  take_oldest_first(grid, advance_credits, {advances_first ? kAdvanceColumn : kFinanceColumn,
                                            advances_first ? kFinanceColumn : kAdvanceColumn});
  book_leftover(grid, advance_credits, advances_first ? kFinanceColumn : kAdvanceColumn);
  spread_receipts(grid, receipts, in.method);
  if (in.book_leftover_receipts) book_leftover(grid, receipts, kFeeColumn);
}

}  // namespace bw
