// bwdata dump and load: byte-identical round trips, defaults, header counts and refusals.
#include "tools/dump_load.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/file_io.h"
#include "data/io_error.h"
#include "data/record_file.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Drives dump_file and load_file on temporary files, with the record layout picked by family name,
// and compares results as raw bytes. Many tests turn JSON lines into a file through load_text and
// look at fixed offsets; the round trip puts dump_text in front of that. Refused input and
// injected write failures are judged by reading the file again afterwards. Two tests start the
// bwdata program itself, for its peak memory and for its exit status and error text.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// a caller opens it again.
void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Deterministic bytes of every value: foreign text, non-canonical numbers, control codes.
std::string noise(std::size_t n, std::uint32_t seed) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned 32-bit arithmetic wraps around, so a seed gives the same bytes on every platform.
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    out += static_cast<char>(seed >> 24);
  }
  return out;
}

std::string dump_text(const Family& f, const std::string& path) {
  std::ostringstream out, err;
  // A dump that returns false is a test failure, reported with whatever it wrote to err; the text
  // is still returned for the caller to compare.
  EXPECT_TRUE(dump_file(f, path, out, err)) << err.str();
  return out.str();
}

// A LoadError or IoError passes straight through to the caller, which the refusal and failure
// tests rely on.
void load_text(const Family& f, const std::string& path, const std::string& lines) {
  std::istringstream in(lines);
  load_file(f, path, in);
}

const Family& family(const std::string& name) {
  const Family* f = find_family(name);
  EXPECT_NE(f, nullptr) << name;
  return *f;
}

TEST(DumpLoad, EveryFamilyRoundTripsByteForByte) {
  std::uint32_t seed = 7;
  for (const auto& name : family_names()) {
    SCOPED_TRACE(name);
    const Family& f = family(name);
    test::TempDir dir;
    std::string original = dir.file("original"), copy = dir.file("copy");
    // Three records of noise, and a realistic file: spaces with a few bytes set.
    std::size_t length = f.header == HeaderKind::WholeFile ? 11 : static_cast<std::size_t>(f.data.length) * 3;
    // Whole-file families have no record length to multiply, so they get 11 bytes. Braced
    // initialisers are evaluated left to right, so the seeds are handed out in a fixed order: 7
    // and 8 to the first family, 9 and 10 to the second. The middle file is spaces throughout.
    for (const std::string& bytes : {noise(length, seed++), std::string(length, ' ') + "", noise(length, seed++)}) {
      write_bytes(original, bytes);
      std::string lines = dump_text(f, original);
      // The copy must not exist before the load, or bytes left by the previous pass could hide
      // something the load failed to write.
      std::remove(copy.c_str());
      load_text(f, copy, lines);
      EXPECT_EQ(read_bytes(copy), bytes);
    }
  }
}

TEST(DumpLoad, TextIsTrimmedAndForeignBytesBecomeTheirCodePoints) {
  test::TempDir dir;
  // The record is 58 bytes: 50 of text, then an 8-byte number at offset 50.
  RecordFile file(dir.file("k7fdesc1.dta"), 58);
  Record r(58);
  r.put_text(0, 50, "CONF\x82RENCE");
  r.put_double(50, 2);
  file.write(1, r);
  // Byte 82 hex comes out as code point U+0082, which UTF-8 writes as the two bytes C2 82. The
  // text stops after its last letter although the field is 50 wide.
  EXPECT_EQ(dump_text(family("fee-desc"), file.path()), "{\"rec\":1,\"text\":\"CONF\xC2\x82RENCE\",\"next_desc\":2}\n");
}

TEST(DumpLoad, MissingFieldsTakeTheDefaultsAndTheHeaderCountFollows) {
  test::TempDir dir;
  std::string clients = dir.file("k7client.dta");
  load_text(family("client"), clients, "{\"client_no\":1001,\"name\":\"ADAMS\"}\n");
  std::string bytes = read_bytes(clients);
  ASSERT_EQ(bytes.size(), 710u);
  EXPECT_EQ(bytes.substr(8, 5), "ADAMS");
  EXPECT_EQ(bytes.substr(402, 1), "1");        // rate_code
  EXPECT_EQ(bytes.substr(411, 9), "001001001");  // the three timekeepers
  EXPECT_EQ(bytes.substr(578, 6), "UPDATE");
  // The default of this number is eight zero bytes, not eight spaces, so the two kinds of empty
  // must not be mixed up.
  EXPECT_EQ(bytes.substr(584, 8), std::string(8, '\0'));  // number_next 0

  std::string ledger = dir.file("k7ledger.dta");
  // Neither line names a record. Record 1 is the header, so the entries land in records 2 and 3.
  load_text(family("ledger"), ledger,
            "{\"client_no\":1001,\"entry_date\":\"013126\",\"fees_billed\":50000}\n"
            "{\"client_no\":1001,\"entry_type\":\"R\",\"payment_amount\":20000}\n");
  bytes = read_bytes(ledger);
  // One header and two entries: 3 * 234 = 702 bytes.
  ASSERT_EQ(bytes.size(), 3u * 234);
  // The count is written as text, right-aligned in 8 characters; the rest of the header record is
  // spaces.
  EXPECT_EQ(bytes.substr(0, 8), "       2");
  EXPECT_EQ(bytes.substr(8, 226), std::string(226, ' '));
  // Offset 234 starts record 2. Its 17 characters are P, the given date 013126, then 0000 and
  // MMDDYY, which the line did not supply and the blank entry did.
  EXPECT_EQ(bytes.substr(234 + 8, 17), "P013126" "0000" "MMDDYY");  // the blank entry's texts
  // 468 is 2 * 234, the start of record 3, whose line gave the R.
  EXPECT_EQ(bytes[468 + 33], 'R');
  std::string lines = dump_text(family("ledger"), ledger);
  EXPECT_NE(lines.find("{\"rec\":1,\"count\":2}\n"), std::string::npos);
  EXPECT_NE(lines.find("\"entry_type\":\"R\""), std::string::npos);
  EXPECT_NE(lines.find("\"payment_amount\":20000"), std::string::npos);

  // A later load without a header line raises the count only as far as needed.
  load_text(family("ledger"), ledger, "{\"rec\":3,\"client_no\":1002}\n");
  // Record 3 is the second entry, so the count of 2 already covers it.
  EXPECT_EQ(read_bytes(ledger).substr(0, 8), "       2");
  load_text(family("ledger"), ledger, "{\"rec\":5,\"client_no\":1002}\n");
  bytes = read_bytes(ledger);
  // Record 5 is the fourth entry, so the count rises from 2 to 4 although only one line was
  // loaded.
  EXPECT_EQ(bytes.substr(0, 8), "       4");
  EXPECT_EQ(bytes.size(), 5u * 234);
  // Record 4 starts at 3 * 234 = 702. No line gave it a date, so MMDDYY stands where record 2 has
  // 013126.
  EXPECT_EQ(bytes.substr(3 * 234 + 8, 7), "PMMDDYY");  // record 4 was filled with a blank entry
}

TEST(DumpLoad, AnIndexHeaderCountsTheEntriesGiven) {
  test::TempDir dir;
  std::string key = dir.file("k7name.key");
  load_text(family("name-key"), key, "{\"rec\":2,\"key\":[\"ADAMS\",\"BAKER\",\"CLARK\"],\"record\":[1,2,3]}\n");
  std::string bytes = read_bytes(key);
  // A header of 256 bytes and one index record of 256.
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_EQ(bytes.substr(0, 256), "       3" + std::string(248, ' '));
  // Each slot takes 16 bytes, the key in 8 and its record number in 8, so the second slot starts
  // 16 bytes into the record and its number at 24.
  EXPECT_EQ(bytes.substr(256 + 16, 8), "BAKER   ");
  // The length is passed explicitly because the expected bytes begin with zeros, where a plain C
  // string would end.
  EXPECT_EQ(bytes.substr(256 + 24, 8), std::string("\0\0\0\0\0\0\0\x82", 8));

  // A header line without its entry count still gets the count of the entries given.
  key = dir.file("k7client.key");
  // The second line has no record number and follows the first, so it becomes record 2, the first
  // one after the header.
  load_text(family("client-key"), key, "{\"rec\":1,\"client_count\":3}\n{\"key\":[1001,1002,2001],\"record\":[1,2,3]}\n");
  bytes = read_bytes(key);
  // Seven counts of 8 characters make 56, and 8 spaces fill up the 64 compared.
  EXPECT_EQ(bytes.substr(0, 64), "       3       3       0       0       0       0       0" + std::string(8, ' '));
  // Three slots of 16 bytes end at 48, so this is the key of the fourth slot.
  EXPECT_EQ(bytes.substr(256 + 48, 8), std::string(8, ' '));  // a slot not given stays spaces
}

TEST(DumpLoad, RefusedLinesNameTheirLineAndLeaveTheFileAlone) {
  struct Case {
    std::string lines, message;
  };
  const Case cases[] = {
      {"{\"text\":\"A\"}\n{\"text\":\"B\",\"colour\":1}\n", "line 2: unknown field \"colour\""},
      {"{\"text\":\"A\"}\n\n{\"text\":\"B\"\n", "line 3: not valid JSON"},
      {"[1,2]\n", "line 1: expects a JSON object"},
      {"{\"text\":\"" + std::string(51, 'X') + "\"}\n", "line 1: field \"text\" is longer than its 50 characters"},
      {"{\"text\":7}\n", "line 1: field \"text\" expects text"},
      {"{\"text\":\"\xE2\x82\xAC\"}\n", "line 1: field \"text\" holds a character that is not one byte"},
      {"{\"next_desc\":\"zz\"}\n", "line 1: field \"next_desc\" expects a number or 16 hex digits"},
      {"{\"next_desc\":1e300}\n", "line 1: field \"next_desc\" holds a value the binary layout cannot store"},
      {"{\"text\":\"A\"}\n{\"next_desc\":1e400}\n", "line 2: holds a number too large to read"},
      {"{\"raw\":{\"3\":\"00\"}}\n", "line 1: \"raw\": no unnamed bytes start at offset 3"},
      {"{\"rec\":0}\n", "line 1: \"rec\" expects a record number from 1 to 9999999"},
      {"{\"rec\":1e300}\n", "line 1: \"rec\" expects a record number from 1 to 9999999"},
      {"{\"rec\":1}\n{\"rec\":1}\n", "line 2: record 1 is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    test::TempDir dir;
    std::string path = dir.file("k7edesc1.dta");
    // One whole record of Q, so a single byte written before the refusal would show in the
    // comparison at the end.
    write_bytes(path, std::string(58, 'Q'));
    try {
      load_text(family("exp-desc"), path, c.lines);
      ADD_FAILURE() << "not refused";
    } catch (const LoadError& e) {
      // Only the beginning is compared, so a row may give just the fixed part of a message that
      // goes on with details.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
    }
    EXPECT_EQ(read_bytes(path), std::string(58, 'Q'));
  }
}

TEST(DumpLoad, AWholeFileGivenTwiceIsRefused) {
  test::TempDir dir;
  const std::string path = dir.file("bwtkpr.dta");
  write_bytes(path, "2");
  try {
    // The first line names no record and takes record 1, so the explicit 1 on the second line
    // repeats it.
    load_text(family("tkpr"), path, "{\"value\":\"3\"}\n{\"rec\":1,\"value\":\"4\"}\n");
    ADD_FAILURE() << "not refused";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "line 2: record 1 is given twice");
  }
  EXPECT_EQ(read_bytes(path), "2");
}

// Each case is loaded once to count its writes, then once more for every write, with that one
// failing. Every pass starts from a new folder, so one failure cannot affect the next.
TEST(DumpLoad, ALoadThatFailsPartWayCreatesAndChangesNothing) {
  // A changed record, a record added far past the end (the records between written blank),
  // into a file that is there and into one that is not; and a file that is one record.
  using Op = FaultInjectingFileIo::Op;
  struct Case {
    const char* family;
    std::string before;  // "" : no file
    std::string lines;
    Op writes;  // records written at an offset, or a whole file in sequence
  };
  // The ledger starts with records 1 to 3, so loading record 900 also writes 4 to 899 as blanks,
  // and the failure can strike among those too.
  const Case cases[] = {
      {"ledger", "       2" + std::string(226, ' ') + noise(2 * 234, 3),
       "{\"rec\":2,\"client_no\":1001}\n{\"rec\":900,\"client_no\":1002}\n", Op::Write},
      {"pymalc", "", "{\"rec\":5000,\"alloc_next\":0}\n", Op::Write},
      {"tkpr", "2", "{\"value\":\"3\"}\n", Op::SequentialWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const Family& f = family(c.family);
    int writes = 0;
    {
      test::TempDir dir;
      if (!c.before.empty()) write_bytes(dir.file(f.file), c.before);
      // No failure is set here, so the load runs to its end and the object only counts.
      FaultInjectingFileIo counter;
      ScopedFileIo seam(counter);
      load_text(f, dir.file(f.file), c.lines);
      writes = counter.count(c.writes);
    }
    // With a count of zero the loop below would test nothing and still pass.
    ASSERT_GT(writes, 0);
    for (int n = 1; n <= writes; ++n) {
      test::TempDir dir;
      const std::string path = dir.file(f.file);
      if (!c.before.empty()) write_bytes(path, c.before);
      {
        // The inner block ends the seam before the folder is examined, so the checks run without
        // the fault in place.
        FaultInjectingFileIo faults;
        ScopedFileIo seam(faults);
        faults.fail_nth(c.writes, n, ENOSPC);
        EXPECT_THROW(load_text(f, path, c.lines), IoError) << "write " << n;
      }
      if (c.before.empty())
        EXPECT_FALSE(std::filesystem::exists(path)) << "write " << n;
      else
        EXPECT_TRUE(read_bytes(path) == c.before) << "write " << n << ": the file changed";
      // The listing must be empty, or hold just the original file; a temporary file left behind by
      // the failed load would make it longer.
      EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(dir.path()), {}),
                std::vector<std::filesystem::path>(c.before.empty() ? 0 : 1, path))
          << "write " << n << ": nothing else is left in the folder";
    }
  }
}

// The peak memory (KiB) of `bwdata load pymalc` writing record `rec` into a new file.
long peak_of_loading_record(const test::TempDir& dir, long long rec) {
  const std::string input = dir.file("line.json"), path = dir.file("k7pymalc.dta");
  write_bytes(input, "{\"rec\":" + std::to_string(rec) + "}\n");
  // A file left by an earlier call would spoil both the size check and the measurement, since the
  // load would then not start from nothing.
  std::filesystem::remove(path);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child leaves through _exit when something goes wrong, so it does not run the test
    // program's own exit handlers; codes 100 and 101 tell a failed redirect from a failed start.
    if (!std::freopen(input.c_str(), "r", stdin)) ::_exit(100);
    ::execl(BW_BIN_DIR "/bwdata", "bwdata", "load", "pymalc", path.c_str(), static_cast<char*>(nullptr));
    ::_exit(101);
  }
  int status = 0;
  // wait4 reports the usage of this one child, so neither the test process nor earlier children
  // are counted in the peak.
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rec;
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(rec) * 19) << rec;
  return usage.ru_maxrss;
}

TEST(DumpLoad, ARecordFarPastTheEndIsLoadedInLittleMemory) {
  // Two million allocation records of 19 bytes before it: they are written blank as they
  // come, not gathered first, so the load takes hardly more than one of a single record.
  test::TempDir dir;
  const long alone = peak_of_loading_record(dir, 2), far = peak_of_loading_record(dir, 2000000);
  // The far file is 2000000 * 19 = 38000000 bytes, about 36 MiB. Gathering it in memory first
  // would break the 16 MiB limit.
  EXPECT_LT(far - alone, 16 * 1024) << "peak memory in KiB: " << alone << " and " << far;
}

TEST(DumpLoad, AWholeFileTooLargeToDumpIsRefused) {
  test::TempDir dir;
  const std::string path = dir.file("bwtkpr.dta");
  std::ofstream(path) << "3";
  // Extending the file sets its length without writing 4 GiB of data from the test.
  std::filesystem::resize_file(path, (4ull << 30) + 16);
  std::ostringstream out, err;
  try {
    dump_file(*find_family("tkpr"), path, out, err);
    ADD_FAILURE() << "dumped";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, EFBIG) << e.what();
  }
  // The refusal has to come before the first byte of output, so a caller is not left with part of
  // a dump.
  EXPECT_EQ(out.str(), "");
}

TEST(DumpLoad, TheProgramReportsARefusalWithItsLineAndFails) {
  test::TempDir dir;
  std::string input = dir.file("in.json"), err = dir.file("err.txt");
  write_bytes(input, "{\"text\":\"A\"}\n{\"text\":\"B\",\"colour\":1}\n");
  std::string cmd = std::string(BW_BIN_DIR) + "/bwdata load fee-desc " + dir.file("k7fdesc1.dta") + " < " + input +
                    " 2> " + err;
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code, so the code is taken out with
  // WEXITSTATUS.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_bytes(err), "bwdata: line 2: unknown field \"colour\"\n");
}

}  // namespace
}  // namespace bw
