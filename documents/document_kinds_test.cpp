/*
 * Checks the questions that tell which kind of document is open, and what clearing a drawing or
 * the database forgets. The answers come from program-wide blocks such as XJVWHD, document_state
 * and session_list, so a test usually writes a block directly, calls the function and compares the
 * answer. The first fixture resets the kind blocks around each test. The second adds an empty
 * database and an image file for the raster questions. Tests that need the database open it with
 * start_empty_database and close it with end_empty_database. Symbol records are edited in the
 * shared buffer XJTEXT.rec, so a fetch must come before an edit and a store after it.
 */
#include "documents/document_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "database/testing/empty_database.h"
#include "database/clear_database.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/image_saving.h"
#include "display/raster_symbols.h"
#include "display/upcalls.h"
#include "documents/fakes/app_fakes.h"
#include "documents/frame_queries.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "dwgread/drawing_objects.h"
#include "files/drawing_stream.h"
#include "geometry/half_words.h"
#include "graphics/fakes/input_fakes.h"
#include "geometry/view_matrices.h"
#include "import/fakes/upcall_fakes.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/scoped_lock_folder.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

class DocumentKindsTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_kinds(); }
  void TearDown() override { clear_kinds(); }
  // Assigning fresh objects brings back the default member values. It is callable on its own
  // because the table test needs a reset between rows. State outside these four blocks, such as
  // LAYDLG or XJM11, is not touched here.
  static void clear_kinds() {
    XJVWHD = XjVwhdBlock{};
    document_state = DocumentState{};
    raster_symbol_state = RasterSymbolState{};
    session_list = SessionList{};
  }
  TempDir tmp_;
  // Built from the path of tmp_, so tmp_ must stay declared before it. Destruction runs the other
  // way round, and the lock folder is released while the directory still exists.
  ScopedLockFolder lock_folder_{tmp_.path()};
};

// Every kind of document against the questions asked about it.
TEST_F(DocumentKindsTest, EachKindAnswersTheKindQuestions) {
  // A row's make function sets a single mark on cleared blocks, and the columns hold the expected
  // answers. With no mark at all the document counts as DWG or DXF. A shapefile type of -1 still
  // answers 1, 0, 1, while type 3 answers 0, 0, 1.
  const struct {
    const char* kind;
    void (*make)();
    int32_t dxfdwg, raster, vector;
  } cases[] = {
      {"DWG or DXF read directly", [] {}, 1, 0, 1},
      {"made by the shapefile converter (-1)", [] { XJVWHD.shapefile_type = -1; }, 1, 0, 1},
      {"converted shapefile of lines", [] { XJVWHD.shapefile_type = 3; }, 0, 0, 1},
      {"converted DWF", [] { XJVWHD.dwf_file = 1; }, 0, 0, 1},
      {"XYZ point file", [] { XJVWHD.point_file = 1; }, 0, 0, 1},
      {"BLN point file", [] { XJVWHD.point_file = 2; }, 0, 0, 1},
      {"plot file", [] { XJVWHD.plot_file = 1; }, 0, 0, 1},
      {"raster image", [] { int32_t one = 1; FLAG_AS_BITMAP(one); }, 0, 1, 0},
      {"PDF document", [] { raster_symbol_state.pdf_document = 1; }, 0, 1, 0},
  };
  for (const auto& c : cases) {
    // Without this reset the marks would add up over the rows: dwf_file from the DWF row would
    // still be set when the point files are asked about.
    clear_kinds();
    c.make();
    EXPECT_EQ(IS_DXFDWG_FILE(), c.dxfdwg) << c.kind;
    EXPECT_EQ(IS_RASTER_DOCUMENT(), c.raster) << c.kind;
    EXPECT_EQ(IS_LIGHT_RASTER_DOC(), c.raster) << c.kind;
    EXPECT_EQ(IS_VECTOR_DOCUMENT(), c.vector) << c.kind;
  }
}

TEST_F(DocumentKindsTest, OnlyFlagOneMarksARasterImageAndReappliesTheMarkupPens) {
  ScopedTraceCapture trace;
  for (int32_t flag : {0, 2, -1}) {
    FLAG_AS_BITMAP(flag);
    EXPECT_EQ(INQ_HAS_BASE_BITMAP(), 0) << flag;
  }
  // The trace is read before the flag of 1 is given, so a refresh caused by 0, 2 or -1 cannot be
  // taken for the expected one.
  EXPECT_EQ(trace.take().find("refresh_markup_pens"), std::string::npos);
  int32_t one = 1;
  FLAG_AS_BITMAP(one);
  EXPECT_EQ(INQ_HAS_BASE_BITMAP(), 1);
  EXPECT_NE(trace.take().find("refresh_markup_pens"), std::string::npos);
}

// Clearing the drawing forgets what kind it was, but not the world file or
// the mark-up layers; the Find Text matches are forgotten as well.
TEST_F(DocumentKindsTest, ClearingTheDrawingForgetsItsKind) {
  // Every mark is given a value other than its cleared one, so that a field the clearing passes
  // over shows up below.
  int32_t one = 1;
  FLAG_AS_BITMAP(one);
  SET_WORLD_FILE(one);
  XJVWHD.markup_layers = 1;
  XJVWHD.plot_file = XJVWHD.dwf_file = 1;
  XJVWHD.point_file = 2;
  XJVWHD.shapefile_type = 8;
  XJVWHD.pdf_document = 1;
  document_state.imported_layout = 1;
  document_state.model_space_layer = 4;
  // The fixture does not reset this counter, so the test compares against its value at the start
  // instead of expecting 1 and 2.
  const int32_t resets = documents_app_fakes.find_text_resets;
  CLR_VIEWER_VARS();
  EXPECT_EQ(INQ_HAS_BASE_BITMAP(), 0);
  EXPECT_EQ(IS_PLOT_FILE(), 0);
  // The answer 1 belongs to a document without kind marks, so it also fails when a plot, DWF,
  // point, shapefile or raster mark is left over.
  EXPECT_EQ(IS_DXFDWG_FILE(), 1);
  EXPECT_EQ(shapefile_type(), 0);
  EXPECT_EQ(XJVWHD.pdf_document, 0);
  EXPECT_EQ(document_state.imported_layout, 0);
  EXPECT_EQ(document_state.model_space_layer, 0);
  EXPECT_EQ(IHAS_WORLD_FILE(), 1);
  EXPECT_EQ(INQ_HAS_MARKUP_LAYERS(), 1);
  EXPECT_EQ(documents_app_fakes.find_text_resets, resets + 1);

  XJVWHD.one_to_one_zoom = 1;
  INIT_VIEWER_VARS();
  EXPECT_EQ(XJVWHD.one_to_one_zoom, 0);
  EXPECT_EQ(documents_app_fakes.find_text_resets, resets + 2);
}

// The redraw asks for the model-space layer: 0 until the drawing has one,
// then its index, which is not looked up again until the drawing is cleared.
TEST_F(DocumentKindsTest, TheModelSpaceLayerIsFoundOnceAndForgottenWithTheDrawing) {
  start_empty_database();
  // Adds a layer and returns the index found by looking its name up, without relying on what the
  // call leaves in idx.
  const auto add_layer = [](const char* text) {
    FixedText<kLayerNameLength> name(text);
    int32_t idx = 0, pen = 1, thickness = 0, line_type = 1, on = 1, lock = 0;
    ADD_CHANGE_LAYER(idx, name, pen, thickness, line_type, on, lock);
    return IDX_LAYER(name);
  };
  add_layer("WALLS");
  GET_MSPACE_LAYER();
  EXPECT_EQ(document_state.model_space_layer, 0) << "no such layer yet";
  const int32_t model = add_layer("_MODEL_SPACE");
  // The index has to differ from 0, which stands for not found, and from that of the first layer,
  // or the checks below would prove little.
  ASSERT_GT(model, 1);
  GET_MSPACE_LAYER();
  EXPECT_EQ(document_state.model_space_layer, model);
  // 99 is a planted value: a second search by name would overwrite it with the real index.
  document_state.model_space_layer = 99;
  GET_MSPACE_LAYER();
  EXPECT_EQ(document_state.model_space_layer, 99) << "once found it is kept";

  int32_t mode = 2;
  XJCLR(mode);
  EXPECT_EQ(document_state.model_space_layer, 0);
  const int32_t again = add_layer("_MODEL_SPACE");
  // WALLS is not added again, so the layer gets another index. Were it the same, an index kept
  // from before the clearing would pass unnoticed.
  ASSERT_NE(again, model);
  GET_MSPACE_LAYER();
  EXPECT_EQ(document_state.model_space_layer, again);
  end_empty_database();
}

TEST_F(DocumentKindsTest, ClearingTheDatabaseForgetsTheWorldFileAndTheChosenLayerState) {
  int32_t one = 1;
  SET_WORLD_FILE(one);
  LAYDLG.chosen = 2;
  XJVWHD.explode_blocks = 0;  // the touch-up's explode offer was answered
  reset_document_session_values();
  EXPECT_EQ(IHAS_WORLD_FILE(), 0);
  // The cleared value is -1, not 0, so zeroing the block would not be enough.
  EXPECT_EQ(LAYDLG.chosen, -1);
  EXPECT_EQ(XJVWHD.explode_blocks, 1) << "a new drawing offers the explode again";
}

TEST_F(DocumentKindsTest, ClearingTheDrawingForgetsItsViewWindowState) {
  layer_state_count = 3;
  set_image_edited(1);
  // The log is compared as a whole, so calls left from earlier tests must go first. The comparison
  // then demands exactly one call.
  fake_input_world().calls.clear();
  reset_view_state_c();
  EXPECT_EQ(layer_state_count, 0);
  EXPECT_EQ(get_image_edited(), 0);
  EXPECT_EQ(fake_input_world().calls, std::vector<std::string>{"wipe_rubber_box 0"});
}

TEST_F(DocumentKindsTest, ShapefileTypesComeFromTheConverter) {
  // The columns are the type the converter reports, the flag passed in, the type stored and the
  // points answer. Flag 1 stores the reported type, -1 stores -1, and 0 or 7 store 0. Of the
  // stored types, 1, 8, 11 and 28 count as points, while 3, 5, -1 and 0 do not.
  const struct {
    int32_t reported, flag, stored, points;
  } cases[] = {
      {1, 1, 1, 1},    {8, 1, 8, 1},   {11, 1, 11, 1}, {28, 1, 28, 1}, {3, 1, 3, 0},
      {5, 1, 5, 0},    {8, -1, -1, 0}, {8, 0, 0, 0},   {8, 7, 0, 0},
  };
  for (const auto& c : cases) {
    set_converter_shapefile_type(c.reported);
    int32_t flag = c.flag;
    SET_SHAPEFILE_TYPE(flag);
    EXPECT_EQ(shapefile_type(), c.stored) << c.reported << " " << c.flag;
    EXPECT_EQ(IS_POINTS_SHAPEFILE(), c.points) << c.reported << " " << c.flag;
  }
  FLAG_MOSK();
  EXPECT_EQ(document_state.shapefile_origin, 1);
}

// A drawing saved on a layout is answered once, and only while paper space
// is shown.
TEST_F(DocumentKindsTest, ASavedLayoutIsReportedOnce) {
  // The flags are reached in two steps: hist_current 1 picks position 1, hist_slot[1] names slot
  // 3, and slot_flags[3] is then read. Value 1 alone means model space is shown, and adding 2
  // means paper space.
  session_list.hist_count = session_list.hist_current = 1;
  session_list.hist_slot[1] = 3;
  document_state.imported_layout = 1;
  session_list.slot_flags[3] = 1;
  EXPECT_EQ(IS_ACAD_LAYOUT(), 0) << "model space shown";
  session_list.slot_flags[3] = 1 | 2;
  EXPECT_EQ(IS_ACAD_LAYOUT(), 1);
  EXPECT_EQ(IS_ACAD_LAYOUT(), 0) << "asked a second time";
  session_list.hist_current = 0;
  // The answer given above used the mark up. It is set again so that the 0 below comes from having
  // no current entry and not from a spent mark.
  document_state.imported_layout = 1;
  EXPECT_EQ(IS_ACAD_LAYOUT(), 0) << "no drawing shown";
}

// The shaded question reads the flags word the session keeps for the entry
// shown.
TEST_F(DocumentKindsTest, TheEntryShownIsShadedWhenItsFlagsSaySo) {
  TempDir tmp;
  set_user_ini_path(tmp.file("vtuser.ini"));
  // The keys are slot numbers. Slot 3 is shaded and raster, slot 4 only raster, and slot 5 has no
  // key, so the shaded bit must be singled out and a missing key must read as not shaded. The
  // temporary stream closes at the end of the statement, which puts the text on disk before it is
  // read.
  std::ofstream(tmp.file("vtuser.ini")) << "[SettingsHist]\n3=" << (kEntryShaded | kEntryRaster) << "\n4=" << kEntryRaster
                                        << "\n";
  EXPECT_EQ(inq_cur_hist_shaded(), 0) << "no drawing shown";
  session_list.hist_count = session_list.hist_current = 1;
  for (int32_t slot : {3, 4, 5}) {
    session_list.hist_slot[1] = slot;
    EXPECT_EQ(inq_cur_hist_shaded(), slot == 3 ? 1 : 0) << slot;
  }
  // The ini lies in a folder that disappears with this test, so the path must not stay set.
  set_user_ini_path("");
}

// Explode Blocks explodes all without asking and leaves the drawing changed.
TEST_F(DocumentKindsTest, ExplodingBlocksLeavesTheDrawingChanged) {
  start_empty_database();
  // Cleared so that the count below covers this one command, which must flag the need to save
  // exactly once.
  import_upcall_fakes.log.clear();
  EXPLODE_BLOCKS();
  EXPECT_EQ(session_list.subdrawing_stale, 1);
  EXPECT_EQ(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "FLAG_MARKUPS_NEED_SAVE"), 1);
  end_empty_database();
}

TEST_F(DocumentKindsTest, ThreeDViewTransformIsReported) {
  // The fixture does not reset view_mode, so it is kept here and put back at the end for the tests
  // that follow.
  const int32_t kept = XJM11.view_mode;
  // Starting at -1 shows that the 0 expected below was really written.
  int32_t flag = -1;
  XJM11.view_mode = 0;
  INQ_MTRANQ(flag);
  EXPECT_EQ(flag, 0);
  XJM11.view_mode = 4;
  INQ_MTRANQ(flag);
  EXPECT_NE(flag, 0);
  XJM11.view_mode = kept;
}

// ---- raster inquiries ----

class RasterQueriesTest : public DocumentKindsTest {
 protected:
  // The base class clears the blocks before the database is opened, and TearDown undoes the steps
  // in reverse order. The file holds just two characters: it only has to exist, because sizes and
  // pixels are written into the symbol records.
  void SetUp() override {
    DocumentKindsTest::SetUp();
    start_empty_database();
    image_path_ = tmp_.file("plan.bmp");
    std::ofstream(image_path_) << "BM";
  }
  void TearDown() override {
    end_empty_database();
    DocumentKindsTest::TearDown();
  }
  // An image symbol showing page, placed at (x, y), width x height mm,
  // pixels px x py, with image handle 77.
  int32_t image(const std::string& path, int32_t page, double x, double y, double w, double h, double px,
                double py) {
    int32_t n = build::symbol(kCodeImage, path);
    // Loads the new symbol into the shared buffer for editing. Until PSTSTR writes it back, the
    // changes below exist only in that buffer.
    GSTSTR(n);
    SymbolRecord& r = XJTEXT.rec;
    JPUT_LOW(r.word(symbol_word::kKindWord), page);
    r.word(symbol_word::kPoint1) = 77;
    r.set_dbl(symbol_word::kInsertion, x);
    // A double takes up two words of the record, so y starts two words after x.
    r.set_dbl(symbol_word::kInsertion + 2, y);
    r.set_dbl(symbol_word::kSize1, w);
    r.set_dbl(symbol_word::kSize2, h);
    r.set_dbl(symbol_word::kPixelWidth, px);
    r.set_dbl(symbol_word::kPixelHeight, py);
    PSTSTR(n);
    return n;
  }
  // Hides the base class's member of the same name, so the image files lie in a different
  // directory from the one given to the lock folder.
  TempDir tmp_;
  std::string image_path_;
};

TEST_F(RasterQueriesTest, TheBaseImageIsTheFirstActiveImageOfARasterDocument) {
  // Four symbols are made: a text, an image whose code is then set to 0, and images of pages 3 and
  // 4. The search has to pass over the first two and stop at the third.
  build::symbol(1 << 16, "a text");
  int32_t removed = image(image_path_, 1, 0, 0, 10, 10, 10, 10);
  GSTSTR(removed);
  XJTEXT.rec.word(symbol_word::kCode) = 0;  // removed
  PSTSTR(removed);
  const int32_t base = image(image_path_, 3, 0, 0, 10, 10, 10, 10);
  image(image_path_, 4, 0, 0, 10, 10, 10, 10);

  int32_t symbol = -1, page = -1;
  GET_BASE_BITMAP(symbol, page);
  EXPECT_EQ(symbol, 0) << "not a raster document";
  int32_t one = 1;
  FLAG_AS_BITMAP(one);
  // The symbols are unchanged since the call above; only the raster mark makes the answer differ.
  GET_BASE_BITMAP(symbol, page);
  EXPECT_EQ(symbol, base);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(base_bitmap_symbol(), base);
  EXPECT_EQ(IS_SINGLE_BITMAP(), 0) << "four symbols";
  int32_t flag = -1;
  INQ_IS_RASTER_DRAWING(flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(RasterQueriesTest, ASingleImageIsTheOnlySymbol) {
  image(image_path_, 1, 0, 0, 10, 10, 10, 10);
  EXPECT_EQ(IS_SINGLE_BITMAP(), 1);
  int32_t flag = 0;
  INQ_IS_RASTER_DRAWING(flag);
  EXPECT_EQ(flag, 1);

  // A symbol counted before the latest addition (as an addition's start
  // leaves it) makes the image no single image; the raster-drawing question
  // stays.
  XJLAST.highest[kSymbol - 1] = 1;
  EXPECT_EQ(IS_SINGLE_BITMAP(), 0);
  INQ_IS_RASTER_DRAWING(flag);
  EXPECT_EQ(flag, 1);
  // Put back to 0, or the checks below would fail because of this count and not because of the
  // kind they test.
  XJLAST.highest[kSymbol - 1] = 0;

  // A drawing of the image and anything else that is drawn is a drawing
  // (its image save renders it); a raster document with a frame around its
  // turned image stays its image. Points are not drawn.
  for (const int32_t kind : {kLine, kCurve, kCircle, kPlane}) {
    // Kinds count from 1 and the array from 0. Setting the count alone is enough here, and no
    // entity is created.
    XJCONT.count[kind - 1] = 1;
    EXPECT_EQ(IS_SINGLE_BITMAP(), 0) << "kind " << kind;
    int32_t one = 1;
    FLAG_AS_BITMAP(one);
    EXPECT_EQ(IS_SINGLE_BITMAP(), 1) << "raster document, kind " << kind;
    // Removes the raster mark, so that the next kind is first tried as a plain drawing again.
    CLR_VIEWER_VARS();
    XJCONT.count[kind - 1] = 0;
  }
  XJCONT.count[kPoint - 1] = 2;
  EXPECT_EQ(IS_SINGLE_BITMAP(), 1);
  XJCONT.count[kPoint - 1] = 0;
}

TEST_F(RasterQueriesTest, TheBaseImageSizeGivesItsResolution) {
  int32_t one = 1;
  FLAG_AS_BITMAP(one);
  // The width of 254 mm is 10 inches, and 1999.6 pixels round to 2000, which gives 2000 / 10 = 200
  // dots per inch. The height of 1000.4 pixels rounds to 1000. Cutting off the decimals would give
  // a width of 1999.
  image(image_path_, 1, 5.0, 6.0, 254.0, 127.0, 1999.6, 1000.4);
  double x = 0, y = 0, w = 0, h = 0;
  int32_t pw = 0, ph = 0, dpi = 0;
  GET_BASE_BITMAP_SIZE(x, y, w, h, pw, ph, dpi);
  EXPECT_DOUBLE_EQ(x, 5.0);
  EXPECT_DOUBLE_EQ(y, 6.0);
  EXPECT_DOUBLE_EQ(w, 254.0);
  EXPECT_DOUBLE_EQ(h, 127.0);
  EXPECT_EQ(pw, 2000);
  EXPECT_EQ(ph, 1000);
  EXPECT_EQ(dpi, 200);

  // A document without an image gives zeros, and a zero width no resolution.
  XJVWHD.raster_document = 0;
  // The variables still hold the results of the first call, so zeros prove that the outputs are
  // written even when there is no image.
  GET_BASE_BITMAP_SIZE(x, y, w, h, pw, ph, dpi);
  EXPECT_EQ(pw + ph + dpi, 0);
  EXPECT_EQ(w, 0.0);
}

TEST_F(RasterQueriesTest, AZeroWidthImageHasNoResolution) {
  int32_t one = 1;
  FLAG_AS_BITMAP(one);
  image(image_path_, 1, 0, 0, 0.0, 10.0, 100, 100);
  double x = 0, y = 0, w = 0, h = 0;
  int32_t pw = 0, ph = 0, dpi = -1;
  GET_BASE_BITMAP_SIZE(x, y, w, h, pw, ph, dpi);
  // The pixel width still comes back, which shows that the image was found and only the division
  // by its width was avoided.
  EXPECT_EQ(pw, 100);
  EXPECT_EQ(dpi, 0);
}

// The stored handle is handed out; when the image's file is not found the
// record keeps its handle and string slot 1 is left alone.
TEST_F(RasterQueriesTest, AMissingImageFileKeepsItsHandle) {
  // The path points into the temporary folder, but no file of that name is made there.
  int32_t n = image(tmp_.file("missing.bmp"), 1, 0, 0, 10, 10, 10, 10);
  FixedText<256> before("unchanged");
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, before);
  int32_t handle = 0;
  GET_BM_NAME_AND_HANDLE(n, handle);
  EXPECT_EQ(handle, 77);
  // Fetches the record again, so the check sees what is stored and not what the call left in the
  // buffer.
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kPoint1), 77);
  FixedText<256> text;
  int32_t size = 256;
  RETRIEVE_C_STRING(slot, text, size);
  EXPECT_EQ(text.str(), "unchanged");
}

}  // namespace
