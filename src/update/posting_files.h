// The files a posting run keeps open, and the counts of the files it appends to.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/file_names.h"
#include "data/header_append.h"
#include "data/record_file.h"
#include "data/rollback_journal.h"
#include "update/posting_settings.h"

namespace bw {

// Every file is opened under the run's journal when there is one. The ledger, producer
// and allocation counts are read once and kept for the run (finish() stores them); the
// archives are opened at the first line a client adds to them.
class PostingFiles {
  // First, as the files are opened through them.
  const FileNames& names_;
  RollbackJournal* journal_;

 public:
  PostingFiles(const FileNames& names, const PostingSettings& settings, RollbackJournal* journal);

  RecordFile pymalc, client, fee, exp, emplpr, catpr, tprod, cprod, ledger, tcode, tcdesc, pymt, fee_desc, exp_desc;
  HeaderAppender ledger_entries, producers, allocations;

  RecordFile& fee_archive() { return archive(fee_archive_, names_.farch); }
  RecordFile& cost_archive() { return archive(cost_archive_, names_.carch); }

  // Stores the ledger, producer and allocation counts in their header records.
  void finish();

 private:
  RecordFile open(const std::string& path, int record_length);
  RecordFile& archive(std::optional<RecordFile>& file, const std::string& path);
  std::optional<RecordFile> fee_archive_, cost_archive_;
};

}  // namespace bw
