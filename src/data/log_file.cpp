// Log record layouts.
#include "data/log_file.h"

namespace bw {

// Ties members of both log records to byte positions; each table is a static local, built on the
// first call and shared afterwards.
const Layout<LogRunRecord>& LogRunRecord::layout() {
  using R = LogRunRecord;
  static const Layout<R> layout{
      kLength,
      {
          BW_TEXT(R, report_period, 0, 5, Enc::T), BW_TEXT(R, run_marker, 8, 8, Enc::T),
          BW_NUMBER(R, posted_count, 16, 8, Enc::C), BW_TEXT(R, run_started, 56, 2, Enc::T),
          BW_TEXT(R, rollup_flag, 67, 1, Enc::T),
      }};
  return layout;
}

const Layout<LogClientRecord>& LogClientRecord::layout() {
  using R = LogClientRecord;
  // Bytes 56 to 67 of 70; in record 1 offset 56 holds `run_started` instead.
  static const Layout<R> layout{kLength, {BW_TEXT(R, last_client_entered, 56, 12, Enc::T)}};
  return layout;
}

}  // namespace bw
