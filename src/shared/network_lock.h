// Named cross-station locks: blocking POSIX record locks on lock files in the data directory.
#pragma once

#include <string>

#include "shared/menu_common.h"

namespace bw {

// Lock 1 guards every change of client records, their chains and indexes and the files
// appended to.
inline constexpr int kUpdateLock = 1;

// The lock's 11-character name: id 1 (and any id not listed) "BWLOCK  DTA", 2 "CDLOCK  DTA",
// 3 "GLLOCK  DTA", 4 "TRLOCK  DTA", 5 "APLOCK  DTA".
std::string lock_name(int id);
// The file that carries the lock: the name with its blanks dropped and a dot, "BWLOCK.DTA".
std::string lock_file_name(int id);

// Network kinds 1 and 2 wait until the lock is granted; any other kind takes no lock. Either
// way the writes this process gathered go to the files first.
// `data_path` is the data directory prefix, used as written. Taking a lock this process
// already holds (or another id of the same file) nests; the file stays locked until the
// last matching unlock. Failures to open or lock the file raise IoError.
void lock(int id, int kind, const std::string& data_path);
void unlock(int id, int kind, const std::string& data_path);

// Holds a lock for its lifetime and releases it on every way out.
class ScopedLock {
 public:
  ScopedLock(int id, int kind, std::string data_path);
  // With the network kind and the data directory of the settings.
  ScopedLock(int id, const MenuCommon& settings) : ScopedLock(id, settings.network_kind, settings.data_path) {}
  ~ScopedLock();
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  int id_;
  int kind_;
  std::string data_path_;
};

}  // namespace bw
