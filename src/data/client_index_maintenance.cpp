// Full-index rebuild and the consistency check of both client chains and both indexes.
#include "data/client_index_maintenance.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/chain.h"
#include "data/io_error.h"

namespace bw {

namespace {

// Checks the client master, its two chains and the two index files against each other, and
// rebuilds the indexes from the chains. scan_clients first loads the client records into memory;
// walk_chain then follows one chain through that snapshot and returns the records in chain order
// with the faults it met. The check gathers the faults of both chains and, through check_index, of
// both index files, while the rebuild throws on the first chain fault and otherwise writes the
// walked order out as entries.
constexpr ClientOrder kOrders[] = {ClientOrder::Number, ClientOrder::Name};
// The subscript into the two-element arrays of ScannedClient and into the rebuild's entry lists;
// the links that scan_clients copies by hand must follow the same numbering.
int slot(ClientOrder order) { return order == ClientOrder::Number ? 0 : 1; }
const char* chain_name(ClientOrder order) { return order == ClientOrder::Number ? "number chain" : "name chain"; }

// What the checks need of one client record, so that a large file is read only once.
struct ScannedClient {
  bool live = false;
  double client_no = 0;
  std::string key[2];
  ChainPlace place[2];
  double next[2] = {}, prev[2] = {};
};

struct ClientScan {
  long long client_count = 0;
  std::vector<ScannedClient> clients;  // by record number; [0] unused
  std::vector<std::string> problems;
  // Does no range check: the record must lie from 1 to client_count, so links and entry records
  // are tested before they are used here.
  const ScannedClient& at(long long record) const { return clients[static_cast<std::size_t>(record)]; }
};

std::string file_name(const RecordFile& file) { return std::filesystem::path(file.path()).filename().string(); }

std::string describe(ClientOrder order, const ScannedClient& c) {
  if (order == ClientOrder::Number) return fmt::format("client {:.0f}", c.client_no);
  return fmt::format("\"{}\" client {:.0f}", c.key[1], c.client_no);
}

std::string describe_key(ClientOrder order, const std::string& key) {
  return order == ClientOrder::Number ? fmt::format("{:.0f}", key_number(key)) : "\"" + key + "\"";
}

ClientScan scan_clients(const ClientFiles& files) {
  ClientScan scan;
  scan.client_count = read_index_header(files.number_index, ClientOrder::Number).client_count;
  long long in_file = files.master.count_from_length();
  if (scan.client_count > in_file) {
    scan.problems.push_back(fmt::format("{}: client_count {} is past the end of {} ({} records)",
                                        file_name(files.number_index), scan.client_count,
                                        file_name(files.master), in_file));
    // Lowered so that the loop below reads only records the file has: a count of 120 over 100
    // records gives one problem and a scan of records 1 to 100.
    scan.client_count = in_file;
  }
  // One element more than the count lets a record number serve directly as the subscript.
  scan.clients.resize(static_cast<std::size_t>(scan.client_count) + 1);
  for (long long r = 1; r <= scan.client_count; ++r) {
    Client c = read_client(files.master, r);
    ScannedClient& s = scan.clients[static_cast<std::size_t>(r)];
    s.live = !c.is_deleted();
    s.client_no = c.client_no;
    for (ClientOrder order : kOrders) {
      s.key[slot(order)] = index_key(order, c);
      s.place[slot(order)] = chain_place(order, c);
    }
    s.next[0] = c.number_next, s.prev[0] = c.number_prev;
    s.next[1] = c.name_next, s.prev[1] = c.name_prev;
  }
  return scan;
}

// When problems is not empty, records holds only what the walk reached, which may include deleted
// clients or stop before the real tail.
struct ChainReport {
  std::vector<long long> records;  // in chain order from the head
  std::vector<std::string> problems;
};

// Walks the chain of `order` from its head and reports every way it differs from the live
// clients in order with true back links.
ChainReport walk_chain(const ClientScan& scan, ClientOrder order) {
  const int o = slot(order);
  const std::string name = chain_name(order);
  ChainReport report;
  auto problem = [&](const std::string& text) { report.problems.push_back(name + ": " + text); };

  std::vector<long long> heads;
  long long live = 0;
  for (long long r = 1; r <= scan.client_count; ++r) {
    if (!scan.at(r).live) continue;
    ++live;
    if (scan.at(r).prev[o] == 0) heads.push_back(r);
  }
  // Without live clients there is nothing to link, so the empty report counts as sound and a
  // rebuild then sets the entry count to 0.
  if (live == 0) return report;
  if (heads.empty()) {
    problem("no head: every live client has a previous link");
    return report;
  }
  // Only the chain of the lowest-numbered head is walked; live clients reachable solely from
  // another head are reported again at the end as not on the chain.
  if (heads.size() > 1) problem(fmt::format("{} heads (live clients without a previous link): records {}",
                                            heads.size(), fmt::join(heads, ", ")));

  std::vector<bool> seen(static_cast<std::size_t>(scan.client_count) + 1);
  ChainCursor cursor(scan.client_count, name);
  long long before = 0;
  for (long long r = heads.front(); r != 0;) {
    // Tested before the record is handled, so a ring ends the walk: with 3 linking to 5 and 5 back
    // to 3, record 5 is reported as leading back to record 3.
    if (seen[static_cast<std::size_t>(r)]) {
      problem(fmt::format("loops: record {} leads back to record {}", before, r));
      break;
    }
    seen[static_cast<std::size_t>(r)] = true;
    const ScannedClient& c = scan.at(r);
    if (!c.live) problem(fmt::format("record {} on the chain is a deleted client", r));
    // For the first record before is still 0, which matches the empty back link that made it a
    // head.
    if (c.prev[o] != static_cast<double>(before))
      problem(fmt::format("record {} links back to {}, not to record {}", r, c.prev[o], before));
    // The comparison is strict, so two neighbours with equal places are reported too; under the
    // name order, equal names must rise by client number.
    if (before != 0 && !(scan.at(before).place[o] < c.place[o]))
      problem(fmt::format("record {} ({}) is out of order after record {} ({})", r, describe(order, c), before,
                          describe(order, scan.at(before))));
    report.records.push_back(r);
    before = r;
    try {
      // The record is already in the report by now, so a link out of range ends the walk but keeps
      // the record that holds it.
      r = cursor.follow(c.next[o]);
    } catch (const IoError&) {
      problem(fmt::format("record {} links to {}, past the client records", r, c.next[o]));
      break;
    }
  }
  for (long long r = 1; r <= scan.client_count; ++r)
    if (scan.at(r).live && !seen[static_cast<std::size_t>(r)])
      problem(fmt::format("live record {} ({}) is not on the chain", r, describe(order, scan.at(r))));
  return report;
}

// Tests one index file against the scan and the walked chain. An index with fewer entries than
// live clients is accepted as long as it is not empty, is sorted and has the chain's head first
// and its tail last.
void check_index(const RecordFile& index, ClientOrder order, const ClientScan& scan, const ChainReport& chain,
                 std::vector<std::string>& problems) {
  const int o = slot(order);
  const std::string name = file_name(index);
  auto problem = [&](const std::string& text) { problems.push_back(name + ": " + text); };

  long long entries = read_index_header(index, order).entry_count;
  long long live = 0;
  for (long long r = 1; r <= scan.client_count; ++r) live += scan.at(r).live ? 1 : 0;
  if (entries > scan.client_count)
    problem(fmt::format("entry_count {} is above the {} client records in use", entries, scan.client_count));
  if (entries == 0 && live > 0) problem(fmt::format("no entries for {} live clients", live));
  // The header record is left out: 4 records hold 3 · 16 = 48 entries, and an empty file gives 0
  // instead of a negative number.
  long long held = std::max(0LL, index.count_from_length() - 1) * kIndexEntriesPerRecord;
  if (entries > held) {
    problem(fmt::format("entry_count {} but the file holds only {} entries", entries, held));
    // Keeps the reads below inside the file after a count that is too high.
    entries = held;
  }

  IndexEntry e, before;
  for (long long p = 1; p <= entries; ++p) {
    read_index_entry(index, order, entries, p, e);
    // Equal neighbours pass, since names cut to eight characters can coincide.
    if (p > 1 && compare_key(order, before.key, e.key) > 0)
      problem(fmt::format("entry {} ({}) is below entry {} ({})", p, describe_key(order, e.key), p - 1,
                          describe_key(order, before.key)));
    before = e;
    // The record number is stored as a double, so fractions, NaN, 0 and numbers past the count
    // must be ruled out before it becomes a subscript.
    bool whole = e.record == std::floor(e.record) && e.record >= 1 && e.record <= static_cast<double>(scan.client_count);
    if (!whole) {
      problem(fmt::format("entry {} names record {}, not a client record in use", p, e.record));
      continue;
    }
    const ScannedClient& c = scan.at(static_cast<long long>(e.record));
    if (!c.live)
      problem(fmt::format("entry {} names record {}, a deleted client", p, e.record));
    else if (compare_key(order, e.key, c.key[o]) != 0)
      problem(fmt::format("entry {} has key {} but record {} holds {}", p, describe_key(order, e.key), e.record,
                          describe_key(order, c.key[o])));
  }
  if (entries == 0 || chain.records.empty()) return;
  auto names = [&](long long p, long long record, const char* what) {
    read_index_entry(index, order, entries, p, e);
    if (e.record != static_cast<double>(record))
      problem(fmt::format("entry {} names record {}, not the {} of the {} (record {})", p, e.record, what,
                          chain_name(order), record));
  };
  names(1, chain.records.front(), "head");
  // After a broken walk the last record is merely where the walk stopped, so a chain fault can
  // bring a tail mismatch with it.
  names(entries, chain.records.back(), "tail");
}

}  // namespace

void rebuild_client_indexes(ClientFiles& files, const std::function<void()>& entries_written) {
  // Must come before the scan: an unreadable count would read as 0, the scan would find no
  // clients, and both indexes would be rebuilt as empty.
  require_client_count(files.number_index, files.master);
  ClientScan scan = scan_clients(files);
  if (!scan.problems.empty()) throw IoError(kErrBrokenChain, "rebuild of the client indexes", scan.problems.front());
  std::vector<IndexEntry> entries[2];
  for (ClientOrder order : kOrders) {
    ChainReport chain = walk_chain(scan, order);
    // Both chains pass this test before the first write, so a fault in the name chain leaves the
    // number index untouched as well.
    if (!chain.problems.empty())
      throw IoError(kErrBrokenChain, "rebuild of " + file_name(files.index(order)), chain.problems.front());
    for (long long r : chain.records)
      entries[slot(order)].push_back(IndexEntry{scan.at(r).key[slot(order)], static_cast<double>(r)});
  }
  // Slots are overwritten from position 1 and the file is not shortened; older entries past the
  // new end stay stored but lie outside the new count.
  for (ClientOrder order : kOrders) write_index_entries(files.index(order), 1, entries[slot(order)]);
  if (entries_written) entries_written();
  for (ClientOrder order : kOrders)
    write_entry_count(files.index(order), order, static_cast<long long>(entries[slot(order)].size()));
}

std::vector<std::string> check_client_files(const ClientFiles& files) {
  ClientScan scan = scan_clients(files);
  std::vector<std::string> problems = scan.problems;
  for (long long r = 1; r <= scan.client_count; ++r) {
    const ScannedClient& c = scan.at(r);
    if (!c.live && (c.next[0] != 0 || c.prev[0] != 0 || c.next[1] != 0 || c.prev[1] != 0))
      problems.push_back(fmt::format("deleted record {} ({}) keeps chain links", r, describe(ClientOrder::Number, c)));
  }
  for (ClientOrder order : kOrders) {
    ChainReport chain = walk_chain(scan, order);
    problems.insert(problems.end(), chain.problems.begin(), chain.problems.end());
    check_index(files.index(order), order, scan, chain, problems);
  }
  return problems;
}

}  // namespace bw
