// External references: found beside the drawing, through the search paths
// or the user's locate dialog, not found (asked once, or never for ignored
// paths), circular ones skipped, the cache in dxfxref.ini (kept across reads,
// keyed by the full path, emptied when too large, stale entries translated
// again), the translation queue and the xref inserts placed by the xref's
// insertion base.
#include <gtest/gtest.h>

#include <filesystem>

#include "dwgread/block_table.h"
#include "dwgread/entity_readers.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "dwgread/xref_cache.h"
#include "dwgread/xrefs.h"
#include "platform/message_box.h"
#include "runtime/ini.h"
#include "runtime/path_names.h"
#include "text/line_types.h"

namespace {

// The boxes shown, and the answers given to them in turn (No when none is
// left).
std::vector<std::string> boxes;
std::vector<int32_t> answers;
// Each box is recorded before the answers are looked at, so a box that no test prepared an answer
// for still shows up in boxes, and the run goes on with No.
int32_t answer_box(const MessageBoxRequest& r) {
  boxes.push_back(r.caption + ": " + r.text);
  if (answers.empty()) return kIdNo;
  const int32_t a = answers.front();
  answers.erase(answers.begin());
  return a;
}

// An R12 drawing whose blocks are xrefs (name, path), each inserted at
// (10, 20, 0) with scale 2; insbase is the drawing's own $INSBASE.
std::string host(const std::vector<std::pair<std::string, std::string>>& xrefs, const char* insbase_x = "0") {
  // insbase_x fills both X and Y of $INSBASE while Z stays 0, so "1" gives the base (1, 1, 0).
  std::string s = dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$INSBASE", "10",
                            insbase_x, "20", insbase_x, "30", "0", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS"});
  // Bit 4 in group 70 makes the block an xref and group 1 carries the path it names. The block has
  // no entities of its own.
  for (const auto& [name, path] : xrefs)
    s += dxf_text({"0", "BLOCK", "8", "0", "2", name.c_str(), "70", "4", "10", "0", "20", "0", "30", "0", "3",
                   name.c_str(), "1", path.c_str(), "0", "ENDBLK", "8", "0"});
  s += dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
  for (const auto& [name, path] : xrefs) {
    (void)path;
    // Two inserts of each block, so one xref should give two inserts in the walk and two xrefs
    // four. They are turned by 30 degrees, which must not change how the insertion base is
    // applied.
    for (int copy = 0; copy < 2; ++copy)
      s += dxf_text({"0", "INSERT", "8", "0", "2", name.c_str(), "10", "10", "20", "20", "30", "0", "41", "2", "42",
                     "2", "43", "2", "50", "30"});
  }
  s += dxf_text({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"});
  return s + dxf_text({"0", "ENDSEC", "0", "EOF"});
}

// Runs the reader on small drawings written into a temporary folder, with the message boxes
// answered from the list above and both ini files inside that folder. A test normally goes through
// identify, translate_all and walk_inserts in that order, and calls rwdg_close before it reads a
// second drawing.
class Xrefs : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    boxes.clear();
    answers.clear();
    // The hook and the user ini path are settings outside the fixture, so the old values are kept
    // here and TearDown puts them back; otherwise later tests would get these answers and this
    // folder.
    old_hook_ = set_message_box_hook(answer_box);
    app_fakes.no_error_boxes = 0;
    old_user_ini_ = user_ini_path();
    set_user_ini_path(tmp_.file("work/vtuser.ini"));
    cache_ = tmp_.file("work/dxfxref.ini");
    // A cache that was set up before (no emptying at the first read).
    ini_set_file(cache_.c_str());
    ini_set_section("Xrefs");
    ini_write_int("new", 1);
    std::filesystem::create_directories(tmp_.file("work/xref"));
  }
  void TearDown() override {
    set_message_box_hook(old_hook_);
    set_user_ini_path(old_user_ini_);
    ReaderTest::TearDown();
  }
  // A drawing with $INSBASE (x, x, 0) and one line.
  std::string xref_file(const std::string& name, const char* x = "1") {
    // The content is DXF text even when the name ends in .dwg; the extension matters to the lookup
    // by name.
    return tmp_.write(name, host({}, x));
  }
  // Must run before identify, which decides on cache entries and block-file names. It leaves the
  // user ini as the current ini file; cache_int and cache_text select the cache file again
  // themselves.
  void cache_off() {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Prefs");
    ini_write_int("XrefsCache", 0);
  }
  // The read set-up of the host and its xrefs listed and resolved.
  int32_t identify(const std::string& path) {
    // The xref state is reset before each read made this way, so what a second call still knows
    // comes from the cache file or from settings that outlive the reset. The xrefs can be listed
    // only after the header and tables have been read.
    reset_xref_and_temp_state();
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    int32_t count = 0, status = 0;
    std::string parent;
    identify_xrefs(count, parent, status);
    EXPECT_EQ(status, 0);
    return count;
  }
  // The import's translation of every waiting xref (written as an empty
  // block file) and its storing in the cache.
  int32_t translate_all() {
    int32_t done = 0;
    for (;;) {
      int32_t entry = 0, index = 0, waiting = 0;
      // Gives the first waiting xref each time. The loop ends because storing an xref takes it out
      // of the waiting state; without the store the same one would come back for ever.
      next_xref_to_translate(entry, index, waiting);
      if (entry == -2) break;
      std::string df3 = get_cstring(2);
      // With the cache on the name already ends in .DF3, as in "xref/XR.DF3"; with it off it is
      // bare, as in "7/A", and gets the extension here.
      add_default_ext(df3, ".DF3");
      // The file has to be there before the store. Its content is a dummy, since these tests look
      // at names, dates and whether the file exists.
      tmp_.write("work/" + df3, "block file");
      store_xref_in_cache(index);
      ++done;
    }
    return done;
  }
  // The block table and the walk: the xref inserts that arrive (item 217)
  // with their points and block files.
  struct XrefInsert {
    double insert[6];
    std::string df3;
  };
  std::vector<XrefInsert> walk_inserts(int32_t* inserts_seen = nullptr) {
    std::vector<XrefInsert> out;
    read_block_table();
    int32_t status = 0, slot = 0;
    next_block_definition(status);
    int32_t plain = 0;
    // The bound ends the walk should the end of the section never arrive, so that a fault shows as
    // a failed expectation and not as a hang.
    for (int guard = 0; guard < 10000; ++guard) {
      int32_t item = 0, error = 0;
      dxfin_next_item(item, slot, error);
      // For this item the slot is the number of the xref block, which dxfin_get_xref_insert takes
      // as its n. The block file is then read from string slot 1 at once, before another call can
      // reuse the slot.
      if (item == ITYPE_XREF_TRANSLATED_TO_SUBD) {
        XrefInsert x{};
        double rotation, ax, ay;
        int32_t layer, pen, lt, lw, flags, st;
        dxfin_get_xref_insert(slot, x.insert, rotation, ax, ay, layer, pen, lt, lw, flags, st);
        x.df3 = get_cstring(1);
        out.push_back(x);
      } else if (item == ITYPE_INSERT) {
        // Ordinary inserts are counted apart, so a test can tell a skipped xref insert from one
        // that came through as a plain block insert.
        ++plain;
      } else if (item == ITYPE_ENDSEC) {
        break;
      }
    }
    if (inserts_seen != nullptr) *inserts_seen = plain;
    return out;
  }
  int32_t cache_int(const char* section, const char* key) {
    ini_set_file(cache_.c_str());
    ini_set_section(section);
    // -99 stands for an absent key, which a stored 0 could not be told from if the default were 0.
    return ini_get_int(key, -99);
  }
  std::string cache_text(const char* section, int n) {
    ini_set_file(cache_.c_str());
    ini_set_section(section);
    char buffer[300] = {};
    ini_get_string_n(n, "", buffer, sizeof buffer);
    return buffer;
  }

  MessageBoxHook old_hook_ = nullptr;
  std::string old_user_ini_, cache_;
};

// The named folder does not exist, so the file must be found by its title beside the drawing:
// "part" gets ".dwg" and matches Part.DWG without regard to case. The list keeps the path as the
// drawing spells it, apart from the added extension, and fullpath takes the real spelling.
TEST_F(Xrefs, PathWithoutExtensionIsFoundBesideTheDrawingAsDwg) {
  const std::string part = xref_file("site/Part.DWG");
  const std::string drawing = tmp_.write("site/plan.dxf", host({{"XR", "C:\\old\\place\\part"}}));
  EXPECT_EQ(identify(drawing), 1);
  ASSERT_EQ(xref_list().size(), 1u);
  const XrefRecord& x = xref_list()[0];
  EXPECT_EQ(x.szxref, "C:\\old\\place\\part.dwg");
  EXPECT_EQ(x.fullpath, part);
  EXPECT_EQ(x.state, kXrefWaiting);
  EXPECT_EQ(x.parent, "plan");
  EXPECT_EQ(x.insbase[0], 1.0);
  EXPECT_EQ(x.df3, "xref/XR.DF3");
  EXPECT_EQ(std::count(reader_fakes.log.begin(), reader_fakes.log.end(), "FLAG_XREFS_NEED_TRANS 0"), 1);
  EXPECT_TRUE(boxes.empty());
  // The cache entry: name, folder, block file, no date until translated.
  EXPECT_EQ(cache_int("Xrefs", "num"), 1);
  EXPECT_EQ(cache_text("Xrefs", 0), "Part.DWG");
  EXPECT_EQ(cache_text("Paths", 0), tmp_.file("site/"));
  EXPECT_EQ(cache_text("StoXrefs", 0), "xref/XR.DF3");
}

TEST_F(Xrefs, TranslatedXrefInsertsArePlacedByTheInsertionBase) {
  xref_file("part.dwg", "1");
  const std::string drawing = tmp_.write("plan.dxf", host({{"XR", "part"}}));
  identify(drawing);
  EXPECT_EQ(translate_all(), 1);
  EXPECT_EQ(xref_list()[0].state, kXrefTranslated);
  // Storing replaces the "0,0" date, the mark of an entry not yet translated, which a later read
  // would otherwise take as stale.
  EXPECT_NE(cache_text("Dates", 0), "0,0");
  EXPECT_EQ(cache_text("InsBase", 0), "1.000000,1.000000,0.000000");
  const std::vector<XrefInsert> inserts = walk_inserts();
  ASSERT_EQ(inserts.size(), 2u);
  for (const XrefInsert& x : inserts) {
    // (10, 20, 0) less scale 2 times the base (1, 1, 0), whatever the rotation.
    EXPECT_DOUBLE_EQ(x.insert[0], 8.0);
    EXPECT_DOUBLE_EQ(x.insert[1], 18.0);
    EXPECT_DOUBLE_EQ(x.insert[2], 0.0);
    EXPECT_DOUBLE_EQ(x.insert[3], 2.0);
    EXPECT_EQ(x.df3, "xref/XR.DF3");
  }
}

// Two files are missing but the two boxes both belong to A: the first asks to locate it, the
// second whether to stop asking. The Yes to the second must keep B silent.
TEST_F(Xrefs, MissingXrefIsAskedForOnceAndAllItsInsertsAreSkipped) {
  const std::string drawing = tmp_.write("plan.dxf", host({{"A", "gone_a.dwg"}, {"B", "gone_b.dwg"}}));
  answers = {kIdNo, kIdYes};  // not located; no more questions this run
  EXPECT_EQ(identify(drawing), 2);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("Warning: XREF not found: Could not find Xref  'GONE_A.DWG'"), std::string::npos);
  EXPECT_EQ(boxes[1].rfind("Future Treatment:", 0), 0u);
  EXPECT_EQ(ignore_missing_xrefs(), 1);
  EXPECT_EQ(xref_list()[0].state, kXrefNotFound);
  EXPECT_EQ(xref_list()[1].state, kXrefNotFound);
  EXPECT_EQ(reader_fakes.help_context, 0);
  int32_t plain = 0;
  EXPECT_TRUE(walk_inserts(&plain).empty());
  // Neither kind of insert may arrive: the block file does not exist, and a plain insert would
  // refer to an empty block.
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(block_table()[0].state, kBlockXrefMissing);
  // The next read asks nothing either.
  rwdg_close();
  // identify resets the xref state first, yet the choice not to be asked has to survive it, so the
  // count stays at 2.
  identify(drawing);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Xrefs, IgnoredPathRaisesNoDialog) {
  ini_set_file(cache_.c_str());
  ini_set_section("Ignore");
  // The ignore list is filled from number 1, while the entries of the cache's Xrefs section start
  // at 0. "Gone.DWG" has to match "gone.dwg", so the comparison must disregard case.
  ini_write_int("num", 1);
  ini_write_string_n(1, "Gone.DWG");
  const std::string drawing = tmp_.write("plan.dxf", host({{"A", "gone.dwg"}}));
  identify(drawing);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(xref_list()[0].state, kXrefNotFound);
}

// reader_fakes.chosen_file is what the file dialog hands back. The first Yes opens that dialog,
// the second stores the folder of the chosen file.
TEST_F(Xrefs, LocatedXrefIsKeptAndItsFolderOfferedAsSearchPath) {
  const std::string elsewhere = xref_file("elsewhere/gone.dwg");
  const std::string drawing = tmp_.write("plan.dxf", host({{"A", "gone.dwg"}}));
  reader_fakes.chosen_file = elsewhere;
  answers = {kIdYes, kIdYes};  // locate it; add its folder
  identify(drawing);
  ASSERT_EQ(reader_fakes.dialog_titles.size(), 1u);
  EXPECT_EQ(reader_fakes.dialog_titles[0], "Locate GONE.DWG [GONE.DWG] DWG Files (*.DWG)|*.dwg|");
  EXPECT_EQ(xref_list()[0].fullpath, elsewhere);
  EXPECT_EQ(xref_list()[0].state, kXrefWaiting);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Add to Search Paths:: Add '" + tmp_.file("elsewhere/") + "' to future Xref Search Paths ?");
  EXPECT_EQ(cache_int("SearchPaths", "num"), 1);
  // A second drawing naming it finds it through the search path.
  rwdg_close();
  translate_all();
  // The folder other/ holds no gone.dwg, so the lookup beside the drawing fails and the stored
  // search path has to supply the file without a third box.
  const std::string other = tmp_.write("other/plan2.dxf", host({{"A", "gone.dwg"}}));
  identify(other);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(xref_list()[0].fullpath, elsewhere);
}

// "part.dwg" and "PART" become the same path once the extension is added and case is disregarded.
// Both blocks count as listed, but they share one record and one block file: two blocks with two
// inserts each give four.
TEST_F(Xrefs, SecondReferenceToTheSameFileReusesItsRecord) {
  xref_file("part.dwg");
  const std::string drawing = tmp_.write("plan.dxf", host({{"A", "part.dwg"}, {"B", "PART"}}));
  EXPECT_EQ(identify(drawing), 2);
  EXPECT_EQ(xref_list().size(), 1u);
  translate_all();
  const std::vector<XrefInsert> inserts = walk_inserts();
  ASSERT_EQ(inserts.size(), 4u);
  EXPECT_EQ(inserts[0].df3, inserts[3].df3);
}

TEST_F(Xrefs, CircularPairIsSkipped) {
  // plan references a; a, translated, references plan.
  xref_file("a.dwg");
  const std::string plan = tmp_.write("plan.dxf", host({{"A", "a.dwg"}}));
  identify(plan);
  ASSERT_EQ(xref_list().size(), 1u);
  int32_t entry = 0, index = 0, waiting = 0;
  // Takes a from the queue without storing it, so a is still the xref being translated when its
  // own drawing is read below.
  next_xref_to_translate(entry, index, waiting);
  EXPECT_EQ(get_cstring(1), tmp_.file("a.dwg"));
  // The translation of a: a merge read of a drawing that names plan.
  rwdg_close();
  const std::string a_text = host({{"P", "plan.dxf"}});
  tmp_.write("a.dwg", a_text);
  // The merge read is set up by hand, because identify would first reset the xref state and this
  // test needs the record of a to carry over.
  EXPECT_EQ(init(1), 0);
  ASSERT_EQ(open(tmp_.file("a.dwg")), 0);
  read_header_and_tables();
  EXPECT_EQ(xref_translation_active(), 1);
  int32_t count = 0, status = 0;
  std::string parent;
  identify_xrefs(count, parent, status);
  // The parent is now the xref under translation, not the drawing the user opened. That makes the
  // new pair (plan, a) the reverse of the earlier (a, plan), which is how the circle is noticed.
  EXPECT_EQ(parent, "a");
  ASSERT_EQ(xref_list().size(), 2u);
  EXPECT_EQ(xref_list()[1].state, kXrefListed) << "plan names a as its child: skipped";
  EXPECT_EQ(xref_is_circular(1), 1);
}

TEST_F(Xrefs, CacheKeyedByFullPathGivesEachFolderItsOwnBlockFile) {
  xref_file("one/part.dwg");
  xref_file("two/part.dwg");
  const std::string drawing =
      tmp_.write("plan.dxf", host({{"A", tmp_.file("one/part.dwg")}, {"B", tmp_.file("two/part.dwg")}}));
  EXPECT_EQ(identify(drawing), 2);
  ASSERT_EQ(xref_list().size(), 2u);
  // Both files have the same title, so a cache keyed by title alone would give the second the
  // block file of the first.
  EXPECT_NE(xref_list()[0].df3, xref_list()[1].df3);
  EXPECT_NE(xref_list()[0].ientry, xref_list()[1].ientry);
  EXPECT_EQ(cache_int("Xrefs", "num"), 2);
  translate_all();
  // Opened again: both taken from the cache, nothing queued.
  rwdg_close();
  // Cleared so that the count below covers the second read alone; the first one did queue
  // translations.
  reader_fakes.log.clear();
  identify(drawing);
  EXPECT_EQ(xref_list()[0].state, kXrefTranslated);
  EXPECT_EQ(xref_list()[1].state, kXrefTranslated);
  EXPECT_EQ(xref_list()[0].insbase[0], 1.0);
  EXPECT_EQ(std::count(reader_fakes.log.begin(), reader_fakes.log.end(), "FLAG_XREFS_NEED_TRANS 0"), 0);
  EXPECT_EQ(cache_int("Xrefs", "num"), 2);
}

TEST_F(Xrefs, ChangedSourceOrLostBlockFileIsTranslatedAgain) {
  const std::string part = xref_file("part.dwg");
  const std::string drawing = tmp_.write("plan.dxf", host({{"A", "part.dwg"}}));
  identify(drawing);
  translate_all();
  rwdg_close();
  // The source written again with another time.
  std::filesystem::last_write_time(part, std::filesystem::last_write_time(part) + std::chrono::hours(1));
  // The moved time no longer agrees with the date in the cache. The xref waits again but keeps
  // entry 0 and its block-file name, so the cache does not grow with each change.
  identify(drawing);
  EXPECT_EQ(xref_list()[0].state, kXrefWaiting);
  EXPECT_EQ(xref_list()[0].ientry, 0);
  EXPECT_EQ(xref_list()[0].df3, "xref/A.DF3");
  translate_all();
  rwdg_close();
  // The block file lost.
  std::filesystem::remove(tmp_.file("work/xref/A.DF3"));
  identify(drawing);
  EXPECT_EQ(xref_list()[0].state, kXrefWaiting);
  // A lost block file puts the date back to "0,0" even though the source is unchanged, and the
  // entry is reused once more.
  EXPECT_EQ(cache_text("Dates", 0), "0,0");
  EXPECT_EQ(cache_int("Xrefs", "num"), 1);
}

// Without the cache the folder is the drawing slot, here 7, the entry is -1, and the cache file
// gets no count, hence the -99.
TEST_F(Xrefs, CacheOffNamesBlockFilesByDrawingSlot) {
  cache_off();
  reader_fakes.drawing_slot = 7;
  xref_file("part.dwg");
  identify(tmp_.write("plan.dxf", host({{"A", "part.dwg"}})));
  EXPECT_EQ(xref_list()[0].df3, "7/A");
  EXPECT_EQ(xref_list()[0].ientry, -1);
  EXPECT_EQ(std::count(reader_fakes.log.begin(), reader_fakes.log.end(), "FLAG_XREFS_NEED_TRANS -1"), 1);
  EXPECT_EQ(cache_int("Xrefs", "num"), -99);
}

TEST_F(Xrefs, OverlongPathIsRefusedAndItsInsertsSkipped) {
  // 3 + 300 + 9 = 312 characters, over the limit of 259. No record is made, so the block is linked
  // to none and its inserts have to be skipped all the same.
  const std::string path = "C:\\" + std::string(300, 'd') + "\\part.dwg";
  identify(tmp_.write("plan.dxf", host({{"A", path}})));
  EXPECT_TRUE(xref_list().empty());
  EXPECT_NE(trace_.take().find("xref path longer than 259 characters, refused"), std::string::npos);
  int32_t plain = 0;
  EXPECT_TRUE(walk_inserts(&plain).empty());
  EXPECT_EQ(plain, 0);
}

TEST_F(Xrefs, LargeCacheIsEmptiedAtTheFirstAccessOfTheRun) {
  // Tries both sides of the limit: 100 entries are kept, 101 are emptied. The run state is reset
  // in each round because the size is checked at the first access of a run only.
  for (int32_t num : {100, 101}) {
    SCOPED_TRACE(num);
    reset_xref_cache_run();
    ini_set_file(cache_.c_str());
    ini_set_section("Xrefs");
    ini_write_int("num", num);
    ini_write_string_n(0, "kept.dwg");
    open_xref_cache();
    EXPECT_EQ(cache_int("Xrefs", "num"), num == 100 ? 100 : -99);
    EXPECT_EQ(cache_text("Xrefs", 0), num == 100 ? "kept.dwg" : "");
  }
}

TEST_F(Xrefs, RegenerationEmptiesTheCacheAndItsBlockFilesAtTheNextRun) {
  tmp_.write("work/xref/old.df3", "x");
  tmp_.write("work/xref/1/inner.df3", "x");
  ini_set_file(cache_.c_str());
  ini_set_section("Xrefs");
  ini_write_int("num", 1);
  regen_xref_cache();
  // Called directly in place of the next run. It must remove block files in subfolders too, clear
  // the regen request so that the cache is not emptied again, and mark the cache as set up.
  purge_xref_cache();
  EXPECT_FALSE(tmp_.exists("work/xref/old.df3"));
  EXPECT_FALSE(tmp_.exists("work/xref/1"));
  EXPECT_EQ(cache_int("Xrefs", "regen"), 0);
  EXPECT_EQ(cache_int("Xrefs", "new"), 1);
  EXPECT_EQ(cache_int("Xrefs", "num"), -99);
}

}  // namespace
