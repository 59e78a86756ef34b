/*
 * Checks number allocation, the draw order, removal marks, addition brackets and the drawing flags
 * on a fresh database for each test. The counters are global blocks that the tests read and set
 * directly, for instance to reach a limit without creating millions of entities. Output arguments
 * are often preset to an unlikely value, which shows whether a refused call left them alone.
 */
#include "database/counters.h"
#include "geometry/fakes/graphics_fakes_view.h"

#include <gtest/gtest.h>

#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/testing/fresh_database.h"
#include "runtime/testing/engine_trace_on.h"

using Counters = FreshDatabase;

namespace {


}  // namespace

TEST_F(Counters, PointsStayOutOfTheDrawOrderAndOtherKindsJoinIt) {
  int32_t ierr = -1, n = 0;
  PTSINC(ierr, n);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(XJCONT.highest[kDrawOrder - 1], 0);
  EXPECT_EQ(G_DRAW_ORDER(), 0);
  DRWORDER.explicit_order = 1;
  EXPECT_EQ(G_DRAW_ORDER(), 1);
  DRWORDER.explicit_order = 0;

  LININC(ierr, n);
  EXPECT_EQ(n, 1);
  CURINC(ierr, n);
  CIRINC(ierr, n);
  SYMINC(ierr, n);
  PLAINC(ierr, n);
  // Each kind is numbered on its own, so the second line gets 2 although five other entities were
  // created in between.
  LININC(ierr, n);
  EXPECT_EQ(n, 2);
  // Six entries: one for each of the five kinds that join the order, plus the second line. The
  // point is not among them.
  EXPECT_EQ(XJCONT.highest[kDrawOrder - 1], 6);
  EXPECT_EQ(XJCONT.count[kDrawOrder - 1], 6);

  struct Entry {
    int32_t kind, n;
  };
  const Entry expected[] = {{kLine, 1}, {kCurve, 1}, {kCircle, 1}, {kSymbol, 1}, {kPlane, 1}, {kLine, 2}};
  // The stored id is the kind's base plus the number: lines have base 0, curves 40000000, circles
  // 60000000, symbols 80000000 and planes 100000000.
  const int32_t ids[] = {1, 40000001, 60000001, 80000001, 100000001, 2};
  for (int32_t i = 1; i <= 6; ++i) {
    // The entry is checked twice, as the raw id in the list and as the kind and number decoded
    // from it.
    EXPECT_EQ(ilist_get(XJPTRS[store_word::kDrawOrder], i), ids[i - 1]) << i;
    int32_t kind = 0, number = 0;
    GET_DRAW_ORDER_ENT(i, number, kind);
    EXPECT_EQ(kind, expected[i - 1].kind) << i;
    EXPECT_EQ(number, expected[i - 1].n) << i;
  }
  EXPECT_EQ(DRWORDER.count[kPoint - 1], 0);
  EXPECT_EQ(DRWORDER.count[kLine - 1], 2);
  EXPECT_EQ(DRWORDER.count[kPlane - 1], 1);
}

TEST_F(Counters, AtTheLimitTheCounterRefusesAndTraces) {
  EngineTraceOn trace;
  // 55 must still be there after the refusal, since a number is written on success alone.
  int32_t ierr = 0, n = 55;
  XJCONT.highest[kCurve - 1] = kMaxPerKind;  // live count lower: the highest decides
  XJCONT.count[kCurve - 1] = 3;
  CURINC(ierr, n);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(n, 55);
  EXPECT_EQ(XJCONT.highest[kCurve - 1], kMaxPerKind);
  EXPECT_EQ(XJCONT.highest[kDrawOrder - 1], 0);

  XJLIMT.limit[kPoint - 1] = 2;  // the live count decides as well
  XJCONT.count[kPoint - 1] = 2;
  PTSINC(ierr, n);
  EXPECT_EQ(ierr, 1);

  int32_t bad_kind = 9;
  ATTINC(bad_kind, ierr, n);
  EXPECT_EQ(ierr, 1);
  // Two lines for three refusals, because an invalid kind is turned down without a trace. The
  // second line shows 0, the highest point number, although the live count of 2 caused the
  // refusal.
  EXPECT_EQ(trace.lines(), "limits exceeded NP=   20000000\nlimits exceeded NP=          0\n");
}

TEST_F(Counters, DecrementsMarkRecordsRemovedAndKeepTheCounts) {
  int32_t ierr = 0, n = 0;
  CURINC(ierr, n);
  GSTCUR(n);
  // A nonzero pen makes the change to the removed status visible.
  XJCURV.rec.word(curve_word::kPen) = 65536 * 3;
  CURDEC(n);
  // Emptying the buffer and forgetting its current number makes GSTCUR fetch the curve again, so
  // the check sees what CURDEC stored and not what was left in memory.
  XJCURV.rec.clear();
  XJCURV.current = 0;
  GSTCUR(n);
  EXPECT_EQ(XJCURV.rec.word(curve_word::kPen), -9999);

  CIRINC(ierr, n);
  GSTCIR(n);
  XJCIRC.rec.word(circle_word::kCentre) = 4;
  CIRDEC(n);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 0);
  SYMINC(ierr, n);
  GSTSTR(n);
  SYMDEC(n);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), 0);
  PLAINC(ierr, n);
  GSTPLA(n);
  PLADEC(n);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kPen), -9999);
  LININC(ierr, n);
  LINDEC(n);
  // Removal leaves both counters of kinds 2 to 6 at 1; the point below differs in that its live
  // count drops.
  for (int32_t k = kLine; k <= kPlane; ++k) {
    EXPECT_EQ(XJCONT.count[k - 1], 1) << k;
    EXPECT_EQ(XJCONT.highest[k - 1], 1) << k;
  }
  PTSINC(ierr, n);
  PTSDEC();
  EXPECT_EQ(XJCONT.count[kPoint - 1], 0);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 1);
}

TEST_F(Counters, BlockStartsBracketAnAdditionWithOneSaveSlot) {
  int32_t ierr = 0, n = 0;
  for (int i = 0; i < 3; ++i) PTSINC(ierr, n);
  LININC(ierr, n);
  int32_t one = 1, restore = 0;
  // After three points and one line, the starts are 4 for points and 2 for lines. Curves have none
  // yet and start at 1, and the line's single draw-order entry gives 2.
  CHANGB(one);
  EXPECT_EQ(XJCONT.block_start[kPoint - 1], 4);
  EXPECT_EQ(XJCONT.block_start[kLine - 1], 2);
  EXPECT_EQ(XJCONT.block_start[kCurve - 1], 1);
  EXPECT_EQ(XJCONT.block_start[kDrawOrder - 1], 2);

  PTSINC(ierr, n);
  int32_t kind = kPoint, first = 0, last = 0;
  ENTS_RANGE(kind, first, last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 4);

  CHANGB(one);  // the first saved set is lost
  // The second call saved the point start 4 and set 5, so restoring brings back 4 and not the
  // start from before the first call.
  CHANGB(restore);
  EXPECT_EQ(XJCONT.block_start[kPoint - 1], 4);

  // Kind 7 has no range here, so both presets must come back unchanged.
  int32_t seven = 7;
  first = -1, last = -2;
  ENTS_RANGE(seven, first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -2);
}

TEST_F(Counters, LastduSavesTheCountersOnTheStackInOrder) {
  int32_t ierr = 0, n = 0;
  PTSINC(ierr, n);
  CIRINC(ierr, n);
  // Loading and storing the circle raises the highest number of the circle store, which LASTDU
  // saves separately from the allocation counters.
  GSTCIR(n);
  PSTCIR(n);
  XJNEXT.family_highest[0] = 5;
  XJTEX1.fill_page = 2;
  XJTEX1.fill_pointer = 300;
  view_graphics_fakes.selected_target = 12;
  int32_t depth = int_stacks.idx_ipush;

  LASTDU();
  EXPECT_EQ(XJLAST.highest[kPoint - 1], 1);
  EXPECT_EQ(XJLAST.highest[kCircle - 1], 1);
  EXPECT_EQ(XJLAST.fill_page, 2);
  EXPECT_EQ(XJLAST.fill_pointer, 300);
  EXPECT_EQ(XJNEXT.saved_cell, kFirstSpareCell);
  EXPECT_EQ(XJNEXT.saved_circle, 1);
  // One viewport, 64 header words, 7 family values and 5 saved values.
  EXPECT_EQ(int_stacks.idx_ipush, depth + 1 + 64 + 7 + 5);

  int32_t saved[5], families[7], words[64], viewport = 0, five = 5, seven = 7, sixty_four = 64;
  // The stack gives back the last group first, so the pops run opposite to the pushes in LASTDU.
  ipop_n(saved, five);
  ipop_n(families, seven);
  ipop_n(words, sixty_four);
  ipop(viewport);
  EXPECT_EQ(saved[0], kFirstSpareCell);
  EXPECT_EQ(saved[1], 1);
  EXPECT_EQ(families[0], 5);
  EXPECT_EQ(words[kPoint - 1], 1);             // live counts first
  EXPECT_EQ(words[kCircle - 1], 1);
  // The draw order holds one entry, for the circle; the point did not join it.
  EXPECT_EQ(words[kDrawOrder - 1], 1);
  EXPECT_EQ(viewport, 12);
}

TEST_F(Counters, GranckSetsTheDrawingPassFlags) {
  struct Case {
    double xmax;
    int32_t printing, gchec3, out_of_limit, inside, no_clip;
  };
  const Case cases[] = {
      {-1e20, 0, -1, 0, 0, 0},  // no extents: both cleared
      {5.0, 0, -1, 0, 1, 1},    // inside the clip window
      {5.0, 0, -1, 1, 1, 0},    // inside, but a coordinate beyond the limit was met
      {5.0, 0, 1, 0, 0, 0},     // crossing
      {5.0, 0, 0, 0, 0, 0},     // outside
      {5.0, 1, -1, 0, 7, 7},    // a print range is drawn: unchanged
  };
  for (const Case& c : cases) {
    XJCONT.extents[0] = c.xmax;
    print_fake_range_switch = c.printing;
    graphics_fake.gchec3_result = c.gchec3;
    graphics_fake.out_of_limit = c.out_of_limit;
    // 7 is a value GRANCK never writes, so finding it afterwards proves that the flag was not
    // touched.
    graphics_fake.inside_window = 7;
    graphics_fake.no_clipping = 7;
    GRANCK();
    EXPECT_EQ(graphics_fake.inside_window, c.inside) << c.xmax << " " << c.gchec3;
    EXPECT_EQ(graphics_fake.no_clipping, c.no_clip) << c.xmax << " " << c.gchec3;
  }
}

TEST_F(Counters, NoentiTellsAnEmptyDrawing) {
  EXPECT_EQ(NOENTI(), 1);
  int32_t ierr = 0, n = 0;
  LININC(ierr, n);
  // A line alone does not count, because NOENTI looks at points and symbols.
  EXPECT_EQ(NOENTI(), 1);
  SYMINC(ierr, n);
  EXPECT_EQ(NOENTI(), 0);
}
