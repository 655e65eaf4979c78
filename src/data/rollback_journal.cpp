// The rollback journal: its file, the records that wait for it, and putting files back.
#include "data/rollback_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <tuple>
#include <utility>

#include "data/file_io.h"
#include "data/io_error.h"

namespace bw {

namespace {

// The journal file: the magic text and the run's name, then entries, each its length, its
// bytes and a checksum. An entry that is cut short or fails its checksum ends the journal:
// it was never synced, so no change of a file that it covers was written.
constexpr char kMagic[] = "BWJRNL1\n";
constexpr std::uint8_t kFileEntry = 'F', kImageEntry = 'B';

std::uint32_t checksum(const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t hash = 2166136261u;
  const auto step = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {  // four bytes a turn: the loop costs less than the bytes
    step(bytes[i]);
    step(bytes[i + 1]);
    step(bytes[i + 2]);
    step(bytes[i + 3]);
  }
  for (; i < count; ++i) step(bytes[i]);
  return hash;
}

template <class T>
void put(std::vector<std::uint8_t>& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
}

template <class T>
bool take(const std::vector<std::uint8_t>& in, std::size_t& at, T& value) {
  if (at + sizeof(T) > in.size()) return false;
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
  value = static_cast<T>(v);
  at += sizeof(T);
  return true;
}

// An entry of the journal around `body`.
std::vector<std::uint8_t> framed(const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> out;
  put<std::uint32_t>(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  put<std::uint32_t>(out, checksum(body.data(), body.size()));
  return out;
}

std::string absolute_path(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

std::string directory_of(const std::string& path) {
  std::string parent = std::filesystem::path(absolute_path(path)).parent_path().string();
  return parent.empty() ? "/" : parent;
}

// The directory's entries on the disk, so a created or removed file stays so.
void sync_folder(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The same for the directory of the file at `path`.
void sync_directory(const std::string& path) { sync_folder(directory_of(path)); }

// A lock of the whole file on this open file (not on the process), so it conflicts with
// every other opening of the journal and goes away when this descriptor is closed.
bool try_lock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void check(bool ok, const std::string& where) {
  if (!ok) throw IoError(errno, where);
}

// `count` bytes at `offset` of the file at `path`, open as `fd`.
void write_at(int fd, const std::uint8_t* bytes, std::size_t count, long long offset, const std::string& path) {
  if (count == 0) return;
  ssize_t n = file_io().pwrite(fd, bytes, count, static_cast<off_t>(offset));
  if (n != static_cast<ssize_t>(count)) throw IoError(n < 0 ? errno : EIO, "write " + path);
}

void write_at(int fd, const std::vector<std::uint8_t>& bytes, long long offset, const std::string& path) {
  write_at(fd, bytes.data(), bytes.size(), offset, path);
}

// `value` in little-endian order at `at`, which then points past it.
template <class T>
void store(std::uint8_t*& at, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) *at++ = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
}

std::vector<std::uint8_t> read_whole(int fd, const std::string& where) {
  off_t size = file_io().size(fd);
  check(size >= 0, where);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  ssize_t n = file_io().pread(fd, bytes.data(), bytes.size(), 0);
  check(n >= 0, where);
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

// The run's name from the journal's first bytes ("" when they are not there).
std::string run_name(const std::vector<std::uint8_t>& journal, std::size_t& at) {
  const std::size_t magic = sizeof kMagic - 1;
  at = journal.size();  // no entries to read unless the header is whole
  if (journal.size() < magic + 1 || std::memcmp(journal.data(), kMagic, magic) != 0) return "";
  const std::size_t end = magic + 1 + journal[magic];
  if (end > journal.size()) return "";
  at = end;
  return std::string(journal.begin() + static_cast<std::ptrdiff_t>(magic + 1),
                     journal.begin() + static_cast<std::ptrdiff_t>(end));
}

// The bytes [first, end) of `count` where `before` and `after` differ, from the first that
// does to the last; first == end when none does. Compared a word at a time.
std::pair<std::size_t, std::size_t> changed_part(const std::uint8_t* before, const std::uint8_t* after, std::size_t count) {
  auto word_at = [](const std::uint8_t* bytes, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    return word;
  };
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t first = 0, end = count;
  while (first + kWord <= end && word_at(before, first) == word_at(after, first)) first += kWord;
  while (first < end && before[first] == after[first]) ++first;
  while (end >= first + kWord && word_at(before, end - kWord) == word_at(after, end - kWord)) end -= kWord;
  while (end > first && before[end - 1] == after[end - 1]) --end;
  return {first, end};
}

int close_quietly(int fd) { return fd >= 0 ? file_io().close(fd) : 0; }

// The name of the run whose journal is at `path` ("" when it cannot be read).
std::string journal_run(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::vector<std::uint8_t> header(sizeof kMagic + 255);
  const ssize_t n = ::pread(fd, header.data(), header.size(), 0);
  ::close(fd);
  header.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  std::size_t at = 0;
  return run_name(header, at);
}

}  // namespace

// Where each waiting record's bytes lie in its file's arena: open addressing on groups of
// eight neighbouring records, each group in one slot, so that a run of records written one
// after the other (a client's transactions) costs one miss of the cache, not one for each;
// one flat table that a batch empties without freeing anything. A bit for every group
// tells at once of most records that they do not wait (every read asks, and most read
// records do not).
class StagedIndex {
 public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  // The place of `record`, or kNone.
  std::uint32_t find(long long record) const {
    const auto group = static_cast<std::uint64_t>(record) / kGroup;
    if (group / 64 >= marks_.size() || !(marks_[group / 64] >> (group % 64) & 1)) {
      // A record read is most often changed next: its slot is on its way into the cache.
      if (!slots_.empty()) __builtin_prefetch(&slots_[slot_of(group)], 1);
      return kNone;
    }
    for (std::size_t i = slot_of(group);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == group + 1) return slots_[i].at[record % kGroup];
      if (slots_[i].key == 0) return kNone;
    }
  }
  // The place of `record`, given `at` when it had none (then `added`).
  std::pair<std::uint32_t, bool> insert(long long record, std::uint32_t at) {
    const auto group = static_cast<std::uint64_t>(record) / kGroup;
    Slot& slot = slot_for(group);
    std::uint32_t& place = slot.at[record % kGroup];
    if (place != kNone) return {place, false};
    place = at;
    if (group / 64 >= marks_.size()) marks_.resize(group / 64 + 1);
    marks_[group / 64] |= std::uint64_t{1} << (group % 64);
    return {at, true};
  }
  bool empty() const { return used_ == 0; }
  void clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    std::fill(marks_.begin(), marks_.end(), 0);
    used_ = 0;
  }

 private:
  static constexpr std::uint64_t kGroup = 8;
  struct Slot {
    std::uint64_t key = 0;  // the group + 1; 0: a free slot
    std::uint32_t at[kGroup] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
  };
  std::size_t slot_of(std::uint64_t group) const {
    return static_cast<std::size_t>((group * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
  }
  // The slot of `group`, taken when it has none.
  Slot& slot_for(std::uint64_t group) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    std::size_t i = slot_of(group);
    for (; slots_[i].key != 0; i = (i + 1) & (slots_.size() - 1))
      if (slots_[i].key == group + 1) return slots_[i];
    ++used_;
    slots_[i].key = group + 1;
    return slots_[i];
  }
  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(256, 2 * slots_.size()));
    old.swap(slots_);
    used_ = 0;
    for (const Slot& slot : old)
      if (slot.key != 0) slot_for(slot.key - 1) = slot;
  }
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> marks_;
  std::size_t used_ = 0;  // slots taken
};

void StagingBytes::grow(std::size_t least) {
  // The first room holds a whole batch and a little more, so a buffer is not copied as it
  // fills; the system gives it pages only as they are written.
  constexpr std::size_t kFirstRoom = RollbackJournal::kBatchBytes + (64u << 10);
  const std::size_t capacity = std::max({least, 2 * capacity_, kFirstRoom});
  auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  if (size_ != 0) std::memcpy(bigger.get(), bytes_.get(), size_);
  bytes_ = std::move(bigger);
  capacity_ = capacity;
}

JournalBusy::JournalBusy(const std::string& name)
    : std::runtime_error(busy_run_message(name)), run(name) {}

static_assert(RollbackJournal::kBatchBytes < StagedIndex::kNone / 2, "an arena's places fit the staged index");

struct JournalFile {
  std::uint32_t id = 0;
  std::string path;     // as the program names it
  long long original = -1;  // the length before the run; -1: the file did not exist
  int record_length = 0;
  int fd = -1;
  StagedIndex staged;  // record -> its bytes in `arena`
  // A record that waits, in the order they came (the n-th at n record lengths into the
  // arena): where its bytes are, and the bytes the file holds in its place from the first
  // that the writes of this batch changed to the last ([first, end) of the record, kept in
  // `before`; outside them the record waits as the file holds it). Only the part of it
  // that lay within the file before the run counts (`within`): cutting the file undoes the
  // rest. The records of a run of neighbours that came one after the other lie one after
  // the other in the arena, and go out from there in one write.
  struct Waiting {
    long long record;
    std::size_t at, before;
    std::size_t within, first, end;
  };
  std::vector<Waiting> waiting;
  StagingBytes arena, before;
  // Records past the file's end that came each after the last of them (appends), apart:
  // rewrites within the file that come between them do not break their run, and they are
  // found by their number in order, without the index.
  struct Appended {
    long long record;
    std::size_t at;
  };
  std::vector<Appended> appended;
  StagingBytes appended_arena;
  static constexpr std::size_t kNotAppended = ~std::size_t{0};
  // Where `record` is in `appended`, or kNotAppended.
  std::size_t appended_index(long long record) const {
    if (appended.empty() || record < appended.front().record || record > appended.back().record) return kNotAppended;
    // Appends mostly come one after the other: then the place follows from the number.
    const auto guess = static_cast<std::size_t>(record - appended.front().record);
    if (guess < appended.size() && appended[guess].record == record) return guess;
    const auto found = std::lower_bound(appended.begin(), appended.end(), record,
                                        [](const Appended& a, long long r) { return a.record < r; });
    return found != appended.end() && found->record == record ? static_cast<std::size_t>(found - appended.begin())
                                                              : kNotAppended;
  }
  long long staged_end = 0;
  long long disk_length = 0;
  bool written = false;  // a change of the run has reached the file
};

namespace {

// A record that waits as `waits` is written again as `next`: the bytes kept of what the
// file holds in its place grow to cover what `next` changes.
void widen_before(JournalFile& t, JournalFile::Waiting& w, const std::uint8_t* waits, const std::uint8_t* next) {
  const auto [first, end] = changed_part(waits, next, w.within);
  if (first == end || (w.first < w.end && first >= w.first && end <= w.end)) return;
  // The bytes kept grow to cover this change too; those that the batch had not changed
  // yet wait as the file holds them.
  const std::size_t from = w.first < w.end ? std::min(first, w.first) : first;
  const std::size_t to = w.first < w.end ? std::max(end, w.end) : end;
  const std::size_t kept = w.before;
  std::uint8_t* out = t.before.extend(to - from);
  const std::uint8_t* old = t.before.data() + kept;
  if (w.first < w.end) {
    std::memcpy(out, waits + from, w.first - from);
    std::memcpy(out + (w.first - from), old, w.end - w.first);
    std::memcpy(out + (w.end - from), waits + w.end, to - w.end);
  } else {
    std::memcpy(out, waits + from, to - from);
  }
  w.before = static_cast<std::size_t>(out - t.before.data());
  w.first = from;
  w.end = to;
}

}  // namespace

RollbackJournal::RollbackJournal(const std::string& data_prefix, const std::string& run, bool keep_journal)
    : path_(data_prefix + kJournalName),
      keep_(keep_journal),
      cached_(kCachedBlocks),
      cache_bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(kCachedBlocks * kBlockBytes)) {
  if (!keep_) return;
  const std::string fresh = path_ + ".new";
  fd_ = file_io().open(fresh, O_RDWR | O_CREAT, 0666);
  check(fd_ >= 0, "open " + fresh);
  if (!try_lock(fd_)) {
    close_quietly(std::exchange(fd_, -1));
    throw JournalBusy(run);
  }
  try {
    check(file_io().truncate(fd_, 0) == 0, "write " + fresh);
    std::vector<std::uint8_t> header(kMagic, kMagic + sizeof kMagic - 1);
    header.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(run.size(), 255)));
    header.insert(header.end(), run.begin(), run.begin() + header.back());
    write_at(fd_, header, 0, fresh);
    end_ = static_cast<long long>(header.size());
    check(file_io().sync(fd_) == 0, "sync " + fresh);
    // Only a whole journal takes the name the next program start looks for.
    if (::link(fresh.c_str(), path_.c_str()) != 0) {
      if (errno == EEXIST) throw JournalBusy(journal_run(path_));
      throw IoError(errno, "create " + path_);
    }
  } catch (...) {
    ::unlink(fresh.c_str());
    close_quietly(std::exchange(fd_, -1));
    throw;
  }
  ::unlink(fresh.c_str());
  sync_directory(path_);
}

RollbackJournal::~RollbackJournal() {
  for (auto& t : files_) close_quietly(t->fd);
  close_quietly(fd_);
}

JournalFile& RollbackJournal::tracked(const std::string& path, bool sync_new) {
  if (auto it = by_path_.find(path); it != by_path_.end()) return *it->second;
  auto t = std::make_unique<JournalFile>();
  t->id = static_cast<std::uint32_t>(files_.size());
  t->path = path;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) t->original = st.st_size;
  std::vector<std::uint8_t> body{kFileEntry};
  put<std::uint32_t>(body, t->id);
  put<std::int64_t>(body, t->original);
  const std::string where = absolute_path(path);
  put<std::uint16_t>(body, static_cast<std::uint16_t>(where.size()));
  body.insert(body.end(), where.begin(), where.end());
  append_entry(body);
  // The file is known to the journal before it is created or changed: one that opening
  // creates, at once (unless the caller syncs); one that is there, with the first batch of
  // changes.
  if (t->original < 0 && sync_new) write_pending();
  by_path_[path] = t.get();
  files_.push_back(std::move(t));
  return *files_.back();
}

void RollbackJournal::expect(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) tracked(path, false);
  write_pending();
}

RecordFile RollbackJournal::open(const std::string& path, int record_length) {
  JournalFile& t = tracked(path, true);
  RecordFile file(path, record_length);
  if (t.fd < 0) {
    t.fd = file_io().open(path, O_RDWR, 0666);
    check(t.fd >= 0, "open " + path);
    const off_t size = file_io().size(t.fd);
    check(size >= 0, "length of " + path);
    t.disk_length = size;
  }
  t.record_length = record_length;
  file.attach_journal(this, &t);
  return file;
}

const std::uint8_t* RollbackJournal::waiting(const JournalFile& t, long long record) const {
  if ((record - 1) * t.record_length >= t.disk_length)
    if (const std::size_t i = t.appended_index(record); i != JournalFile::kNotAppended)
      return t.appended_arena.data() + t.appended[i].at;
  const std::uint32_t at = t.staged.find(record);
  return at == StagedIndex::kNone ? nullptr : t.arena.data() + at;
}

void RollbackJournal::overlay(const JournalFile& t, long long first, Record& run) const {
  if (t.staged.empty() && t.appended.empty()) return;
  const int length = t.record_length;
  for (long long r = 0; r < run.length() / length; ++r)
    if (const std::uint8_t* bytes = waiting(t, first + r))
      std::memcpy(run.data() + r * length, bytes, static_cast<std::size_t>(length));
}

long long RollbackJournal::length(const JournalFile& t) const { return std::max(t.disk_length, t.staged_end); }

std::size_t RollbackJournal::place_of(const JournalFile& t, long long number) const {
  // A file's neighbouring blocks have neighbouring places; each file starts elsewhere.
  return (static_cast<std::size_t>(number) + t.id * 0x9E3779B1u) & (kCachedBlocks - 1);
}

std::size_t RollbackJournal::block_at(JournalFile& t, long long at) {
  const long long block_bytes = static_cast<long long>(kBlockBytes);
  const long long number = at / block_bytes;
  const std::size_t place = place_of(t, number);
  CachedBlock& block = cached_[place];
  if (block.file == &t && block.number == number) return place;
  // The block read takes the place of whatever was kept there. A read that starts near
  // its end takes the next block along in the same transfer (a chain of records most
  // often goes on there), when that one has the next place and is not kept yet.
  const long long start = number * block_bytes;
  const bool next_too = at - start + static_cast<long long>(kNearEnd) > block_bytes && place + 1 < kCachedBlocks &&
                        start + block_bytes < t.disk_length &&
                        !(cached_[place + 1].file == &t && cached_[place + 1].number == number + 1);
  const long long blocks = next_too ? 2 : 1;
  block.file = nullptr;
  if (next_too) cached_[place + 1].file = nullptr;
  const auto size = static_cast<std::size_t>(std::min(blocks * block_bytes, t.disk_length - start));
  const ssize_t n = file_io().pread(t.fd, bytes_of(place), size, static_cast<off_t>(start));
  check(n >= 0, "read " + t.path);
  const auto got = static_cast<std::size_t>(n);
  block = {&t, number, std::min(got, kBlockBytes)};
  if (next_too && got > kBlockBytes) cached_[place + 1] = {&t, number + 1, got - kBlockBytes};
  return place;
}

std::size_t RollbackJournal::read(JournalFile& t, long long offset, std::uint8_t* out, std::size_t count) {
  const long long block_bytes = static_cast<long long>(kBlockBytes);
  std::size_t done = 0;
  while (done < count && offset + static_cast<long long>(done) < t.disk_length) {
    const long long at = offset + static_cast<long long>(done);
    const std::size_t place = block_at(t, at);
    const auto within = static_cast<std::size_t>(at % block_bytes);
    if (within >= cached_[place].size) break;
    const std::size_t part = std::min(count - done, cached_[place].size - within);
    std::memcpy(out + done, bytes_of(place) + within, part);
    done += part;
  }
  return done;
}

const std::uint8_t* RollbackJournal::held_whole(JournalFile& t, long long offset, std::size_t count) {
  const long long block_bytes = static_cast<long long>(kBlockBytes), end = offset + static_cast<long long>(count);
  if (count == 0 || end > t.disk_length || offset / block_bytes != (end - 1) / block_bytes) return nullptr;
  const std::size_t place = block_at(t, offset);
  const auto within = static_cast<std::size_t>(offset % block_bytes);
  return within + count <= cached_[place].size ? bytes_of(place) + within : nullptr;
}

const std::uint8_t* RollbackJournal::in_place(JournalFile& t, long long record) {
  if (const std::uint8_t* bytes = waiting(t, record)) return bytes;
  return held_whole(t, (record - 1) * t.record_length, static_cast<std::size_t>(t.record_length));
}

void RollbackJournal::stage(JournalFile& t, long long record, const Record& bytes) {
  const auto length = static_cast<std::size_t>(bytes.length());
  const long long offset = (record - 1) * bytes.length();
  const bool past_end = offset >= t.disk_length;
  if (past_end && (t.appended.empty() || record > t.appended.back().record)) {
    t.appended.push_back({record, t.appended_arena.size()});
    t.appended_arena.append(bytes.data(), length);
    waiting_bytes_ += length;
  } else if (const std::size_t i = past_end ? t.appended_index(record) : JournalFile::kNotAppended;
             i != JournalFile::kNotAppended) {
    std::memcpy(t.appended_arena.data() + t.appended[i].at, bytes.data(), length);
  } else if (const auto [at, added] = t.staged.insert(record, static_cast<std::uint32_t>(t.arena.size())); !added) {
    widen_before(t, t.waiting[at / length], t.arena.data() + at, bytes.data());
    std::memcpy(t.arena.data() + at, bytes.data(), length);
  } else {
    JournalFile::Waiting w{record, at, 0, 0, 0, 0};
    if (keep_ && offset < t.original) {
      // What the file holds there now: the read that came before this change has most
      // often just brought it in. Cutting the file undoes what lies past its old end.
      w.within = static_cast<std::size_t>(std::min<long long>(bytes.length(), t.original - offset));
      const std::uint8_t* now = held_whole(t, offset, w.within);
      if (!now) {
        scratch_.clear();
        w.within = read(t, offset, scratch_.extend(w.within), w.within);
        now = scratch_.data();
      }
      std::tie(w.first, w.end) = changed_part(now, bytes.data(), w.within);
      w.before = t.before.size();
      t.before.append(now + w.first, w.end - w.first);
    }
    t.waiting.push_back(w);
    t.arena.append(bytes.data(), length);
    waiting_bytes_ += length;
  }
  t.staged_end = std::max(t.staged_end, record * bytes.length());
  if (waiting_bytes_ >= kBatchBytes) flush();
}

void RollbackJournal::append_entry(const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> entry = framed(body);
  pending_.append(entry.data(), entry.size());
}

void RollbackJournal::append_image(const JournalFile& t, long long offset, const std::uint8_t* bytes, std::size_t count) {
  // Framed in place: the length, the body (its kind, the file, the offset, the count and
  // the bytes), the checksum.
  const std::size_t length = 1 + 4 + 8 + 4 + count;
  std::uint8_t* at = pending_.extend(4 + length + 4);
  store<std::uint32_t>(at, static_cast<std::uint32_t>(length));
  std::uint8_t* const body = at;
  *at++ = kImageEntry;
  store<std::uint32_t>(at, t.id);
  store<std::int64_t>(at, offset);
  store<std::uint32_t>(at, static_cast<std::uint32_t>(count));
  at = std::copy_n(bytes, count, at);
  store<std::uint32_t>(at, checksum(body, length));
}

void RollbackJournal::write_pending() {
  if (!keep_) pending_.clear();
  if (pending_.empty()) return;
  write_at(fd_, pending_.data(), pending_.size(), end_, "write " + path_);
  end_ += static_cast<long long>(pending_.size());
  pending_.clear();
  check(file_io().sync(fd_) == 0, "sync " + path_);
}

void RollbackJournal::keep_blocks_in_step(JournalFile& t, long long offset, const std::uint8_t* bytes, std::size_t count) {
  const long long end = offset + static_cast<long long>(count);
  const long long block_bytes = static_cast<long long>(kBlockBytes);
  for (long long number = offset / block_bytes; number * block_bytes < end; ++number) {
    const std::size_t place = place_of(t, number);
    CachedBlock& block = cached_[place];
    if (block.file != &t || block.number != number) continue;
    const long long start = number * block_bytes;
    const long long held_end = start + static_cast<long long>(block.size);
    if (end > held_end && block.size < kBlockBytes) {
      block.file = nullptr;  // a block at the old end of the file, which the write grew
      continue;
    }
    const long long from = std::max(offset, start), to = std::min(end, held_end);
    std::memcpy(bytes_of(place) + (from - start), bytes + (from - offset), static_cast<std::size_t>(to - from));
  }
}

template <class Records>
void RollbackJournal::add_runs(const JournalFile& t, const Records& records, const StagingBytes& arena) {
  // The runs of neighbours that came one after the other, each a piece of the arena.
  const auto length = static_cast<std::size_t>(t.record_length);
  for (std::size_t first = 0, last = 0; first < records.size(); first = last) {
    for (last = first + 1; last < records.size() && records[last].record == records[last - 1].record + 1 &&
                           records[last].at == records[last - 1].at + length;
         ++last) {
    }
    runs_.push_back({records[first].record, records[last - 1].record + 1, arena.data() + records[first].at});
  }
}

bool RollbackJournal::holds(const JournalFile& t, long long from, long long to) const {
  const long long block_bytes = static_cast<long long>(kBlockBytes);
  for (long long number = from / block_bytes; from < to && number * block_bytes < to; ++number) {
    const CachedBlock& block = cached_[place_of(t, number)];
    const long long held_end = number * block_bytes + static_cast<long long>(block.size);
    if (block.file != &t || block.number != number || held_end < std::min(to, (number + 1) * block_bytes)) return false;
  }
  return true;
}

void RollbackJournal::add_held(const JournalFile& t, long long from, long long to) {
  const long long block_bytes = static_cast<long long>(kBlockBytes);
  for (long long at = from; at < to;) {
    const long long number = at / block_bytes, end = std::min(to, (number + 1) * block_bytes);
    std::uint8_t* bytes = cache_bytes_.get() + place_of(t, number) * kBlockBytes + (at - number * block_bytes);
    pieces_.push_back({bytes, static_cast<std::size_t>(end - at)});
    at = end;
  }
}

void RollbackJournal::write_waiting(JournalFile& t) {
  const auto length = static_cast<long long>(t.record_length);
  runs_.clear();
  add_runs(t, t.waiting, t.arena);
  add_runs(t, t.appended, t.appended_arena);
  // In the order of the file, so that runs which meet go out together; so do runs with a
  // short gap between them that the blocks kept hold, the gap written as the file has it.
  // A write of several runs takes each piece where it lies.
  std::sort(runs_.begin(), runs_.end(), [](const WriteRun& a, const WriteRun& b) { return a.first < b.first; });
  const auto bytes_of_run = [length](const WriteRun& run) { return static_cast<std::size_t>((run.end - run.first) * length); };
  for (std::size_t first = 0, last = 0; first < runs_.size(); first = last) {
    pieces_.clear();
    std::size_t count = bytes_of_run(runs_[first]);
    for (last = first + 1; last < runs_.size() && pieces_.size() + kMostPiecesOfAGap + 2 <= kMostPieces; ++last) {
      const long long gap_from = (runs_[last - 1].end - 1) * length, gap_to = (runs_[last].first - 1) * length;
      if (gap_to - gap_from > static_cast<long long>(kLargestGap) || !holds(t, gap_from, gap_to)) break;
      if (last == first + 1) pieces_.push_back({const_cast<std::uint8_t*>(runs_[first].bytes), count});
      add_held(t, gap_from, gap_to);
      pieces_.push_back({const_cast<std::uint8_t*>(runs_[last].bytes), bytes_of_run(runs_[last])});
      count += static_cast<std::size_t>(gap_to - gap_from) + bytes_of_run(runs_[last]);
    }
    const long long offset = (runs_[first].first - 1) * length;
    t.written = true;
    if (pieces_.empty()) {
      write_at(t.fd, runs_[first].bytes, count, offset, t.path);
    } else {
      const ssize_t n = file_io().pwritev(t.fd, pieces_.data(), static_cast<int>(pieces_.size()), static_cast<off_t>(offset));
      if (n != static_cast<ssize_t>(count)) throw IoError(n < 0 ? errno : EIO, "write " + t.path);
    }
    t.disk_length = std::max(t.disk_length, offset + static_cast<long long>(count));
    // What was read of the file stays what it holds (the gaps were written as kept).
    for (std::size_t r = first; r < last; ++r)
      keep_blocks_in_step(t, (runs_[r].first - 1) * length, runs_[r].bytes, bytes_of_run(runs_[r]));
  }
}

void RollbackJournal::flush() {
  // Each waiting record's change, as the bytes it replaces from its first changed byte to
  // its last: the journal that covers every change goes to the disk first. A record changed
  // again in a later batch gets an image again; recovery puts the images back newest first.
  // Records past the file's end have nothing to put back: cutting the file undoes them.
  for (auto& t : files_) {
    for (const auto& w : t->waiting) {
      const std::uint8_t* now = t->before.data() + w.before;
      const std::uint8_t* next = t->arena.data() + w.at + w.first;
      const auto [first, end] = changed_part(now, next, w.end - w.first);
      const long long offset = (w.record - 1) * t->record_length + static_cast<long long>(w.first + first);
      if (first < end) append_image(*t, offset, now + first, end - first);
    }
  }
  write_pending();
  // Then the records themselves.
  for (auto& t : files_) {
    write_waiting(*t);
    t->staged.clear();
    t->waiting.clear();
    t->arena.clear();
    t->before.clear();
    t->appended.clear();
    t->appended_arena.clear();
    t->staged_end = 0;
  }
  waiting_bytes_ = 0;
}

void RollbackJournal::commit() {
  flush();
  if (!keep_) return;
  // The disk takes the writes of every file at once; then each is waited for in turn.
  for (auto& t : files_)
    if (t->written) ::sync_file_range(t->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  std::set<std::string> created_in;  // the directories of files the run created
  for (auto& t : files_) {
    if (t->fd < 0) continue;  // expected, never opened
    // A file that was there and took no write holds what it held.
    if (t->written || t->original < 0) check(file_io().sync(t->fd) == 0, "sync " + t->path);
    if (t->original < 0) created_in.insert(directory_of(t->path));
  }
  for (const std::string& directory : created_in) sync_folder(directory);  // a file the run created stays
  check(::unlink(path_.c_str()) == 0, "remove " + path_);
  sync_directory(path_);
  close_quietly(fd_);
  fd_ = -1;
}

Recovery recover_interrupted_run(const std::string& data_prefix) {
  const std::string path = data_prefix + kJournalName;
  // A journal that was being started when its run stopped, and never took effect.
  if (int fresh = ::open((path + ".new").c_str(), O_RDWR | O_CLOEXEC); fresh >= 0) {
    if (try_lock(fresh)) ::unlink((path + ".new").c_str());
    ::close(fresh);
  }
  int fd = file_io().open(path, O_RDWR, 0);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    throw IoError(errno, "open " + path);
  }
  struct FdGuard {
    int fd;
    ~FdGuard() { close_quietly(fd); }
  } guard{fd};
  std::vector<std::uint8_t> journal = read_whole(fd, "read " + path);
  std::size_t at = 0;
  Recovery recovery{true, run_name(journal, at)};
  if (!try_lock(fd)) throw JournalBusy(recovery.run);
  // Ended meanwhile: the name no longer leads to this journal.
  struct stat held, named;
  if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino) return {};
  journal = read_whole(fd, "read " + path);

  struct File {
    std::string path;
    long long original;
    int fd = -1;
  };
  std::map<std::uint32_t, File> files;
  struct FilesGuard {
    std::map<std::uint32_t, File>& files;
    ~FilesGuard() {
      for (auto& [id, f] : files) close_quietly(f.fd);
    }
  } files_guard{files};
  struct Image {
    std::uint32_t file;
    std::int64_t offset;
    std::uint32_t count;
    std::size_t bytes;  // where they are in the journal
  };
  std::vector<Image> images;
  for (;;) {
    std::uint32_t length = 0, sum = 0;
    std::size_t start = at;
    if (!take(journal, at, length) || at + length + 4 > journal.size()) break;
    const std::size_t body = at;
    at += length;
    take(journal, at, sum);
    if (length == 0 || sum != checksum(journal.data() + body, length)) break;
    std::size_t p = body + 1;
    std::uint32_t id = 0;
    take(journal, p, id);
    if (journal[body] == kFileEntry) {
      std::int64_t original = 0;
      std::uint16_t name_length = 0;
      take(journal, p, original);
      take(journal, p, name_length);
      files[id] = {std::string(journal.begin() + static_cast<std::ptrdiff_t>(p),
                               journal.begin() + static_cast<std::ptrdiff_t>(p + name_length)),
                   original};
    } else if (journal[body] == kImageEntry && files.count(id)) {
      Image image{id, 0, 0, 0};
      take(journal, p, image.offset);
      take(journal, p, image.count);
      image.bytes = p;
      images.push_back(image);
    } else {
      at = start;
      break;
    }
  }
  // Newest first: where a byte was changed more than once, the oldest image is what the
  // file held before the run.
  for (auto image = images.rbegin(); image != images.rend(); ++image) {
    File& f = files[image->file];
    if (f.fd < 0) {
      f.fd = file_io().open(f.path, O_RDWR | O_CREAT, 0666);
      check(f.fd >= 0, "open " + f.path);
    }
    write_at(f.fd, journal.data() + image->bytes, image->count, image->offset, f.path);
  }
  for (auto& [id, f] : files) {
    if (f.original < 0) {
      if (f.fd >= 0) close_quietly(std::exchange(f.fd, -1));
      if (::unlink(f.path.c_str()) != 0 && errno != ENOENT) throw IoError(errno, "remove " + f.path);
      continue;
    }
    if (f.fd < 0) {
      f.fd = file_io().open(f.path, O_RDWR | O_CREAT, 0666);
      check(f.fd >= 0, "open " + f.path);
    }
    check(file_io().truncate(f.fd, static_cast<off_t>(f.original)) == 0, "cut " + f.path);
    check(file_io().sync(f.fd) == 0, "sync " + f.path);
  }
  for (auto& [id, f] : files)
    if (f.original < 0) sync_directory(f.path);
  check(::unlink(path.c_str()) == 0, "remove " + path);
  sync_directory(path);
  return recovery;
}

std::string interrupted_run_message(const std::string& run) {
  const std::string restored = "THE LAST " + run + " WAS INTERRUPTED - THE FILES HAVE BEEN RESTORED.";
  return run == kUpdateRun ? restored + " RUN THE UPDATE AGAIN." : restored;
}

std::string busy_run_message(const std::string& run) {
  return "THE " + run + " IS RUNNING ON THESE FILES - START AGAIN WHEN IT HAS ENDED.";
}

}  // namespace bw
