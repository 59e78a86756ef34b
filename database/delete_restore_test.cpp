/*
 * Checks the deleters, the restore and the interactive delete by two kinds of evidence: the status
 * words stored in the database and the log of drawing calls made by the fakes. The fixture makes
 * four points, and the entity builders link lines, curves, circles, symbols and planes to them.
 * Most expectations on the log depend on calls(), which empties it, so a test calls it once after
 * building its entities to drop what the building logged. The status helpers also leave the record
 * they read in the shared buffer, where some tests look at further words.
 */
#include "database/delete_restore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_database.h"
#include "geometry/fakes/view_fake_log.h"
#include "runtime/fakes/graphics_fakes_messages.h"

namespace {

using Log = std::vector<std::string>;

class DeleteRestore : public FreshDatabase {
 protected:
  void SetUp() override {
    FreshDatabase::SetUp();
    a = test_point(0, 0);
    b = test_point(10, 0);
    c = test_point(10, 10);
    d = test_point(0, 10);
  }
  // The calls logged since the last look.
  Log calls() {
    // Copied before clearing, so two looks in a row give the calls once and then an empty log.
    Log out = view_fake_log();
    view_fake_log().clear();
    return out;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
};

// The sign of the start point is the line's state: a when active, -a when inactive, 0 when
// removed.
int32_t start_of(int32_t line) {
  int32_t p1 = 0, p2 = 0;
  GETLNP(line, p1, p2);
  return p1;
}
// Leaves curve n in XJCURV, so a test may read other words of the same record straight afterwards.
int32_t curve_status(int32_t n) {
  GSTCUR(n);
  return XJCURV.rec.word(curve_word::kPen);
}
int32_t circle_status(int32_t n) {
  GSTCIR(n);
  return XJCIRC.rec.word(circle_word::kCentre);
}
int32_t plane_status(int32_t n) {
  GSTPLA(n);
  return XJPLAN.rec.word(plane_word::kPen);
}
int32_t symbol_status(int32_t n) {
  GSTSTR(n);
  return XJTEXT.rec.word(symbol_word::kCode);
}

TEST_F(DeleteRestore, LineIsErasedInactivatedAndRestored) {
  int32_t line = test_line(a, b);
  calls();
  // For lines mode 0 does not restore: apart from 2 and -22, the modes erase and inactivate.
  int32_t mode = 0;
  GDELLN(line, mode);
  EXPECT_EQ(calls(), (Log{"LINMOD 1", "XJWL1 1", "LINMOD 0"}));
  EXPECT_EQ(start_of(line), -a);
  GDELLN(line, mode);  // inactive already: nothing more
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(start_of(line), -a);

  int32_t flag = 1, redraw = 1;
  REGENR(flag, redraw);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(start_of(line), a);
  EXPECT_EQ(calls(), (Log{"LINSN3 0", "LINMOD 0", "XJWL1 1", "flush_drawing"}));
  EXPECT_EQ(build::list_of(a), std::vector<int32_t>{line});  // never touched

  REGENR(flag, redraw);  // flag 0: nothing
  EXPECT_TRUE(calls().empty());
}

TEST_F(DeleteRestore, LineHighlightLeavesTheState) {
  int32_t line = test_line(a, b);
  calls();
  int32_t mode = -22;
  GDELLN(line, mode);
  // Erased first and then drawn in the highlight mode, with the normal mode set again at the end.
  EXPECT_EQ(calls(), (Log{"LINMOD 1", "XJWL1 1", "LINMOD 2", "XJWL1 1", "LINMOD 0"}));
  EXPECT_EQ(start_of(line), a);
}

TEST_F(DeleteRestore, LineRemovalUnlinksAndClearsThePair) {
  int32_t line = test_line(a, b);
  int32_t other = test_line(b, c);
  int32_t inactive = 1, remove = 2;
  GDELLN(line, inactive);  // an inactive line is removed just the same
  GDELLN(line, remove);
  int32_t p1 = -1, p2 = -1;
  GETLNP(line, p1, p2);
  EXPECT_EQ(p1, 0);
  EXPECT_EQ(p2, 0);
  EXPECT_TRUE(build::list_of(a).empty());
  // Point b is shared by both lines; removing the first must leave the second in its list.
  EXPECT_EQ(build::list_of(b), std::vector<int32_t>{other});
  EXPECT_EQ(XJCONT.highest[kLine - 1], 2);  // numbers are not reused
  calls();
  GDELLN(line, inactive);
  GDELLN(line, remove);
  // With the start point at 0 neither mode gets as far as drawing or unlinking.
  EXPECT_TRUE(calls().empty());
}

TEST_F(DeleteRestore, CurveModes) {
  int32_t n = test_curve({a, b, c});  // word 1 is 0
  calls();
  int32_t mode = 1;
  CURDL1(n, mode);
  // The status was 0, which cannot be negated, so the marker value is expected and mode 0 must
  // turn it back into 0.
  EXPECT_EQ(curve_status(n), kInactiveZeroStatus);
  EXPECT_EQ(calls(), (Log{"XJWC1 1 1", "LINMOD 0"}));
  mode = 0;
  CURDL1(n, mode);
  EXPECT_EQ(curve_status(n), 0);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents), -1e20);  // recomputed when drawn
  EXPECT_EQ(calls(), (Log{"XJWC1 1 0", "LINMOD 0"}));

  struct Case {
    // Mode -99 still logs LINMOD 0, because the common end of CURDL1 resets the screen mode. Mode
    // -3 shows an otherwise unlisted mode passed to the drawer as 3.
    int32_t mode;
    int32_t status_after;  // from an active word 1 of 5
    Log drawn;
  };
  const Case cases[] = {
      {-1, 5, {"XJWC1 1 1", "LINMOD 0"}},
      {-2, -5, {"XJWC1 1 1", "XJWC1 1 2", "LINMOD 0"}},
      {-99, 5, {"LINMOD 0"}},
      {-3, 5, {"XJWC1 1 3", "LINMOD 0"}},
  };
  for (const Case& k : cases) {
    // The status is written anew for each case, since the -2 case leaves it at -5.
    GSTCUR(n);
    XJCURV.rec.word(curve_word::kPen) = 5;
    PSTCUR(n);
    mode = k.mode;
    CURDL1(n, mode);
    EXPECT_EQ(curve_status(n), k.status_after) << "mode " << k.mode;
    EXPECT_EQ(calls(), k.drawn) << "mode " << k.mode;
  }
}

TEST_F(DeleteRestore, CurveUnlinkingAndRemoval) {
  // Point a is in the vertex list twice, and the bulge word must not be taken for a point number.
  int32_t n = test_curve({a, b, 370000123, a});  // a bulge word, closed at a
  // The first mode above the removal range: the user lists are emptied but the status stays 0.
  int32_t mode = 91;
  CURDL1(n, mode);  // unlink only
  EXPECT_TRUE(build::list_of(a).empty());
  EXPECT_TRUE(build::list_of(b).empty());
  EXPECT_EQ(curve_status(n), 0);

  int32_t m = test_curve({c, d}, 7);
  mode = 2;
  CURDL1(m, mode);
  EXPECT_EQ(curve_status(m), kRemovedStatus);
  EXPECT_TRUE(build::list_of(c).empty());
  calls();
  // Mode 0 is among these to show that a removed curve cannot be restored.
  for (int32_t any : {0, 1, -2, 2}) {
    mode = any;
    CURDL1(m, mode);
  }
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(curve_status(m), kRemovedStatus);
}

TEST_F(DeleteRestore, CircleModes) {
  int32_t n = test_circle(a, b);
  calls();
  int32_t mode = -99;
  CIRDL1(n, mode);
  // The centre point number is the status, so the inactive circle reads -a rather than a marker.
  EXPECT_EQ(circle_status(n), -a);
  EXPECT_EQ(calls(), (Log{"LINMOD 0"}));
  mode = 0;
  CIRDL1(n, mode);
  EXPECT_EQ(circle_status(n), a);
  // The first LINMOD 0 is set for the drawing, the second is the reset at the end.
  EXPECT_EQ(calls(), (Log{"LINMOD 0", "XJWCA 1", "LINMOD 0"}));
  mode = -22;
  CIRDL1(n, mode);
  EXPECT_EQ(circle_status(n), a);
  EXPECT_EQ(calls(), (Log{"LINMOD 1", "XJWCA 1", "LINMOD 2", "XJWCA 1", "LINMOD 0"}));
  mode = -2;
  CIRDL1(n, mode);
  EXPECT_EQ(circle_status(n), -a);
  mode = 1;
  CIRDL1(n, mode);
  EXPECT_EQ(circle_status(n), -a);
  // An inactive circle is erased again by mode 1, whereas an inactive line is left without
  // drawing.
  EXPECT_EQ(calls().front(), "LINMOD 1");
}

TEST_F(DeleteRestore, CircleRemovalUnlinksItsDefiningPointsOnly) {
  int32_t full = test_circle(a, b);  // end point 0, fourth point = start point
  // Puts the circle into the user list of c although none of its defining words names c, so
  // removal leaves that entry behind.
  GSETCE(c, full);  // a further point that is not a defining one
  int32_t mode = 2;
  CIRDL1(full, mode);
  EXPECT_EQ(circle_status(full), 0);
  EXPECT_TRUE(build::list_of(a).empty());
  EXPECT_TRUE(build::list_of(b).empty());
  EXPECT_EQ(build::list_of(c), std::vector<int32_t>{kCircleIdBase + full});

  int32_t arc = test_circle(a, b, c, d);
  // Above 90, so the arc is unlinked from its points but keeps its centre word a.
  mode = 95;
  CIRDL1(arc, mode);
  EXPECT_EQ(circle_status(arc), a);
  for (int32_t p : {a, b, d}) EXPECT_TRUE(build::list_of(p).empty()) << p;
  EXPECT_EQ(build::list_of(c), std::vector<int32_t>{kCircleIdBase + full});  // first one only
}

TEST_F(DeleteRestore, PlaneModes) {
  int32_t n = test_plane({a, b, c});
  calls();
  struct Case {
    int32_t mode;
    int32_t status_after;
    Log drawn;
  };
  // The cases run in turn on one plane. After -99 it is inactive already, and -2 must draw it
  // again and leave the marker as it is.
  const Case cases[] = {
      {0, 0, {"LINMOD 0"}},
      {1, 0, {"LINMOD 0"}},
      {-1, 0, {"XJWP1 1 1", "LINMOD 0"}},
      {-99, kInactiveZeroStatus, {"LINMOD 0"}},
      {-2, kInactiveZeroStatus, {"XJWP1 1 1", "XJWP1 1 2", "LINMOD 0"}},
  };
  for (const Case& k : cases) {
    int32_t mode = k.mode;
    PLADL1(n, mode);
    EXPECT_EQ(plane_status(n), k.status_after) << "mode " << k.mode;
    EXPECT_EQ(calls(), k.drawn) << "mode " << k.mode;
  }
}

TEST_F(DeleteRestore, PlaneRemovalUnlinksVerticesAndTheReferencePoint) {
  // Point d is the reference point and not a vertex, so its empty list shows that it is unlinked
  // separately. The last argument is the status word expected afterwards.
  int32_t n = test_plane({a, b, c}, d, 3);
  int32_t mode = 91;
  PLADL1(n, mode);
  for (int32_t p : {a, b, c, d}) EXPECT_TRUE(build::list_of(p).empty()) << p;
  EXPECT_EQ(plane_status(n), 3);

  // Without a reference point (0) just the vertices are unlinked.
  int32_t m = test_plane({a, b}, 0, 4);
  mode = 2;
  PLADL1(m, mode);
  EXPECT_EQ(plane_status(m), kRemovedStatus);
  EXPECT_TRUE(build::list_of(a).empty());
}

TEST_F(DeleteRestore, SymbolErasingAndInactivating) {
  int32_t n = test_symbol(1, a);
  calls();
  int32_t mode = 1;
  XJDSY1(n, mode);
  EXPECT_EQ(symbol_status(n), -1);
  // The pen and layer words of the test symbol, which XJDSY1 hands to LINSN2 last: (2 << 16) + 1 =
  // 131073 and layer word 1.
  std::string line_state = "LINSN2 " + std::to_string((2 << 16) + 1) + " 1";
  EXPECT_EQ(calls(), (Log{"LINMOD 1", "XJWS1 1 0", "DRAWPT_XBOX 1", "LINMOD 0", line_state}));
  // A second inactivation must not flip the code back to 1.
  XJDSY1(n, mode);
  EXPECT_EQ(symbol_status(n), -1);

  int32_t m = test_symbol(998);
  calls();
  mode = -1;
  markup_fake_block_move = 1;  // the block move keeps its own line state
  XJDSY1(m, mode);
  EXPECT_EQ(symbol_status(m), 998);
  EXPECT_EQ(calls(), (Log{"DRAW_SYMBOL_REF_PT 2", "LINMOD 1", "XJWS1 2 0", "LINMOD 0"}));
}

TEST_F(DeleteRestore, SymbolRemovalUnlinksTextsOnly) {
  int32_t text = test_symbol(1, a, b);
  int32_t insert = test_symbol(998, c);
  // Within 2 to 4, the range in which symbols are removed and not just unlinked.
  int32_t mode = 3;
  XJDSY1(text, mode);
  XJDSY1(insert, mode);
  EXPECT_EQ(symbol_status(text), 0);
  EXPECT_EQ(symbol_status(insert), 0);
  // The buffer still holds the insert loaded by the line above, so these are the extents of a
  // symbol that was removed.
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), -1e20);
  EXPECT_TRUE(build::list_of(a).empty());
  EXPECT_TRUE(build::list_of(b).empty());
  EXPECT_EQ(build::list_of(c), std::vector<int32_t>{kSymbolIdBase + insert});  // its code word 0 says gone

  int32_t kept = test_symbol(1, d);
  // Above 4, so the text loses its link to d and keeps its code.
  mode = 99;
  XJDSY1(kept, mode);
  EXPECT_EQ(symbol_status(kept), 1);
  EXPECT_TRUE(build::list_of(d).empty());
}

TEST_F(DeleteRestore, RemovalDropsAttributesAndInactivationKeepsThem) {
  struct Case {
    int32_t kind;
    int32_t n;
    // The deleters share one signature, number and mode, which lets a single loop run all five.
    void (*deleter)(int32_t&, int32_t&);
    // Planes need -2 here, because mode 1 leaves them active.
    int32_t inactivate;
  };
  const Case cases[] = {
      {kLine, test_line(a, b), GDELLN, 1},        {kCurve, test_curve({a, b}), CURDL1, 1},
      {kCircle, test_circle(a, b), CIRDL1, 1},    {kSymbol, test_symbol(1, a), XJDSY1, 1},
      {kPlane, test_plane({a, b, c}), PLADL1, -2},
  };
  for (const Case& k : cases) {
    // The value differs by kind, so an attribute read from the wrong kind would show.
    int32_t kind = k.kind, n = k.n, key = 3, value = 40 + k.kind;
    IPUTNGA(kind, n, key, value);
    int32_t mode = k.inactivate;
    k.deleter(n, mode);
    EXPECT_EQ(IGET_NGAVAL(kind, n, key), value) << "kind " << kind;
    mode = 2;
    k.deleter(n, mode);
    EXPECT_EQ(IGET_NGAVAL(kind, n, key), 0) << "kind " << kind;
  }
  int32_t kind = kPoint, key = 3, value = 5;
  IPUTNGA(kind, d, key, value);
  // No entity uses d, so this covers the attributes of the point itself.
  GDELPT2(d);
  EXPECT_EQ(IGET_NGAVAL(kind, d, key), 0);
}

TEST_F(DeleteRestore, RemovingAPointRemovesEveryUser) {
  int32_t line = test_line(a, b);
  int32_t plane = test_plane({a, c, d});
  int32_t insert = test_symbol(998, a);  // stays in the list when removed
  int32_t text = test_symbol(1, a);
  int32_t circle = test_circle(a, b);
  // Point a is second in this curve, so it is removed through a point that is not its first.
  int32_t curve = test_curve({b, a});
  int32_t survivor = test_line(c, d);
  GDELPT2(a);
  EXPECT_EQ(start_of(line), 0);
  EXPECT_EQ(plane_status(plane), kRemovedStatus);
  EXPECT_EQ(symbol_status(insert), 0);
  EXPECT_EQ(symbol_status(text), 0);
  EXPECT_EQ(circle_status(circle), 0);
  EXPECT_EQ(curve_status(curve), kRemovedStatus);
  EXPECT_EQ(start_of(survivor), c);
  // The head of the user list marks a deleted point, which keeps it apart from an unused one,
  // whose head is 0.
  int32_t head = 0, next = 0;
  LPTBRK(a, head, next);
  EXPECT_EQ(head, kDeletedPointHead);
  double xyz[3];
  GETXYZ(a, xyz);
  EXPECT_EQ(xyz[0], -1e19);
  EXPECT_TRUE(build::list_of(b).empty());
  EXPECT_EQ(build::list_of(c), (std::vector<int32_t>{survivor}));

  // Neither a deleted point nor a number out of range may lower the count again.
  int32_t count = XJCONT.count[kPoint - 1];
  GDELPT2(a);  // deleted already: nothing
  int32_t outside = 99;
  GDELPT2(outside);
  EXPECT_EQ(XJCONT.count[kPoint - 1], count);
}

TEST_F(DeleteRestore, UnusedPointsOnlyAreRemovedByGdelpz) {
  test_line(a, b);
  GDELPZ(a);
  EXPECT_TRUE(build::list_of(a) == std::vector<int32_t>{1});
  GDELPZ(c);
  int32_t head = 0, next = 0;
  LPTBRK(c, head, next);
  EXPECT_EQ(head, kDeletedPointHead);
}

// Every word of every entity of the drawing, for comparing states.
std::vector<int32_t> snapshot() {
  std::vector<int32_t> words;
  for (int32_t i = 1; i <= XJCONT.highest[kLine - 1]; ++i) {
    int32_t p1 = 0, p2 = 0;
    GETLNP(i, p1, p2);
    // A braced list is evaluated from left to right, so the layer word is read after the NSTLIN
    // call for the same line.
    words.insert(words.end(), {p1, p2, NSTLIN(i), XJLLAY.layer_word});
  }
  for (int32_t i = 1; i <= XJCONT.highest[kCurve - 1]; ++i) {
    GSTCUR(i);
    words.insert(words.end(), XJCURV.rec.w, XJCURV.rec.w + 21);
  }
  for (int32_t i = 1; i <= XJCONT.highest[kCircle - 1]; ++i) {
    GSTCIR(i);
    words.insert(words.end(), XJCIRC.rec.w, XJCIRC.rec.w + 28);
  }
  for (int32_t i = 1; i <= XJCONT.highest[kSymbol - 1]; ++i) {
    GSTSTR(i);
    words.insert(words.end(), XJTEXT.rec.w, XJTEXT.rec.w + 61);
  }
  for (int32_t i = 1; i <= XJCONT.highest[kPlane - 1]; ++i) {
    GSTPLA(i);
    words.insert(words.end(), XJPLAN.rec.w, XJPLAN.rec.w + 26);
  }
  // The user lists are included too, so a link lost or added by deleting and restoring would
  // change the result.
  for (int32_t p = 1; p <= XJCONT.highest[kPoint - 1]; ++p)
    for (int32_t u : build::list_of(p)) words.push_back(u);
  return words;
}

TEST_F(DeleteRestore, DeletingThenRestoringBringsTheLatestAdditionBackExactly) {
  int32_t earlier = test_line(c, d);
  int32_t mode = 1;
  GDELLN(earlier, mode);  // inactive before the addition: stays so
  int32_t start = 1;
  // Starts a new addition, which puts the earlier line outside the range REGENR goes through.
  CHANGB(start);
  int32_t line = test_line(a, b);
  int32_t curve = test_curve({a, b, c});
  int32_t circle = test_circle(a, b);
  int32_t text = test_symbol(1, a);
  int32_t plane = test_plane({a, b, c}, 0, 6);
  int32_t removed = test_line(b, c);
  int32_t remove = 2;
  // Removed before the snapshot is taken, so the comparison also shows that REGENR does not revive
  // it.
  GDELLN(removed, remove);
  std::vector<int32_t> before = snapshot();

  GDELLN(line, mode);
  CURDL1(curve, mode);
  CIRDL1(circle, mode);
  XJDSY1(text, mode);
  int32_t plane_mode = -2;
  PLADL1(plane, plane_mode);
  EXPECT_NE(snapshot(), before);
  // Without redraw REGENR does not call CIRDL1, which would unset the circle's extents and so
  // change the words compared.
  int32_t flag = 1, redraw = 0;
  REGENR(flag, redraw);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(start_of(earlier), -c);
  EXPECT_EQ(start_of(removed), 0);
}

TEST_F(DeleteRestore, RestoringWithRedrawDrawsEachKind) {
  int32_t line = test_line(a, b);
  int32_t curve = test_curve({a, b});
  int32_t circle = test_circle(a, b);
  int32_t text = test_symbol(1, a);
  int32_t plane = test_plane({a, b, c});
  // The plane is inactivated without drawing; mode 1 would have left nothing to restore.
  int32_t mode = 1, plane_mode = -99;
  GDELLN(line, mode);
  CURDL1(curve, mode);
  CIRDL1(circle, mode);
  XJDSY1(text, mode);
  PLADL1(plane, plane_mode);
  calls();
  int32_t flag = 1, redraw = 1;
  REGENR(flag, redraw);
  // The three LINMOD 0 calls around the circle come from its drawing, the reset in CIRDL1 and the
  // mode set before the symbol. The kinds follow the order of the loops: line, curve, circle,
  // symbol, plane.
  EXPECT_EQ(calls(), (Log{"LINSN3 0", "LINMOD 0", "XJWL1 1", "XJWC1 1 0", "LINMOD 0", "XJWCA 1", "LINMOD 0",
                          "LINMOD 0", "XJWS1 1 0", "XJWP1 1 0", "flush_drawing"}));
  EXPECT_EQ(curve_status(curve), 0);
  EXPECT_EQ(circle_status(circle), a);
  EXPECT_EQ(symbol_status(text), 1);
  EXPECT_EQ(plane_status(plane), 0);
}

TEST_F(DeleteRestore, InteractiveDeleteErasesAndRemovesEachPick) {
  int32_t line = test_line(a, b);
  int32_t plane = test_plane({a, b, c});
  int32_t text = test_symbol(1, d);
  // A pick is a key, a kind and a number. The point is accepted but nothing is deleted for it, and
  // key 4 ends the loop and is returned.
  inquiry_fake_picks = {{1, kLine, line}, {1, kPoint, a}, {2, kPlane, plane}, {1, kSymbol, text}, {4, 0, 0}};
  calls();
  int32_t key = 0;
  DEL_ENT(key);
  EXPECT_EQ(key, 4);
  EXPECT_EQ(start_of(line), 0);
  EXPECT_EQ(plane_status(plane), kRemovedStatus);
  EXPECT_EQ(symbol_status(text), 0);
  Log log = calls();
  EXPECT_EQ(log.front(), "SET_WHOLDR 0");
  EXPECT_EQ(log[1], "LINMOD 1");  // the line is erased before it goes
  EXPECT_EQ(log[2], "XJWL1 1");
  EXPECT_EQ(log.back(), "REDRAW");
  // View 1 is selected once, after the picking has ended.
  EXPECT_EQ(g_fake_graphics_messages.selected_targets, std::vector<int>{1});

  inquiry_fake_picks = {{3, 0, 0}};  // ended at once: no redraw
  DEL_ENT(key);
  EXPECT_EQ(key, 3);
  EXPECT_EQ(calls(), (Log{"SET_WHOLDR 0"}));
}

TEST_F(DeleteRestore, NumbersNeverHandedOutAreLeftAlone) {
  int32_t mode = 1;
  // Zero, a number above the highest and a negative one: none was handed out, as the drawing holds
  // no such entities.
  for (int32_t n : {0, 5, -3}) {
    int32_t k = n;
    CURDL1(k, mode);
    CIRDL1(k, mode);
    PLADL1(k, mode);
    XJDSY1(k, mode);
    GDELLN(k, mode);
  }
  // The highest numbers staying at 0 shows that no cleared record was stored as a new entity.
  EXPECT_EQ(XJCURV.highest, 0);
  EXPECT_EQ(XJCIRC.highest, 0);
  EXPECT_EQ(XJPLAN.highest, 0);
  EXPECT_EQ(XJTEXT.highest, 0);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
