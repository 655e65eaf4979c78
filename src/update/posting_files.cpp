// Opening the posting run's files, filling new production files, storing the run's counts.
#include "update/posting_files.h"

#include <utility>

#include "data/archive_file.h"
#include "data/client_file.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/producer_file.h"
#include "data/production_file.h"

namespace bw {

namespace {
// A new production-by-code or by-category file gets a zero record for every pair.
void fill_when_empty(RecordFile& file, long long records) {
  // A file that already has content keeps its totals, and a count of zero, as with no categories
  // set, writes nothing.
  if (file.length() != 0 || records <= 0) return;
  // One write from record 1 on: 3 timekeepers and 4 codes make 12 records of zero bytes.
  file.write_run(1, Record(static_cast<int>(records * ProductionTotal::kLength), 0));
}

Record allocation_header() { return Record(AllocationRecord::kLength); }

// The journal, with every file the run may open put under it first.
RollbackJournal* expecting(RollbackJournal* journal, const FileNames& names, const PostingSettings& settings) {
  // Runs while journal_ is being initialized, ahead of the first open. The archives are announced
  // too, although they are opened later; the two optional production files are named just when the
  // settings use them.
  if (!journal) return journal;
  std::vector<std::string> paths{names.pymalc, names.client, names.fee,      names.exp,      names.emplpr,
                                 names.catpr,  names.ledger, names.tcode,    names.tcdesc,   names.pymt,
                                 names.fee_desc, names.exp_desc, names.log, names.farch, names.carch};
  if (settings.production_by_code) paths.push_back(names.tprod);
  if (settings.production_by_category) paths.push_back(names.cprod);
  journal->expect(paths);
  return journal;
}
}  // namespace

// The members depend on their declaration order: names_ and journal_ serve open(), and the
// appenders take files opened before them. A production file that is switched off stays a closed
// RecordFile.
PostingFiles::PostingFiles(const FileNames& names, const PostingSettings& settings, RollbackJournal* journal)
    : names_(names),
      journal_(expecting(journal, names, settings)),
      pymalc(open(names.pymalc, AllocationRecord::kLength)),
      client(open(names.client, Client::kLength)),
      fee(open(names.fee, FeeTransaction::kLength)),
      exp(open(names.exp, ExpenseTransaction::kLength)),
      emplpr(open(names.emplpr, MonthlyProduction::kLength)),
      catpr(open(names.catpr, MonthlyProduction::kLength)),
      tprod(settings.production_by_code ? open(names.tprod, ProductionTotal::kLength) : RecordFile()),
      cprod(settings.production_by_category ? open(names.cprod, ProductionTotal::kLength) : RecordFile()),
      ledger(open(names.ledger, kLedgerEntryLength)),
      tcode(open(names.tcode, TransactionCode::kLength)),
      tcdesc(open(names.tcdesc, CodeContinuation::kLength)),
      pymt(open(names.pymt, ProducerRecord::kLength)),
      fee_desc(open(names.fee_desc, DescriptionLine::kLength)),
      exp_desc(open(names.exp_desc, DescriptionLine::kLength)),
      ledger_entries(ledger, HeaderAppender::Mode::Run),
      producers(pymt, HeaderAppender::Mode::Run),
      allocations(pymalc, HeaderAppender::Mode::Run, HeaderRenewal::Always, allocation_header()) {
  // The 1LL makes the product 64-bit, so large counts do not overflow an int.
  if (tprod.is_open()) fill_when_empty(tprod, 1LL * settings.timekeepers * settings.transaction_codes);
  if (cprod.is_open()) fill_when_empty(cprod, 1LL * settings.timekeepers * settings.categories);
}

// There is one slot for every 4 bytes of the record. An 8-byte figure uses the slot of its first
// half, and the slot of its second half stays untouched.
HeldRecords::Figures::Figures(Record bytes)
    : bytes_(std::move(bytes)),
      values_(static_cast<std::size_t>(bytes_.length() / 4)),
      widths_(values_.size(), kUntouched) {}

// The width given at the first addition also decides how write_back stores the figure, so a field
// must be added to with the same width throughout.
void HeldRecords::Figures::first_read(std::size_t at, bool single) {
  const int offset = static_cast<int>(4 * at);
  values_[at] = single ? bytes_.get_single(offset) : bytes_.get_double(offset);
  widths_[at] = single ? kSingle : kDouble;
}

// Passes the sum through the stored format and back, so that later additions start from the value
// the file would hold.
double HeldRecords::Figures::read_back(double sum, bool single) {
  return single ? round_to_single(sum) : decode_double(encode_double(sum));
}

// Records count from 1, so n - 1 is the index and 0 would wrap to a huge one. A call for a higher
// record can resize the vector and move the held ones, so a returned reference should not be kept
// across calls.
HeldRecords::Figures& HeldRecords::change(long long n) {
  const auto at = static_cast<std::size_t>(n - 1);
  if (at >= records_.size()) records_.resize(at + 1);
  std::optional<Figures>& held = records_[at];
  if (!held) held.emplace(Figures(n <= file_.count_from_length() ? file_.read(n) : Record(file_.record_length(), 0)));
  return *held;
}

// Goes through the records in ascending order. Fields that were not added to keep the bytes that
// were read, and clearing the list at the end means a second call writes nothing.
void HeldRecords::write_back() {
  for (std::size_t at = 0; at < records_.size(); ++at) {
    std::optional<Figures>& held = records_[at];
    if (!held) continue;
    Figures& f = *held;
    for (std::size_t i = 0; i < f.values_.size(); ++i) {
      const int offset = static_cast<int>(4 * i);
      if (f.widths_[i] == Figures::kSingle) f.bytes_.put_single(offset, f.values_[i]);
      if (f.widths_[i] == Figures::kDouble) f.bytes_.put_double(offset, f.values_[i]);
    }
    file_.write(static_cast<long long>(at) + 1, f.bytes_);
  }
  records_.clear();
}

RecordFile PostingFiles::open(const std::string& path, int record_length) {
  return journal_ ? journal_->open(path, record_length) : RecordFile(path, record_length);
}

// Opened at the first request and kept; later calls return the same file.
RecordFile& PostingFiles::archive(std::optional<RecordFile>& file, const std::string& path) {
  if (!file) file = open(path, ArchiveLine::kLength);
  return *file;
}

ArchiveAppender& PostingFiles::lines_of(RecordFile& archive) {
  // The archive is recognized by its address, and one that is not the fee archive is taken for the
  // cost archive. The first test keeps an unopened fee archive from being dereferenced.
  std::optional<ArchiveAppender>& lines = fee_archive_ && &archive == &*fee_archive_ ? fee_lines_ : cost_lines_;
  if (!lines) lines.emplace(archive);
  return *lines;
}

void PostingFiles::finish() {
  // A production file that had no changes holds no records, so one that is switched off is not
  // written to here.
  for (HeldRecords* held : {&timekeeper_months, &category_months, &code_totals, &category_totals}) held->write_back();
  for (auto* lines : {&fee_lines_, &cost_lines_})
    if (*lines) (*lines)->finish();
  // Written at the end of every run, whether it added records or not; the allocation
  // file's header is written whole, 19 blanks with the count.
  for (HeaderAppender* counts : {&allocations, &ledger_entries, &producers}) {
    counts->start();
    counts->finish();
  }
}

}  // namespace bw
