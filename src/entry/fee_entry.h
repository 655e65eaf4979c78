// bwfee: time and fee entries of k7fee.dta.
#pragma once

#include "data/fee_file.h"
#include "entry/entry_kind.h"

namespace bw {

// k7fee.dta with k7fdesc1.dta.
EntryFileNames fee_entry_files(const FileNames& names);

class FeeEntry : public TransactionEntries<FeeTransaction> {
 public:
  explicit FeeEntry(EntrySession& session);

  std::string banner() const override { return "< FEE ENTRY >"; }
  int client_run_mode() const override { return 101; }
  std::string heading() const override;
  std::string list_row(int index) override;
  void show_terms() override;
  Form& form() override { return form_; }
  void start_new() override;

 private:
  void build_form();
  // The rate offered for the draft's timekeeper, and what the draft is worth at its rate.
  double offered() const;
  double worth() const;
  std::string initials(const std::string& tk) const;
  void loaded_changed() override;
  void complete() override;

  Form form_;
  // Whether the draft's rate and amount were typed over, so a change of the timekeeper or
  // the hours leaves them alone.
  bool rate_typed_ = false, amount_typed_ = false;
  // What the last entry of this run used, offered again.
  std::string last_tk_, last_date_, last_code_;
};

}  // namespace bw
