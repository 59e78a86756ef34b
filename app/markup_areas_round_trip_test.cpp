// Mark-up areas through the edit file: wipe-outs, blot-outs, highlights,
// filled areas and a QA leader saved with File > Save Markup Edits come back,
// when the drawing opens again, with their fill, pen and corners; the edit
// file's DXF form passes ezdxf's audit.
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
#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "dwgkit/kit.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/writer.h"
#include "geometry/half_words.h"
#include "markup/qa_blocks.h"
#include "markup/qa_tags.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "text/packed_words.h"

namespace {

class MarkupAreasRoundTrip : public MarkupEditsTest {};

struct AreaCorner {
  double x, y;
};

// A plane of the mark-up layer as made and as read back.
struct MarkupArea {
  int32_t fill, pen;
  std::vector<AreaCorner> corners;
};

// The corners of plane n in list order (a closing repeat of the first left
// out).
std::vector<AreaCorner> area_corners(int32_t n) {
  std::vector<AreaCorner> out;
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t steps = 0; steps < 1000 && cell != 0; ++steps) {
    int32_t word = 0, next = 0;
    LPTBRK(cell, word, next);
    if (word == 0) break;
    cell = next;
    double xyz[3];
    int32_t p = std::abs(word);
    GETXYZ(p, xyz);
    out.push_back({xyz[0], xyz[1]});
  }
  if (out.size() > 3 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
  return out;
}

// The same corners, possibly starting elsewhere or running the other way.
bool same_ring(const std::vector<AreaCorner>& a, const std::vector<AreaCorner>& b) {
  if (a.size() != b.size() || a.empty()) return false;
  const size_t n = a.size();
  for (size_t shift = 0; shift < n; ++shift)
    for (int dir : {1, -1}) {
      bool all = true;
      for (size_t i = 0; i < n && all; ++i) {
        const AreaCorner& q = b[dir > 0 ? (shift + i) % n : (shift + n - i) % n];
        all = std::fabs(a[i].x - q.x) <= 1e-9 && std::fabs(a[i].y - q.y) <= 1e-9;
      }
      if (all) return true;
    }
  return false;
}

TEST_F(MarkupAreasRoundTrip, AreasSavedFromTheMenuComeBackWithTheirFillPenAndCorners) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  const std::vector<MarkupArea> made = {
      {12, 5, {{10, 10}, {20, 10}, {20, 15}, {10, 15}}},                    // wipe-out
      {15, 3, {{30.5, 10}, {40, 10}, {40, 17.25}}},                          // blot-out
      {13, 2, {{50, 10}, {60, 10}, {60, 14}, {50, 14}}},                     // highlight
      {13, 2, {{50, 20}, {60, 20}, {62, 22}, {60, 24}, {50, 24}}},           // a highlight of five corners
      {1, 6, {{0, 30}, {10, 30}, {15, 35}, {10, 40}, {0, 40}, {-5, 35}}},  // a filled area
      {0, 4, {{70, 10}, {80, 10}, {75, 20}}},                                // a surface without fill
  };
  for (const MarkupArea& a : made) {
    std::vector<int32_t> words;
    for (const AreaCorner& c : a.corners) words.push_back(build::point(c.x, c.y));
    const int32_t n = build::plane_over(words, a.pen * 65536 + 1, markup);
    int32_t p = n, word = 0, fill = a.fill, none = 0;
    PACK(word, fill, none);
    GSTPLA(p);
    XJPLAN.rec.word(plane_word::kFill) = word;
    PSTPLA(p);
  }
  run_menu_id(kSaveMarkupEditsMenuId);
  ASSERT_TRUE(std::filesystem::exists(edits));
  {
    dwgkit::LoadResult r = dwgkit::load(edits);
    ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/areas.dxf")));
  }
  int32_t all = -1, one = 1;
  close_drawing(all, one);

  int32_t layer = 0;
  ASSERT_NO_FATAL_FAILURE(reopen(drawing, layer));
  std::vector<MarkupArea> read;
  for (int32_t n = 1; n <= XJCONT.highest[5]; ++n) {
    int32_t p = n;
    GSTPLA(p);
    const int32_t pen_word = XJPLAN.rec.word(plane_word::kPen);
    if (pen_word < 0 || IGETLAY(XJPLAN.rec.word(plane_word::kLayer)) != layer) continue;
    int32_t fill_word = XJPLAN.rec.word(plane_word::kFill), fill = 0, hatch = 0, pen = 0, thick = 0;
    BREAKF(fill_word, fill, hatch);
    int32_t word = pen_word;
    PENTH_UPK(word, pen, thick);
    read.push_back({fill, pen, area_corners(n)});
  }
  ASSERT_EQ(read.size(), made.size());
  for (const MarkupArea& a : made) {
    bool found = false;
    for (const MarkupArea& b : read) {
      if (!same_ring(a.corners, b.corners)) continue;
      found = true;
      EXPECT_EQ(b.fill, a.fill) << "the area of fill " << a.fill;
      EXPECT_EQ(b.pen, a.pen) << "the area of fill " << a.fill;
    }
    EXPECT_TRUE(found) << "the area of fill " << a.fill << " comes back with its corners";
  }
}

// A filled area and a hatched one whose boundary runs along a curve (a half
// turn about (1040, 1020) from (1040, 1000) to (1040, 1040)), the curve
// itself on a layer the save leaves out: the filled area comes back as a
// plane whose corners follow the curve; the hatched one as lines; and no
// curve comes back along the edge (the boundary's curve is not saved as an
// entity of its own).
TEST_F(MarkupAreasRoundTrip, AreasWithACurveEdgeComeBackAlongTheCurve) {
  constexpr int32_t kMarkedPointBase = 60000000, kHalfTurnBulgeWord = 380000000;
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  const int32_t p1 = build::point(1000, 1000), p2 = build::point(1040, 1000), p3 = build::point(1040, 1040),
                p4 = build::point(1000, 1040);
  const int32_t curve = build::curve({p2, p3 + kMarkedPointBase, kHalfTurnBulgeWord}, 4 * 65536 + 1, 1);
  int32_t c = curve;
  GSTCUR(c);
  XJCURV.rec.word(curve_word::kType) = 6;
  PSTCUR(c);
  for (const int32_t hatch : {0, 3}) {
    const int32_t n = build::plane_over({p1, p2, -p3, -curve, p4}, 6 * 65536 + 1, markup);
    int32_t p = n, word = 0, fill = hatch == 0 ? 1 : 0, code = hatch;
    PACK(word, fill, code);
    GSTPLA(p);
    XJPLAN.rec.word(plane_word::kFill) = word;
    PSTPLA(p);
  }
  ASSERT_NO_FATAL_FAILURE(save_edits_and_close(edits));

  int32_t layer = 0;
  ASSERT_NO_FATAL_FAILURE(reopen(drawing, layer));
  // On the arc: 20 from its centre, east of the line between its ends.
  auto on_arc = [](const AreaCorner& a) {
    return std::fabs(std::hypot(a.x - 1040, a.y - 1020) - 20) <= 1e-9 && a.x > 1040 + 1e-9;
  };
  int32_t planes = 0;
  for (int32_t n = 1; n <= XJCONT.highest[5]; ++n) {
    int32_t p = n;
    GSTPLA(p);
    if (XJPLAN.rec.word(plane_word::kPen) < 0 || IGETLAY(XJPLAN.rec.word(plane_word::kLayer)) != layer) continue;
    ++planes;
    const std::vector<AreaCorner> corners = area_corners(n);
    ASSERT_GT(corners.size(), 6u) << "the curve's generated points are corners";
    // p1, p2, the points along the arc, p3, p4 (in one direction or the other).
    int32_t along = 0;
    for (const AreaCorner& a : corners) {
      auto near = [](double v, double w) { return std::fabs(v - w) <= 1e-9; };
      const bool end_corner = (near(a.x, 1000) || near(a.x, 1040)) && (near(a.y, 1000) || near(a.y, 1040));
      EXPECT_TRUE(end_corner || on_arc(a)) << a.x << " " << a.y;
      if (on_arc(a)) ++along;
    }
    EXPECT_EQ(along, int32_t(corners.size()) - 4);
  }
  EXPECT_EQ(planes, 1) << "the hatched area came back as lines";
  int32_t lines_east = 0;
  for (int32_t n = 1; n <= XJCONT.highest[1]; ++n) {
    int32_t line = n, a = 0, b = 0;
    GETLNP(line, a, b);
    if (a <= 0 || b <= 0) continue;
    NSTLIN(line);
    if (IGETLAY(XJLLAY.layer_word) != layer) continue;
    double pa[3], pb[3];
    GETXYZ(a, pa);
    GETXYZ(b, pb);
    if (pa[0] > 1041 || pb[0] > 1041) ++lines_east;
  }
  EXPECT_GT(lines_east, 0) << "the hatched area's boundary is drawn along the curve";
  int32_t curves_along = 0;
  for (int32_t n = 1; n <= XJCONT.highest[2]; ++n) {
    int32_t k = n;
    GSTCUR(k);
    if (XJCURV.rec.word(curve_word::kPen) < 0) continue;
    for (int32_t w : build::list_of(NSHIFT.curve_base + n)) {
      if (w <= 0 || w > kMaxPerKind) continue;
      double xyz[3];
      GETXYZ(w, xyz);
      if (!on_arc({xyz[0], xyz[1]})) continue;
      ++curves_along;
      break;
    }
  }
  EXPECT_EQ(curves_along, 0) << "a curve came back along the boundary";
  close_drawing(-1, 1);
}

}  // namespace
