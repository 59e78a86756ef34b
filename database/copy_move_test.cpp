/*
 * Checks the copy and move routines on small drawings that build:: puts together, with fakes
 * standing in for the selection, the frame angles and the view transform. The tests that re-link
 * entities enter replacements in the point map, run the routine and read the result back from the
 * vertex lists, the point user lists and the record buffers. The record buffers are shared
 * globals, so a GST call for the wanted number has to come before its fields are read. Expected
 * numbers such as 12 or 40 rely on the fresh drawing numbering its points from 1.
 */
#include "database/copy_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/fakes/display_fakes_plane_vertices.h"
#include "database/fakes/inquiry_fakes_selection.h"
#include "database/fakes/views_fakes_angles.h"
#include "database/fakes/views_fakes_transform.h"
#include "database/renumber_maps.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_text_store.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"

namespace {

// Offset that a symbol's point word can carry on top of the point number. Point 12 is then held as
// 1600012, and the offset has to survive when the point is replaced.
constexpr int32_t kLinked = 1600000;
// A vertex-list value that is not a point number; COPYCU and CURPLA have to pass over it without
// looking up a point.
constexpr int32_t kBulge = 370000123;

// The string of symbol n as the text store holds it.
std::string text_of(int32_t n) {
  // Loads symbol n into XJTEXT, so a caller that was working on another symbol has to load that
  // one again afterwards.
  GSTSTR(n);
  int32_t len = 0, off = 0;
  UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), len, off);
  GETTEX(len, XJTEXT.rec.word(symbol_word::kTextPage), off);
  return std::string(XJTMPC.stx.ref().data(), static_cast<size_t>(len));
}

// Takes both numbers by value so that tests can pass literals.
void set_map(int32_t p, int32_t to) { PNEWPT(p, to); }

// A point's user list sits at the point number itself. Lines appear in it under their bare number,
// other kinds under their id base plus number.
bool point_has_user(int32_t p, int32_t id) {
  for (int32_t v : build::list_of(p))
    if (v == id) return true;
  return false;
}

// The sign of the start point tells the line's state: positive while active, negative once a move
// has erased it.
int32_t line_start(int32_t l) {
  int32_t p1 = 0, p2 = 0;
  GETLNP(l, p1, p2);
  return p1;
}

// The word packs cosine and sine together, so the angle comes back in the range -180 to 180 with a
// small rounding error; compare it with a tolerance.
double rotation_degrees(int32_t word) {
  double c = 0.0, s = 0.0;
  GCOSSI(word, c, s);
  return std::atan2(s, c) * 180.0 / M_PI;
}

}  // namespace

class CopyMove : public FreshTextStore {
 protected:
  // The fakes are globals that outlive a test. Without this reset an angle or selection set by one
  // test would reach the next.
  void SetUp() override {
    FreshTextStore::SetUp();
    inquiry_fake_selection.clear();
    views_angles_fake = ViewsAnglesFake{};
    views_transform_fake = ViewsTransformFake{};
  }
};

TEST_F(CopyMove, SetvalClearsTheLatestAdditionAndMarksTheSelection) {
  int32_t p1 = build::point(), p2 = build::point(), p3 = build::point();
  int32_t l1 = build::line(p1, p2), l2 = build::line(p2, p3);
  int32_t cu = build::curve({p1, p3});
  int32_t ci = build::circle(p1, p2);
  int32_t sy = build::symbol(kCodeText, "T");
  int32_t pl = build::plane();
  // Stale entries show that SETVAL clears the map before marking: points 1 and 3 must read 0
  // afterwards, not 77.
  for (int32_t n = 1; n <= 3; ++n) set_map(n, 77);  // left over from before
  PNEWLN(l2, l2);

  // The selection holds a point as its negated number, a line as its bare number and the other
  // kinds as id base plus number.
  inquiry_fake_selection = {-p2, l1, kCurveIdBase + cu, kCircleIdBase + ci, kSymbolIdBase + sy,
                            kPlaneIdBase + pl};
  int32_t spare = 0, copy = 1;
  SETVAL(spare, spare, copy);
  EXPECT_EQ(NEWPT(p1), 0);
  EXPECT_EQ(NEWPT(p2), p2);
  EXPECT_EQ(NEWPT(p3), 0);
  EXPECT_EQ(NEWLN(l1), -l1);
  EXPECT_EQ(NEWLN(l2), 0);
  EXPECT_EQ(NEWCU(cu), -cu);
  EXPECT_EQ(NEWCR(ci), -ci);
  EXPECT_EQ(NEWST(sy), -sy);
  EXPECT_EQ(NEWPL(pl), -pl);
  // A copy leaves the selected line as it was.
  EXPECT_GT(line_start(l1), 0);

  copy = 0;
  // The same selection is marked again, now as a move, so the one difference to look for is the
  // state of the selected line.
  SETVAL(spare, spare, copy);
  EXPECT_LT(line_start(l1), 0);  // a move erases it and makes it inactive
  EXPECT_GT(line_start(l2), 0);
}

TEST_F(CopyMove, Trase1SetsTheTransformOnlyWithFlagOne) {
  // Three scales, three angles and three shifts in call order, so index 5 is the third angle (90)
  // and index 8 the third shift (7).
  double v[9] = {1, 1, 1, 0, 0, 90, 5, 6, 7};
  int32_t flag = 0;
  TRASE1(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], flag);
  EXPECT_EQ(views_transform_fake.set, 0);
  flag = 1;
  TRASE1(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], flag);
  EXPECT_EQ(views_transform_fake.set, 1);
  EXPECT_EQ(views_transform_fake.values[5], 90.0);
  EXPECT_EQ(views_transform_fake.values[8], 7.0);
}

TEST_F(CopyMove, PointsAreReadInLocalAxesAndStoredFlatWhenNearlyFlat) {
  int32_t p = build::point(1, 2, 3);
  double x = 0, y = 0, z = 0;
  GETPGL(p, x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(z, 3.0);
  XjM33Block saved = XJM33;
  XJM33.local_on = 1;
  // Entry 3 is the shift along x: the point's x of 1 becomes 1 - 10 = -9.
  XJM33.global_to_local[3] = -10.0;  // local origin at x = 10
  GETPGL(p, x, y, z);
  EXPECT_EQ(x, -9.0);
  // XJM33 is global; putting it back keeps the local axes from affecting the rest of this test and
  // later ones.
  XJM33 = saved;

  // 0.000003 lies within the 0.00001 tolerance, so z is stored as exactly 0 and the drawing stays
  // flat. The 0.5 further down lies outside it and sets the 3-D mark.
  double nx = 4, ny = 5, nz = 0.000003;
  PTSTD1(nx, ny, nz, p);
  double xyz[3];
  GETXYZ(p, xyz);
  EXPECT_EQ(xyz[2], 0.0);
  EXPECT_EQ(XJM11.has_3d_points, 0);
  EXPECT_EQ(XJCONT.extents[0], 4.0);
  nz = 0.5;
  PTSTD1(nx, ny, nz, p);
  GETXYZ(p, xyz);
  EXPECT_EQ(xyz[2], 0.5);
  EXPECT_EQ(XJM11.has_3d_points, 1);
}

TEST_F(CopyMove, NewptzMovesOneRegistration) {
  int32_t p = build::point(), q = build::point();
  int32_t l = build::line(p, build::point());
  int32_t keep = p;
  // Both values must leave the reference and the user list alone: p because it is no change, 0
  // because it stands for no replacement.
  for (int32_t to : {p, 0}) {
    NEWPTZ(keep, to, l);
    EXPECT_EQ(keep, p);
    EXPECT_TRUE(point_has_user(p, l));
  }
  NEWPTZ(keep, q, l);
  EXPECT_EQ(keep, q);
  EXPECT_FALSE(point_has_user(p, l));
  EXPECT_TRUE(point_has_user(q, l));
}

TEST_F(CopyMove, CopycuRelinksPointsAndKeepsEverythingElse) {
  std::vector<int32_t> pts;
  for (int32_t i = 0; i < 40; ++i) pts.push_back(build::point());
  int32_t circle = build::circle(pts[0], pts[1]);
  int32_t unmapped = pts[20];
  // The list mixes a negated point, a bulge word, a plain point, a circle reference and a point
  // without a map entry, one for each way COPYCU treats a value.
  int32_t n = build::curve({-12, kBulge, 13, kCircleIdBase + circle, unmapped});
  set_map(12, 30);
  set_map(13, -31);  // the sign of an entry is not taken
  // The circle's number is also the number of a point. If the reference were looked up by its bare
  // number, point 39 would gain the curve as a user.
  set_map(circle, 39);  // a point entry at the circle's number must not matter
  views_angles_fake.preset = 1;
  views_angles_fake.angles[0] = 10.0;

  int32_t spare = 0, m = 0;
  COPYCU(n, spare, m);
  EXPECT_EQ(m, n);
  // The sign comes from the list and the number from the map: -12 with entry 30 gives -30, while
  // 13 with entry -31 gives 31.
  EXPECT_EQ(build::list_of(NSHIFT.curve_base + n),
            (std::vector<int32_t>{-30, kBulge, 31, kCircleIdBase + circle, unmapped}));
  int32_t id = kCurveIdBase + n;
  EXPECT_FALSE(point_has_user(12, id));
  EXPECT_TRUE(point_has_user(30, id));
  EXPECT_FALSE(point_has_user(13, id));
  EXPECT_TRUE(point_has_user(31, id));
  EXPECT_TRUE(point_has_user(unmapped, id));
  EXPECT_FALSE(point_has_user(39, id));

  GSTCUR(n);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents), -1e20);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kFrame), 10.0);
  int32_t count = 0;
  CURVER(n, count);
  EXPECT_EQ(count, 5);
  // The table is zero-based in memory, so position 1 of the vertex list is index 0.
  EXPECT_EQ(curve_vertex_table()[0], -30);
}

TEST_F(CopyMove, CopystFoldsTheFrameRotationIntoATextsRotation) {
  int32_t n = build::symbol(kCodeText, "Thirty");
  GSTSTR(n);
  double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  PCOSSI(XJTEXT.rec.word(symbol_word::kRotation), c, s);
  PSTSTR(n);
  views_angles_fake.preset = 1;
  views_angles_fake.angles[0] = 15.0;

  double x = 7, y = 8, z = 0;
  int32_t copy = 0;
  COPYST(n, x, y, z, copy);
  // The checks below read the copy's record, which makes no sense if no copy was made, hence the
  // assertion that stops the test.
  ASSERT_GT(copy, n);
  GSTSTR(copy);
  // The text's own 30 degrees and the frame's 15 add up to 45. The frame angles are then zero, so
  // the turn is not applied twice.
  EXPECT_NEAR(rotation_degrees(XJTEXT.rec.word(symbol_word::kRotation)), 45.0, 0.01);
  // Record offsets count 32-bit words and a double takes two, which gives the step of 2 here and
  // for the y of the insertion point.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kAngles + 2 * i), 0.0);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 7.0);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion + 2), 8.0);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), -1e20);

  // A block reference keeps its frame angles as the transform gives them.
  int32_t insert = build::symbol(kCodeInsert, "BLOCK");
  COPYST(insert, x, y, z, copy);
  GSTSTR(copy);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kAngles), 15.0);
}

TEST_F(CopyMove, CopystRelinksTheLinkedPoints) {
  for (int32_t i = 0; i < 40; ++i) build::point();
  int32_t n = build::symbol(kCodeText, "Linked");
  GSTSTR(n);
  // The first link carries the offset and has a map entry; the second is a plain number without
  // one.
  XJTEXT.rec.word(symbol_word::kPoint1) = 12 + kLinked;
  XJTEXT.rec.word(symbol_word::kPoint2) = 14;
  PSTSTR(n);
  set_map(12, 40);

  double x = 0, y = 0, z = 0;
  int32_t copy = 0;
  COPYST(n, x, y, z, copy);
  GSTSTR(copy);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kPoint1), 40 + kLinked);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kPoint2), 0);  // no map entry: link dropped
  EXPECT_TRUE(point_has_user(40, kSymbolIdBase + copy));

  // A raster image's word 8 is its image handle, not a point.
  int32_t image = build::symbol(kCodeImage, "/tmp/a.png");
  GSTSTR(image);
  XJTEXT.rec.word(symbol_word::kPoint1) = 12;
  PSTSTR(image);
  // Point 12 still maps to 40 here, so an unchanged 12 shows that the word was not put through the
  // map.
  COPYST(image, x, y, z, copy);
  GSTSTR(copy);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kPoint1), 12);
}

TEST_F(CopyMove, ACopiedTextIsIndependentOfItsSource) {
  int32_t n = build::symbol(kCodeText, "Original");
  int32_t key = 7, value = 42, kind = kSymbol;
  IPUTNGA(kind, n, key, value);
  double x = 0, y = 0, z = 0;
  int32_t copy = 0;
  COPYST(n, x, y, z, copy);
  EXPECT_EQ(text_of(copy), "Original");

  // Touching up the copy's characters in the store leaves the source alone.
  GSTSTR(copy);
  int32_t len = 0, off = 0, page = XJTEXT.rec.word(symbol_word::kTextPage);
  // Splits the text reference into length and offset; the offset is the place of the first
  // character within the loaded page.
  UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), len, off);
  PGARRY(page);
  XJTEX1.buffer[off] = 'X';
  XJTEX1.page_changed = 1;
  EXPECT_EQ(text_of(copy), "Xriginal");
  EXPECT_EQ(text_of(n), "Original");

  EXPECT_EQ(IGET_NGAVAL(kind, copy, key), 42);
  // Changing the attribute on the copy must not reach the source, which still holds 42.
  value = 5;
  IPUTNGA(kind, copy, key, value);
  EXPECT_EQ(IGET_NGAVAL(kind, n, key), 42);
}

TEST_F(CopyMove, CopystAtTheSymbolLimitChangesNothing) {
  int32_t n = build::symbol(kCodeText, "Last");
  // With the limit lowered to the highest number in use, the next allocation has to fail.
  XJLIMT.limit[kSymbol - 1] = XJCONT.highest[kSymbol - 1];
  int32_t fill = XJTEX1.fill_pointer;
  double x = 0, y = 0, z = 0;
  int32_t copy = 99;
  COPYST(n, x, y, z, copy);
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], n);
  // An unchanged fill pointer shows that no text was added to the store before the copy was
  // refused.
  EXPECT_EQ(XJTEX1.fill_pointer, fill);
}

TEST_F(CopyMove, Xjpla7CountsAndStoresThePlane) {
  int32_t n = build::plane();
  GSTPLA(n);
  // The fill is set in the buffer alone; storing it under number n is left to XJPLA7.
  XJPLAN.rec.word(plane_word::kFill) = 3;
  display_fake_plane_vertices[n] = {1, 2, 3, 4};
  int32_t count = 0, spare = 0;
  XJPLA7(n, count, spare);
  EXPECT_EQ(count, 4);
  GSTPLA(n);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kFill), 3);
}

TEST_F(CopyMove, CopyplRelinksPointVerticesAndTurnsTheFrame) {
  std::vector<int32_t> pts;
  for (int32_t i = 1; i <= 6; ++i) pts.push_back(build::point(i, 10.0 * i));
  int32_t n = build::plane();
  for (int32_t v : {1, 2, -32000, kCurveIdBase + 7, 3}) build::append(NSHIFT.plane_base + n, v);
  // Appending to the vertex list does not enter the plane as a user of its points, so that is done
  // by hand.
  for (int32_t p : {1, 2, 3}) build::use(p, kPlaneIdBase + n);
  set_map(1, 4);
  set_map(2, 5);
  int32_t spare = 0, m = 0;
  double da = 30.0;
  COPYPL(n, spare, m, da);
  EXPECT_EQ(m, n);
  EXPECT_EQ(build::list_of(NSHIFT.plane_base + n), (std::vector<int32_t>{4, 5, -32000, kCurveIdBase + 7, 3}));
  EXPECT_FALSE(point_has_user(1, kPlaneIdBase + n));
  EXPECT_TRUE(point_has_user(4, kPlaneIdBase + n));
  EXPECT_TRUE(point_has_user(3, kPlaneIdBase + n));
  GSTPLA(n);
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kFrame), 30.0);
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kExtents), 5.0);       // x max of points 3, 4, 5
  // The extents run xmax, xmin, ymax, ymin, two words each, so ymin starts at word 6. The lowest
  // point is now 3, at y = 30.
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kExtents + 6), 10.0 * 3);  // y min

  // A value below -990 means no turn, so the frame keeps its 30 degrees instead of turning again.
  da = -999.0;
  COPYPL(n, spare, m, da);
  GSTPLA(n);
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kFrame), 30.0);
}

TEST_F(CopyMove, CurplaStopsAtTheFirstInactivePoint) {
  int32_t a = build::point(), b = build::point(), c = build::point();
  int32_t curve = build::curve({a, kBulge, b, c});
  int32_t plane = build::plane();
  // Walking the list, CURPLA enters the plane at a, passes the bulge word and stops at b, so c is
  // never reached.
  LPTDEL(b);
  int32_t mode = 1;
  CURPLA(mode, curve, plane);
  EXPECT_TRUE(point_has_user(a, kPlaneIdBase + plane));
  EXPECT_FALSE(point_has_user(c, kPlaneIdBase + plane));
  mode = 0;
  CURPLA(mode, curve, plane);
  EXPECT_FALSE(point_has_user(a, kPlaneIdBase + plane));
}
