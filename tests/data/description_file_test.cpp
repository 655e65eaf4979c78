// Description chains: lines in order, foreign bytes kept, loops and bad links refused.
#include "data/description_file.h"

#include <gtest/gtest.h>

#include "data/io_error.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Stores one description line at a chosen record with a chosen link, so each test can lay out its
// own chain. description_lines then follows the links from a given record, where 0 means no
// further line, and returns the texts at their full 50 characters. Records are written out of
// chain order on purpose: the result must follow links, not record numbers.
void put_line(RecordFile& f, long long rec, const std::string& text, double next) {
  DescriptionLine line;
  line.text = text;
  line.next_desc = next;
  f.write(rec, encode(line));
}

TEST(DescriptionFile, LinesFollowTheChainInOrder) {
  test::TempDir dir;
  RecordFile f(dir.file("k7fdesc1.dta"), DescriptionLine::kLength);
  put_line(f, 1, "SECOND", 0);
  put_line(f, 2, "FIRST", 3);
  put_line(f, 3, "MIDDLE", 1);
  auto lines = description_lines(f, 2);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "FIRST" + std::string(45, ' '));
  EXPECT_EQ(lines[2].substr(0, 6), "SECOND");
  EXPECT_TRUE(description_lines(f, 0).empty());
}

TEST(DescriptionFile, ALoopOrALinkPastTheEndStopsWithAnError) {
  test::TempDir dir;
  RecordFile f(dir.file("k7edesc1.dta"), DescriptionLine::kLength);
  put_line(f, 1, "A", 2);
  put_line(f, 2, "B", 1);
  try {
    // Record 1 leads to 2 and 2 back to 1, so without loop detection this call would not end.
    description_lines(f, 1);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
  }
  put_line(f, 2, "B", 9);
  EXPECT_THROW(description_lines(f, 1), IoError);
  // Links are stored as doubles, so a fraction is possible and must be refused instead of being
  // cut to record 1.
  put_line(f, 2, "B", 1.5);
  EXPECT_THROW(description_lines(f, 1), IoError);
}

TEST(DescriptionFile, RewriteKeepsUnchangedBinaryBytesExactly) {
  // A link whose 56-bit mantissa has bits a double cannot hold survives a rewrite of the text.
  Record raw(DescriptionLine::kLength, 'q');
  const std::uint8_t odd_zero[8] = {1, 2, 3, 4, 5, 6, 7, 0};  // exponent 0: reads as 0
  std::copy(odd_zero, odd_zero + 8, raw.data() + 50);
  auto line = decode<DescriptionLine>(raw);
  EXPECT_EQ(line.next_desc, 0);
  line.text = "CHANGED";
  Record out = encode(line);
  EXPECT_EQ(out.get_text(0, 50), "CHANGED" + std::string(43, ' '));
  // The link still equals what the stored bytes decode to, so encode leaves those bytes alone.
  // Setting it to 4 below is what makes encode write a new value.
  EXPECT_TRUE(std::equal(odd_zero, odd_zero + 8, out.data() + 50));
  line.next_desc = 4;
  EXPECT_EQ(encode(line).get_double(50), 4.0);
}

}  // namespace
}  // namespace bw
