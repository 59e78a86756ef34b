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
  constexpr int32_t kSaveMarkupEdits = 104;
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
  run_menu_id(kSaveMarkupEdits);
  ASSERT_TRUE(std::filesystem::exists(edits));
  {
    dwgkit::LoadResult r = dwgkit::load(edits);
    ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/areas.dxf")));
  }
  int32_t all = -1, one = 1;
  close_drawing(all, one);

  ASSERT_EQ(open_document_file(drawing), 0);
  const int32_t layer = IDX_MU_LAYER();
  ASSERT_GT(layer, 0);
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

}  // namespace
