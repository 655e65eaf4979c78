// The client chains: searches through the indexes, linking and unlinking, browsing.
#include "data/client_chains.h"

#include <fmt/format.h>

#include "data/chain.h"
#include "data/io_error.h"

namespace bw {

namespace {

struct ChainLinks {
  double Client::*next;
  double Client::*prev;
};

ChainLinks links_of(ClientOrder order) {
  return order == ClientOrder::Number ? ChainLinks{&Client::number_next, &Client::number_prev}
                                      : ChainLinks{&Client::name_next, &Client::name_prev};
}

std::string chain_name(ClientOrder order) {
  return order == ClientOrder::Number ? "number chain of " : "name chain of ";
}

bool sorts_before(ClientOrder order, const Client& a, const Client& b) {
  return chain_place(order, a) < chain_place(order, b);
}

// The client records as the chains see them: records 1 to `client_count`, each link and
// index entry checked before it is followed. A link or entry past the count read makes it
// read the count again: another station adding a client writes the count first, then the
// record, and only then the links and entries that name it, so a search that read the
// count before the add sees the chains either as they were or with the client added.
class ChainAccess {
 public:
  ChainAccess(const ClientFiles& files, long long client_count) : files_(files), client_count_(client_count) {}
  explicit ChainAccess(const ClientFiles& files)
      : ChainAccess(files, read_index_header(files.number_index, ClientOrder::Number).client_count) {}

  long long client_count() const { return client_count_; }
  const std::string& path() const { return files_.master.path(); }
  const std::string& index_path(ClientOrder order) const { return files_.index(order).path(); }
  Client client(long long record) const { return read_client(files_.master, record); }
  // A client reached through a link or an index entry of `order`: deleted clients are off
  // the chains and out of the indexes, so meeting one means the files are damaged.
  Client linked(ClientOrder order, long long record) const {
    Client c = client(record);
    if (c.is_deleted())
      throw IoError(kErrBrokenChain, chain_name(order) + path(), fmt::format("record {} is a deleted client", record));
    return c;
  }

  // A record number a caller gives must be one of the client records in use.
  void check_record(long long record, const char* operation) const {
    if (record < 1 || record > client_count_)
      throw IoError(kErrBadRecordNumber, std::string(operation) + " in " + files_.master.path(),
                    "record " + std::to_string(record) + " is not a client record in use");
  }

  ChainCursor cursor(ClientOrder order) const { return counted_cursor(chain_name(order) + path()); }

  long long entry_client(ClientOrder order, const IndexEntry& entry) const {
    std::string where = "entry of " + index_path(order);
    long long record = counted_cursor(where).follow(entry.record);
    if (record == 0) throw IoError(kErrBrokenChain, where, "names no client record");
    return record;
  }

  long long head(ClientOrder order) const {
    long long entries = read_index_header(files_.index(order), order).entry_count;
    if (entries == 0) return 0;
    IndexEntry first;
    read_index_entry(files_.index(order), order, entries, 1, first);
    return entry_client(order, first);
  }

 private:
  ChainCursor counted_cursor(std::string where) const {
    return ChainCursor(client_count_, std::move(where), 0, [this](long long) {
      return client_count_ = read_index_header(files_.number_index, ClientOrder::Number).client_count;
    });
  }

  const ClientFiles& files_;
  mutable long long client_count_;
};

NameSearch find_name(const ChainAccess& chains, const RecordFile& name_index, std::string_view prefix) {
  std::string target(prefix.substr(0, kIndexKeyWidth));
  long long entries = read_index_header(name_index, ClientOrder::Name).entry_count;
  IndexLanding landing = search_index(name_index, ClientOrder::Name, entries, target);
  NameSearch result;
  if (landing.position == 0) return result;
  auto below = [&](const Client& c) { return compare_key(ClientOrder::Name, target, name_key(c.search_name)) > 0; };

  // Start at the landing entry when it is below the prefix, else at the entry before it: the
  // first match may be a client between two entries that has none of its own.
  IndexEntry start = landing.entry;
  if (compare_key(ClientOrder::Name, target, start.key) <= 0 && landing.position > 1)
    read_index_entry(name_index, ClientOrder::Name, entries, landing.position - 1, start);
  long long record = chains.entry_client(ClientOrder::Name, start);
  Client c = chains.linked(ClientOrder::Name, record);
  ChainCursor cursor = chains.cursor(ClientOrder::Name);
  while (below(c)) {
    result.predecessor = record;
    record = cursor.follow(c.name_next);
    if (record == 0) return result;
    c = chains.linked(ClientOrder::Name, record);
  }
  if (compare_key(ClientOrder::Name, target, name_key(c.search_name)) == 0) result.record = record;
  return result;
}

// The walk to where `newcomer` belongs in `order`: forward from `start` (when it is still a
// live client before the newcomer) or from the head, while the clients sort before it.
PredecessorWalk walk_to_place(const ChainAccess& chains, ClientOrder order, const Client& newcomer, long long start) {
  long long record = 0;
  Client c;
  if (start >= 1 && start <= chains.client_count()) {
    c = chains.client(start);
    if (!c.is_deleted() && sorts_before(order, c, newcomer)) record = start;
  }
  if (record == 0) {
    record = chains.head(order);
    if (record != 0) c = chains.linked(order, record);
  }
  PredecessorWalk walk;
  ChainCursor cursor = chains.cursor(order);
  while (record != 0) {
    if (!sorts_before(order, c, newcomer)) {
      walk.duplicate = !sorts_before(order, newcomer, c);
      break;
    }
    walk.predecessor = record;
    record = cursor.follow(c.*links_of(order).next);
    if (record != 0) c = chains.linked(order, record);
  }
  return walk;
}

long long name_predecessor(const ChainAccess& chains, const RecordFile& name_index, const Client& client) {
  NameSearch landing = find_name(chains, name_index, name_key(client.search_name));
  return walk_to_place(chains, ClientOrder::Name, client, landing.predecessor).predecessor;
}

// While a chain holds one or two clients its index holds one entry per client and the
// header is rewritten: k7client.key keeps its other counters, k7name.key is written fresh.
void write_small_entry_count(RecordFile& index, ClientOrder order, long long entry_count) {
  if (order == ClientOrder::Number)
    write_entry_count(index, order, entry_count);
  else
    index.write(1, fresh_index_header(order, entry_count));
}

// Where a client sits in one chain, or is to go: between `prev` and `next`, 0 at either end.
// Both neighbours are read and their links checked before anything is written, so that
// damaged links stop a change with an error instead of spreading.
struct Place {
  long long prev = 0;
  long long next = 0;
};

// Checks that `record`, a live client, links by `link` to `expected`.
void expect_link(const ChainAccess& chains, ClientOrder order, long long record, double Client::*link,
                 const char* link_name, long long expected) {
  double value = chains.linked(order, record).*link;
  if (value != static_cast<double>(expected))
    throw IoError(kErrBrokenChain, chain_name(order) + chains.path(),
                  fmt::format("record {} has {} link {}, not record {}", record, link_name, value, expected));
}

// Rewrites one link of the client at `record`, the rest as the file has it.
void set_link(ClientFiles& files, const ChainAccess& chains, long long record, double Client::*link, long long value) {
  Client c = chains.client(record);
  c.*link = static_cast<double>(value);
  write_client(files.master, record, c);
}

// The place after `predecessor` (0: at the head, the client of entry 1).
Place place_after(const ChainAccess& chains, ClientOrder order, long long predecessor) {
  auto [next, prev] = links_of(order);
  Place place{predecessor, chains.head(order)};
  if (predecessor != 0) {
    if (place.next == 0)
      throw IoError(kErrBrokenChain, "entry of " + chains.index_path(order),
                    fmt::format("the index is empty but record {} is on the chain", predecessor));
    place.next = chains.cursor(order).follow(chains.linked(order, predecessor).*next);
  }
  if (place.next != 0) expect_link(chains, order, place.next, prev, "previous", predecessor);
  return place;
}

// The place `record` holds now, by its own links.
Place own_place(const ChainAccess& chains, ClientOrder order, long long record, const Client& client) {
  auto [next, prev] = links_of(order);
  ChainCursor cursor = chains.cursor(order);
  Place place{cursor.follow(client.*prev), cursor.follow(client.*next)};
  if (place.prev != 0) expect_link(chains, order, place.prev, next, "next", record);
  if (place.next != 0) expect_link(chains, order, place.next, prev, "previous", record);
  return place;
}

void link_into_chain(ClientFiles& files, const ChainAccess& chains, ClientOrder order, long long record,
                     Client& client, Place place) {
  RecordFile& index = files.index(order);
  auto [next, prev] = links_of(order);
  long long entries = read_index_header(index, order).entry_count;
  const IndexEntry mine{index_key(order, client), static_cast<double>(record)};
  client.*next = static_cast<double>(place.next);
  client.*prev = static_cast<double>(place.prev);
  if (entries == 0) {  // the first client
    write_index_entry(index, 1, mine);
    write_small_entry_count(index, order, 1);
    return;
  }
  if (entries == 1) {  // the second: the one client's entry is both head and tail
    IndexEntry only;
    read_index_entry(index, order, entries, 1, only);
    write_index_entry(index, 2, only);
    entries = 2;
    write_small_entry_count(index, order, entries);
  }
  // A new head or tail replaces the old one's entry; a client between them gets none.
  if (place.prev == 0) write_index_entry(index, 1, mine);
  if (place.next == 0) write_index_entry(index, entries, mine);
  if (place.prev != 0) set_link(files, chains, place.prev, next, record);
  if (place.next != 0) set_link(files, chains, place.next, prev, record);
}

// Every entry that names `record` (a run among the entries with its key) is given to the
// neighbour that takes its place in the chain.
void give_entries_to_neighbour(RecordFile& index, ClientOrder order, long long record, const std::string& key,
                               const IndexEntry& neighbour) {
  long long entries = read_index_header(index, order).entry_count;
  IndexLanding landing = search_index(index, order, entries, key);
  if (!landing.found) return;
  long long p = landing.position;
  IndexEntry e = landing.entry;
  const double mine = static_cast<double>(record);
  while (p <= entries && e.record != mine && compare_key(order, key, e.key) == 0)
    read_index_entry(index, order, entries, ++p, e);
  while (p <= entries && e.record == mine) {
    write_index_entry(index, p, neighbour);
    read_index_entry(index, order, entries, ++p, e);
  }
}

void unlink_from_chain(ClientFiles& files, const ChainAccess& chains, ClientOrder order, long long record,
                       Client& client, Place place) {
  auto [next, prev] = links_of(order);
  client.*next = client.*prev = 0;
  if (place.next == 0 && place.prev == 0) return;
  long long heir = place.next != 0 ? place.next : place.prev;
  give_entries_to_neighbour(files.index(order), order, record, index_key(order, client),
                            IndexEntry{index_key(order, chains.client(heir)), static_cast<double>(heir)});
  if (place.prev != 0) set_link(files, chains, place.prev, next, place.next);
  if (place.next != 0) set_link(files, chains, place.next, prev, place.prev);
}

// The places of a client about to be linked into both chains.
struct Places {
  Place number, name;
};
Places places_for(const ChainAccess& chains, const ClientFiles& files, const Client& client,
                  long long number_predecessor) {
  return {place_after(chains, ClientOrder::Number, number_predecessor),
          place_after(chains, ClientOrder::Name, name_predecessor(chains, files.name_index, client))};
}

void link_client(ClientFiles& files, long long record, Client& client, const Places& places) {
  // The record is written with its links before a neighbour or an index entry names it, so
  // that another station walking the chains meanwhile never follows a link into a record
  // that is not there yet.
  client.number_prev = static_cast<double>(places.number.prev);
  client.number_next = static_cast<double>(places.number.next);
  client.name_prev = static_cast<double>(places.name.prev);
  client.name_next = static_cast<double>(places.name.next);
  write_client(files.master, record, client);
  ChainAccess chains(files);
  link_into_chain(files, chains, ClientOrder::Number, record, client, places.number);
  link_into_chain(files, chains, ClientOrder::Name, record, client, places.name);
}

}  // namespace

ClientFiles ClientFiles::open(const std::string& data_prefix, Access access) {
  return ClientFiles{RecordFile(data_prefix + "k7client.dta", Client::kLength, access),
                     RecordFile(data_prefix + "k7client.key", kIndexRecordLength, access),
                     RecordFile(data_prefix + "k7name.key", kIndexRecordLength, access)};
}

NumberSearch find_by_number(const ClientFiles& files, double target, int matter_digits) {
  IndexHeader header = read_index_header(files.number_index, ClientOrder::Number);
  ChainAccess chains(files, header.client_count);
  IndexLanding landing = search_index(files.number_index, ClientOrder::Number, header.entry_count, number_key(target));
  NumberSearch result;
  if (landing.position == 0) return result;

  // From the client of the last entry probed: forward while below the target, then back
  // while above it, so that the walk stops at the target or at the client below it.
  long long record = chains.entry_client(ClientOrder::Number, landing.entry);
  Client c = chains.linked(ClientOrder::Number, record);
  auto walk = [&](double Client::*link, auto keep_going) {
    ChainCursor cursor = chains.cursor(ClientOrder::Number);
    while (keep_going(c.client_no)) {
      long long next = cursor.follow(c.*link);
      if (next == 0) return;
      record = next;
      c = chains.linked(ClientOrder::Number, record);
    }
  };
  walk(&Client::number_next, [&](double number) { return number < target; });
  walk(&Client::number_prev, [&](double number) { return number > target; });
  result.found = c.client_no == target;
  if (result.found)
    result.predecessor = chains.cursor(ClientOrder::Number).follow(c.number_prev);
  else if (c.client_no < target)
    result.predecessor = record;

  // Matters of one client sit together, so another matter of the target's client is the
  // client last read or its neighbour on the target's side; that neighbour is then the
  // client last read.
  double wanted = client_part(target, matter_digits), seen = client_part(c.client_no, matter_digits);
  result.same_client = wanted == seen;
  if (!result.same_client) {
    long long toward = chains.cursor(ClientOrder::Number).follow(wanted < seen ? c.number_prev : c.number_next);
    if (toward != 0) {
      record = toward;
      result.same_client = client_part(chains.linked(ClientOrder::Number, record).client_no, matter_digits) == wanted;
    }
  }
  result.record = record;
  return result;
}

NameSearch find_by_name(const ClientFiles& files, std::string_view prefix) {
  return find_name(ChainAccess(files), files.name_index, prefix);
}

PredecessorWalk number_predecessor_walk(const ClientFiles& files, double number, long long start) {
  Client probe;
  probe.client_no = number;
  return walk_to_place(ChainAccess(files), ClientOrder::Number, probe, start);
}

void insert_client(ClientFiles& files, long long record, Client& client, long long number_predecessor) {
  ChainAccess chains(files);
  chains.check_record(record, "insert");
  if (number_predecessor != 0) chains.check_record(number_predecessor, "insert after");
  link_client(files, record, client, places_for(chains, files, client, number_predecessor));
}

long long add_client(ClientFiles& files, Client& client, long long start) {
  PredecessorWalk walk = number_predecessor_walk(files, client.client_no, start);
  if (walk.duplicate) return 0;
  Places places = places_for(ChainAccess(files), files, client, walk.predecessor);
  long long record = read_index_header(files.number_index, ClientOrder::Number).client_count + 1;
  write_client_count(files.number_index, record);
  link_client(files, record, client, places);
  return record;
}

void remove_client(ClientFiles& files, long long record) {
  ChainAccess chains(files);
  // A client already deleted is left alone, even when its deletion emptied the count.
  if (record < 1 || record > files.master.count_from_length()) chains.check_record(record, "delete");
  Client c = chains.client(record);
  if (c.is_deleted()) return;
  chains.check_record(record, "delete");
  if (c.number_next == 0 && c.number_prev == 0) {
    // The only client: both indexes and the count of client records start again. It is
    // the head its index names; any other client without links is a damaged chain.
    if (chains.head(ClientOrder::Number) != record)
      throw IoError(kErrBrokenChain, chain_name(ClientOrder::Number) + chains.path(),
                    fmt::format("record {} has no links but is not the only client", record));
    files.number_index.write(1, fresh_index_header(ClientOrder::Number, 0));
    files.name_index.write(1, fresh_index_header(ClientOrder::Name, 0));
    c.name_next = c.name_prev = 0;
  } else {
    Place number = own_place(chains, ClientOrder::Number, record, c);
    Place name = own_place(chains, ClientOrder::Name, record, c);
    unlink_from_chain(files, chains, ClientOrder::Number, record, c, number);
    unlink_from_chain(files, chains, ClientOrder::Name, record, c, name);
  }
  c.number_next = c.number_prev = 0;
  c.tk_primary = "000";
  write_client(files.master, record, c);
}

void change_search_name(ClientFiles& files, long long record, std::string_view new_search_name) {
  ChainAccess chains(files);
  chains.check_record(record, "name change");
  Client c = chains.client(record);
  std::string key = name_key(new_search_name);
  if (c.name_next == 0 && c.name_prev == 0) {
    // Alone on the chain: it keeps its place and its entries take the new name.
    long long entries = read_index_header(files.name_index, ClientOrder::Name).entry_count;
    IndexEntry e;
    for (long long p = 1; p <= entries; ++p) {
      read_index_entry(files.name_index, ClientOrder::Name, entries, p, e);
      if (e.record == static_cast<double>(record)) write_index_entry(files.name_index, p, IndexEntry{key, e.record});
    }
    c.search_name = key;
    write_client(files.master, record, c);
    return;
  }
  unlink_from_chain(files, chains, ClientOrder::Name, record, c, own_place(chains, ClientOrder::Name, record, c));
  c.search_name = key;
  Place place = place_after(chains, ClientOrder::Name, name_predecessor(chains, files.name_index, c));
  link_into_chain(files, chains, ClientOrder::Name, record, c, place);
  write_client(files.master, record, c);
}

void walk_client_records(const ClientFiles& files, ClientOrder order,
                         const std::function<void(long long, const ClientView&)>& visit) {
  ChainAccess chains(files);
  ChainCursor cursor = chains.cursor(order);
  Record raw;
  const ClientView c(raw);
  for (long long record = chains.head(order); record != 0;) {
    files.master.read(record, raw);
    visit(record, c);
    record = cursor.follow(order == ClientOrder::Number ? c.number_next() : c.name_next());
  }
}

void walk_clients(const ClientFiles& files, ClientOrder order, const std::function<void(long long, const Client&)>& visit) {
  Client c;  // one record decoded after the other, its strings keeping their room
  walk_client_records(files, order, [&](long long record, const ClientView& view) {
    decode_into(c, view.raw());
    visit(record, c);
  });
}

long long step(const ClientFiles& files, long long record, StepDirection direction, ClientOrder order) {
  ChainAccess chains(files);
  if (record == 0) return chains.head(order);
  chains.check_record(record, "step");
  Client c = chains.client(record);
  auto [next, prev] = links_of(order);
  return chains.cursor(order).follow(direction == StepDirection::Next ? c.*next : c.*prev);
}

}  // namespace bw
