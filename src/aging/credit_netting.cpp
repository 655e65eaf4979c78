// Credit netting over the scratch copy, one due amount at a time.
#include "aging/credit_netting.h"

#include <cstdint>
#include <vector>

#include "aging/open_indices.h"

namespace bw {

void net_credits(std::vector<WorkEntry>& e) {
  const std::size_t n = e.size();
  // The amounts are independent of each other: a credit of one only meets charges of the
  // same. A credit is never a charge, so the credits are found as the walk meets them, in
  // the amounts that hold any.
  std::uint32_t with_credits = 0;
  for (const WorkEntry& entry : e)
    if (entry.is_target())
      for (int k = 0; k < kDueCount; ++k)
        if (entry.due[k] < 0) with_credits |= 1u << k;
  // The open charges of one amount at a time, in room kept from call to call.
  thread_local OpenIndices charges;
  for (int k = 0; k < kDueCount; ++k) {
    if (!(with_credits & (1u << k))) continue;
    bool charges_set = false;
    for (std::size_t j = 0; j < n; ++j) {
      if (!(e[j].is_target() && e[j].due[k] < 0)) continue;
      if (!charges_set) {
        charges.reset(n);
        for (std::size_t i = 0; i < n; ++i)
          if (!(e[i].is_target() && e[i].due[k] > 0)) charges.close(i);
        charges_set = true;
      }
      auto absorb = [&](std::size_t i, double& credit) {
        double& charge = e[i].due[k];
        if (-credit > charge) {
          credit += charge;
          charge = 0;
        } else {
          charge = stored_due(k, charge + credit);
          credit = 0;
        }
        e[i].touch(k);
        if (!(charge > 0)) charges.close(i);
      };
      double credit = e[j].due[k];
      for (long long i = charges.previous(static_cast<long long>(j) - 1); i >= 0 && credit < 0;
           i = charges.previous(i - 1))
        absorb(static_cast<std::size_t>(i), credit);
      for (std::size_t i = charges.next(j + 1); i < n && credit < 0; i = charges.next(i + 1)) absorb(i, credit);
      e[j].due[k] = stored_due(k, credit);
      e[j].touch(k);
    }
  }
}

}  // namespace bw
