#include "files/record_layer.h"

#include <gtest/gtest.h>

#include <functional>

#include "files/testing/file_fixture.h"
#include "runtime/engine_channels.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/paged_store.h"

namespace {

class RecordLayer : public FileFixture {
 protected:
  // A block file opened for writing on channel 13 with the stream started.
  void start_block(const std::string& name) {
    file_ = path(name);
    ASSERT_EQ(open_channel_replacing(13, file_), 0);
    int32_t p = 0;
    UBEGIN(p);
    USETIT(p);
  }
  void write_words(int32_t n, int32_t first = 1) {
    for (int32_t i = 0; i < n; ++i) {
      int32_t w = first + i;
      VFILBF(w);
    }
  }
  void finish() {
    VFLBUF();
    ASSERT_TRUE(close_channel(13, 0));
  }
  void start_reading() {
    ASSERT_EQ(open_channel_existing(13, file_), 0);
    int32_t p = 999;
    UBEGIN(p);
  }
  int32_t word() {
    int32_t w = 0;
    VGETBF(w);
    return w;
  }
  std::string file_;
};

TEST_F(RecordLayer, OneHundredTwentyFourWordsFillOneRecord) {
  start_block("one.DF3");
  write_words(124);
  finish();
  auto recs = records(file_);
  ASSERT_EQ(recs.size(), 1u);
  for (int i = 0; i < 124; ++i) EXPECT_EQ(recs[0][i], i + 1);
  EXPECT_EQ(recs[0][124], -999);
  EXPECT_EQ(recs[0][125], -999);
  EXPECT_EQ(recs[0][126], -99999);
  EXPECT_EQ(recs[0][127], 0);
}

TEST_F(RecordLayer, OneHundredTwentyFiveWordsGiveTwoConsecutiveRecords) {
  start_block("two.DF3");
  write_words(125);
  finish();
  auto recs = records(file_);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0][123], 124);
  EXPECT_EQ(recs[0][126], 0);
  EXPECT_EQ(recs[0][127], 2);
  EXPECT_EQ(recs[1][0], 125);
  for (int i = 1; i < 126; ++i) EXPECT_EQ(recs[1][i], -999) << i;
  EXPECT_EQ(recs[1][126], -99999);
  EXPECT_EQ(recs[1][127], 0);
}

TEST_F(RecordLayer, AnEmptyFlushWritesAnEndRecord) {
  start_block("empty.DF3");
  finish();
  auto recs = records(file_);
  ASSERT_EQ(recs.size(), 1u);
  for (int i = 0; i < 126; ++i) EXPECT_EQ(recs[0][i], -999);
  EXPECT_EQ(recs[0][126], -99999);
}

TEST_F(RecordLayer, DoublesHighHalfFirstAndTextLowByteFirstRoundTrip) {
  start_block("values.DF3");
  double d = 1.0, e = -1234.5678e100;
  VFILB2(d);
  VFILB2(e);
  FixedText<8> text("ABCDefg");
  int32_t n = 2;
  CHINVL(n, text);
  finish();
  auto recs = records(file_);
  EXPECT_EQ(recs[0][0], 0x3FF00000);
  EXPECT_EQ(recs[0][1], 0);
  EXPECT_EQ(recs[0][4], 0x44434241);  // "ABCD"
  start_reading();
  double a = 0, b = 0;
  VGETB2(a);
  VGETB2(b);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, e);
  FixedText<8> back;
  INCHVL(n, back);
  EXPECT_EQ(back.str(), "ABCDefg");
}

TEST_F(RecordLayer, ReadingPastTheChainEndFailsWithRecordZeroAndThenOnlyEndWords) {
  start_block("short.DF3");
  write_words(124);
  finish();
  start_reading();
  for (int32_t i = 1; i <= 124; ++i) ASSERT_EQ(word(), i);
  messages();
  EXPECT_EQ(word(), -999);  // record 0 does not exist
  std::string shown = messages();
  EXPECT_NE(shown.find("Error reading file, record number ="), std::string::npos) << shown;
  EXPECT_NE(shown.find("       0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("short.DF3"), std::string::npos) << shown;
  EXPECT_TRUE(record_read_failed());
  // The engine goes on: every later word ends a section, without a new message.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(word(), -999);
  EXPECT_EQ(messages(), "");
  int32_t p = 999;
  USETIT(p);
  EXPECT_FALSE(record_read_failed());
}

TEST_F(RecordLayer, AChainLinkingBackwardsEndsInsteadOfLooping) {
  // Links to itself, and the most negative word, whose negation (the form
  // of a link that ends a rewritten stream) overflows.
  for (const int32_t link : {1, INT32_MIN}) {
    SCOPED_TRACE(link);
    RawRecord r{};
    for (int i = 0; i < 124; ++i) r[i] = 7;
    r[127] = link;
    std::string bytes(512, '\0');
    for (int i = 0; i < 128; ++i)
      for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<char>((static_cast<uint32_t>(r[i]) >> (8 * k)) & 0xFF);
    file_ = path("loop.DF3");
    write_bytes(file_, bytes);
    start_reading();
    for (int i = 0; i < 124; ++i) ASSERT_EQ(word(), 7);
    EXPECT_EQ(word(), -999);
    EXPECT_TRUE(record_read_failed());
    close_channel(13, 0);
  }
}

TEST_F(RecordLayer, AWriteFailureLatchesUntilAFileIsOpenedForWriting) {
  start_block("fail.DF3");
  write_words(10);
  close_channel(13, 1);  // the file goes away under the writer
  messages();
  write_words(200);
  EXPECT_NE(XJFERR.status, 0);
  std::string shown = messages();
  EXPECT_NE(shown.find("File read/write problems - operation aborted"), std::string::npos) << shown;
  EXPECT_NE(shown.find("(In VFILBF)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Error Code ="), std::string::npos) << shown;
  // Latched: nothing more is tried or reported.
  int32_t before = XJFILE.current_record;
  write_words(300);
  VFLBUF();
  EXPECT_EQ(XJFILE.current_record, before);
  EXPECT_EQ(messages(), "");
  // Starting the next block file's write clears it.
  start_block("next.DF3");
  EXPECT_EQ(XJFERR.status, 0);
  write_words(3);
  finish();
  EXPECT_EQ(records(file_).size(), 1u);
}

TEST_F(RecordLayer, TheCacheStoresLoadedRecordsAndReplaysThemWithoutMovingTheRecord) {
  start_block("cached.DF3");
  write_words(200);
  finish();
  int32_t size = 512, per_page = 8, status = 0;
  parray_create(XJBLCK.record_cache, size, per_page, status);
  ASSERT_EQ(status, 0);
  XJBLCK.block_state = 1;
  start_reading();
  for (int32_t i = 1; i <= 200; ++i) ASSERT_EQ(word(), i);
  EXPECT_EQ(XJBLCK.cache_record_no, 2);
  close_channel(13, 0);
  std::filesystem::remove(file_);  // replay needs no file
  XJBLCK.block_state = -1;
  XJBLCK.cache_record_no = 0;
  int32_t p = 999;
  USETIT(p);
  XJFILE.current_record = 77;
  for (int32_t i = 1; i <= 200; ++i) ASSERT_EQ(word(), i);
  EXPECT_EQ(XJFILE.current_record, 77);
  parray_free(XJBLCK.record_cache);
}

// A damaged block file gives no section end before its read fails; read again
// from the record cache it must fail at the same word, not run on over zero
// records (a reader waiting for its end word would never stop).
TEST_F(RecordLayer, ACacheReplayEndsWhereTheFileReadEnded) {
  struct Case {
    const char* name;
    int32_t records_in_file;  // each full of data words, none an end word
    int32_t first_link;       // link word of record 1: 0 ends the chain, 2 names a record the file lacks
  };
  for (const Case& c : {Case{"chain ends without an end word", 1, 0}, Case{"link to a missing record", 1, 2},
                        Case{"second record links back to the first", 2, 2}}) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    for (int32_t r = 1; r <= c.records_in_file; ++r) {
      RawRecord rec{};
      for (int i = 0; i < 124; ++i) rec[i] = 5;
      rec[127] = r == 1 ? c.first_link : 1;
      for (int i = 0; i < 128; ++i)
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>((static_cast<uint32_t>(rec[i]) >> (8 * k)) & 0xFF);
    }
    file_ = path("nomarker.DF3");
    write_bytes(file_, bytes);
    const int32_t words_in_chain = 124 * c.records_in_file;
    int32_t size = 512, per_page = 8, status = 0;
    parray_create(XJBLCK.record_cache, size, per_page, status);
    ASSERT_EQ(status, 0);
    XJBLCK.block_state = 1;
    XJBLCK.cache_record_no = 0;
    start_reading();
    for (int32_t i = 1; i <= words_in_chain; ++i) ASSERT_EQ(word(), 5) << i;
    messages();
    EXPECT_EQ(word(), -999);
    EXPECT_TRUE(record_read_failed());
    close_channel(13, 0);

    XJBLCK.block_state = -1;
    XJBLCK.cache_record_no = 0;
    int32_t p = 999;
    USETIT(p);
    for (int32_t i = 1; i <= words_in_chain; ++i) ASSERT_EQ(word(), 5) << i;
    EXPECT_EQ(word(), -999);
    EXPECT_TRUE(record_read_failed());
    EXPECT_NE(messages().find("Error reading file, record number ="), std::string::npos);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(word(), -999);
    parray_free(XJBLCK.record_cache);
    XJBLCK.block_state = 0;
  }
}

// Raw records are read and written at their place: each status as the
// system's answer gives it, and a record written on an open channel read
// back on it before the channel closes, beside the records around it.
TEST_F(RecordLayer, RawRecordsAreReadAndWrittenInPlaceWithTheirStatus) {
  file_ = path("raw.DF3");
  write_bytes(file_, std::string(700, '\x01'));  // one record and part of the second
  ASSERT_EQ(open_channel_existing(13, file_), 0);
  int32_t words[kRecordWords];
  int32_t mine[kRecordWords];
  for (int32_t i = 0; i < kRecordWords; ++i) mine[i] = i * 1000003 - 7;
  struct Case {
    const char* what;
    std::function<int32_t()> call;
    int32_t status;
  } cases[] = {
      {"first record", [&] { return read_file_record(13, 1, words); }, 0},
      {"the file ends inside the record", [&] { return read_file_record(13, 2, words); }, 6500},
      {"past the end", [&] { return read_file_record(13, 9, words); }, 6500},
      {"record 0", [&] { return read_file_record(13, 0, words); }, 6500},
      {"write record 0", [&] { return write_file_record(13, 0, mine); }, 6500},
      {"closed channel", [&] { return read_file_record(12, 1, words); }, 6420},
      {"write beyond the end", [&] { return write_file_record(13, 4, mine); }, 0},
      {"read it back", [&] { return read_file_record(13, 4, words); }, 0},
      {"the gap reads as zeros", [&] { return read_file_record(13, 3, words); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.status) << c.what;
  EXPECT_EQ(read_file_record(13, 4, words), 0);
  for (int32_t i = 0; i < kRecordWords; ++i) ASSERT_EQ(words[i], mine[i]) << i;
  EXPECT_EQ(read_file_record(13, 1, words), 0);
  EXPECT_EQ(words[0], 0x01010101);
  ASSERT_TRUE(close_channel(13, 0));
  auto recs = records(file_);
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[1][0], 0x01010101);  // the second record's old bytes kept, the rest zeros
  EXPECT_EQ(recs[1][46], 0x01010101);
  EXPECT_EQ(recs[1][47], 0);
  for (int32_t i = 0; i < kRecordWords; ++i) ASSERT_EQ(recs[3][i], mine[i]) << i;

  // A full disk and a file open for reading only.
  if (open_channel_existing(13, "/dev/full") == 0) {
    EXPECT_EQ(write_file_record(13, 1, mine), 6422);
    close_channel(13, 0);
  }
  ASSERT_NE(engine_channel_open(13, file_, "rb"), nullptr);
  EXPECT_EQ(write_file_record(13, 1, mine), 6420);
  EXPECT_EQ(read_file_record(13, 4, words), 0);
  EXPECT_EQ(words[5], mine[5]);
  close_channel(13, 0);
}

TEST_F(RecordLayer, ShowErrNamesTheStatus) {
  struct Case {
    int32_t status;
    const char* text;
  } cases[] = {{6422, "No Space Left on Device"}, {6414, "Access Not Allowed"}, {6500, "Error 6500"}};
  for (auto& c : cases) {
    reset_fake_dialogs();
    SHOW_ERR(c.status);
    std::string shown;
    for (auto& call : g_fake_dialogs.calls) shown += call;
    EXPECT_NE(shown.find(c.text), std::string::npos) << c.status << shown;
  }
  reset_fake_dialogs();
  int32_t other = 17;
  SHOW_ERR(other);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
}

}  // namespace
