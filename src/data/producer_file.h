// Producer records k7pymt.dta and payment allocation records k7pymalc.dta.
#pragma once

#include <functional>
#include <string>

#include "data/header_append.h"
#include "data/layout.h"
#include "data/ledger_file.h"
#include "data/record_file.h"

namespace bw {

// What one producer (a timekeeper "001".., or a special code "PR", "SE", "OR", "CE",
// "CA", "FC", "FT", "ET", "AT"; "D  " once the client was deleted) has billed and
// collected for one client.
struct ProducerRecord {
  static constexpr int kLength = 123;
  static constexpr int kClientNoOffset = 0, kCodeOffset = 8, kNextProducerOffset = 91;
  Record raw{kLength};
  double client_no = 0;
  std::string producer_code;  // T, 3
  double units_a = 0, billed_a = 0;
  double units_b = 0, billed_b = 0;
  double units_total = 0, billed_total = 0, collected = 0;
  double next_producer = 0;  // data record number, 0 at the end
  double adjusted = 0;
  double outstanding() const { return billed_total - adjusted - collected; }
  static const Layout<ProducerRecord>& layout();
};

// Client 0, three spaces, fourteen zero doubles.
Record blank_producer_record();

// Calls `visit(data_record, producer)` for each record from `first` (a client's
// `pymt_first`, a data record number: file record = data record + 1) along `next_producer`.
void walk_producers(const RecordFile& pymt, double first,
                    const std::function<void(long long, const ProducerRecord&)>& visit);

// A blank record with `client_no` and `producer_code` set, its `raw` the bytes it encodes to.
ProducerRecord new_producer(double client_no, const std::string& producer_code);

// A blank record with `client_no` and `producer_code` set, at data record count + 1 (file
// record count + 2). Linking it into the client's chain is the caller's. Returns its data
// record number.
long long append_producer(HeaderAppender& pymt, double client_no, const std::string& producer_code);
// `new_producer(...)` as it is, there.
long long append_producer(HeaderAppender& pymt, const ProducerRecord& producer);
// The same inside the update lock, with the count re-read and raised in the header.
long long append_producer(RecordFile& pymt, double client_no, const std::string& producer_code);
// `producer` as built, at data record count + 1, hung on the end of the client's chain
// (`pymt_first`/`pymt_last` of `client` change in memory; the caller writes the client
// record). Returns its data record number.
long long append_to_producer_chain(HeaderAppender& pymt, Client& client, ProducerRecord producer);

// One producer's share of a payment; a payment's records form a chain, newest first.
struct AllocationRecord {
  static constexpr int kLength = 19;
  Record raw{kLength};
  std::string alloc_code;  // producer code
  double alloc_amount = 0;
  double alloc_next = 0;   // file record number, 0 at the end
  static const Layout<AllocationRecord>& layout();
};

// Calls `visit(record, allocation)` for each record from a payment entry's `alloc_record`
// along `alloc_next` (file record numbers).
void walk_allocations(const RecordFile& pymalc, double first,
                      const std::function<void(long long, const AllocationRecord&)>& visit);

// Appends at file record count + 2 at the head of the chain that `alloc_record` (a payment
// entry's) starts; `alloc_record` becomes the new record (the caller writes the entry).
// Returns the new record's number.
long long append_allocation(HeaderAppender& pymalc, double& alloc_record, const std::string& alloc_code,
                            double alloc_amount);
// The same inside the update lock, with the count re-read and raised in the header.
long long append_allocation(RecordFile& pymalc, PaymentEntry& payment, const std::string& alloc_code,
                            double alloc_amount);

}  // namespace bw
