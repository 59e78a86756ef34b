/*
 * Checks the line, symbol and wipe-out builders, partly by calling them on an empty database and
 * partly by reading whole drawings put together as DXF text. A direct call takes its input from
 * staged properties or the current line state, so a test sets those first. Results are read back
 * from shared records: a call such as GSTPLA or GSTCUR loads one numbered entity into its record
 * block, and the fields are looked at after that. Fixed entity numbers such as 1 are expected
 * because the counters start afresh with each empty database.
 */
#include "import/reader_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "dwgread/entity_props.h"
#include "dwgread/testing/dxf_groups.h"
#include "import/dxf_state.h"
#include "import/testing/curve_records.h"
#include "import/testing/read_fixture.h"
#include "import/testing/staged_planes.h"
#include "testing/test_paths.h"
#include "text/line_state.h"

namespace {

class ReaderBuilders : public ::testing::Test {
 protected:
  void SetUp() override { start_empty_database(); }
  void TearDown() override { end_empty_database(); }
  static int32_t point(double x) {
    int32_t p = 0, status = 0;
    double y = 0, z = 0;
    GSETP0(x, y, z, p, status);
    return p;
  }
};

TEST_F(ReaderBuilders, ALineBetweenTwoPointsWithTheStagedProperties) {
  int32_t layer = 1, pen = 5, ltype = 2, weight = 50;
  set_entity_layer(layer);
  set_entity_pen(pen);
  set_entity_linetype(ltype);
  set_entity_lineweight(weight);
  int32_t a = point(0), b = point(4), line = -1;
  DXFIN_LINE2(a, a, line);
  EXPECT_EQ(line, 0);
  // A refused line must not use up a number, or the next one would not be 1. Entity kinds count
  // from 1 and the counter array from 0, hence the - 1.
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0) << "equal points make nothing";
  DXFIN_LINE2(a, b, line);
  ASSERT_EQ(line, 1);
  int32_t p1 = 0, p2 = 0;
  GETLNP(line, p1, p2);
  EXPECT_EQ(p1, a);
  EXPECT_EQ(p2, b);
  // DXFIN_INSERT takes the last entity as its clip frame when that is a curve, so a line that
  // failed to note itself here would leave an older curve to be picked up.
  EXPECT_EQ(DXF.last_kind, kLine);
  EXPECT_EQ(DXF.last_entity, 1);
  EXPECT_EQ(XJCML.pen, 5);
  EXPECT_EQ(XJCML.thick, 11) << "0.50 mm";
}

TEST_F(ReaderBuilders, SymbolSlotsKeepWhatTheyAreNotGiven) {
  int32_t pen = 9, ltype = 3, thick = 7;
  set_current_line_state(pen, ltype, thick);
  const int32_t layer_before = ITHLAYQ();
  // The builder takes references, and keep stands for three arguments and is passed again further
  // down, so it must still be -1 after each call.
  int32_t keep = -1, keep_weight = -5;
  SYMBOL_SET_PROPS(keep, keep, keep, keep_weight);
  ASSERT_EQ(XJTEXT.current, 1);
  EXPECT_EQ(ITHLAYQ(), layer_before);
  EXPECT_EQ(XJCML.pen, 9);
  EXPECT_EQ(XJCML.ltype, 3);
  EXPECT_EQ(XJCML.thick, 7);
  const int32_t kept_pen_word = XJTEXT.rec.word(symbol_word::kPen);

  // Here 0 is a line type to be set, since only -1 keeps the old one. The weight of 50 gives
  // thickness index 11, as in the line test, in place of the 7 kept so far.
  int32_t new_pen = 4, new_ltype = 0, weight = 50;
  SYMBOL_SET_PROPS(keep, new_pen, new_ltype, weight);
  ASSERT_EQ(XJTEXT.current, 2);
  EXPECT_EQ(XJCML.pen, 4);
  EXPECT_EQ(XJCML.ltype, 0);
  EXPECT_EQ(XJCML.thick, 11);
  EXPECT_NE(XJTEXT.rec.word(symbol_word::kPen), kept_pen_word);
  // Loading symbol 2 again replaces the record in memory by the stored one, so the check proves
  // that the new pen word reached the store.
  int32_t two = 2;
  GSTSTR(two);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kPen), IPACK_PEN_LINETH()) << "stored with the new state";

  XJLIMT.limit[kSymbol - 1] = 2;
  SYMBOL_SET_PROPS(keep, keep, keep, keep_weight);
  EXPECT_EQ(XJTEXT.current, 2) << "no number left: nothing happens";
}

}  // namespace

// Wipe-outs read from whole drawings: each becomes a solid plane over its
// outline's points, closed on the first, unless the outline has fewer than
// three corners.
namespace {

// A WIPEOUT of a 10 x 10 image at the origin (pixel (-0.5, -0.5) is the
// drawing's (0, 10)); clip type 2 (polygon) or 1 (rectangle of two corners).
std::string wipeout(const std::vector<std::pair<double, double>>& pixels, int clip_type = 2) {
  // Groups 11 and 12 are the steps of one pixel and the image is one pixel in size, so pixel (px,
  // py) lies at x = 10 * (px + 0.5), y = 10 - 10 * (py + 0.5): (0.5, -0.5) becomes (10, 10).
  std::string out = groups({{0, "WIPEOUT"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbWipeout"}, {90, "0"},
                            {10, "0"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}, {31, "0"}, {12, "0"},
                            {22, "10"}, {32, "0"}, {13, "1"}, {23, "1"}, {70, "7"}, {71, std::to_string(clip_type)},
                            {91, std::to_string(pixels.size())}});
  for (const auto& [x, y] : pixels) out += groups({{14, num(x)}, {24, num(y)}});
  return out;
}

std::string drawing_with(const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                 {2, "CLASSES"}, {0, "CLASS"}, {1, "WIPEOUT"}, {2, "AcDbWipeout"}, {3, "WipeOut"}, {90, "127"},
                 {280, "0"}, {281, "1"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
         entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

std::vector<std::pair<double, double>> plane_outline(int32_t n) {
  std::vector<std::pair<double, double>> xy;
  for (int32_t p : plane_words(n)) {
    double xyz[3];
    GETXYZ(p, xyz);
    xy.emplace_back(xyz[0], xyz[1]);
  }
  return xy;
}

// The highest plane number handed out, not the number of planes in use: a plane given back as a
// removed record still counts.
int32_t reader_planes() { return XJCONT.highest[kPlane - 1]; }

using Wipeouts = ImportReadTest;

TEST_F(Wipeouts, APolygonBecomesASolidPlaneClosedOnItsFirstPoint) {
  redraw_state.has_wipeouts = 0;
  // The file closes the outline itself; the reader closes it once more.
  ASSERT_EQ(read_text("w.dxf", drawing_with(wipeout({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5},
                                                    {-0.5, -0.5}}))),
            0);
  ASSERT_EQ(reader_planes(), 1);
  const std::vector<std::pair<double, double>> want = {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}};
  EXPECT_EQ(plane_outline(1), want);
  const std::vector<int32_t> words = plane_words(1);
  // Point numbers are compared here, not coordinates: a second point at the same place would
  // satisfy the outline check above but not this one.
  EXPECT_EQ(words.front(), words.back()) << "one point closes the outline";
  int32_t one = 1;
  GSTPLA(one);
  const PlaneRecord& r = XJPLAN.rec;
  EXPECT_GE(r.word(plane_word::kPen), 0) << "active";
  EXPECT_EQ(r.word(plane_word::kFill) & 0xffff, 12) << "a solid fill";
  EXPECT_EQ(r.word(plane_word::kFill) >> 16, 0) << "no hatch pattern";
  EXPECT_EQ(r.dbl(plane_word::kPatternScale), 1.0);
  // The larger value comes before the smaller one for each axis, and the index steps by 2 because
  // a double fills two words of the record.
  const double want_ext[6] = {10, 0, 10, 0, 0, 0};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(r.dbl(plane_word::kExtents + 2 * i), want_ext[i]) << i;
  // Every corner knows the plane.
  for (int32_t p : words) {
    // The closing point is the first one again, so that corner is looked up twice; even there the
    // plane may be entered only once.
    int32_t planes_of[8] = {}, max = 8, only_planes = 1, count = 0, head = p;
    POINTR(head, planes_of, max, only_planes, count);
    EXPECT_EQ(std::count(planes_of, planes_of + count, 1), 1) << p;
  }
  EXPECT_EQ(redraw_state.has_wipeouts, 1);
}

TEST_F(Wipeouts, AnOutlineOfFewerThanThreeCornersLeavesNoPlane) {
  // Corners are counted without the closing point: three vertices of which the last repeats the
  // first are two corners, while a rectangle given by two opposite vertices has four.
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> pixels;
    int clip_type;
    size_t corners;  // 0: no plane
  } cases[] = {
      {"two vertices", {{-0.5, -0.5}, {0.5, 0.5}}, 2, 0},
      {"two vertices closed by the file", {{-0.5, -0.5}, {0.5, 0.5}, {-0.5, -0.5}}, 2, 0},
      {"three vertices", {{-0.5, -0.5}, {0.5, 0.5}, {0.5, -0.5}}, 2, 3},
      {"a rectangle of two corners", {{-0.5, -0.5}, {0.5, 0.5}}, 1, 4},
  };
  for (const Case& c : cases) {
    start_empty_database();
    redraw_state.has_wipeouts = 0;
    ASSERT_EQ(read_text("w.dxf", drawing_with(wipeout(c.pixels, c.clip_type))), 0) << c.what;
    // The number is used up whether or not a plane comes of it, so the counter stands at 1 in the
    // cases without a plane too.
    ASSERT_EQ(reader_planes(), 1) << c.what << ": the number was taken";
    int32_t one = 1;
    GSTPLA(one);
    if (c.corners == 0) {
      EXPECT_EQ(XJPLAN.rec.word(plane_word::kPen), -9999) << c.what << ": given back as a removed record";
      EXPECT_TRUE(plane_words(1).empty()) << c.what;
      EXPECT_EQ(redraw_state.has_wipeouts, 0) << c.what;
    } else {
      EXPECT_GE(XJPLAN.rec.word(plane_word::kPen), 0) << c.what;
      EXPECT_EQ(plane_words(1).size(), c.corners + 1) << c.what;
    }
  }
}

TEST_F(Wipeouts, TheWipeoutsOfARealDrawingMaskTheirOutlines) {
  std::ifstream in(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__wipeout_door.dxf", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  redraw_state.has_wipeouts = 0;
  ASSERT_EQ(read_text("door.dxf", text), 0);
  int32_t masks = 0;
  for (int32_t n = 1; n <= reader_planes(); ++n) {
    GSTPLA(n);
    // Removed records have a negative pen word and are passed over, as are planes whose fill is
    // not the solid one.
    if (XJPLAN.rec.word(plane_word::kPen) < 0 || (XJPLAN.rec.word(plane_word::kFill) & 0xffff) != 12) continue;
    ++masks;
    const std::vector<int32_t> words = plane_words(n);
    ASSERT_GE(words.size(), 4u) << n;
    EXPECT_EQ(words.front(), words.back()) << n;
    // Two equal neighbours would be an edge of no length, as would arise if an outline the file
    // had already closed got its first point twice at the end.
    for (size_t i = 1; i < words.size(); ++i) EXPECT_NE(words[i], words[i - 1]) << n << " vertex " << i;
  }
  EXPECT_GE(masks, 1);
  EXPECT_EQ(redraw_state.has_wipeouts, 1);
}

// The frame drawn around a wipe-out is one closed curve over its outline,
// also after a polyline whose reading left the vertex buffer's cursor and a
// fit mark behind.
TEST_F(Wipeouts, TheFrameIsOneClosedCurveAfterAnyPolyline) {
  const std::string fitted = groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                                     {70, "2"}}) +
                             groups({{0, "VERTEX"}, {8, "0"}, {10, "50"}, {20, "0"}, {30, "0"}, {70, "1"}}) +
                             groups({{0, "VERTEX"}, {8, "0"}, {10, "60"}, {20, "5"}, {30, "0"}, {70, "1"}}) +
                             groups({{0, "VERTEX"}, {8, "0"}, {10, "70"}, {20, "0"}, {30, "0"}, {70, "1"}}) +
                             groups({{0, "SEQEND"}, {8, "0"}});
  const std::string light = groups({{0, "LWPOLYLINE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbPolyline"},
                                    {90, "3"}, {70, "0"}, {10, "50"}, {20, "0"}, {10, "60"}, {20, "5"}, {10, "70"},
                                    {20, "0"}});
  for (const std::string& before : {light, fitted}) {
    start_empty_database();
    const std::vector<std::pair<double, double>> corners = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}};
    ASSERT_EQ(read_text("w.dxf", drawing_with(before + wipeout(corners))), 0);
    // The polyline and the frame make at least two curves, and the wipe-out comes last in the
    // drawing, so the highest number is its frame.
    ASSERT_GE(XJCONT.highest[kCurve - 1], 2);
    int32_t frame = XJCONT.highest[kCurve - 1];
    GSTCUR(frame);
    EXPECT_EQ(XJCURV.rec.word(curve_word::kType), 6);
    const std::vector<int32_t> words = vertices_of(frame);
    ASSERT_EQ(words.size(), 4u) << "three corners and the first again";
    EXPECT_EQ(words.front(), words.back());
    // Equal point numbers mean that frame and plane share their points and are not two outlines
    // that happen to coincide.
    EXPECT_EQ(plane_words(1), words) << "the frame runs over the plane's outline";
  }
}

// An embedded object's frame after a polyline: one closed rectangle.
TEST_F(Wipeouts, AnEmbeddedObjectsFrameIsOneRectangleAfterAPolyline) {
  const std::string light = groups({{0, "LWPOLYLINE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbPolyline"},
                                    {90, "3"}, {70, "0"}, {10, "50"}, {20, "0"}, {10, "60"}, {20, "5"}, {10, "70"},
                                    {20, "0"}});
  const std::string frame = groups({{0, "OLE2FRAME"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbOle2Frame"},
                                    {70, "2"}, {10, "0"}, {20, "10"}, {30, "0"}, {11, "20"}, {21, "0"}, {31, "0"}});
  ASSERT_EQ(read_text("ole.dxf", drawing_with(light + frame)), 0);
  ASSERT_EQ(XJCONT.highest[kCurve - 1], 2);
  const std::vector<int32_t> words = vertices_of(2);
  ASSERT_EQ(words.size(), 5u) << "four corners and the first again";
  // Compared by coordinates, so unlike the wipe-out's outline this one may close with a point of
  // its own. Entry 2 lies opposite the first corner and so is the (20, 0) given in the file.
  EXPECT_EQ(xyz_of(words.front()), xyz_of(words.back()));
  EXPECT_EQ(xyz_of(words[2]), (std::vector<double>{20, 0, 0}));
}

TEST_F(Wipeouts, ExhaustedCountersBuildNoPlane) {
  XJLIMT.limit[kPlane - 1] = 0;
  const int32_t points_before = XJCONT.highest[kPoint - 1];
  int32_t status = 0;
  DXFIN_WIPEOUT(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(reader_planes(), 0);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], points_before);

  // Room for three of the four corners: no triangle, the plane number is
  // given back.
  start_empty_database();
  // The empty database made just before has also lifted the plane limit of 0, as plane 1 can be
  // taken below.
  XJLIMT.limit[kPoint - 1] = 3;
  ASSERT_EQ(read_text("w.dxf", drawing_with(wipeout({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}))), 0);
  ASSERT_EQ(reader_planes(), 1);
  int32_t one = 1;
  GSTPLA(one);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kPen), -9999);
  EXPECT_TRUE(plane_words(1).empty());
}

}  // namespace
