// menu.toml and the hand-over block: what loads, what is refused and why, the round trip.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "shared/menu_common.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Writes small TOML files into a temporary folder, loads them through MenuCommon and checks either
// the values or the SettingsError that comes back. load_settings reads menu.toml, where keys may
// be left out, while load_block reads the hand-over block, which must carry run_mode and today.
// The refusals are a table of cases run through one parameterised test. Round trips save the
// settings, load them again and compare both single values and the saved text.
std::string write_file(const test::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.file(name);
  std::ofstream(path) << text;
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Turns the settings into the text save() writes, so that two sets can be compared whole without
// naming each field. The file saved.toml is overwritten on each call, which is harmless because
// its text has already been returned.
std::string saved_text(const MenuCommon& settings, const test::TempDir& dir) {
  const std::string path = dir.file("saved.toml");
  settings.save(path);
  return read_file(path);
}

TEST(Settings, DemoFileLoadsWithTheDocumentedDefaults) {
  const MenuCommon demo = MenuCommon::load_settings(BW_SOURCE_DIR "/demo/menu.toml");
  EXPECT_EQ(demo.client_number_format.text(), "7.3");
  EXPECT_EQ(demo.client_number_format.width, 7);
  EXPECT_EQ(demo.client_number_format.matter, 3);
  EXPECT_EQ(demo.printer.correspondence_codes, "\x1B" "x1");
  EXPECT_DOUBLE_EQ(demo.tax_rates[2], 0.07);
  EXPECT_EQ(demo.aging_limits, (std::array<int, 6>{0, 30, 60, 90, 120, 0}));
  // A key left out of menu.toml takes the value the demo file documents.
  test::TempDir dir;
  // Any setting whose value in the demo file differs from its built-in default shows up here as a
  // difference in the text. Changing a default therefore means changing the demo file with it.
  EXPECT_EQ(saved_text(demo, dir), saved_text(MenuCommon{}, dir));
}

// One settings file that must be refused, with the error it must give. The content is the whole
// file, so a case needs to spell out nothing but the faulty setting.
struct Refusal {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* label;
  const char* content;  // nullptr: no file at all
  // Compared in full: a setting inside a table is written "[table] name", a top-level one is the
  // bare name, and the text is empty when the file as a whole is at fault.
  const char* key;
  const char* reason;   // a part of the reason
};

class SettingsRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SettingsRefusal, NamesFileKeyAndReason) {
  const Refusal& c = GetParam();
  test::TempDir dir;
  // With no content the path is still formed but nothing is created there, which gives the missing
  // file case a name to check in the error.
  const std::string path = c.content ? write_file(dir, "menu.toml", c.content) : dir.file("menu.toml");
  try {
    MenuCommon::load_settings(path);
    // Reached only if the load did not throw, so a setting that is wrongly taken fails the test.
    FAIL() << "accepted";
  } catch (const SettingsError& error) {
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.key, c.key);
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    // The parts are checked a second time in what(), because a caller that prints just the message
    // must still name file, key and reason.
    const std::string message = error.what();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.key), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefusal,
    testing::Values(
        Refusal{"missing_file", nullptr, "", "cannot be opened"},
        Refusal{"not_toml", "station = 1\n[screen\n", "", "line 2"},
        Refusal{"wrong_type", "station = \"1\"\n", "station", "must be a whole number, not text"},
        Refusal{"text_as_number", "[firm]\nclient_number_format = 7.3\n", "[firm] client_number_format",
                "must be text"},
        Refusal{"unknown_key", "[screen]\nblink_rate = 3\n", "[screen] blink_rate", "not a known setting"},
        Refusal{"unknown_top_key", "colour = 3\n", "colour", "not a known setting"},
        Refusal{"unknown_table", "[modem]\nport = 1\n", "modem", "not a known table"},
        Refusal{"station_100", "station = 100\n", "station", "from 0 to 99 (found 100)"},
        Refusal{"network_kind_3", "network_kind = 3\n", "network_kind", "from 0 to 2"},
        Refusal{"colour_16", "[screen]\nnormal_colour = 16\n", "[screen] normal_colour", "from 0 to 15"},
        Refusal{"format_7", "[firm]\nclient_number_format = \"7\"\n", "[firm] client_number_format",
                "such as \"7.3\" (found \"7\")"},
        Refusal{"format_all_matter", "[firm]\nclient_number_format = \"3.3\"\n", "[firm] client_number_format",
                "fewer than the width"},
        Refusal{"eleven_tax_rates", "[firm]\ntax_rates = [0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1]\n",
                "[firm] tax_rates", "must hold 10 entries (found 11)"},
        Refusal{"tax_rate_as_percent", "[firm]\ntax_rates = [0, 6, 0, 0, 0, 0, 0, 0, 0, 0]\n", "[firm] tax_rates",
                "entry 2 must be a fraction"},
        Refusal{"aging_limits_fall", "[firm]\naging_limits = [30, 90, 60, 0, 0]\n", "[firm] aging_limits",
                "must rise"},
        Refusal{"switch_not_yn", "[firm]\narchive = \"yes\"\n", "[firm] archive", "\"Y\" or \"N\""},
        Refusal{"short_options", "[firm]\ndefault_options = \"NN\"\n", "[firm] default_options",
                "must be 25 characters"},
        Refusal{"finance_rate_percent", "[firm]\nfinance_rate = \"18%\"\n", "[firm] finance_rate",
                "hundredths of a percent"},
        Refusal{"bad_today", "today = \"133199\"\n", "today", "MMDDYY"},
        Refusal{"today_february_31", "today = \"023126\"\n", "today", "MMDDYY"},
        Refusal{"today_april_31", "today = \"043126\"\n", "today", "MMDDYY"},
        // A NUL would cut every file name to the prefix before it (the client master's,
        // which a run then removes as a work file); a control character is no file name.
        Refusal{"nul_in_data_path", "[paths]\ndata = \"data/k7client.dta\\u0000\"\n", "[paths] data",
                "control character"},
        Refusal{"tab_in_trust_path", "[paths]\ntrust = \"trust\\t/\"\n", "[paths] trust", "control character"},
        Refusal{"escape_in_device", "[printer]\ndevice = \"/dev/lp0\\u001b\"\n", "[printer] device",
                "control character"},
        Refusal{"newline_in_label", "[labels]\nclient_word = \"CLI\\nENT\"\n", "[labels] client_word",
                "control character"},
        Refusal{"nul_in_tax_text", "[firm]\nfee_tax = \"N\\u0000\"\n", "[firm] fee_tax", "control character"},
        // NaN passes every comparison of a range check; infinity is no number to keep.
        Refusal{"nan_tax_rate", "[firm]\ntax_rates = [nan, 0, 0, 0, 0, 0, 0, 0, 0, 0]\n", "[firm] tax_rates",
                "entry 1 must be a fraction"},
        Refusal{"infinite_slot", "client_number_slot = inf\n", "client_number_slot", "must be a finite number"},
        Refusal{"nan_slot", "client_number_slot = nan\n", "client_number_slot", "must be a finite number"},
        // A queue name goes to lp as an argument: nothing lp could take for an option or
        // a shell for a command.
        Refusal{"queue_with_command", "[printer]\ndevice = \"lp:office;rm -rf /\"\n", "[printer] device",
                "not a plain queue name"},
        Refusal{"queue_as_option", "[printer]\ndevice = \"lp:-h evil\"\n", "[printer] device",
                "not a plain queue name"},
        Refusal{"ledes_code_with_separator", "[ledes]\ntask_codes = { 12 = \"L1|20\" }\n", "[ledes] task_codes",
                "12 must not hold \"|\""},
        Refusal{"ledes_code_number_1000", "[ledes]\nexpense_codes = { 1000 = \"E101\" }\n", "[ledes] expense_codes",
                "\"1000\" must be a number from 1 to 999"},
        Refusal{"ledes_codes_as_list", "[ledes]\nactivity_codes = [\"A101\"]\n", "[ledes] activity_codes",
                "must be a table of texts by number"},
        Refusal{"ledes_classification_long", "[ledes]\nclassifications = { 2 = \"SENIOR ASSOCIATE\" }\n",
                "[ledes] classifications", "2 must be at most 10 characters"},
        Refusal{"page_size_legal", "[printer]\npage_size = \"Legal\"\n", "[printer] page_size",
                "\"Letter\" or \"A4\" (found \"Legal\")"}),
    [](const testing::TestParamInfo<Refusal>& case_info) { return std::string(case_info.param.label); });

TEST(Settings, PrintQueuesAndPageSizesThatAreTaken) {
  test::TempDir dir;
  // The list covers a bare "lp:" with no queue name, queue names with an underscore, a dot and a
  // hyphen, a device path and a plain file name. The queue check must not turn these away while it
  // refuses blanks, semicolons and a leading hyphen.
  for (const char* device : {"lp:", "lp:office", "lp:Office_2.north-wing", "/dev/usb/lp0", "printer.out"}) {
    const MenuCommon settings = MenuCommon::load_settings(
        write_file(dir, "menu.toml", std::string("[printer]\ndevice = \"") + device + "\"\npage_size = \"A4\"\n"));
    EXPECT_EQ(settings.printer.device, device);
    // The setting is kept as text, and page_size_named turns that text into the enum value.
    EXPECT_EQ(page_size_named(settings.printer.page_size), PageSize::A4);
  }
}

TEST(Settings, LedesCodeTablesTakeEitherTableFormAndSurviveTheHandOver) {
  test::TempDir dir;
  // The task codes use an inline table and the expense codes a table section of their own. TOML
  // keys are text, so 12 has to be converted to reach the integer key of the map.
  const MenuCommon settings = MenuCommon::load_settings(
      write_file(dir, "menu.toml",
                 "[ledes]\nlaw_firm_id = \"12-3456789\"\ntask_codes = { 1 = \"L120\", 12 = \"L210\" }\n"
                 "[ledes.expense_codes]\n20 = \"E101\"\n"));
  EXPECT_EQ(settings.ledes.task_codes, (std::map<int, std::string>{{1, "L120"}, {12, "L210"}}));
  EXPECT_EQ(settings.ledes.expense_codes, (std::map<int, std::string>{{20, "E101"}}));
  // The second load reads what save() wrote, not the hand-written file, so it shows that number
  // keys and their texts are written in a form the loader takes back.
  settings.save(dir.file("block.toml"));
  const MenuCommon handed = MenuCommon::load_settings(dir.file("block.toml"));
  EXPECT_EQ(handed.ledes.law_firm_id, "12-3456789");
  EXPECT_EQ(handed.ledes.task_codes, settings.ledes.task_codes);
  EXPECT_EQ(handed.ledes.expense_codes, settings.ledes.expense_codes);
}

TEST(Settings, AFolderInPlaceOfTheFileIsRefused) {
  // Opening a folder as a stream succeeds and reads as nothing: every setting would default.
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("menu.toml"));
  try {
    MenuCommon::load_settings(dir.file("menu.toml"));
    FAIL() << "accepted";
  } catch (const SettingsError& error) {
    // The same reason is expected as for a file that does not exist, so the caller needs no
    // separate case for a folder.
    EXPECT_EQ(error.reason, "cannot be opened (missing or unreadable)");
  }
}

TEST(Settings, HandOverBlockMustCarryRunModeAndToday) {
  test::TempDir dir;
  // Each block lacks exactly one of the two required keys, so a refusal can be put down to that
  // key.
  const std::string no_mode = write_file(dir, "a.toml", "today = \"122226\"\n");
  const std::string no_date = write_file(dir, "b.toml", "run_mode = 3\n");
  EXPECT_THROW(
      {
        try {
          // EXPECT_THROW looks at the exception's type alone. The inner try checks which key was
          // named and then throws the error on, so that the outer check still sees it.
          MenuCommon::load_block(no_mode);
        } catch (const SettingsError& error) {
          EXPECT_EQ(error.key, "run_mode");
          throw;
        }
      },
      SettingsError);
  EXPECT_THROW(MenuCommon::load_block(no_date), SettingsError);
  // menu.toml itself does without them.
  EXPECT_EQ(MenuCommon::load_settings(no_date).today, "");
}

// Sets values across the tables, saves them as a hand-over block and loads that block. The run
// mode and the date have to be set, or load_block would refuse the file.
TEST(Settings, SaveAndLoadKeepEveryValue) {
  MenuCommon settings;
  settings.station = 7;
  settings.network_kind = 2;
  settings.run_mode = 101;
  settings.today = "030105";
  settings.client_number_slot = 1234005;
  settings.screen.input_colour = 14;
  // The folder contains a blank and ends in a slash. File names are appended directly, giving
  // "/srv/law office/data/k7client.dta" below.
  settings.data_path = "/srv/law office/data/";
  // An empty folder is kept as empty, so the archive file name comes out bare, with no slash in
  // front.
  settings.archive_path = "";
  settings.client_word = "MATTER";
  settings.client_number_format = {5, 2};
  // Zeros between the limits do not break the rule that they must rise: 31, 61 and 91 are accepted
  // with a 0 before each.
  settings.aging_limits = {0, 31, 0, 61, 0, 91};
  settings.tax_rates[9] = 0.0825;
  settings.finance_rate = "1500";
  // These 24 characters and the Y appended on the next line make the 25 the loader insists on.
  settings.default_options = "YDAS999Y9I951YYNDDNTBLSS";
  settings.default_options += "Y";
  // The literal is split because a hex escape takes all hex digits that follow, and E is one:
  // written together, "\x1BE" would be a single character. The string also carries a form feed, so
  // control characters must survive the round trip in this setting.
  settings.printer.configured_start_codes = "\x1B" "E\f";
  settings.printer.first_page_length = 66;

  test::TempDir dir;
  const std::string path = dir.file(settings.block_file_name());
  settings.save(path);
  const MenuCommon loaded = MenuCommon::load_block(path);

  // Station 7 is padded to 07 in the file name.
  EXPECT_EQ(settings.block_file_name(), "bwmenu07.toml");
  EXPECT_EQ(loaded.station_suffix(), "07");
  EXPECT_EQ(loaded.run_mode, 101);
  EXPECT_EQ(loaded.today, "030105");
  EXPECT_DOUBLE_EQ(loaded.client_number_slot, 1234005);
  EXPECT_EQ(loaded.file_names().client, "/srv/law office/data/k7client.dta");
  EXPECT_EQ(loaded.file_names().farch, "k7farch.dta");
  EXPECT_EQ(loaded.client_number_format.width, 5);
  EXPECT_EQ(loaded.client_number_format.matter, 2);
  EXPECT_EQ(loaded.printer.configured_start_codes, "\x1B" "E\f");
  EXPECT_EQ(loaded.aging_limits, settings.aging_limits);
  EXPECT_DOUBLE_EQ(loaded.tax_rates[9], 0.0825);
  // Catches a value that changes on the way in or out. A key that save() did not write would be
  // absent from both texts, so a new setting also needs a check of its own above.
  EXPECT_EQ(saved_text(loaded, dir), read_file(path));
}

// Station numbers run from 0 to 99, so two digits are enough to give each station its own block
// file name: 0 becomes 00 and 42 stays 42.
TEST(Settings, StationSuffixHasTwoDigits) {
  MenuCommon settings;
  settings.station = 0;
  EXPECT_EQ(settings.station_suffix(), "00");
  settings.station = 42;
  EXPECT_EQ(settings.block_file_name(), "bwmenu42.toml");
}

}  // namespace
}  // namespace bw
