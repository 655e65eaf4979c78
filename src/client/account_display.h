// The two account displays of screen 2 (rows 18-21) that F2 alternates: what is past due
// by age, and the activity since the last statement.
#pragma once

#include <array>

#include "client/account_figures.h"
#include "shared/screen.h"

namespace bw {

inline constexpr const char* kAccountNotice = "Depress F2 to retrieve and display A/R information.";

enum class AccountView { PastDue, Activity };

// The hint line's part for F2 when `next` is the display the key shows next.
const char* account_view_hint(AccountView next);

// Row 18 the age buckets of `aging_limits` (elements 1-5, 0 = not used), "0-30" up to the
// highest limit used and "91+" after it; rows 19-21 the fees, costs (expenses and
// advances) and their total in each bucket, 12 columns from column 7.
void show_past_due(Screen& screen, const AccountFigures& figures, const std::array<int, 6>& aging_limits);

// The unbilled fees and costs, the previous balance, the unposted payments, the balances
// and the latest dates. `warning`: every amount that is not 0 blinks, so that a client about
// to be deleted shows that it still has activity or a balance.
void show_activity(Screen& screen, const AccountFigures& figures, bool warning);

}  // namespace bw
