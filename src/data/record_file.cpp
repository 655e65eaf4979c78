// RecordFile over the file seam, and the header-count rule.
#include "data/record_file.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "data/file_io.h"
#include "data/io_error.h"
#include "data/rollback_journal.h"

namespace bw {

namespace {

// Read by handles of a thread that reads ahead as they open.
std::atomic<unsigned long long> lock_epoch = 0;
int locks_held = 0;

// The records waiting in a handle: at most this many bytes before they go out.
constexpr std::size_t kLargestGathered = 64 * 1024;

// The handles that have records waiting.
std::vector<const RecordFile*>& gathering_files() {
  static std::vector<const RecordFile*> files;
  return files;
}
void forget_gathering(const RecordFile* file) {
  auto& files = gathering_files();
  files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

// The largest block a file in block mode reads at once (small enough to stay in the
// processor's cache between the system's copy and the reads from it), and about what a read
// after a jump takes: a client's records lie close together, and copying more than they
// fill costs.
constexpr std::size_t kLargestBlockBytes = 1u << 17, kLeastBlockBytes = 2048;
constexpr long long kLeastBlockRecords = 3;

}  // namespace

void begin_lock_epoch() {
  ++lock_epoch;
  ++locks_held;
}

void end_lock_epoch() { locks_held = std::max(0, locks_held - 1); }

unsigned long long lock_epoch_now() { return lock_epoch; }

void write_all_gathered() {
  // Each handle leaves the list as its records go out.
  while (!gathering_files().empty()) const_cast<RecordFile*>(gathering_files().back())->write_gathered();
}

RecordFile::RecordFile(std::string path, int record_length, Access access)
    : path_(std::move(path)), record_length_(record_length) {
  if (record_length < 0) throw IoError(kErrBadRecordNumber, "open " + path_, "negative record length");
  fd_ = file_io().open(path_, access == Access::ReadOnly ? O_RDONLY : O_RDWR | O_CREAT, 0666);
  if (fd_ < 0) throw IoError(errno, "open " + path_);
  learn_length();
}

RecordFile::~RecordFile() {
  send_gathered_quietly();
  if (fd_ >= 0) file_io().close(fd_);
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      record_length_(other.record_length_),
      fd_(std::exchange(other.fd_, -1)),
      journal_(std::exchange(other.journal_, nullptr)),
      journaled_(std::exchange(other.journaled_, nullptr)),
      known_length_(other.known_length_),
      length_epoch_(other.length_epoch_),
      in_blocks_(other.in_blocks_),
      block_(std::move(other.block_)),
      expected_(other.expected_),
      written_(std::move(other.written_)),
      gathers_(other.gathers_),
      gathered_(std::move(other.gathered_)) {
  took_gathered_from(other);
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    send_gathered_quietly();
    if (fd_ >= 0) file_io().close(fd_);
    path_ = std::move(other.path_);
    record_length_ = other.record_length_;
    fd_ = std::exchange(other.fd_, -1);
    journal_ = std::exchange(other.journal_, nullptr);
    journaled_ = std::exchange(other.journaled_, nullptr);
    known_length_ = other.known_length_;
    length_epoch_ = other.length_epoch_;
    in_blocks_ = other.in_blocks_;
    block_ = std::move(other.block_);
    expected_ = other.expected_;
    written_ = std::move(other.written_);
    gathers_ = other.gathers_;
    gathered_ = std::move(other.gathered_);
    took_gathered_from(other);
  }
  return *this;
}

void RecordFile::took_gathered_from(RecordFile& other) noexcept {
  other.gathered_.records.clear();
  other.gathered_.used = 0;
  for (const RecordFile*& file : gathering_files())
    if (file == &other) file = this;
}

void RecordFile::close() {
  if (fd_ < 0) return;
  send_gathered();
  int fd = std::exchange(fd_, -1);
  if (file_io().close(fd) != 0) throw IoError(errno, "close " + path_);
}

long long RecordFile::disk_length() const {
  if (fd_ < 0) throw IoError(EBADF, "length of " + path_);
  off_t size = file_io().size(fd_);
  if (size < 0) throw IoError(errno, "length of " + path_);
  return size;
}

void RecordFile::learn_length() const {
  known_length_ = disk_length();
  length_epoch_ = lock_epoch;
}

void RecordFile::reached(long long end) const { known_length_ = std::max(known_length_, end); }

long long RecordFile::length() const {
  if (fd_ < 0) throw IoError(EBADF, "length of " + path_);
  if (journal_) return journal_->length(*journaled_);
  if (length_epoch_ != lock_epoch) learn_length();
  return known_length_;
}

long long RecordFile::count_from_length() const {
  return record_length_ > 0 ? length() / record_length_ : 0;
}

bool RecordFile::holds(long long n) const {
  if (n < 1 || record_length_ <= 0) return false;
  if (n <= count_from_length()) return true;
  if (!journal_) learn_length();
  return n <= count_from_length();
}

off_t RecordFile::offset_of(long long record_number, const char* op) const {
  if (fd_ < 0) throw IoError(EBADF, std::string(op) + " " + path_);
  if (record_number < 1 || record_length_ <= 0)
    throw IoError(kErrBadRecordNumber, std::string(op) + " " + path_, "record " + std::to_string(record_number));
  return static_cast<off_t>(record_number - 1) * record_length_;
}

Record RecordFile::read(long long record_number) const {
  Record record;
  read(record_number, record);
  return record;
}

void RecordFile::read(long long record_number, Record& out) const {
  if (journal_) {
    offset_of(record_number, "read");
    if (const std::uint8_t* waiting = journal_->waiting(*journaled_, record_number)) {
      out.resize(record_length_);
      std::memcpy(out.data(), waiting, static_cast<std::size_t>(record_length_));
      return;
    }
  } else if (in_blocks_) {
    const std::uint8_t* held = read_in_place(record_number);
    out.resize(record_length_);
    std::memcpy(out.data(), held, static_cast<std::size_t>(record_length_));
    return;
  }
  read_from_disk(record_number, out);
}

const std::uint8_t* RecordFile::read_in_place(long long record_number) const {
  if (journal_) {
    offset_of(record_number, "read");
    return journal_->in_place(*journaled_, record_number);
  }
  if (!reads_in_blocks()) return nullptr;
  // Most reads of a pass find their record in the block: taken from there at once.
  if (const std::uint8_t* held = held_in_block(record_number)) return held;
  offset_of(record_number, "read");
  fill_block(record_number, 1);
  if (const std::uint8_t* held = held_in_block(record_number)) return held;
  throw IoError(kErrPastEnd, "read " + path_, "record " + std::to_string(record_number));
}

void RecordFile::expect_reads(long long first, long long last) const {
  expected_ = first >= 1 && last >= first ? Span{first, last} : Span{};
}

void RecordFile::hold_records(long long first, const Record& records, unsigned long long epoch) const {
  const long long count = record_length_ > 0 ? records.length() / record_length_ : 0;
  if (!reads_in_blocks() || epoch != lock_epoch || count == 0 || first < 1 || written_here(first, count)) return;
  if (held_in_block(first) && held_in_block(first + count - 1)) return;
  Block& b = block_;
  b.bytes.resize(static_cast<std::size_t>(count * record_length_));
  std::memcpy(b.bytes.data(), records.data(), b.bytes.size());
  b.first = first;
  b.count = count;
  b.next_size = count;
  b.epoch = lock_epoch;
  reached(offset_of(first, "read") + count * record_length_);
}

std::size_t RecordFile::read_bytes(off_t offset, std::uint8_t* out, std::size_t count) const {
  if (journal_) return journal_->read(*journaled_, offset, out, count);
  send_gathered();  // what the file holds includes this handle's own writes
  // A read of a file that comes back short has met the file's end.
  ssize_t n = file_io().pread(fd_, out, count, offset);
  if (n < 0) throw IoError(errno, "read " + path_, "record " + std::to_string(offset / std::max(1, record_length_) + 1));
  reached(offset + n);
  return static_cast<std::size_t>(n);
}

void RecordFile::read_from_disk(long long record_number, Record& out) const {
  off_t offset = offset_of(record_number, "read");
  out.resize(record_length_);
  if (read_bytes(offset, out.data(), out.bytes().size()) != out.bytes().size())
    throw IoError(kErrPastEnd, "read " + path_, "record " + std::to_string(record_number));
}

const std::uint8_t* RecordFile::held_in_block(long long n) const {
  const Block& b = block_;
  if (fd_ < 0 || b.first == 0 || b.epoch != lock_epoch || n < b.first || n >= b.first + b.count) return nullptr;
  return b.bytes.data() + (n - b.first) * record_length_;
}

long long RecordFile::read_through_block(long long first, long long count, std::uint8_t* out) const {
  fill_block(first, count);
  const Block& b = block_;
  const long long taken = std::max(0LL, std::min(count, b.first + b.count - first));
  std::memcpy(out, b.bytes.data() + (first - b.first) * record_length_,
              static_cast<std::size_t>(taken * record_length_));
  return taken;
}

void RecordFile::fill_block(long long first, long long count) const {
  Block& b = block_;
  if (b.epoch != lock_epoch) b = Block{.epoch = lock_epoch};
  if (b.first == 0 || first < b.first || first + count > b.first + b.count) {
    // Reads that go on where the block ends take ever larger blocks.
    const long long largest = std::max<long long>(count, static_cast<long long>(kLargestBlockBytes) / record_length_);
    const bool onward = b.first != 0 && first >= b.first && first <= b.first + b.count;
    const long long least =
        std::max<long long>(kLeastBlockRecords, static_cast<long long>(kLeastBlockBytes) / record_length_);
    const Span span = std::exchange(expected_, Span{});
    const bool expected = !onward && span.first != 0 && first >= span.first && first + count - 1 <= span.last;
    // A jump reads the records around the one asked for, most of them after it: a client's
    // records are read in an order of their own (printed order, a chain that runs
    // backwards) close together, from about the first of them. Where the reads to come
    // were named, just those are read.
    const long long start = onward     ? first
                            : expected ? std::max(span.first, first + count - largest)
                                       : std::max(1LL, first - std::max(1LL, least / 4));
    b.next_size = std::max(first + count - start, onward     ? std::min(largest, 2 * b.next_size)
                                                  : expected ? std::min(largest, span.last - start + 1)
                                                             : least);
    // A jump that would leave less than its own size of the file after it takes the rest
    // too: a small file is then held whole, and a walk that starts over finds it there.
    const long long known_records = known_length_ / record_length_;
    if (!onward && !expected && start + 2 * b.next_size > known_records)
      b.next_size = std::min(largest, std::max(b.next_size, known_records - start + 1));
    b.bytes.resize(static_cast<std::size_t>(b.next_size * record_length_));
    const std::size_t got = read_bytes(offset_of(start, "read"), b.bytes.data(), b.bytes.size());
    b.first = start;
    b.count = static_cast<long long>(got) / record_length_;
  }
}

void RecordFile::write(long long record_number, const Record& record) {
  off_t offset = offset_of(record_number, "write");
  if (record.length() != record_length_)
    throw IoError(kErrBadRecordNumber, "write " + path_, "record buffer of the wrong length");
  if (journal_) return journal_->stage(*journaled_, record_number, record);
  if (gathering(record_number)) return gather(record_number, record);
  send_gathered();  // an earlier write of the record must not land after this one
  ssize_t n = file_io().pwrite(fd_, record.data(), static_cast<std::size_t>(record_length_), offset);
  if (n != record_length_) {
    block_.first = 0;  // the file may hold part of it
    note_written(record_number, 1);
    throw IoError(n < 0 ? errno : EIO, "write " + path_, "record " + std::to_string(record_number));
  }
  reached(offset + record_length_);
  keep_block_in_step(record_number, record.data(), 1);
}

bool RecordFile::gathering(long long record_number) const {
  // A record past the known end is written at once, so the file's length stays its own.
  return gathers_ && locks_held == 0 && record_number * record_length_ <= known_length_;
}

void RecordFile::gather(long long record_number, const Record& record) {
  Gathered& g = gathered_;
  if (g.records.empty()) gathering_files().push_back(this);
  const std::size_t at = g.used, length = static_cast<std::size_t>(record_length_);
  // The room grows once to what may wait, and is kept.
  if (g.bytes.size() < at + length) g.bytes.resize(std::max(at + length, kLargestGathered + length));
  std::memcpy(g.bytes.data() + at, record.data(), length);
  g.used = at + length;
  g.records.push_back({record_number, at});
  keep_block_in_step(record_number, record.data(), 1);
  if (g.used >= kLargestGathered) write_gathered();
}

void RecordFile::write_gathered() { send_gathered(); }

void RecordFile::send_gathered() const {
  Gathered& g = gathered_;
  if (g.records.empty()) return;
  // In record order, the writes of one record in the order made (their bytes lie in that
  // order), so that the last of them is the one kept.
  std::sort(g.records.begin(), g.records.end(), [](const Waiting& a, const Waiting& b) {
    return a.record != b.record ? a.record < b.record : a.at < b.at;
  });
  const std::size_t length = static_cast<std::size_t>(record_length_);
  std::size_t i = 0;
  try {
    while (i < g.records.size()) {
      const long long first = g.records[i].record;
      // The run of neighbours from `first`: every record up to the first gap.
      std::size_t end = i + 1;
      long long last = first;
      for (; end < g.records.size() && g.records[end].record <= last + 1; ++end) last = g.records[end].record;
      g.run.resize(static_cast<std::size_t>(last - first + 1) * length);
      for (; i < end; ++i)
        std::memcpy(g.run.data() + static_cast<std::size_t>(g.records[i].record - first) * length,
                    g.bytes.data() + g.records[i].at, length);
      const off_t offset = offset_of(first, "write");
      ssize_t n = file_io().pwrite(fd_, g.run.data(), g.run.size(), offset);
      if (n != static_cast<ssize_t>(g.run.size())) {
        block_.first = 0;  // the file may hold part of them
        throw IoError(n < 0 ? errno : EIO, "write " + path_, "record " + std::to_string(first));
      }
    }
  } catch (...) {
    g.records.clear();
    g.used = 0;
    forget_gathering(this);
    throw;
  }
  g.records.clear();
  g.used = 0;
  forget_gathering(this);
}

void RecordFile::send_gathered_quietly() noexcept {
  try {
    send_gathered();
  } catch (...) {
    // A handle given up on an error path: what it could not write is lost with it.
  }
}

void RecordFile::note_written(long long first, long long count) {
  if (!in_blocks_ || first < 1 || count < 1) return;
  const auto words = static_cast<std::size_t>((first + count - 1) / 64 + 1);
  if (written_.size() < words) written_.resize(std::max(words, 2 * written_.size()));
  for (long long n = first; n < first + count; ++n)
    written_[static_cast<std::size_t>(n / 64)] |= std::uint64_t{1} << (n % 64);
}

bool RecordFile::written_here(long long first, long long count) const {
  for (long long n = first; n < first + count; ++n) {
    const auto word = static_cast<std::size_t>(n / 64);
    if (word >= written_.size()) return false;
    if (written_[word] >> (n % 64) & 1) return true;
  }
  return false;
}

void RecordFile::keep_block_in_step(long long first, const std::uint8_t* records, long long count) {
  note_written(first, count);
  Block& b = block_;
  if (b.first == 0 || first + count <= b.first || first >= b.first + b.count) return;  // none of them held
  if (first < b.first || first + count > b.first + b.count) {
    b.first = 0;
    return;
  }
  std::memcpy(b.bytes.data() + (first - b.first) * record_length_, records,
              static_cast<std::size_t>(count * record_length_));
}

Record RecordFile::read_all(long long limit) const {
  send_gathered();
  const long long size = length();
  limit = std::min(limit, kLargestBuffer);
  if (size > limit)
    throw IoError(EFBIG, "read " + path_, fmt::format("{} bytes, more than the {} this reader takes", size, limit));
  Record record(static_cast<int>(size));
  if (size == 0) return record;
  ssize_t n = file_io().pread(fd_, record.data(), static_cast<std::size_t>(size), 0);
  if (n < 0) throw IoError(errno, "read " + path_);
  if (n != size) throw IoError(kErrPastEnd, "read " + path_);
  return record;
}

Record RecordFile::read_run(long long first, long long count) const {
  Record run;
  read_run(first, count, run);
  return run;
}

void RecordFile::read_run(long long first, long long count, Record& out) const {
  off_t offset = offset_of(first, "read");
  if (journal_) {
    // What the file holds of the run, then the records that wait in the journal over it.
    long long available = (length() - offset) / record_length_;
    out.resize(static_cast<int>(std::max(0LL, std::min(count, available)) * record_length_));
    if (out.length() == 0) return;
    journal_->read(*journaled_, offset, out.data(), out.bytes().size());
    journal_->overlay(*journaled_, first, out);
    return;
  }
  // The file's end is where the read stops: no need to ask the system for it first.
  out.resize(static_cast<int>(std::max(0LL, count) * record_length_));
  const long long records = in_blocks_ ? read_through_block(first, std::max(0LL, count), out.data())
                                       : static_cast<long long>(read_bytes(offset, out.data(), out.bytes().size())) /
                                             record_length_;
  out.resize(static_cast<int>(records * record_length_));
}

void RecordFile::write_run(long long first, const Record& records) {
  write_run(first, records.data(), records.bytes().size());
}

void RecordFile::write_run(long long first, const std::uint8_t* records, std::size_t bytes) {
  off_t offset = offset_of(first, "write");
  const std::size_t length = static_cast<std::size_t>(record_length_);
  if (bytes % length != 0)
    throw IoError(kErrBadRecordNumber, "write " + path_, "a run that is not whole records");
  if (bytes == 0) return;
  send_gathered();
  if (journal_) {
    for (std::size_t r = 0; r * length < bytes; ++r) {
      const std::uint8_t* begin = records + r * length;
      write(first + static_cast<long long>(r), Record({begin, begin + length}));
    }
    return;
  }
  ssize_t n = file_io().pwrite(fd_, records, bytes, offset);
  if (n != static_cast<ssize_t>(bytes)) {
    block_.first = 0;
    note_written(first, static_cast<long long>(bytes / length));
    throw IoError(n < 0 ? errno : EIO, "write " + path_, "record " + std::to_string(first));
  }
  reached(offset + static_cast<long long>(bytes));
  keep_block_in_step(first, records, static_cast<long long>(bytes / length));
}

RecordFile open_existing(const std::string& path, int record_length, Access access) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw IoError(ENOENT, "open " + path);
  return RecordFile(path, record_length, access);
}

namespace {

// Record 1 as the file holds it now, empty when the file has none.
Record header_record(const RecordFile& file) { return file.read_run(1, 1); }

}  // namespace

long long header_count(const RecordFile& file) {
  const Record header = header_record(file);
  if (header.length() == 0) return 0;
  double count = header.get_counter(0);
  return count > 0 ? static_cast<long long>(count) : 0;
}

void write_header_count(RecordFile& file, long long count) {
  Record header = header_record(file);
  if (header.length() == 0) header = Record(file.record_length());
  header.put_counter(0, count);
  file.write(1, header);
}

}  // namespace bw
