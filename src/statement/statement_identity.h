// How a client is named and numbered on its statement: the name line, the city line and
// the client-number text of the heading.
#pragma once

#include <string>

#include "data/client_file.h"
#include "data/client_number.h"
#include "statement/statement_run.h"

namespace bw {

// A name written "last/first" as "first last" (the text after the first "/" up to its last
// non-blank, a blank, the text before the "/"); a name without "/" as it is. Trailing
// blanks dropped.
std::string statement_name_line(const std::string& name);
// "city, state zip": the city up to its last non-blank and ", " when the city is not
// blank, then the state, a blank and the zip.
std::string statement_city_line(const Client& client);
// The client number right-aligned in 12 characters; with m matter digits, characters 2 to
// 12 − m, "-" and the last m (1001 in format 7.3 gives "       1-001").
std::string statement_client_no_text(double client_no, ClientNumberFormat format);

// The identity of the client's statement from its record (the bill-to address is the
// driver's to put in).
StatementIdentity statement_identity(const Client& client, ClientNumberFormat format);

// The client group of a client-number text: its number before the "-", 0 when negative.
// All matters of one client share it.
double client_group(const std::string& client_no_text);

// Whether this print of the client's statement is addressed to its bill-to party: the
// client has a bill-to record and its option is "Y", or "D" on the duplicate
// (`copy_number` 1).
bool bills_to_party(const Client& client, int copy_number);
// The bill-to record of the client from k7billto.dta (a record past the end of the file, or
// a missing file, reads as blank lines; a `billto_rec` that is no record number raises
// IoError(kErrBrokenChain)) in place of its address: line 1 the name line, the contact
// blanked, lines 2-4 the address lines and line 5 the city line.
void address_to_bill_to(const std::string& billto_path, StatementIdentity& statement, Client& client);

}  // namespace bw
