// The cost entry line: date, code, type, kind, amount, cost, flags, statement number, description.
#include "entry/cost_entry.h"

#include <fmt/format.h>

#include "data/picture.h"
#include "data/record.h"
#include "entry/entry_fields.h"
#include "shared/dates.h"
#include "shared/prompts.h"

namespace bw {

namespace {

// Gives the entry screen its cost line: the form, the list rows, the defaults and the clean-up
// before a save. The constructor binds the form to draft_ once; start_new or start_change then
// fills the draft and the form edits it in place. The type decides, through payment() and item(),
// which of the later fields are entered, and complete() resets fields that do not fit the final
// type. cost_typed_ and tax_typed_ tell whether the user departed from the offered cost and tax
// code, which otherwise follow the other fields.
constexpr int kDateColumn = 5, kCodeColumn = 14, kTypeColumn = 18, kKindColumn = 21, kAmountColumn = 23,
              kCostColumn = 34, kBillColumn = 45, kTaxColumn = 47, kStatementColumn = 50;
constexpr int kCodeNameWidth = 40;
// Type 0 (and any type not named here) is an expense or advance item.
constexpr const char* kTypes = "0123459";

std::string money(double units, int width) { return format_stored(units, {.size = {width, 2}}); }

std::string type_name(const std::string& type) {
  // An empty type is read as a blank and, like "0", gets the default name.
  switch (type.empty() ? ' ' : type[0]) {
    case '1': return "RECEIPT";
    case '2': return "FEE PAYMENT";
    case '3': return "CREDIT";
    case '4': return "DESCRIPTION ONLY";
    case '5': return "SUMMARY LINE";
    case '9': return "FINANCE CHARGE";
    default: return "EXPENSE OR ADVANCE";
  }
}

}  // namespace

EntryFileNames cost_entry_files(const FileNames& names) {
  return {names.exp, names.exp_desc, ExpenseTransaction::kLength};
}

CostEntry::CostEntry(EntrySession& session)
    : TransactionEntries(session, &Client::exp_first, &ExpenseTransaction::next_tr, &ExpenseTransaction::tr_status) {
  build_form();
}

std::string CostEntry::heading() const {
  return "NO. DATE     COD TY K     AMOUNT       COST B TX STMT S DESCRIPTION";
}

// The format has to stay in step with heading() and the column constants: three places for the
// number and a blank put the date at column 5, which is kDateColumn.
std::string CostEntry::list_row(int index) {
  const ExpenseTransaction& t = chain_[static_cast<std::size_t>(index)].value;
  return fmt::format("{:>3} {} {:0>3} {:1}  {:1} {:>10} {:>10} {:1}  {:1} {:>4} {:1} {}", index + 1,
                     DateParts::from_mmddyy(t.tr_date).display(), trimmed(t.tcode), t.tr_type, t.credit_kind,
                     money(t.amount, 10), money(t.cost, 10), t.bill_flag, t.tax_code, t.alloc_ref, t.tr_status,
                     trimmed_right(first_description(s_, t.desc_first, t.tcode)).substr(0, 23));
}

void CostEntry::show_terms() {
  blank_row(s_.screen, kTermsRow);
  show_prompt(s_.screen, kTermsRow, 1,
              "EXPENSE TAX CODE: " + s_.client.opt_exp_tax + "   ADVANCE TAX CODE: " + s_.client.opt_adv_tax +
                  "   TYPES: 0-EXPENSE/ADVANCE 1-RECEIPT 2-FEE PAYMENT 3-CREDIT");
}

bool CostEntry::payment() const { return draft_.tr_type == "1" || draft_.tr_type == "2" || draft_.tr_type == "3"; }

// Defined by exclusion, so a blank or unknown type also counts as an item.
bool CostEntry::item() const { return !payment() && draft_.tr_type != "4" && draft_.tr_type != "5" && draft_.tr_type != "9"; }

// Depends on the draft's type and kind, so the answer must be asked for again after either has
// changed.
std::string CostEntry::default_tax_code() const {
  if (!item()) return "0";
  return draft_.credit_kind == "A" ? s_.client.opt_adv_tax : s_.client.opt_exp_tax;
}

void CostEntry::start_new() {
  ExpenseTransaction t = blank_record<ExpenseTransaction>();
  t.client_no = s_.client.client_no;
  // The date and code of the entry last completed are carried over, also to another client in the
  // same run; until there is one, today and "000" are offered.
  t.tr_date = !last_date_.empty() ? last_date_ : s_.settings.today;
  t.tcode = !last_code_.empty() ? last_code_ : "000";
  t.tr_type = "0";
  t.credit_kind = "E";
  t.tr_status = "P";
  start_fresh(t);
  // Has to follow start_fresh, because default_tax_code reads the draft and not t.
  draft_.tax_code = default_tax_code();
  cost_typed_ = tax_typed_ = false;
}

// The two flags are not taken from the record but worked out from it. A cost of 80 against an
// amount of 100 counts as typed and is kept; a cost equal to the amount goes on following it.
void CostEntry::loaded_changed() {
  cost_typed_ = draft_.cost != draft_.amount;
  tax_typed_ = draft_.tax_code != default_tax_code();
}

// Needed because the user can go back and change the type after later fields were filled. An
// expense with cost and tax code that is turned into type 1 is saved with cost 0, tax code "0" and
// a blank bill flag and kind.
void CostEntry::complete() {
  // What a kind of entry does not carry is left as a new record has it.
  if (!item()) draft_.cost = 0;
  if (payment()) {
    draft_.bill_flag = " ";
    draft_.tax_code = "0";
    if (draft_.tr_type != "3") draft_.credit_kind = " ";
  } else {
    draft_.alloc_ref = "    ";
    if (draft_.tr_type == "9") draft_.credit_kind = " ";
  }
  // Remembered before the write is tried, so the values are offered again even if the write fails.
  last_date_ = draft_.tr_date;
  last_code_ = draft_.tcode;
}

void CostEntry::build_form() {
  auto field = [this](int number, int column, const char* name, const char* type, FieldSize size) {
    return add_entry_field(form_, draft_, number, column, name, type, size);
  };
  const std::size_t date = field(1, kDateColumn, "tr_date", "M", 6);
  const std::size_t code = field(2, kCodeColumn, "tcode", "N", 3);
  const std::size_t type = field(3, kTypeColumn, "tr_type", "A", 1);
  const std::size_t kind = field(4, kKindColumn, "credit_kind", "A", 1);
  field(5, kAmountColumn, "amount", "D", 10.2);
  const std::size_t cost = field(6, kCostColumn, "cost", "D", 10.2);
  const std::size_t bill = field(7, kBillColumn, "bill_flag", "A", 1);
  const std::size_t tax = field(8, kTaxColumn, "tax_code", "N", 1);
  const std::size_t statement = field(9, kStatementColumn, "alloc_ref", "N", 4);
  // These fields go in before references to fields are taken below. The callbacks capture t, co
  // and x by reference, and a field added later could move them.
  add_description_fields(form_, lines_, draft_.tcode);

  form_.fields[date].check = [](std::string& v) {
    return is_calendar_date(v) ? Verdict::accept() : Verdict::refuse("ENTER THE DATE OF THE ENTRY");
  };
  bind_transaction_code(s_, form_.fields[code], kCodeColumn, kCodeNameWidth);

  FormField& t = form_.fields[type];
  t.choices = kTypes;
  t.decorate = [this, &t] { show_name(s_, 60, 19, type_name(t.value.get())); };
  t.check = [this](std::string& v) {
    show_name(s_, 60, 19, type_name(v));
    // Keeps the kind in step with the type: receipts and fee payments have none, and going from
    // type 1 back to 0 turns the blank kind into "E". A credit keeps its "E" or "A".
    if (v == "1" || v == "2") draft_.credit_kind = " ";
    else if (draft_.credit_kind != "E" && draft_.credit_kind != "A") draft_.credit_kind = "E";
    if (v != "1" && v != "2" && v != "3") draft_.alloc_ref = "    ";
    else if (is_blank(draft_.alloc_ref)) draft_.alloc_ref = "0000";
    return Verdict::accept();
  };

  FormField& k = form_.fields[kind];
  k.entered = [this] { return draft_.tr_type != "1" && draft_.tr_type != "2" && draft_.tr_type != "9"; };
  k.choices = "EA";

  FormField& co = form_.fields[cost];
  co.entered = [this] { return item(); };
  co.before = [this, &co] {
    // Until a differing cost is typed, the cost is copied from the amount each time the field is
    // reached, so a corrected amount carries through.
    if (cost_typed_) return;
    draft_.cost = draft_.amount;
    paint_field(s_.screen, co);
  };
  co.check = [this](std::string& v) {
    // Accepting the offered amount leaves the flag false, and typing the amount again sets it back
    // to false.
    cost_typed_ = std::stod(v) != draft_.amount;
    return Verdict::accept();
  };

  FormField& b = form_.fields[bill];
  b.entered = [this] { return !payment(); };
  b.check = [](std::string& v) { return check_bill_flag(v); };

  FormField& x = form_.fields[tax];
  x.entered = [this] { return item(); };
  x.before = [this, &x] {
    if (tax_typed_) return;
    // Worked out anew here since the kind may have changed: going from "E" to "A" replaces the
    // client's expense code with the advance code.
    draft_.tax_code = default_tax_code();
    paint_field(s_.screen, x);
  };
  x.check = [this](std::string& v) {
    tax_typed_ = v != default_tax_code();
    return draft_.credit_kind == "A" ? check_tax_code(s_.settings.advance_tax, "ADVANCE", v)
                                     : check_tax_code(s_.settings.expense_tax, "EXPENSE", v);
  };

  form_.fields[statement].entered = [this] { return payment(); };
}

}  // namespace bw
