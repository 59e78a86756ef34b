/*
 * Checks the paged reader against real files: a test fills a temporary file with known bytes,
 * opens it, reads or seeks, and compares what comes back with those bytes. The fixture makes a
 * fresh file before a test and removes it afterwards. Several inputs are sized around the
 * 8192-byte page, so that page changes, replacement and the end of the file are met at known
 * offsets.
 */
#include "dwgkit/paged_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace dwgkit {
namespace {

class PagedFileTest : public ::testing::Test {
 protected:
  std::string path_;
  void SetUp() override {
    // mkstemp writes the chosen name over the X's, so this must be a writable array.
    char name[] = "/tmp/vt_paged_XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    path_ = name;
  }
  void TearDown() override { std::remove(path_.c_str()); }
  // The stream closes on return, so the bytes are in the file before paged_open takes its length.
  void write(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string pattern(size_t n) {
    std::string s(n, 0);
    // The i / 8192 term helps tell pages apart: offset 5 holds 'j' on page 0 (35 % 26 = 9) but 'y'
    // on page 1 (57380 % 26 = 24), so a byte from the wrong page shows.
    for (size_t i = 0; i < n; ++i) s[i] = char('a' + (i * 7 + i / 8192) % 26);
    return s;
  }
};

TEST_F(PagedFileTest, EmptyOrMissingFileGivesNull) {
  write("");
  EXPECT_EQ(paged_open(path_), nullptr);
  EXPECT_EQ(paged_open(path_ + ".missing"), nullptr);
}

TEST_F(PagedFileTest, ExactPageReadsToEndThenSetsEof) {
  std::string data = pattern(8192);
  write(data);
  paged_file* f = paged_open(path_);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(paged_length(f), 8192);
  for (size_t i = 0; i < 8192; ++i) {
    ASSERT_EQ(paged_getc(f), static_cast<unsigned char>(data[i])) << i;
    ASSERT_FALSE(paged_eof(f));
  }
  // The page is full, so its length does not show that it is the last; this call fetches the page
  // at 8192, gets no bytes and only then sets the flag.
  EXPECT_EQ(paged_getc(f), 0);
  EXPECT_TRUE(paged_eof(f));
  EXPECT_EQ(paged_close(f), 0);
}

TEST_F(PagedFileTest, SeekBackIntoHeldPageAndLeastRecentlyUsedReplacement) {
  std::string data = pattern(9 * 8192 + 100);
  write(data);
  paged_file* f = paged_open(path_);
  ASSERT_NE(f, nullptr);
  // Visit pages 0..7 (8 slots), then page 0 again, then page 8: page 1 is
  // the least recently used and is the one replaced.
  for (int p = 0; p < 8; ++p) {
    paged_seek(f, p * 8192 + 5, 0);
    EXPECT_EQ(paged_getc(f), static_cast<unsigned char>(data[p * 8192 + 5]));
  }
  // Coming back from page 7 stamps page 0 anew, which leaves page 1 with the oldest stamp.
  paged_seek(f, 17, 0);
  EXPECT_EQ(paged_getc(f), static_cast<unsigned char>(data[17]));
  paged_seek(f, 8 * 8192 + 3, 0);
  EXPECT_EQ(paged_getc(f), static_cast<unsigned char>(data[8 * 8192 + 3]));
  bool page1_held = false, page0_held = false;
  for (const paged_slot& s : f->slots) {
    page1_held |= s.page_start == 8192;
    page0_held |= s.page_start == 0;
  }
  EXPECT_FALSE(page1_held);
  EXPECT_TRUE(page0_held);
  // A page still held is not read again: the handle's position stays put.
  int64_t end = f->file_end_position;
  paged_seek(f, 2 * 8192 + 1, 0);
  EXPECT_EQ(paged_getc(f), static_cast<unsigned char>(data[2 * 8192 + 1]));
  EXPECT_EQ(f->file_end_position, end);
  paged_seek(f, -2, 1);
  EXPECT_EQ(paged_tell(f), 2 * 8192);
  EXPECT_EQ(paged_getc(f), static_cast<unsigned char>(data[2 * 8192]));
  paged_close(f);
}

TEST_F(PagedFileTest, GetsHandlesLineEnds) {
  write("abc\r\ndef\nghi\n\rjkl\rmno");
  paged_file* f = paged_open(path_);
  ASSERT_NE(f, nullptr);
  char buf[64];
  // Of a two-byte line end the first byte is kept and the second swallowed. After "def\n" the byte
  // read ahead is 'g', which has to be put back.
  const char* expected[] = {"abc\r", "def\n", "ghi\n", "jkl\r", "mno"};
  for (const char* e : expected) {
    ASSERT_NE(paged_gets(buf, sizeof buf, f), nullptr) << e;
    EXPECT_STREQ(buf, e);
  }
  EXPECT_EQ(paged_gets(buf, sizeof buf, f), nullptr);
  EXPECT_EQ(paged_gets(buf, 0, f), nullptr);
  paged_close(f);
}

TEST_F(PagedFileTest, GetsCutsLongLinesAndKeepsTheRest) {
  write("abcdefgh\nxy\r\n");
  paged_file* f = paged_open(path_);
  ASSERT_NE(f, nullptr);
  // Room for four bytes and the NUL: "efgh" fills it just before the line feed, so the next call
  // delivers that line feed alone.
  char buf[5];
  ASSERT_NE(paged_gets(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "abcd");
  ASSERT_NE(paged_gets(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "efgh");
  ASSERT_NE(paged_gets(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "\n");
  ASSERT_NE(paged_gets(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "xy\r");
  EXPECT_EQ(paged_gets(buf, sizeof buf, f), nullptr);
  paged_close(f);
}

TEST_F(PagedFileTest, ReadAcrossPagesAndPastTheEnd) {
  std::string data = pattern(20000);
  write(data);
  paged_file* f = paged_open(path_);
  ASSERT_NE(f, nullptr);
  // The read takes 192 bytes from page 0, 8192 from page 1 and 1616 from page 2, ending at 18000.
  paged_seek(f, 8000, 0);
  std::string got(10000, '?');
  EXPECT_EQ(paged_read(got.data(), 100, 100, f), 100u);
  EXPECT_EQ(got, data.substr(8000, 10000));
  EXPECT_FALSE(paged_eof(f));
  std::string rest(5000, '?');
  EXPECT_EQ(paged_read(rest.data(), 1, 5000, f), 5000u);
  EXPECT_TRUE(paged_eof(f));
  EXPECT_EQ(rest.substr(0, 2000), data.substr(18000));
  EXPECT_EQ(rest[2000], 0);  // the part past the end reads as zeros
  paged_seek(f, 0, 0);
  EXPECT_FALSE(paged_eof(f));
  EXPECT_EQ(paged_getc(f), static_cast<unsigned char>(data[0]));
  paged_ungetc(data[0], f);
  EXPECT_EQ(paged_tell(f), 0);
  paged_close(f);
}

}  // namespace
}  // namespace dwgkit
