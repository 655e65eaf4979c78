// The account figures of the client on the screens: what it owes by kind and by age, and
// what has happened since its last statement.
#pragma once

#include <array>
#include <string>

#include "aging/client_aging.h"
#include "client/client_screens.h"
#include "data/client_file.h"
#include "data/file_names.h"
#include "data/record_file.h"
#include "shared/menu_common.h"

namespace bw {

// The client's transactions that no statement has billed yet.
struct UnbilledActivity {
  double fees = 0;      // cents
  double costs = 0;     // expenses and advances
  double payments = 0;  // payment transactions not yet posted
  std::string last_activity_date;  // MMDDYY of the latest fee or cost; empty when none
  std::string last_payment_date;   // MMDDYY of the latest payment; empty when none
  bool pending = false;  // some transaction stands on a final statement not yet posted ("U")
};

// Walks the client's cost chain in `exp` and its fee chain in `fee`. Deleted records and
// those flagged no charge ("1") or printed not billed ("2") count for nothing, and so do
// progress-billing fees ("6"); any record with status "U" sets the pending marker.
UnbilledActivity unbilled_activity(const RecordFile& fee, const RecordFile& exp, const Client& client);

struct AccountFigures {
  // Screen 2 fields 13-25, in their order.
  double fees_due = 0, expenses_due = 0, advances_due = 0, finance_due = 0;
  double fee_tax_due = 0, expense_tax_due = 0, advance_tax_due = 0;
  double billed_wip = 0, billed_wip_tax = 0;
  std::string last_statement_date = "MMDDYY";
  double excess_payments = 0;
  std::string last_payment_date = "MMDDYY";
  double last_payment_amount = 0;

  // Buckets 1-6 by fees, expenses, advances, finance charges.
  std::array<std::array<double, 4>, 6> aging_grid{};
  UnbilledActivity unbilled;

  // What the last statement left owing: the four due figures and the three taxes, less
  // the excess payments.
  double previous_balance() const;
  // The thirteen figures in the form of the screen 2 value slots (cents, dates MMDDYY).
  std::array<std::string, kBalanceFields> slots() const;
};

// The due figures net of the payments and credits not applied yet.
AccountFigures account_figures(const ClientAging& aging, const UnbilledActivity& unbilled);

// Works the figures out from the files: the unbilled sums, and the A/R calculation on the
// client's ledger aged as of today with the firm's limits and tax rates, in the station's
// scratch copy k7ledgNN.tmp.
AccountFigures fetch_account_figures(const Client& client, const MenuCommon& settings, const FileNames& names,
                                     const RecordFile& ledger);

}  // namespace bw
