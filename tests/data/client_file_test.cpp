// Client master: offsets of the named fields, defaults of a new record, foreign bytes kept.
#include "data/client_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/temp_dir.h"

namespace bw {
namespace {

// Checks a client record both as typed fields and as stored bytes. new_client_record builds a
// Client from a number, 25 option characters and a few texts, encode turns it into a fixed-length
// Record, and decode or read_client brings it back. A Client also carries raw bytes, so the tests
// look at both sides: a value that was set must reach its offset, and bytes that no change touched
// must come through a rewrite as they were.
TEST(ClientFile, NewRecordDefaults) {
  Client c = new_client_record(1234005, "NMMDNN  NNNNNNNNNNN1AN1CC", "122226", "BOSTON", "MA");
  const Record& r = c.raw;
  EXPECT_EQ(r.get_double(0), 1234005);
  EXPECT_EQ(r.get_text(8, 50), std::string(50, ' '));
  EXPECT_EQ(r.get_text(171, 20), "BOSTON" + std::string(14, ' '));
  EXPECT_EQ(r.get_text(191, 3), "MA ");
  EXPECT_EQ(r.get_text(396, 6), "122226");
  EXPECT_EQ(r.get_text(402, 1), "1");
  EXPECT_EQ(r.get_text(411, 21), "001001001000000000001");
  EXPECT_EQ(r.get_text(432, 1), "N");
  // Covers eleven doubles: the nine level rates from 433, then the two budget values at 505 and
  // 513. The option text starts at 521.
  for (int off = 433; off < 521; off += 8) EXPECT_EQ(r.get_double(off), 0) << off;
  EXPECT_EQ(r.get_text(521, 25), "NMMDNN  NNNNNNNNNNN1AN1CC");
  // The sixth to eighth option characters, "N" and two blanks, form this one field, so blanks
  // inside the option text count as positions.
  EXPECT_EQ(c.opt_finance, "N  ");
  EXPECT_EQ(c.fmt_advance, "C");
  EXPECT_EQ(r.get_text(578, 6), "UPDATE");
  EXPECT_EQ(r.get_text(648, 10), "0000000000");
  EXPECT_EQ(r.get_text(690, 4), "0000");
  // Compared as bytes because a double whose exponent byte is zero reads as 0 even when its other
  // bytes are set.
  for (int off : {546, 554, 562, 570, 584, 592, 600, 608, 616, 624, 632, 640, 658, 666, 674, 682, 694, 702})
    EXPECT_EQ(std::vector<std::uint8_t>(r.data() + off, r.data() + off + 8), std::vector<std::uint8_t>(8, 0)) << off;
}

TEST(ClientFile, ClientPartAndDeletedMark) {
  EXPECT_EQ(client_part(1234005, 3), 1234);
  EXPECT_EQ(client_part(1234005, 0), 1234005);
  Client c = new_client_record(5, "", "010126");
  EXPECT_FALSE(c.is_deleted());
  c.tk_primary = "000";
  EXPECT_TRUE(c.is_deleted());
}

TEST(ClientFile, ReadModifyWriteKeepsBytesNoFieldNames) {
  test::TempDir dir;
  RecordFile f(dir.file("k7client.dta"), Client::kLength);
  Client c = new_client_record(42, std::string(25, 'N'), "010126");
  Record raw = encode(c);
  raw.put_text(648, 10, "12345ABCDE");  // counters other programs own
  raw.data()[694] = 0x11;               // a reserved binary value with mantissa bits only
  raw.data()[701] = 0x90;
  f.write(1, raw);
  Client loaded = read_client(f, 1);
  loaded.name = "SMITH/JOHN";
  loaded.hourly_rate = 15000;
  write_client(f, 1, loaded);
  Record back = f.read(1);
  EXPECT_EQ(back.get_text(8, 10), "SMITH/JOHN");
  EXPECT_EQ(back.get_double(403), 15000);
  EXPECT_EQ(back.get_text(648, 10), "12345ABCDE");
  EXPECT_EQ(back.data()[694], 0x11);
  EXPECT_EQ(back.data()[701], 0x90);
  // Starts from the stored bytes and repeats just the two edits, so a rewrite that disturbs any
  // other byte of the record fails the comparison.
  Record expected = raw;
  expected.put_text(8, 50, "SMITH/JOHN");
  expected.put_double(403, 15000);
  EXPECT_EQ(back, expected);
}

TEST(ClientFile, DecodingIntoAUsedClientTakesEveryFieldOfTheNewRecord) {
  Client first = new_client_record(7, std::string(25, 'Y'), "010126", "BOSTON", "MA");
  first.name = "FIRST CLIENT";
  first.hourly_rate = 12500;
  first.level_rate[8] = 3;
  Client second = new_client_record(8, std::string(25, 'N'), "020226");
  second.name = "SECOND";
  second.opt_finance = "N30";
  second.level_rate[8] = 9;
  const Record second_bytes = encode(second);

  Client reused = decode<Client>(encode(first));
  reused.city = "A CITY TYPED LONGER THAN ITS FIELD";  // a field whose room differs from its width
  decode_into(reused, second_bytes);
  EXPECT_EQ(reused.client_no, 8);
  EXPECT_EQ(reused.name, "SECOND" + std::string(44, ' '));
  EXPECT_EQ(reused.city, std::string(20, ' '));
  EXPECT_EQ(reused.opt_finance, "N30");
  EXPECT_EQ(reused.opt_cover, "N");
  EXPECT_EQ(reused.date_opened, "020226");
  EXPECT_EQ(reused.hourly_rate, 0);
  EXPECT_EQ(reused.level_rate[8], 9);
  // Equal bytes here show that the raw record was replaced too; leftovers of the first client
  // would come back out through encode.
  EXPECT_EQ(encode(reused), second_bytes);
}

TEST(ClientFile, ARecordTooShortIsRefusedAndTheClientKept) {
  Client c = new_client_record(7, std::string(25, 'Y'), "010126");
  const Record before = encode(c);
  // One byte short is enough to throw, and it must happen before any field is assigned, or the
  // client would be left half replaced.
  EXPECT_THROW(decode_into(c, Record(Client::kLength - 1)), std::out_of_range);
  EXPECT_EQ(c.client_no, 7);
  EXPECT_EQ(encode(c), before);
}

}  // namespace
}  // namespace bw
