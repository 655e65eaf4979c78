// The client screens' forms: each table row bound to its record field, with the appearance
// rules and the check of its field.
#pragma once

#include "client/client_checks.h"
#include "client/client_session.h"

namespace bw {

// Builds the four forms of `session` from the screen tables; a row bound to a field the
// record does not have (or not in that width) throws FormTableError.
void build_client_forms(ClientSession& session, ClientChecks& checks);

}  // namespace bw
