// Record buffers, record files, header counts and injected I/O faults.
#include "data/record_file.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/file_io.h"
#include "data/io_error.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

TEST(RecordFields, TextIsPaddedOrCutAndReadWithItsPadding) {
  Record r(12, 'x');
  r.put_text(2, 5, "AB");
  EXPECT_EQ(r.get_text(2, 5), "AB   ");
  r.put_text(2, 5, "ABCDEFGH");
  EXPECT_EQ(r.get_text(0, 12), "xxABCDExxxxx");
}

TEST(RecordFields, NumberTextParsesTolerantly) {
  const std::pair<const char*, double> cases[] = {
      {"", 0},       {"   ", 0},     {"  42", 42},   {"007", 7},     {"12.34", 12.34},
      {"-5", -5},    {"3A4", 3},     {" 1 2", 1},    {"1.2.3", 1.2}, {"ABC", 0},
      {"+9", 9},     {"000", 0},     {"-", 0},       {".5", 0.5},
  };
  for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(parse_number(text), value) << '"' << text << '"';
}

TEST(RecordFields, NumberTextReadsAsTheNearestDouble) {
  // Exactly, not merely close: a rate or amount read a step off can round a cent the other way.
  const std::pair<const char*, double> cases[] = {
      {"0.023016", 0.023016},     {".002877", 0.002877},  {"  0.064186", 0.064186},  {"-0.047718X", -0.047718},
      {"849.421087", 849.421087}, {"8.949573", 8.949573}, {"12345678901234567890", 12345678901234567890.0},
      {"-0", 0},                  {"-", 0},
  };
  for (auto [text, value] : cases) {
    EXPECT_EQ(parse_number(text), value) << '"' << text << '"';
    EXPECT_FALSE(std::signbit(parse_number(text)) && value == 0) << '"' << text << "\" reads as minus zero";
  }
}

TEST(RecordFields, CountersAreRightAlignedInEight) {
  Record r(8);
  r.put_counter(0, 12);
  EXPECT_EQ(r.get_text(0, 8), "      12");
  r.put_counter(0, 0);
  EXPECT_EQ(r.get_text(0, 8), "       0");
  EXPECT_EQ(r.get_counter(0), 0);
  r.put_counter(0, 9999999);
  EXPECT_EQ(r.get_text(0, 8), " 9999999");
  EXPECT_EQ(r.get_counter(0), 9999999);
}

TEST(RecordFields, DigitFieldsKeepLeadingZeros) {
  Record r(3);
  r.put_number_text(0, 3, 1);
  EXPECT_EQ(r.get_text(0, 3), "001");
  r.put_number_text(0, 3, 7, ' ');
  EXPECT_EQ(r.get_text(0, 3), "  7");
}

TEST(RecordFields, DoublesAndSinglesAtOffsets) {
  Record r(12, 0);
  r.put_double(0, 183);
  EXPECT_EQ(r.bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x37, 0x88, 0, 0, 0, 0}));
  r.put_single(8, 16);
  EXPECT_EQ(r.get_single(8), 16.0);
  EXPECT_EQ(r.get_double(0), 183.0);
  Record before = r;
  EXPECT_THROW(r.put_double(0, 1e39), IoError);
  EXPECT_EQ(r, before);  // a refused value leaves the field as it was
}

class RecordFileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(RecordFileTest, MissingFileIsCreatedEmpty) {
  RecordFile f(dir.file("new.dta"), 10);
  EXPECT_TRUE(std::filesystem::exists(dir.file("new.dta")));
  EXPECT_EQ(f.length(), 0);
  EXPECT_EQ(f.count_from_length(), 0);
}

TEST_F(RecordFileTest, ReadOnlyNeitherCreatesNorWrites) {
  EXPECT_THROW(RecordFile(dir.file("absent.dta"), 10, Access::ReadOnly), IoError);
  EXPECT_FALSE(std::filesystem::exists(dir.file("absent.dta")));
  Record letters(10), digits(10);
  letters.put_text(0, 10, "ABCDEFGHIJ");
  digits.put_text(0, 10, "0123456789");
  RecordFile(dir.file("one.dta"), 10).write(1, letters);
  RecordFile f(dir.file("one.dta"), 10, Access::ReadOnly);
  EXPECT_EQ(f.read(1).get_text(0, 10), "ABCDEFGHIJ");
  EXPECT_THROW(f.write(1, digits), IoError);
  EXPECT_EQ(RecordFile(dir.file("one.dta"), 10).read(1).get_text(0, 10), "ABCDEFGHIJ");
}

TEST_F(RecordFileTest, RecordsAreOneBasedAndAWritePastTheEndExtends) {
  RecordFile f(dir.file("a.dta"), 4);
  Record r(4);
  r.put_text(0, 4, "CCCC");
  f.write(3, r);
  EXPECT_EQ(f.length(), 12);
  EXPECT_EQ(f.read(3).get_text(0, 4), "CCCC");
  r.put_text(0, 4, "AAAA");
  f.write(1, r);
  EXPECT_EQ(f.read(1).get_text(0, 4), "AAAA");
  EXPECT_EQ(f.count_from_length(), 3);
}

TEST_F(RecordFileTest, WritesReachTheFileAtOnce) {
  RecordFile writer(dir.file("shared.dta"), 4);
  RecordFile reader(dir.file("shared.dta"), 4);
  Record r(4);
  r.put_text(0, 4, "SEEN");
  writer.write(1, r);
  EXPECT_EQ(reader.read(1).get_text(0, 4), "SEEN");
}

TEST_F(RecordFileTest, AFileReadInBlocksReadsBackWhatItWrites) {
  RecordFile writer(dir.file("blocks.dta"), 4);
  Record r(4);
  for (const char* text : {"AAAA", "BBBB", "CCCC", "DDDD"}) {
    r.put_text(0, 4, text);
    writer.write_run(writer.count_from_length() + 1, r);
  }
  RecordFile f(dir.file("blocks.dta"), 4);
  f.read_in_blocks();
  EXPECT_EQ(f.read(1).get_text(0, 4), "AAAA");  // the block now holds all four
  r.put_text(0, 4, "b2b2");
  f.write(2, r);
  Record pair(8);
  pair.put_text(0, 8, "c3c3d4d4");
  f.write_run(3, pair);
  r.put_text(0, 4, "EEEE");
  f.write(5, r);  // past the block: the file grows
  EXPECT_EQ(f.read_run(1, 5).get_text(0, 20), "AAAAb2b2c3c3d4d4EEEE");
  // Byte for byte what the file holds, read through another handle.
  EXPECT_EQ(RecordFile(dir.file("blocks.dta"), 4).read_run(1, 5).get_text(0, 20), "AAAAb2b2c3c3d4d4EEEE");
}

// Reads told where they lie take those records from the file and no others: a record
// past the span that another handle rewrites afterwards is read as rewritten, and a span
// reaching past the end still fails a record that is not there.
TEST_F(RecordFileTest, AFileToldWhereItsReadsLieReadsThoseRecords) {
  const std::string path = dir.file("span.dta");
  std::ofstream(path, std::ios::binary) << "AAAABBBBCCCCDDDDEEEEFFFFGGGGHHHH";
  RecordFile f(path, 4);
  f.read_in_blocks();
  f.expect_reads(5, 6);
  EXPECT_EQ(f.read(6).get_text(0, 4), "FFFF");
  EXPECT_EQ(f.read(5).get_text(0, 4), "EEEE");
  Record r(4);
  r.put_text(0, 4, "d4d4");
  RecordFile other(path, 4);
  other.write(4, r);
  r.put_text(0, 4, "g7g7");
  other.write(7, r);
  EXPECT_EQ(f.read(7).get_text(0, 4), "g7g7");
  EXPECT_EQ(f.read(4).get_text(0, 4), "d4d4");
  f.expect_reads(8, 12);
  EXPECT_EQ(f.read(8).get_text(0, 4), "HHHH");
  EXPECT_THROW(f.read(9), IoError);
}

// Records read through another handle become the block and are read from there, but not
// when they were read before a lock this process has taken since: the file is read again.
TEST_F(RecordFileTest, RecordsReadElsewhereAreHeldUnlessALockCameSince) {
  const std::string path = dir.file("held.dta");
  std::ofstream(path, std::ios::binary) << "AAAABBBBCCCC";
  RecordFile f(path, 4);
  f.read_in_blocks();
  Record read_elsewhere(8);
  read_elsewhere.put_text(0, 8, "a1a1b2b2");  // as the file held records 1 and 2 then
  f.hold_records(1, read_elsewhere, lock_epoch_now());
  EXPECT_EQ(f.read(2).get_text(0, 4), "b2b2");
  const unsigned long long before_lock = lock_epoch_now();
  begin_lock_epoch();
  end_lock_epoch();
  f.hold_records(1, read_elsewhere, before_lock);
  EXPECT_EQ(f.read(1).get_text(0, 4), "AAAA");
  EXPECT_EQ(f.read(2).get_text(0, 4), "BBBB");
}

// A handle that gathers its writes: they are read back through it at once, reach the file
// together (the last write of a record winning), and go out before the handle reads the
// file or writes a run; a record past the end is written at once.
TEST_F(RecordFileTest, GatheredWritesWaitUntilTheHandleReadsTheFileOrIsTold) {
  const std::string path = dir.file("gathered.dta");
  auto record = [](const char* text) {
    Record r(4);
    r.put_text(0, 4, text);
    return r;
  };
  auto on_file = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (bool in_blocks : {true, false}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "AAAABBBBCCCCDDDDEEEEFFFF";
    RecordFile f(path, 4);
    if (in_blocks) f.read_in_blocks();
    f.gather_writes();
    EXPECT_EQ(f.read(1).get_text(0, 4), "AAAA");
    f.write(5, record("e5e5"));
    f.write(2, record("b2b2"));
    f.write(3, record("c3c3"));
    f.write(3, record("C3C3"));
    if (in_blocks) {
      EXPECT_EQ(f.read(3).get_text(0, 4), "C3C3");  // from its block
      EXPECT_EQ(on_file(), "AAAABBBBCCCCDDDDEEEEFFFF");
      f.write_gathered();
    } else {
      EXPECT_EQ(f.read(3).get_text(0, 4), "C3C3");  // the read sends them first
    }
    EXPECT_EQ(on_file(), "AAAAb2b2C3C3DDDDe5e5FFFF");
    f.write(7, record("GGGG"));  // past the end: at once
    EXPECT_EQ(on_file(), "AAAAb2b2C3C3DDDDe5e5FFFFGGGG");
    f.write(1, record("a1a1"));
    f.write_run(1, record("AAAA"));  // lands after the one waiting
    EXPECT_EQ(on_file(), "AAAAb2b2C3C3DDDDe5e5FFFFGGGG");
    f.write(6, record("f6f6"));
    f.close();
    EXPECT_EQ(on_file(), "AAAAb2b2C3C3DDDDe5e5f6f6GGGG");
  }
}

// More writes than a handle keeps waiting: those that went out early and those still
// waiting reach the file, each record as last written, the untouched ones as they were.
TEST_F(RecordFileTest, GatheredWritesBeyondWhatWaitsAtOnceAllReachTheFile) {
  const std::string path = dir.file("many.dta");
  constexpr int kLength = 100, kRecords = 1000;
  std::ofstream(path, std::ios::binary) << std::string(kLength * kRecords, '.');
  std::vector<std::string> expected(kRecords + 1, std::string(kLength, '.'));
  RecordFile f(path, kLength);
  f.read_in_blocks();
  f.gather_writes();
  // 1,500 writes (150,000 bytes) in a scattered order over the first 300 records, each
  // written about five times, every tenth never; the records after them stay as they are.
  for (int i = 0; i < 1500; ++i) {
    const int n = 1 + (i * 7) % 300;
    if (n % 10 == 0) continue;
    Record r(kLength);
    r.put_text(0, kLength, "write " + std::to_string(i));
    f.write(n, r);
    expected[static_cast<std::size_t>(n)] = r.get_text(0, kLength);
  }
  f.write_gathered();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kLength * kRecords));
  for (int n = 1; n <= kRecords; ++n)
    ASSERT_EQ(bytes.substr(static_cast<std::size_t>((n - 1) * kLength), kLength), expected[static_cast<std::size_t>(n)])
        << "record " << n;
}

TEST_F(RecordFileTest, ReadingPastTheEndOrAShortRecordFails) {
  {
    std::ofstream out(dir.file("short.dta"));
    out << "123456";  // one whole record of 4 and a short one
  }
  RecordFile f(dir.file("short.dta"), 4);
  EXPECT_EQ(f.read(1).get_text(0, 4), "1234");
  for (long long n : {2LL, 3LL}) {
    try {
      f.read(n);
      FAIL() << n;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, kErrPastEnd);
      EXPECT_NE(e.where.find("short.dta"), std::string::npos);
    }
  }
  EXPECT_THROW(f.read(0), IoError);
}

TEST_F(RecordFileTest, MissingDirectoryIsAnErrorWithItsCode) {
  try {
    RecordFile f(dir.file("nowhere/x.dta"), 4);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, ENOENT);
    EXPECT_NE(e.where.find("nowhere/x.dta"), std::string::npos);
  }
}

TEST_F(RecordFileTest, LengthOnlyOpenReadsTheWholeFile) {
  {
    std::ofstream out(dir.file("bwtkpr.dta"));
    out << "003";
  }
  RecordFile f(dir.file("bwtkpr.dta"), 0);
  EXPECT_EQ(f.length(), 3);
  EXPECT_EQ(f.read_all().get_text(0, 3), "003");
}

TEST_F(RecordFileTest, HeaderCountRules) {
  RecordFile f(dir.file("h.dta"), 16);
  EXPECT_EQ(header_count(f), 0);  // empty file
  write_header_count(f, 0);
  EXPECT_EQ(f.read(1).get_text(0, 16), "       0        ");
  EXPECT_EQ(header_count(f), 0);
  Record data(16);
  data.put_text(0, 16, "first data");
  f.write(header_count(f) + 2, data);  // a count of 0 means the next record is 2
  write_header_count(f, header_count(f) + 1);
  EXPECT_EQ(header_count(f), 1);
  EXPECT_EQ(f.read(2).get_text(0, 10), "first data");

  Record junk(16);
  junk.put_text(0, 16, "NOT A NUMBER  XY");
  f.write(1, junk);
  EXPECT_EQ(header_count(f), 0);
  write_header_count(f, 5);
  EXPECT_EQ(f.read(1).get_text(0, 16), "       5MBER  XY");  // the rest of record 1 is kept
}

TEST_F(RecordFileTest, InjectedFaultsSurfaceAsIoErrorsAndLeaveTheFileIntact) {
  FaultInjectingFileIo faults;
  ScopedFileIo use(faults);
  RecordFile f(dir.file("f.dta"), 4);
  Record r(4);
  r.put_text(0, 4, "GOOD");
  f.write(1, r);

  faults.fail_nth(FaultInjectingFileIo::Op::Write, 2, ENOSPC);
  Record other(4);
  other.put_text(0, 4, "NEXT");
  f.write(2, other);  // the first write after arming passes
  try {
    f.write(1, other);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, ENOSPC);
  }
  EXPECT_EQ(f.read(1).get_text(0, 4), "GOOD");

  faults.fail_nth(FaultInjectingFileIo::Op::Read, 1, EIO);
  EXPECT_THROW(f.read(1), IoError);
  EXPECT_EQ(f.read(1).get_text(0, 4), "GOOD");  // fails once only

  faults.fail_nth(FaultInjectingFileIo::Op::Open, 1, EACCES);
  EXPECT_THROW(RecordFile(dir.file("g.dta"), 4), IoError);
}

}  // namespace
}  // namespace bw
