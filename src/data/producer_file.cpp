// Producer and allocation layouts, their chain walks and appends.
#include "data/producer_file.h"

#include "data/chain.h"
#include "data/read_ahead.h"

namespace bw {

// Two kinds of linked records are described, walked and appended here. Producer chains link by
// data record number, one less than the file record, and grow at the tail; allocation chains link
// by file record number and grow at the head. Appends go through a HeaderAppender, either the
// caller's or one made for a single call, and the new number ends up in the client or payment
// entry in memory.
const Layout<ProducerRecord>& ProducerRecord::layout() {
  using R = ProducerRecord;
  // Bytes 27 to 34, 51 to 58, 83 to 90 and 99 to 114 have no field in this table.
  static const Layout<R> layout{
      kLength,
      {
          BW_NUMBER(R, client_no, R::kClientNoOffset, 8, Enc::D), BW_TEXT(R, producer_code, R::kCodeOffset, 3, Enc::T),
          BW_NUMBER(R, units_a, 11, 8, Enc::D), BW_NUMBER(R, billed_a, 19, 8, Enc::D),
          BW_NUMBER(R, units_b, 35, 8, Enc::D), BW_NUMBER(R, billed_b, 43, 8, Enc::D),
          BW_NUMBER(R, units_total, 59, 8, Enc::D), BW_NUMBER(R, billed_total, 67, 8, Enc::D),
          BW_NUMBER(R, collected, 75, 8, Enc::D), BW_NUMBER(R, next_producer, R::kNextProducerOffset, 8, Enc::D),
          BW_NUMBER(R, adjusted, 115, 8, Enc::D),
      }};
  return layout;
}

const Layout<AllocationRecord>& AllocationRecord::layout() {
  using R = AllocationRecord;
  static const Layout<R> layout{
      kLength,
      {
          BW_TEXT(R, alloc_code, 0, 3, Enc::T), BW_NUMBER(R, alloc_amount, 3, 8, Enc::D),
          BW_NUMBER(R, alloc_next, 11, 8, Enc::D),
      }};
  return layout;
}

Record blank_producer_record() {
  Record r(ProducerRecord::kLength, 0);
  // An empty text pads the code with three spaces, where the fill left zero bytes.
  r.put_text(8, 3, "");
  return r;
}

void walk_producers(const RecordFile& pymt, double first,
                    const std::function<void(long long, const ProducerRecord&)>& visit) {
  // The base of 1 makes link 5 file record 6. One decoded record is reused along the chain, so a
  // visitor that keeps it must copy it.
  walk_decoded(pymt, first, 1, ChainCursor::Named{"producer chain", " of "}, &ProducerRecord::next_producer, visit);
}

ProducerRecord new_producer(double client_no, const std::string& producer_code) {
  static const ProducerRecord blank = decode<ProducerRecord>(blank_producer_record());
  ProducerRecord producer = blank;
  producer.client_no = client_no;
  producer.producer_code = producer_code;
  // The blank's bytes with the two fields, as encoding it would give them.
  producer.raw.put_double(ProducerRecord::kClientNoOffset, client_no);
  producer.raw.put_text(ProducerRecord::kCodeOffset, 3, producer_code);
  return producer;
}

long long append_producer(HeaderAppender& pymt, double client_no, const std::string& producer_code) {
  return append_producer(pymt, new_producer(client_no, producer_code));
}

// Writes raw without encoding the fields, so a field changed after new_producer reaches the file
// only if raw was changed with it.
long long append_producer(HeaderAppender& pymt, const ProducerRecord& producer) { return pymt.append(producer.raw) - 1; }

long long append_producer(RecordFile& pymt, double client_no, const std::string& producer_code) {
  HeaderAppender shared(pymt, HeaderAppender::Mode::Shared);
  return append_producer(shared, client_no, producer_code);
}

long long append_to_producer_chain(HeaderAppender& pymt, Client& client, ProducerRecord producer) {
  // The record becomes the last of its chain, so a link left over from the caller's copy must not
  // survive.
  producer.next_producer = 0;
  const long long n = pymt.append(encode(producer)) - 1;
  // The link is made after the append, which supplies its number: file record 8 is hung on as 7.
  hang_on_chain(pymt.file(), client.pymt_first, client.pymt_last, static_cast<double>(n), ProducerRecord::kNextProducerOffset, 1);
  return n;
}

void walk_allocations(const RecordFile& pymalc, double first,
                      const std::function<void(long long, const AllocationRecord&)>& visit) {
  // With a base of 0, link 5 is file record 5.
  walk_decoded(pymalc, first, 0, ChainCursor::Named{"allocation chain", " of "}, &AllocationRecord::alloc_next, visit);
}

long long append_allocation(HeaderAppender& pymalc, double& alloc_record, const std::string& alloc_code,
                            double alloc_amount) {
  AllocationRecord allocation;
  // Zero bytes replace the spaces a Record is filled with by default.
  allocation.raw = Record(AllocationRecord::kLength, 0);
  allocation.alloc_code = alloc_code;
  allocation.alloc_amount = alloc_amount;
  // The old head must be stored before alloc_record is overwritten. With alloc_record at 7 and the
  // new record at 12, the new record links to 7 and alloc_record becomes 12.
  allocation.alloc_next = alloc_record;
  const long long n = pymalc.append(encode(allocation));
  alloc_record = static_cast<double>(n);
  return n;
}

long long append_allocation(RecordFile& pymalc, PaymentEntry& payment, const std::string& alloc_code,
                            double alloc_amount) {
  HeaderAppender shared(pymalc, HeaderAppender::Mode::Shared);
  return append_allocation(shared, payment.alloc_record, alloc_code, alloc_amount);
}

}  // namespace bw
