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
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/float_layouts.h"
#include "data/ledger_file.h"

namespace bw {

namespace {

// What one client may take of the look-ahead's room: a longer run of entries or set of
// lines is read by the run itself, so the room stays small however many entries a client has.
constexpr long long kLargestRunBytes = 4096, kLargestLineSpanBytes = 2048;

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

struct ClientLookAhead::Readers {
  RecordFile clients, fees, descriptions, costs, ledger;
};

void ClientLookAhead::start(const LookAheadFiles& files, double first_link, int link_offset) {
  stop();
  filled_ = taken_ = 0;
  ended_ = stopping_ = false;
  link_offset_ = link_offset;
  const long long first = record_of(first_link);
  if (first == 0 || too_late_) return;
  try {
    worker_ = std::thread(&ClientLookAhead::read_ahead, this,
                          std::vector<std::string>{files.clients.path(), files.fees.path(), files.descriptions.path(),
                                                   files.costs.path(), files.ledger.path()},
                          first);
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
    for (const auto& [file, run] : {std::pair{&files.fees, &slot.fees}, std::pair{&files.descriptions, &slot.lines},
                                    std::pair{&files.costs, &slot.costs}, std::pair{&files.ledger, &slot.ledger}})
      if (run->records.length() > 0) file->hold_records(run->first, run->records, slot.epoch);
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

void ClientLookAhead::read_ahead(std::vector<std::string> paths, long long record) {
  try {
    const Readers files{RecordFile(std::move(paths[0]), Client::kLength, Access::ReadOnly),
                        RecordFile(std::move(paths[1]), FeeTransaction::kLength, Access::ReadOnly),
                        RecordFile(std::move(paths[2]), DescriptionLine::kLength, Access::ReadOnly),
                        RecordFile(std::move(paths[3]), ExpenseTransaction::kLength, Access::ReadOnly),
                        RecordFile(std::move(paths[4]), kLedgerEntryLength, Access::ReadOnly)};
    for (std::uint32_t filled = 0; record != 0; ++filled) {
      for (;;) {
        const std::uint32_t seen = reader_wake_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_acquire)) return;
        if (filled - taken_.load(std::memory_order_acquire) < kSlots) break;
        reader_wake_.wait(seen, std::memory_order_acquire);
      }
      record = read_client(slots_[filled % kSlots], files, record);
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

long long ClientLookAhead::read_client(Slot& slot, const Readers& files, long long record) const {
  // The epoch is taken before the reads: a lock taken after it makes the records stale.
  slot.epoch = lock_epoch_now();
  files.clients.read(record, slot.master);
  slot.client = record;
  const std::uint8_t* client = slot.master.data();
  // The records between the ends the client record names at `first` and `last`.
  const auto read_span = [&](Run& run, const RecordFile& file, int first, int last) {
    run.records.resize(0);
    const std::optional<Span> span =
        span_between(record_of(decode_double_at(client + first)), record_of(decode_double_at(client + last)),
                     file.record_length(), kLargestRunBytes);
    if (!span) return;
    file.read_run(span->first, span->count, run.records);
    run.first = span->first;
  };
  read_span(slot.costs, files.costs, client_field::exp_first, client_field::exp_last);
  read_span(slot.ledger, files.ledger, client_field::ledger_first, client_field::ledger_last);
  read_span(slot.fees, files.fees, client_field::fee_first, client_field::fee_last);
  slot.lines.records.resize(0);
  // The lines of this client's entries: the span may hold other clients' entries too.
  long long first_line = 0, last_line = 0;
  for (int at = 0; at < slot.fees.records.length(); at += FeeTransaction::kLength) {
    const std::uint8_t* fee = slot.fees.records.data() + at;
    if (std::memcmp(fee + fee_field::client_no, client + client_field::client_no, sizeof(DoubleBytes)) != 0) continue;
    const long long line = record_of(decode_double_at(fee + fee_field::desc_first));
    if (line == 0) continue;
    first_line = first_line == 0 ? line : std::min(first_line, line);
    last_line = std::max(last_line, line);
  }
  if (const std::optional<Span> line_span =
          span_between(first_line, last_line + kLinesAfterFirst, DescriptionLine::kLength, kLargestLineSpanBytes)) {
    files.descriptions.read_run(line_span->first, line_span->count, slot.lines.records);
    slot.lines.first = line_span->first;
  }
  return record_of(decode_double_at(client + link_offset_));
}

}  // namespace bw
