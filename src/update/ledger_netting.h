// Netting and payment application on a client's ledger chain itself.
#pragma once

#include "data/client_file.h"
#include "update/posting_files.h"
#include "update/posting_settings.h"
#include "update/producer_credits.h"

namespace bw {

// The aging calculation's netting and payment application, run on the client's ledger
// chain with the posting's rules: entries in chain order, each entry that changed written
// back, and what each payment paid shared among the client's producers.
void net_and_apply(PostingFiles& files, const PostingSettings& settings, const Client& client,
                   ProducerTable& producers);

}  // namespace bw
