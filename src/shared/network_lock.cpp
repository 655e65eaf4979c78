// The lock files and the record locks on them, with a per-process count for nested takes.
#include "shared/network_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "data/io_error.h"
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

int set_lock(int fd, short type) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;  // the whole file
  int result;
  do {
    result = ::fcntl(fd, F_SETLKW, &request);
  } while (result == -1 && errno == EINTR);
  return result;
}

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
  if (!locking(kind)) return;
  const std::string path = data_path + lock_file_name(id);
  HeldLock& held = held_locks()[path];
  if (held.count > 0 && held.owner == ::getpid()) {
    ++held.count;
    return;
  }
  if (held.fd >= 0) ::close(held.fd);  // inherited from the parent: its lock is not ours
  held = HeldLock{};
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw IoError(errno, "lock " + path);
  if (set_lock(fd, F_WRLCK) != 0) {
    const int error = errno;
    ::close(fd);
    throw IoError(error, "lock " + path);
  }
  held = HeldLock{fd, 1, ::getpid()};
}

void unlock(int id, int kind, const std::string& data_path) {
  if (!locking(kind)) return;
  const std::string path = data_path + lock_file_name(id);
  auto found = held_locks().find(path);
  if (found == held_locks().end() || found->second.owner != ::getpid() || found->second.count == 0) return;
  HeldLock& held = found->second;
  if (--held.count > 0) return;
  set_lock(held.fd, F_UNLCK);
  ::close(held.fd);
  held_locks().erase(found);
}

ScopedLock::ScopedLock(int id, int kind, std::string data_path)
    : id_(id), kind_(kind), data_path_(std::move(data_path)) {
  lock(id_, kind_, data_path_);
}

ScopedLock::~ScopedLock() { unlock(id_, kind_, data_path_); }

}  // namespace bw
