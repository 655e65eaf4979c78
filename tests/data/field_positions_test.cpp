// Every field of a record kind at its own bytes: each field gets a value no other field has,
// the record is encoded, and each value is read back from the bytes the file layout gives
// it, so two fields that trade places or an offset one byte off show as wrong bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/billto_file.h"
#include "data/client_file.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/ledger_file.h"
#include "data/log_file.h"
#include "data/producer_file.h"
#include "data/production_file.h"
#include "data/client_rate_file.h"
#include "data/statement_texts.h"
#include "data/trust_files.h"
#include "data/work_files.h"

namespace bw {
namespace {

// Where a field lies in the stored record: its first byte, the width of one element, its
// encoding, and how many equal elements follow one another.
struct Position {
  // Must equal the field's name in the layout, because the table and the stored values are matched
  // by name and not by order.
  std::string name;
  int offset;
  int width;
  // T, N and Y are compared as text; C, D and S are compared as numbers, each in its own stored
  // form.
  Enc enc;
  // More than 1 only for repeated fields, such as the nine level rates or the five bill-to lines.
  int count = 1;
};

// Texts whose characters change from byte to byte, so a field moved by one byte differs.
std::string text_for(int k, int width) {
  // The characters run from "!" to "~" and wrap round, with no blank among them that could pass
  // for padding. Element 0 starts with "!", element 1 seven places on with "(", and element 13
  // reads "|}~!". Because 7 and 94 share no factor, two elements start alike only when their k
  // differ by a multiple of 94, so even one-character fields can be told apart.
  std::string text;
  for (int i = 0; i < width; ++i) text += static_cast<char>('!' + (k * 7 + i) % 94);
  return text;
}

// Fills R through its own layout, encodes it, and then reads the bytes at the offsets of a
// separate table. Writing and reading through the same layout would agree even if an offset were
// wrong; the table is the independent side. It is checked in both directions: each row must name a
// field, and the count at the end finds layout fields with no row.
template <class R>
void expect_fields_at(const std::vector<Position>& positions) {
  const int length = R::layout().record_length;
  // The failure messages do not name R, so the record length helps to tell which kind was being
  // checked.
  SCOPED_TRACE(::testing::Message() << "record length " << length);
  R r = decode<R>(Record(length));
  // What was written, by field name and then by element, kept apart for texts and numbers so that
  // a row with the wrong kind of encoding is not found.
  std::map<std::string, std::vector<std::string>> texts;
  std::map<std::string, std::vector<double>> numbers;
  // Numbers every element across all fields, both texts and numbers. It gives each element its own
  // value and ends as the total that the table has to reach.
  int k = 0;
  for (const auto& f : R::layout().fields)
    for (int i = 0; i < f.count; ++i, ++k) {
      // The field's accessor is assigned the same value that is remembered for the comparison, so
      // the two cannot drift apart.
      if (f.is_text())
        texts[f.name].push_back(f.text(r, i) = text_for(k, f.width));
      else
        numbers[f.name].push_back(f.number(r, i) = 1000 + k);  // whole, so exact in a single too
    }
  const Record bytes = encode(r);

  int listed = 0;
  for (const auto& p : positions) {
    bool text = p.enc == Enc::T || p.enc == Enc::N || p.enc == Enc::Y;
    // A row with no matching field is reported and skipped, so the remaining rows are still
    // checked. Its elements are left out of the listed count.
    if ((text ? texts.count(p.name) : numbers.count(p.name)) == 0) {
      ADD_FAILURE() << "no " << (text ? "text" : "number") << " field " << p.name;
      continue;
    }
    for (int i = 0; i < p.count; ++i) {
      // Elements lie back to back: the third level rate is at 433 + 2 * 8 = 449.
      const int at = p.offset + i * p.width;
      SCOPED_TRACE(::testing::Message() << p.name << " element " << i + 1 << " at " << at);
      if (text) {
        // This has to be an ASSERT, since it leaves the function before the next line would index
        // past the end of the vector. That happens when a row's count is larger than the layout's.
        ASSERT_LT(i, static_cast<int>(texts[p.name].size()));
        EXPECT_EQ(bytes.get_text(at, p.width), texts[p.name][static_cast<std::size_t>(i)]);
        continue;
      }
      ASSERT_LT(i, static_cast<int>(numbers[p.name].size()));
      double value = numbers[p.name][static_cast<std::size_t>(i)];
      switch (p.enc) {
        // A counter is stored as digits, right-aligned with blanks in eight characters: 1002 is "
        // 1002". The cast drops nothing because the values are whole.
        case Enc::C: EXPECT_EQ(bytes.get_text(at, 8), right_aligned(static_cast<long long>(value), 8, ' ')); break;
        case Enc::D: EXPECT_EQ(bytes.get_double(at), value); break;
        // Stored in four bytes. The values from 1000 up are small whole numbers, so an exact
        // comparison is sound.
        case Enc::S: EXPECT_EQ(bytes.get_single(at), value); break;
        default: break;
      }
    }
    listed += p.count;
  }
  // Catches a field added to the layout without a row here. When a layout grows, its table has to
  // grow with it.
  EXPECT_EQ(listed, k) << "the layout has fields the table does not list";
}

using enum Enc;

TEST(FieldPositions, ClientMaster) {
  // The rows leave no gap: each starts where the one before ends, up to byte 710. The nine level
  // rates take 72 bytes, from 433 to 504, which puts the budget hours at 505. The 25 option and
  // format fields, from 521 to 545, hold the option text handed to new_client_record.
  expect_fields_at<Client>({
      {"client_no", 0, 8, D},         {"name", 8, 50, T},           {"search_name", 58, 8, T},
      {"addr1", 66, 35, T},           {"addr2", 101, 35, T},        {"addr3", 136, 35, T},
      {"city", 171, 20, T},           {"state", 191, 3, T},         {"zip", 194, 10, T},
      {"contact", 204, 25, T},        {"phone", 229, 12, T},        {"work_desc", 241, 50, T},
      {"misc1", 291, 35, T},          {"misc2", 326, 35, T},        {"misc3", 361, 35, T},
      {"date_opened", 396, 6, Y},     {"rate_code", 402, 1, N},     {"hourly_rate", 403, 8, D},
      {"tk_primary", 411, 3, N},      {"tk_secondary", 414, 3, N},  {"tk_originating", 417, 3, N},
      {"pct_primary", 420, 3, N},     {"pct_secondary", 423, 3, N}, {"pct_originating", 426, 3, N},
      {"category", 429, 3, N},        {"level_mode", 432, 1, T},    {"level_rate", 433, 8, D, 9},
      {"budget_hours", 505, 8, D},    {"budget_amount", 513, 8, D},
      {"opt_progress", 521, 1, T},    {"opt_cover", 522, 1, T},     {"opt_frequency", 523, 1, T},
      {"opt_archive", 524, 1, T},     {"opt_past_due_msg", 525, 1, T}, {"opt_finance", 526, 3, T},
      {"opt_initials", 529, 1, T},    {"opt_fee_tax", 530, 1, T},   {"opt_invoice", 531, 1, T},
      {"opt_exp_tax", 532, 1, T},     {"opt_alloc", 533, 1, T},     {"opt_adv_tax", 534, 1, T},
      {"opt_fee_dates", 535, 1, T},   {"opt_combine", 536, 1, T},   {"opt_billable", 537, 1, T},
      {"opt_trust", 538, 1, T},       {"opt_bill_to", 539, 1, T},   {"fmt_fee", 540, 1, T},
      {"fmt_fee_subtotal", 541, 1, T}, {"fmt_paragraph", 542, 1, T}, {"fmt_fee_recap", 543, 1, T},
      {"fmt_expense", 544, 1, T},     {"fmt_advance", 545, 1, T},
      {"pending_fee_tax", 546, 8, D}, {"pending_exp_tax", 554, 8, D}, {"pending_adv_tax", 562, 8, D},
      {"pending_finance", 570, 8, D}, {"update_status", 578, 6, T},
      {"number_next", 584, 8, D},     {"number_prev", 592, 8, D},   {"name_next", 600, 8, D},
      {"name_prev", 608, 8, D},       {"fee_first", 616, 8, D},     {"fee_last", 624, 8, D},
      {"exp_first", 632, 8, D},       {"exp_last", 640, 8, D},      {"counter_a", 648, 5, N},
      {"counter_b", 653, 5, N},       {"pymt_first", 658, 8, D},    {"pymt_last", 666, 8, D},
      {"ledger_first", 674, 8, D},    {"ledger_last", 682, 8, D},   {"stmt_counter", 690, 4, N},
      {"reserved_694", 694, 8, D},    {"billto_rec", 702, 8, D},
  });
}

TEST(FieldPositions, LedgerEntriesInBothViews) {
  // Amounts are doubles, but the six tax fields from 169 to 192 are four-byte singles, so offsets
  // there advance by 4.
  expect_fields_at<BillingEntry>({
      {"client_no", 0, 8, D},          {"entry_status", 8, 1, T},        {"entry_date", 9, 6, Y},
      {"stmt_no", 15, 4, N},           {"paid_date", 19, 6, Y},          {"paid_amount", 25, 8, D},
      {"fee_units", 33, 8, D},         {"nocharge_units", 41, 8, D},     {"fees_billed", 49, 8, D},
      {"fees_due", 57, 8, D},          {"nocharge_fees", 65, 8, D},      {"fee_writeup", 73, 8, D},
      {"fee_writedown", 81, 8, D},     {"expenses_billed", 89, 8, D},    {"expenses_due", 97, 8, D},
      {"nocharge_expenses", 105, 8, D}, {"expense_writeup", 113, 8, D},  {"expense_writedown", 121, 8, D},
      {"advances_billed", 129, 8, D},  {"advances_due", 137, 8, D},      {"nocharge_advances", 145, 8, D},
      {"advance_writeup", 153, 8, D},  {"advance_writedown", 161, 8, D}, {"fee_tax_billed", 169, 4, S},
      {"fee_tax_due", 173, 4, S},      {"expense_tax_billed", 177, 4, S}, {"expense_tax_due", 181, 4, S},
      {"advance_tax_billed", 185, 4, S}, {"advance_tax_due", 189, 4, S}, {"finance_billed", 193, 8, D},
      {"finance_due", 201, 8, D},      {"progress_flag", 209, 1, T},     {"next_entry", 210, 8, D},
      {"prev_entry", 218, 8, D},
  });
  // A payment lays other meanings over the same bytes: 89 is the payment amount here but expenses
  // billed in a billing entry, and 97 is the unapplied amount instead of expenses due. Code must
  // know which kind of entry it holds before it reads these. The allocation record at 226 lies
  // past the last billing field.
  expect_fields_at<PaymentEntry>({
      {"client_no", 0, 8, D},     {"entry_status", 8, 1, T},   {"entry_date", 9, 6, Y},
      {"stmt_no", 15, 4, N},      {"entry_type", 33, 1, T},    {"credit_kind", 34, 1, T},
      {"alloc_ref", 41, 4, N},    {"fees_billed", 49, 8, D},   {"payment_amount", 89, 8, D},
      {"unapplied", 97, 8, D},    {"next_entry", 210, 8, D},   {"prev_entry", 218, 8, D},
      {"alloc_record", 226, 8, D},
  });
  // Holds the fields that have the same place and encoding in both tables above, so they can be
  // read before the kind of entry is known.
  expect_fields_at<LedgerEntryCommon>({
      {"client_no", 0, 8, D}, {"entry_status", 8, 1, T}, {"entry_date", 9, 6, Y}, {"stmt_no", 15, 4, N},
      {"fees_billed", 49, 8, D}, {"next_entry", 210, 8, D}, {"prev_entry", 218, 8, D},
  });
}

TEST(FieldPositions, DueAmountsInTheirFixedOrder) {
  // fees, fee tax, expenses (unapplied on a payment), expense tax, advances, advance tax, finance.
  Record entry = blank_ledger_entry();
  // The position in this list is the due number: due 0 is at 57 and holds 11, due 6 is at 201 and
  // holds 17. The offsets are not in rising order, so sorting the list would break the match.
  const std::pair<int, double> stored[] = {{57, 11}, {173, 12}, {97, 13}, {181, 14}, {137, 15}, {189, 16}, {201, 17}};
  for (auto [offset, value] : stored) {
    // The three tax amounts are singles. An eight-byte double at 173 would run over the four bytes
    // at 177, which belong to the expense tax billed.
    if (offset == 173 || offset == 181 || offset == 189)
      entry.put_single(offset, value);
    else
      entry.put_double(offset, value);
  }
  for (int due = 0; due < kDueCount; ++due) EXPECT_EQ(get_due(entry, due), 11 + due) << due;
  Record written = blank_ledger_entry();
  for (int due = 0; due < kDueCount; ++due) put_due(written, due, 11 + due);
  // Comparing whole records tests put_due for stray writes as well: it has to produce the same
  // bytes from the same blank entry, and nothing outside the seven amounts may change.
  EXPECT_EQ(written, entry);
}

TEST(FieldPositions, ProducerAllocationAndProduction) {
  // The fields do not cover the whole record: bytes 27 to 34, 51 to 58, 83 to 90 and 99 to 114
  // belong to none of them.
  expect_fields_at<ProducerRecord>({
      {"client_no", 0, 8, D},     {"producer_code", 8, 3, T}, {"units_a", 11, 8, D},
      {"billed_a", 19, 8, D},     {"units_b", 35, 8, D},      {"billed_b", 43, 8, D},
      {"units_total", 59, 8, D},  {"billed_total", 67, 8, D}, {"collected", 75, 8, D},
      {"next_producer", 91, 8, D}, {"adjusted", 115, 8, D},
  });
  expect_fields_at<AllocationRecord>({{"alloc_code", 0, 3, T}, {"alloc_amount", 3, 8, D}, {"alloc_next", 11, 8, D}});
  // Unit counts are singles and amounts are doubles, and bytes 28 to 35 belong to no field, so
  // offsets cannot be worked out by adding up the widths.
  expect_fields_at<ProductionSlot>({
      {"billed_units", 0, 4, S},   {"billed_amount", 4, 8, D},  {"writeups", 12, 8, D},
      {"writedowns", 20, 8, D},    {"worked_units", 36, 4, S},  {"worked_value", 40, 8, D},
      {"nocharge_units", 48, 4, S}, {"nocharge_amount", 52, 8, D},
  });
  expect_fields_at<ProductionTotal>({{"units", 0, 8, D}, {"amount", 8, 8, D}});
  // posted_count is the one field in these tables kept as a text counter, so it is the one that
  // exercises the C branch above.
  expect_fields_at<LogRunRecord>({
      {"report_period", 0, 5, T}, {"run_marker", 8, 8, T}, {"posted_count", 16, 8, C},
      {"run_started", 56, 2, T},  {"rollup_flag", 67, 1, T},
  });
  // These twelve characters, 56 to 67, overlap run_started and rollup_flag of the run record, so
  // the two layouts cannot both describe the same record.
  expect_fields_at<LogClientRecord>({{"last_client_entered", 56, 12, T}});
}

TEST(FieldPositions, ReferenceFiles) {
  expect_fields_at<TransactionCode>({{"description", 4, 50, T}, {"first_continuation", 121, 8, D}});
  // The link starts at 52 although the text ends at 49; the two bytes between them belong to no
  // field.
  expect_fields_at<CodeContinuation>({{"text", 0, 50, T}, {"next_continuation", 52, 8, D}});
  expect_fields_at<Timekeeper>({{"name", 0, 20, T}, {"initials", 20, 3, T}, {"level", 59, 1, N}});
  expect_fields_at<DescriptionLine>({{"text", 0, 50, T}, {"next_desc", 50, 8, D}});
  // Five lines of 35 characters follow the number without a break, the last one at 8 + 4 * 35 =
  // 148.
  expect_fields_at<BillTo>({{"client_no", 0, 8, D}, {"billto_line", 8, 35, T, 5}});
  expect_fields_at<StatementText>({{"text", 0, 60, T}, {"length", 60, 2, N}});

  // Slot k (from 1) at 8 + 7(k - 1): the code, then its rate.
  std::vector<Position> rates{{"client_no", 0, 8, D}};
  // Code and rate alternate, so a slot cannot be given as one repeated field, which needs equal
  // elements side by side. Each half is its own numbered field instead: slot 1 has its code at 8
  // and its rate at 11, slot 2 has them at 15 and 18.
  for (int slot = 1; slot <= SpecialRates::kSlots; ++slot) {
    int at = 8 + 7 * (slot - 1);
    rates.push_back({"slot_code_" + std::to_string(slot), at, 3, T});
    rates.push_back({"slot_rate_" + std::to_string(slot), at + 3, 4, S});
  }
  expect_fields_at<SpecialRates>(rates);
}

TEST(FieldPositions, TrustFiles) {
  // Just four fields are listed, far apart; the bytes between them are outside the layout.
  expect_fields_at<TrustMaster>({
      {"trust_account", 0, 8, D}, {"trust_balance", 162, 8, D}, {"trust_next", 178, 8, D},
      {"trust_first_tr", 210, 8, D},
  });
  // The three text lines and the payee follow one another from 33 to 157, while byte 32, just
  // after the amount, belongs to no field.
  expect_fields_at<TrustTransaction>({
      {"trust_tr_type", 8, 1, T},    {"trust_tr_status", 17, 1, T},  {"trust_tr_date", 18, 6, Y},
      {"trust_tr_amount", 24, 8, D}, {"trust_tr_line_a", 33, 30, T}, {"trust_tr_line_b", 63, 30, T},
      {"trust_tr_line_c", 93, 30, T}, {"trust_tr_payee", 123, 35, T}, {"trust_tr_next", 264, 8, D},
  });
}

TEST(FieldPositions, StatementWorkFiles) {
  expect_fields_at<SortEntry>({{"sort_key", 0, 8, D}, {"entry_record", 8, 8, D}});
  expect_fields_at<RecapSlot>({{"units", 0, 8, D}, {"amount", 8, 8, D}});
  expect_fields_at<OrderEntry>({{"client_record", 0, 8, D}, {"tk_code", 8, 3, T}});
  // Four texts fill bytes 0 to 167, the description being 63 characters wide, and six doubles
  // follow them up to byte 215. A change to any text width would move all the amounts.
  expect_fields_at<SummaryEntry>({
      {"description", 0, 63, T},      {"misc1", 63, 35, T},  {"misc2", 98, 35, T},     {"misc3", 133, 35, T},
      {"previous_balance", 168, 8, D}, {"fees", 176, 8, D},  {"expenses", 184, 8, D},  {"advances", 192, 8, D},
      {"other_credits", 200, 8, D},   {"balance_due", 208, 8, D},
  });
}

}  // namespace
}  // namespace bw
