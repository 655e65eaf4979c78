// Deleting a client: every record of its chains marked, its special rates and bill-to
// record cleared, the client off both chains and indexes with primary timekeeper "000".
#pragma once

#include "data/client_chains.h"
#include "data/record_file.h"

namespace bw {

// The files a deletion marks.
struct DeletionFiles {
  ClientFiles& clients;
  RecordFile& fee;
  RecordFile& exp;
  RecordFile& pymt;
  RecordFile& ledger;
  RecordFile& billto;
  RecordFile* special_rates = nullptr;  // k7clrate.dta when special rates are in use
};

// Deletes the client at `record` inside the update lock the caller holds: it leaves both
// chains and indexes; its fees and expenses get status "D" and the deleted flag "Y", its
// producer records the code "D  ", its ledger entries status "D"; its special rates are
// blanked and the first line of its bill-to record becomes "DELETE"; its record is written
// with the data bytes of `shown` (the client as the screens hold it, with the search name
// it is filed under) and primary timekeeper "000". Every chain and link is checked before
// the first write: a damaged one raises IoError(kErrBrokenChain) with the files as they were.
void delete_client(DeletionFiles& files, long long record, const Client& shown);

}  // namespace bw
