// Block references drawn from their display lists give the same pixels as
// drawn from their definitions: a real DXF of blocks (lines, a polyline,
// circles and arcs, a dashed line under the drawing's line-type scale, a line
// on a layer switched off, texts, a fill and a nested reference) referenced
// on several layers, in several pens, scales, mirrors and angles, opened and
// redrawn once with the block cache off (every reference read from its
// definition) and twice with it on (the second redraw replays the lists).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/document_open_environment.h"
#include "display/block_display_lists.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "documents/open_document.h"
#include "platform/message_box.h"
#include "runtime/testing/temp_dir.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "database/layer_table.h"
#include "graphics/device.h"
#include "graphics/device_open.h"
#include "graphics/kernel.h"
#include "graphics/testing/pixel_view.h"
#include "runtime/testing/qt_app.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/upcalls.h"
#include "views/zoom.h"

namespace {

int32_t open_answer_ok(const MessageBoxRequest&) { return kIdOk; }

std::string line(const char* layer, double x1, double y1, double x2, double y2, const char* extra = "") {
  std::ostringstream o;
  o << "0\nLINE\n8\n" << layer << "\n" << extra << "10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2
    << "\n21\n" << y2 << "\n31\n0\n";
  return o.str();
}

std::string circle(double x, double y, double r, const char* layer = "0") {
  std::ostringstream o;
  o << "0\nCIRCLE\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n" << r << "\n";
  return o.str();
}

std::string arc(double x, double y, double r, double a1, double a2, const char* layer = "0") {
  std::ostringstream o;
  o << "0\nARC\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n" << r << "\n50\n" << a1 << "\n51\n" << a2 << "\n";
  return o.str();
}

std::string block(const char* name, const std::string& body) {
  return std::string("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n" + body +
         "0\nENDBLK\n8\n0\n";
}

struct Insert {
  const char* name;
  double x, y, sx, sy, angle;
  const char* layer;
  int colour;  // 256 by layer, 0 by block
};

std::string insert(const Insert& i) {
  std::ostringstream o;
  o << "0\nINSERT\n8\n" << i.layer << "\n62\n" << i.colour << "\n2\n" << i.name << "\n10\n" << i.x << "\n20\n" << i.y
    << "\n30\n0\n41\n" << i.sx << "\n42\n" << i.sy << "\n43\n1\n50\n" << i.angle << "\n";
  return o.str();
}

std::string open_drawing() {
  std::string d = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$LTSCALE\n40\n0.5\n0\nENDSEC\n";
  d += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n"
       "0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed\n72\n65\n73\n2\n40\n1.5\n49\n1.0\n49\n-0.5\n0\nENDTAB\n"
       "0\nTABLE\n2\nLAYER\n70\n5\n"
       "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
       "0\nLAYER\n2\nA\n70\n0\n62\n1\n6\nCONTINUOUS\n"
       "0\nLAYER\n2\nB\n70\n0\n62\n5\n6\nCONTINUOUS\n"
       "0\nLAYER\n2\nSWITCHED\n70\n0\n62\n3\n6\nCONTINUOUS\n"
       "0\nLAYER\n2\nHIDDEN\n70\n0\n62\n-3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";
  d += "0\nSECTION\n2\nBLOCKS\n";
  // Everything the display lists carry; on the layer a test switches off a
  // line, a circle and an arc.
  d += block("SIMPLE", line("0", 0, 0, 4, 0) + line("0", 4, 0, 4, 3, "62\n0\n") + line("B", 0, 3, 4, 3) +
                           line("HIDDEN", 0, 0, 4, 3) + line("0", 0, 1.5, 4, 1.5, "6\nDASHED\n") +
                           "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n"
                           "0\nVERTEX\n8\n0\n10\n0.5\n20\n0.5\n30\n0\n0\nVERTEX\n8\n0\n10\n1.5\n20\n2.5\n30\n0\n"
                           "0\nVERTEX\n8\n0\n10\n3.5\n20\n0.5\n30\n0\n0\nSEQEND\n8\n0\n" +
                           line("SWITCHED", 0.5, 2.5, 3.5, 2.5) + circle(1, 2, 0.7, "SWITCHED") +
                           arc(2, 1, 0.6, 0, 120, "SWITCHED") +
                           circle(2, 1.5, 1.2) + arc(3, 2, 0.8, 30, 250));
  // A text, a fill and a nested reference: drawn from their definitions.
  d += block("LABEL", line("0", 0, 0, 3, 0) + "0\nTEXT\n8\n0\n10\n0\n20\n0.2\n30\n0\n40\n0.8\n1\nAB\n");
  d += block("FILL", "0\nSOLID\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n0\n22\n2\n32\n0\n13\n2\n23\n2\n33\n0\n" +
                         line("0", 0, 0, 2, 2));
  d += block("NEST", circle(0, 0, 1) + insert({"SIMPLE", 1, 1, 0.5, 0.5, 15, "0", 0}));
  d += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  const Insert inserts[] = {
      {"SIMPLE", 0, 0, 1, 1, 0, "A", 256},    {"SIMPLE", 6, 0, 1, 1, 0, "A", 256},
      {"SIMPLE", 12, 0, 1, 1, 0, "B", 3},     {"SIMPLE", 18, 1, 2, 2, 30, "A", 256},
      {"SIMPLE", 0, 8, -1, 1, 0, "B", 0},     {"SIMPLE", 6, 8, 0.5, 1.5, 90, "0", 6},
      {"SIMPLE", 12, 8, 1, 1, 0, "B", 3},     {"SIMPLE", 26, 8, 1, 1, 0, "A", 256},
      {"LABEL", 0, 14, 1, 1, 0, "A", 256},    {"LABEL", 6, 14, 1, 1, 45, "B", 256},
      {"FILL", 12, 14, 1, 1, 0, "A", 256},    {"FILL", 16, 14, 1, 1, 10, "B", 2},
      {"NEST", 22, 14, 1, 1, 0, "A", 256},    {"NEST", 28, 14, 2, 2, 0, "B", 4},
  };
  for (const Insert& i : inserts) d += insert(i);
  return d + "0\nENDSEC\n0\nEOF\n";
}

// The graphics device opened on a view of its own at one pixel per drawing
// unit (the open then fits the drawing into it), and the folders and files a
// real open needs.
class BlockDisplayLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    XJCOLR.background = kWhite;
    openg();
    set_view_client_size(kViewWidth, kViewHeight);
    reset_viewports();
    XJMCDP.PIXMM = 1.0;
    set_pixel_view(kViewWidth, kViewHeight);
    CLIDEF();
    // The start-up's pen table, as the program reads it at start: every open
    // puts the pens back to it, and without it every pen would draw black.
    RDCOLR_2();
    for (int32_t pen = 1; pen <= 300; ++pen) {
      int32_t rgb = pen_colour_rgb(pen);
      set_palette_pen(pen, rgb);
    }
    env_.set_up();
    // The stroke fonts beside the program, as the program has them.
    for (const auto& f : std::filesystem::directory_iterator(VT_FONT_DIR)) {
      const std::string ext = f.path().extension().string();
      if (ext == ".SYM" || ext == ".INI")
        std::filesystem::copy_file(f.path(), tmp_.file("program/" + f.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    kept_hook_ = set_message_box_hook(open_answer_ok);
    // Each redraw reaches the view picture: a background held by an earlier
    // test (the Edit Text dialog's OK holds it) would keep the old picture.
    int32_t release = 0;
    hold_background(release);
  }
  void TearDown() override {
    XJBLCK.block_cache_off = 0;
    set_message_box_hook(kept_hook_);
    env_.tear_down();
    reset_block_list_counters();
    closeg();
  }
  std::string write_drawing() {
    const std::string path = tmp_.file("drawings/blocks.dxf");
    std::ofstream(path, std::ios::binary) << open_drawing();
    return path;
  }
  static QImage redrawn() {
    REDRAW_BG();
    return view_picture().copy();
  }

  // The same view drawn three times: with the block cache off (from the
  // definitions), then on (recording the lists), then again (replaying them),
  // with the number of replays of the last redraw.
  struct ThreeRedraws {
    QImage from_definitions, recorded, replayed;
    int64_t replays = 0;
  };
  static ThreeRedraws three_redraws() {
    ThreeRedraws r;
    XJBLCK.block_cache_off = 1;
    r.from_definitions = redrawn();
    XJBLCK.block_cache_off = 0;
    r.recorded = redrawn();
    const int64_t before = block_list_replay_count();
    r.replayed = redrawn();
    r.replays = block_list_replay_count() - before;
    return r;
  }

  static constexpr int32_t kViewWidth = 400, kViewHeight = 260;
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook kept_hook_ = nullptr;
};

// The number of pixels in which two pictures differ.
int32_t differing_pixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int32_t n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return n;
}

int32_t drawn_pixels(const QImage& a) {
  const QRgb background = a.pixel(0, 0);
  int32_t n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != background ? 1 : 0;
  return n;
}

// The number of pixels of one colour.
int32_t pixels_of(const QImage& a, QRgb colour) {
  int32_t n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) == colour ? 1 : 0;
  return n;
}

TEST_F(BlockDisplayLists, ReplayedReferencesDrawTheSamePixelsAsTheirDefinitions) {
  ASSERT_EQ(open_document_file(write_drawing()), 0);
  const ThreeRedraws r = three_redraws();
  EXPECT_GT(drawn_pixels(r.from_definitions), 2000) << "the blocks are drawn";
  EXPECT_GT(pixels_of(r.from_definitions, qRgb(255, 0, 0)), 100) << "layer A's pen";
  EXPECT_GT(pixels_of(r.from_definitions, qRgb(0, 0, 255)), 100) << "layer B's pen";
  EXPECT_GT(pixels_of(r.from_definitions, qRgb(0, 255, 0)), 100) << "layer SWITCHED's and the references' own pen";
  // Every reference of SIMPLE is replayed; the others are drawn from their
  // definitions (texts, fills and nested references are not in lists).
  EXPECT_EQ(r.replays, 8);
  EXPECT_EQ(differing_pixels(r.from_definitions, r.recorded), 0);
  EXPECT_EQ(differing_pixels(r.from_definitions, r.replayed), 0);
}

// Lists recorded while a layer is on carry the drawing of its entities after
// a layer record; switched off while the lists are kept (as the mark-up layer
// is while a viewport is drawn), the replays pass over the line, circle and
// arc on it, and still take the pens that follow: the same pixels as the
// definitions draw without them.
TEST_F(BlockDisplayLists, ReplaysPassOverTheEntitiesOfALayerSwitchedOff) {
  ASSERT_EQ(open_document_file(write_drawing()), 0);
  FixedText<256> name;
  name.assign("SWITCHED");
  int32_t layer = IDX_LAYER(name);
  ASSERT_GT(layer, 0);
  ASSERT_EQ(INQ_LAYER_ON(layer), 1);
  const ThreeRedraws on = three_redraws();
  EXPECT_EQ(on.replays, 8);
  EXPECT_EQ(differing_pixels(on.from_definitions, on.replayed), 0);
  int32_t keep = -1, pen = -1, thickness = -1, line_type = -1, off = 0, lock = -1;
  ADD_CHANGE_LAYER(keep, name, pen, thickness, line_type, off, lock);
  ASSERT_EQ(INQ_LAYER_ON(layer), 0);
  XJBLCK.block_cache_off = 1;
  const QImage from_definitions = redrawn();
  XJBLCK.block_cache_off = 0;
  const int64_t before = block_list_replay_count();
  const QImage replayed = redrawn();
  EXPECT_EQ(block_list_replay_count() - before, 8);
  EXPECT_GT(differing_pixels(from_definitions, on.from_definitions), 300) << "the layer's entities are gone";
  EXPECT_EQ(differing_pixels(from_definitions, replayed), 0);
}

// References that the view's edge cuts draw the same pixels at the edge when
// replayed as when read from their definitions, where an entity of the
// definition lies less than half a pixel beyond the edge too (an arc's end in
// the second view): it sets a pixel on the edge either way. The view picture
// as opened, and grown beyond the view (the window made larger and smaller
// again: the picture keeps its larger size).
TEST_F(BlockDisplayLists, ReferencesCutByTheViewEdgeReplayTheSamePixels) {
  struct Case {
    const char* what;
    double range[6];
  } const cases[] = {
      {"the edge cuts several references", {1.3, 21.7, 0.9, 13.1, 0, 0}},
      {"the edge cuts the lower references only", {-1.5, 30.5, -1.2, 5.7, 0, 0}},
      {"the right edge cuts a reference through its middle", {-0.5, 13.0, -1.0, 3.0, 0, 0}},
  };
  ASSERT_EQ(open_document_file(write_drawing()), 0);
  for (const bool grown : {false, true}) {
    SCOPED_TRACE(grown ? "the view picture grown beyond the view" : "the view picture as opened");
    if (grown) {
      set_view_client_size(1600, 1200);
      set_view_client_size(kViewWidth, kViewHeight);
      ASSERT_GE(view_picture().width(), 1600);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      double range[6];
      std::copy(c.range, c.range + 6, range);
      ZOOM_TO_RANGE(range);
      const ThreeRedraws r = three_redraws();
      EXPECT_GT(drawn_pixels(r.from_definitions), 100) << "the blocks are drawn";
      EXPECT_GT(r.replays, 0);
      EXPECT_EQ(differing_pixels(r.from_definitions, r.replayed), 0);
    }
  }
}

// A corpus drawing: one block referenced as a turned array of five by five
// (with attributes on the first), whose top row the view's edge cuts.
TEST_F(BlockDisplayLists, AnArrayOfReferencesReplaysTheSamePixels) {
  const std::string path = tmp_.file("drawings/array.dxf");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__multi_insert_with_attribs.dxf", path,
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(open_document_file(path), 0);
  const ThreeRedraws r = three_redraws();
  EXPECT_GT(drawn_pixels(r.from_definitions), 500) << "the flags are drawn";
  EXPECT_GT(r.replays, 0);
  EXPECT_EQ(differing_pixels(r.from_definitions, r.recorded), 0);
  EXPECT_EQ(differing_pixels(r.from_definitions, r.replayed), 0);
}

// What a walk leaves behind that its caller or the next walk reads.
struct WalkState {
  int32_t pen, ltype, thick, line_mode, target, inside, no_clip, entity_inside, entity_inside_saved, feedback,
      refs_done, redraw_stop, sym_mode, pattern_ltype;
  double coarseness;
  bool operator==(const WalkState&) const = default;
};

WalkState walk_state() {
  return {XJCML.pen,
          XJCML.ltype,
          XJCML.thick,
          MODLIN(),
          IGETVP(),
          inside_window_flag(),
          no_clipping_flag(),
          entity_inside_flag(),
          entity_inside_saved(),
          XJFCIR.IFASKD,
          redraw_state.refs_done,
          redraw_state.redraw_stop,
          XJDMOD.sym_mode,
          XJCML.pattern_ltype,
          arc_coarseness()};
}

// The import draws each reference to the view with drawing suspended, only
// for its extents. A reference whose list is kept takes them from the list
// instead of replaying it (which would draw nothing): no replay runs, nothing
// reaches the picture, and every reference ends with the extents that reading
// its definition gives.
TEST_F(BlockDisplayLists, ReferencesDrawnWhileDrawingIsSuspendedTakeTheirExtentsFromTheirLists) {
  ASSERT_EQ(open_document_file(write_drawing()), 0);
  // The references of the symbol store, with their extents as a redraw from
  // the definitions stores them.
  std::vector<int32_t> references;
  std::vector<std::array<double, 6>> from_definitions;
  XJBLCK.block_cache_off = 1;
  const QImage picture = redrawn();
  XJBLCK.block_cache_off = 0;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t symbol = n;
    GSTSTR(symbol);
    if (XJTEXT.rec.word(symbol_word::kCode) != 998) continue;
    references.push_back(n);
    std::array<double, 6> e;
    for (int32_t k = 0; k < 6; ++k) e[size_t(k)] = XJTEXT.rec.dbl(symbol_word::kExtents + 2 * k);
    from_definitions.push_back(e);
  }
  ASSERT_EQ(references.size(), 14u);
  // The lists of this view recorded, then every reference drawn again with
  // drawing suspended after its stored extents were spoilt.
  redrawn();
  for (const int32_t n : references) {
    int32_t symbol = n;
    GSTSTR(symbol);
    for (int32_t k = 0; k < 6; ++k) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * k, 12345.0);
    PSTSTR(symbol);
  }
  int32_t off = 1, on = 0;
  set_no_draw(off);
  const int64_t before = block_list_replay_count();
  for (const int32_t n : references) {
    int32_t symbol = n, mode = 0, work = 0;
    XJWS1(symbol, mode, work);
  }
  EXPECT_EQ(block_list_replay_count() - before, 0);
  set_no_draw(on);
  EXPECT_EQ(differing_pixels(view_picture(), picture), 0);
  for (size_t i = 0; i < references.size(); ++i) {
    int32_t symbol = references[i];
    GSTSTR(symbol);
    for (int32_t k = 0; k < 6; ++k)
      EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 2 * k), from_definitions[i][size_t(k)])
          << "reference " << symbol << " extent " << k;
  }
}

// A reference's list replayed through the definition walk's shorter form
// (XJWA1 inside a reference) leaves the same state as the full walk (XJWAL)
// replaying the same list: the pen, line type and thickness of before, the
// line mode, target, clip flags and the rest. The list sets a pen and a line
// type of its own, as a definition's entities do. Both with the reference
// drawer's flag set (the line mode stays) and without it.
TEST_F(BlockDisplayLists, TheShorterReplayWalkLeavesWhatTheFullWalkLeaves) {
  ASSERT_EQ(open_document_file(write_drawing()), 0);
  redrawn();
  BlockDisplayList list;
  list.records = {313, 3, 1, 0, 315, 2, 0, 0, 0, -999999.0, -999999.0, -999999.0};
  ASSERT_TRUE(block_list_records_replayable(list.records));
  list.replayable = true;
  const int32_t kept_flag = REFDRAW.in_ref_flag, kept_drawing = XJFCIR.IREFDR;
  for (const int32_t drawing : {1, 0}) {
    SCOPED_TRACE(drawing == 1 ? "inside the reference drawer" : "outside it");
    WalkState after[2];
    for (const bool shorter : {false, true}) {
      REFDRAW.in_ref_flag = 1;
      XJFCIR.IREFDR = 0;
      int32_t raster = 3;
      LINMOD(raster);
      XJFCIR.IREFDR = drawing;
      XJCML.pen = 5;
      XJCML.ltype = 4;
      XJCML.thick = 2;
      XJCML.pattern_ltype = 7;
      inside_window_flag() = no_clipping_flag() = entity_inside_flag() = entity_inside_saved() = 9;
      redraw_state.refs_done = 1;
      const int64_t before = block_list_replay_count();
      request_block_list_replay(&list);
      if (shorter) {
        XJWA1();
      } else {
        int32_t mode = 0;
        XJWAL(mode);
      }
      EXPECT_EQ(block_list_replay_count() - before, 1);
      after[shorter ? 1 : 0] = walk_state();
      int32_t normal = 0;
      XJFCIR.IREFDR = 0;
      LINMOD(normal);
    }
    EXPECT_TRUE(after[0] == after[1]);
    EXPECT_EQ(after[1].pen, 5);
    EXPECT_EQ(after[1].line_mode, 3);
  }
  REFDRAW.in_ref_flag = kept_flag;
  XJFCIR.IREFDR = kept_drawing;
}

}  // namespace
