// Demo trust files: five accounts of three clients, their index and their transactions.
#include <vector>

#include "data/trust_files.h"
#include "tools/demo_parts.h"

namespace bw::demo {
namespace {

// Writes the trust accounts as linked records in three files. Each master record points to the
// next account and to its first transaction, and each transaction points to the one after it, with
// 0 as the end. The balance is summed while the transactions are written, so a master record
// follows its transactions. Account numbers and their record numbers are gathered on the way and
// form the index at the end.
struct TrustRow {
  const char* type;
  const char* status;
  const char* date;
  double amount;
  const char *line_a, *line_b, *payee;
};

// The order of the rows is the order of both chains. Account 1190013 is digit 3 of client 119001,
// so a client's digits need not be consecutive.
struct AccountRow {
  double account;  // client number × 10 + account digit
  std::vector<TrustRow> transactions;
};

// Around the demo's statement date (12/15/26; the clients' last statement is of 10/31/26):
// transactions reported before, since, on the statement date and after it.
const AccountRow kAccounts[] = {
    {1040011,
     {{"D", " ", "090326", 500000, "RETAINER DEPOSIT", "", ""},
      {"C", " ", "092026", 150000, "FILING FEES AND COSTS", "CASE NO. 26-CV-0412", "MAPLETON COUNTY CLERK"},
      {"C", " ", "103126", 30000, "RETAINER APPLIED TO STATEMENT", "", ""},
      {"D", " ", "110226", 250000, "ADDITIONAL RETAINER", "", ""},
      {"E", " ", "120126", 42500, "DEPOSITION TRANSCRIPTS", "", "LAKE ERIE REPORTING SERVICE"},
      {"D", " ", "121526", 100000, "RETAINER FOR TRIAL PREPARATION", "", ""},
      {"C", " ", "121926", 80000, "EXPERT WITNESS FEE", "", "DR. MARTIN HOLLIS"}}},
    {1040012,
     {{"D", " ", "101226", 1000000, "ESCROW DEPOSIT", "PURCHASE OF ASSETS - REYNOLDS", ""},
      {"D", "D", "101326", 1000000, "ESCROW DEPOSIT (ENTERED TWICE)", "", ""}}},
    {1190011,
     {{"D", " ", "081526", 200000, "PROCEEDS OF CROP SALE", "", ""},
      {"V", " ", "091026", 50000, "CHECK 1044 VOIDED", "", "GRANGER, LOUISE"},
      {"C", " ", "091226", 75000, "DISTRIBUTION TO BENEFICIARY", "", "GRANGER, LOUISE"},
      {"C", " ", "122126", 40000, "DISTRIBUTION TO BENEFICIARY", "", "GRANGER, LOUISE"}}},
    {1190013,
     {{"D", " ", "112026", 1250000, "PROCEEDS OF SALE - PARCEL 7", "", ""},
      {"C", " ", "120426", 1250, "WIRE TRANSFER FEE", "", "FIRST MAPLETON BANK"}}},
    {1550011,
     {{"D", " ", "100526", 300000, "GUARDIANSHIP FUNDS RECEIVED", "", ""},
      {"C", " ", "111526", 45000, "NURSING CARE - NOVEMBER", "", "LAKESIDE CARE CENTER"},
      {"C", " ", "121026", 45000, "NURSING CARE - DECEMBER", "", "LAKESIDE CARE CENTER"},
      {"V", " ", "121126", 45000, "CHECK 2210 VOIDED", "", "LAKESIDE CARE CENTER"},
      {"D", " ", "121626", 120000, "SOCIAL SECURITY BENEFIT", "FOR DECEMBER", ""}}},
};

}  // namespace

void write_trust_files(const Installation& demo) {
  RecordFile master = fresh_file(demo.files.trust_master, TrustMaster::kLength);
  RecordFile transactions = fresh_file(demo.files.trust_tr, TrustTransaction::kLength);
  // Counts across all accounts, because they share one transaction file: the first account takes
  // records 1 to 7, and the second starts at 8.
  long long tr_count = 0;
  long long rec = 0;
  Json keys = Json::array(), records = Json::array();
  for (const auto& account : kAccounts) {
    ++rec;
    auto m = blank<TrustMaster>("trust-master");
    m.trust_account = account.account;
    // Records 1 to 4 point to the record that the next pass will write; the fifth is the last and
    // gets 0.
    m.trust_next = rec < static_cast<long long>(std::size(kAccounts)) ? static_cast<double>(rec + 1) : 0;
    for (std::size_t k = 0; k < account.transactions.size(); ++k) {
      const TrustRow& row = account.transactions[k];
      auto t = blank<TrustTransaction>("trust-tr");
      t.trust_tr_type = row.type;
      t.trust_tr_status = row.status;
      t.trust_tr_date = row.date;
      t.trust_tr_amount = row.amount;
      t.trust_tr_line_a = row.line_a;
      t.trust_tr_line_b = row.line_b;
      t.trust_tr_payee = row.payee;
      ++tr_count;
      // The next number can be set before that record exists because an account's transactions are
      // written without a break. Record 7 ends the first account with 0 and does not run on into
      // record 8.
      t.trust_tr_next = k + 1 < account.transactions.size() ? static_cast<double>(tr_count + 1) : 0;
      // Set only on the first pass, so an account without transactions would keep the blank's
      // value.
      if (k == 0) m.trust_first_tr = static_cast<double>(tr_count);
      transactions.write(tr_count, encode(t));
      // Void and deleted transactions leave the balance alone.
      if (row.type[0] == 'V' || row.status[0] == 'D') continue;
      // Type D adds and the remaining types subtract. The first account comes to 547500, with its
      // entry of 12/19/26 included although that is after the statement date. The second stays at
      // 1000000, as its deleted deposit was skipped above.
      m.trust_balance += row.type[0] == 'D' ? row.amount : -row.amount;
    }
    master.write(rec, encode(m));
    keys.push_back(account.account);
    records.push_back(rec);
  }

  // The index holds every account, through the trust-key family's own layout.
  const Family& index = *find_family("trust-key");
  // Both records use the data shape's length, but record 1 has the layout of index.first and
  // record 2 that of index.data.
  RecordFile key_file = fresh_file(demo.files.trust_key, index.data.length);
  Record header = index.first.blank;
  // After the loop rec is the number of accounts, here 5.
  load_fields(index.first, Json{{"entry_count", rec}}, header);
  Record entries = index.data.blank;
  // Keys and records are parallel arrays: entry i of one belongs to entry i of the other. An index
  // record holds 16 entries, so the five accounts fit in record 2; a seventeenth would need a
  // record 3.
  load_fields(index.data, Json{{"key", keys}, {"record", records}}, entries);
  key_file.write(1, header);
  key_file.write(2, entries);
}

}  // namespace bw::demo
