// Index file layout: header counters, 16-byte entry slots, keys, sentinels and the binary search.
#include "data/client_index.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "data/float_layouts.h"
#include "data/io_error.h"
#include "data/text.h"

namespace bw {

namespace {

// Stores and searches sorted key indexes made of fixed-length records: record 1 holds text
// counters and the records after it hold 16-byte slots. The header functions read or replace
// counters in record 1, while the entry functions turn a position counted from 1 into a record
// number and a byte offset. Searching and reading take the entry count as an argument, so a caller
// reads the header first and passes the count on.
constexpr int kEntryWidth = 16;
constexpr int kNumberIndexCounters = 7;
constexpr int kClientCountOffset = 8;
constexpr double kNumberSentinel = 1e12;

bool has_header(const RecordFile& index) { return index.length() >= index.record_length(); }

void write_counter(RecordFile& index, ClientOrder order, int offset, long long value) {
  Record header = has_header(index) ? index.read(1) : fresh_index_header(order, 0);
  header.put_counter(offset, value);
  index.write(1, header);
}

// Zero, negative values and NaN all fail the comparison and give 0; a fraction is cut off.
long long whole_count(double value) { return value > 0 ? static_cast<long long>(value) : 0; }

}  // namespace

std::string number_key(double client_no) {
  DoubleBytes bytes = encode_double(client_no);
  return std::string(bytes.begin(), bytes.end());
}

std::string name_key(std::string_view search_name) {
  return fit_left(search_name, kIndexKeyWidth);
}

double key_number(std::string_view key) {
  DoubleBytes bytes{};
  // At most eight bytes are copied: a shorter key leaves the remaining bytes zero, and a longer
  // one is cut.
  std::memcpy(bytes.data(), key.data(), std::min(key.size(), bytes.size()));
  return decode_double(bytes);
}

std::string index_key(ClientOrder order, const Client& client) {
  return order == ClientOrder::Number ? number_key(client.client_no) : name_key(client.search_name);
}

ChainPlace chain_place(ClientOrder order, const Client& client) {
  // The number order leaves the name part empty, so comparing two such pairs falls through to the
  // client number.
  return {order == ClientOrder::Name ? name_key(client.search_name) : std::string(), client.client_no};
}

int compare_key(ClientOrder order, std::string_view target, std::string_view key) {
  if (order == ClientOrder::Number) {
    double a = key_number(target), b = key_number(key);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  // Cutting the key to the target's length makes the target "AB" equal to a key that starts with
  // "AB", so a short name can match a whole run of entries.
  int c = target.compare(key.substr(0, target.size()));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string sentinel_key(ClientOrder order) {
  return order == ClientOrder::Number ? number_key(kNumberSentinel) : std::string(kIndexKeyWidth, '~');
}

// The added 1 skips the header record: p = 16 gives 31 / 16 + 1 = 2, and p = 17 gives 32 / 16 + 1
// = 3.
long long entry_record_number(long long p) { return (p + kIndexEntriesPerRecord - 1) / kIndexEntriesPerRecord + 1; }

int entry_offset(long long p) { return static_cast<int>((p - 1) % kIndexEntriesPerRecord) * kEntryWidth; }

IndexHeader read_index_header(const RecordFile& index, ClientOrder order) {
  if (!has_header(index)) return {};
  Record header = index.read(1);
  IndexHeader h;
  h.entry_count = whole_count(header.get_counter(0));
  if (order == ClientOrder::Number) h.client_count = whole_count(header.get_counter(kClientCountOffset));
  return h;
}

std::string client_count_problem(const RecordFile& number_index, const RecordFile& master) {
  if (master.length() == 0) return "";
  if (!has_header(number_index)) return "no header record, next to a client master that holds records";
  // The stored text itself is tested, because read_index_header would turn an unreadable count
  // into a plain 0.
  const std::string count = number_index.read(1).get_text(kClientCountOffset, 8);
  if (!is_counter_text(count)) return fmt::format("header client_count \"{}\" is not a counter", count);
  return "";
}

void require_client_count(const RecordFile& number_index, const RecordFile& master) {
  if (const std::string problem = client_count_problem(number_index, master); !problem.empty())
    throw IoError(kErrBadHeader, "read " + number_index.path(), problem);
}

Record fresh_index_header(ClientOrder order, long long entry_count) {
  Record header(kIndexRecordLength);
  int counters = order == ClientOrder::Number ? kNumberIndexCounters : 1;
  for (int i = 0; i < counters; ++i) header.put_counter(8 * i, i == 0 ? entry_count : 0);
  return header;
}

void write_entry_count(RecordFile& index, ClientOrder order, long long entry_count) {
  write_counter(index, order, 0, entry_count);
}

void write_client_count(RecordFile& number_index, long long client_count) {
  write_counter(number_index, ClientOrder::Number, kClientCountOffset, client_count);
}

void read_index_entry(const RecordFile& index, ClientOrder order, long long entry_count, long long p,
                      IndexEntry& entry) {
  if (p > entry_count) {
    entry.key = sentinel_key(order);
    return;
  }
  Record r = index.read(entry_record_number(p));
  int off = entry_offset(p);
  entry.key = r.get_text(off, kIndexKeyWidth);
  entry.record = r.get_double(off + kIndexKeyWidth);
}

void write_index_entries(RecordFile& index, long long p, std::span<const IndexEntry> entries) {
  std::size_t i = 0;
  while (i < entries.size()) {
    long long n = entry_record_number(p);
    Record r = index.count_from_length() >= n ? index.read(n) : Record(kIndexRecordLength);
    // Entries that share a record cost one read and one write: four entries from p = 15 put two in
    // record 2, then two in record 3.
    for (; i < entries.size() && entry_record_number(p) == n; ++i, ++p) {
      int off = entry_offset(p);
      r.put_text(off, kIndexKeyWidth, entries[i].key);
      r.put_double(off + kIndexKeyWidth, entries[i].record);
    }
    index.write(n, r);
  }
}

IndexLanding search_index(const RecordFile& index, ClientOrder order, long long entry_count,
                          std::string_view target) {
  IndexLanding landing;
  long long lo = 1, hi = entry_count;
  while (lo <= hi) {
    long long mid = (lo + hi) / 2;
    read_index_entry(index, order, entry_count, mid, landing.entry);
    // Set on each probe, so a miss leaves the last entry probed, on either side of the target.
    // With keys 10, 20, 30, the target 25 ends at position 3 (key 30) and the target 15 at
    // position 1 (key 10); a caller must compare the entry to know which side it is on.
    landing.position = mid;
    int c = compare_key(order, target, landing.entry.key);
    if (c < 0) {
      hi = mid - 1;
    } else if (c > 0) {
      lo = mid + 1;
    } else {
      landing.found = true;
      break;
    }
  }
  if (!landing.found) return landing;
  // Back to the first of a run of equal keys.
  IndexEntry before;
  // The binary search may hit the middle of a run, so this steps back one entry at a time and
  // stops at position 1 or at the first differing key.
  while (landing.position >= 2) {
    read_index_entry(index, order, entry_count, landing.position - 1, before);
    if (compare_key(order, target, before.key) != 0) break;
    --landing.position;
    landing.entry = before;
  }
  return landing;
}

}  // namespace bw
