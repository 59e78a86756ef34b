// Mark-up circles, arcs, ellipses and curves saved with File > Save Markup
// Edits come back from the edit file when the drawing is opened again: the
// same kinds on the mark-up layer, their geometry and pens.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_path.h"
#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/menu_dispatch.h"
#include "app/testing/markup_edits_fixture.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "documents/upcalls.h"
#include "markup/edits_folders.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {


// Adds to the fixture a builder that fixes the last argument of the circle record, leaving the
// tests to give points, ratio, layer and pen.
class MarkupCirclesCurvesRoundTripTest : public MarkupEditsTest {
 protected:
  // A circle record on the layer with the pen word given.
  static int32_t markup_circle(int32_t centre, int32_t start, int32_t end, int32_t ratio_word, int32_t further,
                               int32_t layer, int32_t pen_word) {
    return build::circle_record(centre, start, end, ratio_word, further, layer, pen_word, 64);
  }
};

// What a circle of the mark-up layer reads back as.
struct ReadCircle {
  // Centre, radius, then the start and end points; only x and y are kept.
  double cx, cy, r, sx, sy, ex, ey;
  int32_t ratio_word, pen;
  bool full;
};

// Reads back the circle records of one layer in record order, which the test relies on when it
// indexes the result.
std::vector<ReadCircle> markup_circles(int32_t layer) {
  std::vector<ReadCircle> out;
  for (int32_t n = 1; n <= XJCIRC.highest; ++n) {
    // The store call gets a copy, so the loop counter stays intact whatever it does with its
    // argument.
    int32_t c = n;
    GSTCIR(c);
    // A reference into the shared record, which the next GSTCIR overwrites; the values needed are
    // therefore copied out within this pass.
    const CircleRecord& r = XJCIRC.rec;
    if (r.word(circle_word::kCentre) <= 0 || IGETLAY(XJCIRC.rec.word(circle_word::kLayer)) != layer) continue;
    int32_t centre = r.word(circle_word::kCentre), start = r.word(circle_word::kStart), end = r.word(circle_word::kEnd);
    // A zero end word is treated as a closed circle: the end becomes the start, and full comes out
    // true.
    if (end == 0) end = start;
    double C[3], S[3], E[3];
    GETXYZ(centre, C);
    GETXYZ(start, S);
    GETXYZ(end, E);
    int32_t pen = 0, thick = 0, word = r.word(circle_word::kPen);
    PENTH_UPK(word, pen, thick);
    int32_t ratio = r.word(circle_word::kRatio);
    // The radius is the distance from centre to start point, so for the ellipse below it is the
    // minor half axis, 3. A ratio word of 0 is reported as 10000, the value of a true circle. Full
    // compares point numbers, not coordinates: two separate points at one place would count as an
    // arc.
    out.push_back({C[0], C[1], std::hypot(S[0] - C[0], S[1] - C[1]), S[0], S[1], E[0], E[1],
                   ratio == 0 ? 10000 : ratio, pen, start == end});
  }
  return out;
}

// The points of each curve of the mark-up layer, in order.
std::vector<std::vector<std::pair<double, double>>> markup_curves(int32_t layer) {
  std::vector<std::vector<std::pair<double, double>>> out;
  for (int32_t n = 1; n <= XJCURV.highest; ++n) {
    int32_t c = n;
    GSTCUR(c);
    // A negative pen word rules a record out before its layer is looked at.
    if (XJCURV.rec.word(curve_word::kPen) < 0 || IGETLAY(XJCURV.rec.word(curve_word::kLayer)) != layer) continue;
    std::vector<std::pair<double, double>> points;
    for (int32_t w : build::list_of(NSHIFT.curve_base + n)) {
      // The list can also hold words that are not plain point numbers; only those from 1 to
      // kMaxPerKind may go to GETXYZ.
      if (w <= 0 || w > kMaxPerKind) continue;
      double p[3];
      GETXYZ(w, p);
      points.emplace_back(p[0], p[1]);
    }
    // Added even when no point was found, so that the number of curves still shows such a record.
    out.push_back(points);
  }
  return out;
}

TEST_F(MarkupCirclesCurvesRoundTripTest, CirclesArcsEllipsesAndCurvesComeBack) {
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // load_edits_folders runs.
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nActive=1\nSaveLocation=1\n";
  load_edits_folders();
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  // The pen sits in the upper half of the word: 5 * 65536 + 1 = 327681 unpacks to pen 5 with 1 in
  // the lower half.
  const int32_t pen5 = 5 * 65536 + 1;
  const int32_t c = build::point(10, 10), east = build::point(14, 10);
  // The same point as start and end makes a full circle of radius 14 - 10 = 4.
  markup_circle(c, east, east, 10000, east, markup, pen5);
  markup_circle(build::point(30, 10), build::point(32, 10), build::point(30, 12), 10000, 0, markup, pen5);
  markup_circle(build::point(50, 10), build::point(50, 12), build::point(52, 10), 10000, 0, markup, pen5);
  // The half axes are 76 - 70 = 6 and 13 - 10 = 3, hence the ratio word 5000, 3/6 of 10000. The
  // minor end is the start point, the major end the further one.
  const int32_t ec = build::point(70, 10), major = build::point(76, 10), minor = build::point(70, 13);
  markup_circle(ec, minor, minor, 5000, major, markup, pen5);
  int32_t curve = build::curve({build::point(0, 20), build::point(5, 25), build::point(10, 20)}, 4 * 65536 + 1,
                               markup);
  // The type is changed in the shared record, so the curve has to be fetched first and stored
  // again afterwards.
  GSTCUR(curve);
  XJCURV.rec.word(curve_word::kType) = 6;
  PSTCUR(curve);

  // A fatal failure inside the helper returns only from the helper; this macro ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(save_edits_and_close(edits));

  int32_t layer = 0;
  // Sets layer to the mark-up layer of the reopened drawing; the number held in markup belongs to
  // the closed one.
  ASSERT_NO_FATAL_FAILURE(reopen(drawing, layer));
  const std::vector<ReadCircle> circles = markup_circles(layer);
  // Fatal, because the checks below index four entries.
  ASSERT_EQ(circles.size(), 4u);
  EXPECT_NEAR(circles[0].cx, 10, 1e-9);
  EXPECT_NEAR(circles[0].r, 4, 1e-9);
  EXPECT_TRUE(circles[0].full);
  EXPECT_EQ(circles[0].pen, 5);
  // The quarter arc from (32, 10) to (30, 12), and the three quarters from
  // (50, 12) round to (52, 10).
  EXPECT_NEAR(circles[1].sx, 32, 1e-9);
  EXPECT_NEAR(circles[1].ey, 12, 1e-9);
  EXPECT_FALSE(circles[1].full);
  EXPECT_NEAR(circles[2].sy, 12, 1e-9);
  EXPECT_NEAR(circles[2].ex, 52, 1e-9);
  // The ellipse must keep its ratio; the radius alone would not tell it from a circle.
  EXPECT_EQ(circles[3].ratio_word, 5000);
  EXPECT_NEAR(circles[3].cx, 70, 1e-9);

  const auto curves = markup_curves(layer);
  ASSERT_EQ(curves.size(), 1u);
  const std::vector<std::pair<double, double>> expected = {{0, 20}, {5, 25}, {10, 20}};
  // The sizes must agree before the loop indexes both lists. Points are compared in order, so a
  // curve running the other way fails: its ends at x = 0 and x = 10 would be swapped.
  ASSERT_EQ(curves[0].size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(curves[0][i].first, expected[i].first, 1e-9) << i;
    EXPECT_NEAR(curves[0][i].second, expected[i].second, 1e-9) << i;
  }
  close_drawing(-1, 1);
}

}  // namespace
