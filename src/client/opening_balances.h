// The opening balances of a client taken over from an earlier system: the ledger entries,
// producer records and fee-tax allocation that make them look billed and posted.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "client/client_screens.h"
#include "data/client_chains.h"
#include "data/producer_file.h"
#include "data/record.h"

namespace bw {

// Screen 2 fields 13-25 of a client without a ledger, in cents.
struct OpeningBalances {
  long long fees_due = 0, expenses_due = 0, advances_due = 0, finance_due = 0;
  long long fee_tax_due = 0, expense_tax_due = 0, advance_tax_due = 0;
  long long billed_wip = 0, billed_wip_tax = 0;  // billed work in progress, paid in advance
  std::string last_statement_date = "MMDDYY";
  long long excess_payments = 0;
  std::string last_payment_date = "MMDDYY";
  long long last_payment_amount = 0;

  // From the value slots (cents as text, dates MMDDYY).
  static OpeningBalances from_slots(const std::array<std::string, kBalanceFields>& slots);
};

struct OpeningEntries {
  // In chain order, each from the blank entry with the client's number; links are the writer's.
  std::vector<Record> ledger;
  // The fee tax already paid on billed work in progress: an "FT" allocation record of the
  // fee-payment entry at `ledger[allocated_entry]` (-1: none).
  int allocated_entry = -1;
  double fee_tax_paid = 0;
  // In chain order, with client number, producer code and amounts; links are the writer's.
  std::vector<ProducerRecord> producers;
};

// The entries the balances become, dated on the last statement date (else the date the
// client was opened) and the payments on the last payment date (else that same date).
// Negative fees, costs and taxes are credits. Billed work in progress above the fees due
// is a progress billing whose excess is paid; below them, the fees beyond it are a statement
// of their own. `timekeeper` (three digits) is credited with the fees.
OpeningEntries opening_entries(const OpeningBalances& balances, const Client& client, const std::string& timekeeper);

struct OpeningFiles {
  ClientFiles& clients;
  RecordFile& ledger;
  RecordFile& pymt;
  RecordFile& pymalc;
};

enum class OpeningStep { Ledger, Producers };

// Inside the update lock the caller holds: when the client at `record` has no ledger yet
// (read again from the file), appends the entries to the ledger (and the allocation record),
// and, when it has no producer records either, the producer records; links both chains to
// the client and writes its record. The fees are credited to `default_timekeeper`, or to
// the client's primary timekeeper when that is "000". `tell` is called before each step
// that writes. Returns whether anything was written.
bool post_opening_balances(OpeningFiles& files, long long record, const OpeningBalances& balances,
                           const std::string& default_timekeeper, const std::function<void(OpeningStep)>& tell);

}  // namespace bw
