// The fee transactions k7fee.dta: one 74-byte record per time or fee entry, chained per client.
#pragma once

#include <string>
#include <vector>

#include "data/client_file.h"
#include "data/layout.h"
#include "data/linked_records.h"
#include "data/record_file.h"

namespace bw {

struct FeeTransaction {
  static constexpr int kLength = 74;
  static constexpr int kNextOffset = 52;  // `next_fee`
  Record raw{kLength};

  double client_no = 0;
  std::string tk_no;       // N, 3: record in k7empl.dta
  std::string tr_date;     // Y, MMDDYY
  std::string bill_flag;   // "1" no charge, "2" printed not billed, "3" billed not printed
  std::string fee_mark18;  // the fee-entry program's; only copied to the archive
  std::string tcode;       // N, 3
  std::string entry_kind;  // N, 1: "4" description only, "5" summary line, "6" progress billing
  double units = 0;        // hundredths of an hour
  double amount = 0;       // cents
  std::string fee_status;  // "P" open, "U" on a final statement, "S" continuation, "D" deleted, "H" held
  std::string tax_code;    // N, 1
  double rate = 0;         // the timekeeper's standard hourly rate in cents
  std::string category;    // N, 3
  double next_fee = 0;     // next fee of the same client, 0 = last
  double desc_first = 0;   // first line in k7fdesc1.dta; 0 = the transaction code's description
  std::string fee_deleted;  // "Y" when deleted together with its client
  std::string fee_mark73;   // the fee-entry program's; only copied to the archive

  static const Layout<FeeTransaction>& layout();
};

FeeTransaction read_fee(const RecordFile& file, long long record);
void write_fee(RecordFile& file, long long record, const FeeTransaction& fee);

// The client's fees from `fee_first` along `next_fee`, in the order they were entered.
std::vector<Linked<FeeTransaction>> walk_fee_chain(const RecordFile& file, const Client& client);

}  // namespace bw
