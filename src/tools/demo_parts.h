// The pieces of the demo installation, written in order by write_demo_installation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/client_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/file_names.h"
#include "data/layout.h"
#include "data/record_file.h"
#include "shared/menu_common.h"
#include "tools/families.h"

namespace bw::demo {

// The demo's "today", the date its unbilled work runs up to.
inline constexpr const char* kToday = "121526";

// Timekeepers 1-5 with their standard hourly rates in cents.
inline constexpr int kTimekeepers = 5;
inline constexpr double kTimekeeperRates[kTimekeepers] = {32500, 25000, 22500, 17500, 9500};

struct Installation {
  MenuCommon settings;
  std::string data_prefix;  // the installation's data folder
  FileNames files;
};

// A record of `family` with its defaults, as a struct of that family's layout.
template <class R>
R blank(const char* family) {
  return decode<R>(find_family(family)->data.blank);
}

// A new file in place of any earlier one.
RecordFile fresh_file(const std::string& path, int record_length);

void write_reference_files(const Installation& demo);  // timekeepers, levels, categories, codes
void write_clients(const Installation& demo);          // clients, their work, history and producers
void write_trust_files(const Installation& demo);      // trust accounts of three clients

// The fee layout of the index-th matter: fee format, subtotals, paragraphs and recap in turn.
void vary_fee_layout(int index, Client& client);
// Writes description lines and returns the record of the first.
using DescribeFee = std::function<double(const std::vector<std::string>&)>;
// Fee entries that not every matter has, added to its unbilled `fees`: a long description
// of its own, a courtesy discount (a credit), a note ahead of the work.
void add_fee_variety(int index, std::vector<FeeTransaction>& fees, const DescribeFee& describe);

// The index-th matter's cost formats, invoice or statement style and past-due option; the
// matters of one client print as a combined statement, those of another get a summary
// statement.
void vary_statement_layout(int index, Client& client);
// Cost credits that not every matter has, added to its unbilled `costs` (the first is an
// expense): a refund, and a forgiven finance charge.
void add_cost_variety(int index, std::vector<ExpenseTransaction>& costs);

}  // namespace bw::demo
