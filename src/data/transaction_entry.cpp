// Appending and rewriting fee and cost transactions on their clients' chains.
#include "data/transaction_entry.h"

#include <algorithm>

#include "data/chain.h"
#include "data/client_file.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"

namespace bw {

namespace {

// Where each kind keeps its link and its client's chain ends.
template <class R>
struct ChainOf;
template <>
struct ChainOf<FeeTransaction> {
  static double& next(FeeTransaction& t) { return t.next_fee; }
  static double& first(Client& c) { return c.fee_first; }
  static double& last(Client& c) { return c.fee_last; }
};
template <>
struct ChainOf<ExpenseTransaction> {
  static double& next(ExpenseTransaction& t) { return t.next_tr; }
  static double& first(Client& c) { return c.exp_first; }
  static double& last(Client& c) { return c.exp_last; }
};

// The record that really ends the chain: the client's tail, or past it when a record was
// linked behind it by a write that did not reach the client record.
template <class R>
double chain_tail(const RecordFile& file, Client& client) {
  const double start = ChainOf<R>::last(client) != 0 ? ChainOf<R>::last(client) : ChainOf<R>::first(client);
  if (start == 0) return 0;
  ChainCursor cursor(file.count_from_length(), "chain tail in " + file.path());
  long long record = cursor.follow(start);
  for (double next; (next = file.read(record).get_double(R::kNextOffset)) != 0;) record = cursor.follow(next);
  return static_cast<double>(record);
}

}  // namespace

double append_description(RecordFile& descriptions, const std::vector<std::string>& lines) {
  if (lines.empty()) return 0;
  const long long first = descriptions.count_from_length() + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DescriptionLine line = blank_record<DescriptionLine>();
    line.text = lines[i];
    const long long record = first + static_cast<long long>(i);
    line.next_desc = i + 1 < lines.size() ? static_cast<double>(record + 1) : 0;
    descriptions.write(record, encode(line));
  }
  return static_cast<double>(first);
}

template <class R>
long long append_transaction(EntryFiles files, long long client_record, R transaction,
                             const std::vector<std::string>& lines) {
  if (client_record < 1 || client_record > files.clients.count_from_length()) return 0;
  Client client = read_client(files.clients, client_record);
  if (client.client_no != transaction.client_no || client.is_deleted()) return 0;
  const double tail = chain_tail<R>(files.transactions, client);
  transaction.desc_first = append_description(files.descriptions, lines);
  ChainOf<R>::next(transaction) = 0;
  // The record first, then the link to it, then the client's tail: a write cut short leaves
  // at most a record nobody links to, or a tail the next entry finds its way past.
  const long long record = files.transactions.count_from_length() + 1;
  files.transactions.write(record, encode(transaction));
  ChainOf<R>::last(client) = tail;
  hang_on_chain(files.transactions, ChainOf<R>::first(client), ChainOf<R>::last(client), static_cast<double>(record),
                R::kNextOffset);
  write_client(files.clients, client_record, client);
  return record;
}

template <class R>
bool rewrite_transaction(EntryFiles files, long long record, const R& loaded, R edited,
                         const std::vector<std::string>* lines) {
  if (record < 1 || record > files.transactions.count_from_length()) return false;
  const Record stored = files.transactions.read(record);
  const Record& before = loaded.raw;
  const auto same = [&](int from, int to) {
    return std::equal(stored.data() + from, stored.data() + to, before.data() + from);
  };
  if (!same(0, R::kNextOffset) || !same(R::kNextOffset + 8, stored.length())) return false;
  edited.raw = stored;
  ChainOf<R>::next(edited) = stored.get_double(R::kNextOffset);
  if (lines) edited.desc_first = append_description(files.descriptions, *lines);
  files.transactions.write(record, encode(edited));
  return true;
}

template long long append_transaction<FeeTransaction>(EntryFiles, long long, FeeTransaction,
                                                      const std::vector<std::string>&);
template long long append_transaction<ExpenseTransaction>(EntryFiles, long long, ExpenseTransaction,
                                                          const std::vector<std::string>&);
template bool rewrite_transaction<FeeTransaction>(EntryFiles, long long, const FeeTransaction&, FeeTransaction,
                                                  const std::vector<std::string>*);
template bool rewrite_transaction<ExpenseTransaction>(EntryFiles, long long, const ExpenseTransaction&,
                                                      ExpenseTransaction, const std::vector<std::string>*);

}  // namespace bw
