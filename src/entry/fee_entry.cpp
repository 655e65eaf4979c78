// The fee entry line: timekeeper, date, code, category, hours, rate, amount, flags, description.
#include "entry/fee_entry.h"

#include <fmt/format.h>

#include "data/code_files.h"
#include "data/picture.h"
#include "data/record.h"
#include "entry/entry_fields.h"
#include "entry/fee_rules.h"
#include "shared/code_field.h"
#include "shared/dates.h"
#include "shared/prompts.h"

namespace bw {

namespace {

// Columns of the entry line and the list.
constexpr int kTimekeeperColumn = 5, kDateColumn = 9, kCodeColumn = 18, kCategoryColumn = 22, kHoursColumn = 26,
              kRateColumn = 34, kAmountColumn = 42, kBillColumn = 53, kTaxColumn = 55, kKindColumn = 57;
// Supplies the fee-specific part of transaction entry: the columns, the form fields with their
// checks, the list row and the rate and amount offered. start_new fills a draft from the client
// and the previous entry; the field hooks set in build_form then recompute rate and amount as the
// operator moves along the line. rate_typed_ and amount_typed_ decide whether a computed value may
// still replace the one in the draft. The hooks hold this object and references to its form
// fields, so they are good only for the object that built them.
constexpr int kCodeNameWidth = 36, kCategoryNameColumn = 55, kCategoryNameWidth = 24;

std::string money(double units, int width) { return format_stored(units, {.size = {width, 2}}); }

}  // namespace

EntryFileNames fee_entry_files(const FileNames& names) {
  return {names.fee, names.fee_desc, FeeTransaction::kLength};
}

// The member pointers select the fee chain for the shared base class: where the client's chain
// starts, which field links to the next record and which one holds the status.
FeeEntry::FeeEntry(EntrySession& session)
    : TransactionEntries(session, &Client::fee_first, &FeeTransaction::next_fee, &FeeTransaction::fee_status) {
  build_form();
}

std::string FeeEntry::heading() const {
  return "NO. " + fit_left(s_.settings.timekeeper_word, 3) + " DATE     COD CAT   HOURS    RATE     AMOUNT B T K S DESCRIPTION";
}

// Gives an empty string for a number not in use, which the timekeeper check in build_form turns
// into a refusal.
std::string FeeEntry::initials(const std::string& tk) const {
  const auto t = timekeeper_in_use(s_.empl, static_cast<long long>(parse_number(tk)), s_.settings.timekeepers);
  return t ? t->initials : "";
}

// The index counts from 0 but is shown from 1. Widths here must agree with the column constants
// above: code 7 prints as 007 in columns 18 to 20, and a description cut to 19 characters fills
// columns 61 to 79 of the 80-column row.
std::string FeeEntry::list_row(int index) {
  const FeeTransaction& f = chain_[static_cast<std::size_t>(index)].value;
  return fmt::format("{:>3} {:<3} {} {:0>3} {:0>3} {:>7} {:>7} {:>10} {:1} {:1} {:1} {:1} {}", index + 1,
                     fit_left(initials(f.tk_no), 3), DateParts::from_mmddyy(f.tr_date).display(), trimmed(f.tcode),
                     trimmed(f.category), money(f.units, 7), money(f.rate, 7), money(f.amount, 10), f.bill_flag,
                     f.tax_code, f.entry_kind, f.fee_status,
                     trimmed_right(first_description(s_, f.desc_first, f.tcode)).substr(0, 19));
}

void FeeEntry::show_terms() {
  // One field, hourly_rate, serves both labels: it holds the flat amount when the client bills
  // one.
  const Client& c = s_.client;
  std::string terms = bills_flat_amount(c) ? "FLAT AMOUNT: " + trimmed(money(c.hourly_rate, 11))
                                           : "HOURLY RATE: " + trimmed(money(c.hourly_rate, 11));
  if (c.level_mode == "R") terms += "   LEVEL RATES";
  terms += "   FEE TAX CODE: " + c.opt_fee_tax;
  blank_row(s_.screen, kTermsRow);
  show_prompt(s_.screen, kTermsRow, 1, terms);
}

// A timekeeper not in use counts as level 0, which has no level rate, so offered_rate falls back
// on the client's own terms.
double FeeEntry::offered() const {
  const auto t = timekeeper_in_use(s_.empl, static_cast<long long>(parse_number(draft_.tk_no)), s_.settings.timekeepers);
  return offered_rate(s_.client, t ? static_cast<int>(parse_number(t->level)) : 0);
}

double FeeEntry::worth() const { return fee_amount(s_.client, draft_.units, draft_.rate); }

// Timekeeper, date and code carry over from the last completed entry. The first entry of a run
// takes the client's primary timekeeper, today's date and code 000 instead.
void FeeEntry::start_new() {
  FeeTransaction f = blank_record<FeeTransaction>();
  f.client_no = s_.client.client_no;
  f.tk_no = !last_tk_.empty() ? last_tk_ : s_.client.tk_primary;
  f.tr_date = !last_date_.empty() ? last_date_ : s_.settings.today;
  f.tcode = !last_code_.empty() ? last_code_ : "000";
  f.category = s_.client.category;
  f.entry_kind = "0";
  f.fee_status = "P";
  f.tax_code = s_.client.opt_fee_tax;
  start_fresh(f);
  // The order matters: offered reads the draft's timekeeper and worth reads its rate, so the draft
  // must be filled first, then the rate, then the amount.
  draft_.rate = offered();
  draft_.amount = worth();
  rate_typed_ = amount_typed_ = false;
}

// An entry keeps no mark of what was typed, so this is inferred by comparison. With 15000 offered
// and 12000 in the draft, the rate counts as typed and is left alone; an equal rate follows a
// later change of timekeeper.
void FeeEntry::loaded_changed() {
  rate_typed_ = draft_.rate != offered();
  amount_typed_ = draft_.amount != worth();
}

void FeeEntry::complete() {
  last_tk_ = draft_.tk_no;
  last_date_ = draft_.tr_date;
  last_code_ = draft_.tcode;
}

void FeeEntry::build_form() {
  auto field = [this](int number, int column, const char* name, const char* type, FieldSize size) {
    return add_entry_field(form_, draft_, number, column, name, type, size);
  };
  // Fields are remembered by index while the form grows. The references taken further down wait
  // until the last field is added, because growth can move the elements and the hooks keep those
  // references; adding fields later could leave them dangling.
  const std::size_t tk = field(1, kTimekeeperColumn, "tk_no", "N", 3);
  const std::size_t date = field(2, kDateColumn, "tr_date", "M", 6);
  const std::size_t code = field(3, kCodeColumn, "tcode", "N", 3);
  const std::size_t category = field(4, kCategoryColumn, "category", "N", 3);
  field(5, kHoursColumn, "units", "D", 7.2);
  const std::size_t rate = field(6, kRateColumn, "rate", "AD", 7.2);
  const std::size_t amount = field(7, kAmountColumn, "amount", "D", 10.2);
  const std::size_t bill = field(8, kBillColumn, "bill_flag", "A", 1);
  const std::size_t tax = field(9, kTaxColumn, "tax_code", "N", 1);
  field(10, kKindColumn, "entry_kind", "N", 1);
  add_description_fields(form_, lines_, draft_.tcode);

  EntrySession& s = s_;
  // The highest number is copied once, when the form is built, while in_use looks the number up at
  // each call. The lambda refers to the session, which must therefore outlive the form.
  const NumberList timekeepers{s.settings.timekeepers,
                               [&s](long long n) { return timekeeper_in_use(s.empl, n, s.settings.timekeepers).has_value(); }};
  const NumberList categories{s.settings.categories,
                              [&s](long long n) { return category_in_use(s.cat, n, s.settings.categories).has_value(); }};
  auto show_initials = [this](const std::string& value) { show_name(s_, kTimekeeperColumn, 3, initials(value)); };
  auto show_category = [&s](const std::string& value) {
    const auto c = category_in_use(s.cat, static_cast<long long>(parse_number(value)), s.settings.categories);
    show_name(s, kCategoryNameColumn, kCategoryNameWidth, c ? c->name : "");
  };

  FormField& t = form_.fields[tk];
  t.keys.page = true;
  // Page keys are handled inside enter_code_field, which steps to the next number in use and shows
  // its initials without leaving the field.
  t.entry = [this, &t, timekeepers, show_initials](bool) { return enter_code_field(s_.screen, t, timekeepers, show_initials); };
  t.decorate = [&t, show_initials] { show_initials(t.value.get()); };
  t.check = [this, show_initials](std::string& v) {
    show_initials(v);
    return initials(v).empty() ? Verdict::refuse("NOT A " + s_.settings.timekeeper_word + " IN USE") : Verdict::accept();
  };

  form_.fields[date].check = [](std::string& v) {
    return is_calendar_date(v) ? Verdict::accept() : Verdict::refuse("ENTER THE DATE OF THE WORK");
  };

  bind_transaction_code(s_, form_.fields[code], kCodeColumn, kCodeNameWidth);

  FormField& k = form_.fields[category];
  k.keys.page = true;
  k.entry = [this, &k, categories, show_category](bool) { return enter_code_field(s_.screen, k, categories, show_category); };
  k.decorate = [&k, show_category] { show_category(k.value.get()); };
  k.check = [categories, show_category](std::string& v) {
    show_category(v);
    return categories.in_use(static_cast<long long>(parse_number(v))) ? Verdict::accept()
                                                                      : Verdict::refuse("NOT A CATEGORY IN USE");
  };

  FormField& r = form_.fields[rate];
  // Runs on arrival at the rate, after the timekeeper may have changed, and refreshes the offer
  // unless a rate was typed. A zero rate brings the message only for clients billed by time, since
  // a flat amount needs no rate.
  r.before = [this, &r] {
    if (rate_typed_) return;
    draft_.rate = offered();
    paint_field(s_.screen, r);
    if (draft_.rate == 0 && !bills_flat_amount(s_.client))
      show_form_message(s_.screen, form_, "NO RATE ON FILE FOR THIS " + s_.settings.timekeeper_word + " - TYPE THE RATE");
  };
  r.check = [this](std::string& v) {
    // Typing exactly the offered rate counts as not typed, so it still follows the timekeeper.
    rate_typed_ = std::stod(v) != offered();
    return Verdict::accept();
  };

  FormField& a = form_.fields[amount];
  // The amount follows the hours and rate fields, so worth sees their new values: 150 units at
  // 12000 give 18000. A typed amount stays even when the hours change.
  a.before = [this, &a] {
    if (amount_typed_) return;
    draft_.amount = worth();
    paint_field(s_.screen, a);
  };
  a.check = [this](std::string& v) {
    amount_typed_ = std::stod(v) != worth();
    return Verdict::accept();
  };

  form_.fields[bill].check = [](std::string& v) { return check_bill_flag(v); };
  form_.fields[tax].check = [this](std::string& v) { return check_tax_code(s_.settings.fee_tax, "FEE", v); };
}

}  // namespace bw
