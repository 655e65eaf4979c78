// Monthly production by timekeeper and category, and production by code and by category.
#pragma once

#include "data/archive_file.h"
#include "data/money.h"
#include "update/posting_files.h"
#include "update/posting_settings.h"

namespace bw {

// A fee's value at the timekeeper's standard rate: rate × units ÷ 100, rounded.
double standard_value(const FeeItems& fee);

// Credits a posted fee (not a progress-billing fee) to its timekeeper's and its category's
// month: a billable fee to the month it was worked in (when that lies in the fiscal year)
// and to the reporting month's billed figures with its write-up or write-down
// `difference`; a no-charge fee to the month it was worked in. A billable fee also goes to
// production by code and by category when those are kept.
void credit_fee_production(PostingFiles& files, const PostingSettings& settings, const FeeItems& fee,
                           double difference);

}  // namespace bw
