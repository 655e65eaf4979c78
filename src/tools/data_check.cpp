// Checks of header counts and of every client's transaction, ledger and producer chains.
#include "tools/data_check.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "data/chain.h"
#include "data/client_index_maintenance.h"
#include "data/io_error.h"
#include "data/record_file.h"
#include "shared/cp437.h"
#include "tools/families.h"

namespace bw {
namespace {

// One family's file in the data directory, with the records its chains may link to.
struct FamilyFile {
  const Family* family;
  RecordFile file;
  long long linkable;  // file records a link may name: up to count + 1 with a header record
  // The chain that reached each record first: records that name no owner show two chains
  // sharing them only this way.
  std::unordered_map<long long, std::string> claimed;
};

// Opens the files of one data directory, walks the chains of each client and collects a line per
// problem instead of stopping at the first. The files must be opened before check_client is
// called, since it reads the members that run fills.
class Checker {
 public:
  explicit Checker(std::string prefix) : prefix_(std::move(prefix)) {}

  std::vector<std::string> run();

 private:
  // Empty when the family is unknown or its file is missing. That is not reported here, because
  // whether a missing file matters depends on what links into it.
  std::optional<FamilyFile> open(const std::string& family_name);
  void problem(std::string line) { problems_.push_back(std::move(line)); }
  // A C counter of a header record; one that is not a counter is a problem and reads as 0.
  long long counter(const std::string& file, const Record& header, int offset, const std::string& name);
  void check_client(long long rec, const Record& client);
  // Whether `chain`'s file is there to walk; a head link into a missing file is a problem.
  bool can_walk(const std::optional<FamilyFile>& chain, const std::string& what, double first);
  // Follows `first` along `link` in `chain` (no `link`: the one record `first` names);
  // every record must be `client_no`'s (where the record names its client) and on no other
  // chain, the walk must end at `last` (where the chain has a last link), and with
  // `back_link` each record must name the one before it. `base` turns a link into a file
  // record (1 for data-record numbers). Returns the records.
  std::vector<std::pair<long long, Record>> walk(const std::string& what, FamilyFile& chain, double first,
                                                 std::optional<double> last, const char* link, double client_no, long long base = 0,
                                                 const char* back_link = nullptr);

  std::string prefix_;
  std::vector<std::string> problems_;
  // An empty optional is a file that is not there; can_walk must be asked before one is
  // dereferenced.
  std::optional<FamilyFile> clients_, fees_, costs_, fee_desc_, exp_desc_, ledger_, producers_, allocations_, billtos_;
};

// Links are held as doubles, and a damaged one may be a fraction: 2.5 is shown as it is rather
// than cut to 2.
std::string number_text(double v) { return fmt::format("{}", v); }

long long Checker::counter(const std::string& file, const Record& header, int offset, const std::string& name) {
  // The eight characters are tested as text before they are converted, so damaged bytes are quoted
  // in the report and not turned into a number.
  std::string text = header.get_text(offset, 8);
  if (!is_counter_text(text)) {
    problem(fmt::format("{}: header {} \"{}\" is not a counter", file, name, cp437_to_utf8(text)));
    return 0;
  }
  return static_cast<long long>(header.get_counter(offset));
}

std::optional<FamilyFile> Checker::open(const std::string& family_name) {
  const Family* f = find_family(family_name);
  if (!f || !std::filesystem::is_regular_file(prefix_ + f->file)) return std::nullopt;
  RecordFile file(prefix_ + f->file, f->data.length, Access::ReadOnly);
  long long records = file.count_from_length();
  // A rest that fills no whole record is reported, and the check goes on with the whole records
  // counted above.
  if (file.length() % f->data.length != 0)
    problem(fmt::format("{}: length {} is not a whole number of {}-byte records", f->file, file.length(), f->data.length));
  long long linkable = records;
  // The header is read only if the file holds a record; an empty file passes with nothing
  // linkable.
  if ((f->header == HeaderKind::Count || f->header == HeaderKind::Index) && records > 0) {
    long long count = counter(f->file, file.read(1), f->first.field(f->count_field)->offset, f->count_field);
    // The data records the count covers: one per record, or sixteen index entries per record.
    long long needed = f->header == HeaderKind::Count ? count : (count + 15) / 16;
    if (needed + 1 > records)
      problem(fmt::format("{}: header {} {} needs {} data records but the file holds {}", f->file, f->count_field,
                          count, needed, records - 1));
    // Takes the smaller of the two limits. With a count of 10 in a file of 15 records, links reach
    // up to record 11; with a file of 8 records they reach up to 8, so a walk never reads past the
    // end.
    linkable = std::min(records, needed + 1);
  }
  return FamilyFile{f, std::move(file), linkable};
}

// A loop, a link out of range, a link to the header or a record claimed by another chain ends the
// walk at once with the records read so far, and the last link is then not compared. A wrong
// client or back link is reported and the walk goes on, as the chain can still be followed.
std::vector<std::pair<long long, Record>> Checker::walk(const std::string& what, FamilyFile& chain, double first,
                                                        std::optional<double> last, const char* link,
                                                        double client_no, long long base, const char* back_link) {
  std::vector<std::pair<long long, Record>> records;
  std::set<long long> seen;
  const RecordShape& shape = chain.family->data;
  ChainCursor cursor(chain.linkable, what, base);
  for (double next = first;;) {
    // A link may be negative, a fraction or larger than an integer holds. Testing it as a double
    // first makes the cast to long long below valid; with base 1 and 11 linkable records, links 1
    // to 10 pass.
    bool in_file = next == std::floor(next) && next >= 1 && next + static_cast<double>(base) <= static_cast<double>(chain.linkable);
    // Loops are looked for before claims. This chain has claimed its own records too, so in the
    // other order a loop would be reported as a record shared with itself.
    if (in_file && seen.count(static_cast<long long>(next) + base)) {
      problem(fmt::format("{}: loops back to record {}", what, static_cast<long long>(next) + base));
      return records;
    }
    long long rec = 0;
    try {
      rec = cursor.follow(next);
    } catch (const IoError&) {
      const std::string from = records.empty() ? "the head" : fmt::format("record {}", records.back().first);
      problem(fmt::format("{}: the link {} of {} points past the end", what, number_text(next), from));
      return records;
    }
    // A link of 0 ends the chain. If the head is 0, the loop stops here with no records, and the
    // last link is still compared below.
    if (rec == 0) break;
    const std::string from = records.empty() ? "the head" : fmt::format("record {}", records.back().first);
    // With base 0 a link is a file record number, so 1 would be the header. With base 1 the same
    // link means file record 2 and is valid.
    if (rec == 1 && base == 0 && chain.family->header != HeaderKind::None) {
      problem(fmt::format("{}: the link 1 of {} names the header record", what, from));
      return records;
    }
    // try_emplace leaves an existing entry alone, so the first chain keeps its claim. Claims last
    // for the whole check, which is how chains of two different clients are found to share a
    // record.
    if (const auto [other, first_claim] = chain.claimed.try_emplace(rec, what); !first_claim) {
      // The other chain's name without its file, which this one names already.
      problem(fmt::format("{}: record {} is also on the {}", what, rec, other->second.substr(other->second.find(": ") + 2)));
      return records;
    }
    seen.insert(rec);
    Record r = chain.file.read(rec);
    if (shape.field("client_no") && number_field(shape, r, "client_no") != client_no)
      problem(fmt::format("{}: record {} belongs to client {}", what, rec, number_text(number_field(shape, r, "client_no"))));
    // Back links are written in the same numbering as forward links, so the base is taken off
    // again. The first record of a chain must have 0.
    double expected_back = records.empty() ? 0 : static_cast<double>(records.back().first - base);
    if (back_link && number_field(shape, r, back_link) != expected_back)
      problem(fmt::format("{}: record {} has {} {} instead of {}", what, rec, back_link,
                          number_text(number_field(shape, r, back_link)), number_text(expected_back)));
    records.emplace_back(rec, r);
    // Without a link field there is one record to check, as with a bill-to record.
    if (!link) break;
    next = number_field(shape, r, link);
  }
  // Also in link numbering: with base 1, a walk ending at file record 6 has reached 5. An empty
  // chain has reached 0, so the client's last link must then be 0 as well.
  double reached = records.empty() ? 0 : static_cast<double>(records.back().first - base);
  if (last && reached != *last)
    problem(fmt::format("{}: ends at record {} but the client's last link is {}", what, number_text(reached),
                        number_text(*last)));
  return records;
}

bool Checker::can_walk(const std::optional<FamilyFile>& chain, const std::string& what, double first) {
  // True even when the head is 0, so that walk still compares the last link of an empty chain.
  // Callers without a last link test for 0 themselves.
  if (chain) return true;
  if (first != 0) problem(fmt::format("{}: the head links to {} but the file is missing", what, number_text(first)));
  return false;
}

void Checker::check_client(long long rec, const Record& r) {
  const RecordShape& c = clients_->family->data;
  double no = number_field(c, r, "client_no");
  auto file_of = [](const char* family) { return find_family(family)->file; };
  // The text must keep the form "file: chain ...", because walk cuts a claim after the first ": "
  // when it names the other chain.
  auto what = [&](const char* family, const char* chain) {
    return fmt::format("{}: {} chain of client {} (record {})", file_of(family), chain, number_text(no), rec);
  };
  // Follows the description lines of one transaction. The transaction keeps no last link for them,
  // so the end is not compared; their owner is checked against the same client.
  auto describe = [&](std::optional<FamilyFile>& desc, const char* desc_family, const char* owner, long long tr,
                      const Record& t, const RecordShape& shape) {
    double first = number_field(shape, t, "desc_first");
    std::string chain = fmt::format("{}: description chain of {} record {}", file_of(desc_family), file_of(owner), tr);
    if (can_walk(desc, chain, first) && first != 0) walk(chain, *desc, first, std::nullopt, "next_desc", no);
  };
  // The walk returns the records it read, so descriptions are checked even for the part of a chain
  // that comes before a break.
  if (double first = number_field(c, r, "fee_first"); can_walk(fees_, what("fee", "fee"), first))
    for (const auto& [tr, t] : walk(what("fee", "fee"), *fees_, first, number_field(c, r, "fee_last"), "next_fee", no))
      describe(fee_desc_, "fee-desc", "fee", tr, t, fees_->family->data);
  if (double first = number_field(c, r, "exp_first"); can_walk(costs_, what("exp", "cost"), first))
    for (const auto& [tr, t] : walk(what("exp", "cost"), *costs_, first, number_field(c, r, "exp_last"), "next_tr", no))
      describe(exp_desc_, "exp-desc", "exp", tr, t, costs_->family->data);
  if (double first = number_field(c, r, "ledger_first"); can_walk(ledger_, what("ledger", "ledger"), first)) {
    // Ledger entries are linked both ways, so prev_entry is checked here as well.
    auto entries = walk(what("ledger", "ledger"), *ledger_, first, number_field(c, r, "ledger_last"), "next_entry", no,
                        0, "prev_entry");
    for (const auto& [entry_rec, entry] : entries) {
      // The ledger file holds two record layouts, and alloc_record is a field of the other one.
      // Reading it from an entry of the first layout would take unrelated bytes for a link.
      if (!ledger_->family->is_other(entry)) continue;
      double alloc = number_field(ledger_->family->other, entry, "alloc_record");
      std::string chain = fmt::format("{}: allocation chain of ledger entry {}", file_of("pymalc"), entry_rec);
      if (can_walk(allocations_, chain, alloc) && alloc != 0)
        walk(chain, *allocations_, alloc, std::nullopt, "alloc_next", no);
    }
  }
  // Producer links are data-record numbers that leave out the header, hence the base of 1: link 1
  // is file record 2.
  if (double first = number_field(c, r, "pymt_first"); can_walk(producers_, what("pymt", "producer"), first))
    walk(what("pymt", "producer"), *producers_, first, number_field(c, r, "pymt_last"), "next_producer", no, 1);
  const std::string billto = fmt::format("{}: bill-to record of client {} (record {})", file_of("billto"), number_text(no), rec);
  if (double first = number_field(c, r, "billto_rec"); can_walk(billtos_, billto, first) && first != 0)
    walk(billto, *billtos_, first, std::nullopt, nullptr, no);
}

std::vector<std::string> Checker::run() {
  clients_ = open("client");
  fees_ = open("fee");
  costs_ = open("exp");
  fee_desc_ = open("fee-desc");
  exp_desc_ = open("exp-desc");
  ledger_ = open("ledger");
  producers_ = open("pymt");
  allocations_ = open("pymalc");
  billtos_ = open("billto");
  // No chain is walked in this file; it is opened for the length and header checks that open
  // makes, and the result is dropped.
  open("clrate");
  if (!clients_) {
    problem(prefix_ + "k7client.dta: no client master");
    return problems_;
  }
  // Client records in use are counted in the number index's header.
  auto number_index = open("client-key");
  auto name_index = open("name-key");
  // A missing index is a problem only beside a client master with records. This has to run before
  // the client count below can lower linkable.
  auto require = [&](const std::optional<FamilyFile>& index, const char* family) {
    if (!index && clients_->linkable > 0)
      problem(prefix_ + find_family(family)->file + ": missing next to a client master that holds records");
  };
  require(number_index, "client-key");
  require(name_index, "name-key");
  if (number_index && number_index->file.count_from_length() > 0) {
    long long in_use = counter(number_index->family->file, number_index->file.read(1),
                             number_index->family->first.field("client_count")->offset, "client_count");
    if (in_use > clients_->linkable)
      problem(fmt::format("{}: client_count {} but {} holds {} records", number_index->family->file, in_use,
                          clients_->family->file, clients_->linkable));
    // Records past the count in use are not walked, and the smaller value keeps the loop inside
    // the file when the count is too high.
    clients_->linkable = std::min(clients_->linkable, in_use);
  } else if (number_index) {
    // The index file is there but holds no whole record, so there is no header to read a count
    // from. An empty text means nothing is wrong; all client records are walked.
    if (const std::string missing = client_count_problem(number_index->file, clients_->file); !missing.empty())
      problem(number_index->family->file + ": " + missing);
  }
  // Starts at 1 because the first record of the client master is already a client.
  for (long long rec = 1; rec <= clients_->linkable; ++rec) check_client(rec, clients_->file.read(rec));
  // Compares the indexes with the master, which needs both index files. It opens them again,
  // read-only, apart from the handles held here.
  if (number_index && name_index)
    for (auto& line : check_client_files(ClientFiles::open(prefix_, Access::ReadOnly))) problem(std::move(line));
  return problems_;
}

}  // namespace

std::vector<std::string> check_data(const std::string& data_dir) {
  // Each call gets a new Checker, so claims and problems of an earlier check do not carry over.
  return Checker(directory_prefix(data_dir)).run();
}

}  // namespace bw
