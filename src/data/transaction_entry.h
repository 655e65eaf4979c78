// Entering fee and cost transactions: a new one appended at the end of its file with its
// description lines and hung on the client's chain; an open one rewritten in place.
#pragma once

#include <string>
#include <vector>

#include "data/record_file.h"

namespace bw {

// The files one kind of transaction lives in: k7fee.dta with k7fdesc1.dta, or k7exp.dta
// with k7edesc1.dta, beside the client master.
struct EntryFiles {
  RecordFile& clients;
  RecordFile& transactions;
  RecordFile& descriptions;
};

// Every operation below is made inside update lock 1, which the caller holds, and reads
// again under it what it changes. R is FeeTransaction or ExpenseTransaction.

// Appends the lines (50 characters each) as one chain after the last record of the
// description file; returns its first record, 0 for no lines.
double append_description(RecordFile& descriptions, const std::vector<std::string>& lines);

// Appends `transaction` with `lines` as its description after the last record of its file
// and hangs it on the end of the chain of the client at `client_record`, whose chain head
// and tail are read again here. Returns the new record, or 0 (nothing written) when that
// record no longer holds the transaction's client or the client has been deleted.
template <class R>
long long append_transaction(EntryFiles files, long long client_record, R transaction,
                             const std::vector<std::string>& lines);

// Rewrites the transaction at `record`, read as `loaded`, with `edited` (a status "D"
// deletes it). `lines` are its new description lines when they changed (nullptr: the
// description stays). Returns false, writing nothing, when the file no longer holds
// `loaded` there: another station changed, deleted or billed it meanwhile. The chain link
// is the file's, so an entry appended behind it meanwhile stays on the chain.
template <class R>
bool rewrite_transaction(EntryFiles files, long long record, const R& loaded, R edited,
                         const std::vector<std::string>* lines);

}  // namespace bw
