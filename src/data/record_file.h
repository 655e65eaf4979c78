// A file of fixed-length records addressed by 1-based record number, written through.
#pragma once

#include <limits>
#include <string>

#include "data/record.h"

namespace bw {

class RollbackJournal;
struct JournalFile;

// How a file is opened: the programs read and write (creating a missing file); a tool that
// only looks opens an existing file for reading, so read-only copies can be inspected.
enum class Access { ReadWrite, ReadOnly };

class RecordFile {
 public:
  RecordFile() = default;
  // Opens or creates `path` for reading and writing whole records (ReadOnly: opens an
  // existing file for reading; a write then fails). A record length of 0 opens the file
  // only to learn its length (a file whose one record is the whole file).
  RecordFile(std::string path, int record_length, Access access = Access::ReadWrite);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  int record_length() const { return record_length_; }

  // The length the file is known to have: learned at open, kept across this handle's own
  // writes and reads, and learned again after this process takes a lock (another station
  // may have grown the file meanwhile) or when a read finds more past the known end.
  long long length() const;
  // Whole records in the file (length ÷ record length).
  long long count_from_length() const;
  // Whether record `n` is wholly in the file; a record past the known end makes the file
  // learn its length again before the answer is no.
  bool holds(long long n) const;

  // Throws IoError(kErrPastEnd) for a record that is not wholly in the file. A record read
  // while this process holds a lock always comes from the file.
  Record read(long long record_number) const;
  // The same into `out`, whose room is reused.
  void read(long long record_number, Record& out) const;
  // For a file that reads in blocks, the bytes of record `n` where the block holds them,
  // read into it first when needed: valid until the next read or write through this
  // handle. Under a journal, the journal's view of them where it holds them whole, valid
  // until the next read or write of a file under the journal. nullptr for any other file
  // or record (read() is the way there). Throws as read() does.
  const std::uint8_t* read_in_place(long long record_number) const;
  // For a file that reads in blocks: the reads that follow lie in records `first` to
  // `last` (a client's record, its chain, the lines its entries name), so the next read
  // there that the block misses, away from where the block ends, reads that span and no
  // more (up to a largest block of it). Other reads go on as before.
  void expect_reads(long long first, long long last) const;
  // For a file that reads in blocks: `records`, whole records from `first` that were read
  // from the file (by another handle, in the lock epoch `epoch`), become the block, unless
  // the block holds them already. Records read before a lock since are not taken, nor a
  // span with a record this handle wrote since it began reading in blocks: the other
  // handle may have read that record before the write reached the file.
  void hold_records(long long first, const Record& records, unsigned long long epoch) const;
  // Writes straight to the file; a record past the end extends it.
  void write(long long record_number, const Record& record);
  // The whole file as one buffer (for a record-length-0 file). A file longer than `limit`
  // bytes (the most its reader takes, and never more than a buffer holds) is refused with
  // IoError(EFBIG).
  static constexpr long long kLargestBuffer = std::numeric_limits<int>::max();
  Record read_all(long long limit = kLargestBuffer) const;
  // Up to `count` whole records from `first` in one transfer, as one buffer; a run that
  // reaches past the end of the file is cut to the whole records there (empty past it).
  Record read_run(long long first, long long count) const;
  void read_run(long long first, long long count, Record& out) const;
  // Writes a buffer of whole records from `first` in one transfer.
  void write_run(long long first, const Record& records);
  void write_run(long long first, const std::uint8_t* records, std::size_t bytes);

  void close();

  // For a pass that mostly reads (a report, a check, a statement run): reads are served
  // from large blocks of the file kept in memory, a block growing while the reads go on
  // front to back. A write through this handle goes to the file and into the block, so the
  // block stays what the file holds; a lock taken drops the block, so nothing older than
  // the lock is read under it.
  void read_in_blocks() { in_blocks_ = true; }
  bool reads_in_blocks() const { return in_blocks_ && !journal_; }
  // Reads are served from memory (in blocks, or by the journal the file is under), so one
  // record costs no call of the system.
  bool reads_from_memory() const { return reads_in_blocks() || journal_; }

  // For a pass that rewrites records it reads here and there (a final run's marks): a
  // write of a record the file already holds waits in this handle, and the waiting records
  // go out together, each run of neighbours in one write, before this handle next reads
  // from the file, when it writes a run or closes, when `write_gathered()` is called, and
  // before this process takes a lock. While the process holds a lock every write goes to
  // the file at once, so what is written under a lock is there before it is released.
  // Reads through the handle see the waiting records.
  void gather_writes() { gathers_ = true; }
  // The waiting records of this handle go to the file now.
  void write_gathered();

  // Puts the file under a rollback journal (RollbackJournal::open does): writes wait in
  // the journal, and reads see them.
  void attach_journal(RollbackJournal* journal, JournalFile* file) {
    journal_ = journal;
    journaled_ = file;
  }

 private:
  off_t offset_of(long long record_number, const char* op) const;
  long long disk_length() const;
  void learn_length() const;
  // Records just written through this handle: the block holds them as written (or is
  // dropped when it holds only some of them), and they are noted as written here.
  void keep_block_in_step(long long first, const std::uint8_t* records, long long count);
  // In block mode, records `first` to `first + count - 1` were (or may have been) written
  // through this handle.
  void note_written(long long first, long long count);
  bool written_here(long long first, long long count) const;
  // Bytes at `offset` were read or written: the file is at least that long.
  void reached(long long end) const;
  void read_from_disk(long long record_number, Record& out) const;
  // Up to `count` bytes from `offset` into `out`, as the file holds them (fewer at its end).
  std::size_t read_bytes(off_t offset, std::uint8_t* out, std::size_t count) const;
  // The block mode's copy of up to `count` records from `first`: the records there are.
  long long read_through_block(long long first, long long count, std::uint8_t* out) const;
  // Makes the block hold records `first` to `first + count - 1` where the file has them.
  void fill_block(long long first, long long count) const;
  // In block mode, the bytes of record `n` where the block holds it now (valid until the
  // next read or write through this handle), else nullptr.
  const std::uint8_t* held_in_block(long long n) const;
  bool gathering(long long record_number) const;
  void gather(long long record_number, const Record& record);
  // The waiting records to the file; a write that fails drops what it could not write
  // from the block, which then reads the file again.
  void send_gathered() const;
  void send_gathered_quietly() noexcept;
  // A move: the records waiting in `other` now wait here.
  void took_gathered_from(RecordFile& other) noexcept;
  std::string path_;
  int record_length_ = 0;
  int fd_ = -1;
  RollbackJournal* journal_ = nullptr;
  JournalFile* journaled_ = nullptr;
  mutable long long known_length_ = 0;
  mutable unsigned long long length_epoch_ = 0;  // the lock epoch the length was learned in
  bool in_blocks_ = false;
  struct Block {
    long long first = 0;  // its first record; 0: none held
    long long count = 0;
    long long next_size = 0;  // records the next block read takes
    unsigned long long epoch = 0;
    std::vector<std::uint8_t> bytes;
  };
  mutable Block block_;
  struct Span {
    long long first = 0;  // 0: none expected
    long long last = 0;
  };
  mutable Span expected_;
  std::vector<std::uint64_t> written_;  // in block mode, a bit per record written here
  bool gathers_ = false;
  struct Waiting {
    long long record = 0;
    std::size_t at = 0;  // its bytes in `bytes`
  };
  struct Gathered {
    std::vector<Waiting> records;  // in the order written; a later write of a record wins
    std::vector<std::uint8_t> bytes;  // their bytes in its first `used`
    std::size_t used = 0;
    std::vector<std::uint8_t> run;  // a run of neighbours as it goes out
  };
  mutable Gathered gathered_;
};

// Every file learns its length again, and drops the block it kept, once this process has
// taken a lock: the lock helper calls this each time it takes one. Until end_lock_epoch()
// writes are not gathered.
void begin_lock_epoch();
// The lock helper calls this as it releases a lock it took.
void end_lock_epoch();
// The epoch of the last lock taken: records read in it may be held until the next.
unsigned long long lock_epoch_now();
// Every handle's waiting records go to the file (the lock helper calls this before it
// takes a lock).
void write_all_gathered();

// Opens a file that must be there (`access` as for RecordFile): a missing one, or a folder
// of that name, raises IoError(ENOENT) instead of being created empty.
RecordFile open_existing(const std::string& path, int record_length, Access access = Access::ReadWrite);

// File-family helpers for files whose record 1 holds the data count in bytes 0-7.
// A zero-length file, or a count that is not a number, reads as 0.
long long header_count(const RecordFile& file);
// Rewrites the count into record 1, keeping the rest of record 1 as it is (spaces in a
// new file).
void write_header_count(RecordFile& file, long long count);

}  // namespace bw
