// The lock files and the record locks on them, with a per-process count for nested takes.
#include "shared/network_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "data/file_io.h"
#include "data/io_error.h"
#include "data/record_file.h"
#include "data/text.h"

namespace bw {

namespace {

struct HeldLock {
  int fd = -1;
  int count = 0;
  pid_t owner = 0;  // a forked child inherits the table but not the record locks
};

// Keyed by the lock file's full name. The descriptor stays open while the lock is held:
// closing any descriptor of the file would drop the process's record lock on it.
std::map<std::string, HeldLock>& held_locks() {
  static std::map<std::string, HeldLock> table;
  return table;
}

bool locking(int kind) { return kind == 1 || kind == 2; }

}  // namespace

std::string lock_name(int id) {
  switch (id) {
    case 2: return "CDLOCK  DTA";
    case 3: return "GLLOCK  DTA";
    case 4: return "TRLOCK  DTA";
    case 5: return "APLOCK  DTA";
    default: return "BWLOCK  DTA";
  }
}

std::string lock_file_name(int id) {
  const std::string name = lock_name(id);
  return trimmed_right(name.substr(0, 8)) + "." + name.substr(8);
}

void lock(int id, int kind, const std::string& data_path) {
  if (!locking(kind)) {
    // Without network locking the gathered writes still go first: a final run's marks are
    // on the file before the client record that sends them to posting, so an interruption
    // between the two never leaves a client awaiting posting with its entries unmarked.
    write_all_gathered();
    return;
  }
  const std::string path = data_path + lock_file_name(id);
  HeldLock& held = held_locks()[path];
  if (held.count > 0 && held.owner == ::getpid()) {
    ++held.count;
    return;
  }
  // What this process wrote before the lock goes to the files first; under the lock
  // writes go to the files at once.
  write_all_gathered();
  if (held.fd >= 0) file_io().close(held.fd);  // inherited from the parent: its lock is not ours
  held = HeldLock{};
  const int fd = file_io().open(path, O_RDWR | O_CREAT, 0666);
  if (fd < 0) throw IoError(errno, "lock " + path);
  if (file_io().lock(fd, F_WRLCK) != 0) {
    const int error = errno;
    file_io().close(fd);
    throw IoError(error, "lock " + path);
  }
  held = HeldLock{fd, 1, ::getpid()};
  // Other stations may have changed the files while this process held no lock.
  begin_lock_epoch();
}

void unlock(int id, int kind, const std::string& data_path) {
  if (!locking(kind)) return;
  const std::string path = data_path + lock_file_name(id);
  auto found = held_locks().find(path);
  if (found == held_locks().end() || found->second.owner != ::getpid() || found->second.count == 0) return;
  HeldLock& held = found->second;
  if (--held.count > 0) return;
  file_io().lock(held.fd, F_UNLCK);
  file_io().close(held.fd);
  held_locks().erase(found);
  end_lock_epoch();
}

ScopedLock::ScopedLock(int id, int kind, std::string data_path)
    : id_(id), kind_(kind), data_path_(std::move(data_path)) {
  lock(id_, kind_, data_path_);
}

ScopedLock::~ScopedLock() { unlock(id_, kind_, data_path_); }

}  // namespace bw
