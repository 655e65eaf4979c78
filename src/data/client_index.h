// The client key index files k7client.key (by number) and k7name.key (by search name).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "data/client_file.h"
#include "data/record_file.h"

namespace bw {

// The two orders clients are kept in: each has its chain through the client master and
// its index file.
enum class ClientOrder { Number, Name };

constexpr int kIndexRecordLength = 256;
constexpr int kIndexKeyWidth = 8;
constexpr int kIndexEntriesPerRecord = 16;

// One 16-byte index slot: the key bytes as stored (the client number's 8 binary bytes, or
// the 8-character padded search name) and the client's record number in k7client.dta.
struct IndexEntry {
  std::string key;
  double record = 0;
  bool operator==(const IndexEntry&) const = default;
};

// Record 1 of an index. `client_count` (the highest client record in use) is kept only in
// k7client.key; in k7name.key it reads as 0.
struct IndexHeader {
  long long entry_count = 0;
  long long client_count = 0;
};

// The key bytes of a client number, and of a search name padded or cut to 8 characters.
std::string number_key(double client_no);
std::string name_key(std::string_view search_name);
double key_number(std::string_view key);
// The key a client has in the index of `order`.
std::string index_key(ClientOrder order, const Client& client);
// A client's place along the chain of `order`, compared with <: by number, or by search
// name and then number.
using ChainPlace = std::pair<std::string, double>;
ChainPlace chain_place(ClientOrder order, const Client& client);

// Orders a search target against a stored key: numbers by value; names byte by byte over as
// many leading characters as the target has (so a short target is a prefix).
int compare_key(ClientOrder order, std::string_view target, std::string_view key);

// The key past every stored key, read for an entry beyond `entry_count`.
std::string sentinel_key(ClientOrder order);

// Where entry p lives: record ⌈p/16⌉ + 1, at byte 16·(slot − 1) of it.
long long entry_record_number(long long p);
int entry_offset(long long p);

// An empty or unreadable count reads as 0.
IndexHeader read_index_header(const RecordFile& index, ClientOrder order);
// Why the number index cannot give the count of client records in use next to a client
// master that holds records, or "" when it can: no header record, or a client_count that
// is not a counter. Read as 0, such a count would put every client out of reach.
std::string client_count_problem(const RecordFile& number_index, const RecordFile& master);
// Throws IoError(kErrBadHeader) with that problem.
void require_client_count(const RecordFile& number_index, const RecordFile& master);

// Record 1 as freshly written: the counters of its order (seven for k7client.key, one for
// k7name.key) with `entry_count` first and the others 0, the rest spaces.
Record fresh_index_header(ClientOrder order, long long entry_count);
// Rewrite one counter of record 1 and keep the rest as stored (a missing header is first
// written fresh).
void write_entry_count(RecordFile& index, ClientOrder order, long long entry_count);
void write_client_count(RecordFile& number_index, long long client_count);

// Entry p. Past `entry_count` the key is the sentinel and `entry.record` is left as it was.
void read_index_entry(const RecordFile& index, ClientOrder order, long long entry_count, long long p,
                      IndexEntry& entry);
// Writes entries p, p + 1, ... one record at a time, keeping the other slots of each record
// (a record not yet in the file starts as spaces).
void write_index_entries(RecordFile& index, long long p, std::span<const IndexEntry> entries);
inline void write_index_entry(RecordFile& index, long long p, const IndexEntry& entry) {
  write_index_entries(index, p, {&entry, 1});
}

// Where a binary search in an index lands. `position` is the last entry probed, moved back
// to the first of a run of equal keys when the target was found; 0 for an empty index.
struct IndexLanding {
  bool found = false;
  long long position = 0;
  IndexEntry entry;
};
IndexLanding search_index(const RecordFile& index, ClientOrder order, long long entry_count,
                          std::string_view target);

}  // namespace bw
