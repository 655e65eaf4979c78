// The client's producers while it is posted: credits, receipt shares, collected, the chain.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aging/payment_application.h"
#include "data/client_file.h"
#include "data/producer_file.h"
#include "update/posting_files.h"

namespace bw {

// Producer indexes: timekeepers 1 to the number of timekeepers, then the nine special
// producers "PR" (1000) to "AT" (1008).
enum SpecialProducer : int { kPR = 1000, kSE, kOR, kCE, kCA, kFC, kFT, kET, kAT };
inline constexpr int kFirstSpecial = kPR, kLastSpecial = kAT;
std::string producer_code(int producer);

class ProducerTable {
 public:
  // Loads the client's producer records along its chain.
  ProducerTable(PostingFiles& files, const Client& client, int timekeepers);

  // Adds units and amount to the producer's three running totals (a record is appended
  // when it has none) and to its outstanding; nothing when both are 0.
  void credit(int producer, double units, double amount);
  // A negative finance charge, credited to "FC" only when it has a record already: limited
  // to what it has billed, and first taken back from what it collected beyond its outstanding.
  void credit_finance_credit(double amount);

  // The statement's billable units and amount per timekeeper, credited together after the
  // statement entry.
  void add_statement_fee(int timekeeper, double units, double amount);
  void credit_statement_fees();

  // Shares what one payment paid among the producers and writes its allocation records.
  void share_payment(WorkEntry& payment, const AppliedAmounts& applied);

  // After the client's payments: what each producer's outstanding dropped by is collected.
  void record_collected();
  // Relinks the client's producer records in producer order and sets `pymt_first`/`pymt_last`;
  // then every producer record changed while the client was posted is written.
  void relink(Client& client);

 private:
  struct Producer {
    long long record = 0;  // data record number; 0 = none yet
    double outstanding = 0;
    double reserve = 0;
    double statement_units = 0, statement_amount = 0;
    double allocation = 0;          // of the payment being shared
    long long allocation_record = 0;  // its allocation record in the payment's chain
    std::optional<ProducerRecord> held;  // its record as the posting changes it
    bool changed = false;                // `held` differs from the file
  };
  using Entry = std::pair<int, Producer>;
  // Where `producer` is or would go in producers_.
  std::vector<Entry>::iterator position(int producer);
  Producer& at(int producer);  // added when missing
  Producer* find(int producer);  // nullptr when missing
  bool is_timekeeper(int producer) const { return producer >= 1 && producer <= timekeepers_; }
  // The producer's record, read at its first use; a change marks it to be written.
  ProducerRecord& record_of(Producer& p);
  ProducerRecord& change(Producer& p);
  void ensure_record(int producer);
  double share(double amount);
  void give(int producer, double amount);  // a share of the payment being shared

  PostingFiles& files_;
  double client_no_;
  int timekeepers_;
  double receipt_share_;  // s: the part of a receipt left for the working timekeepers
  std::array<double, 3> receipt_pct_;  // primary, secondary, originating
  // In producer order: timekeepers, then the special producers. A client has few, so one
  // sorted block serves; an insertion moves entries, so no reference is held across one.
  std::vector<Entry> producers_;
  std::vector<long long> foreign_;  // records on the chain of no known producer, kept after the others
};

}  // namespace bw
