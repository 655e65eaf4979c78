// Painting the past-due and activity displays of screen 2.
#include "client/account_display.h"

#include <cmath>
#include <string>

#include "shared/dates.h"
#include "shared/numeric_display.h"
#include "shared/prompts.h"

namespace bw {

namespace {

// Paints the two alternate displays on rows 18-21 of screen 2 from figures that are already worked
// out; it reads no file and changes no figure. Both displays first blank the four rows, because
// each one leaves gaps where the other has text. Amounts arrive as doubles counting cents, are
// rounded to whole units by one helper and are formatted with two decimals.
constexpr int kFirstRow = 18, kLastRow = 21;
constexpr int kBucketColumn = 7, kBucketWidth = 12;

void clear_display(Screen& screen) {
  for (int row = kFirstRow; row <= kLastRow; ++row) blank_row(screen, row);
}

long long cents(double value) { return std::llround(value); }

std::string date_text(const std::string& mmddyy) { return DateParts::from_mmddyy(mmddyy).display(); }

}  // namespace

const char* account_view_hint(AccountView next) {
  return next == AccountView::PastDue ? "F2-Display PAST DUE INFORMATION, " : "F2-Display ACTIVITY SINCE LAST STATEMENT, ";
}

void show_past_due(Screen& screen, const AccountFigures& figures, const std::array<int, 6>& aging_limits) {
  clear_display(screen);
  int highest = 0;  // the last limit in use; the bucket after it holds everything older
  for (int k = 1; k <= 5; ++k)
    if (aging_limits[static_cast<std::size_t>(k)] > 0) highest = k;
  show_prompt(screen, 19, 1, "FEES:");
  show_prompt(screen, 20, 1, "COSTS:");
  show_prompt(screen, 21, 1, "TOTAL:");
  int lower = 0;
  // With limits 30, 60 and 90 in elements 1-3, highest is 3 and the loop paints "0-30", "31-60",
  // "61-90" and "91+" at columns 7, 19, 31 and 43. With no limit in use the single bucket is "0+".
  for (int b = 1; b <= highest + 1; ++b) {
    const int column = kBucketColumn + kBucketWidth * (b - 1);
    const bool last = b == highest + 1;
    const int limit = last ? 0 : aging_limits[static_cast<std::size_t>(b)];
    if (!last && limit <= 0) continue;  // an unused limit's bucket stays blank
    const std::string range = last ? std::to_string(lower) + "+" : std::to_string(lower) + "-" + std::to_string(limit);
    show_prompt(screen, 18, column, fit_right(range, kBucketWidth));
    const auto& cells = figures.aging_grid[static_cast<std::size_t>(b - 1)];
    // Finance charges, the fourth cell, go into neither row, so the totals here need not add up to
    // the previous balance, which also counts finance charges and taxes.
    const double fees = cells[0], costs = cells[1] + cells[2];
    const FieldSize size{kBucketWidth, 2};
    show_prompt(screen, 19, column, format_units(cents(fees), size));
    show_prompt(screen, 20, column, format_units(cents(costs), size));
    show_prompt(screen, 21, column, format_units(cents(fees + costs), size));
    lower = limit + 1;
  }
}

void show_activity(Screen& screen, const AccountFigures& figures, bool warning) {
  clear_display(screen);
  // The literal text MMDDYY marks an account without a statement, so it is caught before it would
  // be parsed as a date.
  const std::string since = figures.last_statement_date == "MMDDYY" ? "(NO STMT)" : date_text(figures.last_statement_date);
  show_prompt(screen, 18, 15, "*** ACTIVITY SINCE LAST STATEMENT ON " + since + " ***");
  show_prompt(screen, 19, 1, "FEES:");
  show_prompt(screen, 19, 31, "EXPS/ADVS:");
  show_prompt(screen, 19, 60, "TOTAL:");
  show_prompt(screen, 20, 1, "PREV. BALANCE:");
  show_prompt(screen, 20, 31, "PAYMENTS:");
  show_prompt(screen, 20, 58, "BAL DUE:");
  show_prompt(screen, 21, 1, "LAST ACTIVITY:");
  show_prompt(screen, 21, 31, "PAYMENT DATE:");
  show_prompt(screen, 21, 57, "CURR BAL:");

  const Colour blinking{screen.settings().normal_colour + kBlinking, screen.settings().background_colour};
  auto amount = [&](int row, int column, double value) {
    const long long units = cents(value);
    const FieldSize size{11, 2};
    // The test uses the rounded units, so an amount that prints as zero does not blink even in a
    // warning.
    if (warning && units != 0)
      screen.console().put_text(row, column, format_picture(units, {.size = size}), blinking);
    else
      show_prompt(screen, row, column, format_units(units, size));
  };
  const UnbilledActivity& u = figures.unbilled;
  const double total = u.fees + u.costs;
  const double previous = figures.previous_balance();
  // For example, 50000 previous, 20000 paid and 15000 unbilled give a balance due of 30000 and a
  // current balance of 45000, that is 450.00.
  const double balance_due = previous - u.payments;
  amount(19, 16, u.fees);
  amount(19, 42, u.costs);
  amount(19, 67, total);
  amount(20, 16, previous);
  amount(20, 42, u.payments);
  amount(20, 67, balance_due);
  amount(21, 67, total + balance_due);
  show_prompt(screen, 20, 78, u.pending ? "*" : " ");
  if (!u.last_activity_date.empty()) show_prompt(screen, 21, 19, date_text(u.last_activity_date));
  if (!u.last_payment_date.empty()) show_prompt(screen, 21, 45, date_text(u.last_payment_date));
}

}  // namespace bw
