// The generic entity pick: what is returned alone, what is flashed, the order
// of the kinds, the answers and the ways out.
#include "inquiry/entity_pick.h"

#include <gtest/gtest.h>

#include "inquiry/testing/pick_fixture.h"
#include "views/upcalls.h"

namespace {

using EntityPick = PickTest;

// One entity per scene lies at the click (30, 20): the line and the curve pass through it, the
// circle's nearest point is at 30 - 10 = 20, and the symbol's box spans 25 to 35 by 15 to 25. The
// single queued click is enough, because a lone candidate needs no accept or reject.
TEST_F(EntityPick, ALoneEntityIsReturnedWithoutFlashingWithItsKindsMessage) {
  struct Case {
    const char* scene;
    int32_t kind;
    const char* message;
  };
  const Case cases[] = {{"line", kLine, "Line selected"},
                        {"circle", kCircle, "Circle selected"},
                        {"curve", kCurve, "Curve selected"},
                        {"symbol", kSymbol, "Symbol selected"}};
  for (const Case& c : cases) {
    // Without a fresh database the previous scene's entity would still be a candidate and bring on
    // flashing; without forget_shown the message counts checked below would add up over the
    // scenes.
    start_empty_database();
    forget_shown();
    int32_t n = 0;
    const std::string scene = c.scene;
    if (scene == "line") n = line_at(10, 20, 50, 20);
    if (scene == "circle") n = circle_at(30, 30, 10);  // passes (30, 20)
    if (scene == "curve") n = curve_through({10, 10, 30, 20, 50, 10});
    if (scene == "symbol") n = reference_box(25, 15, 35, 25);
    click_at(kAccept, 30, 20);
    const Picked p = senti1();
    EXPECT_EQ(p.kind, c.kind) << c.scene;
    EXPECT_EQ(p.entity, n) << c.scene;
    EXPECT_EQ(p.key, 1) << c.scene;
    EXPECT_EQ(shown("Select Entity"), 1) << c.scene;
    EXPECT_EQ(shown(c.message), 1) << c.scene;
    EXPECT_EQ(shown(kFlashPrompt), 0) << c.scene << ": a lone entity is not flashed";
  }
  EXPECT_EQ(overruns_, 0);
}

// The two lines cross at (30, 20), so both are candidates. The first click locates; the later ones
// answer the flashes in the order they were queued.
TEST_F(EntityPick, TwoLinesAreFlashedInTurnAndRejectingBothAsksForANewPosition) {
  const int32_t first = line_at(10, 20, 50, 20);
  const int32_t second = line_at(30, 5, 30, 45);
  click_at(kAccept, 30, 20);
  click(kReject);
  click(kAccept);
  Picked p = senti1();
  EXPECT_EQ(p.kind, kLine);
  // The first flash was rejected, so the result is the line flashed second. The expectation takes
  // the line numbered 1 to be flashed first: if that is first, second is picked, otherwise first.
  EXPECT_EQ(p.entity, first == 1 ? second : first);
  EXPECT_EQ(shown("Number of Lines found:-"), 1);
  EXPECT_EQ(shown(kFlashPrompt), 2);
  EXPECT_EQ(shown("Line selected"), 1);
  forget_shown();

  // Both rejected: nothing else is near, so the prompt comes again; a right
  // click there ends the pick.
  click_at(kAccept, 30, 20);
  click(kReject);
  click(kReject);
  click_at(kEnd, 5, 5);
  p = senti1();
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(p.entity, 0);
  EXPECT_EQ(p.key, kEnd);
  EXPECT_EQ(shown("No selection"), 1);
  EXPECT_EQ(shown("Select Entity"), 2);
  EXPECT_EQ(overruns_, 0);
}

// The line is the only one of its kind, but with the circle there are two candidates in all, so
// neither is taken at once. Rejecting the line moves the pick on to the next kind at the same
// position, without another locating click.
TEST_F(EntityPick, ALineBesideACircleIsFlashedAloneAndRejectingItOffersTheCircle) {
  line_at(10, 20, 50, 20);
  const int32_t circle = circle_at(30, 30, 10);
  click_at(kAccept, 30, 20);
  click(kReject);
  click(kAccept);
  const Picked p = senti1();
  EXPECT_EQ(p.kind, kCircle);
  EXPECT_EQ(p.entity, circle);
  EXPECT_EQ(shown(kFlashPrompt), 2) << "the only line was flashed too";
  EXPECT_NEAR(std::hypot(p.x - 30, p.y - 30), 10.0, 1e-9) << "the point lies on the circle";
  EXPECT_EQ(overruns_, 0);
}

// However the pick is ended, kind and entity come back 0, but the key depends on which kind was
// being flashed. Callers therefore cannot tell an ended pick by a key above 2; kind 0 is the sign
// that holds in every case here.
TEST_F(EntityPick, EndingThePickReturnsTheKeyOfItsKind) {
  struct Case {
    const char* scene;
    int32_t locate;             // the locating click
    std::vector<int32_t> answers;  // to the flashes
    int32_t key;                // returned
  };
  // The last two cases show the key left over from the circle picker, which sets it to 1 and then
  // to the last flash's answer. With symbols alone no circle is flashed and 1 (kAccept) stays; in
  // the mixed scene the circle's rejection leaves 2 (kReject), although the symbol's flash was
  // ended with kOtherEnd.
  const Case cases[] = {
      {"lines", kReject, {kOtherEnd}, kReject},          // the locating click's code
      {"circles", kAccept, {kOtherEnd}, kOtherEnd},      // the circle picker's ending code
      {"curves", kAccept, {kOtherEnd}, kEnd},            // always 4
      {"symbols", kAccept, {kOtherEnd}, kAccept},        // as the circle picker left it
      {"circle, symbol", kAccept, {kReject, kOtherEnd}, kReject},
  };
  for (const Case& c : cases) {
    start_empty_database();
    const std::string scene = c.scene;
    if (scene == "lines") line_at(10, 20, 50, 20), line_at(30, 5, 30, 45);
    // Both circles pass through (30, 20): 30 - 10 = 20 and 29.5 - 9.5 = 20.
    if (scene == "circles") circle_at(30, 30, 10), circle_at(30, 29.5, 9.5);
    if (scene == "curves") curve_through({10, 20, 50, 20}), curve_through({30, 5, 30, 45});
    if (scene == "symbols") reference_box(25, 15, 35, 25), reference_box(20, 10, 40, 30);
    if (scene == "circle, symbol") circle_at(30, 30, 10), reference_box(25, 15, 35, 25);
    click_at(c.locate, 30, 20);
    for (int32_t a : c.answers) click(a);
    const Picked p = senti1();
    EXPECT_EQ(p.kind, 0) << c.scene;
    EXPECT_EQ(p.entity, 0) << c.scene;
    EXPECT_EQ(p.key, c.key) << c.scene;
    // An ended flash must leave the highlight mode off, or whatever is drawn next would appear in
    // the highlight pen.
    EXPECT_EQ(IQ_COLOUR(), 0) << c.scene;
  }
  // A key above 2 at the prompt itself.
  click_at(kOtherEnd, 30, 20);
  // The circle and symbol of the last scene are still at this position, so kind 0 shows that the
  // ending key stops the pick before any candidate is looked at.
  const Picked p = senti1();
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(p.key, kOtherEnd);
  EXPECT_EQ(overruns_, 0);
}

// The limit of two is tested between kinds, not within one: the three lines are counted together
// and give 3, while a curve and a circle add up to 2.
TEST_F(EntityPick, TheCountGoesKindByKindAndStopsAtTwo) {
  struct Case {
    const char* scene;
    int32_t symflag, count;
  };
  const Case cases[] = {
      {"nothing", 0, 0},        {"line", 0, 1},       {"two lines", 0, 2},  {"three lines", 0, 3},
      {"curve", 0, 1},          {"circle", 0, 1},     {"two circles", 0, 2}, {"symbol", 0, 1},
      {"curve, circle", 0, 2},  {"qa number", 0, 1},  {"qa number", 1, 0},
  };
  for (const Case& c : cases) {
    start_empty_database();
    const std::string scene = c.scene;
    if (scene == "line") line_at(10, 20, 50, 20);
    if (scene == "two lines") line_at(10, 20, 50, 20), line_at(30, 5, 30, 45);
    // The third line also runs through the cursor: (30, 20) is the midpoint of (10, 10) and (50,
    // 30).
    if (scene == "three lines") line_at(10, 20, 50, 20), line_at(30, 5, 30, 45), line_at(10, 10, 50, 30);
    if (scene == "curve" || scene == "curve, circle") curve_through({10, 20, 50, 20});
    if (scene == "circle" || scene == "curve, circle") circle_at(30, 30, 10);
    if (scene == "two circles") circle_at(30, 30, 10), circle_at(30, 29.5, 9.5);
    if (scene == "symbol") reference_box(25, 15, 35, 25);
    // A text without a font is laid out as a box of no width at its
    // insertion point, two units from the cursor.
    if (scene == "qa number") fake_pick_world().qa_number_texts.insert(reference_box(28, 19, 38, 29, kCodeText));
    // The count starts at -1 so that the scenes expecting 0 fail if the routine leaves it
    // unwritten.
    int32_t symflag = c.symflag, count = -1;
    double x = 30, y = 20, z = 0;
    CHECK_NUM_ENT(symflag, x, y, z, count);
    EXPECT_EQ(count, c.count) << c.scene << " " << c.symflag;
  }
}

}  // namespace
