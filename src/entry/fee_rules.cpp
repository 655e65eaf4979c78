// The rate and amount rules of fee entry.
#include "entry/fee_rules.h"

#include "data/money.h"

namespace bw {

// Prices a fee entry; both rules turn on this test, because with rate code 0 hourly_rate holds a
// flat amount.
bool bills_flat_amount(const Client& client) { return client.rate_code == "0"; }

double offered_rate(const Client& client, int level) {
  if (client.level_mode == "R" && level >= 1 && level <= 9) {
    const double rate = client.level_rate[static_cast<std::size_t>(level - 1)];
    if (rate != 0) return rate;
  }
  return bills_flat_amount(client) ? 0 : client.hourly_rate;
}

double fee_amount(const Client& client, double units, double rate) {
  if (bills_flat_amount(client)) return client.hourly_rate;
  // 25 units at 15050 give 3762.5, which rounds to 3763.
  return round_half_up(units * rate / 100);
}

}  // namespace bw
