// post_client: one client's final statement turned into history.
#pragma once

#include "data/client_file.h"
#include "update/posting_files.h"
#include "update/posting_settings.h"

namespace bw {

// The run's state that every client's posting adds to.
struct PostingRun {
  PostingFiles& files;
  const PostingSettings& settings;
  double posted_count = 0;  // transactions marked posted, kept across runs in the log
};

// Posts the client at `client_record` (its `update_status` holds the statement's date):
// its payments and statement become ledger entries, credits are netted and payments
// applied on its ledger chain, the billed transactions are archived and marked posted,
// timekeepers and categories are credited, and the client is stamped "UPDATE".
void post_client(PostingRun& run, long long client_record);
// The same for the client just read from that record, which is left as it was written.
void post_client(PostingRun& run, long long client_record, Client& client);

}  // namespace bw
