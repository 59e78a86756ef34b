// The engine's points and lines in the edit file: their line style, pens,
// attributes, the filters, wide lines, the view and the header, read back
// from the DWG file written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/link_cells.h"
#include "database/testing/entity_builders.h"
#include "database/delete_restore.h"
#include "dwgkit/writer.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/line_writers.h"
#include "dxfwrite/testing/engine_export_fixture.h"
#include "runtime/testing/trace_capture.h"
#include "text/line_state.h"
#include "text/line_weights.h"
#include "text/text_state.h"
#include "graphics/upcalls.h"
#include "graphics/kernel.h"
#include "import/dxf_state.h"
#include "database/counters.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;

// Fixture that puts lines and attributes straight into the engine's store and reads the result
// back as drawing records. The tests work in two ways: through a whole save with export_to and
// read_back, or by calling the export's steps by hand when state has to be set between them. The
// engine's blocks and DXFOUT are globals, so a test sets the fields it depends on before it calls
// a writer.
class PointLineExportTest : public EngineExportTest {
 protected:
  // A line of the layer with pen, thickness index and line-type index.
  static int32_t line(double x1, double y1, double x2, double y2, int32_t layer, int32_t pen = 7, int32_t thick = 1,
                      int32_t ltype = 0) {
    // The builder takes just the points and the layer; the pen, thickness and line type follow
    // through the two packed words, which PNSTLI stores for the line.
    const int32_t n = build::line(build::point(x1, y1), build::point(x2, y2), layer);
    // The pen sits above the low 16 bits: pen 5 with thickness 9 gives 327689. A thickness of
    // 65536 or more would run into the pen.
    XJLLAY.pen_word = pen * 65536 + thick;
    // The line type sits above the low 20 bits: type 3 on layer 2 gives 3145730. The layer number
    // has to stay below 1048576.
    XJLLAY.layer_word = ltype * (1 << 20) + layer;
    int32_t m = n;
    PNSTLI(m);
    return n;
  }
  static void text_attribute(int32_t kind, int32_t n, const char* name, const std::string& value) {
    int32_t key = attribute_name_key(name);
    // The length is passed apart from the buffer and comes from the value itself. The longest
    // value in these tests, 240 characters, fits the 256.
    FixedText<256> text(value);
    int32_t k = kind, e = n, length = int32_t(value.size());
    PUTNGA(k, e, key, text, length);
  }
  static void integer_attribute(int32_t kind, int32_t n, const char* name, int32_t value) {
    int32_t key = attribute_name_key(name), k = kind, e = n, v = value;
    IPUTNGA(k, e, key, v);
  }
  // Model space's entities of a kind.
  static std::vector<const Record*> of_kind(const dwgkit::Drawing& d, Kind kind) {
    // The pointers refer to records inside the drawing, so they are valid only while it lives.
    // They keep the order of model space's list, which the tests rely on when they index the
    // result.
    std::vector<const Record*> out;
    for (uint32_t i : d.model_space()->entities)
      if (d.at(i).kind == kind) out.push_back(&d.at(i));
    return out;
  }
  // The VISTRANE values of an entity's extended data.
  static std::vector<std::string> values(const Record& r) {
    // Group 1000 is a string and 1004 a binary chunk. Groups of other codes are passed over, so
    // the integer that holds a pen does not turn up among the attribute values.
    std::vector<std::string> out;
    for (const dwgkit::Group& g : r.xdata)
      if (g.code == 1000 || g.code == 1004) out.emplace_back(r.text_of(g));
    return out;
  }
};

TEST_F(PointLineExportTest, TheLineStyleOfTheCurrentLineState) {
  // The float 0.35 widened to double is slightly less than 0.35, so times 100 it is about
  // 34.9999994. The 0.01 that GET_ACAD_LINSTYLE adds before cutting to an integer makes this 35
  // instead of 34.
  XJLWID.line_weights[9] = double(0.35f);
  // Thickness 30 and 31 replace the weight by -1 and -2 but keep the table's width. Thickness 24
  // forces code 9 and width 0 whatever the line type, while its weight still comes from the table.
  // Line type 12 lies above the last code, 8, and becomes 0.
  struct Case {
    int32_t thick, ltype, code;
    double width;
    int32_t weight;
  } const cases[] = {
      {30, 1, 1, XJLWID.weight(30), -1}, {31, 2, 2, XJLWID.weight(31), -2}, {9, 5, 5, double(0.35f), 35},
      {1, 12, 0, XJLWID.weight(1), int32_t(XJLWID.weight(1) * 100 + 0.01)},
      {24, 3, 9, 0, int32_t(XJLWID.weight(24) * 100 + 0.01)},
      {40, 8, 8, XJLWID.weight(0), int32_t(XJLWID.weight(0) * 100 + 0.01)},  // outside the table: index 0
  };
  for (const Case& c : cases) {
    XJCML.thick = c.thick;
    XJCML.ltype = c.ltype;
    // No case expects -9, so an output that the call leaves unset shows up as a failure.
    int32_t code = -9, weight = -9;
    double width = -9;
    GET_ACAD_LINSTYLE(code, width, weight);
    EXPECT_EQ(code, c.code) << c.thick << " " << c.ltype;
    // Exact comparison holds here because the width is the table's double handed through without
    // arithmetic.
    EXPECT_EQ(width, c.width) << c.thick;
    EXPECT_EQ(weight, c.weight) << c.thick;
  }
}

// Five lines go into the store and two may come out: those on the mark-up layer that are neither
// deleted nor of no length.
TEST_F(PointLineExportTest, MarkupLinesAreWrittenWithTheirAttributesAndPens) {
  const int32_t markup = layer("_MARKUP"), walls = layer("Walls");
  XJLWID.line_weights[9] = double(0.35f);
  const int32_t red = line(0, 0, 10, 0, markup, 5, 9, 3);
  text_attribute(2, red, "COLOUR", "red");
  integer_attribute(2, red, "COUNT", 12);
  integer_attribute(2, red, "DELTA", -4);
  // Pen 4022 is no colour index, so the entity gets colour 0 and the pen travels as extended data.
  // Thickness 30 gives weight -1, and line type 12 falls back to code 0, the continuous line.
  line(0, 5, 10, 5, markup, 4022, 30, 12);
  line(0, 9, 10, 9, walls);                     // another layer
  const int32_t p = build::point(3, 3);
  build::line(p, p, markup);                     // from a point to itself
  int32_t deleted = line(0, 7, 10, 7, markup), remove = 2;
  GDELLN(deleted, remove);
  // Thick lines are switched on with a limit of 0.5. The first line's width of about 0.35 is below
  // it, so it stays a LINE and is found by kind below.
  tmp_.write("program/dxf6.ini", "[MarkupEdits]\nSaveDefaults=0\nThickLines=1,0.5\n");
  ASSERT_EQ(export_to(), 0);
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  const std::vector<const Record*> lines = of_kind(*d, Kind::Line);
  ASSERT_EQ(lines.size(), 2u);
  const Record& a = *lines[0];
  EXPECT_EQ(a.point(11).x, 10);
  EXPECT_EQ(a.entity.colour, 5);
  EXPECT_EQ(a.entity.lineweight, 35);
  EXPECT_EQ(layer_name(*d, a.entity.layer), "_MARKUP");
  EXPECT_TRUE(dwgkit::equal_ignore_case(d->find(a.entity.linetype)->name(), "HIDDEN_XJ"));
  // Integer attributes come back as text with their sign, in the order they were put.
  EXPECT_EQ(values(a), (std::vector<std::string>{"COLOUR=red", "COUNT=12", "DELTA=-4"}));
  const Record& b = *lines[1];
  EXPECT_EQ(b.point(10).y, 5);
  EXPECT_EQ(b.entity.colour, 0);
  EXPECT_EQ(b.entity.lineweight, -1);
  EXPECT_TRUE(dwgkit::equal_ignore_case(d->find(b.entity.linetype)->name(), "CONTINUOUS"));
  // Without attributes the pen group stands alone: the application's name, then the pen as an
  // integer.
  ASSERT_EQ(b.xdata.size(), 2u);
  EXPECT_EQ(b.text_of(b.xdata[0]), "BRANNIX");
  EXPECT_EQ(dwgkit::group_integer(b.xdata[1]), 4022);
}

TEST_F(PointLineExportTest, PointsAreWrittenOnlyWhenAskedWhateverTheirLayer) {
  layer("_MARKUP");
  // Both points have a z other than 0, which the filter below needs to tell them from the points
  // of the information block.
  const int32_t a = build::point(1, 2, 3), b = build::point(4, 5, 6);
  text_attribute(1, b, "TAG", "B");
  for (int32_t points : {0, 1}) {
    tmp_.write("program/dxf6.ini", "[MarkupEdits]\nSaveDefaults=0\nPoints=" + std::to_string(points) + "\n");
    ScopedTraceCapture trace;
    ASSERT_EQ(export_to(), 0) << points;
    // The message is expected for both settings: DXFOUT_POINTS shows it as soon as the range holds
    // a point, and tests output_points later, point by point.
    EXPECT_NE(trace.take().find("Outputting Points"), std::string::npos) << points;
    auto d = read_back("out.vtm");
    ASSERT_TRUE(d);
    std::vector<const Record*> written;
    for (const Record* r : of_kind(*d, Kind::Point))
      if (r->point(10).z != 0) written.push_back(r);  // not the information block's
    ASSERT_EQ(written.size(), points == 1 ? 2u : 0u);
    if (points == 1) {
      EXPECT_EQ(written[0]->point(10).x, 1);
      EXPECT_TRUE(values(*written[0]).empty());
      EXPECT_EQ(values(*written[1]), std::vector<std::string>{"TAG=B"});
    }
  }
  (void)a;
}

TEST_F(PointLineExportTest, AttributesOwnerAndBlockPhase) {
  const int32_t p = build::point(0, 0);
  // The order of the cases matters. The attribute stays on the point once it is put, so the cases
  // without it come first. The last case has both an attribute and an owner, and still queues
  // nothing in the block phase.
  struct Case {
    int32_t block_mode, owner;
    bool attribute;
    std::vector<std::string> queued;
  } const cases[] = {
      {0, 0, false, {}},
      {0, 57, false, {"ID_ENT=57"}},
      {0, 57, true, {"NOTE=x", "ID_ENT=57"}},
      {1, 57, true, {}},
  };
  int32_t status = -9;
  DXFOUT_INIT(status);
  put_cstring(1, tmp_.file("out.vtm").c_str());
  wdxf_new_drawing(status);
  wdxf_add_regapps();
  for (const Case& c : cases) {
    if (c.attribute) text_attribute(1, p, "NOTE", "x");
    DXFOUT.block_mode = c.block_mode;
    int32_t kind = 1, n = p, position = 0, owner = c.owner;
    DXFOUT_NGAS(kind, n, position, owner);
    EXPECT_EQ(position, int32_t(c.queued.size()));
    // This record is never added to the drawing; it just receives the queued values so that they
    // can be read.
    Record r = dwgkit::default_record(*output.drawing, Kind::Point);
    wdxf_attach_xdata(r);
    EXPECT_EQ(values(r), c.queued) << c.owner << c.attribute << c.block_mode;
    if (!c.queued.empty() && c.queued.back().rfind("ID_ENT=", 0) == 0) {
      // A group that is neither a string nor a binary chunk follows the identifier, so the
      // identifier is the last but one.
      EXPECT_EQ(r.xdata[r.xdata.size() - 2].code, 1004) << "the identifier as a binary chunk";
    }
  }
  // DXFOUT outlives the test, and a block phase left on would stop later exports from queuing
  // attributes.
  DXFOUT.block_mode = 0;
}

// A line as the kit writer writes it: plain or wide.
TEST_F(PointLineExportTest, WideLinesBecomePolylinesInModelSpaceOnly) {
  // A line becomes wide when the switch is 1, its width is not below the limit and it goes to
  // model space. Width 0.35 at limit 0.35 is wide, 0.3 is not, and the same 0.5 line in slot 2
  // stays a LINE.
  struct Case {
    const char* settings;
    double width;
    int32_t slot;
    bool wide;
  } const cases[] = {
      {"1,0.5", 0.5, kModelSlot, true}, {"1,0.5", 0.5, 2, false},   {"1,0.35", 0.35, kModelSlot, true},
      {"1,0.35", 0.3, kModelSlot, false}, {"0,0.35", 0.35, kModelSlot, false},
  };
  for (const Case& c : cases) {
    tmp_.write("program/dxf6.ini", std::string("[MarkupEdits]\nSaveDefaults=0\nThickLines=") + c.settings + "\n");
    int32_t status = -9;
    DXFOUT_INIT(status);
    put_cstring(1, tmp_.file("wide.vtm").c_str());
    wdxf_new_drawing(status);
    ASSERT_EQ(status, 0);
    wdxf_add_ltypes();
    DXFOUT_LAYER_TABLES();
    // This overwrites the file name in the same string slot, so the name must have been taken by
    // then; the drawing is still read back from wide.vtm.
    put_cstring(1, "BLOCK");
    double base[3] = {0, 0, 0};
    int32_t two = 2, block_status = 0;
    wdxf_begin_block(base, two, block_status);
    double a[3] = {1, 2, 0}, b[3] = {4, 6, 0}, width = c.width;
    int16_t lw = 13;
    int32_t pen = 3, ltype = 0, layer = 1, slot = c.slot, ps = 0;
    wdxf_line(a, b, width, lw, pen, ltype, layer, slot, ps);
    ASSERT_EQ(wdxf_save_drawing(), 0);
    wdxf_end();
    auto d = read_back("wide.vtm");
    ASSERT_TRUE(d);
    const dwgkit::Block* list = c.slot == kModelSlot ? d->model_space() : d->block_by_name("BLOCK");
    std::vector<std::string> kinds;
    // A block's list also holds its begin and end entities. Leaving them out lets one expected
    // list serve both model space and the block.
    for (uint32_t i : list->entities)
      if (d->at(i).kind != Kind::Block && d->at(i).kind != Kind::EndBlk) kinds.emplace_back(d->at(i).type);
    if (c.wide) {
      ASSERT_EQ(kinds, (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"})) << c.settings << c.width;
      for (uint32_t i : list->entities) {
        const Record& r = d->at(i);
        if (r.kind != Kind::Vertex) continue;
        // Groups 40 and 41 are the start and end width; equal values on both vertices give a
        // segment of constant width.
        EXPECT_EQ(r.real(40), c.width);
        EXPECT_EQ(r.real(41), c.width);
      }
    } else {
      EXPECT_EQ(kinds, std::vector<std::string>{"LINE"}) << c.settings << c.width << " slot " << c.slot;
    }
  }
}

// A bad coordinate costs its own entity and not the save: the status stays 0 and the third line is
// still there.
TEST_F(PointLineExportTest, CoordinatesThatAreNoNumbersLeaveOneEntityOut) {
  const int32_t markup = layer("_MARKUP");
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  line(0, 0, nan, 0, markup);
  line(0, 0, 1, inf, markup);
  // Huge but finite, so it has to be kept. Squaring these values gives infinity, so a test on the
  // line's length instead of its coordinates would drop it.
  line(-1e300, 1e300, 1e300, -1e300, markup);
  // Without Points=1 the bad point would be passed over before the writer could trace it.
  tmp_.write("program/dxf6.ini", "[MarkupEdits]\nSaveDefaults=0\nPoints=1\n");
  build::point(nan, 1, 1);
  ScopedTraceCapture trace;
  ASSERT_EQ(export_to(), 0);
  const std::string text = trace.take();
  EXPECT_NE(text.find("wdxf_line: a coordinate is not a finite number; left out"), std::string::npos);
  EXPECT_NE(text.find("wdxf_point: a coordinate is not a finite number; left out"), std::string::npos);
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  const std::vector<const Record*> lines = of_kind(*d, Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->point(10).x, -1e300);
  EXPECT_EQ(lines[0]->point(11).y, -1e300);
}

}  // namespace

namespace {

using dwgkit::Kind;
using dwgkit::Record;

// Saves the scale, device, rotation and text blocks before each test and puts them back
// afterwards, since the tests overwrite these globals to set up a view or a text height.
class ViewHeaderExportTest : public EngineExportTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the copies hold the state it leaves; TearDown restores them
    // before the base clears up.
    EngineExportTest::SetUp();
    scales_ = XJGSCA;
    device_ = XJMCDP;
    rotation_ = XJGROT;
    text_ = XJCMS;
  }
  void TearDown() override {
    XJGSCA = scales_;
    XJMCDP = device_;
    XJGROT = rotation_;
    XJCMS = text_;
    EngineExportTest::TearDown();
  }
  // The view shows the window (x1, y1) to (x1 + w, y1 + h) at one pixel a unit.
  static void view(double x1, double y1, int32_t w, int32_t h) {
    XJGROT.IROT = 0;
    // At scale 1 a pixel is a unit, so the device's width and height are also the window's size in
    // the drawing.
    XJGSCA.SX = XJGSCA.SY = 1;
    XJGSCA.X0 = x1;
    XJGSCA.Y0 = y1;
    XJMCDP.IVWID = w;
    XJMCDP.IVHGT = h;
  }
  XjGscaBlock scales_;
  XjMcdpBlock device_;
  XjGrotBlock rotation_;
  XjCmsBlock text_;
};

TEST_F(ViewHeaderExportTest, TheActiveViewportIsTheViewShown) {
  const Record* active = nullptr;
  struct Case {
    double x1, y1;
    int32_t w, h;
    double centre_x, centre_y, height, aspect;
  } const cases[] = {
      {-5, -2.5, 10, 5, 0, 0, 5, 2},
      {100, 0, 40, 0, 0, 0, 0, 0},  // no height: the record as a new drawing has it
  };
  // First case: the centre is -5 + 10/2 = 0 and -2.5 + 5/2 = 0, the height 5 and the aspect 10/5 =
  // 2.
  for (const Case& c : cases) {
    view(c.x1, c.y1, c.w, c.h);
    ASSERT_EQ(export_to(), 0);
    auto d = read_back("out.vtm");
    ASSERT_TRUE(d);
    for (dwgkit::Handle h : dwgkit::viewport_records(*d))
      if (dwgkit::equal_ignore_case(d->find(h)->name(), "*ACTIVE")) active = d->find(h);
    ASSERT_NE(active, nullptr);
    // A height of 0 gives no aspect ratio, so the record must keep its defaults. They are taken
    // from a fresh drawing, so the test does not repeat them as constants.
    if (c.h == 0) {
      auto fresh = dwgkit::new_drawing();
      const Record* made = nullptr;
      for (dwgkit::Handle h : dwgkit::viewport_records(*fresh))
        if (dwgkit::equal_ignore_case(fresh->find(h)->name(), "*ACTIVE")) made = fresh->find(h);
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(active->real(40), made->real(40));
      EXPECT_EQ(active->point(12).x, made->point(12).x);
      continue;
    }
    EXPECT_EQ(active->real(40), c.height);
    EXPECT_EQ(active->real(41), c.aspect);
    EXPECT_EQ(active->point(12).x, c.centre_x);
    EXPECT_EQ(active->point(12).y, c.centre_y);
  }
}

TEST_F(ViewHeaderExportTest, TheHeaderTakesTextHeightScaleExtentsAndTheCurrentLayer) {
  build::point(0, 0, 0);
  build::point(100, 50, 0);
  XJCONT.extents[0] = 100;  // xmax, xmin, ymax, ymin, zmax, zmin
  XJCONT.extents[2] = 50;
  XJCMS.height = 2.5;
  XJCONT.lt_scale = 3;
  DXF.header_ltscale = 1;
  // The export adds the offset back to the extents: x runs from 0 + 10 = 10 to 100 + 10 = 110, y
  // from 0 + 20 = 20 to 50 + 20 = 70.
  XJOFF = XjOffBlock{10, 20, 0};  // the drawing was moved by minus it when read
  // A state one below kShownThin counts as off. With IgnoreLayerOffEntities=1 the layer is not
  // written, so the header cannot name it as current and falls back to layer 0.
  const int32_t off = layer("Hidden", 7, kShownThin - 1);
  XJLAY0.current_layer = off;
  tmp_.write("program/dxf6.ini", "[MarkupEdits]\nSaveDefaults=0\nIgnoreLayerOffEntities=1\n");
  ScopedTraceCapture trace;
  ASSERT_EQ(export_to(), 0);
  EXPECT_NE(trace.take().find("5690:"), std::string::npos);
  EXPECT_EQ(DXF.header_ltscale, 3);
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  const dwgkit::Header& h = d->header;
  EXPECT_EQ(h.real("$TEXTSIZE"), 2.5);
  EXPECT_EQ(h.real("$DIMASZ"), 0);
  // The text height set above goes to $TEXTSIZE and does not carry over to the dimension text
  // height.
  EXPECT_EQ(h.real("$DIMTXT"), 0.18);
  EXPECT_EQ(h.real("$LTSCALE"), 3);
  EXPECT_EQ(h.integer("$TILEMODE"), 1);
  EXPECT_EQ(h.point("$EXTMIN").x, 10);
  EXPECT_EQ(h.point("$EXTMIN").y, 20);
  EXPECT_EQ(h.point("$EXTMAX").x, 110);
  EXPECT_EQ(h.point("$EXTMAX").y, 70);
  EXPECT_EQ(h.text("$CLAYER"), "0") << "the current layer was left out";
}

}  // namespace

namespace {

// Forty attributes are all written; past the 16 KB of extended data an
// entity holds the rest are left out, the line still saved.
TEST_F(PointLineExportTest, ManyAttributesAreWrittenUpToWhatAnEntityHolds) {
  const int32_t markup = layer("_MARKUP");
  const int32_t some = line(0, 0, 1, 0, markup), many = line(0, 1, 1, 1, markup, 4022);
  for (int32_t k = 1; k <= 40; ++k) integer_attribute(2, some, ("A" + std::to_string(k)).c_str(), k);
  // Each value takes 246 or 247 characters with its name, 19751 for the 80, against 16384 in 16
  // KB. About 66 would fit by text alone, hence the loose bounds of 50 and 80 below.
  for (int32_t k = 1; k <= 80; ++k)
    text_attribute(2, many, ("LONG" + std::to_string(k)).c_str(), std::string(240, char('a' + k % 26)));
  ScopedTraceCapture trace;
  ASSERT_EQ(export_to(), 0);
  EXPECT_NE(trace.take().find("past the 16 KB an entity holds left out"), std::string::npos);
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  const std::vector<const Record*> lines = of_kind(*d, Kind::Line);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<std::string> first = values(*lines[0]);
  ASSERT_EQ(first.size(), 40u);
  EXPECT_EQ(first[39], "A40=40");
  const std::vector<std::string> second = values(*lines[1]);
  EXPECT_GT(second.size(), 50u);
  EXPECT_LT(second.size(), 80u);
  // The pen group is the last two groups, name and number. It must still find room after the
  // attributes have filled the entity, or pen 4022 would be lost.
  EXPECT_EQ(lines[1]->text_of(lines[1]->xdata[lines[1]->xdata.size() - 2]), "BRANNIX") << "the pen group still follows";
}

}  // namespace

namespace {

// While a plane is hatched for a block definition, the drawing pipeline's
// segments land in that definition.
TEST_F(PointLineExportTest, PipelineSegmentsOfAHatchedPlaneLandInTheBlockDefinition) {
  int32_t status = -9;
  DXFOUT_INIT(status);
  put_cstring(1, tmp_.file("out.vtm").c_str());
  wdxf_new_drawing(status);
  ASSERT_EQ(status, 0);
  wdxf_add_ltypes();
  DXFOUT_LAYER_TABLES();
  put_cstring(1, "PATTERN");
  double base[3] = {0, 0, 0};
  int32_t slot = 2;
  wdxf_begin_block(base, slot, status);
  ASSERT_EQ(status, 0);
  // WDXFLIN writes to the list named here, so it must be the slot of the block just begun.
  DXFOUT.output_list = 2;
  DXFOUT.block_mode = 1;
  // Without this switch WDXFLIN returns before it writes anything.
  DXFOUT.plane_hatching = 1;
  XJCML.thick = 1;
  XJCML.ltype = 0;
  XJCML.pen = 5;
  XJLLAY.layer_word = 1;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 2, y2 = 1, z2 = 0;
  WDXFLIN(x1, y1, z1, x2, y2, z2);
  DXFOUT.plane_hatching = 0;
  DXFOUT.block_mode = 0;
  wdxf_end_block(slot);
  ASSERT_EQ(wdxf_save_drawing(), 0);
  wdxf_end();
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  const dwgkit::Block* b = d->block_by_name("PATTERN");
  ASSERT_NE(b, nullptr);
  // The begin entity, the line and the end entity; the line is therefore at index 1.
  ASSERT_EQ(b->entities.size(), 3u);
  EXPECT_EQ(d->at(b->entities[1]).type, "LINE");
  EXPECT_EQ(d->at(b->entities[1]).point(11).x, 2);
}

// A segment the drawing pipeline hands over while no plane is hatched (a
// view drawn while the save runs) is no entity of the edit file: it is
// dropped, and the save still succeeds with what it wrote. It once went to a
// list that does not exist and failed the save now and then.
TEST_F(PointLineExportTest, PipelineSegmentsOutsideAHatchingDoNotFailTheSave) {
  const int32_t markup = layer("_MARKUP");
  line(0, 0, 1, 0, markup);
  int32_t status = -9;
  DXFOUT_INIT(status);
  ASSERT_EQ(status, 0);
  put_cstring(1, tmp_.file("out.vtm").c_str());
  wdxf_new_drawing(status);
  ASSERT_EQ(status, 0);
  wdxf_add_ltypes();
  DXFOUT_LAYER_TABLES();
  DXFOUT.output_list = kModelSlot;
  DXFOUT.plane_hatching = 0;
  XJCML.thick = 1;
  XJCML.ltype = 0;
  XJCML.pen = 5;
  // The end at x = 7 differs from the mark-up line's 1, so the last check can tell which of the
  // two was written.
  double x1 = 0, y1 = 0, z1 = 0, x2 = 7, y2 = 3, z2 = 0;
  WDXFLIN(x1, y1, z1, x2, y2, z2);
  // The steps are run by hand here, so the store's highest numbers are copied over before
  // DXFOUT_LINES walks its range.
  for (int32_t k = 0; k < 7; ++k) DXFOUT.highest[k] = XJCONT.highest[k];
  DXFOUT_LINES();
  EXPECT_EQ(wdxf_save_drawing(), 0) << "the save succeeds";
  wdxf_end();
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  const std::vector<const Record*> lines = of_kind(*d, Kind::Line);
  ASSERT_EQ(lines.size(), 1u) << "the mark-up line alone";
  EXPECT_EQ(lines[0]->point(11).x, 1);
}

}  // namespace

namespace {

// An attribute cell whose key has no name in the table is left out with a
// trace line; the others of the chain are written.
TEST_F(PointLineExportTest, AnAttributeWithoutANameIsLeftOut) {
  const int32_t p = build::point(0, 0);
  integer_attribute(1, p, "FIRST", 1);
  integer_attribute(1, p, "SECOND", 2);
  // The point's attribute chain starts at the cell its number gives from the base for kind 1.
  int32_t head = XJLPTX.base[0] + p, key = 0, is_int = 0, value = 0, aux = 0, next = 0;
  LGTLNG(head, key, is_int, value, aux, next);
  // Integer attributes keep their key raised by an offset; the trace names the key without it, as
  // 2000.
  int32_t unnamed = 2000 + kNgaIntegerOffset;
  // Just the key changes. Value and link are written back as read, so the chain still leads to the
  // other attribute.
  PUTLNG(head, unnamed, value, aux, next);
  int32_t status = -9;
  DXFOUT_INIT(status);
  ScopedTraceCapture trace;
  int32_t kind = 1, n = p, position = 0, owner = 0;
  DXFOUT_NGAS(kind, n, position, owner);
  EXPECT_NE(trace.take().find("attribute key 2000 of entity " + std::to_string(p) + " (kind 1) has no name"),
            std::string::npos);
  EXPECT_EQ(position, 1);
  // No record took the value that was queued, and left there it could end up on an entity of a
  // later test.
  clear_xdata_queue();
}

}  // namespace
