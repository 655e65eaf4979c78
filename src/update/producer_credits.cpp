// Producer credits, the sharing of applied payments, collected amounts and the producer chain.
#include "update/producer_credits.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "data/producer_file.h"
#include "data/money.h"
#include "data/text.h"

namespace bw {

namespace {

// The order must match the producer numbers from kFirstSpecial on, since codes and numbers are
// converted by position.
constexpr const char* kSpecialCodes[] = {"PR", "SE", "OR", "CE", "CA", "FC", "FT", "ET", "AT"};
// Byte offset of the chain link, used to relink records that are not decoded.
constexpr int kNextProducer = 91;
// Room for a client's usual producers: a few timekeepers and the nine special ones.
constexpr std::size_t kProducersHeld = 16;

bool is_receipt_share(int producer) { return producer == kPR || producer == kSE || producer == kOR; }

// The producer of a stored code, or 0 for a code of none (a deleted client's "D  ").
int producer_of(const std::string& stored, int timekeepers) {
  // "007" gives 7. Codes that are neither special nor three digits, or whose number is above the
  // firm's timekeepers, give 0.
  const std::string_view code = without_trailing_blanks(stored);
  for (int k = 0; k <= kLastSpecial - kFirstSpecial; ++k)
    if (code == kSpecialCodes[k]) return kFirstSpecial + k;
  if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const int tk = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
  return tk >= 1 && tk <= timekeepers ? tk : 0;
}

}  // namespace

std::string producer_code(int producer) {
  return producer >= kFirstSpecial ? kSpecialCodes[producer - kFirstSpecial] : right_aligned(producer, 3, '0');
}

ProducerTable::ProducerTable(PostingFiles& files, const Client& client, int timekeepers)
    : files_(files), client_no_(client.client_no), timekeepers_(timekeepers) {
  receipt_pct_ = {parse_number(client.pct_primary), parse_number(client.pct_secondary),
                  parse_number(client.pct_originating)};
  // The part of a receipt left to the timekeepers: percentages of 10, 5 and 5 leave 0.8.
  receipt_share_ = 1 - std::floor(receipt_pct_[0] + receipt_pct_[1] + receipt_pct_[2] + 0.5) / 100;
  producers_.reserve(kProducersHeld);
  walk_producers(files_.pymt, client.pymt_first, [&](long long record, const ProducerRecord& r) {
    const int producer = producer_of(r.producer_code, timekeepers_);
    // Records with an unknown code or a repeated producer are set aside. They stay on the chain,
    // and relink changes nothing in them but the link.
    if (producer == 0 || find(producer)) {
      foreign_.push_back(record);
      return;
    }
    Producer& p = at(producer);
    p.record = record;
    p.held = r;
    p.outstanding = round_half_up(r.outstanding());
    // The reserve is the part of the balance that falls to the receipt shares: 80 collected at a
    // share of 0.8 stands for 100 received, so 20 is held back. The test avoids dividing by zero
    // when the percentages reach 100.
    if (is_timekeeper(producer)) p.reserve = receipt_share_ > 0 ? round_half_up(r.collected / receipt_share_ - r.collected) : round_half_up(r.collected);
  });
}

std::vector<ProducerTable::Entry>::iterator ProducerTable::position(int producer) {
  return std::lower_bound(producers_.begin(), producers_.end(), producer,
                          [](const Entry& e, int key) { return e.first < key; });
}

// Adds an empty producer when there is none, keeping the table sorted. An insertion can move the
// others, so references and iterators do not survive it; loops over the table call this for
// producers already in it.
ProducerTable::Producer& ProducerTable::at(int producer) {
  auto it = position(producer);
  if (it == producers_.end() || it->first != producer) it = producers_.emplace(it, producer, Producer{});
  return it->second;
}

ProducerTable::Producer* ProducerTable::find(int producer) {
  const auto it = position(producer);
  return it != producers_.end() && it->first == producer ? &it->second : nullptr;
}

ProducerRecord& ProducerTable::record_of(Producer& p) {
  // A chain number is one less than the file's record number, hence the + 1.
  if (!p.held) p.held = decode<ProducerRecord>(files_.pymt.read(p.record + 1));
  return *p.held;
}

ProducerRecord& ProducerTable::change(Producer& p) {
  p.changed = true;
  return record_of(p);
}

// Gives the producer a record in the file if it has none. Later changes to it stay in memory until
// relink.
void ProducerTable::ensure_record(int producer) {
  Producer& p = at(producer);
  if (p.record != 0) return;
  // Held as appended: it need not be read back.
  p.held = new_producer(client_no_, producer_code(producer));
  p.record = append_producer(files_.producers, *p.held);
}

void ProducerTable::credit(int producer, double units, double amount) {
  // A credit of nothing must not create a record.
  if (units == 0 && amount == 0) return;
  ensure_record(producer);
  Producer& p = at(producer);
  ProducerRecord& r = change(p);
  r.units_a += units;
  r.units_b += units;
  r.units_total += units;
  r.billed_a += amount;
  r.billed_b += amount;
  r.billed_total += amount;
  p.outstanding += amount;
}

// Takes a negative finance charge off the FC producer, at most down to what was billed net of
// adjustments. The part beyond the balance comes back out of collected: with 100 billed, 70
// collected and 30 outstanding, a credit of -50 moves 20 back, leaving 50 collected, 50 billed and
// nothing outstanding.
void ProducerTable::credit_finance_credit(double amount) {
  Producer* found = find(kFC);
  if (amount >= 0 || !found || found->record == 0) return;
  Producer& fc = *found;
  ProducerRecord& r = record_of(fc);
  const double billed = std::max(r.billed_total - r.adjusted, 0.0);
  if (-amount > billed) amount = -billed;
  if (const double beyond = -amount - fc.outstanding; beyond > 0) {
    const double taken_back = std::min(beyond, r.collected);
    r.collected -= taken_back;
    fc.outstanding += taken_back;
    fc.changed = true;
  }
  credit(kFC, 0, amount);
}

// Held apart from the balance, so the first netting does not share payments over the new fees.
void ProducerTable::add_statement_fee(int timekeeper, double units, double amount) {
  if (!is_timekeeper(timekeeper)) return;
  Producer& p = at(timekeeper);
  p.statement_units += units;
  p.statement_amount += amount;
}

void ProducerTable::credit_statement_fees() {
  for (auto& [tk, p] : producers_)
    if (is_timekeeper(tk) && (p.statement_units != 0 || p.statement_amount > 0))
      credit(tk, p.statement_units, p.statement_amount);
}

// Moves an amount from the balance to the payment's allocation. The producer's record is untouched
// until record_collected compares the two.
void ProducerTable::give(int producer, double amount) {
  Producer& p = at(producer);
  p.allocation += amount;
  p.outstanding -= amount;
}

// Shares an amount between the receipt producers and the timekeepers and returns what was placed,
// which is less than the amount when the timekeepers' open balances are smaller.
double ProducerTable::share(double amount) {
  if (amount < 1) return 0;
  double open = 0;  // O: what the working timekeepers have outstanding beyond their reserves
  for (auto& [producer, p] : producers_)
    if (is_timekeeper(producer) && p.record != 0 && p.outstanding - p.reserve > 0) open += p.outstanding - p.reserve;
  if (open < 1) return 0;
  double x = std::min(amount, open);
  double given = 0;
  for (int k = 0; k < 3; ++k) {
    if (receipt_pct_[static_cast<std::size_t>(k)] == 0) continue;
    // The cap at what is left keeps rounded parts from exceeding x in total.
    double part = std::min(round_half_up(receipt_pct_[static_cast<std::size_t>(k)] * x / 100), x - given);
    if (part <= 0) continue;
    ensure_record(kPR + k);
    give(kPR + k, part);
    given += part;
  }
  x -= given;
  const double ratio = x / open;
  double to_timekeepers = 0;
  int last_open = 0;
  auto give_timekeeper = [&](int tk, double part) {
    Producer& p = at(tk);
    give(tk, part);
    // At a share of 0.8, a part of 80 also raises the reserve by 20, so the timekeeper's open
    // balance falls by the full 100.
    p.reserve += receipt_share_ > 0 ? round_half_up(part / receipt_share_ - part) : round_half_up(part);
    to_timekeepers += part;
  };
  for (auto& [producer, p] : producers_) {
    if (!is_timekeeper(producer) || p.record == 0 || !(p.outstanding - p.reserve > 0)) continue;
    give_timekeeper(producer, round_half_up((p.outstanding - p.reserve) * ratio));
    if (p.outstanding - p.reserve > 0) last_open = producer;
  }
  // Rounding is settled on the last timekeeper still open: 100 over three equal balances gives 33
  // each, and the last gets 1 more.
  if (const double rest = round_half_up(x - to_timekeepers); rest != 0 && last_open != 0) give_timekeeper(last_open, rest);
  return given + to_timekeepers;
}

// Loads what the payment has already allocated, adds the new shares on top and stores the sums, so
// a payment applied in several steps keeps one running allocation per producer.
void ProducerTable::share_payment(WorkEntry& payment, const AppliedAmounts& applied) {
  for (auto& [producer, p] : producers_) p.allocation = 0, p.allocation_record = 0;
  walk_allocations(files_.pymalc, payment.alloc_record, [&](long long record, const AllocationRecord& a) {
    if (const int producer = producer_of(a.alloc_code, timekeepers_); producer != 0) {
      Producer& p = at(producer);
      p.allocation = a.alloc_amount;
      p.allocation_record = record;
    }
  });

  share(applied.fees);
  const std::pair<int, double> parts[] = {{kCE, applied.expenses}, {kCA, applied.advances},
                                          {kFC, applied.finance},  {kFT, applied.fee_tax},
                                          {kET, applied.expense_tax}, {kAT, applied.advance_tax}};
  for (const auto& [producer, part] : parts)
    if (part != 0) give(producer, part);
  payment.fees_billed += applied.progress_fees;
  // Progress fees that found no open balance wait on the payment entry: if 60 of 100 can be
  // shared, 40 stays.
  if (payment.fees_billed > 0) payment.fees_billed = std::max(payment.fees_billed - share(payment.fees_billed), 0.0);
  payment.changed |= WorkEntry::kReceiptChanged;

  for (auto& [producer, p] : producers_) {
    if (p.allocation == 0) continue;
    if (p.allocation_record == 0) {
      p.allocation_record =
          append_allocation(files_.allocations, payment.alloc_record, producer_code(producer), p.allocation);
    } else {
      auto a = decode<AllocationRecord>(files_.pymalc.read(p.allocation_record));
      // An unchanged allocation is not rewritten.
      if (a.alloc_amount != p.allocation) {
        a.alloc_amount = p.allocation;
        files_.pymalc.write(p.allocation_record, encode(a));
      }
    }
  }
}

// Turns the fall in each balance into collected money: 500 by the record against 380 in the table
// means 120 was paid. Receipt producers skip the check for a positive balance and the cap, because
// shares are given to them whatever their balance is.
void ProducerTable::record_collected() {
  for (auto& [producer, p] : producers_) {
    if (p.record == 0) continue;
    ProducerRecord& r = record_of(p);
    const double in_file = r.outstanding();
    if (!(in_file > 0) && !is_receipt_share(producer)) continue;
    double drop = in_file - p.outstanding;
    if (drop <= 0) continue;
    if (!is_receipt_share(producer)) drop = std::min(drop, in_file);
    r.collected += round_half_up(drop);
    p.changed = true;
  }
}

// Rebuilds the chain in producer order with the set-aside records at the end. This is also where
// credits and collected amounts held in memory reach the file, so it must follow the last change
// to the table.
void ProducerTable::relink(Client& client) {
  std::vector<long long> chain;
  for (const auto& [producer, p] : producers_)
    if (p.record != 0) chain.push_back(p.record);
  chain.insert(chain.end(), foreign_.begin(), foreign_.end());
  auto next_of = [&](std::size_t i) { return i + 1 < chain.size() ? static_cast<double>(chain[i + 1]) : 0.0; };
  std::size_t i = 0;
  for (auto& [producer, p] : producers_) {
    if (p.record == 0) continue;
    ProducerRecord& r = record_of(p);
    if (r.next_producer != next_of(i)) {
      r.next_producer = next_of(i);
      p.changed = true;
    }
    if (p.changed) files_.pymt.write(p.record + 1, encode(r));
    ++i;
  }
  for (; i < chain.size(); ++i) {
    // The link is patched in the raw bytes, which leaves the rest of the record as it was.
    Record raw = files_.pymt.read(chain[i] + 1);
    if (raw.get_double(kNextProducer) != next_of(i)) {
      raw.put_double(kNextProducer, next_of(i));
      files_.pymt.write(chain[i] + 1, raw);
    }
  }
  // An empty chain is stored as zeros. The caller still has to write the client.
  client.pymt_first = chain.empty() ? 0 : static_cast<double>(chain.front());
  client.pymt_last = chain.empty() ? 0 : static_cast<double>(chain.back());
}

}  // namespace bw
