// The files a posting run keeps open, and the counts of the files it appends to.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "data/file_names.h"
#include "data/header_append.h"
#include "data/money.h"
#include "data/record_file.h"
#include "data/rollback_journal.h"
#include "update/posting_settings.h"

namespace bw {

// The records of a small file without a header record (the production files, sized by
// the firm's timekeepers, categories and codes), held for the run: each is read at its
// first change, its figures are added to as numbers, and it is written back once at the
// end; nothing else writes them while the run has the files.
class HeldRecords {
 public:
  // One held record's figures. Each is read from its bytes when first added to and kept as
  // the value the field would read back after every addition, so the bytes written at the
  // end are those that storing each sum would have left.
  class Figures {
   public:
    // Adds `amount` to the float at `offset` (4 bytes when `single`, else 8; fields lie on
    // 4-byte boundaries) and rounds the sum to a whole number.
    void add(int offset, bool single, double amount) {
      const auto at = static_cast<std::size_t>(offset / 4);
      if (widths_.at(at) == kUntouched) first_read(at, single);
      // A whole sum of 1 or more is held exactly below 2^24 (4 bytes) or 2^126 (8 bytes).
      const double sum = round_half_up(values_[at] + amount), magnitude = std::fabs(sum);
      values_[at] = magnitude >= 1 && magnitude < (single ? 0x1p24 : 0x1p126) ? sum : read_back(sum, single);
    }

   private:
    friend class HeldRecords;
    explicit Figures(Record bytes);
    void first_read(std::size_t at, bool single);
    // What the field reads after `sum` is stored; a value it cannot hold is refused, as
    // storing it would be.
    static double read_back(double sum, bool single);
    Record bytes_;
    enum Width : std::uint8_t { kUntouched, kSingle, kDouble };
    std::vector<double> values_;  // by offset / 4
    std::vector<Width> widths_;   // the same; kUntouched: not added to, the bytes hold it
  };
  explicit HeldRecords(RecordFile& file) : file_(file) {}
  // Record `n` (1 or more) to change, until write_back; past the end of the file it starts
  // as zeros. A record taken here is written back even when no figure of it changed.
  Figures& change(long long n);
  void write_back();

 private:
  RecordFile& file_;
  std::vector<std::optional<Figures>> records_;  // record n at n - 1
};

// Every file is opened under the run's journal when there is one. The ledger, producer,
// allocation and archive counts are read once and kept for the run (finish() stores them);
// the archives are opened at the first transaction a client posts.
class PostingFiles {
  // First, as the files are opened through them.
  const FileNames& names_;
  RollbackJournal* journal_;

 public:
  PostingFiles(const FileNames& names, const PostingSettings& settings, RollbackJournal* journal);

  RecordFile pymalc, client, fee, exp, emplpr, catpr, tprod, cprod, ledger, tcode, tcdesc, pymt, fee_desc, exp_desc;
  HeaderAppender ledger_entries, producers, allocations;
  HeldRecords timekeeper_months{emplpr}, category_months{catpr}, code_totals{tprod}, category_totals{cprod};

  RecordFile& fee_archive() { return archive(fee_archive_, names_.farch); }
  RecordFile& cost_archive() { return archive(cost_archive_, names_.carch); }
  // The run's lines of an open archive, started at the first of them.
  ArchiveAppender& lines_of(RecordFile& archive);

  // Writes back the production records and stores the ledger, producer, allocation and
  // archive counts in their header records.
  void finish();

 private:
  RecordFile open(const std::string& path, int record_length);
  RecordFile& archive(std::optional<RecordFile>& file, const std::string& path);
  std::optional<RecordFile> fee_archive_, cost_archive_;
  std::optional<ArchiveAppender> fee_lines_, cost_lines_;
};

}  // namespace bw
