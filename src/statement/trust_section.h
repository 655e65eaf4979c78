// BWSTTRST: the trust balances of a client's statement, read from the trust files under
// the trust lock that the driver holds.
#pragma once

#include <string>

#include "statement/section_context.h"

namespace bw {

// For each trust account of the current client (`context.run.client`), in account-digit
// order under its label (statement texts 44-52): with `opt_trust` "S" one line with the
// balance at the statement date when it is more than a cent; otherwise the balance at the
// previous statement (`previous_statement`, MMDDYY, "MMDDYY" when there was none), every
// deposit and disbursement after it up to the statement date in date order, and the
// balance at the statement date. Transactions dated later are taken out of both balances;
// void, deleted and zero ones play no part. A client without trust accounts (or without
// trust files) gets no line at all. The trust files are only read. An operator abort at a
// page break or a key check ends the section at once.
void BWSTTRST(SectionContext& context, const std::string& previous_statement);

}  // namespace bw
