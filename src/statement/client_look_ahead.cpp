// ClientLookAhead: the next clients' records read on a thread of their own.
#include "statement/client_look_ahead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "data/client_file.h"
#include "data/description_file.h"
#include "data/fee_file.h"
#include "data/float_layouts.h"

namespace bw {

namespace {

// What one client may take of the look-ahead's room: a longer fee run or set of lines is
// read by the run itself, so the room stays small however many entries a client has.
constexpr long long kLargestFeeSpanBytes = 4096, kLargestLineSpanBytes = 2048;

// A stored record number as a record, 0 for none (the end of a chain, or a value that names no record).
long long record_of(double link) {
  return link >= 1 && link < 1e15 && std::floor(link) == link ? static_cast<long long>(link) : 0;
}

struct Span {
  long long first = 0;
  long long count = 0;
};

// The records between `a` and `b` when they fit in `largest_bytes`.
std::optional<Span> span_between(long long a, long long b, int record_length, long long largest_bytes) {
  if (a == 0 || b == 0) return std::nullopt;
  const Span span{std::min(a, b), std::max(a, b) - std::min(a, b) + 1};
  if (span.count * record_length > largest_bytes) return std::nullopt;
  return span;
}

}  // namespace

void ClientLookAhead::start(const LookAheadFiles& files, double first_link, int link_offset) {
  stop();
  filled_ = taken_ = 0;
  ended_ = stopping_ = false;
  link_offset_ = link_offset;
  const long long first = record_of(first_link);
  if (first == 0 || too_late_) return;
  try {
    worker_ = std::thread(&ClientLookAhead::read_ahead, this, files.clients.path(), files.fees.path(),
                          files.descriptions.path(), first);
  } catch (const std::system_error&) {
    // No thread to be had: the run reads everything itself.
  }
}

void ClientLookAhead::stop() {
  if (!worker_.joinable()) return;
  stopping_.store(true);
  reader_wake_.fetch_add(1);
  reader_wake_.notify_one();
  worker_.join();
}

bool ClientLookAhead::hold(const LookAheadFiles& files, long long record) {
  if (!running()) return false;
  const std::uint32_t taken = taken_.load(std::memory_order_relaxed);
  for (;;) {
    const std::uint32_t seen = taker_wake_.load(std::memory_order_acquire);
    // The end is read first: every slot filled before it then shows.
    const bool ended = ended_.load(std::memory_order_acquire);
    if (filled_.load(std::memory_order_acquire) != taken) break;
    if (ended) {
      stop();
      return false;
    }
    taker_wake_.wait(seen, std::memory_order_acquire);
  }
  const Slot& slot = slots_[taken % kSlots];
  if (slot.client != record) {
    stop();
    return false;
  }
  // Records read before a lock taken since are passed over: the run reads that client
  // itself, and the look-ahead goes on with what it reads under the lock and after.
  const bool fresh = slot.epoch == lock_epoch_now();
  if (fresh) {
    files.clients.hold_records(record, slot.master, slot.epoch);
    if (slot.fees.length() > 0) files.fees.hold_records(slot.fee_first, slot.fees, slot.epoch);
    if (slot.lines.length() > 0) files.descriptions.hold_records(slot.line_first, slot.lines, slot.epoch);
  }
  taken_.store(taken + 1, std::memory_order_release);
  count_taken(fresh);
  if (too_late_) {
    stop();
    return fresh;
  }
  // The reader, which waits when every slot is full, is woken once most of them are free
  // again, not for every slot taken.
  if (filled_.load(std::memory_order_relaxed) - (taken + 1) <= kSlots / 8) {
    reader_wake_.fetch_add(1, std::memory_order_release);
    reader_wake_.notify_one();
  }
  return fresh;
}

void ClientLookAhead::count_taken(bool fresh) {
  round_stale_ += fresh ? 0 : 1;
  if (++round_taken_ < kSlots) return;
  too_late_ = 2 * round_stale_ > kSlots;
  round_taken_ = round_stale_ = 0;
}

void ClientLookAhead::read_ahead(std::string clients_path, std::string fees_path, std::string descriptions_path,
                                 long long record) {
  try {
    const RecordFile clients(std::move(clients_path), Client::kLength, Access::ReadOnly);
    const RecordFile fees(std::move(fees_path), FeeTransaction::kLength, Access::ReadOnly);
    const RecordFile descriptions(std::move(descriptions_path), DescriptionLine::kLength, Access::ReadOnly);
    for (std::uint32_t filled = 0; record != 0; ++filled) {
      for (;;) {
        const std::uint32_t seen = reader_wake_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_acquire)) return;
        if (filled - taken_.load(std::memory_order_acquire) < kSlots) break;
        reader_wake_.wait(seen, std::memory_order_acquire);
      }
      record = read_client(slots_[filled % kSlots], clients, fees, descriptions, record);
      filled_.store(filled + 1, std::memory_order_release);
      taker_wake_.fetch_add(1, std::memory_order_release);
      taker_wake_.notify_one();
    }
  } catch (...) {
    // A read that fails here is the run's to meet: it reads that client itself.
  }
  ended_.store(true, std::memory_order_release);
  taker_wake_.fetch_add(1, std::memory_order_release);
  taker_wake_.notify_one();
}

long long ClientLookAhead::read_client(Slot& slot, const RecordFile& clients, const RecordFile& fees,
                                       const RecordFile& descriptions, long long record) const {
  // The epoch is taken before the reads: a lock taken after it makes the records stale.
  slot.epoch = lock_epoch_now();
  clients.read(record, slot.master);
  slot.client = record;
  slot.fees.resize(0);
  slot.lines.resize(0);
  const std::uint8_t* client = slot.master.data();
  const std::optional<Span> fee_span = span_between(record_of(decode_double_at(client + client_field::fee_first)),
                                                    record_of(decode_double_at(client + client_field::fee_last)),
                                                    FeeTransaction::kLength, kLargestFeeSpanBytes);
  if (fee_span) {
    fees.read_run(fee_span->first, fee_span->count, slot.fees);
    slot.fee_first = fee_span->first;
    // The lines of this client's entries: the span may hold other clients' entries too.
    long long first_line = 0, last_line = 0;
    for (int at = 0; at < slot.fees.length(); at += FeeTransaction::kLength) {
      const std::uint8_t* fee = slot.fees.data() + at;
      if (std::memcmp(fee + fee_field::client_no, client + client_field::client_no, sizeof(DoubleBytes)) != 0) continue;
      const long long line = record_of(decode_double_at(fee + fee_field::desc_first));
      if (line == 0) continue;
      first_line = first_line == 0 ? line : std::min(first_line, line);
      last_line = std::max(last_line, line);
    }
    if (const std::optional<Span> line_span =
            span_between(first_line, last_line + kLinesAfterFirst, DescriptionLine::kLength, kLargestLineSpanBytes)) {
      descriptions.read_run(line_span->first, line_span->count, slot.lines);
      slot.line_first = line_span->first;
    }
  }
  return record_of(decode_double_at(client + link_offset_));
}

}  // namespace bw
