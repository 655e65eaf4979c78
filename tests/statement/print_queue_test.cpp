// Statements printed through the print spooler: one job per run to the queue of the
// settings, started without a shell, and a queue that refuses the job asked for again.
#include <gtest/gtest.h>

#include "statement_install.h"
#include "support/stand_in_lp.h"

namespace bw::test {

namespace {

// A batch draft run to the printer on continuous pages in correspondence mode, everything
// else as offered, no run totals and no more statements. `retry` answers a printer message
// at the end.
std::string printer_run(const std::string& retry = "") {
  return "P{Enter}C{Enter}Y{Enter}"
         "{Enter}{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}N{Enter}"
         "{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}{Enter}{Enter}"
         "Y{Enter}" +
         retry + "N{Enter}N{Enter}";
}

void add_clients(StatementInstall& install) {
  install.settings.printer.normal_codes = "NORMAL";
  install.settings.printer.configured_start_codes = "START";
  install.add_client({1001, "BAKER", "BAKER, B", "001", "001", "M", false, {{"fmt_fee", "D"}}});
  install.add_client({2001, "CLARK", "CLARK, C", "001", "001", "M", false, {{"fmt_fee", "D"}}});
  for (const double client : {1001, 2001})
    install.add_entry({FixtureEntry::Kind::Fee, client, {{"tr_date", "030226"}, {"units", "100"}, {"amount", "20000"}}});
}

// The same run to a printer device that is a file: the bytes the queue must get.
std::string device_output() {
  StatementInstall install(3);
  add_clients(install);
  EXPECT_EQ(install.run(printer_run()), 0);
  return install.contents("printer.out");
}

TEST(PrintQueue, TheRunGoesToTheQueueAsOneJobStartedWithoutAShell) {
  const std::string expected = device_output();
  ASSERT_NE(expected.find("MATTER OF CLARK, C"), std::string::npos) << expected;
  ASSERT_TRUE(expected.ends_with("NORMALSTART"));

  StandInLp lp;
  StatementInstall install(3);
  add_clients(install);
  // A queue name with a character a shell would act on cannot be set; this one could
  // only reach lp as its own argument.
  install.settings.printer.device = "lp:office.2";
  ASSERT_EQ(install.run(printer_run()), 0) << install.error_output();
  ASSERT_EQ(lp.calls(), 1);
  EXPECT_EQ(lp.arguments(1), (std::vector<std::string>{"-d", "office.2"}));
  EXPECT_EQ(lp.parent(1), "bwstmt");
  EXPECT_EQ(lp.job(1), expected);
  EXPECT_FALSE(install.any_screen_shows(1, 1, "request id")) << "lp's own words stay off the screen";
}

TEST(PrintQueue, AQueueThatRefusesTheJobGivesThePrinterMessageAndTheJobAgain) {
  StandInLp lp;
  lp.refuse_next(1);
  StatementInstall install(3);
  add_clients(install);
  install.settings.printer.device = "lp:";
  // "x" answers the printer message; the job then goes to the default queue whole.
  ASSERT_EQ(install.run(printer_run("x")), 0) << install.error_output();
  EXPECT_TRUE(install.any_screen_shows(22, 1, "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE"));
  ASSERT_EQ(lp.calls(), 2);
  EXPECT_EQ(lp.arguments(2), std::vector<std::string>{});
  EXPECT_EQ(lp.job(2), lp.job(1));
  EXPECT_TRUE(lp.job(2).ends_with("NORMALSTART"));
}

TEST(PrintQueue, EscapeAtThePrinterMessageGivesUpTheJobAndReturnsToTheMenu) {
  StandInLp lp;
  lp.refuse_next(1);
  StatementInstall install(3);
  add_clients(install);
  install.settings.printer.device = "lp:office";
  EXPECT_EQ(install.run(printer_run("{Esc}")), 0) << install.error_output();
  EXPECT_EQ(lp.calls(), 1);
}

}  // namespace
}  // namespace bw::test
