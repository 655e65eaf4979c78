// The log file k7log.dta: the posting run's state in record 1, the client program's in record 2.
#pragma once

#include <string>

#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

// Record 1.
struct LogRunRecord {
  static constexpr int kLength = 70;
  static constexpr long long kRecord = 1;
  Record raw{kLength};
  std::string report_period;  // "MM/YY"; "MM" in bytes 0-1 when none was set yet
  std::string run_marker;     // "UPDATE" while a posting run is under way, else blanks
  double posted_count = 0;    // C
  std::string run_started;    // "UU" once a posting run started
  std::string rollup_flag;    // "N" after a final statement's figures were written back
  bool period_set() const { return report_period.compare(0, 2, "MM") != 0; }
  static const Layout<LogRunRecord>& layout();
};

// Record 2.
struct LogClientRecord {
  static constexpr int kLength = 70;
  static constexpr long long kRecord = 2;
  Record raw{kLength};
  std::string last_client_entered;  // the client number as typed, offered as the next default
  static const Layout<LogClientRecord>& layout();
};

// The log record R of `log`; a file too short to hold it gives a record of spaces, which
// the next write then adds.
template <class R>
R read_log(const RecordFile& log) {
  if (log.length() < R::kRecord * R::kLength) return decode<R>(Record(R::kLength));
  return decode<R>(log.read(R::kRecord));
}

template <class R>
void write_log(RecordFile& log, const R& record) {
  log.write(R::kRecord, encode(record));
}

}  // namespace bw
