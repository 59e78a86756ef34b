// External references of a read: each referenced drawing (and the ones it
// references) read on its own into a block file before the main drawing,
// whose insertions become reference symbols named by those block files; a
// reference that fails ends the read; a block file that cannot be written
// is traced and fails the read.
#include "import/xrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "dwgread/reader_settings.h"
#include "dwgread/xrefs.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "import/import_steps.h"
#include "import/testing/read_fixture.h"
#include "import/testing/scripted_items.h"
#include "runtime/engine_paths.h"
#include "runtime/testing/trace_capture.h"

namespace {

struct XrefSymbol {
  std::string name;
  double scale = 0;  // the stored insert scale (1 / largest scale)
};

// The reference symbols of the database.
std::vector<XrefSymbol> reference_symbols() {
  std::vector<XrefSymbol> out;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    if (r.word(symbol_word::kCode) != kCodeInsert) continue;
    int32_t length = 0, offset = 0, page = r.word(symbol_word::kTextPage), ref_word = r.word(symbol_word::kTextRef);
    UPLPST(ref_word, length, offset);
    GETTEX(length, page, offset);
    out.push_back({std::string(XJTMPC.stx.view().substr(0, size_t(length))), r.dbl(symbol_word::kSpare40)});
  }
  return out;
}

// An ASCII drawing (long enough to be read under a DWG name) with one line
// and, for each (block, path), an external-reference block inserted once at
// (10, 20) with the given scales.
std::string xrefs_drawing(const std::vector<std::pair<std::string, std::string>>& xrefs,
                    const char* scales[3] = nullptr) {
  static const char* ones[3] = {"1", "1", "1"};
  if (scales == nullptr) scales = ones;
  std::string s = "999\n" + std::string(1200, 'c') + "\n";
  s += dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC", "0", "SECTION", "2",
                 "BLOCKS"});
  for (const auto& [name, path] : xrefs)
    s += dxf_text({"0", "BLOCK", "8", "0", "2", name.c_str(), "70", "4", "10", "0", "20", "0", "30", "0", "3",
                   name.c_str(), "1", path.c_str(), "0", "ENDBLK", "8", "0"});
  s += dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0", "10", "0", "20", "0", "30",
                 "0", "11", "1", "21", "1", "31", "0"});
  for (const auto& [name, path] : xrefs) {
    (void)path;
    s += dxf_text({"0", "INSERT", "8", "0", "2", name.c_str(), "10", "10", "20", "20", "30", "0", "41", scales[0],
                   "42", scales[1], "43", scales[2]});
  }
  return s + dxf_text({"0", "ENDSEC", "0", "EOF"});
}

// The block file a symbol name "...NAME|DF3" or "...NAME|" points at.
std::string block_file_of(const std::string& symbol) {
  std::string path = symbol;
  const size_t bar = path.rfind('|');
  path = path.substr(0, bar) + ".DF3";
  return path;
}

class Xrefs : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    import_upcall_fakes = ImportUpcallFakes{};
    reset_xrefs_run();
  }
  void TearDown() override {
    reset_xrefs_run();
    ImportReadTest::TearDown();
  }
  int32_t read(const std::string& path) {
    put_cstring(1, path.c_str());
    int32_t status = 0, error = 0;
    options_ = 0x30;
    XJRDXF(status, options_, error);
    return error;
  }
  int32_t calls(const std::string& call) const {
    return int32_t(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), call));
  }
  int32_t options_ = 0;
};

TEST(XrefNames, BlockFilesEndInDf3AndSymbolsNameThemWithABar) {
  XJPAWD.work_dir.assign("/w/");
  XJPAWD.work_dir_len = 3;
  struct Case {
    std::string given, block_file, symbol;
  } cases[] = {
      {"xref/REF.DWG", "/w/xref/REF.DF3", "/w/xref/REF|DWG"},
      {"xref/REF.DF3", "/w/xref/REF.DF3", "/w/xref/REF|DF3"},
      {"3/REF", "/w/3/REF.DF3", "/w/3/REF|"},
      {"/abs/R.DF3", "/abs/R.DF3", "/abs/R|DF3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xref_block_file_path(c.given), c.block_file) << c.given;
    EXPECT_EQ(xref_symbol_name(c.given), c.symbol) << c.given;
  }
  XJPAWD.work_dir.assign("");
  XJPAWD.work_dir_len = 0;
}

TEST_F(Xrefs, AReferenceBecomesABlockFileAndTheMainDrawingAReferenceSymbol) {
  tmp_.write("site/part.dwg", xrefs_drawing({}));
  const char* scales[3] = {"-3", "2", "0.5"};
  const std::string plan = tmp_.write("site/plan.dxf", xrefs_drawing({{"XR", "part"}}, scales));
  ASSERT_EQ(read(plan), 0);
  EXPECT_EQ(DXFXREFS.translated, 1);
  EXPECT_EQ(DXFXREFS.translating, 0);
  const std::vector<XrefSymbol> symbols = reference_symbols();
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].name.substr(symbols[0].name.size() - 7), "/XR|DF3");
  EXPECT_EQ(symbols[0].name[0], '/') << "the block file is named with the work folder in front";
  // The largest of -3, 2 and 0.5 (as numbers) is kept as its inverse.
  EXPECT_DOUBLE_EQ(symbols[0].scale, 0.5);
  EXPECT_TRUE(std::filesystem::exists(block_file_of(symbols[0].name))) << symbols[0].name;
  // The main drawing was read after it (its own line), not the reference again.
  EXPECT_EQ(XJCONT.highest[kLine - 1], 1);
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 0);
}

TEST_F(Xrefs, AReferenceInsideAReferenceIsTranslatedInTheSameRead) {
  tmp_.write("inner.dwg", xrefs_drawing({}));
  tmp_.write("outer.dwg", xrefs_drawing({{"INNER", "inner"}}));
  const std::string plan = tmp_.write("plan.dxf", xrefs_drawing({{"OUTER", "outer"}}));
  ScopedTraceCapture trace;
  ASSERT_EQ(read(plan), 0) << trace.take();
  EXPECT_EQ(DXFXREFS.translated, 2);
  std::vector<std::string> block_files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(tmp_.file("work")))
    if (e.path().extension() == ".DF3") block_files.push_back(e.path().filename().string());
  std::sort(block_files.begin(), block_files.end());
  EXPECT_EQ(block_files, (std::vector<std::string>{"INNER.DF3", "OUTER.DF3"}));
  const std::vector<XrefSymbol> symbols = reference_symbols();
  ASSERT_EQ(symbols.size(), 1u) << "the main drawing holds only its own reference";
  EXPECT_NE(symbols[0].name.find("OUTER|DF3"), std::string::npos) << symbols[0].name;
}

TEST_F(Xrefs, AReferenceWithASolidIsReadTwiceAndTheMainDrawingStartsClean) {
  tmp_.write("part.dwg", xrefs_drawing({}));
  const std::string plan = tmp_.write("plan.dxf", xrefs_drawing({{"XR", "part"}}));
  ScriptedItems script;
  // The reference's first read meets a 3-D solid; only a second read with the
  // solids exploded lets the translation go on.
  ScriptedItems::items() = {{210, 0}};
  ASSERT_EQ(read(plan), 0);
  EXPECT_TRUE(ScriptedItems::items().empty());
  EXPECT_EQ(DXFXREFS.translated, 1);
  EXPECT_TRUE(std::filesystem::exists(tmp_.file("work/xref/XR.DF3")));
  EXPECT_EQ(DXFXREFS.options, 0);
  EXPECT_EQ(DXF.explode_solids, 0);
  EXPECT_EQ(reader_read.explode, 0) << "the main read hands no explode flag to the reader";
  EXPECT_EQ(options_ & 0x100, 0) << "the caller's option word stays without 0x100";
}

TEST_F(Xrefs, ADrawingWithoutReferencesIsReadThroughTheScansOpen) {
  tmp_.write("part.dwg", xrefs_drawing({}));
  struct Case {
    std::string file;
    int32_t left_open, translated;
  } cases[] = {
      {tmp_.write("plain.dxf", xrefs_drawing({})), 1, 0},
      {tmp_.write("plan.dxf", xrefs_drawing({{"XR", "part"}})), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DXFIN_INIT_VARS();
    XJFNAM.dxf_name.assign(c.file);
    XJFNAM.dwg = 0;
    int32_t options = 0x30, status = 0;
    TRANSLATE_XREFS(options, status);
    EXPECT_EQ(status, 0);
    // Left open, the read that follows takes the file as it is.
    EXPECT_EQ(DXF.file_open, c.left_open);
    EXPECT_EQ(DXFXREFS.translated, c.translated);
    if (DXF.file_open != 0) CLOSE_DXF_DWG();
  }
  ASSERT_EQ(read(tmp_.file("plain.dxf")), 0);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 1);
  EXPECT_TRUE(reference_symbols().empty());
}

TEST_F(Xrefs, AReferenceThatCannotBeReadEndsTheReadWithoutItsSessionEntry) {
  tmp_.write("part.dwg", std::string(1300, 'x'));
  const std::string plan = tmp_.write("plan.dxf", xrefs_drawing({{"XR", "part"}}));
  EXPECT_NE(read(plan), 0);
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);
  EXPECT_EQ(DXFXREFS.translating, 0);
  EXPECT_TRUE(reference_symbols().empty()) << "the main drawing is not read";
}

TEST_F(Xrefs, ABlockFileThatCannotBeWrittenFailsTheRead) {
  tmp_.write("part.dwg", xrefs_drawing({}));
  const std::string plan = tmp_.write("plan.dxf", xrefs_drawing({{"XR", "part"}}));
  struct Case {
    const char* what;
    const char* in_the_way;  // a file or a folder where the block file's folder or file goes
    bool folder;
    bool traced;             // the open itself fails
  } cases[] = {
      {"a folder holds its name", "work/xref/XR.DF3/kept", true, false},
      {"its folder is a file", "work/xref", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(tmp_.file("work/xref"));
    if (c.folder)
      std::filesystem::create_directories(tmp_.file(c.in_the_way));
    else
      tmp_.write(c.in_the_way, "x");
    import_upcall_fakes = ImportUpcallFakes{};
    ScopedTraceCapture trace;
    EXPECT_EQ(read(plan), -2);
    EXPECT_EQ(trace.take().find("E2656") != std::string::npos, c.traced);
    EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);
    EXPECT_TRUE(reference_symbols().empty()) << "the main drawing is not read";
    EXPECT_EQ(DXFXREFS.writing, 0);
  }
  std::filesystem::remove_all(tmp_.file("work/xref"));
}

}  // namespace
