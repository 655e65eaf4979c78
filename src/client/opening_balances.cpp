// Turning the opening balances of a new client into its ledger, producer and allocation records.
#include "client/opening_balances.h"

#include <cstdlib>

#include "data/ledger_file.h"

namespace bw {

namespace {

// Turns the value slots of screen 2 into the first ledger entries, producer records and fee tax
// allocation of a client, and appends them to the files. from_slots reads the slots into named
// balances, opening_entries works out the records in memory, and post_opening_balances writes them
// and links them to the client. Amounts are whole cents throughout, and an empty slot counts as 0.
long long slot_cents(const std::array<std::string, kBalanceFields>& slots, int field) {
  const std::string& value = slots[static_cast<std::size_t>(field - kFirstBalanceField)];
  return value.empty() ? 0 : std::stoll(value);
}

// A date field that holds a date: one that reads as a number above 0 ("MMDDYY" reads 0).
bool is_set(const std::string& mmddyy) { return parse_number(mmddyy) > 0; }

}  // namespace

// The numbers are the field numbers of screen 2 and must follow its table. The two dates stay
// text, as they may still hold the placeholder; is_set judges them later.
OpeningBalances OpeningBalances::from_slots(const std::array<std::string, kBalanceFields>& slots) {
  OpeningBalances b;
  b.fees_due = slot_cents(slots, 13);
  b.expenses_due = slot_cents(slots, 14);
  b.advances_due = slot_cents(slots, 15);
  b.finance_due = slot_cents(slots, 16);
  b.fee_tax_due = slot_cents(slots, 17);
  b.expense_tax_due = slot_cents(slots, 18);
  b.advance_tax_due = slot_cents(slots, 19);
  b.billed_wip = slot_cents(slots, 20);
  b.billed_wip_tax = slot_cents(slots, 21);
  b.last_statement_date = slots[22 - kFirstBalanceField];
  b.excess_payments = slot_cents(slots, 23);
  b.last_payment_date = slots[24 - kFirstBalanceField];
  b.last_payment_amount = slot_cents(slots, 25);
  return b;
}

// Touches no file, so the order in which records are pushed here is the order they later take in
// the chains: statements first, then payments and credits.
OpeningEntries opening_entries(const OpeningBalances& in, const Client& client, const std::string& timekeeper) {
  long long fees = in.fees_due, expenses = in.expenses_due, advances = in.advances_due;
  long long fee_tax = in.fee_tax_due, expense_tax = in.expense_tax_due, advance_tax = in.advance_tax_due;
  const long long finance = in.finance_due, wip = in.billed_wip, wip_tax = in.billed_wip_tax;
  const long long excess = in.excess_payments;
  // Worked out before the credits below set negative amounts to 0. The dates and the last payment
  // amount do not count: on their own they make no entry.
  const bool any = fees != 0 || expenses != 0 || advances != 0 || finance != 0 || fee_tax != 0 || expense_tax != 0 ||
                   advance_tax != 0 || wip != 0 || wip_tax != 0 || excess != 0;

  // Negative amounts due are credits: fee payments (unapplied), expense and advance credits.
  long long fee_credit = 0, fee_unapplied = 0, expense_credit = 0, advance_credit = 0;
  // Moves a negative amount due into a credit total and clears it. Fees of -500 and fee tax of -30
  // leave both at 0 and fee_credit at 530, so from here on these amounts due are never below 0.
  auto credit = [](long long& due, long long& into) {
    if (due >= 0) return;
    into -= due;
    due = 0;
  };
  credit(fees, fee_credit);
  credit(fee_tax, fee_credit);
  // Taken before the progress billing adds to fee_credit, because that later part is already
  // applied and only the true credit is still open.
  fee_unapplied = fee_credit;
  credit(expenses, expense_credit);
  credit(expense_tax, expense_credit);
  credit(advances, advance_credit);
  credit(advance_tax, advance_credit);
  // How far the progress billing exceeds the fees (and their tax) still due.
  const long long progress = wip != 0 ? wip - fees : 0;
  // Both differences stay 0 without progress billing, so the tests on them below do not fire for
  // an ordinary balance.
  const long long progress_tax = wip != 0 ? wip_tax - fee_tax : 0;

  // Without a statement date the billing counts from the day the client was opened, and without a
  // payment date the payments take the billing date.
  const std::string billed_on = is_set(in.last_statement_date) ? in.last_statement_date : client.date_opened;
  const std::string paid_on = is_set(in.last_payment_date) ? in.last_payment_date : billed_on;
  OpeningEntries out;
  // The helpers below capture this by reference, so changing it to "0002" later numbers every
  // entry made after that.
  std::string stmt_no = "0001";
  auto billing_entry = [&] {
    auto e = decode<BillingEntry>(blank_ledger_entry());
    e.client_no = client.client_no;
    e.entry_date = billed_on;
    e.stmt_no = stmt_no;
    e.paid_date = in.last_payment_date;
    e.paid_amount = static_cast<double>(in.last_payment_amount);
    return e;
  };
  auto payment_entry = [&](const char* type, const char* kind, long long amount, long long unapplied) {
    auto e = decode<PaymentEntry>(blank_ledger_entry());
    e.client_no = client.client_no;
    e.entry_type = type;
    e.credit_kind = kind;
    e.payment_amount = static_cast<double>(amount);
    e.unapplied = static_cast<double>(unapplied);
    e.entry_date = paid_on;
    e.stmt_no = stmt_no;
    e.alloc_ref = "0000";
    return e;
  };
  auto d = [](long long cents) { return static_cast<double>(cents); };

  if (any) {
    // Credits or excess payments alone need no statement, so they skip this entry and come out as
    // payments only.
    if (fees > 0 || expenses > 0 || advances > 0 || fee_tax > 0 || expense_tax > 0 || advance_tax > 0 || finance != 0 ||
        wip != 0 || wip_tax != 0) {
      BillingEntry e = billing_entry();
      // Say billed WIP is 100000 and fees due are 60000: the entry bills 100000 with 60000 due,
      // and the other 40000 joins fee_credit as paid. With the two swapped, progress is -40000:
      // this entry bills 40000 and the next one, flagged "P", bills 60000, which together make the
      // 100000 due.
      if (wip == 0) {
        e.fees_billed = e.fees_due = d(fees);
        e.fee_tax_billed = e.fee_tax_due = d(fee_tax);
      } else if (progress >= 0) {
        // The progress billing covers the fees due; what it billed beyond them is paid.
        e.progress_flag = "P";
        e.fees_billed = d(wip);
        e.fees_due = d(fees);
        e.fee_tax_billed = d(wip_tax);
        e.fee_tax_due = d(fee_tax);
        fee_credit += progress + progress_tax;
      } else {
        e.fees_billed = e.fees_due = d(-progress);
        e.fee_tax_billed = e.fee_tax_due = d(std::llabs(progress_tax));
      }
      e.expenses_billed = e.expenses_due = d(expenses);
      e.advances_billed = e.advances_due = d(advances);
      e.expense_tax_billed = e.expense_tax_due = d(expense_tax);
      e.advance_tax_billed = e.advance_tax_due = d(advance_tax);
      e.finance_billed = e.finance_due = d(finance);
      out.ledger.push_back(encode(e));
    }
    if (progress < 0 || progress_tax < 0) {
      // The progress billing on a statement of its own, after the fees beyond it.
      stmt_no = "0002";
      BillingEntry e = billing_entry();
      e.progress_flag = "P";
      e.fees_billed = e.fees_due = d(wip);
      e.fee_tax_billed = e.fee_tax_due = d(wip_tax);
      out.ledger.push_back(encode(e));
    }
    // Nothing has used an excess payment yet, so its whole amount is unapplied.
    if (excess > 0) out.ledger.push_back(encode(payment_entry("R", " ", excess, excess)));
    if (fee_credit > 0) {
      PaymentEntry e = payment_entry("F", " ", fee_credit, fee_unapplied);
      if (progress > 0) e.fees_billed = d(progress);
      // The index is taken before the push, so it names the payment about to be added.
      // post_opening_balances uses it to give that payment its fee tax allocation.
      if (progress_tax > 0) {
        out.allocated_entry = static_cast<int>(out.ledger.size());
        out.fee_tax_paid = d(progress_tax);
      }
      out.ledger.push_back(encode(e));
    }
    if (expense_credit > 0) out.ledger.push_back(encode(payment_entry("C", "E", expense_credit, expense_credit)));
    if (advance_credit > 0) out.ledger.push_back(encode(payment_entry("C", "A", advance_credit, advance_credit)));
  }

  auto producer = [&](const std::string& code, long long billed, long long collected = 0) {
    auto p = decode<ProducerRecord>(blank_producer_record());
    p.client_no = client.client_no;
    p.producer_code = code;
    p.billed_total = d(billed);
    p.collected = d(collected);
    out.producers.push_back(p);
  };
  // The timekeeper is credited only with fees outside the progress billing: the part beyond it
  // when the fees are larger, all of them when there is none, and no record when it covers them.
  if (progress < 0 || (wip == 0 && fees > 0)) producer(timekeeper, progress < 0 ? -progress : fees);
  // Tax on progress billing beyond the tax still due was collected already: with 5000 billed and
  // 3000 due, "FT" gets 5000 billed and 2000 collected.
  if (wip_tax > 0 || fee_tax != 0) {
    if (progress_tax > 0)
      producer("FT", wip_tax, progress_tax);
    else
      producer("FT", fee_tax);
  }
  if (expenses > 0) producer("CE", expenses);
  if (expense_tax != 0) producer("ET", expense_tax);
  if (advances > 0) producer("CA", advances);
  if (advance_tax != 0) producer("AT", advance_tax);
  // Finance charge never went through credit, so it may still be negative and is tested against 0
  // only.
  if (finance != 0) producer("FC", finance);
  return out;
}

bool post_opening_balances(OpeningFiles& files, long long record, const OpeningBalances& balances,
                           const std::string& default_timekeeper, const std::function<void(OpeningStep)>& tell) {
  Client c = read_client(files.clients.master, record);
  // A client that has a ledger is left alone, so posting a second time adds nothing.
  if (c.ledger_first != 0) return false;
  // "000" means no default timekeeper was set, and the client's primary one is used.
  const std::string timekeeper = default_timekeeper != "000" ? default_timekeeper : c.tk_primary;
  const OpeningEntries entries = opening_entries(balances, c, timekeeper);
  // An existing producer chain is not added to, even when the ledger entries are written.
  const bool producers = c.pymt_first == 0 && !entries.producers.empty();
  if (entries.ledger.empty() && !producers) return false;

  // A chain whose head is 0 is empty, whatever its tail field holds.
  if (!entries.ledger.empty()) {
    tell(OpeningStep::Ledger);
    c.ledger_last = 0;
    HeaderAppender ledger(files.ledger, HeaderAppender::Mode::Shared);
    HeaderAppender allocations(files.pymalc, HeaderAppender::Mode::Shared);
    for (std::size_t i = 0; i < entries.ledger.size(); ++i) {
      Record entry = entries.ledger[i];
      // The allocation is written before its payment, and the payment is encoded again so that the
      // ledger entry carries the changed alloc_record.
      if (static_cast<int>(i) == entries.allocated_entry) {
        auto payment = decode<PaymentEntry>(entry);
        append_allocation(allocations, payment.alloc_record, "FT", entries.fee_tax_paid);
        entry = encode(payment);
      }
      append_ledger_entry(ledger, c, entry);
    }
  }
  if (producers) {
    tell(OpeningStep::Producers);
    c.pymt_last = 0;
    HeaderAppender pymt(files.pymt, HeaderAppender::Mode::Shared);
    for (const ProducerRecord& p : entries.producers) append_to_producer_chain(pymt, c, p);
  }
  // The appends change the chain ends only in this copy of the client. Writing it last means that,
  // if an append fails, the stored client still shows its old chains.
  write_client(files.clients.master, record, c);
  return true;
}

}  // namespace bw
