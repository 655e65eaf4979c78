// The scratch copy kept in memory for callers that only read, against the scratch file.
#include <gtest/gtest.h>

#include "aging/client_aging.h"
#include "aging_fixture.h"

namespace bw {
namespace {

using test::AgingFixture;

// Each seed is aged twice from the same fixture, first through the scratch file and then through
// the copy in memory. Amounts are compared with exact equality, not within a tolerance, so a
// different order of additions could already fail here.
TEST(ScratchInMemory, RandomLedgersGiveTheSameResultsAsTheScratchFile) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    AgingFixture f;
    test::random_client(f, seed);
    f.run();
    // Taken by value, because the block of the fixture is cleared and filled again by the second
    // run.
    const AgingBlock on_file = f.block;
    const AgingGrid file_grid = f.grid;
    const double file_wip = f.billed_wip, file_wip_tax = f.billed_wip_tax;

    ScratchCopy copy;
    // A fresh block keeps totals of the first run from hiding a figure the second run fails to
    // set. Only the inputs are put back: the aging date and the files.
    f.block = AgingBlock{};
    f.block.aging_date = on_file.aging_date;
    f.block.ledger_file = &f.ledger;
    f.block.transaction_file = &f.transactions;
    f.block.work_copy = &copy;
    f.grid = AgingGrid{};
    f.run();

    EXPECT_EQ(f.grid, file_grid) << "seed " << seed;
    EXPECT_EQ(f.billed_wip, file_wip) << "seed " << seed;
    EXPECT_EQ(f.billed_wip_tax, file_wip_tax) << "seed " << seed;
    const AgingBlock& b = f.block;
    EXPECT_EQ(std::vector<double>({b.fees_due_total, b.expenses_due_total, b.advances_due_total, b.finance_due_total,
                                   b.fee_tax_due_total, b.expense_tax_due_total, b.advance_tax_due_total,
                                   b.unapplied_receipts, b.unapplied_fee_payments, b.unapplied_expense_credits,
                                   b.unapplied_advance_credits, b.work_count, b.last_payment_amount}),
              std::vector<double>({on_file.fees_due_total, on_file.expenses_due_total, on_file.advances_due_total,
                                   on_file.finance_due_total, on_file.fee_tax_due_total,
                                   on_file.expense_tax_due_total, on_file.advance_tax_due_total,
                                   on_file.unapplied_receipts, on_file.unapplied_fee_payments,
                                   on_file.unapplied_expense_credits, on_file.unapplied_advance_credits,
                                   on_file.work_count, on_file.last_payment_amount}))
        << "seed " << seed;
    EXPECT_EQ(b.last_billing_date, on_file.last_billing_date) << "seed " << seed;
    EXPECT_EQ(b.last_payment_date, on_file.last_payment_date) << "seed " << seed;
    // Record for record what the scratch file holds.
    const std::vector<Record> file_records = read_scratch_copy(f.work, static_cast<long long>(on_file.work_count));
    // Stops the test on a different count, so that the loop below does not ask the copy for a
    // record it lacks.
    ASSERT_EQ(copy.size(), file_records.size()) << "seed " << seed;
    // The copy numbers its records from 1, the vector from 0.
    for (std::size_t i = 0; i < file_records.size(); ++i)
      ASSERT_EQ(copy.record(static_cast<long long>(i) + 1), file_records[i]) << "seed " << seed << " record " << i + 1;
  }
}

// The report keeps the decoded entries only, and reads the ledger from its blocks in place.
TEST(ScratchInMemory, ACopyOfTheEntriesOnlyGivesTheSameFigures) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    AgingFixture f;
    test::random_client(f, seed);
    ScratchCopy with_records;
    const ClientAging full = age_client(f.client, f.settings, "040226", f.ledger, with_records, f.exp);
    // Switched only after the reference figures are made, so the two runs differ in how the ledger
    // is read as well as in what the copy keeps.
    f.ledger.read_in_blocks();
    ScratchCopy entries_only;
    // Has to be set before the aging fills the copy.
    entries_only.keeps_records = false;
    const ClientAging figures = age_client(f.client, f.settings, "040226", f.ledger, entries_only, f.exp);
    EXPECT_EQ(figures.aging_grid, full.aging_grid) << "seed " << seed;
    EXPECT_EQ(named_outputs(figures), named_outputs(full)) << "seed " << seed;
    EXPECT_EQ(entries_only.size(), with_records.size()) << "seed " << seed;
    // The size still counts the entries although no record bytes are held.
    EXPECT_EQ(entries_only.records.length(), 0) << "seed " << seed;
    // A random client may leave the copy empty; the refusal is checked only where an entry 1
    // exists.
    if (entries_only.size() > 0) {
      EXPECT_THROW(entries_only.record(1), std::logic_error) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace bw
