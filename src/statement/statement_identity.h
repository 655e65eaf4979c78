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

}  // namespace bw
