// The rate a fee entry is offered and the amount it is worth.
#pragma once

#include "data/client_file.h"

namespace bw {

// The rate (cents an hour) offered for a timekeeper of level `level` (1-9; anything else
// has none) working for `client`: the client's rate for that level when its level mode is
// "R" and the rate is not 0; else the client's hourly rate, unless its rate code is 0 (the
// field then holds a flat amount, not a rate); else 0: there is none, the operator types it.
double offered_rate(const Client& client, int level);

// Whether the client bills a flat amount (rate code 0) rather than its time.
bool bills_flat_amount(const Client& client);

// What an entry of `units` hundredths of an hour at `rate` cents an hour is worth: hours x
// rate rounded to the cent, or the client's flat amount when it bills one.
double fee_amount(const Client& client, double units, double rate);

}  // namespace bw
