// The records of the next clients of a walk, read on a thread of their own while the
// current client prints.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "data/record.h"
#include "data/record_file.h"

namespace bw {

// The files a look-ahead reads, as the run holds them open.
struct LookAheadFiles {
  const RecordFile& clients;       // k7client.dta
  const RecordFile& fees;          // k7fee.dta
  const RecordFile& descriptions;  // k7fdesc1.dta
  const RecordFile& costs;         // k7exp.dta
  const RecordFile& ledger;        // k7ledger.dta
};

// Follows a client chain ahead of the run, up to kSlots clients, reading each client's
// record, its fee run, cost run and ledger entries where each lies in one short span, and
// the description lines its fees name, through handles of its own. The run takes them
// client by client into its files' blocks, where its own reads then find them: what it
// reads is what the file held after the walk started, and nothing read before a lock
// taken since is used. The bytes are only ever a copy of the files: any failure here just
// leaves the reads to the run, which meets the error where it always did.
//
// A final run writes while this reads: the marks of the current client's entries (which
// wait in the run's handle before they reach the file), its client record, the log flag.
// A copy read here may therefore be older than a write the run made, whichever came first
// on the file. So a handle never takes a span holding a record it wrote itself
// (RecordFile::hold_records): the run's own reads then get it from its block or from the
// file after its waiting writes. What it writes after taking a span goes into the block
// with it. Only clients after the current one are read, and the chain is followed as read
// here: a client the walk does not meet next stops the look-ahead, as does a restart at a
// group's first matter (copies and duplicates of combined and summary statements), after
// which it starts again from the file; a client printed again at once reads its own
// records, which its blocks keep in step with its marks. A lock taken for nearly every
// client (the write-backs of a final run on a network) leaves nothing read here usable:
// once most of a round of kSlots clients came too late, it stops for the rest of the run.
class ClientLookAhead {
 public:
  ClientLookAhead() = default;
  ~ClientLookAhead() { stop(); }
  ClientLookAhead(const ClientLookAhead&) = delete;
  ClientLookAhead& operator=(const ClientLookAhead&) = delete;

  // Starts reading at the client record that link value `first` names (none for the end
  // of the chain, or once it stopped for good), along the link at `link_offset` of each
  // client record (the name or the number chain).
  void start(const LookAheadFiles& files, double first, int link_offset);
  bool running() const { return worker_.joinable(); }
  // Client record `record` is the one the walk reads next: its records become the blocks
  // of `files` and true, or false when the look-ahead has none for it (it then stops) or
  // read them before a lock taken since.
  bool hold(const LookAheadFiles& files, long long record);
  void stop();

 private:
  // Records from `first` as a file held them; none: the run reads them itself.
  struct Run {
    long long first = 0;
    Record records;
  };
  // One client's records as the files held them.
  struct Slot {
    unsigned long long epoch = 0;  // the lock epoch its reads began in
    long long client = 0;
    Record master;
    Run fees, lines, costs, ledger;
  };
  // The handles of the look-ahead's own, opened on its thread.
  struct Readers;
  static constexpr std::size_t kSlots = 64;
  // A round of kSlots clients taken, and how many of them were read before a lock.
  void count_taken(bool fresh);
  void read_ahead(std::vector<std::string> paths, long long first);
  // Fills `slot` with client `record`; the next client's record, 0 at the end of the chain.
  long long read_client(Slot& slot, const Readers& files, long long record) const;

  std::thread worker_;
  // One reader fills the slots in turn and one taker empties them, each counting its own:
  // slot n % kSlots is the reader's until `filled_` passes n, then the taker's until
  // `taken_` does. Each waits on a count the other bumps to wake it.
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
  std::atomic<std::uint32_t> filled_ = 0, taken_ = 0;
  std::atomic<std::uint32_t> reader_wake_ = 0, taker_wake_ = 0;
  std::atomic<bool> ended_ = false, stopping_ = false;
  int link_offset_ = 0;
  std::size_t round_taken_ = 0, round_stale_ = 0;
  bool too_late_ = false;  // most of what it read went stale: it stays stopped
};

}  // namespace bw
