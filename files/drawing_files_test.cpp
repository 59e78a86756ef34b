/*
 * Checks drawing files on disk record by record, and the search for files in the work, current and
 * program folders. The first fixture writes sub-drawings through USEGNM and the record layer,
 * closes the file, and then looks at the raw records or reads back through UDFNM2. Records and
 * words count from 0 in recs, so recs[1][112] is word 113 of record 2, which is word 241 of the
 * first index pair. The second fixture places files in folders and checks the state returned and
 * the names and folders left in XJPAWD.
 */
#include "files/drawing_files.h"

#include <gtest/gtest.h>

#include "files/record_layer.h"
#include "files/testing/file_fixture.h"
#include "runtime/engine_channels.h"

namespace {

class DrawingFiles : public FileFixture {
 protected:
  // Creates a new drawing file (its index written) and leaves it open.
  void create(const std::string& name) {
    // Mode 2 writes the slot table as it stands, so entries from an earlier test must go first.
    INIT_NEW_DTA();
    FixedText<256> file(path(name));
    int32_t mode = 2, ierr = 0;
    XJFILE.update_context = 1;
    UOFILE(file, mode, ierr);
    XJFILE.update_context = 0;
    ASSERT_EQ(ierr, 0);
  }
  void open_for_writing(const std::string& name) {
    FixedText<256> file(path(name));
    int32_t mode = 1, ierr = 0;
    // The context is 1 just for the open. Once it is back to 0 it differs from the stored open
    // context, so a read with the file still open would open it again.
    XJFILE.update_context = 1;
    UOFILE(file, mode, ierr);
    XJFILE.update_context = 0;
    ASSERT_EQ(ierr, 0);
  }
  // Writes a sub-drawing of n words (k, k+1, ...) under name.
  int32_t write_sub(const std::string& name, int32_t n, int32_t k = 1) {
    FixedText<8> sub(name);
    int32_t ierr = 0;
    USEGNM(sub, ierr);
    if (ierr != 0) return ierr;
    // Taken before the words go out, because the current record moves on as records fill.
    int32_t first = XJFILE.current_record;
    int32_t p = 0;
    USETIT(p);
    for (int32_t i = 0; i < n; ++i) {
      int32_t w = k + i;
      UFILBF(w);
    }
    UFLBUF();
    // Negated so that success is below 0 and cannot be mistaken for an ierr of 1.
    return -first;
  }
  void close(int32_t flag) { UCFILE(flag); }
  // Reads sub-drawing name of file and returns its first n words.
  std::vector<int32_t> read_sub(const std::string& file_name, const std::string& name, int32_t n,
                                int32_t* ierr_out = nullptr) {
    FixedText<256> file(path(file_name));
    FixedText<8> sub(name);
    int32_t words[2] = {0, 0};
    // A scratch table lets PUT_SUB_NAME pack the name into the two words that UDFNM2 compares with
    // the index.
    int32_t slot = 1;
    int32_t tables[4][240] = {};
    PUT_SUB_NAME(slot, sub, tables);
    words[0] = tables[1][0];
    words[1] = tables[2][0];
    int32_t ierr = 0;
    UDFNM2(file, words, ierr);
    if (ierr_out) *ierr_out = ierr;
    std::vector<int32_t> out;
    if (ierr != 0) return out;
    // A read starts from word position 999, a write from 0.
    int32_t p = 999;
    USETIT(p);
    for (int32_t i = 0; i < n; ++i) {
      int32_t w = 0;
      UGETBF(w);
      out.push_back(w);
    }
    return out;
  }
};

TEST_F(DrawingFiles, ANewFileHasAnEmptyIndexAndItsFirstSubdrawingAtRecordNine) {
  create("new.DTA");
  // Flag 0 is enough here, since opening in mode 2 has already written the index.
  int32_t zero = 0;
  close(zero);
  auto recs = records(path("new.DTA"));
  ASSERT_EQ(recs.size(), 8u);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(recs[0][i], 0);
  EXPECT_EQ(recs[1][112], 9);  // word 241
  EXPECT_EQ(recs[1][113], 0);  // word 242
  open_for_writing("new.DTA");
  EXPECT_EQ(write_sub("PLAN", 5), -9);
  int32_t flag = 1;
  close(flag);
  recs = records(path("new.DTA"));
  ASSERT_EQ(recs.size(), 9u);
  EXPECT_EQ(recs[0][0], 9);
  // The five words and the end word fit in record 9, yet the last record is 10, where the next new
  // chain would start.
  EXPECT_EQ(recs[1][112], 10);
  EXPECT_EQ(recs[1][113], 1);
  // Records 3 and 5 begin the tables of the first and second name word.
  EXPECT_EQ(recs[2][0], 0x4E414C50);  // "PLAN"
  EXPECT_EQ(recs[4][0], 0x20202020);  // four blanks
  // The sixth word read is the section end that follows the data.
  EXPECT_EQ(read_sub("new.DTA", "PLAN", 6), (std::vector<int32_t>{1, 2, 3, 4, 5, -999}));
}

TEST_F(DrawingFiles, AnExistingNameReusesItsChainAndANewNameTakesTheFirstFreeSlot) {
  create("reuse.DTA");
  // With 124 data words to a record, 300 words and the end word take three records, so B starts at
  // 12.
  EXPECT_EQ(write_sub("A", 300), -9);   // records 9, 10, 11
  EXPECT_EQ(write_sub("B", 10), -12);
  EXPECT_EQ(write_sub("a", 10), -13);   // letter case counts
  EXPECT_EQ(XJFNAM.current_slot, 3);
  int32_t flag = 1;
  close(flag);
  open_for_writing("reuse.DTA");
  EXPECT_EQ(write_sub("A", 10, 1000), -9);  // shorter: record 9 only
  close(flag);
  auto recs = records(path("reuse.DTA"));
  EXPECT_EQ(recs[8][127], -10);  // the old chain went on at record 10
  // The chains at 9-11, 12 and 13 had moved it to 14, and the shorter rewrite allocates nothing.
  EXPECT_EQ(recs[1][112], 14);   // last record unchanged
  EXPECT_EQ(read_sub("reuse.DTA", "A", 11).back(), -999);
  EXPECT_EQ(read_sub("reuse.DTA", "A", 1)[0], 1000);
  EXPECT_EQ(read_sub("reuse.DTA", "a", 1)[0], 1);
  EXPECT_EQ(read_sub("reuse.DTA", "B", 1)[0], 1);
}

TEST_F(DrawingFiles, ARewriteLongerThanTheOldChainFollowsItThenAppends) {
  create("grow.DTA");
  write_sub("A", 130);  // records 9, 10
  write_sub("B", 5);    // record 12 (11 is the gap the flush left)
  // 401 words with the end word need four records, two more than the old chain has, so the rewrite
  // must go on beyond B without touching it.
  write_sub("A", 400);  // 9, 10, then 13, 14 at the end
  int32_t flag = 1;
  close(flag);
  auto words = read_sub("grow.DTA", "A", 401);
  for (int32_t i = 0; i < 400; ++i) ASSERT_EQ(words[i], i + 1) << i;
  EXPECT_EQ(words[400], -999);
  EXPECT_EQ(read_sub("grow.DTA", "B", 5), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(DrawingFiles, FullFileAcceptsNoNewName) {
  create("full.DTA");
  for (int32_t i = 1; i <= 240; ++i) ASSERT_LT(write_sub("S" + std::to_string(i), 1), 0) << i;
  FixedText<8> extra("EXTRA");
  int32_t ierr = 0;
  USEGNM(extra, ierr);
  EXPECT_EQ(ierr, 1);
  // USEGNM finds the name among the slots in use and never needs a free one.
  EXPECT_LT(write_sub("S17", 3), 0);  // an existing name is still written
}

TEST_F(DrawingFiles, ClosingWithoutTheIndexLeavesTheIndexOnDisk) {
  create("keep.DTA");
  write_sub("A", 3);
  int32_t flag = 1;
  close(flag);
  auto before = records(path("keep.DTA"));
  open_for_writing("keep.DTA");
  write_sub("B", 3);
  // With flag 0 the words of B reach the file but its slot does not, so the read below opens the
  // old index and cannot find B.
  int32_t no_index = 0;
  close(no_index);
  auto after = records(path("keep.DTA"));
  for (int r = 0; r < 8; ++r) EXPECT_EQ(after[r], before[r]) << r;
  int32_t ierr = 0;
  read_sub("keep.DTA", "B", 1, &ierr);
  EXPECT_EQ(ierr, 1);
}

TEST_F(DrawingFiles, RewritingTheIndexKeepsTheExtraWordsOfRecordsThreeAndFour) {
  create("extra.DTA");
  int32_t flag = 1;
  close(flag);
  // Words 241-256 of every pair set on disk.
  auto recs = records(path("extra.DTA"));
  std::string bytes;
  for (int r = 0; r < 8; ++r) {
    // Odd r is the second record of a pair. The first pair thus gets 212 as last record and 213 as
    // slot count; both pass the index check, so the chain of A starts at record 212.
    if (r % 2 == 1)
      for (int i = 112; i < 128; ++i) recs[r][i] = r * 100 + i;
    for (int i = 0; i < 128; ++i)
      for (int k = 0; k < 4; ++k) bytes += static_cast<char>((static_cast<uint32_t>(recs[r][i]) >> (8 * k)) & 0xFF);
  }
  write_bytes(path("extra.DTA"), bytes);
  open_for_writing("extra.DTA");
  write_sub("A", 2);
  close(flag);
  recs = records(path("extra.DTA"));
  for (int i = 112; i < 128; ++i) {
    // Only the second pair is read back before it is rewritten; the tails of the third and fourth
    // are zeroed.
    EXPECT_EQ(recs[3][i], 300 + i);
    EXPECT_EQ(recs[5][i], 0);
    EXPECT_EQ(recs[7][i], 0);
  }
}

TEST_F(DrawingFiles, ReadingLooksOnlyAtSlotsUpToTheSlotCount) {
  create("count.DTA");
  write_sub("A", 2);
  write_sub("B", 2);
  // B sits in slot 2 with a valid chain, but the index now says that one slot is used.
  XJFILE.slot_count = 1;
  int32_t flag = 1;
  close(flag);
  messages();
  int32_t ierr = 0;
  read_sub("count.DTA", "B", 1, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_NE(messages().find("Drawing not found:-"), std::string::npos);
}

TEST_F(DrawingFiles, AFailedWriteIntoAnExistingFileLeavesItAsItWas) {
  create("safe.DTA");
  write_sub("A", 3);
  int32_t flag = 1;
  close(flag);
  auto before = records(path("safe.DTA"));
  open_for_writing("safe.DTA");
  write_sub("B", 3);
  // Set by hand after the words went out. UCFILE then drops the copy, and the file itself was
  // never written to.
  XJFERR.status = 6422;  // the disk filled up during the write
  close(flag);
  EXPECT_EQ(records(path("safe.DTA")), before);
  // The copy is made in the same folder, so one left over would be counted here.
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(folder_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no copy left behind
}

TEST_F(DrawingFiles, ADamagedIndexIsHeldToTheSlotTable) {
  create("bad.DTA");
  write_sub("A", 2);
  int32_t flag = 1;
  close(flag);
  auto recs = records(path("bad.DTA"));
  recs[1][113] = 100000;  // slot count
  recs[0][1] = 3;         // slot 2 starts inside the index
  recs[1][112] = -5;      // last record
  std::string bytes;
  for (auto& r : recs)
    for (int i = 0; i < 128; ++i)
      for (int k = 0; k < 4; ++k) bytes += static_cast<char>((static_cast<uint32_t>(r[i]) >> (8 * k)) & 0xFF);
  write_bytes(path("bad.DTA"), bytes);
  int32_t ierr = 0;
  // No slot has this name, so ierr 1 comes from the search and not from reading the index. The
  // open has by then corrected the three values checked below.
  read_sub("bad.DTA", "ZZ", 1, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(XJFILE.slot_count, 240);
  EXPECT_EQ(XJFILE.last_record, 9);
  EXPECT_EQ(XJFILE.slot(1, 2), 0);
  // Slot 1 still starts at record 9, so the damage elsewhere does not cost the sub-drawing A.
  EXPECT_EQ(read_sub("bad.DTA", "A", 2), (std::vector<int32_t>{1, 2}));
}

TEST_F(DrawingFiles, ATruncatedIndexIsReported) {
  // 700 bytes hold one whole record of 512 and 188 bytes of the next, so the first index pair
  // cannot be completed.
  write_bytes(path("cut.DTA"), std::string(700, '\0'));
  messages();
  int32_t ierr = 0;
  read_sub("cut.DTA", "A", 1, &ierr);
  EXPECT_EQ(ierr, 1);
  std::string shown = messages();
  EXPECT_NE(shown.find("(In READ_SUB_NAMES)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("File Name:-"), std::string::npos) << shown;
}

TEST_F(DrawingFiles, SecondIndexListsAnotherFile) {
  create("other.DTA");
  write_sub("ONE", 2);
  write_sub("TWO", 2);
  int32_t flag = 1;
  close(flag);
  FixedText<256> file(path("other.DTA"));
  int32_t ierr = 0;
  READ_SUB_NAMES2(file, ierr);
  EXPECT_EQ(ierr, 0);
  FixedText<8> name;
  // TWO was written second and took the second free slot.
  int32_t slot = 2;
  GET_SUB_NAME(slot, XJSUB2.slots, name);
  EXPECT_EQ(name.str(), "TWO");
  EXPECT_FALSE(channel_is_open(14));
}

class FileLookup : public FileFixture {
 protected:
  void touch(const std::string& p) { write_bytes(p, "x"); }
  // The state passed in matters as well as the one returned, since 1 on entry asks for the
  // message.
  int32_t lookup(const std::string& name, int32_t state) {
    FixedText<256> n(name);
    UFEXSA(n, state);
    return state;
  }
};

TEST_F(FileLookup, UfexsaSearchesWorkCurrentAndDrawingFolders) {
  std::filesystem::create_directories(path("cur"));
  std::filesystem::create_directories(path("prog"));
  set_folder(XJPAWD.data_dir, XJPAWD.data_dir_len, path("cur/"));
  set_folder(XJPAWD.program_dir, XJPAWD.program_dir_len, path("prog/"));
  touch(path("work.DTA"));
  touch(path("cur/cur.DTA"));
  touch(path("prog/prog.DTA"));
  // The same name in both folders shows that the current folder is tried before the program
  // folder.
  touch(path("prog/both.txt"));
  touch(path("cur/both.txt"));
  EXPECT_EQ(lookup("work.DTA", 0), 0);
  EXPECT_EQ(lookup("WORK.dta", 0), 0);  // any letter case
  EXPECT_EQ(lookup("cur.DTA", 0), -3);
  EXPECT_NE(XJPAWD.drawing_name.str().find("CUR.DTA"), std::string::npos);
  EXPECT_EQ(lookup("both.txt", 0), -3);
  EXPECT_EQ(lookup("prog.DTA", 0), -1);
  EXPECT_NE(XJPAWD.drawing_name.str().find("PROG.DTA"), std::string::npos);
  messages();
  EXPECT_EQ(lookup("none.DTA", 0), 1);
  EXPECT_EQ(messages(), "");
  // The same missing file gives the same state, but now with a message.
  EXPECT_EQ(lookup("none.DTA", 1), 1);
  EXPECT_NE(messages().find("Error: File does not exist."), std::string::npos);
}

TEST_F(FileLookup, ChkDircurTurnsALayoutNameIntoTheDrawingFileAndSetsTheFolder) {
  FixedText<256> name("/data/Plans/site|Layout1");
  int32_t flag = 1;
  CHK_DIRCUR(name, flag);
  EXPECT_EQ(XJPAWD.last_used_name.str(), "/data/Plans/site.DTA");
  EXPECT_EQ(XJPAWD.data_dir.str(), "/data/Plans/");
  EXPECT_EQ(XJPAWD.data_dir_key.str(), "/DATA/PLANS/");
  EXPECT_EQ(XJPAWD.data_dir_len, 12);
  // The work folder as the folder clears the current folder.
  FixedText<256> in_work(path("plan.DTA"));
  // The name lies directly in the work folder, so the current folder set above is emptied.
  CHK_DIRCUR(in_work, flag);
  EXPECT_EQ(XJPAWD.data_dir_len, 0);
  // Names stored with backslashes and a drive.
  FixedText<256> windows("C:\\dwg\\a.DTA");
  CHK_DIRCUR(windows, flag);
  EXPECT_EQ(XJPAWD.data_dir.str(), "/dwg/");
  // Inside a reference nothing changes.
  REFDRAW.in_ref_flag = 1;
  FixedText<256> other("/else/b.DTA");
  // Flag is still 1, so CHK_DIRCUR returns before it looks at the name.
  CHK_DIRCUR(other, flag);
  EXPECT_EQ(XJPAWD.data_dir.str(), "/dwg/");
}

TEST_F(FileLookup, ChkDircurLeavesTheFolderWhileTheShadedViewGathersAReference) {
  FixedText<256> drawing("/data/site.DTA");
  int32_t flag = 1;
  CHK_DIRCUR(drawing, flag);
  REFDRAW.in_ref_flag = 2;  // a reference read for the faces of the shaded view
  FixedText<256> reference("/refs/parts/bolt.DF3");
  CHK_DIRCUR(reference, flag);
  EXPECT_EQ(XJPAWD.data_dir.str(), "/data/");
  EXPECT_EQ(XJPAWD.last_used_name.str(), "/data/site.DTA");
  // Flag -1 (a reference's own read) sets the folder but records no drawing name.
  flag = -1;
  CHK_DIRCUR(reference, flag);
  EXPECT_EQ(XJPAWD.data_dir.str(), "/refs/parts/");
  EXPECT_EQ(XJPAWD.data_dir_key.str(), "/REFS/PARTS/");
  // The last used name is still the drawing's, as that step is skipped inside a reference.
  EXPECT_EQ(XJPAWD.last_used_name.str(), "/data/site.DTA");
  REFDRAW.in_ref_flag = 0;
}

}  // namespace
