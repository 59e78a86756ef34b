/*
 * Condenses small databases and reads the renumbering maps afterwards. The tests build entities,
 * remove or inactivate some, run GCONDN_DO or GCONDN0, and look up old numbers in the maps, where
 * 0 means not kept. Condensing lowers the highest numbers to the numbers kept, so a test that
 * condenses again or needs the old range goes through condense_for_write. The switches and status
 * messages are fakes shared by the tests and are reset before each one.
 */
#include "database/condense.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/fakes/import_fakes_switches.h"
#include "database/renumber_maps.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_database.h"
#include "runtime/fakes/graphics_fakes_messages.h"

namespace {

// Passed negated, it builds an inactive curve or plane.
constexpr int32_t kActivePen = 65536;

using Reader = int32_t (*)(int32_t&);

// The map functions take their argument by reference, so the loop variable itself is handed over.
std::vector<int32_t> map_of(Reader read, int32_t first, int32_t last) {
  std::vector<int32_t> v;
  for (int32_t n = first; n <= last; ++n) v.push_back(read(n));
  return v;
}

// All six maps over numbers 1..highest of each kind, and NEWS1.
std::vector<std::vector<int32_t>> all_maps() {
  // The ranges come from the current highest numbers, so the counters must have been put back
  // first; after a bare GCONDN_DO the maps would be cut off at the numbers kept. NEWS1 is written
  // only for kept symbols, and its later entries hold what was there before.
  auto h = [](EntityKind k) { return XJCONT.highest[k - 1]; };
  return {map_of(NEWPT, 1, h(kPoint)),  map_of(NEWLN, 1, h(kLine)),  map_of(NEWCU, 1, h(kCurve)),
          map_of(NEWST, 1, h(kSymbol)), map_of(NEWCR, 1, h(kCircle)), map_of(NEWPL, 1, h(kPlane)),
          map_of(NEWS1, 1, h(kSymbol))};
}

// Condenses as the drawing writer does: the counters are saved before and put
// back afterwards, so the database keeps its numbering.
void condense_for_write() {
  // Only the counts and highest numbers are put back; the maps and the removal of empty texts
  // remain.
  XjContBlock saved = XJCONT;
  GCONDN_DO();
  std::copy(std::begin(saved.count), std::end(saved.count), XJCONT.count);
  std::copy(std::begin(saved.highest), std::end(saved.highest), XJCONT.highest);
}

// Loads the symbol into the shared record XJTEXT.rec, replacing what was there. A code of 0 marks
// a removed symbol.
int32_t symbol_code(int32_t n) {
  GSTSTR(n);
  return XJTEXT.rec.word(symbol_word::kCode);
}

}  // namespace

// Starts every test with one layer on, one layer off and both switches at 0, because the switches
// are globals that some tests leave set.
class Condense : public FreshDatabase {
 protected:
  void SetUp() override {
    FreshDatabase::SetUp();
    XJLAY0.state_array[kLayerOn - 1] = 1;
    XJLAY0.state_array[kLayerOff - 1] = 0;
    import_fake_visible_only = 0;
    import_fake_in_dxf = 0;
    reset_fake_graphics_messages();
  }
};

TEST_F(Condense, PointsKeepTheirOrderAndDeletedOnesDrop) {
  int32_t p1 = build::point(), p2 = build::point(), p3 = build::point();
  build::line(p1, p3);
  LPTDEL(p2);
  GCONDN_DO();
  // The deleted point takes no number, so the third point moves up to 2.
  EXPECT_EQ(map_of(NEWPT, 1, 3), (std::vector<int32_t>{1, 0, 2}));
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 2);
  EXPECT_EQ(XJCONT.count[kPoint - 1], 2);
}

TEST_F(Condense, UnusedPointsAreKeptUnlessOnlyVisibleEntitiesAreWritten) {
  int32_t a = build::point(), unused = build::point(), b = build::point(), hidden = build::point();
  build::line(a, b);
  build::line(hidden, b, kLayerOff);
  condense_for_write();
  EXPECT_EQ(map_of(NEWPT, 1, 4), (std::vector<int32_t>{1, 2, 3, 4}));

  // Point b serves both lines and stays because of the visible one; it becomes 2 since the unused
  // point before it takes no number.
  import_fake_visible_only = 1;
  GCONDN_DO();
  // The unused point and the point used only by a line on a layer that is
  // off are dropped; so is that line.
  EXPECT_EQ(map_of(NEWPT, 1, 4), (std::vector<int32_t>{1, 0, 2, 0}));
  EXPECT_EQ(map_of(NEWLN, 1, 2), (std::vector<int32_t>{1, 0}));
  (void)unused;
}

TEST_F(Condense, LinesNeedTwoDistinctKeptEndPoints) {
  int32_t p1 = build::point(), p2 = build::point(), p3 = build::point(), gone = build::point();
  int32_t kept1 = build::line(p1, p2);
  int32_t same = build::line(p2, p2);
  // The signs are stripped before the map lookup, so p3 and -p3 count as the same end point.
  int32_t signed_same = build::line(p3, -p3);
  int32_t to_deleted = build::line(p3, gone);
  int32_t inactive = build::line(p1, p3);
  int32_t kept2 = build::line(p3, p1);
  // Deleted after the line was built, so the line still refers to a point whose map entry will be
  // 0.
  LPTDEL(gone);
  DISABLE_LINE(inactive);
  GCONDN_DO();
  EXPECT_EQ(NEWLN(kept1), 1);
  EXPECT_EQ(NEWLN(same), 0);
  EXPECT_EQ(NEWLN(signed_same), 0);
  EXPECT_EQ(NEWLN(to_deleted), 0);
  EXPECT_EQ(NEWLN(inactive), 0);
  // The four lines dropped in between use up no numbers, so the sixth line becomes 2.
  EXPECT_EQ(NEWLN(kept2), 2);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 2);
  EXPECT_EQ(XJCONT.count[kLine - 1], 2);
}

TEST_F(Condense, InactiveCurvesCirclesAndPlanesKeepANumber) {
  int32_t p1 = build::point(), p2 = build::point();
  int32_t cu_removed = build::curve({p1, p2});
  build::curve({p1, p2}, -kActivePen);  // inactive
  int32_t cu = build::curve({p1, p2});
  GSTCUR(cu_removed);
  CURDEC(cu_removed);

  // A negative centre makes the circle inactive, but without the visible-only switch circle_kept
  // asks only whether the centre is 0.
  int32_t ci_inactive = build::circle(-p1, p2);
  int32_t ci_removed = build::circle(p1, p2);
  int32_t ci = build::circle(p1, p2);
  GSTCIR(ci_removed);
  CIRDEC(ci_removed);

  int32_t pl = build::plane();
  int32_t pl_removed = build::plane();
  int32_t pl_inactive = build::plane(-kActivePen);
  GSTPLA(pl_removed);
  PLADEC(pl_removed);

  GCONDN_DO();
  // The removed curve gives 0, then the inactive and the active one take 1 and 2.
  EXPECT_EQ(map_of(NEWCU, cu_removed, cu), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(map_of(NEWCR, ci_inactive, ci), (std::vector<int32_t>{1, 0, 2}));
  EXPECT_EQ(map_of(NEWPL, pl, pl_inactive), (std::vector<int32_t>{1, 0, 2}));
  EXPECT_EQ(XJCONT.highest[kCurve - 1], 2);
  EXPECT_EQ(XJCONT.highest[kCircle - 1], 2);
  EXPECT_EQ(XJCONT.highest[kPlane - 1], 2);
  // The live counts of these kinds are the writer's business.
  EXPECT_EQ(XJCONT.count[kCurve - 1], 3);
}

TEST_F(Condense, SymbolMapsRunBothWays) {
  // Inserts are not texts, so the test for empty strings cannot drop them and only the two
  // removals count.
  for (int32_t i = 0; i < 5; ++i) build::symbol(kCodeInsert, "BLOCK");
  for (int32_t n : {2, 4}) {
    GSTSTR(n);
    SYMDEC(n);
  }
  GCONDN_DO();
  EXPECT_EQ(map_of(NEWST, 1, 5), (std::vector<int32_t>{1, 0, 2, 0, 3}));
  // Read up to 3 only, the number of symbols kept: new numbers 1, 2 and 3 lead back to 1, 3 and 5.
  EXPECT_EQ(map_of(NEWS1, 1, 3), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 3);
}

TEST_F(Condense, EmptyTextsAreRemovedForGood) {
  int32_t text = build::symbol(kCodeText, "Note");
  int32_t no_string = build::symbol(kCodeText, "");
  int32_t flat = build::symbol(kCodeText, "Flat");
  GSTSTR(flat);
  // Just under the limit of 1e-20, so the text counts as having no height although it has a
  // string. PSTSTR must then store the changed record, as GSTSTR only loaded it into the shared
  // one.
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 1e-21);
  PSTSTR(flat);
  // The sign of the code is ignored when texts are told from other symbols, so an inactive empty
  // text goes as well.
  int32_t inactive_empty = build::symbol(-kCodeText, "");
  // Codes of magnitude 990 to 999 are not texts and are kept whatever their string.
  int32_t insert_without_name = build::symbol(kCodeInsert, "");
  build::symbol(kCodeImage, "");
  int32_t inactive_image = build::symbol(-kCodeImage, "");

  condense_for_write();
  EXPECT_EQ(map_of(NEWST, text, inactive_image), (std::vector<int32_t>{1, 0, 0, 0, 2, 3, 4}));
  // The removal outlasts the write; the kept symbols are untouched.
  EXPECT_EQ(symbol_code(no_string), 0);
  EXPECT_EQ(symbol_code(flat), 0);
  EXPECT_EQ(symbol_code(inactive_empty), 0);
  EXPECT_EQ(symbol_code(text), kCodeText);
  EXPECT_EQ(symbol_code(insert_without_name), kCodeInsert);
  EXPECT_EQ(symbol_code(inactive_image), -kCodeImage);
  // Four symbols were kept, but the restored counter covers all seven old numbers again.
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 7);
}

// The first curve fails by its layer and the second by its state; without the switch both would
// get a number.
TEST_F(Condense, OnlyVisibleEntitiesWithTheVisibleOnlySwitch) {
  int32_t p1 = build::point(), p2 = build::point();
  build::curve({p1, p2}, kActivePen, kLayerOff);
  build::curve({p1, p2}, -kActivePen);
  int32_t cu = build::curve({p1, p2});
  build::circle(p1, p2, kLayerOff);
  int32_t ci = build::circle(p1, p2);
  build::symbol(kCodeText, "Hidden", kLayerOff);
  int32_t sy = build::symbol(kCodeText, "Shown");
  build::plane(kActivePen, kLayerOff);
  int32_t pl = build::plane();
  import_fake_visible_only = 1;
  GCONDN_DO();
  EXPECT_EQ(map_of(NEWCU, 1, 3), (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(map_of(NEWCR, 1, 2), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(map_of(NEWST, 1, 2), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(map_of(NEWPL, 1, 2), (std::vector<int32_t>{0, 1}));
  // The highest symbol number is now 1, and it must lead back to the shown text, not to the hidden
  // one before it.
  EXPECT_EQ(NEWS1(XJCONT.highest[kSymbol - 1]), sy);
  (void)cu, (void)ci, (void)pl;
}

TEST_F(Condense, TwiceGivesTheSameMapsUntilSomethingChanges) {
  int32_t p[4];
  for (int32_t& q : p) q = build::point();
  build::line(p[0], p[1]);
  build::line(p[2], p[2]);
  build::curve({p[0], p[3]});
  build::symbol(kCodeText, "");
  build::symbol(kCodeText, "A");
  int32_t c1 = build::circle(p[0], p[1]);
  int32_t c2 = build::circle(p[2], p[3]);
  build::plane();
  condense_for_write();
  auto first = all_maps();
  condense_for_write();
  // The empty text is dropped for its missing string the first time and for its code 0 the second
  // time, with the same maps as the result.
  EXPECT_EQ(all_maps(), first);

  GSTCIR(c1);
  CIRDEC(c1);
  condense_for_write();
  EXPECT_EQ(NEWCR(c1), 0);
  // With the first circle gone, the second moves from 2 to 1.
  EXPECT_EQ(NEWCR(c2), 1);
}

TEST_F(Condense, TellsThatPointsAreCondensedExceptDuringADxfReadOrWrite) {
  build::point();
  GCONDN_DO();
  // Stops the test when there is no message, since the next line reads the first one.
  ASSERT_EQ(g_fake_graphics_messages.status_lines.size(), 1u);
  EXPECT_EQ(g_fake_graphics_messages.status_lines[0].substr(0, 16), "Points condensed");

  reset_fake_graphics_messages();
  import_fake_in_dxf = 1;
  GCONDN0();
  EXPECT_TRUE(g_fake_graphics_messages.status_lines.empty());
}

TEST_F(Condense, ABlockIsCondensedFromItsStartAndNumberedFromOne) {
  int32_t a = build::point(), b = build::point();
  build::line(a, b);
  build::symbol(kCodeText, "Outside");
  int32_t mode = 1;
  // Entities made after this call belong to the block, and condensing starts with them; otherwise
  // c would follow a and b and become 3.
  CHANGB(mode);
  int32_t c = build::point(), d = build::point();
  int32_t l = build::line(c, d);
  int32_t s = build::symbol(kCodeText, "Inside");
  GCONDN0();
  EXPECT_EQ(NEWPT(c), 1);
  EXPECT_EQ(NEWPT(d), 2);
  EXPECT_EQ(NEWLN(l), 1);
  EXPECT_EQ(NEWST(s), 1);
  // A variable, because NEWS1 takes its argument by reference.
  int32_t first = 1;
  EXPECT_EQ(NEWS1(first), s);
  // The highest number becomes the count kept within the block, without the two points that lie
  // before it.
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 2);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 1);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 1);
}
