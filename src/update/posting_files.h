// The files a posting run keeps open, and the counts of the files it appends to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "data/file_names.h"
#include "data/header_append.h"
#include "data/record_file.h"
#include "data/rollback_journal.h"
#include "update/posting_settings.h"

namespace bw {

// The records of a small file without a header record (the production files, sized by
// the firm's timekeepers, categories and codes), held for the run: each is read at its
// first change and written back once at the end; nothing else writes them while the run
// has the files.
class HeldRecords {
 public:
  explicit HeldRecords(RecordFile& file) : file_(file) {}
  // Record `n` (1 or more) to change in place, until the next change; past the end of the
  // file it starts as zeros.
  Record& change(long long n);
  void write_back();

 private:
  RecordFile& file_;
  std::vector<Record> records_;  // record n at n - 1; empty: not held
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
