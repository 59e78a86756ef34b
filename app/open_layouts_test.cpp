// Drawings with paper-space layouts opened through the real open: the model
// space is kept as the drawing's model sub-drawing, each layout shows the
// model inside its viewports, and a viewport that freezes layers shows a model
// of its own without them.
#include "documents/open_document.h"

#include "app/app_start.h"
#include "app/command_line.h"
#include "app/document_open_environment.h"
#include "app/view_test_fixture.h"
#include "graphics/kernel.h"
#include "views/view_state.h"

#include <gtest/gtest.h>

#include <QImage>


#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/image_files.h"
#include "display/image_saving.h"
#include "documents/frame_queries.h"
#include "documents/layouts_pages.h"
#include "dwgread/layouts.h"
#include "documents/save_image_options.h"
#include "documents/session_list.h"
#include "files/upcalls.h"
#include "graphics/device.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

std::string corpus_dxf(const std::string& name) { return std::string(VT_TESTDATA) + "/corpus/dxf/" + name; }

// The names of the block references in the database (reference symbols of
// files and sub-drawings), as the display reads them.
std::vector<std::string> reference_names() {
  std::vector<std::string> names;
  for (int32_t n = 1; n <= XJCONT.highest[4]; ++n) {
    int32_t number = n;
    GSTSTR(number);
    if (XJTEXT.rec.word(symbol_word::kCode) <= 0) continue;
    int32_t length = 0;
    UNPACK_SYMSTR(length);
    const std::string text(XJTMPC.stx.view().substr(0, size_t(std::clamp(length, 0, 256))));
    if (text.find('|') != std::string::npos) names.push_back(text);
  }
  return names;
}

class OpenLayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_.set_up();
    set_layer_states_switch(0);
    ScopedBoxRecorder::answer() = kIdCancel;
  }
  void TearDown() override { env_.tear_down(); }

  std::string work(const std::string& name) { return tmp_.file("work/" + name); }

  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
};

// Entities of the database on the layer of that name.
int32_t symbols_on_layer(const char* name) {
  FixedText<kLayerNameLength> layer(name);
  const int32_t wanted = IDX_LAYER(layer);
  int32_t count = 0;
  for (int32_t n = 1; n <= XJCONT.highest[4]; ++n) {
    int32_t number = n;
    GSTSTR(number);
    if (XJTEXT.rec.word(symbol_word::kCode) <= 0) continue;
    int32_t word = XJTEXT.rec.word(symbol_word::kLayer);
    if (wanted > 0 && IGETLAY(word) == wanted) ++count;
  }
  return count;
}

// Reads one sub-drawing of the work folder into the database.
void read_subdrawing(const char* file, const char* name) {
  int32_t mode = 2;
  XJCLR(mode);
  FixedText<16> f(file);
  FixedText<8> n(name);
  int32_t error = 0, position = IDX_CUR_HIST();
  VW_READ_DTA(f, n, error, position);
  ASSERT_EQ(error, 0) << file << " " << name;
}

// The drawing was saved on its layout of three viewports: one freezes
// nothing, one freezes Layer1, one Layer2. The layout shows the model three
// times; the two viewports that freeze layers show sub-drawings of their own
// without those layers.
TEST_F(OpenLayoutsTest, AFrozenLayerIsHiddenInItsViewportAndShownElsewhere) {
  ASSERT_EQ(open_document_file(corpus_dxf("ezdxf__viewport_frozen_layers.dxf")), 0);
  const int32_t slot = IDX_CUR_HIST();
  EXPECT_EQ(IS_PAPER_SPACE_ON(), 1) << "saved on its layout";
  EXPECT_EQ(session_list.model_layouts[slot], 1);
  std::vector<std::string> refs = reference_names();
  std::sort(refs.begin(), refs.end());
  EXPECT_EQ(refs, (std::vector<std::string>{"VIEWHIST|1", "VPORTS1|1", "VPORTS1|2"}));
  FixedText<kLayerNameLength> model_layer("_MODEL_SPACE");
  EXPECT_GT(IDX_LAYER(model_layer), 0);

  read_subdrawing("VIEWHIST.DTA", "1");
  EXPECT_GT(symbols_on_layer("LAYER1"), 0);
  EXPECT_GT(symbols_on_layer("LAYER2"), 0);
  read_subdrawing("VPORTS1.DTA", "1");
  EXPECT_EQ(symbols_on_layer("LAYER1"), 0);
  EXPECT_GT(symbols_on_layer("LAYER2"), 0);
  read_subdrawing("VPORTS1.DTA", "2");
  EXPECT_GT(symbols_on_layer("LAYER1"), 0);
  EXPECT_EQ(symbols_on_layer("LAYER2"), 0);
}

// A drawing saved in model space opens on its model; every layout shows the
// model in its viewports, and model space comes back as it was read.
TEST_F(OpenLayoutsTest, SavedInModelSpaceItOpensOnTheModelAndEachLayoutShowsIt) {
  ASSERT_EQ(open_document_file(corpus_dxf("acadsharp__sample_AC1018_ascii.dxf")), 0);
  const int32_t slot = IDX_CUR_HIST();
  EXPECT_EQ(IS_PAPER_SPACE_ON(), 0);
  EXPECT_EQ(session_list.current_layout[slot], -1);
  EXPECT_EQ(session_list.slot_flags[slot] & 3, 1) << "has layouts, shows model space";
  EXPECT_EQ(session_list.model_layouts[slot], 3);
  const int32_t lines = XJCONT.highest[1], symbols = XJCONT.highest[4];
  EXPECT_GT(lines + symbols, 0);
  const DrawingLayouts& layouts = layout_table[size_t(find_drawing_layouts(slot))];
  ASSERT_EQ(layouts.count(), 3);
  for (int32_t n = 0; n < layouts.count(); ++n) {
    SCOPED_TRACE(layouts.layouts[size_t(n)].name);
    goto_layout_n(n);
    EXPECT_EQ(IS_PAPER_SPACE_ON(), 1);
    EXPECT_EQ(session_list.current_layout[slot], n + 1);
    EXPECT_EQ(reference_names(), std::vector<std::string>{"VIEWHIST|1"});
  }
  int32_t model = -1;
  GOTO_LAYOUT(model);
  EXPECT_EQ(IS_PAPER_SPACE_ON(), 0);
  EXPECT_EQ(XJCONT.highest[1], lines);
  EXPECT_EQ(XJCONT.highest[4], symbols);
}

// Every corpus drawing opens; every layout of one with layouts can be shown;
// those whose viewports carry their model view show the model in each.
TEST_F(OpenLayoutsTest, TheCorpusDrawingsOpenWithAllTheirLayouts) {
  // Model references per layout record of the drawings whose viewports
  // carry a model view (R12 drawings keep theirs in extended data).
  const std::map<std::string, std::vector<size_t>> expected = {
      {"ezdxf__VP4.dxf", {4}},
      {"ezdxf__text_in_viewports.dxf", {6}},
      {"ezdxf__viewport_frozen_layers.dxf", {3}},
      {"ezdxf__xclip.dxf", {6, 1}},
      {"acadsharp__sample_AC1009_ascii.dxf", {1}},
      {"acadsharp__sample_AC1009_binary.dxf", {1}},
      {"acadsharp__sample_AC1015_ascii.dxf", {1, 1, 1}},
      {"acadsharp__sample_AC1032_binary.dxf", {1, 1, 1}},
      {"acadsharp__sample_AC1014.dwg", {1, 1, 1}},
      {"acadsharp__sample_AC1021.dwg", {1, 1, 1}},
      {"acadsharp__sample_AC1032.dwg", {1, 1, 1}},
  };
  std::vector<std::string> files;
  for (const char* folder : {"/corpus/dxf", "/corpus/dwg"})
    for (const auto& e : std::filesystem::directory_iterator(std::string(VT_TESTDATA) + folder)) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".dxf" || ext == ".dwg") files.push_back(e.path().string());
    }
  std::sort(files.begin(), files.end());
  size_t checked = 0;
  for (const std::string& path : files) {
    const std::string name = path.substr(path.rfind('/') + 1);
    SCOPED_TRACE(name);
    CLEAR_DRAWINGS();
    ASSERT_EQ(open_document_file(path), 0);
    const int32_t slot = IDX_CUR_HIST();
    const int32_t index = find_drawing_layouts(slot);
    const auto wanted = expected.find(name);
    if (index < 0) {
      EXPECT_EQ(wanted, expected.end()) << "no layouts read";
      continue;
    }
    const DrawingLayouts& layouts = layout_table[size_t(index)];
    for (int32_t n = 0; n < layouts.count(); ++n) {
      goto_layout_n(n);
      EXPECT_EQ(IS_PAPER_SPACE_ON(), 1) << "layout " << n;
      if (wanted == expected.end()) continue;
      ASSERT_EQ(size_t(layouts.count()), wanted->second.size());
      EXPECT_EQ(reference_names().size(), wanted->second[size_t(n)]) << "layout " << n;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 22u) << "every drawing listed was opened";
}

// Each layout keeps its own sheet as its limits, the one its LAYOUT object
// gives: ezdxf__xclip.dxf's first layout is A3 from (0, 0), its second A4
// from (-20, -7.5), while the header's paper-space limits are the first's.
TEST_F(OpenLayoutsTest, EachLayoutKeepsItsOwnSheetAsItsLimits) {
  ASSERT_EQ(open_document_file(corpus_dxf("ezdxf__xclip.dxf")), 0);
  struct Sheet {
    double xmin, ymin, xmax, ymax;
  };
  const Sheet sheets[] = {{0.0, 0.0, 420.0, 297.0}, {-20.0, -7.5, 277.0, 202.5}};
  for (int32_t n = 0; n < 2; ++n) {
    goto_layout_n(n);
    ASSERT_EQ(IS_PAPER_SPACE_ON(), 1) << n;
    const Sheet& s = sheets[n];
    // Kept as x max, x min, y max, y min.
    EXPECT_DOUBLE_EQ(XJCONT.limits[0], s.xmax) << n;
    EXPECT_DOUBLE_EQ(XJCONT.limits[1], s.xmin) << n;
    EXPECT_DOUBLE_EQ(XJCONT.limits[2], s.ymax) << n;
    EXPECT_DOUBLE_EQ(XJCONT.limits[3], s.ymin) << n;
  }
}

// A viewport bounded by a polyline or an ellipse of the layout: the boundary
// is built once, with its viewport, not again in its own place in the list.
TEST_F(OpenLayoutsTest, AViewportsClipBoundaryIsBuiltOnce) {
  ASSERT_EQ(open_document_file(corpus_dxf("ezdxf__text_in_viewports.dxf")), 0);
  ASSERT_EQ(IS_PAPER_SPACE_ON(), 1);
  // Entities of one kind at the same place (equal extents) would be copies.
  const auto copies = [](int32_t kind) {
    std::map<std::vector<double>, int32_t> seen;
    int32_t copies = 0;
    for (int32_t n = 1; n <= XJCONT.highest[kind - 1]; ++n) {
      int32_t number = n;
      std::vector<double> extents;
      if (kind == 3) {
        GSTCUR(number);
        for (int32_t k = 0; k < 6; ++k) extents.push_back(XJCURV.rec.dbl(curve_word::kExtents + 2 * k));
      } else {
        GSTCIR(number);
        for (int32_t k = 0; k < 6; ++k) extents.push_back(XJCIRC.rec.dbl(circle_word::kExtents + 2 * k));
      }
      if (seen[extents]++ > 0) ++copies;
    }
    return copies;
  };
  EXPECT_GT(XJCONT.highest[2], 2) << "the frames and the polyline boundaries";
  // Each of the six viewports is clipped by an entity of the layout: its
  // rectangular frame or its boundary.
  int32_t bounded = 0;
  for (int32_t n = 1; n <= XJCONT.highest[4]; ++n) {
    int32_t number = n;
    GSTSTR(number);
    const int32_t clip = XJTEXT.rec.word(symbol_word::kClipCurve);
    if (XJTEXT.rec.word(symbol_word::kCode) != 998 || clip == 60000000) continue;
    ++bounded;
    if (clip > 60000000)
      EXPECT_LE(clip - 60000000, XJCONT.highest[3]);
    else
      EXPECT_LE(clip - 40000000, XJCONT.highest[2]);
  }
  EXPECT_EQ(bounded, 6);
  EXPECT_EQ(copies(3), 0);
  EXPECT_EQ(copies(4), 0);
}

// Drawings with layouts opened in a window that is never shown (a hidden
// run that saves an image or prints, each of which draws a view of its own)
// and in a shown window. Once the layouts are made, the model space is read
// back and given its first view: shown, it is drawn at its fit; never shown,
// the same view is set without walking or drawing the model. What the view
// shows and what the image save draws are the same either way.
class LayoutsFirstViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The frame lays its view window out at a size of its own, and the
    // resize settle that starts then ends with a repaint that takes the
    // window's size for the view's and fits the view again if it shows the
    // whole drawing. Left running, that last tick fell inside or after
    // whichever open the machine's pace put it in: that open's view, and
    // every later one, was fitted to the window's size instead of the
    // view's. The window is given the view's size and settled first.
    settle_view_window_at_view_size();
    env_.set_up();
    set_layer_states_switch(0);
    ScopedBoxRecorder::answer() = kIdCancel;
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
  }
  void TearDown() override {
    command_line.hidden = 0;
    command_line.image_save_request = 0;
    command_line.print_request = 0;
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    save_bitmap = SaveBitmap{};
    env_.tear_down();
    ViewTest::TearDown();
  }

  // What the first view after an open holds: the view, its history level and
  // fit flags, whether the model was drawn into the window, and the picture
  // the image save draws of it.
  struct FirstView {
    std::vector<double> view;
    int32_t level = 0, zoomed_all = 0, fit = 0, model_unshown = 0;
    bool window_drawn = false;
    QImage picture;
  };
  FirstView open(const std::string& path, int32_t hidden, int32_t image, int32_t print) {
    // Each open in a session of its own: no view history or setting of an
    // open before it.
    env_.tear_down();
    env_.set_up();
    command_line.hidden = hidden;
    command_line.image_save_request = image;
    command_line.print_request = print;
    graphics_device.front.fill(kUntouched);
    FirstView first;
    EXPECT_EQ(open_document_file(path), 0);
    EXPECT_EQ(graphics_device.view_width, kWidth) << "the view keeps its size through the open";
    EXPECT_EQ(graphics_device.view_height, kHeight);
    EXPECT_EQ(resize_countdown_running(), 0);
    command_line.hidden = command_line.image_save_request = command_line.print_request = 0;
    first.view.resize(std::size(XJCONT.saved_view));
    current_view_header(first.view.data());
    first.level = IQGLVL();
    first.zoomed_all = XJZPAR.zoomed_all;
    first.fit = XJZPAR.fit;
    first.model_unshown = session_list.slot_flags[IDX_CUR_HIST()] & 4;
    const QImage& front = graphics_device.front;
    for (int y = 0; y < front.height() && !first.window_drawn; ++y)
      for (int x = 0; x < front.width(); ++x)
        if (front.pixel(x, y) != kUntouched && front.pixel(x, y) != kBackground) first.window_drawn = true;
    int32_t bpp = 0;
    if (render_view_to_image(240, 180, 0, 0, 0, 0, bpp) == 1)
      first.picture = save_bitmap.image.convertToFormat(QImage::Format_RGB32);
    save_bitmap = SaveBitmap{};
    return first;
  }

  static constexpr QRgb kUntouched = 0xff123456, kBackground = 0xffffffff;
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
};

TEST_F(LayoutsFirstViewTest, AWindowNeverShownGetsTheShownWindowsFirstViewOfTheModelUndrawn) {
  // Saved in model space with three layouts; the DWG keeps an active view.
  const std::string drawings[] = {corpus_dxf("acadsharp__sample_AC1018_ascii.dxf"),
                                  std::string(VT_TESTDATA) + "/corpus/dwg/acadsharp__sample_AC1014.dwg"};
  struct Run {
    const char* what;
    int32_t hidden, image, print;
    bool drawn;
  } runs[] = {{"shown", 0, 0, 0, true},
              {"hidden image save", 1, 1, 0, false},
              {"hidden print", 1, 0, 1, false},
              {"shown, with an image to save", 0, 1, 0, true}};
  for (const std::string& drawing : drawings) {
    std::vector<FirstView> views;
    for (const Run& run : runs) {
      SCOPED_TRACE(drawing + ", " + run.what);
      views.push_back(open(drawing, run.hidden, run.image, run.print));
      const FirstView& v = views.back();
      EXPECT_EQ(v.window_drawn, run.drawn);
      EXPECT_EQ(v.model_unshown, 0) << "the model's first showing is over";
      EXPECT_EQ(session_list.subdrawing_stale, 1) << "the model is written again with its new view";
      ASSERT_FALSE(v.picture.isNull());
      const FirstView& shown = views.front();
      EXPECT_EQ(v.view, shown.view);
      EXPECT_EQ(v.level, shown.level);
      EXPECT_EQ(v.zoomed_all, 1);
      EXPECT_EQ(v.fit, shown.fit);
      EXPECT_TRUE(v.picture == shown.picture) << "the image save draws the same picture";
    }
  }
}

}  // namespace
