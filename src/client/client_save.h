// Saving a client: the record with its chains and indexes, its bill-to record and export
// record, the duplicate warning, and copying changed fields to the client's other matters.
#pragma once

#include "client/client_session.h"

namespace bw {

// Gone: another station deleted the client being changed; nothing is written.
enum class SaveOutcome { Saved, Duplicate, Gone };

// Saves the client of the session (add or change) inside the update lock, which it takes:
// in multi-terminal mode the files are opened again first; a new number is checked
// against the number chain once more (Duplicate: another station added it meanwhile and
// nothing is written); the chains and indexes follow a new client or a changed search
// name; the record is read again and gets the data bytes of the screens; the bill-to
// record is appended or rewritten; the companion export record is appended.
SaveOutcome save_client(ClientSession& session);

// The warning that another station added the number first; waits for "OK" (or Esc).
void show_duplicate_warning(ClientSession& session);

// After a change of a client's first matter: the changed name and address fields are
// listed and, when the user agrees, copied to the client's other matters under the lock.
void offer_copy_to_other_matters(ClientSession& session);

}  // namespace bw
