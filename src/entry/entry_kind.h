// What the fee and the cost entry programs each bring to the one entry screen: their files,
// their columns, their form and the entries of the chosen client.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/client_file.h"
#include "data/description_file.h"
#include "data/linked_records.h"
#include "data/text.h"
#include "data/transaction_entry.h"
#include "entry/entry_session.h"
#include "shared/form.h"

namespace bw {

// The rows of the entry screen.
inline constexpr int kTermsRow = 4;            // the client's rates or tax codes
inline constexpr int kHeadingRow = 6;          // the column heading of the entry line
inline constexpr int kEntryRow = 7;            // the entry line: number, then the fields
inline constexpr int kNamesRow = 8;            // what the codes of the entry line stand for
inline constexpr int kFirstDescriptionRow = 9;
inline constexpr int kDescriptionLines = 5;    // the lines the screen enters; more are kept as they are
inline constexpr int kDescriptionEntryColumn = 14;
inline constexpr int kListHeadingRow = 14;
inline constexpr int kFirstListRow = 15;
inline constexpr int kListRows = 7;
inline constexpr int kMessageRow = 22;

// The outcome of a write under the update lock.
enum class EntryWrite { Written, ClientGone, EntryChanged };

class EntryKind {
 public:
  virtual ~EntryKind() = default;

  virtual std::string banner() const = 0;
  virtual int client_run_mode() const = 0;   // the run mode the client program is started with
  // The column heading of the entry line and of the list, and a list row of entry `index`
  // (0-based), numbered `index` + 1 in the first three columns.
  virtual std::string heading() const = 0;
  virtual std::string list_row(int index) = 0;
  // Row 4: what the client's entries are worked out with.
  virtual void show_terms() = 0;

  // The client's entries, read along its chain; those the list shows are numbered from 1.
  virtual void read_chain() = 0;
  virtual int count() const = 0;
  virtual std::string status(int index) const = 0;

  // The form, bound once to the kind's draft.
  virtual Form& form() = 0;
  virtual void start_new() = 0;
  virtual void start_change(int index) = 0;
  bool changing() const { return editing_ != 0; }
  // Under the update lock: the draft appended (new) or written over the entry it changes.
  virtual EntryWrite save() = 0;
  // Under the update lock: the entry being changed marked deleted.
  virtual EntryWrite remove() = 0;

 protected:
  long long editing_ = 0;  // the record of the entry being changed; 0 for a new one
};

// The parts every kind of transaction shares: its chain, its status, its description lines.
template <class R>
class TransactionEntries : public EntryKind {
 public:
  // Deleted entries (and those the update has posted) are left out.
  void read_chain() override {
    chain_ = walk_linked(s_.transactions, s_.client.*first_, next_, "transaction chain");
    std::erase_if(chain_, [this](const Linked<R>& entry) { return entry.value.*status_ == "D"; });
  }
  int count() const override { return static_cast<int>(chain_.size()); }
  std::string status(int index) const override { return chain_[static_cast<std::size_t>(index)].value.*status_; }

  void start_change(int index) override {
    const Linked<R>& entry = chain_[static_cast<std::size_t>(index)];
    editing_ = entry.record;
    loaded_ = draft_ = entry.value;
    loaded_lines_ = entry.value.desc_first != 0 ? description_lines(s_.descriptions, entry.value.desc_first)
                                                : std::vector<std::string>{};
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i] = i < loaded_lines_.size() ? loaded_lines_[i] : "";
    loaded_changed();
  }

  EntryWrite save() override {
    complete();
    std::vector<std::string> lines;
    for (const std::string& line : lines_)
      if (!is_blank(line)) lines.push_back(line);
    for (std::size_t i = lines_.size(); i < loaded_lines_.size(); ++i) lines.push_back(loaded_lines_[i]);
    EntryFiles files{s_.clients.master, s_.transactions, s_.descriptions};
    if (editing_ == 0)
      return append_transaction(files, s_.client_record, draft_, lines) != 0 ? EntryWrite::Written : EntryWrite::ClientGone;
    return rewrite_transaction(files, editing_, loaded_, draft_, lines != loaded_lines_ ? &lines : nullptr)
               ? EntryWrite::Written
               : EntryWrite::EntryChanged;
  }

  EntryWrite remove() override {
    R deleted = loaded_;
    deleted.*status_ = "D";
    EntryFiles files{s_.clients.master, s_.transactions, s_.descriptions};
    return rewrite_transaction(files, editing_, loaded_, deleted, nullptr) ? EntryWrite::Written
                                                                            : EntryWrite::EntryChanged;
  }

 protected:
  TransactionEntries(EntrySession& session, double Client::*first, double R::*next, std::string R::*status)
      : s_(session), first_(first), next_(next), status_(status) {}
  // A new draft: `fresh` with no description and no entry being changed.
  void start_fresh(R fresh) {
    editing_ = 0;
    draft_ = std::move(fresh);
    loaded_lines_.clear();
    lines_.fill("");
  }
  // After an entry was loaded for a change: the kind's own state set from it.
  virtual void loaded_changed() {}
  // Before a save: the fields the form skipped for this kind of entry set to fit it.
  virtual void complete() {}

  EntrySession& s_;
  std::vector<Linked<R>> chain_;
  R draft_;
  R loaded_;
  std::array<std::string, kDescriptionLines> lines_;
  std::vector<std::string> loaded_lines_;

 private:
  double Client::*first_;
  double R::*next_;
  std::string R::*status_;
};

}  // namespace bw
