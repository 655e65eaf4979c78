// bwexp: expenses, advances, receipts, fee payments, credits, finance-charge items and
// description-only entries of k7exp.dta.
#pragma once

#include "data/expense_file.h"
#include "entry/entry_kind.h"

namespace bw {

// k7exp.dta with k7edesc1.dta.
EntryFileNames cost_entry_files(const FileNames& names);

class CostEntry : public TransactionEntries<ExpenseTransaction> {
 public:
  explicit CostEntry(EntrySession& session);

  std::string banner() const override { return "< COST AND PAYMENT ENTRY >"; }
  int client_run_mode() const override { return 102; }
  std::string heading() const override;
  std::string list_row(int index) override;
  void show_terms() override;
  Form& form() override { return form_; }
  void start_new() override;

 private:
  void build_form();
  // Receipts, fee payments and credits are payments: they carry a statement number and no
  // cost, tax or bill flag.
  bool payment() const;
  // Expenses and advances (and their kind of entries) carry a cost.
  bool item() const;
  std::string default_tax_code() const;
  void loaded_changed() override;
  void complete() override;

  Form form_;
  bool cost_typed_ = false, tax_typed_ = false;
  std::string last_date_, last_code_;
};

}  // namespace bw
