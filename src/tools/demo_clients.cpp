// Demo clients: matters linked into both chains and indexes, unbilled work, posted history.
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <vector>

#include <fmt/format.h>

#include "client/client_deletion.h"
#include "data/archive_file.h"
#include "data/billto_file.h"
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

namespace bw::demo {
namespace {

struct ClientRow {
  int part;  // the client part of the number; matters are numbered from 1
  const char* name;
  const char* search_name;
  const char* contact;
  int tk;  // primary timekeeper
  int category;
  std::vector<const char*> matters;  // work descriptions
};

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

const char* const kStreets[] = {"MAIN STREET", "OAK AVENUE", "RIVERSIDE DRIVE", "MARKET STREET",
                                "PARK BOULEVARD", "CHURCH ROAD", "LAKE SHORE DRIVE", "HIGH STREET"};
struct Town {
  const char *city, *state, *zip, *area;
};
const Town kTowns[] = {{"MAPLETON", "OH", "44870", "419"}, {"SANDUSKY", "OH", "44870", "419"},
                       {"NORWALK", "OH", "44857", "419"}, {"ELYRIA", "OH", "44035", "440"}};

// Matters with a role of their own, by client number.
constexpr double kAwaitingPosting[] = {110001, 149002};  // printed on the final run of 11/30/26
constexpr double kDeleted[] = {128001, 161001, 176002};
constexpr double kFlatFee = 149001;
constexpr double kLevelRates = 125001;
constexpr double kSpecialRates[] = {134001, 173001};
constexpr double kTrustDetail = 104001, kTrustSummary = 119001;  // the clients with trust accounts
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

constexpr const char* kStatementDates[] = {"093026", "103126"};  // the two posted statements
constexpr const char* kPendingRunDate = "113026";

bool listed(const double* begin, const double* end, double client_no) { return std::find(begin, end, client_no) != end; }
template <std::size_t N>
bool listed(const double (&list)[N], double client_no) { return listed(list, list + N, client_no); }

std::string digits(long long value, int width) { return right_aligned(value, width, '0'); }
std::string date(int month, int day, int year = 26) { return digits(month, 2) + digits(day, 2) + digits(year, 2); }

struct Matter {
  const ClientRow* row;
  int matter;
  int index;  // position in the list of all matters
  double client_no;
  long long rec = 0;
  int tk, tk2;
};

// What a posted statement billed, and what is still due of it.
struct Statement {
  std::string date;
  std::vector<FeeTransaction> fee_items;
  std::vector<ExpenseTransaction> cost_items;
  double fee_units = 0, fees = 0, expenses = 0, advances = 0, expense_tax = 0;
  // The seven due amounts in their order: fees, fee tax, expenses, expense tax, advances,
  // advance tax, finance.
  std::array<double, 7> due{};
  std::string paid_date = "MMDDYY";
  double paid_amount = 0;
};
constexpr std::array<const char*, 7> kDueProducers = {"", "FT", "CE", "ET", "CA", "AT", "FC"};

struct Payment {
  std::string date;
  double amount = 0;
  std::string alloc_ref;
  std::map<std::string, double> allocations;  // producer code -> amount
};

class DemoWriter {
 public:
  explicit DemoWriter(const Installation& demo)
      : demo_(demo), clients_(ClientFiles::open(demo.data_prefix)) {}

  void run();

 private:
  void add_matters();
  void write_unbilled(Matter& m, Client& c);
  void write_history(Matter& m, Client& c);
  void add_billto(Matter& m, Client& c);
  void delete_matter(Matter& m);
  void write_special_rates();
  void write_production_files();
  void write_log();

  FeeTransaction fee(const Matter& m, int tk, int code, const std::string& when, double units) const;
  ExpenseTransaction cost(const Matter& m, int code, const std::string& when, double amount, const char* kind) const;
  double description(RecordFile& file, const std::vector<std::string>& lines);
  void credit_production(const Matter& m, const FeeTransaction& f, int month);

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
  ArchiveAppender fee_archive_{farch_};
  ArchiveAppender cost_archive_{carch_};
  long long fee_count_ = 0, exp_count_ = 0, fee_desc_count_ = 0, exp_desc_count_ = 0;
  // Production by timekeeper and month slot, by category and slot, by timekeeper and code,
  // by timekeeper and category: units and amount.
  std::map<std::pair<int, int>, std::pair<double, double>> tk_months_, cat_months_, tk_codes_, tk_cats_;
};

void DemoWriter::run() {
  add_matters();
  for (auto& m : matters_) {
    Client c = read_client(clients_.master, m.rec);
    write_unbilled(m, c);
    if (m.index % 4 != 3 || listed(kAwaitingPosting, m.client_no)) write_history(m, c);
    add_billto(m, c);
    write_client(clients_.master, m.rec, c);
  }
  for (auto& m : matters_)
    if (listed(kDeleted, m.client_no)) delete_matter(m);
  fee_archive_.finish();
  cost_archive_.finish();
  write_special_rates();
  write_production_files();
  write_log();
}

void DemoWriter::add_matters() {
  for (const auto& row : kClients)
    for (int n = 1; n <= static_cast<int>(row.matters.size()); ++n) {
      int tk2 = row.tk % kTimekeepers + 1;
      matters_.push_back({&row, n, static_cast<int>(matters_.size()), row.part * 1000.0 + n, 0, row.tk, tk2});
    }
  // Matters are added in a shuffled but fixed order, so that the chains are built by
  // insertions at the head, the tail and in the middle.
  int count = static_cast<int>(matters_.size());
  int stride = std::gcd(17, count) == 1 ? 17 : 1;
  for (int k = 0; k < count; ++k) {
    Matter& m = matters_[static_cast<std::size_t>(k * stride % count)];
    const ClientRow& row = *m.row;
    const Town& town = kTowns[m.index % 4];
    Client c = new_client_record(m.client_no, demo_.settings.default_options,
                                 date(1 + m.index % 12, 1 + m.index * 7 % 28, 18 + m.index % 8), town.city, town.state);
    c.name = row.name;
    c.search_name = row.search_name;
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
    c.pct_primary = m.tk == 1 ? "100" : "080";
    c.pct_secondary = m.tk == 1 ? "000" : "010";
    c.pct_originating = m.tk == 1 ? "000" : "010";
    c.category = digits(row.category, 3);
    c.hourly_rate = kTimekeeperRates[m.tk - 1];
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
    c.opt_trust = m.client_no == kTrustDetail ? "D" : m.client_no == kTrustSummary ? "S" : "N";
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
  t.cost = amount;
  t.tr_status = "P";
  t.tax_code = kind[0] == 'E' ? "1" : "0";
  t.credit_kind = kind;
  return t;
}

double DemoWriter::description(RecordFile& file, const std::vector<std::string>& lines) {
  long long& count = &file == &fee_desc_ ? fee_desc_count_ : exp_desc_count_;
  long long first = count + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto line = blank<DescriptionLine>("fee-desc");
    line.text = lines[i];
    ++count;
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
    int day = month == 11 ? 2 + (i * 5 + j * 7) % 27 : 1 + (i + j * 3) % 14;
    static constexpr int kFeeCodes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
    FeeTransaction f = fee(m, j % 3 == 2 ? m.tk2 : m.tk, kFeeCodes[(i + j) % 10], date(month, day),
                           10.0 * (3 + (i * 7 + j * 11) % 28));
    if (j == 0 && i % 3 == 0)
      f.desc_first = description(fee_desc_, {"CONFERENCE WITH CLIENT REGARDING " + std::string(c.work_desc.substr(0, 17)),
                                             "AND REVIEW OF DOCUMENTS PROVIDED"});
    if (j == 1 && i % 9 == 4) f.fee_status = "H";
    if (j == 1 && m.client_no == 140001) f.fee_status = "D";  // entered in error
    if (j == 2 && i % 5 == 3) f.bill_flag = i % 2 ? "1" : "2";
    if (awaiting && month == 11) f.fee_status = "U";
    fees.push_back(f);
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
  add_fee_variety(i, fees, [&](const std::vector<std::string>& lines) { return description(fee_desc_, lines); });
  vary_fee_layout(i, c);

  std::vector<ExpenseTransaction> costs;
  costs.push_back(cost(m, 20, date(11, 3 + i % 25), 25.0 * (10 + i * 13 % 90), "E"));
  if (i % 7 == 3) {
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
  for (auto& t : costs)
    if (awaiting && t.tr_date.substr(0, 2) == "11") t.tr_status = "U";

  auto link = [](auto& items, long long& count, RecordFile& file, double& first, double& last, auto next) {
    for (std::size_t k = 0; k < items.size(); ++k) {
      long long rec = ++count;
      items[k].*next = k + 1 < items.size() ? static_cast<double>(rec + 1) : 0;
      file.write(rec, encode(items[k]));
      if (k == 0) first = static_cast<double>(rec);
      last = static_cast<double>(rec);
    }
  };
  link(fees, fee_count_, fee_file_, c.fee_first, c.fee_last, &FeeTransaction::next_fee);
  link(costs, exp_count_, exp_file_, c.exp_first, c.exp_last, &ExpenseTransaction::next_tr);

  if (awaiting) {
    // The final run of 11/30/26 printed these; the update program has not posted them yet.
    c.update_status = kPendingRunDate;
    double taxable = 0;
    for (const auto& t : costs)
      if (t.tr_status == "U" && t.tax_code == "1") taxable += t.amount;
    c.pending_exp_tax = TaxRate::of(demo_.settings.tax_rates[1]).tax_on(Money::from_stored(taxable)).stored();
  }
}

void DemoWriter::credit_production(const Matter& m, const FeeTransaction& f, int month) {
  int slot = (month - demo_.settings.fiscal_first_month + 12) % 12;
  int tk = static_cast<int>(parse_number(f.tk_no));
  auto credit = [&](auto& table, std::pair<int, int> key) {
    table[key].first += f.units;
    table[key].second += f.amount;
  };
  credit(tk_months_, {tk, slot});
  credit(cat_months_, {m.row->category, slot});
  credit(tk_codes_, {tk, static_cast<int>(parse_number(f.tcode))});
  credit(tk_cats_, {tk, m.row->category});
}

// Two posted statements with their archived lines, payments applied oldest first with
// their allocations, and the producer records that credit them.
void DemoWriter::write_history(Matter& m, Client& c) {
  const int i = m.index;
  const TaxRate tax_rate = TaxRate::of(demo_.settings.tax_rates[1]);
  std::vector<Statement> statements;
  for (int s = 0; s < 2; ++s) {
    Statement st;
    st.date = kStatementDates[s];
    int month = s == 0 ? 9 : 10;
    for (int j = 0; j < 2 + (i + s) % 2; ++j)
      st.fee_items.push_back(fee(m, j == 1 ? m.tk2 : m.tk, 1 + (i + j + s) % 12, date(month, 3 + (i + j * 9) % 24),
                            25.0 * (2 + (i * 3 + j * 5 + s) % 14)));
    st.cost_items.push_back(cost(m, 20, date(month, 12), 25.0 * (8 + (i + s) * 7 % 40), "E"));
    if ((i + s) % 3 == 0) st.cost_items.push_back(cost(m, 22, date(month, 15), 12500, "A"));
    for (const auto& f : st.fee_items) {
      st.fee_units += f.units;
      st.fees += f.amount;
      credit_production(m, f, month);
    }
    for (const auto& t : st.cost_items) (t.credit_kind == "A" ? st.advances : st.expenses) += t.amount;
    st.expense_tax = tax_rate.tax_on(Money::from_stored(st.expenses)).stored();
    st.due = {st.fees, 0, st.expenses, st.expense_tax, st.advances, 0, 0};
    statements.push_back(st);
  }
  auto total = [](const Statement& st) { return st.fees + st.expenses + st.expense_tax + st.advances; };

  // Payments received after the first statement and posted with the second; later ones
  // still wait in the cost file.
  std::vector<Payment> payments;
  if (i % 3 == 0) payments.push_back({"101526", total(statements[0]), "0001"});
  if (i % 3 == 1) payments.push_back({"101526", round_half_up(statements[0].fees / 2), "0001"});
  for (auto& p : payments) {
    Statement& st = statements[0];
    double left = p.amount;
    for (std::size_t k = 0; k < st.due.size() && left > 0; ++k) {
      double applied = std::min(left, st.due[k]);
      if (applied <= 0) continue;
      st.due[k] -= applied;
      left -= applied;
      st.paid_amount = (st.paid_date == p.date ? st.paid_amount : 0) + applied;
      st.paid_date = p.date;
      p.allocations[k == 0 ? digits(m.tk, 3) : kDueProducers[k]] += applied;
    }
  }

  for (std::size_t s = 0; s < statements.size(); ++s) {
    const Statement& st = statements[s];
    auto b = decode<BillingEntry>(blank_ledger_entry());
    b.client_no = m.client_no;
    b.entry_date = st.date;
    b.stmt_no = digits(static_cast<long long>(s) + 1, 4);
    b.paid_date = st.paid_date;
    b.paid_amount = st.paid_amount;
    b.fee_units = st.fee_units;
    b.fees_billed = st.fees;
    b.expenses_billed = st.expenses;
    b.advances_billed = st.advances;
    b.expense_tax_billed = st.expense_tax;
    b.fees_due = st.due[0];
    b.fee_tax_due = st.due[1];
    b.expenses_due = st.due[2];
    b.expense_tax_due = st.due[3];
    b.advances_due = st.due[4];
    b.advance_tax_due = st.due[5];
    b.finance_due = st.due[6];
    append_ledger_entry(ledger_, c, encode(b));
    if (s != 0) continue;
    for (const auto& p : payments) {
      auto e = decode<PaymentEntry>(blank_ledger_entry());
      e.client_no = m.client_no;
      e.entry_date = p.date;
      e.stmt_no = "0002";
      e.entry_type = "R";
      e.credit_kind = " ";
      e.alloc_ref = p.alloc_ref;
      e.payment_amount = p.amount;
      for (const auto& [code, amount] : p.allocations) append_allocation(pymalc_, e, code, amount);
      append_ledger_entry(ledger_, c, encode(e));
    }
  }
  c.stmt_counter = right_aligned(static_cast<long long>(statements.size()), 4, ' ');

  // Producers: the primary timekeeper for the fees, and the special producers of the rest.
  std::map<std::string, std::array<double, 3>> credits;  // code -> units, billed, collected
  for (const auto& st : statements) {
    credits[digits(m.tk, 3)][0] += st.fee_units;
    credits[digits(m.tk, 3)][1] += st.fees;
    if (st.expenses) credits["CE"][1] += st.expenses;
    if (st.expense_tax) credits["ET"][1] += st.expense_tax;
    if (st.advances) credits["CA"][1] += st.advances;
  }
  for (const auto& p : payments)
    for (const auto& [code, amount] : p.allocations) credits[code][2] += amount;
  long long previous = 0;
  for (const auto& [code, figures] : credits) {
    long long data_rec = append_producer(pymt_, m.client_no, code);
    auto p = decode<ProducerRecord>(pymt_.read(data_rec + 1));
    p.units_a = p.units_total = figures[0];
    p.billed_a = p.billed_total = figures[1];
    p.collected = figures[2];
    pymt_.write(data_rec + 1, encode(p));
    if (previous) {
      auto before = decode<ProducerRecord>(pymt_.read(previous + 1));
      before.next_producer = static_cast<double>(data_rec);
      pymt_.write(previous + 1, encode(before));
    } else {
      c.pymt_first = static_cast<double>(data_rec);
    }
    c.pymt_last = static_cast<double>(data_rec);
    previous = data_rec;
  }

  if (c.opt_archive == "N") return;
  int matter_digits = demo_.settings.client_number_format.matter;
  for (const auto& st : statements) {
    for (std::size_t k = 0; k < st.fee_items.size(); ++k) {
      fee_archive_.append(fee_archive_line(st.fee_items[k], st.date, matter_digits));
      if (k == 0 && c.opt_archive == "D") fee_archive_.append(description_archive_line("WORK AS DESCRIBED IN OUR LETTER"));
    }
    for (const auto& t : st.cost_items) cost_archive_.append(cost_archive_line(t, st.date, matter_digits));
  }
}

void DemoWriter::add_billto(Matter& m, Client& c) {
  for (const auto& b : kBillTo) {
    if (b.client_no != m.client_no) continue;
    auto r = blank<BillTo>("billto");
    r.client_no = m.client_no;
    for (std::size_t k = 0; k < r.billto_line.size(); ++k) r.billto_line[k] = b.lines[k];
    append_billto(billto_, r, c);
  }
}

// As the client program deletes: every record of its chains marked, off the chains and indexes.
void DemoWriter::delete_matter(Matter& m) {
  DeletionFiles files{clients_, fee_file_, exp_file_, pymt_, ledger_, billto_};
  delete_client(files, m.rec, read_client(clients_.master, m.rec));
}

void DemoWriter::write_special_rates() {
  RecordFile file = fresh_file(demo_.files.clrate, SpecialRates::kLength);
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

// The monthly and the by-code and by-category production the history credited; every
// timekeeper, category and code has its record.
void DemoWriter::write_production_files() {
  const MenuCommon& s = demo_.settings;
  auto monthly = [](const std::string& path, int records, const auto& table) {
    RecordFile file = fresh_file(path, MonthlyProduction::kLength);
    for (int n = 1; n <= records; ++n) {
      MonthlyProduction p = decode_monthly_production(Record(MonthlyProduction::kLength, 0));
      for (int slot = 0; slot < MonthlyProduction::kMonths; ++slot) {
        auto it = table.find({n, slot});
        if (it == table.end()) continue;
        p.slots[static_cast<std::size_t>(slot)].billed_units = it->second.first;
        p.slots[static_cast<std::size_t>(slot)].billed_amount = it->second.second;
      }
      write_monthly_production(file, n, p);
    }
  };
  monthly(demo_.files.emplpr, s.timekeepers, tk_months_);
  monthly(demo_.files.catpr, s.categories, cat_months_);
  auto totals = [&](const std::string& path, int per_tk, const auto& table, auto record_of) {
    RecordFile file = fresh_file(path, ProductionTotal::kLength);
    for (int tk = 1; tk <= s.timekeepers; ++tk)
      for (int k = 1; k <= per_tk; ++k) {
        auto t = decode<ProductionTotal>(Record(ProductionTotal::kLength, 0));
        auto it = table.find({tk, k});
        if (it != table.end()) {
          t.units = it->second.first;
          t.amount = it->second.second;
        }
        file.write(record_of(tk, k, per_tk), encode(t));
      }
  };
  totals(demo_.files.tprod, s.transaction_codes, tk_codes_, code_production_record);
  totals(demo_.files.cprod, s.categories, tk_cats_, category_production_record);
}

void DemoWriter::write_log() {
  RecordFile log = fresh_file(demo_.files.log, LogRunRecord::kLength);
  auto run = decode<LogRunRecord>(Record(LogRunRecord::kLength));
  run.report_period = "10/26";
  run.run_marker = " ";
  run.posted_count = static_cast<double>(fee_archive_.count() + cost_archive_.count());
  run.run_started = "UU";
  run.rollup_flag = "N";
  bw::write_log(log, run);
  auto client = decode<LogClientRecord>(Record(LogClientRecord::kLength));
  client.last_client_entered = "104.001";
  bw::write_log(log, client);
}

}  // namespace

void write_clients(const Installation& demo) {
  for (const auto& path : {demo.files.client, demo.files.client_key, demo.files.name_key})
    std::filesystem::remove(path);
  DemoWriter(demo).run();
}

}  // namespace bw::demo
