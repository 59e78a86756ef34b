#include "import/import_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/layer_states.h"
#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/name_words.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/kit_session.h"
#include "dwgread/layouts.h"
#include "dwgread/multiline_text.h"
#include "dwgread/reader_settings.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "graphics/input_events.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/fakes/upcall_fakes.h"
#include "import/read_temp_folder.h"
#include "import/table_pass.h"
#include "import/tables_section.h"
#include "import/testing/read_fixture.h"
#include "import/testing/scripted_items.h"
#include "platform/message_box.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/engine_channels.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/engine_trace_on.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "testing/test_paths.h"
#include "text/line_state.h"
#include "text/line_types.h"

namespace {

std::vector<MessageBoxRequest> boxes;
int32_t box_answer = kIdOk;
int32_t record_box(const MessageBoxRequest& request) {
  boxes.push_back(request);
  return box_answer;
}

std::string corpus(const std::string& name) { return std::string(VT_TESTDATA) + "/corpus/" + name; }

// A small ASCII DXF with one line in model space (a comment makes it long
// enough to be read as a DWG name too: mark-up edits files are).
const std::string kSmallDxf =
    "999\n" + std::string(1200, 'c') + "\n0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n";

// An ASCII DXF of the given header variables (each "name" and its group
// lines) and tables sections, with one line in model space.
std::string drawing_dxf(const std::string& header, const std::string& tables = "") {
  // The comment makes it long enough to be read under a DWG name too.
  std::string dxf = "999\n" + std::string(1200, 'c') + "\n0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header + "0\nENDSEC\n";
  if (!tables.empty()) dxf += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
  return dxf + "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
               "0\nENDSEC\n0\nEOF\n";
}

std::string point_var(const std::string& name, double x, double y) {
  return "9\n" + name + "\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n0\n";
}

// A LAYER table of (name, colour, flags, line weight).
struct LayerRow {
  std::string name;
  int32_t colour, flags, weight;
};
std::string layer_table(const std::vector<LayerRow>& rows) {
  std::string t = "0\nTABLE\n2\nLAYER\n70\n" + std::to_string(rows.size()) + "\n";
  for (const LayerRow& r : rows)
    t += "0\nLAYER\n2\n" + r.name + "\n70\n" + std::to_string(r.flags) + "\n62\n" + std::to_string(r.colour) +
         "\n6\nCONTINUOUS\n370\n" + std::to_string(r.weight) + "\n";
  return t + "0\nENDTAB\n";
}

// A UCS table of (name, origin, x direction, y direction).
struct UcsRow {
  std::string name;
  double origin[3], x[3], y[3];
};
std::string ucs_table(const std::vector<UcsRow>& rows) {
  std::string t = "0\nTABLE\n2\nUCS\n70\n" + std::to_string(rows.size()) + "\n";
  for (const UcsRow& r : rows) {
    t += "0\nUCS\n2\n" + r.name + "\n70\n0\n";
    for (int32_t code : {10, 11, 12}) {
      const double* v = code == 10 ? r.origin : code == 11 ? r.x : r.y;
      for (int32_t k = 0; k < 3; ++k) t += std::to_string(code + 10 * k) + "\n" + std::to_string(v[k]) + "\n";
    }
  }
  return t + "0\nENDTAB\n";
}

// The layer table as name, pen, line type and state of each layer.
std::vector<std::string> engine_layers() {
  std::vector<std::string> rows;
  for (int32_t i = 1; i <= XJLAY0.layer_count; ++i) {
    LayerRecord rec;
    read_layer_record(i, rec);
    const int32_t props = rec.props();
    rows.push_back(std::string(rec.name().trimmed()) + " pen " + std::to_string(rec.pen()) + " ltype " +
                   std::to_string(props / 512) + " state " + std::to_string(props % 16));
  }
  return rows;
}

class ImportDriverTest : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    reset_fake_dialogs();
    import_upcall_fakes = ImportUpcallFakes{};
    ScriptedItems::items().clear();
    boxes.clear();
    box_answer = kIdOk;
    old_hook_ = set_message_box_hook(record_box);
  }
  void TearDown() override {
    set_message_box_hook(old_hook_);
    ScriptedItems::items().clear();
    ImportReadTest::TearDown();
  }

  // Reads the file as the open dispatcher does (the name from the Windows
  // layer); the error of XJRDXF.
  int32_t read(const std::string& path, int32_t status = 0, int32_t options = 0x30) {
    put_cstring(1, path.c_str());
    int32_t error = 0;
    XJRDXF(status, options, error);
    last_options_ = options;
    return error;
  }
  // The same with the name stored in slot 9 (option 0x400).
  int32_t read_named(const std::string& path, int32_t options = 0x400) {
    put_cstring(9, path.c_str());
    int32_t status = 1, error = 0;
    XJRDXF(status, options, error);
    return error;
  }
  std::vector<std::string> progress_steps() const {
    std::vector<std::string> steps;
    for (const std::string& s : reader_fakes.log) {
      if (s.rfind("set_progress 0 100 ", 0) == 0) steps.push_back(s.substr(19));
    }
    return steps;
  }
  int32_t calls(const std::string& call) const {
    return static_cast<int32_t>(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), call));
  }
  // Position of a call in the log (-1 when missing).
  int32_t position(const std::string& call) const {
    auto it = std::find(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), call);
    return it == import_upcall_fakes.log.end() ? -1 : static_cast<int32_t>(it - import_upcall_fakes.log.begin());
  }
  int32_t last_position(const std::string& call) const {
    auto it = std::find(import_upcall_fakes.log.rbegin(), import_upcall_fakes.log.rend(), call);
    return it == import_upcall_fakes.log.rend() ? -1 : static_cast<int32_t>(import_upcall_fakes.log.rend() - it - 1);
  }
  // The texts of the one message window the three messages share.
  std::vector<std::string> message_window_texts() const {
    std::vector<std::string> texts;
    for (const std::string& c : g_fake_dialogs.calls) {
      if (c.rfind("static", 0) == 0) texts.push_back(c.substr(c.find('|') + 1, c.rfind('|') - c.find('|') - 1));
    }
    return texts;
  }
  int32_t windows() const {
    return static_cast<int32_t>(std::count_if(g_fake_dialogs.calls.begin(), g_fake_dialogs.calls.end(),
                                              [](const std::string& c) { return c.rfind("create", 0) == 0; }));
  }
  bool box_with(const std::string& text) const {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const MessageBoxRequest& b) { return b.text.find(text) != std::string::npos; });
  }

  MessageBoxHook old_hook_ = nullptr;
  int32_t last_options_ = 0;
};

TEST_F(ImportDriverTest, TooShortOrMissingFilesGiveTheThreeMessagesInOneWindow) {
  struct Case {
    const char* name;
    size_t size;  // 0: no file at all
    int32_t status;
  } cases[] = {{"nine.dxf", 9, 0}, {"short.dwg", 1199, 1}, {"missing.dxf", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_fake_dialogs();
    import_upcall_fakes.log.clear();
    const std::string path = c.size == 0 ? tmp_.file(c.name) : tmp_.write(c.name, std::string(c.size, 'x'));
    EXPECT_EQ(read(path, c.status), 1);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(message_window_texts(), (std::vector<std::string>{"Software does not support entities in this drawing.",
                                                                "Or drawing is empty.", "Or an error occurred."}));
    EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1) << "no half entry stays";
    EXPECT_EQ(DXF.reading, 0);
    EXPECT_EQ(DXF.running, 0);
  }
}

TEST_F(ImportDriverTest, ARefusedFileGivesTheReadersMessageThen1146) {
  // 1200 bytes are enough for a DWG to reach the reader, which refuses it.
  std::string bytes = "AC1015" + std::string(1194, '\0');
  const std::string path = tmp_.write("damaged.dwg", bytes);
  EXPECT_EQ(read(path, 1), 1) << "a failed open in the reference scan gives 1";
  EXPECT_TRUE(box_with("damaged.dwg")) << "the reader's own message names the file";
  std::string trace = trace_.take();
  EXPECT_NE(trace.find("Error on opening file:"), std::string::npos) << trace;
  EXPECT_EQ(message_window_texts().size(), 0u) << "the file was long enough";
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);

  // The read's own open (the name given with 0x400) gives -2.
  import_upcall_fakes.log.clear();
  EXPECT_EQ(read_named(path), -2);
  EXPECT_NE(trace_.take().find("Error on opening file:"), std::string::npos);
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);
}

TEST_F(ImportDriverTest, AReadShowsItsProgressAndRunsTheAfterReadStepsInOrder) {
  const std::string path = tmp_.write("small.dxf", kSmallDxf);
  ASSERT_EQ(read(path), 0);
  EXPECT_EQ(progress_steps(), (std::vector<std::string>{"18 100", "20 100", "48 100", "98 100", "100 100"}));
  const std::vector<std::string> order = {"show_progress_bar_f 1", "LINPE1",         "DXFIN_DEL_PTS",
                                          "UPDATE_QA_SYMS",        "show_progress_bar_f 0", "update_window_title",
                                          "TOGGLE_PTS_IF_PTS_ONLY", "update_menu_states"};
  int32_t last = -1;
  for (const std::string& step : order) {
    // Every block end drops points too; the read's own step is the last call.
    const int32_t at = step == "DXFIN_DEL_PTS" ? last_position(step) : position(step);
    EXPECT_GT(at, last) << step;
    last = at;
  }
  EXPECT_EQ(calls("FLAG_MARKUPS_NEED_SAVE"), 0);
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 0);
  const std::string trace = trace_.take();
  EXPECT_EQ(trace.find("ACTIVATE_MARKUP_LAYER"), std::string::npos) << "only 0x400, 0x1000 and merges";
  EXPECT_NE(trace.find("DXF/DWG translation complete."), std::string::npos);
  EXPECT_NE(trace.find("End XJRDXF"), std::string::npos);
  EXPECT_EQ(DXF.version_number, 5) << "AC1009 is version code 4";
  EXPECT_EQ(DXF.reading, 0);
  EXPECT_EQ(DXF.merge, 0);
  EXPECT_TRUE(read_temp_folder().empty()) << "the read's temporary folder is gone";
}

TEST_F(ImportDriverTest, OptionsNameGivenEditsOnlyAndMergeActivateTheMarkupLayer) {
  const std::string path = tmp_.write("edits.dxf", kSmallDxf);
  struct Case {
    int32_t options;
    bool merge;
  } cases[] = {{0x400, false}, {0x1400, false}, {0x2400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    import_upcall_fakes = ImportUpcallFakes{};
    import_upcall_fakes.pages = 7;
    import_upcall_fakes.page = 3;
    trace_.take();
    EXPECT_EQ(read_named(path, c.options), 0);
    const std::string trace = trace_.take();
    EXPECT_NE(trace.find("ACTIVATE_MARKUP_LAYER 1"), std::string::npos);
    EXPECT_EQ(calls("find_markup_edits"), 0) << "the caller named the file";
    EXPECT_EQ(calls("FLAG_MARKUPS_NEED_SAVE"), c.merge ? 1 : 0);
    EXPECT_EQ(calls("reset_session_display_flags"), c.merge ? 0 : 1);
    EXPECT_EQ(trace.find("DRAW_MARKUPS") != std::string::npos, c.merge);
    if (c.merge) {
      EXPECT_EQ(DXF.pages, 7) << "a merge keeps the pages of the document it merges into";
      EXPECT_EQ(IGET_CUR_PAGE_FROM_DWG(), 3);
    }
    EXPECT_EQ(DXF.edits_only, 0) << "cleared at the end of the read";
  }
}

TEST_F(ImportDriverTest, LayerStatesOptionReadsTheStatesAndSwitchesEveryLayerOn) {
  const std::string path = tmp_.write("states.dxf", kSmallDxf);
  ASSERT_EQ(read(path, 0, 0x230), 0);
  EXPECT_EQ(calls("read_layer_states 1"), 1);
  ASSERT_EQ(read(path, 0, 0x30), 0);
  EXPECT_EQ(calls("read_layer_states 1"), 1) << "not without 0x200";
}

TEST_F(ImportDriverTest, ASolidReadsTheFileASecondTimeWithExplodeSet) {
  ScriptedItems script;
  const std::string path = tmp_.write("solid.dxf", kSmallDxf);
  // 117 (an external reference) has no builder: the loop only passes it.
  ScriptedItems::items() = {{117, 0}, {210, 0}};
  EXPECT_EQ(read(path), 0);
  EXPECT_EQ(last_options_ & 0x100, 0x100) << "the caller's option word keeps 0x100";
  EXPECT_EQ(reader_read.explode, 1) << "the second read hands the explode flag to the reader";
  EXPECT_EQ(progress_steps(), (std::vector<std::string>{"18 100", "20 100", "98 100", "18 100", "20 100", "48 100",
                                                        "98 100", "100 100"}));
}

TEST_F(ImportDriverTest, TheEndOfTheCoreShowsAtLeast90PercentLessThePaperSpaceViewports) {
  struct Case {
    int32_t viewports;
    const char* step;
  } cases[] = {{0, "98 100"}, {5, "93 100"}, {8, "90 100"}, {40, "90 100"}};
  for (const Case& c : cases) {
    reader_fakes.log.clear();
    DXF.viewport_count = c.viewports;
    int32_t error = 0;
    END_DXFIN_CORE(error);
    EXPECT_EQ(progress_steps(), std::vector<std::string>{c.step}) << c.viewports;
  }
}

TEST_F(ImportDriverTest, TheItemLoopEndsWithAnErrorWhenTheStreamEndsWithoutEndOfSection) {
  ScriptedItems script;
  const std::string path = tmp_.write("cut.dxf", kSmallDxf);
  ScriptedItems::items() = {{117, 0}, {2, 0}, {-1, 0}};
  EXPECT_EQ(read(path), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "DXF/DWG translation error.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);

  // The reader reported an error with the end of the file: 1222 first.
  boxes.clear();
  ScriptedItems::items() = {{117, 0}, {-1, 5}};
  EXPECT_EQ(read(path), 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error reading DXF/DWG file.");
  EXPECT_EQ(boxes[1].text, "DXF/DWG translation error.");
}

TEST_F(ImportDriverTest, AnItemTheReaderCouldNotReadIsSkippedButABlockIsAnError) {
  ScriptedItems script;
  ScriptedItems::items() = {{3, 1}, {2, 1}, {119, 0}};
  int32_t error = 0;
  DXFIN_READ_BLOCKS(error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(boxes.empty());

  ScriptedItems::items() = {{17, 1}, {119, 0}};
  DXFIN_READ_BLOCKS(error);
  EXPECT_EQ(error, -1);
  EXPECT_EQ(boxes.size(), 2u) << "1218 from the item and again from the loop";
}

TEST_F(ImportDriverTest, TheLineStateIsCleanedBeforeEachItem) {
  struct Case {
    int32_t pen, ltype, thick, want_pen, want_ltype, want_thick;
  } cases[] = {{64, -1, -3, 0, 0, 0}, {4022, 2, 5, 4022, 2, 5}, {4023, 0, 0, 4023, 0, 0}, {-1, 3, 1, 0, 3, 1},
               {63, 1, 2, 63, 1, 2}};
  for (const Case& c : cases) {
    XJCML.pen_requested = c.pen;
    XJCML.ltype_requested = c.ltype;
    XJCML.thick_requested = c.thick;
    INIT_LINTYP();
    EXPECT_EQ(XJCML.pen_requested, c.want_pen) << c.pen;
    EXPECT_EQ(XJCML.ltype_requested, c.want_ltype);
    EXPECT_EQ(XJCML.thick_requested, c.want_thick);
  }
}

TEST_F(ImportDriverTest, OnlyEvery101stItemPollsForAnAbort) {
  box_answer = kIdYes;
  push_event(4, 0, 0);  // a right click waits
  for (int32_t i = 1; i <= 100; ++i) ASSERT_EQ(IUSER_ABORT_DXFIN(), 0) << i;
  EXPECT_TRUE(boxes.empty()) << "nothing polled before the 101st call";
  EXPECT_EQ(IUSER_ABORT_DXFIN(), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you sure you want to abort DXF/DWG Import");
  EXPECT_EQ(boxes[0].style & kMbDefButton2, kMbDefButton2);
  EXPECT_NE(trace_.take().find("DXF/DWG Import terminated."), std::string::npos);
  EXPECT_EQ(DXF.abort_poll, -999999) << "no poll for the next million items of this read";

  // Answered No: the read goes on, and still no poll for a million items.
  boxes.clear();
  DXF.abort_poll = 100;
  box_answer = kIdNo;
  push_event(4, 0, 0);
  EXPECT_EQ(IUSER_ABORT_DXFIN(), 0);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(DXF.abort_poll, -999999);
}

TEST_F(ImportDriverTest, AnAbortEndsTheReadWithError1) {
  ScriptedItems script;
  const std::string path = tmp_.write("abort.dxf", kSmallDxf);
  box_answer = kIdYes;
  ScriptedItems::items().assign(150, ScriptedItem{2, 0});
  push_event(4, 0, 0);
  EXPECT_EQ(read(path), 1);
  ASSERT_EQ(boxes.size(), 1u) << "the abort shows its own message, not 1218";
  EXPECT_EQ(ScriptedItems::items().size(), 49u) << "the 101st item was the last one fetched";
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);
}

TEST_F(ImportDriverTest, TheDrawingsMarkupEditsAreMergedAfterItsRead) {
  const std::string drawing = tmp_.write("plan.dxf", kSmallDxf);
  const std::string edits = tmp_.write("plan.vtm", kSmallDxf);
  import_upcall_fakes.markup_edits = 1;
  import_upcall_fakes.edits_path = edits;
  EXPECT_EQ(read(drawing), 0);
  EXPECT_EQ(calls("find_markup_edits"), 1);
  EXPECT_NE(trace_.take().find("DRAW_MARKUPS"), std::string::npos) << "the edits were merged";
  EXPECT_EQ(calls("FLAG_MARKUPS_NEED_SAVE"), 0) << "merged edits are not changes";

  // A failed merge is told with the file's name; the drawing stays.
  import_upcall_fakes.log.clear();
  import_upcall_fakes.edits_path = tmp_.file("gone.vtm");
  EXPECT_EQ(read(drawing), 0);
  EXPECT_NE(trace_.take().find("gone.vtm"), std::string::npos);
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 0) << "the drawing's entry stays";
}

TEST_F(ImportDriverTest, TheFilesVersionReachesTheImportState) {
  struct Case {
    const char* file;
    int32_t status, version_number;
  } cases[] = {{"dwg/acadsharp__sample_AC1014.dwg", 1, 7},  {"dwg/acadsharp__sample_AC1015.dwg", 1, 8},
               {"dwg/acadsharp__sample_AC1018.dwg", 1, 9},  {"dwg/acadsharp__sample_AC1021.dwg", 1, 10},
               {"dwg/acadsharp__sample_AC1024.dwg", 1, 11}, {"dwg/acadsharp__sample_AC1032.dwg", 1, 13},
               {"dxf/acadsharp__sample_AC1015_ascii.dxf", 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(read(corpus(c.file), c.status), 0);
    EXPECT_EQ(DXF.version_number, c.version_number);
  }
}

TEST_F(ImportDriverTest, ADwgUnderADxfNameIsReadAsTheDwgItIs) {
  const std::string path = tmp_.file("drawing.dxf");
  std::filesystem::copy_file(corpus("dwg/acadsharp__sample_AC1018.dwg"), path);
  EXPECT_EQ(read(path, 0), 0);
  EXPECT_EQ(XJFNAM.dwg_name.str(), path) << "its name became the DWG name";
  EXPECT_EQ(DXF.version_number, 9) << "the version comes from its first six bytes";
}

TEST_F(ImportDriverTest, AMergeKeepsTheDatabase) {
  const std::string path = tmp_.write("merge.dxf", kSmallDxf);
  ASSERT_EQ(read(path), 0);
  FixedText<56> keep("KEEP");
  int32_t mode = 0, made = 0;
  CHK_LAY_NAM(keep, mode, made);
  ASSERT_GT(IDX_LAYER(keep), 0);
  EXPECT_EQ(read_named(path, 0x2400), 0);
  EXPECT_GT(IDX_LAYER(keep), 0) << "merged into the current drawing";
  EXPECT_EQ(read(path), 0);
  EXPECT_EQ(IDX_LAYER(keep), 0) << "a new drawing clears the database";
}

TEST_F(ImportDriverTest, LinesArriveWithTheThicknessIndexesOfTheirWeights) {
  ASSERT_EQ(read(corpus("dxf/ezdxf__valid_lineweights.dxf")), 0);
  // The file's lines carry the weights 0, 5, 9, 10, 13, 15, ... 211 in turn.
  const std::vector<int32_t> expected = {0,  1,  2,  3,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  std::vector<int32_t> indexes;
  for (int32_t line = 1; line <= XJCONT.highest[kLine - 1]; ++line) {
    NSTLIN(line);
    indexes.push_back(NNNLTH(XJLLAY.pen_word));
  }
  EXPECT_EQ(indexes, expected);
}

TEST_F(ImportDriverTest, ARepeatedLineIsStoredOnce) {
  const std::string twice =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
      "0\nLINE\n8\n0\n10\n1\n20\n1\n30\n0\n11\n0\n21\n0\n31\n0\n"
      "0\nPOINT\n8\n0\n10\n1\n20\n1\n30\n0\n0\nENDSEC\n0\nEOF\n";
  ASSERT_EQ(read(tmp_.write("twice.dxf", twice)), 0);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 1);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 2) << "the point lies on the line's end";
}

TEST_F(ImportDriverTest, EveryCorpusDrawingGoesThroughTheImport) {
  int32_t curve_drawings = 0;
  for (const char* folder : {"dxf", "dwg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus(folder))) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".dxf" && ext != ".dwg" && ext != ".DXF" && ext != ".DWG") continue;
      SCOPED_TRACE(entry.path().string());
      boxes.clear();
      reset_fake_dialogs();
      const int32_t error = read(entry.path().string(), std::string(folder) == "dwg" ? 1 : 0);
      EXPECT_TRUE(error == 0 || error == 1) << error;
      if (error != 0) {
        EXPECT_FALSE(boxes.empty() && message_window_texts().empty()) << "a clear message";
      }
      EXPECT_EQ(DXF.reading, 0);
      // No multi-line text's buffers, runs or run fonts outlive the read.
      EXPECT_FALSE(mtext.allocated);
      EXPECT_EQ(mtext.runs, nullptr);
      EXPECT_TRUE(mtext.fonts.empty());
      // The drawings of many polylines, splines, arcs and ellipses read
      // without error and give curves or circles.
      const std::string name = entry.path().filename().string();
      if (name.rfind("acadsharp__", 0) == 0 || name == "ezdxf__POLI-ALL210_12.DXF" || name == "ezdxf__cc_dxflib.dxf" ||
          name == "ezdxf__hatches_2.dxf") {
        ++curve_drawings;
        EXPECT_EQ(error, 0);
        EXPECT_GT(XJCONT.highest[kCurve - 1] + XJCONT.highest[kCircle - 1], 0);
      }
    }
  }
  EXPECT_EQ(curve_drawings, 3 + 13);
}

// The curves and circles of drawings with polylines, splines, arcs and
// ellipses: each curve's vertices lie within its extents, each circle's
// points within its extents, and every extents box is a real box.
TEST_F(ImportDriverTest, PolylinesAndCirclesOfTheCorpusWithinTheirExtents) {
  struct Case {
    const char* file;
    int32_t status, curves, circles;
  } cases[] = {{"dxf/ezdxf__POLI-ALL210_12.DXF", 0, 7, 15},         {"dxf/ezdxf__cc_dxflib.dxf", 0, 1, 0},
               {"dxf/ezdxf__hatches_2.dxf", 0, 3, 2},               {"dxf/acadsharp__sample_AC1009_ascii.dxf", 0, 24, 17},
               {"dxf/acadsharp__sample_AC1032_ascii.dxf", 0, 21, 18}, {"dwg/acadsharp__sample_AC1018.dwg", 1, 21, 18}};
  // The counts are of the drawing's own entities: those of its block
  // definitions go into their block files.
  auto inside = [](const double* box, const double* p) {
    const double tol = 1e-6 * (1 + std::fabs(box[0]) + std::fabs(box[2]) + std::fabs(box[4]));
    for (int32_t k = 0; k < 3; ++k)
      if (p[k] > box[2 * k] + tol || p[k] < box[2 * k + 1] - tol) return false;
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(read(corpus(c.file), c.status), 0);
    int32_t curves = 0, circles = 0;
    for (int32_t n = 1; n <= XJCONT.highest[kCurve - 1]; ++n) {
      GSTCUR(n);
      if (XJCURV.rec.word(curve_word::kPen) < 0) continue;
      ++curves;
      double box[6];
      for (int32_t i = 0; i < 6; ++i) box[i] = XJCURV.rec.dbl(curve_word::kExtents + 2 * i);
      const bool flat = XJCURV.rec.dbl(curve_word::kFrame) <= 0.0001 && XJCURV.rec.dbl(curve_word::kFrame + 2) <= 0.0001 &&
                        XJCURV.rec.dbl(curve_word::kFrame + 4) <= 0.0001;
      int32_t cell = NSHIFT.curve_base + n, value = 0, next = 0, vertices = 0;
      for (LPTBRK(cell, value, next); value != 0 && vertices < 100000; LPTBRK(cell, value, next), ++vertices) {
        double xyz[3];
        int32_t p = value < 0 ? -value : value;
        GETXYZ(p, xyz);
        if (flat) {
          EXPECT_TRUE(inside(box, xyz)) << "curve " << n << " point " << p;
        }
        cell = next;
      }
      EXPECT_GE(vertices, 2) << "curve " << n;
    }
    for (int32_t n = 1; n <= XJCONT.highest[kCircle - 1]; ++n) {
      GSTCIR(n);
      if (XJCIRC.rec.word(circle_word::kCentre) <= 0) continue;
      ++circles;
      double box[6];
      for (int32_t i = 0; i < 6; ++i) box[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
      for (int32_t w : {circle_word::kStart, circle_word::kEnd}) {
        int32_t p = XJCIRC.rec.word(w);
        double xyz[3];
        GETXYZ(p, xyz);
        EXPECT_TRUE(inside(box, xyz)) << "circle " << n << " point " << p;
      }
    }
    EXPECT_GE(curves, c.curves);
    EXPECT_GE(circles, c.circles);
  }
}

// An R12 drawing of the given entities (group lines).
std::string r12_dxf(const std::string& entities) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

std::string vertex(double x, double y, double z, int32_t flags, double bulge = 0) {
  return "0\nVERTEX\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n" + std::to_string(z) +
         "\n42\n" + std::to_string(bulge) + "\n70\n" + std::to_string(flags) + "\n";
}

TEST_F(ImportDriverTest, OldStylePolylinesBecomeCurvesLinesAndArcs) {
  const std::string three_d = "0\nPOLYLINE\n8\n0\n66\n1\n70\n8\n" + vertex(0, 0, 0, 32) + vertex(5, 0, 1, 32) +
                              vertex(5, 5, 2, 32) + "0\nSEQEND\n8\n0\n";
  const std::string two_points = "0\nPOLYLINE\n8\n0\n66\n1\n70\n8\n" + vertex(20, 0, 0, 32) +
                                 vertex(30, 0, 0, 32) + "0\nSEQEND\n8\n0\n";
  const std::string bulged = "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n" + vertex(40, 0, 0, 0) + vertex(50, 0, 0, 0, 1) +
                             vertex(60, 0, 0, 0) + vertex(70, 0, 0, 0) + "0\nSEQEND\n8\n0\n";
  ASSERT_EQ(read(tmp_.write("polylines.dxf", r12_dxf(three_d + two_points + bulged))), 0);
  ASSERT_EQ(XJCONT.highest[kCurve - 1], 1);
  int32_t cell = NSHIFT.curve_base + 1, value = 0, next = 0;
  std::vector<std::vector<double>> vertices;
  for (LPTBRK(cell, value, next); value != 0 && vertices.size() < 100; LPTBRK(cell, value, next)) {
    double xyz[3];
    GETXYZ(value, xyz);
    vertices.push_back({xyz[0], xyz[1], xyz[2]});
    cell = next;
  }
  EXPECT_EQ(vertices, (std::vector<std::vector<double>>{{0, 0, 0}, {5, 0, 1}, {5, 5, 2}})) << "the 3-D polyline";
  // The two-point polyline and the bulged one's straight segments are lines.
  EXPECT_EQ(XJCONT.highest[kLine - 1], 3);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 10) << "the bulge's ends shared with its neighbours";
  ASSERT_EQ(XJCONT.highest[kCircle - 1], 1) << "the bulge";
  int32_t one = 1;
  GSTCIR(one);
  double box[6];
  for (int32_t i = 0; i < 6; ++i) box[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
  EXPECT_NEAR(box[0], 60, 1e-9);
  EXPECT_NEAR(box[1], 50, 1e-9);
  EXPECT_NEAR(std::max(std::fabs(box[2]), std::fabs(box[3])), 5, 1e-9) << "a half circle of radius 5";
}

// ---- Import state ----

TEST_F(ImportDriverTest, EveryReadPassResetsTheImportState) {
  DXF.block_file.assign("BLOCK");
  DXF.version_number = 9;
  DXF.layout_count = 3;
  DXF.viewport_count = 4;
  DXF.viewport_subdrawings[64][255] = 7;
  DXF.frozen_sets[2] = 1;
  DXF.pspace_status = DXF.insert_scale_switch = DXF.active_view_present = 1;
  DXFXREFS.translating = DXFXREFS.translated = DXFXREFS.waiting = DXFXREFS.need_translation = 1;
  DXF.converter_origin = 1;
  DXFIN_INIT_VARS();
  EXPECT_EQ(DXF.block_file.str(), "");
  EXPECT_EQ(DXF.version_number + DXF.layout_count + DXF.viewport_count + DXF.viewport_subdrawings[64][255] +
                DXF.frozen_sets[2] + DXF.pspace_status + DXF.insert_scale_switch + DXF.active_view_present +
                DXFXREFS.translating + DXFXREFS.translated + DXFXREFS.waiting + DXFXREFS.need_translation +
                DXF.converter_origin,
            0);
  EXPECT_EQ(calls("reset_session_display_flags"), 1);
  DXF.merge = 1;
  DXFIN_INIT_VARS();
  EXPECT_EQ(calls("reset_session_display_flags"), 1) << "a merge keeps the slot's flags";
}

TEST_F(ImportDriverTest, APaperSpaceCopyOfALayerKeeps52CharactersOfItsName) {
  INIT_LAYER_TABLE();
  const std::string long_name(56, 'L');
  FixedText<56> name(long_name.substr(0, 50) + "ABCDEF");
  int32_t mode = 0, made = 0;
  CHK_LAY_NAM(name, mode, made);
  ASSERT_EQ(made, 1);
  int32_t layer = XJLAY0.current_layer;
  STORE_LAYER_STATE(layer);
  int32_t copy = DXFIN_UNPACK_PS_UNFROZEN(layer);
  ASSERT_GT(copy, 0);
  ASSERT_NE(copy, layer);
  FixedText<56> copy_name;
  GET_LAYER_NAME(copy, copy_name);
  EXPECT_EQ(copy_name.str(), "P_S_" + long_name.substr(0, 50) + "AB");
  EXPECT_EQ(INQ_LAYER_ON(copy), 1) << "the copy carries the layer's visibility";
  EXPECT_EQ(INQ_LAYER_ON(layer), 0) << "the layer itself stays off";
  EXPECT_EQ(DXFIN_UNPACK_PS_UNFROZEN(layer), copy) << "found the second time";
  EXPECT_EQ(NUM_TURNED_OFF_LAYERS(), 1);
  WRITE_TURNED_OFF_LAYERS();
  EXPECT_EQ(calls("write_layer_state_name " + name.str()), 1);
}

TEST_F(ImportDriverTest, TheBlockFileFolderAndLayoutNameForTheWindowsLayer) {
  // No layouts recorded for the slot by an earlier read.
  clear_layouts();
  EngineTraceOn engine_trace;
  put_cstring(1, "unchanged");
  GET_ICUR_DF3PATH();
  EXPECT_EQ(get_cstring(1), "unchanged") << "no SubHist entry for the slot";
  EXPECT_NE(engine_trace.lines().find("ERROR STR20 == x"), std::string::npos);

  EXPECT_EQ(IGET_LAYOUT_NAME(), 1);
  EXPECT_EQ(get_cstring(1), "Model");
  import_upcall_fakes.slot_flags = 1 | 2;
  EXPECT_EQ(IGET_LAYOUT_NAME(), 1);
  EXPECT_EQ(get_cstring(1), "Layout1") << "one layout, paper space shown";
}

// ---- Header section ----

TEST_F(ImportDriverTest, InvertedExtentsGiveZeroExtentsAndLimits) {
  const std::string header = point_var("$EXTMIN", 10, 0) + point_var("$EXTMAX", 5, 5) + point_var("$LIMMIN", 1, 1) +
                             point_var("$LIMMAX", 100, 100);
  ASSERT_EQ(read(tmp_.write("inverted.dxf", drawing_dxf(header))), 0);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(DXFHDR.extmin[i], 0.0);
    EXPECT_EQ(DXFHDR.extmax[i], 0.0);
  }
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(DXFHDR.limits[i] + DXFHDR.plimits[i], 0.0) << i;
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJCONT.limits[i], 0.0) << "the drawing limits too";
  EXPECT_EQ(DXFHDR.limits_valid, 1);
}

TEST_F(ImportDriverTest, LimitsEqualToTheExtentsLeaveTheLimitsInvalid) {
  struct Case {
    double limmax_x, limmax_y;
    int32_t valid;
  } cases[] = {{100.00005, 50.00005, 0}, {200, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limmax_x);
    const std::string header = point_var("$EXTMIN", 0, 0) + point_var("$EXTMAX", 100, 50) +
                               point_var("$LIMMIN", 0.00005, 0) + point_var("$LIMMAX", c.limmax_x, c.limmax_y);
    ASSERT_EQ(read(tmp_.write("limits.dxf", drawing_dxf(header))), 0);
    EXPECT_EQ(DXFHDR.limits_valid, c.valid);
    EXPECT_EQ(DXFHDR.limits_flag, c.valid);
    EXPECT_EQ(DXFHDR.extmax[0], 100.0) << "the database extents widened by the file's";
    EXPECT_EQ(DXFHDR.extmax[1], 50.0);
    if (c.valid == 1) {
      EXPECT_EQ(XJCONT.limits[0], 200.0) << "x max of the drawing limits";
      EXPECT_EQ(XJCONT.limits[2], 100.0) << "y max";
    }
  }
}

TEST_F(ImportDriverTest, AnyPrecisionOfTheFileEndsAsFour) {
  for (int32_t precision : {8, -1, 2}) {
    const std::string header = "9\n$LUPREC\n70\n" + std::to_string(precision) + "\n9\n$DIMLFAC\n40\n-2.5\n";
    ASSERT_EQ(read(tmp_.write("precision.dxf", drawing_dxf(header))), 0);
    EXPECT_EQ(DXFHDR.luprec, 4) << precision;
    EXPECT_EQ(DXFHDR.luprec_text.str(), "4");
    EXPECT_EQ(DXFHDR.dimlfac, 2.5) << "kept as its absolute value";
    EXPECT_EQ(measure_dimlfac(), 2.5) << "handed to the measuring tools";
  }
}

TEST_F(ImportDriverTest, AMergeLeavesTheHeaderValuesOfTheDrawing) {
  const std::string header = point_var("$EXTMIN", 0, 0) + point_var("$EXTMAX", 10, 10) + point_var("$LIMMIN", 0, 0) +
                             point_var("$LIMMAX", 40, 30) + "9\n$LTSCALE\n40\n2.5\n9\n$ATTMODE\n70\n2\n";
  ASSERT_EQ(read(tmp_.write("base.dxf", drawing_dxf(header))), 0);
  EXPECT_EQ(DXF.header_ltscale, 2.5);
  EXPECT_EQ(XJCONT.lt_scale, 2.5) << "the drawing's own line-type scale";
  EXPECT_EQ(DXF.attrib_text_mode, 2);
  const DxfHeaderBlock before = DXFHDR;
  double limits[6];
  std::copy(XJCONT.limits, XJCONT.limits + 6, limits);

  const std::string other = point_var("$EXTMIN", -50, -50) + point_var("$EXTMAX", 500, 500) +
                            point_var("$LIMMIN", 7, 7) + point_var("$LIMMAX", 8, 8) +
                            "9\n$LTSCALE\n40\n9.0\n9\n$ATTMODE\n70\n1\n";
  ASSERT_EQ(read_named(tmp_.write("merge.dxf", drawing_dxf(other)), 0x2400), 0);
  EXPECT_EQ(DXF.header_ltscale, 2.5);
  EXPECT_EQ(XJCONT.lt_scale, 2.5);
  EXPECT_EQ(DXF.attrib_text_mode, 2);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(DXFHDR.extmin[i], before.extmin[i]);
    EXPECT_EQ(DXFHDR.extmax[i], before.extmax[i]);
  }
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(DXFHDR.limits[i], before.limits[i]);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJCONT.limits[i], limits[i]);
  EXPECT_EQ(DXFHDR.limits_valid, before.limits_valid);
}

TEST_F(ImportDriverTest, AnOffsetAboveOneShiftsTheAxesForTheRead) {
  struct Case {
    double offset[3];
    bool shifts;
  } cases[] = {{{0.5, 0.5, 0.5}, false}, {{0, 0, 1.5}, true}, {{-2, 0, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset[2]);
    import_upcall_fakes.log.clear();
    XJOFF = XjOffBlock{c.offset[0], c.offset[1], c.offset[2]};
    CHECK_XYZ_OFS();
    EXPECT_EQ(DXFOFS.large, c.shifts ? 1 : 0);
    SET_LARGE_VALUES_OFFSET();
    EXPECT_EQ(DXFOFS.large, 0);
    std::vector<std::string> expected;
    if (c.shifts) {
      auto call = [](double x, double y, double z) {
        return "XJAXE " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
      };
      expected = {call(-c.offset[0], -c.offset[1], -c.offset[2]), call(c.offset[0], c.offset[1], c.offset[2])};
    }
    EXPECT_EQ(import_upcall_fakes.log, expected) << "shifted by minus the offset, then back";
  }
  XJOFF = XjOffBlock{};
}

// ---- Tables section ----

TEST_F(ImportDriverTest, ADrawingGetsExactlyTheFilesLayersInTheReadersOrder) {
  const std::string tables = layer_table({{"0", 7, 0, -3}, {"Walls", -1, 0, 50}, {"Doors", 3, 1, -1}});
  ASSERT_EQ(read(tmp_.write("layers.dxf", drawing_dxf("", tables))), 0);
  ASSERT_EQ(XJLAY0.layer_count, 3);
  const int32_t pens[3] = {pen_map[7].pen, pen_map[1].pen, pen_map[3].pen};
  const std::vector<std::string> expected = {"0 pen " + std::to_string(pens[0]) + " ltype 1 state 1",
                                             "WALLS pen " + std::to_string(pens[1]) + " ltype 1 state 0",
                                             "DOORS pen " + std::to_string(pens[2]) + " ltype 1 state 4"};
  EXPECT_EQ(engine_layers(), expected) << "off for a negative colour, frozen by its flag";
  int32_t thickness[3];
  for (int32_t i = 1; i <= 3; ++i) thickness[i - 1] = IGET_LAYTHK(i);
  EXPECT_EQ(thickness[0], 7) << "the default weight is 0.25 mm";
  EXPECT_EQ(thickness[1], 11) << "0.50 mm";
  EXPECT_EQ(thickness[2], 30) << "by layer";
  EXPECT_EQ(XJLAY0.current_layer, 1) << "layer 1 is current after the read";
  EXPECT_EQ(XJLAY0.current_name.str(), "0");
  EXPECT_EQ(INQ_LAYER_ON(XJLAY0.current_layer), 1);
  int32_t two = 2;
  EXPECT_EQ(INQ_LAYER_ON(two), 0);
}

TEST_F(ImportDriverTest, AMergeReusesTheLayersOfTheSameName) {
  const std::string tables = layer_table({{"0", 7, 0, -3}, {"Walls", 1, 0, 50}});
  ASSERT_EQ(read(tmp_.write("drawing.dxf", drawing_dxf("", tables))), 0);
  ASSERT_EQ(XJLAY0.layer_count, 2);
  const std::string edits = layer_table({{"0", 5, 0, 100}, {"_MARKUP", 1, 0, -3}, {"walls", 2, 0, -3}});
  ASSERT_EQ(read_named(tmp_.write("edits.dxf", drawing_dxf("", edits)), 0x2400), 0);
  EXPECT_EQ(XJLAY0.layer_count, 3) << "only the mark-up layer is new";
  FixedText<56> zero("0"), markup("_MARKUP");
  EXPECT_EQ(IDX_LAYER(zero), 1);
  EXPECT_EQ(IDX_LAYER(markup), 3);
  int32_t one = 1;
  EXPECT_EQ(IGET_LAYTHK(one), 7) << "the drawing's layer keeps its values";
}

TEST_F(ImportDriverTest, AMarkupFileReadIntoAKeptDrawingAddsNoSecondLayerOfAName) {
  const std::string tables = layer_table({{"0", 7, 0, -3}, {"Walls", 1, 0, 50}});
  ASSERT_EQ(read(tmp_.write("drawing.dxf", drawing_dxf("", tables))), 0);
  // A point in the database: the file's layers no longer replace the table.
  double x = 1, y = 2, z = 0;
  int32_t point = 0;
  float tolerance = 0.001f;
  GSETPT(x, y, z, point, tolerance);
  ASSERT_EQ(NOENTI(), 0);
  ASSERT_EQ(read_named(tmp_.write("edits.dxf", drawing_dxf("", layer_table({{"0", 5, 0, -3}, {"NEW", 2, 0, -3}})))),
            0);
  EXPECT_EQ(XJLAY0.layer_count, 3);
  FixedText<56> fresh("NEW");
  EXPECT_EQ(IDX_LAYER(fresh), 3);
}

TEST_F(ImportDriverTest, UserCoordinateSystemsBecomeNamedAxes) {
  const std::string skew = ucs_table({{"SKEW", {1, 2, 3}, {2, 0, 0}, {1, 1, 0}},
                                      {"FLAT", {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
                                      {"BAD", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}},
                                      {"LOST", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  ASSERT_EQ(read(tmp_.write("ucs.dxf", drawing_dxf("", skew))), 0);
  const double* m = NAMAXE.slot[0].matrix;
  const double expected[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
  for (int32_t i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-12) << "y corrected to z x x: " << i;
  FixedText<8> name;
  int32_t words = 2;
  INTCHA(words, NAMAXE.slot[0].name, name);
  EXPECT_EQ(name.str(), "SKEW");
  EXPECT_NEAR(NAMAXE.slot[1].matrix[1], 1.0, 1e-12) << "x axis (0, 1, 0)";
  EXPECT_EQ(NAMAXE.slot[2].name[0], 0) << "a parallel y ends the reading: BAD and LOST are not read";
  int32_t slot = 0;
  GET_FREE_AXES_SLOT(slot);
  EXPECT_EQ(slot, 3);

  // Thirty slots: a 31st system is not read; a new drawing frees them.
  std::vector<UcsRow> many;
  for (int32_t i = 1; i <= 31; ++i) many.push_back({"U" + std::to_string(i), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_EQ(read(tmp_.write("many.dxf", drawing_dxf("", ucs_table(many)))), 0);
  GET_FREE_AXES_SLOT(slot);
  EXPECT_EQ(slot, -1);
  INTCHA(words, NAMAXE.slot[29].name, name);
  EXPECT_EQ(name.str(), "U30");
}

TEST_F(ImportDriverTest, TheNamedViewCountIsTheNumberOfTheLastViewStored) {
  double values[10] = {1, 2, 3, 4, 0, 0, 1, 0, 0, 0};
  put_cstring(1, "FRONT");
  int32_t n = 5;
  STORE_VIEW(values, n);
  n = 3;
  STORE_VIEW(values, n);
  EXPECT_EQ(named_view_count(), 3);
  FixedText<56> name;
  double back[10];
  named_view(3, back, name);
  EXPECT_EQ(name.str(), "FRONT");
  EXPECT_EQ(back[2], 3.0);

  n = 129;
  STORE_VIEW(values, n);
  EXPECT_EQ(named_view_count(), 3) << "past the table: refused";
  EXPECT_NE(trace_.take().find("STORE_VIEW 129 FRONT: refused"), std::string::npos);
  DXFXREFS.translating = 1;
  n = 7;
  STORE_VIEW(values, n);
  DXFXREFS.translating = 0;
  EXPECT_EQ(named_view_count(), 3) << "nothing while an external reference is translated";

  // A read replaces the views of the drawing before.
  ASSERT_EQ(read(tmp_.write("noviews.dxf", drawing_dxf(""))), 0);
  EXPECT_EQ(named_view_count(), 0);
}

TEST_F(ImportDriverTest, AMemoryFailureOfTheTablePassSkipsBlocksAndEntities) {
  ScriptedItems script;
  ScriptedItems::items() = {{117, 0}, {2, 0}, {119, 0}};
  const TablePass previous = set_table_pass([](int32_t&, int32_t& status) { status = 2; });
  EXPECT_EQ(read(tmp_.write("memory.dxf", kSmallDxf)), 1);
  set_table_pass(previous);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Memory Allocation Error");
  EXPECT_EQ(ScriptedItems::items().size(), 3u) << "no item was read";
  EXPECT_EQ(progress_steps(), (std::vector<std::string>{"18 100", "98 100"})) << "no 20 % after the tables";
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);
}

TEST_F(ImportDriverTest, ABuilderErrorEndsTheReadWithTheTranslationError) {
  ScriptedItems script;
  ScriptedItems::items() = {{117, 0}, {2, 0}, {119, 0}};
  const int32_t limit = XJLIMT.limit[kPoint - 1];
  XJLIMT.limit[kPoint - 1] = 0;  // the line's points cannot be numbered
  const int32_t error = read(tmp_.write("full.dxf", kSmallDxf));
  XJLIMT.limit[kPoint - 1] = limit;
  EXPECT_EQ(error, 1);
  ASSERT_EQ(boxes.size(), 2u) << "1218 from the builder's item and again from the loop";
  EXPECT_EQ(boxes[0].text, "DXF/DWG translation error.");
  EXPECT_EQ(boxes[1].text, "DXF/DWG translation error.");
  EXPECT_EQ(ScriptedItems::items().size(), 1u) << "the loop stopped at the failed item";
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0) << "no partial line";
  EXPECT_EQ(calls("DEL_LST_ADDED_FROM_SESSION_HIST"), 1);
}

TEST_F(ImportDriverTest, DwgAndAsciiDxfOfADrawingGiveEqualLayerTables) {
  for (const char* version : {"AC1015", "AC1018", "AC1032"}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(read(corpus(std::string("dwg/acadsharp__sample_") + version + ".dwg"), 1), 0);
    const std::vector<std::string> from_dwg = engine_layers();
    const DxfVportBlock vport = DXFVPORT;
    ASSERT_EQ(DXF.active_view_present, 1);
    ASSERT_EQ(read(corpus(std::string("dxf/acadsharp__sample_") + version + "_ascii.dxf"), 0), 0);
    EXPECT_EQ(engine_layers(), from_dwg);
    EXPECT_GT(from_dwg.size(), 1u);
    // The active viewport comes over the same way from both.
    EXPECT_EQ(DXF.active_view_present, 1);
    EXPECT_GT(vport.height, 0.0);
    EXPECT_NEAR(DXFVPORT.height, vport.height, 1e-9);
    EXPECT_NEAR(DXFVPORT.centre[0], vport.centre[0], 1e-9);
    EXPECT_NEAR(DXFVPORT.centre[1], vport.centre[1], 1e-9);
    EXPECT_NEAR(DXFVPORT.aspect, vport.aspect, 1e-9);
  }
}

TEST_F(ImportDriverTest, TheLineweightsFileGivesItsLayersTheDefaultWeightsIndex) {
  ASSERT_EQ(read(corpus("dxf/ezdxf__valid_lineweights.dxf")), 0);
  ASSERT_EQ(XJLAY0.layer_count, 2);
  FixedText<56> defpoints("DEFPOINTS");
  int32_t two = IDX_LAYER(defpoints), one = 1;
  ASSERT_EQ(two, 2);
  EXPECT_EQ(IGET_LAYTHK(one), 7) << "weight -3 is 0.25 mm";
  EXPECT_EQ(IGET_LAYTHK(two), 7);
}

TEST_F(ImportDriverTest, AScaledLineTypeCopiesItsDefinitionWithTheLengthsScaled) {
  // The built-in line types as the program's start makes them.
  LINB00();
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
  ASSERT_EQ(ierr, 0);
  int32_t base = 2;
  GET_LINTYP_DEFINITION(base);
  const double repeat = XJLTYP.current.repeat();
  const std::string name(XJLTYP.current_name.ref().trimmed());
  ASSERT_GT(repeat, 0.0);
  put_cstring(1, "x2.000");
  double scale = 2.0;
  int32_t index = 0;
  ADD_LTYPE_SCALED(base, scale, index);
  ASSERT_GT(index, kBuiltinLineTypes);
  GET_LINTYP_DEFINITION(index);
  EXPECT_EQ(XJLTYP.current.repeat(), 2.0 * repeat);
  EXPECT_EQ(XJLTYP.current_name.str(), name + "x2.000");
  GET_LINTYP_DEFINITION(base);
  EXPECT_EQ(XJLTYP.current.repeat(), repeat) << "the line type itself is unchanged";
}

}  // namespace
