// Demo clients: matters linked into both chains and indexes, unbilled work, posted history.
#include <array>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <vector>

#include <fmt/format.h>

#include "client/client_deletion.h"
#include "data/archive_file.h"
#include "data/billto_file.h"
#include "data/chain.h"
#include "data/client_chains.h"
#include "data/money.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/log_file.h"
#include "data/producer_file.h"
#include "data/production_file.h"
#include "data/client_rate_file.h"
#include "tools/demo_parts.h"
#include "update/posting.h"

namespace bw::demo {
namespace {

// Builds a set of client matters from the fixed tables below and writes them, with fees, costs,
// descriptions and bill-to addresses, into a data directory. DemoWriter::run() drives it: client
// records are added first, then two statements per chosen matter are written and posted, then
// unbilled work is appended, and last some matters are deleted. The steps hand data to each other
// through the client record on disk, which each stage reads again and writes back, and through
// record counters kept in DemoWriter. Almost every variation is computed from a matter's index, so
// the result is the same on each run.
struct ClientRow {
  int part;  // the client part of the number; matters are numbered from 1
  const char* name;
  const char* search_name;
  const char* contact;
  int tk;  // primary timekeeper
  int category;
  std::vector<const char*> matters;  // work descriptions
};

// The row order fixes each matter's index, and the index picks dates, amounts, options and
// statuses. Inserting a row shifts every later matter, so the special roles listed by client
// number further down would meet other combinations.
const ClientRow kClients[] = {
    {101, "ABERNATHY, JOHN R.", "ABERNATH", "JOHN ABERNATHY", 1, 3, {"ESTATE OF HAROLD ABERNATHY", "PURCHASE OF 14 ELM STREET"}},
    {104, "BAXTER MANUFACTURING INC.", "BAXTER", "ANN BAXTER, PRESIDENT", 1, 4,
     {"GENERAL CORPORATE MATTERS", "BAXTER V. REYNOLDS SUPPLY CO.", "EMPLOYEE HANDBOOK REVIEW"}},
    {107, "CALLOWAY, SUSAN", "CALLOWAY", "", 2, 5, {"DIVORCE PROCEEDINGS"}},
    {110, "DELGADO & SONS LTD.", "DELGADO", "RAMON DELGADO", 3, 2, {"LEASE OF WAREHOUSE PREMISES", "COLLECTION OF ACCOUNTS"}},
    {113, "EASTWOOD PROPERTIES LLC", "EASTWOOD", "MARTIN EASTWOOD", 1, 2, {"ZONING VARIANCE APPLICATION"}},
    {116, "FENWICK, THOMAS", "FENWICK", "", 4, 3, {"LAST WILL AND TESTAMENT"}},
    {119, "GRANGER FAMILY TRUST", "GRANGER", "LOUISE GRANGER, TRUSTEE", 1, 3,
     {"TRUST ADMINISTRATION", "SALE OF FARMLAND PARCEL 7"}},
    {122, "HOLLOWAY, MARGARET", "HOLLOWAY", "", 2, 1, {"PERSONAL INJURY CLAIM"}},
    {125, "IVERSON CONSTRUCTION CO.", "IVERSON", "DALE IVERSON", 3, 1, {"MECHANICS LIEN - RIVERSIDE MALL", "CONTRACT REVIEW"}},
    {128, "JANSSEN, PETER", "JANSSEN", "", 2, 6, {"WRONGFUL TERMINATION CLAIM"}},
    {131, "KOWALSKI, ANNA", "KOWALSKI", "", 4, 5, {"ADOPTION"}},
    {134, "LARKIN HARDWARE INC.", "LARKIN", "*GARY LARKIN", 3, 4, {"GENERAL CORPORATE MATTERS", "LARKIN V. CITY OF MAPLETON"}},
    {137, "MONTGOMERY, ELLEN", "MONTGOME", "", 4, 2, {"REFINANCE OF RESIDENCE"}},
    {140, "M\x9ALLER, KLAUS", "MULLER", "", 2, 6, {"IMMIGRATION PETITION"}},
    {143, "NAKAMURA, KENJI", "NAKAMURA", "", 3, 4, {"BUSINESS FORMATION", "TRADEMARK REGISTRATION"}},
    {146, "O'BRIEN, PATRICK", "OBRIEN", "", 2, 1, {"DUI DEFENSE"}},
    {149, "PRESCOTT MEDICAL GROUP", "PRESCOTT", "DR. ALICE PRESCOTT", 1, 1,
     {"GENERAL RETAINER", "MALPRACTICE DEFENSE - DOE", "MEDICARE COMPLIANCE AUDIT"}},
    {152, "QUINTERO, LUIS", "QUINTERO", "", 4, 7, {"CHAPTER 7 BANKRUPTCY"}},
    {155, "RADCLIFFE, HELEN", "RADCLIFF", "JAMES RADCLIFFE (SON)", 1, 3, {"GUARDIANSHIP"}},
    {158, "SULLIVAN TRUCKING INC.", "SULLIVAN", "KEVIN SULLIVAN", 3, 1, {"DOT REGULATORY MATTERS", "ACCIDENT CLAIM - I-71"}},
    {161, "THORNTON, GEORGE", "THORNTON", "", 2, 2, {"BOUNDARY DISPUTE"}},
    {164, "UNDERWOOD, CAROL", "UNDERWOO", "", 4, 5, {"CUSTODY MODIFICATION"}},
    {167, "VALENTINE BAKERY LLC", "VALENTIN", "ROSA VALENTINE", 3, 4, {"LEASE RENEWAL"}},
    {170, "WHITAKER, ROBERT", "WHITAKER", "", 1, 3, {"ESTATE PLANNING", "POWER OF ATTORNEY"}},
    {173, "CITY OF MAPLETON", "MAPLETON", "LAW DIRECTOR", 1, 8, {"MUNICIPAL BOND OPINION", "ORDINANCE REVIEW"}},
    {176, "ZIMMERMAN, FRANK", "ZIMMERMA", "", 2, 1, {"SMALL CLAIMS APPEAL", "CONTRACT DISPUTE"}},
};

// Chosen with index % 8, so the modulus in add_matters has to follow the number of entries.
const char* const kStreets[] = {"MAIN STREET", "OAK AVENUE", "RIVERSIDE DRIVE", "MARKET STREET",
                                "PARK BOULEVARD", "CHURCH ROAD", "LAKE SHORE DRIVE", "HIGH STREET"};
struct Town {
  const char *city, *state, *zip, *area;
};
// Chosen with index % 4; matters of one client can therefore lie in different towns.
const Town kTowns[] = {{"MAPLETON", "OH", "44870", "419"}, {"SANDUSKY", "OH", "44870", "419"},
                       {"NORWALK", "OH", "44857", "419"}, {"ELYRIA", "OH", "44035", "440"}};

// Matters with a role of their own, by client number.
constexpr double kAwaitingPosting[] = {110001, 149002};  // printed on the final run of 11/30/26
// These matters have the indexes 15, 31 and 39, which all leave remainder 3 when divided by 4, so
// run() posts no history for them. They are deleted with unbilled work only; 161001 also has a
// bill-to record.
constexpr double kDeleted[] = {128001, 161001, 176002};
constexpr double kFlatFee = 149001;
constexpr double kLevelRates = 125001;
constexpr double kSpecialRates[] = {134001, 173001};
// The clients with trust accounts: their statements list the deposits and disbursements,
// or show one line per account.
constexpr double kTrustDetail[] = {104001, 155001};
constexpr double kTrustSummary = 119001;
// One row per client number is expected: add_billto appends a record for every matching row, while
// the option in the client record is simply that of the last match.
struct BillToRow {
  double client_no;
  const char* option;  // "Y" bill-to address, "D" also a duplicate to the client
  std::array<const char*, 5> lines;
};
const BillToRow kBillTo[] = {
    {104002, "Y", {"BAXTER MANUFACTURING INC.", "ATTN: ACCOUNTS PAYABLE", "P.O. BOX 4410", "", "MAPLETON, OH 44870"}},
    {122001, "D", {"MIDSTATE MUTUAL INSURANCE CO.", "CLAIMS DEPARTMENT", "CLAIM NO. 26-118-4471", "900 INSURANCE WAY",
                   "COLUMBUS, OH 43215"}},
    {155001, "Y", {"RADCLIFFE, JAMES", "GUARDIAN OF HELEN RADCLIFFE", "88 LAKE SHORE DRIVE", "", "SANDUSKY, OH 44870"}},
    {161001, "Y", {"THORNTON FARMS", "GEORGE THORNTON", "RURAL ROUTE 2", "", "NORWALK, OH 44857"}},
};

// Indexed by the statement number s in post_history, so the order must stay September, then
// October. The form is MMDDYY, as date() builds it.
constexpr const char* kStatementDates[] = {"093026", "103126"};  // the two posted statements
// These must match where next_fee and next_tr lie in the encoded records, because append_chain
// passes them on as plain offsets.
constexpr int kNextFee = 52, kNextTr = 30;  // the next-links of the fee and cost chains
constexpr const char* kPendingRunDate = "113026";

// Compares doubles with ==, which is exact here because client numbers are whole numbers such as
// 104001.
bool listed(const double* begin, const double* end, double client_no) { return std::find(begin, end, client_no) != end; }
template <std::size_t N>
bool listed(const double (&list)[N], double client_no) { return listed(list, list + N, client_no); }

// Fills with zeros on the left: digits(7, 3) gives "007", the form of the timekeeper, code and
// category fields.
std::string digits(long long value, int width) { return right_aligned(value, width, '0'); }
// Month, day and two-digit year in six characters: date(11, 3) gives "110326".
std::string date(int month, int day, int year = 26) { return digits(month, 2) + digits(day, 2) + digits(year, 2); }

struct Matter {
  const ClientRow* row;
  int matter;
  int index;  // position in the list of all matters
  double client_no;
  // Master record number, 0 until add_client returns it; every later stage reads the client
  // through it.
  long long rec = 0;
  int tk, tk2;
};

// Owns the open files and the record counters for one run. The counters start at 0 because the
// files are created fresh, and they carry on from the posted history into the unbilled work, so no
// record number is used twice.
class DemoWriter {
 public:
  // Keeps only a reference to `demo`, which must outlive the writer.
  explicit DemoWriter(const Installation& demo)
      : demo_(demo), clients_(ClientFiles::open(demo.data_prefix)) {}

  void run();

 private:
  void add_matters();
  void write_unbilled(Matter& m, Client& c);
  void post_history(const Matter& m, PostingFiles& posting, double& posted_count);
  template <class R>
  void append_chain(std::vector<R>& items, RecordFile& file, long long& count, double& first, double& last,
                    double R::*next, int next_offset);
  void add_billto(Matter& m, Client& c);
  void delete_matter(Matter& m);
  void write_special_rates();
  void write_production_files();
  void write_log(double posted_count);

  // fee() and cost() only build a record in memory; nothing reaches the disk until append_chain.
  // description() in contrast writes at once, since the entry needs the number of its first line.
  FeeTransaction fee(const Matter& m, int tk, int code, const std::string& when, double units) const;
  ExpenseTransaction cost(const Matter& m, int code, const std::string& when, double amount, const char* kind) const;
  double description(RecordFile& file, const std::vector<std::string>& lines);

  // Must stay ahead of the files below: their initialisers read the paths from it, and members are
  // initialised in order of declaration.
  const Installation& demo_;
  ClientFiles clients_;
  std::vector<Matter> matters_;
  RecordFile fee_file_ = fresh_file(demo_.files.fee, FeeTransaction::kLength);
  RecordFile exp_file_ = fresh_file(demo_.files.exp, ExpenseTransaction::kLength);
  RecordFile fee_desc_ = fresh_file(demo_.files.fee_desc, DescriptionLine::kLength);
  RecordFile exp_desc_ = fresh_file(demo_.files.exp_desc, DescriptionLine::kLength);
  RecordFile ledger_ = fresh_file(demo_.files.ledger, kLedgerEntryLength);
  RecordFile pymt_ = fresh_file(demo_.files.pymt, ProducerRecord::kLength);
  RecordFile pymalc_ = fresh_file(demo_.files.pymalc, AllocationRecord::kLength);
  RecordFile billto_ = fresh_file(demo_.files.billto, BillTo::kLength);
  RecordFile farch_ = fresh_file(demo_.files.farch, ArchiveLine::kLength);
  RecordFile carch_ = fresh_file(demo_.files.carch, ArchiveLine::kLength);
  long long fee_count_ = 0, exp_count_ = 0, fee_desc_count_ = 0, exp_desc_count_ = 0;
};

// The order matters: production files must exist before the posting adds to them, history must be
// posted before unbilled entries join the chains, and deletion comes after the chains and bill-to
// records are complete.
void DemoWriter::run() {
  add_matters();
  write_production_files();
  double posted_count = 0;
  {
    // The history is posted as the update program posts it, statement by statement.
    PostingFiles posting(demo_.files, PostingSettings::from(demo_.settings, {}), nullptr);
    // Three of four matters get history; those with index 3, 7, 11 and so on have none. The second
    // test keeps history for matters awaiting posting, whatever index they get.
    for (auto& m : matters_)
      if (m.index % 4 != 3 || listed(kAwaitingPosting, m.client_no)) post_history(m, posting, posted_count);
    posting.finish();
  }
  for (auto& m : matters_) {
    // Read again here because the posting has worked on the record since it was added.
    // write_unbilled and add_billto change only this copy, and the write below saves both.
    Client c = read_client(clients_.master, m.rec);
    write_unbilled(m, c);
    add_billto(m, c);
    write_client(clients_.master, m.rec, c);
  }
  for (auto& m : matters_)
    if (listed(kDeleted, m.client_no)) delete_matter(m);
  write_special_rates();
  write_log(posted_count);
}

// Links `items` one after the other behind the chain that ends at `last`.
template <class R>
void DemoWriter::append_chain(std::vector<R>& items, RecordFile& file, long long& count, double& first, double& last,
                              double R::*next, int next_offset) {
  for (auto& item : items) {
    // Record numbers start at 1, which leaves 0 free to mean the end of a chain.
    const long long rec = ++count;
    item.*next = 0;
    // The record is written with an empty link before it is hung on the chain, so the chain does
    // not lead to a record that is not there yet.
    file.write(rec, encode(item));
    hang_on_chain(file, first, last, static_cast<double>(rec), next_offset);
  }
}

void DemoWriter::add_matters() {
  for (const auto& row : kClients)
    for (int n = 1; n <= static_cast<int>(row.matters.size()); ++n) {
      // The next timekeeper in turn, going back to 1 after the last.
      int tk2 = row.tk % kTimekeepers + 1;
      // The client number is the part times 1000 plus the matter: part 101, matter 2 gives 101002.
      matters_.push_back({&row, n, static_cast<int>(matters_.size()), row.part * 1000.0 + n, 0, row.tk, tk2});
    }
  // Matters are added in a shuffled but fixed order, so that the chains are built by
  // insertions at the head, the tail and in the middle.
  int count = static_cast<int>(matters_.size());
  // A stride with no common divisor with the count visits each matter exactly once. The 40 matters
  // are taken as 0, 17, 34, 11, 28 and so on, and 11 is the first to fall between two others. If
  // the count were a multiple of 17, the stride drops to 1 and the table order is used.
  int stride = std::gcd(17, count) == 1 ? 17 : 1;
  for (int k = 0; k < count; ++k) {
    Matter& m = matters_[static_cast<std::size_t>(k * stride % count)];
    const ClientRow& row = *m.row;
    const Town& town = kTowns[m.index % 4];
    // The day stays within 1 to 28, so it is valid in every month; the years run from 18 to 25.
    Client c = new_client_record(m.client_no, demo_.settings.default_options,
                                 date(1 + m.index % 12, 1 + m.index * 7 % 28, 18 + m.index % 8), town.city, town.state);
    c.name = row.name;
    c.search_name = row.search_name;
    // The % binds before the +, so house numbers lie between 100 and 999: part 101 gives 3737 %
    // 900 = 137, hence 237.
    c.addr1 = fmt::format("{} {}", 100 + row.part * 37 % 900, kStreets[m.index % 8]);
    if (m.index % 5 == 2) c.addr2 = fmt::format("SUITE {}", 100 + m.index * 10);
    c.zip = town.zip;
    c.contact = row.contact;
    c.phone = fmt::format("{}-555-{:04}", town.area, 1000 + row.part * 13 % 9000);
    c.work_desc = row.matters[static_cast<std::size_t>(m.matter - 1)];
    c.misc1 = fmt::format("OUR FILE NO. 2026-{:04}", row.part * 10 + m.matter);
    if (m.index % 3 == 0) c.misc2 = "*CONFLICT CHECK CLEARED";
    c.tk_primary = digits(m.tk, 3);
    c.tk_secondary = digits(m.tk2, 3);
    c.tk_originating = digits(m.index % 2 ? 1 : m.tk, 3);
    // The three shares add up to 100: everything to timekeeper 1 on his own matters, otherwise 80,
    // 10 and 10.
    c.pct_primary = m.tk == 1 ? "100" : "080";
    c.pct_secondary = m.tk == 1 ? "000" : "010";
    c.pct_originating = m.tk == 1 ? "000" : "010";
    c.category = digits(row.category, 3);
    c.hourly_rate = kTimekeeperRates[m.tk - 1];
    // Replaces the hourly rate set just above, so it has to come after it.
    if (m.client_no == kFlatFee) {
      c.rate_code = "0";
      c.hourly_rate = 250000;
    }
    if (m.client_no == kLevelRates) {
      c.level_mode = "R";
      c.level_rate = {30000, 24000, 21000, 16000, 9000, 0, 0, 0, 0};
    }
    c.budget_hours = m.index % 4 == 0 ? 4000 : 0;
    c.budget_amount = m.index % 4 == 0 ? 1000000 : 0;
    c.opt_archive = m.index % 4 == 0 ? "D" : m.index % 4 == 1 ? "Y" : "N";
    c.opt_frequency = m.index % 5 == 4 ? "Q" : "M";
    c.opt_trust = listed(kTrustDetail, m.client_no) ? "D" : m.client_no == kTrustSummary ? "S" : "N";
    // Only the option is set here; the address record itself follows in add_billto, after the
    // history is posted.
    for (const auto& b : kBillTo)
      if (b.client_no == m.client_no) c.opt_bill_to = b.option;
    m.rec = add_client(clients_, c);
  }
}

FeeTransaction DemoWriter::fee(const Matter& m, int tk, int code, const std::string& when, double units) const {
  auto f = blank<FeeTransaction>("fee");
  f.client_no = m.client_no;
  f.tk_no = digits(tk, 3);
  f.tr_date = when;
  f.tcode = digits(code, 3);
  f.entry_kind = "0";
  f.units = units;
  f.rate = kTimekeeperRates[tk - 1];
  // Units are hundredths of what the rate is charged for: 150 units at a rate of 20000 give 30000.
  f.amount = round_half_up(units * f.rate / 100);
  f.fee_status = "P";
  f.tax_code = "0";
  f.category = digits(m.row->category, 3);
  return f;
}

ExpenseTransaction DemoWriter::cost(const Matter& m, int code, const std::string& when, double amount,
                                    const char* kind) const {
  auto t = blank<ExpenseTransaction>("exp");
  t.client_no = m.client_no;
  t.tr_date = when;
  t.tcode = digits(code, 3);
  t.tr_type = "0";
  t.amount = amount;
  // Cost starts equal to the amount billed; callers change it where they differ, as with the
  // courier charge of 3500 that cost 2800.
  t.cost = amount;
  t.tr_status = "P";
  // Only kind "E" is taxable. Advances ("A") and receipts (" ") get code "0" and stay out of the
  // tax sum in write_unbilled.
  t.tax_code = kind[0] == 'E' ? "1" : "0";
  t.credit_kind = kind;
  return t;
}

double DemoWriter::description(RecordFile& file, const std::vector<std::string>& lines) {
  // The counter is chosen by the address of the file, so a file other than fee_desc_ is numbered
  // with the cost descriptions.
  long long& count = &file == &fee_desc_ ? fee_desc_count_ : exp_desc_count_;
  long long first = count + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto line = blank<DescriptionLine>("fee-desc");
    line.text = lines[i];
    ++count;
    // The lines lie in consecutive records, each pointing to the one after it. With 5 records
    // present, two lines become 6 and 7, 6 links to 7, 7 holds 0, and 6 is returned.
    line.next_desc = i + 1 < lines.size() ? static_cast<double>(count + 1) : 0;
    file.write(count, encode(line));
  }
  return static_cast<double>(first);
}

// Unbilled work of November and December, every status, with description chains; the
// client's chain heads are set in `c`.
void DemoWriter::write_unbilled(Matter& m, Client& c) {
  const int i = m.index;
  const bool awaiting = listed(kAwaitingPosting, m.client_no);
  std::vector<FeeTransaction> fees;
  int fee_count = 2 + i % 4;
  for (int j = 0; j < fee_count; ++j) {
    int month = j % 2 == 0 ? 11 : 12;
    // November days fall within 2 to 28 and December days within 1 to 14. Index 1 with j = 0 gives
    // 2 + 5 = 7, so 11/07/26.
    int day = month == 11 ? 2 + (i * 5 + j * 7) % 27 : 1 + (i + j * 3) % 14;
    static constexpr int kFeeCodes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
    FeeTransaction f = fee(m, j % 3 == 2 ? m.tk2 : m.tk, kFeeCodes[(i + j) % 10], date(month, day),
                           10.0 * (3 + (i * 7 + j * 11) % 28));
    // The opening words take 33 characters, so cutting the work description to 17 keeps the line
    // within 50.
    if (j == 0 && i % 3 == 0)
      f.desc_first = description(fee_desc_, {"CONFERENCE WITH CLIENT REGARDING " + std::string(c.work_desc.substr(0, 17)),
                                             "AND REVIEW OF DOCUMENTS PROVIDED"});
    if (j == 1 && i % 9 == 4) f.fee_status = "H";
    if (j == 1 && m.client_no == 140001) f.fee_status = "D";  // entered in error
    if (j == 2 && i % 5 == 3) f.bill_flag = i % 2 ? "1" : "2";
    // Entry j = 1 is dated December, so this does not overwrite the "H" or "D" set above.
    if (awaiting && month == 11) f.fee_status = "U";
    fees.push_back(f);
    // Pushed directly after the entry it continues, because append_chain links in list order.
    if (j == 0 && i % 7 == 2) {
      // A continuation entry: the date of the entry it continues, and only more text.
      FeeTransaction s = fee(m, f.tk_no == digits(m.tk, 3) ? m.tk : m.tk2, 0, f.tr_date, 0);
      s.tcode = "000";
      s.entry_kind = "4";
      s.fee_status = "S";
      s.desc_first = description(fee_desc_, {"(CONTINUED) FOLLOW-UP LETTER TO OPPOSING COUNSEL"});
      fees.push_back(s);
    }
  }
  // Must follow the loop and precede append_chain: it copies the first entry, including its "U"
  // status on awaiting matters, and may insert a note ahead of it.
  add_fee_variety(i, fees, [&](const std::vector<std::string>& lines) { return description(fee_desc_, lines); });
  vary_fee_layout(i, c);
  vary_statement_layout(i, c);

  std::vector<ExpenseTransaction> costs;
  costs.push_back(cost(m, 20, date(11, 3 + i % 25), 25.0 * (10 + i * 13 % 90), "E"));
  if (i % 7 == 3) {
    // Six blanks keep the date at its full width, and the test for month "11" below then leaves
    // this entry's "S" status alone.
    ExpenseTransaction s = cost(m, 0, "      ", 0, "E");
    s.tcode = "000";
    s.tr_type = "4";
    s.tr_status = "S";
    s.desc_first = description(exp_desc_, {"(COPIES OF PLEADINGS FOR CO-COUNSEL)"});
    costs.push_back(s);
  }
  if (i % 2 == 0) costs.push_back(cost(m, 22, date(11, 10 + i % 15), i % 4 == 0 ? 15000 : 7500, "A"));
  if (i % 3 == 0) {
    ExpenseTransaction courier = cost(m, 23, date(12, 1 + i % 12), 3500, "E");
    courier.cost = 2800;
    if (i % 4 == 1) courier.desc_first = description(exp_desc_, {"OVERNIGHT DELIVERY OF SIGNED AGREEMENT"});
    costs.push_back(courier);
  }
  // Index 25 meets both tests but still gets a single receipt, dated 11/10 because the multiple of
  // 5 decides the date.
  if (i % 6 == 1 || i % 5 == 0) {
    ExpenseTransaction receipt = cost(m, 40, i % 5 == 0 ? date(11, 10) : date(12, 5 + i % 9), 50000, " ");
    receipt.tr_type = "1";
    receipt.tax_code = "0";
    receipt.cost = 0;
    receipt.alloc_ref = "0002";
    costs.push_back(receipt);
  }
  if (i % 10 == 7) {
    ExpenseTransaction held = cost(m, 27, date(12, 2), 22500, "A");
    held.tr_status = "H";
    costs.push_back(held);
  }
  add_cost_variety(i, costs);
  // Done after add_cost_variety so that the costs added there are marked too; December costs keep
  // their status and remain unbilled.
  for (auto& t : costs)
    if (awaiting && t.tr_date.substr(0, 2) == "11") t.tr_status = "U";

  append_chain(fees, fee_file_, fee_count_, c.fee_first, c.fee_last, &FeeTransaction::next_fee, kNextFee);
  append_chain(costs, exp_file_, exp_count_, c.exp_first, c.exp_last, &ExpenseTransaction::next_tr, kNextTr);

  if (awaiting) {
    // The final run of 11/30/26 printed these; the update program has not posted them yet.
    c.update_status = kPendingRunDate;
    double taxable = 0;
    for (const auto& t : costs)
      if (t.tr_status == "U" && t.tax_code == "1") taxable += t.amount;
    // Tax is taken once on the sum of the printed taxable costs, not item by item, so it is
    // rounded once.
    c.pending_exp_tax = TaxRate::of(demo_.settings.tax_rates[1]).tax_on(Money::from_stored(taxable)).stored();
  }
}

// Two statements, billed on the final runs of September and October and posted by the
// update's own posting; the payments received in between are posted with the second.
void DemoWriter::post_history(const Matter& m, PostingFiles& posting, double& posted_count) {
  const int i = m.index;
  const TaxRate tax_rate = TaxRate::of(demo_.settings.tax_rates[1]);
  // Kept outside the loop because the October pass sizes its receipt by the September totals.
  double first_fees = 0, first_charges = 0;  // of the September statement
  for (int s = 0; s < 2; ++s) {
    // Read anew for each statement: post_client has worked on the stored record in the previous
    // pass, and an older copy would overwrite its changes.
    Client c = read_client(clients_.master, m.rec);
    const int month = s == 0 ? 9 : 10;
    std::vector<FeeTransaction> fees;
    // Two or three fees, alternating: index 0 gets two in September and three in October.
    for (int j = 0; j < 2 + (i + s) % 2; ++j)
      fees.push_back(fee(m, j == 1 ? m.tk2 : m.tk, 1 + (i + j + s) % 12, date(month, 3 + (i + j * 9) % 24),
                         25.0 * (2 + (i * 3 + j * 5 + s) % 14)));
    std::vector<ExpenseTransaction> costs{cost(m, 20, date(month, 12), 25.0 * (8 + (i + s) * 7 % 40), "E")};
    if ((i + s) % 3 == 0) costs.push_back(cost(m, 22, date(month, 15), 12500, "A"));
    // Summed before the receipt is added to `costs`; otherwise the payment would count as an
    // expense.
    double fee_total = 0, expenses = 0, advances = 0;
    for (const auto& f : fees) fee_total += f.amount;
    for (const auto& t : costs) (t.credit_kind == "A" ? advances : expenses) += t.amount;
    const double expense_tax = tax_rate.tax_on(Money::from_stored(expenses)).stored();
    if (s == 0) {
      first_fees = fee_total;
      first_charges = fee_total + expenses + expense_tax + advances;
    } else if (i % 3 != 2) {
      // Paid in full, or half the fees, against the September statement.
      ExpenseTransaction receipt = cost(m, 40, "101526", i % 3 == 0 ? first_charges : round_half_up(first_fees / 2), " ");
      receipt.tr_type = "1";
      receipt.tax_code = "0";
      receipt.cost = 0;
      receipt.alloc_ref = "0001";
      costs.push_back(receipt);
    }
    // Marked only now, so that the receipt gets the "U" status along with the charges.
    for (auto& f : fees) f.fee_status = "U";
    for (auto& t : costs) t.tr_status = "U";
    append_chain(fees, fee_file_, fee_count_, c.fee_first, c.fee_last, &FeeTransaction::next_fee, kNextFee);
    append_chain(costs, exp_file_, exp_count_, c.exp_first, c.exp_last, &ExpenseTransaction::next_tr, kNextTr);
    c.update_status = kStatementDates[s];
    c.pending_exp_tax = expense_tax;
    // The new chain ends, run date and tax must be on disk before post_client, which is given only
    // the record number.
    write_client(clients_.master, m.rec, c);

    // The fiscal year depends on the statement's month, so the settings are built for each
    // statement instead of once for the run.
    const PostingSettings settings =
        PostingSettings::from(demo_.settings, fiscal_year(month, 26, demo_.settings.fiscal_first_month));
    PostingRun run{posting, settings, posted_count};
    post_client(run, m.rec);
    // The count is handed in and taken back, so it runs on over both statements and all matters.
    posted_count = run.posted_count;
  }
}

void DemoWriter::add_billto(Matter& m, Client& c) {
  for (const auto& b : kBillTo) {
    if (b.client_no != m.client_no) continue;
    auto r = blank<BillTo>("billto");
    r.client_no = m.client_no;
    // The loop follows the record's line count, so that must not exceed the five lines of
    // BillToRow.
    for (std::size_t k = 0; k < r.billto_line.size(); ++k) r.billto_line[k] = b.lines[k];
    append_billto(billto_, r, c);
  }
}

// As the client program deletes: every record of its chains marked, off the chains and indexes.
void DemoWriter::delete_matter(Matter& m) {
  // Takes the cost, fee, payment, ledger and bill-to files together, and the client as last saved
  // by run(), with its final chain ends.
  DeletionFiles files{clients_, fee_file_, exp_file_, pymt_, ledger_, billto_};
  delete_client(files, m.rec, read_client(clients_.master, m.rec));
}

void DemoWriter::write_special_rates() {
  RecordFile file = fresh_file(demo_.files.clrate, SpecialRates::kLength);
  // Record 1 is the header, written blank first. Clients start at record 2, hence the + 1 below,
  // and the header gets its count once they are written.
  file.write(1, find_family("clrate")->first.blank);
  long long position = 0;
  for (double client_no : kSpecialRates) {
    auto r = blank<SpecialRates>("clrate");
    r.client_no = client_no;
    r.slot_code[0] = "001";
    r.slot_rate[0] = 30000;
    r.slot_code[1] = "003";
    r.slot_rate[1] = 20000;
    file.write(++position + 1, encode(r));
  }
  write_header_count(file, position);
}

// Every timekeeper, category and pair of them with a code or category has its production
// record, zero until the history is posted.
void DemoWriter::write_production_files() {
  const MenuCommon& s = demo_.settings;
  // Writes the whole file as one block of zero bytes. The size is narrowed to int, so records
  // times length must fit one.
  auto zeros = [](const std::string& path, int length, long long records) {
    fresh_file(path, length).write_run(1, Record(static_cast<int>(records * length), 0));
  };
  zeros(demo_.files.emplpr, MonthlyProduction::kLength, s.timekeepers);
  zeros(demo_.files.catpr, MonthlyProduction::kLength, s.categories);
  // One record for each pairing; the 1LL makes the product long long before it can overflow int.
  zeros(demo_.files.tprod, ProductionTotal::kLength, 1LL * s.timekeepers * s.transaction_codes);
  zeros(demo_.files.cprod, ProductionTotal::kLength, 1LL * s.timekeepers * s.categories);
}

void DemoWriter::write_log(double posted_count) {
  RecordFile log = fresh_file(demo_.files.log, LogRunRecord::kLength);
  auto run = decode<LogRunRecord>(Record(LogRunRecord::kLength));
  run.report_period = "10/26";
  run.run_marker = " ";
  run.posted_count = posted_count;
  run.run_started = "UU";
  run.rollup_flag = "N";
  // The bw:: is needed because the member function of the same name hides the free one.
  bw::write_log(log, run);
  auto client = decode<LogClientRecord>(Record(LogClientRecord::kLength));
  client.last_client_entered = "104.001";
  bw::write_log(log, client);
}

}  // namespace

void write_clients(const Installation& demo) {
  // Removed before DemoWriter opens them, so that no clients or index entries of an earlier run
  // remain. A file that does not exist is no error; the other files are started afresh by
  // fresh_file.
  for (const auto& path : {demo.files.client, demo.files.client_key, demo.files.name_key})
    std::filesystem::remove(path);
  DemoWriter(demo).run();
}

}  // namespace bw::demo
