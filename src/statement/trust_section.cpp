// BWSTTRST: the balances and the period's deposits and disbursements of each trust account.
#include "statement/trust_section.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "data/client_index.h"
#include "data/money.h"
#include "data/record.h"
#include "data/text.h"
#include "data/trust_files.h"
#include "statement/fee_format.h"
#include "statement/section_lines.h"
#include "statement/sorted_runs.h"
#include "statement/statement_figures.h"

namespace bw {

namespace {

constexpr int kLabelColumn = 0;
constexpr int kBalanceColumn = 49;
constexpr int kTransactionColumn = 52;
constexpr int kTransactionEnd = 65;
// Sort keys: the date number × 100000 + the place in the order the chains were read.
constexpr double kSequenceScale = 1e5;

// A transaction date as the seven-digit number of the century digit and YYMMDD.
double date_number(const std::string& mmddyy) { return parse_number(entry_date_key(mmddyy)); }

// Where the period starts: the previous statement, or 0 when there was none ("MMDDYY"),
// so that every transaction is new.
double period_start(const std::string& mmddyy) {
  const std::string date = fit_left(mmddyy, 6);
  if (parse_number(date.substr(4, 2) + date.substr(0, 4)) <= 0) return 0;
  return date_number(date);
}

bool deposit(const TrustTransaction& tr) { return tr.trust_tr_type == "D"; }
// Cheques and expenses print as money going out; any other kind counts as going out but
// prints as it is stored.
bool printed_negative(const TrustTransaction& tr) { return tr.trust_tr_type == "C" || tr.trust_tr_type == "E"; }
bool plays_no_part(const TrustTransaction& tr) {
  return tr.trust_tr_amount == 0 || tr.trust_tr_type == "V" || tr.trust_tr_status == "D";
}

// The trust files, open for reading while the section runs; none when the trust package
// has no index here, which means no trust accounts.
struct TrustFiles {
  RecordFile index, master, transactions;
  static std::optional<TrustFiles> open(const FileNames& names) {
    if (!std::filesystem::exists(names.trust_key)) return std::nullopt;
    RecordFile index = open_existing(names.trust_key, kIndexRecordLength, Access::ReadOnly);
    if (header_count(index) < 1) return std::nullopt;
    return TrustFiles{std::move(index), open_existing(names.trust_master, TrustMaster::kLength, Access::ReadOnly),
                      open_existing(names.trust_tr, TrustTransaction::kLength, Access::ReadOnly)};
  }
};

class TrustSection {
 public:
  TrustSection(SectionContext& context, TrustFiles& files, const std::string& previous_statement)
      : files_(files), printer_(context.printer), page_(context.page), texts_(context.config.texts),
        sorted_(context.files.sort), from_(period_start(previous_statement)),
        to_(parse_number(comparison_form(context.run.dates.statement_mmddyy))),
        summary_(context.run.client.opt_trust == "S") {}

  void print(const TrustAccounts& accounts);

 private:
  // Opening and closing balances of the account, its listed transactions in the sort file.
  void gather(const TrustMaster& account);
  bool summary_line(const std::string& label);
  bool detail(const std::string& label);
  bool transaction_line(long long record);
  void balance_line(int label, Money balance);

  TrustFiles& files_;
  StatementPrinter& printer_;
  PageLayout& page_;
  const HeaderTexts& texts_;
  SortedRuns sorted_;
  const double from_, to_;
  const bool summary_;
  long long sequence_ = 0;  // every transaction read, over all of the client's accounts
  Money opening_, closing_;
  int listed_ = 0;
};

void TrustSection::print(const TrustAccounts& accounts) {
  printer_.end_line();
  printer_.end_line();
  for (int digit = 1; digit <= 9; ++digit) {
    const long long record = accounts[static_cast<std::size_t>(digit)];
    if (record == 0) continue;
    gather(decode<TrustMaster>(files_.master.read(record)));
    const std::string& label = texts_.text(header::kFirstTrustLine + digit - 1);
    if (!(summary_ ? summary_line(label) : detail(label))) return;
  }
}

void TrustSection::gather(const TrustMaster& account) {
  opening_ = closing_ = Money::from_stored(account.trust_balance);
  sorted_.clear();
  walk_trust_transactions(files_.transactions, account, [&](long long record, const TrustTransaction& tr) {
    ++sequence_;
    if (plays_no_part(tr)) return;
    const double date = date_number(tr.trust_tr_date);
    if (date <= from_) return;  // reported on an earlier statement
    // Undone from the current balance: a deposit had raised it, anything else lowered it.
    const Money amount = Money::from_stored(tr.trust_tr_amount);
    const Money undone = deposit(tr) ? -amount : amount;
    opening_ += undone;
    if (date > to_) closing_ += undone;
    else sorted_.add(date * kSequenceScale + static_cast<double>(sequence_), record);
  });
  listed_ = sorted_.finish();
}

bool TrustSection::summary_line(const std::string& label) {
  if (closing_ <= Money::of_cents(1)) return true;
  if (!page_.room_for(0)) return false;
  printer_.print_text(kDescriptionColumn, label);
  const int width = std::max(signed_width(closing_) + 4, 7);
  printer_.print_amount(kDescriptionColumn + static_cast<int>(label.size()), FieldSize(width, 2), closing_.stored(),
                        {.dollar_sign = true, .commas = true});
  printer_.end_line();
  return true;
}

bool TrustSection::detail(const std::string& label) {
  if (listed_ == 0 && closing_ <= Money()) return true;
  if (!page_.room_for(listed_ > 0 ? 2 : 4)) return false;
  printer_.print_text(kLabelColumn, label);
  printer_.end_line();
  printer_.end_line();
  balance_line(header::kTrustOpeningLabel, opening_);
  printer_.end_line();
  while (const std::optional<SortedRuns::Entry> next = sorted_.next())
    if (!transaction_line(next->record)) return false;
  if (!page_.room_for(3)) return false;
  printer_.print_right(kTransactionEnd, std::string(static_cast<std::size_t>(signed_width(closing_) + 3), '-'));
  printer_.end_line();
  if (!page_.room_for(2)) return false;
  balance_line(header::kTrustClosingLabel, closing_);
  printer_.end_line();
  printer_.end_line();
  printer_.end_line();
  return true;
}

void TrustSection::balance_line(int label, Money balance) {
  printer_.print_text(kDescriptionColumn, texts_.text(label));
  printer_.print_amount(kBalanceColumn, 17.2, balance.stored(), {.dollar_sign = true, .commas = true});
}

bool TrustSection::transaction_line(long long record) {
  if (!page_.room_for(3) || !abort_poll(printer_)) return false;
  const auto tr = decode<TrustTransaction>(files_.transactions.read(record));
  printer_.print_text(kLabelColumn, slashed_date(tr.trust_tr_date));
  printer_.print_text(kDescriptionColumn, trimmed_right(tr.trust_tr_line_a));
  for (const std::string* line : {&tr.trust_tr_line_b, &tr.trust_tr_line_c})
    if (!is_blank(*line)) {
      printer_.end_line();
      printer_.print_text(kDescriptionColumn, trimmed_right(*line));
    }
  if (!is_blank(tr.trust_tr_payee)) {
    printer_.end_line();
    printer_.print_text(kDescriptionColumn, "PAYEE: " + trimmed_right(tr.trust_tr_payee));
  }
  const Money amount = Money::from_stored(tr.trust_tr_amount);
  printer_.print_amount(kTransactionColumn, 14.2, (printed_negative(tr) ? -amount : amount).stored(),
                        {.commas = true});
  printer_.end_line();
  return true;
}

}  // namespace

void BWSTTRST(SectionContext& context, const std::string& previous_statement) {
  std::optional<TrustFiles> files = TrustFiles::open(context.config.files);
  if (!files) return;
  const TrustAccounts accounts =
      find_trust_accounts(files->index, files->master, context.run.client.client_no);
  if (std::all_of(accounts.begin(), accounts.end(), [](long long record) { return record == 0; })) return;
  TrustSection(context, *files, previous_statement).print(accounts);
}

}  // namespace bw
