// The statement layouts of the demo clients beyond their fees: cost formats, invoice and
// statement style, aging summaries and past-due messages, a combined client and a summary
// client, and cost credits, so that a run shows every kind of statement.
#include <string>

#include "data/expense_file.h"
#include "tools/demo_parts.h"

namespace bw::demo {

namespace {
struct CostLayout {
  const char *expense, *advance;
};
// Expense and advance formats, matter by matter in turn.
constexpr CostLayout kCostLayouts[] = {{"Y", "Y"}, {"S", "X"}, {"X", "S"}, {"Y", "S"}, {"S", "Y"}, {"Y", "N"}};

// The clients whose matters print as one combined statement, and the one whose matters
// get a summary (cover) statement.
constexpr int kCombinedClient = 104;
constexpr int kSummaryClient = 149;
}  // namespace

void vary_statement_layout(int index, Client& client) {
  const CostLayout& layout = kCostLayouts[static_cast<std::size_t>(index) % std::size(kCostLayouts)];
  client.fmt_expense = layout.expense;
  client.fmt_advance = layout.advance;
  client.opt_past_due_msg = index % 3 == 0 ? "Y" : "S";
  if (index % 7 == 5) client.opt_invoice = "I";
  const int part = static_cast<int>(client.client_no / 1000);
  if (part == kCombinedClient) client.opt_combine = "Y";
  if (part == kSummaryClient) client.opt_cover = "Y";
}

void add_cost_variety(int index, std::vector<ExpenseTransaction>& costs) {
  if (costs.empty()) return;
  const ExpenseTransaction first = costs.front();
  // A refund of part of an expense: a credit after the charges.
  if (index % 4 == 3) {
    ExpenseTransaction refund = first;
    refund.tr_date = "12" + first.tr_date.substr(2, 2) + "26";
    refund.amount = -1500;
    refund.cost = 0;
    costs.push_back(refund);
  }
  // A finance charge forgiven: a credit of its own kind, counted with the other credits.
  if (index % 6 == 2) {
    ExpenseTransaction waived = first;
    waived.tr_type = "9";
    waived.tax_code = "0";
    waived.amount = -750;
    waived.cost = 0;
    costs.push_back(waived);
  }
}

}  // namespace bw::demo
