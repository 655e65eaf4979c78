// The companion export record's fields, where it is appended, and what counts as a change.
#include "data/export_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/file_names.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Builds the client that the export tests start from. export_record turns such a client into the
// fixed record of the companion program, append_export_record writes it to the end of a file, and
// export_fields_differ tells whether an edit touches anything that is exported. The sample has a
// value in most exported fields and leaves misc3 empty, so both filled and blank columns are seen.
// The last test covers the file names built from folder prefixes and a station number.
Client sample_client() {
  Client c = new_client_record(1234005, std::string(25, 'N'), "010126");
  c.name = "SMITH/JOHN";
  c.work_desc = "ESTATE";
  c.addr1 = "1 MAIN ST";
  c.city = "BOSTON";
  c.state = "MA";
  c.zip = "02101";
  c.tk_primary = "002";
  c.tk_secondary = "003";
  c.tk_originating = "004";
  c.category = "005";
  c.contact = "*JANE";
  c.phone = "617-555-0100";
  c.misc1 = "*HIDDEN";
  c.misc2 = "SHOWN";
  c.date_opened = "051565";
  return c;
}

TEST(ExportRecord, FieldsAsTheCompanionReadsThem) {
  Record r = encode(export_record(ExportMode::Added, sample_client(), "1234.005", "122226"));
  // The mode letter, then the client number right-aligned in 12 columns: four blanks and the eight
  // characters of "1234.005".
  EXPECT_EQ(r.get_text(0, 13), "A    1234.005");
  EXPECT_EQ(r.get_text(13, 10), "SMITH/JOHN");
  EXPECT_EQ(r.get_text(63, 6), "ESTATE");
  EXPECT_EQ(r.get_text(113, 9), "1 MAIN ST");
  EXPECT_EQ(r.get_text(218, 23), "BOSTON" + std::string(14, ' ') + "MA ");
  // The zip code padded to 10 columns, then four three-digit codes: primary, secondary,
  // originating and category.
  EXPECT_EQ(r.get_text(241, 22), "02101     002003004005");
  EXPECT_EQ(r.get_text(263, 25), "JANE" + std::string(21, ' '));  // the "*" mark dropped
  EXPECT_EQ(r.get_text(288, 13), "617-555-0100 ");
  EXPECT_EQ(r.get_text(301, 35), "HIDDEN" + std::string(29, ' '));
  EXPECT_EQ(r.get_text(336, 5), "SHOWN");
  EXPECT_EQ(r.get_text(371, 35), std::string(35, ' '));
  // The line end is part of the record: offset 406 plus ten characters gives the length of 416.
  EXPECT_EQ(r.get_text(406, 10), "05152065\r\n");
}

TEST(ExportRecord, DatesGetTheirCenturyAndAZeroDateIsToday) {
  struct Case {
    const char* opened;
    const char* exported;
  } cases[] = {
      {"051565", "05152065"}, {"051595", "05151995"}, {"010100", "01012000"}, {"123169", "12312069"},
      {"010170", "01011970"}, {"      ", "12222026"}, {"000000", "12222026"}, {"MMDDYY", "12222026"},
  };
  Client c = sample_client();
  for (const auto& k : cases) {
    c.date_opened = k.opened;
    // Two-digit years up to 69 become 20xx and those from 70 become 19xx, so 123169 turns into
    // 12312069 but 010170 into 01011970. Blank, zero and non-numeric dates take the date passed as
    // the last argument, 122226.
    EXPECT_EQ(export_record(ExportMode::Changed, c, "1", "122226").date_opened, k.exported) << k.opened;
  }
}

TEST(ExportRecord, AContactWithoutTheMarkIsUnchanged) {
  Client c = sample_client();
  // Only a leading "*" is a mark; one inside the text is kept.
  c.contact = "JANE*DOE";
  EXPECT_EQ(export_record(ExportMode::Changed, c, "1", "122226").contact, "JANE*DOE" + std::string(17, ' '));
}

TEST(ExportRecord, AppendedAfterTheWholeRecordsOfTheFile) {
  test::TempDir dir;
  const std::string path = FileNames(dir.prefix(), "", "", 7).export_file;
  EXPECT_EQ(path, dir.prefix() + "vend_rd4.dta");
  append_export_record(path, ExportMode::Added, sample_client(), "1234.005", "122226");
  {
    // A companion program left a part record behind: the next record overwrites it.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // Seven stray bytes after the first 416 do not make a whole record, so the next append starts
    // at 416 and not at 423.
    out << "PARTIAL";
  }
  append_export_record(path, ExportMode::Changed, sample_client(), " 99 ", "122226");
  RecordFile f(path, ExportRecord::kLength);
  EXPECT_EQ(f.length(), 2 * 416);
  EXPECT_EQ(f.read(1).get_text(0, 1), "A");
  // The blanks around " 99 " are trimmed first, then the number is right-aligned again.
  EXPECT_EQ(f.read(2).get_text(0, 13), "C          99");
}

TEST(ExportRecord, OnlyExportedFieldsCountAsAChange) {
  const Client before = sample_client();
  // Applies the edit to a fresh copy each time, so the edits do not add up from one expectation to
  // the next.
  auto changed = [&](auto edit) {
    Client after = before;
    edit(after);
    return export_fields_differ(before, after);
  };
  EXPECT_FALSE(changed([](Client&) {}));
  EXPECT_FALSE(changed([](Client& c) { c.search_name = "OTHER"; }));
  // Rates and percentages have no column in the export record, so changing them must not cause an
  // export.
  EXPECT_FALSE(changed([](Client& c) { c.rate_code = "0"; }));
  EXPECT_FALSE(changed([](Client& c) { c.hourly_rate = 99; }));
  EXPECT_FALSE(changed([](Client& c) { c.pct_primary = "050"; }));
  EXPECT_FALSE(changed([](Client& c) { c.name = "SMITH/JOHN   "; }));  // the same text as stored
  EXPECT_TRUE(changed([](Client& c) { c.name = "SMITH/JON"; }));
  EXPECT_TRUE(changed([](Client& c) { c.misc3 = "X"; }));
  EXPECT_TRUE(changed([](Client& c) { c.date_opened = "051566"; }));
  EXPECT_TRUE(changed([](Client& c) { c.tk_originating = "009"; }));
  EXPECT_TRUE(changed([](Client& c) { c.category = "006"; }));
}

TEST(FileNames, PrefixesAsGivenAndTheStationSuffix) {
  // The arguments are the data prefix, the archive prefix, the trust prefix and the station.
  // Prefixes are joined as given, with no separator added, so each has to end in its own slash.
  FileNames seven("D:\\BW\\", "ARC/", "", 7);
  FileNames twelve("", "", "/trust/", 12);
  // Station 7 becomes "07" in the names that carry a station number. The header and tkpr names
  // take no prefix even when the data prefix is set.
  const std::pair<std::string, const char*> names[] = {
      {seven.fee, "D:\\BW\\k7fee.dta"},        {seven.clrate, "D:\\BW\\k7clrate.dta"},
      {seven.farch, "ARC/k7farch.dta"},          {seven.carch, "ARC/k7carch.dta"},
      {seven.trust_key, "m9mstr.key"},           {seven.trust_tr, "m9chkdep.dta"},
      {seven.header, "bwheader.dta"},            {seven.tkpr, "bwtkpr.dta"},
      {seven.sort, "D:\\BW\\k7sort07.dta"},      {seven.ord, "D:\\BW\\k7ord07.key"},
      {seven.ledger_tmp, "D:\\BW\\k7ledg07.tmp"}, {seven.report, "REPORT07.TXT"},
      {twelve.esub, "k7esub12.dta"},             {twelve.sub, "k7sub12.dta"},
      {twelve.para, "k7para12.dta"},             {twelve.ledger_work, "k7ledg12.dta"},
      {twelve.trust_master, "/trust/m9mstr.dta"}, {twelve.header, "bwheader.dta"},
  };
  for (const auto& [name, expected] : names) EXPECT_EQ(name, expected);

  EXPECT_EQ(station_suffix(0), "00");
  // The suffix has exactly two digits, so stations outside 0 to 99 are refused; a third digit
  // would change the form of the names.
  EXPECT_THROW(station_suffix(100), std::out_of_range);
  EXPECT_THROW(station_suffix(-1), std::out_of_range);
}

}  // namespace
}  // namespace bw
