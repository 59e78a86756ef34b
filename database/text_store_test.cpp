/*
 * Checks the paged string store through its global state. Two helpers carry the round trip: one
 * puts a string in the shared work area and has PUTTEX append it, the other splits the reference
 * with UPLPST and has GETTEX bring the characters back into the same area. Each read therefore
 * overwrites what the area held, and reading another page swaps the single page buffer, writing a
 * changed page back first. Expected offsets count on the store being empty when a test begins.
 */
#include "database/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "database/entity_records.h"
#include "database/testing/fresh_text_store.h"

namespace {

using TextStore = FreshTextStore;

struct Stored {
  std::string text;
  int32_t page = 0;
  int32_t ref = 0;
};

// The length passed is that of the text; PUTTEX takes the characters from the work area, so the
// assign has to come first.
Stored put(const std::string& text) {
  Stored s{text};
  XJTMPC.stx.assign(text);
  int32_t len = static_cast<int32_t>(text.size());
  PUTTEX(len, s.page, s.ref);
  return s;
}

std::string get(int32_t page, int32_t ref) {
  int32_t len = 0, off = 0;
  UPLPST(ref, len, off);
  GETTEX(len, page, off);
  return std::string(XJTMPC.stx.view().substr(0, static_cast<size_t>(len)));
}

TEST_F(TextStore, TextsFollowEachOtherOnTheFillPage) {
  Stored a = put("0123456789");
  EXPECT_EQ(a.page, 1);
  EXPECT_EQ(a.ref, 10);
  Stored b = put("abcde");
  EXPECT_EQ(b.page, 1);
  EXPECT_EQ(b.ref, 10 * 256 + 5);
  EXPECT_EQ(XJTEX1.fill_pointer, 15);
  EXPECT_EQ(get(a.page, a.ref), "0123456789");
  // The shorter text is read last on purpose: the ten characters of the previous read must not
  // show behind these five.
  EXPECT_EQ(get(b.page, b.ref), "abcde");
  // The work area behind the text is blank.
  EXPECT_EQ(XJTMPC.stx.view().substr(5), std::string(251, ' '));
}

TEST_F(TextStore, ATextThatWouldReachThePageEndStartsANewPage) {
  Stored first = put(std::string(1020, 'x').substr(0, 255));
  // Only the pointer moves; no characters are stored between 255 and 1019.
  XJTEX1.fill_pointer = 1020;  // as after more texts on page 1
  Stored fits = put("abc");    // 1020 + 3 = 1023: still page 1
  EXPECT_EQ(fits.page, 1);
  EXPECT_EQ(fits.ref, 1020 * 256 + 3);
  // The pointer stands at 1023 and 1023 + 4 = 1027 is not below 1024, so the text goes to offset 0
  // of page 2.
  Stored next = put("wxyz");  // 1024 would end exactly at the page end
  EXPECT_EQ(next.page, 2);
  EXPECT_EQ(next.ref, 4);
  EXPECT_EQ(XJTEX1.fill_page, 2);
  EXPECT_EQ(XJTEX1.fill_pointer, 4);
  // Page 1 was written back before page 2 took the buffer; page 2 is written
  // back when page 1 is read again.
  EXPECT_EQ(get(fits.page, fits.ref), "abc");
  EXPECT_EQ(get(first.page, first.ref), first.text);
  EXPECT_EQ(get(next.page, next.ref), "wxyz");
  // Appending while another page is loaded brings the fill page back first.
  get(first.page, first.ref);
  // Page 1 is in the buffer here; without the reload of page 2 the text would land in page 1's
  // characters.
  Stored more = put("more");
  EXPECT_EQ(more.page, 2);
  EXPECT_EQ(more.ref, 4 * 256 + 4);
  EXPECT_EQ(get(next.page, next.ref), "wxyz");
  EXPECT_EQ(get(more.page, more.ref), "more");
}

TEST_F(TextStore, ManyTextsOverManyPagesReadBackInAnyOrder) {
  std::mt19937 random(7);
  std::vector<Stored> stored;
  for (int i = 0; i < 400; ++i) {
    int32_t len = 1 + static_cast<int32_t>(random() % 255);
    std::string text;
    // The starting letter shifts with i, so a read at a slightly wrong offset does not match.
    for (int32_t c = 0; c < len; ++c) text += static_cast<char>('A' + (i + c) % 26);
    stored.push_back(put(text));
  }
  // Lengths average 128, so 400 texts need about 51,200 characters, or 50 pages.
  EXPECT_GT(XJTEX1.fill_page, 40);
  std::shuffle(stored.begin(), stored.end(), random);
  for (const Stored& s : stored) {
    int32_t len = 0, off = 0;
    UPLPST(const_cast<int32_t&>(s.ref), len, off);
    ASSERT_LE(off + len, 1023) << "a text never reaches the page end";
    ASSERT_EQ(get(s.page, s.ref), s.text) << "page " << s.page << " ref " << s.ref;
  }
}

// Each case has a count or page below 1, where GETTEX returns before it blanks the area.
TEST_F(TextStore, ReadsThatNameNothingLeaveTheWorkAreaAlone) {
  put("kept");
  XJTMPC.stx.assign("work area");
  struct Case {
    int32_t n, page, off;
  } cases[] = {{0, 1, 0}, {4, 0, 0}, {-3, 1, 0}, {4, -1, 0}};
  for (Case c : cases) {
    GETTEX(c.n, c.page, c.off);
    EXPECT_EQ(XJTMPC.stx.str(), "work area") << c.n << " " << c.page;
  }
}

TEST_F(TextStore, ReadsBeyondThePageGiveBlanks) {
  put("abc");
  int32_t n = 6, page = 1, off = 1021;
  GETTEX(n, page, off);
  EXPECT_EQ(std::string(XJTMPC.stx.view().substr(0, 6)).substr(3), "   ");
  // Page 9 was never filled, so its characters come back as zero bytes, not blanks.
  int32_t never_written = 9, count = 3, zero = 0;
  GETTEX(count, never_written, zero);
  EXPECT_EQ(std::string(XJTMPC.stx.view().substr(0, 3)), std::string(3, '\0'));
}

// Each position of the area takes the page's character at its offset where
// that lies in the page and a blank where it lies before or past it; the
// area beyond the count (at most 256) is blank.
TEST_F(TextStore, ReadsAcrossEitherEndOfThePageTakeBlanksThere) {
  put("abc");
  put(std::string(200, 'x'));
  struct Case {
    int32_t n, off;
  } cases[] = {{6, 1021}, {5, -2}, {2, -5}, {300, 900}, {3, 0}, {4, 1024}, {256, 1}};
  for (Case c : cases) {
    XJTMPC.stx.assign("work area");
    int32_t n = c.n, page = 1, off = c.off;
    GETTEX(n, page, off);
    std::string expected(256, ' ');
    // Rebuilds the result one position at a time; for 5 at -2, positions 1 and 2 stay blank and 3
    // to 5 take offsets 0 to 2.
    for (int32_t i = 1; i <= std::min(c.n, 256); ++i) {
      const int32_t at = c.off + i - 1;
      if (at >= 0 && at < kTextPageSize) expected[static_cast<size_t>(i - 1)] = XJTEX1.buffer[at];
    }
    EXPECT_EQ(std::string(XJTMPC.stx.view()), expected) << c.n << " at " << c.off;
  }
}

TEST_F(TextStore, ReferencesSplitIntoLengthAndOffset) {
  struct Case {
    // Division truncates toward zero, so -2565 gives -10 and remainder -5.
    int32_t ref, len, pos;
  } cases[] = {{2565, 5, 10}, {10, 10, 0}, {1023 * 256 + 1, 1, 1023}, {-2565, -5, -10}, {0, 0, 0}};
  for (Case c : cases) {
    int32_t len = -99, pos = -99;
    UPLPST(c.ref, len, pos);
    EXPECT_EQ(len, c.len) << c.ref;
    EXPECT_EQ(pos, c.pos) << c.ref;
  }
}

TEST_F(TextStore, ATextLongerThanTheReferenceHoldsIsCut) {
  XJTMPC.stx.assign(std::string(256, 'q'));
  int32_t len = 256, page = 0, ref = 0;
  PUTTEX(len, page, ref);
  EXPECT_EQ(ref, 255);  // offset 0, length 255: not offset 1 and length 0
  EXPECT_EQ(XJTEX1.fill_pointer, 255);
  // The sign is dropped: three characters are stored behind the 255 already there.
  int32_t negative = -3;
  XJTMPC.stx.assign("neg");
  PUTTEX(negative, page, ref);
  EXPECT_EQ(ref, 255 * 256 + 3);
}

TEST_F(TextStore, TheSymbolsStringGoesIntoItsFirstTwoWords) {
  // A text stored beforehand makes the expected offset 10 instead of 0.
  put("0123456789");
  XJTMPC.stx.assign("BLOCK");
  int32_t len = 5;
  PUTTEX1(len);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kTextPage), 1);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kTextRef), 10 * 256 + 5);
}

}  // namespace
