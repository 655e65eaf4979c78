// Generated ledgers and pending payments for the aging benchmark.
#include "support/aging_data.h"

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "data/ledger_file.h"
#include "data/record_file.h"
#include "support/client_generator.h"

namespace bw::bench {

namespace {

// Builds data directories in the system's temporary folder: one client with a ledger chain and
// pending payments, or many clients with a ledger chain each. Both builders fill a memory image of
// the ledger file entry by entry and write it with one write_run. Record 1 of that image holds the
// entry count, so entries start at record 2; links are record numbers stored as doubles, with 0
// where a chain ends. Ledger amounts come from a seeded generator, so reordering the draws changes
// the data. Removing the directory is left to the caller.
std::string temporary_directory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bwbench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Month and day advance together, and the day stops at 28 so that it exists in every month: i = 13
// gives 021425. Dates do not ascend along a chain: i = 11 gives 121225, i = 12 gives 011325.
std::string date_of(long long i) {
  int month = static_cast<int>(i % 12) + 1, day = static_cast<int>(i % 28) + 1;
  return right_aligned(month, 2, '0') + right_aligned(day, 2, '0') + "25";
}

double amount(std::mt19937& rng, int most) {
  return static_cast<double>(std::uniform_int_distribution<int>(1, most)(rng));
}

// Entry i of a chain: two statements to one payment, some with credits and references.
// The chain links are the caller's.
Record generated_entry(long long i, double client_no, std::mt19937& rng) {
  Record e = blank_ledger_entry();
  e.put_double(0, client_no);
  e.put_text(9, 6, date_of(i));
  // Two statements and the payment after them share a number: entries 0, 1 and 2 all get 0001. The
  // modulo keeps it to four digits, so entry 29997 gets 0000.
  e.put_text(15, 4, right_aligned((i / 3 + 1) % 10000, 4, '0'));
  if (i % 3 == 2) {  // a payment
    double paid = amount(rng, 4000);
    e.put_text(33, 2, i % 9 == 8 ? "CE" : "R ");
    // Every fourth payment refers to the group before its own: entry 5 is numbered 0002 and refers
    // to 0001.
    if (i % 12 == 5) e.put_text(41, 4, right_aligned((i / 3) % 10000, 4, '0'));
    e.put_double(89, paid);
    put_due(e, kUnapplied, paid);
  } else {
    double fees = amount(rng, 3000) * (i % 50 == 7 ? -1 : 1);
    put_due(e, kFeesDue, fees);
    // Rounds to a whole number, for negative fees too: -1234 gives -74.04, and the floor of -73.54
    // is -74.
    put_due(e, kFeeTaxDue, std::floor(fees * 0.06 + 0.5));
    put_due(e, kExpensesDue, amount(rng, 800));
    put_due(e, kAdvancesDue, i % 4 == 0 ? amount(rng, 500) : 0);
    put_due(e, kFinanceDue, i % 10 == 0 ? amount(rng, 90) : 0);
  }
  return e;
}

}  // namespace

AgingData make_aging_data(long long entries) {
  AgingData data{temporary_directory(), new_client_record(1, std::string(25, 'N'), "010125")};
  data.client.opt_alloc = "2";
  data.client.opt_fee_tax = "1";
  data.client.opt_exp_tax = "0";
  data.client.opt_adv_tax = "0";
  data.ledger_entries = entries;
  data.pending_payments = std::max(1LL, entries / 10);

  std::mt19937 rng(static_cast<unsigned>(entries));
  RecordFile ledger(data.dir + "/k7ledger.dta", kLedgerEntryLength);
  Record run(static_cast<int>((entries + 1) * kLedgerEntryLength), ' ');
  run.put_counter(0, entries);
  for (long long i = 0; i < entries; ++i) {
    Record e = generated_entry(i, 1, rng);
    // Entry i lies in record i + 2, so its neighbours are records i + 3 and i + 1.
    e.put_double(210, i + 1 < entries ? static_cast<double>(i + 3) : 0);
    e.put_double(218, i > 0 ? static_cast<double>(i + 1) : 0);
    std::copy(e.bytes().begin(), e.bytes().end(), run.data() + (i + 1) * kLedgerEntryLength);
  }
  ledger.write_run(1, run);
  data.client.ledger_first = entries > 0 ? 2 : 0;
  data.client.ledger_last = entries > 0 ? static_cast<double>(entries + 1) : 0;

  RecordFile exp(data.dir + "/k7exp.dta", 65);
  Record transactions(static_cast<int>(data.pending_payments * 65));
  for (long long i = 0; i < data.pending_payments; ++i) {
    Record t(65);
    t.put_double(0, 1);
    t.put_text(8, 6, date_of(i + 5));
    t.put_text(14, 5, "1    ");
    t.put_text(19, 1, i % 5 == 4 ? "2" : "1");
    t.put_double(20, amount(rng, 2500));
    t.put_text(28, 2, "P0");
    // This file has no header record: transaction i is record i + 1, and its link goes forward
    // only.
    t.put_double(30, i + 1 < data.pending_payments ? static_cast<double>(i + 2) : 0);
    t.put_text(50, 5, "N0000");
    std::copy(t.bytes().begin(), t.bytes().end(), transactions.data() + i * 65);
  }
  exp.write_run(1, transactions);
  data.client.exp_first = 1;
  data.client.exp_last = static_cast<double>(data.pending_payments);
  return data;
}

std::string make_report_directory(int clients, int entries_each, NumberOrder numbers) {
  const std::string dir = temporary_directory();
  const auto generated = write_client_files(dir + "/", clients, IndexFill::Full, 7, numbers);
  std::mt19937 rng(static_cast<unsigned>(clients));
  RecordFile master(dir + "/k7client.dta", Client::kLength);
  RecordFile ledger(dir + "/k7ledger.dta", kLedgerEntryLength);
  const long long entries = static_cast<long long>(clients) * entries_each;
  Record run(static_cast<int>((entries + 1) * kLedgerEntryLength), ' ');
  run.put_counter(0, entries);
  for (int c = 0; c < clients; ++c) {
    // With 3 entries each, the first client has records 2 to 4 and the second 5 to 7.
    const long long first = 2 + static_cast<long long>(c) * entries_each, last = first + entries_each - 1;
    for (long long rec = first; rec <= last; ++rec) {
      Record e = generated_entry(rec - first, generated[static_cast<std::size_t>(c)].number, rng);
      e.put_double(210, rec < last ? static_cast<double>(rec + 1) : 0);
      e.put_double(218, rec > first ? static_cast<double>(rec - 1) : 0);
      std::copy(e.bytes().begin(), e.bytes().end(), run.data() + (rec - 1) * kLedgerEntryLength);
    }
    // The record is read back and changed, not built anew, to keep the chain links
    // write_client_files stored in it.
    Client client = read_client(master, c + 1);
    client.ledger_first = static_cast<double>(first);
    client.ledger_last = static_cast<double>(last);
    write_client(master, c + 1, client);
  }
  ledger.write_run(1, run);
  return dir;
}

}  // namespace bw::bench
