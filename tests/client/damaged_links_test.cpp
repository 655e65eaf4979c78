// A client record whose stored links are damaged: the client program stops at the error
// screen of a broken chain and leaves every file as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "client_install.h"
#include "data/billto_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"

namespace bw::test {
namespace {

struct DamagedLink {
  const char* name;
  double Client::*field;  // of client 300.001, record 1
  double value;
  std::string keys;  // up to the error screen and the key that ends it
};

void PrintTo(const DamagedLink& c, std::ostream* out) { *out << c.name; }

constexpr const char* kFind = "300.001{Enter}";

class DamagedLinks : public testing::TestWithParam<DamagedLink> {};

TEST_P(DamagedLinks, StopAtTheErrorScreenAndWriteNothing) {
  const DamagedLink& c = GetParam();
  ClientInstall install;
  const std::string data = install.data();
  // Clients 300.001 and 300.002 with bill-to records 2 and 3, the first with one open fee
  // and one open cost.
  for (double number : {300001.0, 300002.0}) {
    Client client = new_client_record(number, MenuCommon().default_options, "010126");
    client.name = client.search_name = "SMITH";
    client.opt_bill_to = "Y";
    install.add(client);
  }
  {
    ClientFiles files = ClientFiles::open(data);
    RecordFile billto(data + "k7billto.dta", BillTo::kLength);
    RecordFile fee(data + "k7fee.dta", FeeTransaction::kLength);
    RecordFile exp(data + "k7exp.dta", ExpenseTransaction::kLength);
    for (long long record : {1, 2}) {
      Client client = read_client(files.master, record);
      BillTo b = zeroed<BillTo>(BillTo::kLength);
      b.client_no = client.client_no;
      b.billto_line[0] = record == 1 ? "FIRST HOLDINGS" : "SECOND HOLDINGS";
      append_billto(billto, b, client);
      if (record == 1) {
        auto f = zeroed<FeeTransaction>(FeeTransaction::kLength);
        f.client_no = client.client_no;
        f.fee_status = "P";
        write_fee(fee, 1, f);
        auto t = zeroed<ExpenseTransaction>(ExpenseTransaction::kLength);
        t.client_no = client.client_no;
        t.tr_status = "P";
        write_tr(exp, 1, t);
        client.fee_first = client.fee_last = client.exp_first = client.exp_last = 1;
        client.*c.field = c.value;
      }
      write_client(files.master, record, client);
    }
  }
  // The files of an installation that the fixture has no records for, empty.
  for (const char* name : {"k7ledger.dta", "k7pymt.dta", "k7clrate.dta", "k7log.dta"}) std::ofstream(data + name);
  const auto before = files_in(data);

  EXPECT_EQ(install.run(c.keys), 1) << install.errors();
  EXPECT_TRUE(install.shown(2, 1, "ERROR # 1004 ")) << install.errors();
  EXPECT_FALSE(install.shown_anywhere("SECOND HOLDINGS"));
  EXPECT_EQ(files_in(data), before);
}

INSTANTIATE_TEST_SUITE_P(
    ClientProgram, DamagedLinks,
    testing::Values(
        // Found at the prompt: the bill-to lines are read as the client is loaded. A link of
        // 3.5 cut to 3 would show the other client's bill-to address.
        DamagedLink{"billto link far past the file", &Client::billto_rec, 1e30, std::string(kFind) + "{Enter}"},
        DamagedLink{"billto link negative", &Client::billto_rec, -2, std::string(kFind) + "{Enter}"},
        DamagedLink{"billto link a fraction", &Client::billto_rec, 3.5, std::string(kFind) + "{Enter}"},
        DamagedLink{"billto link the header", &Client::billto_rec, 1, std::string(kFind) + "{Enter}"},
        // A changed address is saved and offered to the other matters along the number chain.
        DamagedLink{"number link far past the file", &Client::number_next, 1e30,
                    std::string(kFind) + "{Enter}{Enter}9 NEW ROAD{Enter}{Esc}Y{Enter}{Enter}"},
        // A deletion marks the fee before it meets the damaged cost chain or number link
        // unless it checks them all first.
        DamagedLink{"cost chain head far past the file", &Client::exp_first, 1e30,
                    std::string(kFind) + "DELETE{Enter}Y{Enter}{Enter}"},
        DamagedLink{"number link of a client deleted", &Client::number_next, 1e30,
                    std::string(kFind) + "DELETE{Enter}Y{Enter}{Enter}"}),
    [](const testing::TestParamInfo<DamagedLink>& case_info) { return case_name(case_info.param.name); });

}  // namespace
}  // namespace bw::test
