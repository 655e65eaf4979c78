// The rollback journal: a run over several record files is all or nothing.
#pragma once

#include <sys/uio.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/record.h"
#include "data/record_file.h"

namespace bw {

// The journal's name in the data directory.
inline constexpr const char* kJournalName = "k7journl.dta";

// The runs that keep a journal, by the names they give it: the messages after an
// interruption and while a run goes on name the run.
inline constexpr const char* kUpdateRun = "UPDATE";
inline constexpr const char* kIndexRebuildRun = "INDEX REBUILD";

// Another process holds the journal: its run is still going on.
struct JournalBusy : std::runtime_error {
  explicit JournalBusy(const std::string& run);
  std::string run;  // what that run is, as it named itself ("UPDATE")
};

// A byte buffer that grows without filling its new room first and keeps its room when
// emptied: the journal copies every byte it stages into one of these, a batch after batch.
class StagingBytes {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  // `count` more bytes at the end, for the caller to fill.
  std::uint8_t* extend(std::size_t count) {
    if (size_ + count > capacity_) grow(size_ + count);
    std::uint8_t* at = bytes_.get() + size_;
    size_ += count;
    return at;
  }
  void append(const std::uint8_t* bytes, std::size_t count) {
    if (count != 0) std::memcpy(extend(count), bytes, count);
  }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t least);
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
};

// A run that must change its files all or not at all. Before the first change, the
// journal records the length of every file the run opens (or that the file did not exist);
// before a record that was in a file is written, it saves the bytes the write replaces
// (from the first byte that changes to the last).
// While the run lasts the process holds the journal's lock. Writes of the files under the
// journal wait in memory and reach the files in batches, each only after the journal that
// covers it is on the disk. At the end, commit() writes what waits, syncs every file and
// removes the journal. A run that ends otherwise leaves the journal behind, and
// recover_interrupted_run() at the next program start puts every file back as it was.
class RollbackJournal {
 public:
  // Starts the journal of run `run` in the data directory `data_prefix` (used as written).
  // Throws JournalBusy, naming the run it belongs to, when a journal is already there. Without `keep_journal` (only for
  // measuring what the journal costs) the writes wait and are read as ever, but no journal
  // is written, nothing is synced and nothing could be put back.
  RollbackJournal(const std::string& data_prefix, const std::string& run, bool keep_journal = true);
  ~RollbackJournal();
  RollbackJournal(const RollbackJournal&) = delete;
  RollbackJournal& operator=(const RollbackJournal&) = delete;

  // Opens (or creates) `path` as RecordFile does, with the file under this journal.
  RecordFile open(const std::string& path, int record_length);
  // Puts the files a run may open under the journal before it opens any of them, so that
  // one sync of the journal covers all those it may create (a file it then never opens
  // stays as it was).
  void expect(const std::vector<std::string>& paths);

  // Writes what waits once this much is waiting; keeps this much of the files read, in
  // blocks each of which has one place it can be kept; a read this near the end of a block
  // takes the next one too. A run visits its clients' records all over the files: with 16 MiB
  // kept, fewer blocks are read twice and more of the records written together go out in
  // one write.
  static constexpr std::size_t kBatchBytes = 8u << 20;
  static constexpr std::size_t kBlockBytes = 4096, kCachedBlocks = 4096, kNearEnd = 1536;

  // The journal's view of a file under it (RecordFile asks these). Nothing else writes the
  // files while the run lasts, so what was read of them is kept.
  // The bytes of `record` when it waits, else nullptr.
  const std::uint8_t* waiting(const JournalFile& file, long long record) const;
  // The records that wait from `first` on, laid over `run` (records of `file` from `first`).
  void overlay(const JournalFile& file, long long first, Record& run) const;
  // The bytes of `record` as the run sees them, where they lie: among the records that
  // wait, or in the block kept of the file (read into it first when needed). Valid until
  // the next read or write of a file under the journal; nullptr for a record that lies
  // across two blocks or past the file's end (read() copies those).
  const std::uint8_t* in_place(JournalFile& file, long long record);
  long long length(const JournalFile& file) const;  // with the records that wait
  // Up to `count` bytes from `offset` as the file holds them (without the records that
  // wait); fewer at the file's end.
  std::size_t read(JournalFile& file, long long offset, std::uint8_t* out, std::size_t count);
  void stage(JournalFile& file, long long record, const Record& bytes);

  // Journals the records that wait, syncs the journal, then writes them to their files.
  void flush();
  // flush(), syncs every file, removes the journal and releases its lock.
  void commit();

 private:
  JournalFile& tracked(const std::string& path, bool sync_new);
  void append_entry(const std::vector<std::uint8_t>& entry);
  // The journal entry of `count` bytes at `offset` as the file holds them before a change.
  void append_image(const JournalFile& file, long long offset, const std::uint8_t* bytes, std::size_t count);
  // A block of a file kept from reading it: its place, and its bytes.
  struct CachedBlock {
    const JournalFile* file = nullptr;  // none kept here
    long long number = 0;
    std::size_t size = 0;
  };
  std::size_t place_of(const JournalFile& file, long long number) const;
  // The place of the block of the file that holds byte `at` (within the file), read into
  // it first when it is not kept.
  std::size_t block_at(JournalFile& file, long long at);
  // The `count` bytes at `offset` as the file holds them, where one block kept holds them
  // whole (read into it first when needed), else nullptr.
  const std::uint8_t* held_whole(JournalFile& file, long long offset, std::size_t count);
  std::uint8_t* bytes_of(std::size_t place) { return cache_bytes_.get() + place * kBlockBytes; }
  // Bytes just written at `offset`: the blocks kept of the file hold them too.
  void keep_blocks_in_step(JournalFile& file, long long offset, const std::uint8_t* bytes, std::size_t count);
  // Neighbouring records that wait, and where their bytes are.
  struct WriteRun {
    long long first, end;  // records [first, end)
    const std::uint8_t* bytes;
  };
  // The runs of `records`, each a piece of `arena`, added to runs_.
  template <class Records>
  void add_runs(const JournalFile& file, const Records& records, const StagingBytes& arena);
  // Whether the blocks kept hold every byte of [from, to) of the file; add_held() adds
  // where they lie to pieces_, a piece for each block.
  bool holds(const JournalFile& file, long long from, long long to) const;
  void add_held(const JournalFile& file, long long from, long long to);
  // Runs with a gap of at most this between them that the blocks kept hold go out as one
  // write, of at most kMostPieces pieces (the system takes no more in one write).
  static constexpr std::size_t kLargestGap = 2 * kBlockBytes;
  static constexpr std::size_t kMostPiecesOfAGap = kLargestGap / kBlockBytes + 1, kMostPieces = 1024;
  // Writes the records of `file` that wait, a run of neighbours in one write.
  void write_waiting(JournalFile& file);
  void write_pending();

  std::string path_;
  bool keep_;
  int fd_ = -1;
  long long end_ = 0;  // bytes of the journal written
  StagingBytes pending_;
  std::vector<std::unique_ptr<JournalFile>> files_;
  std::map<std::string, JournalFile*> by_path_;
  std::size_t waiting_bytes_ = 0;
  std::vector<CachedBlock> cached_;
  std::unique_ptr<std::uint8_t[]> cache_bytes_;  // kCachedBlocks blocks, touched as they are read
  std::vector<WriteRun> runs_;       // of one file in a flush
  std::vector<iovec> pieces_;  // of runs that go out as one
  StagingBytes scratch_;  // what the file holds of a record across two blocks
};

// What the start of a program found.
struct Recovery {
  bool restored = false;
  std::string run;  // the interrupted run's name
};

// Looks for the journal of an interrupted run in `data_prefix` and, when one is there and
// no process holds it, puts back every recorded record, cuts every file back to its
// recorded length (removes one that did not exist), syncs, and removes the journal.
// Throws JournalBusy when a running process holds the journal.
Recovery recover_interrupted_run(const std::string& data_prefix);

// "THE LAST INDEX REBUILD WAS INTERRUPTED - THE FILES HAVE BEEN RESTORED."; after the
// update, whose statements still wait for posting, " RUN THE UPDATE AGAIN." follows.
std::string interrupted_run_message(const std::string& run);
// The reason a program does not start while a run is going on.
std::string busy_run_message(const std::string& run);

}  // namespace bw
