/*
 * Exercises the view history through the globals it works on: the mapping in XJGSCA and the stored
 * levels in XJCMG2. A test plays the part of a zoom by pushing first and then writing the next
 * view, because a push stores the view being left. Each test counts from level 1, and the levels
 * it expects follow from the number of pushes that took effect.
 */
#include "views/view_history.h"

#include <gtest/gtest.h>

#include "views/testing/view_fixture.h"

namespace {

using ViewHistory = ViewTest;

// Sets the mapping to a recognisable view: origin x0, scale s.
void show(double x0, double s = 2.0) {
  XJGSCA.X0 = x0;
  // The opposite sign lets a check notice when only one of the two origins was restored.
  XJGSCA.Y0 = -x0;
  XJGSCA.SX = XJGSCA.SY = s;
}
void push() {
  int32_t zero = 0;
  GLEVEL(zero);
}
int32_t revert() {
  // GREVRT answers 0 or 1, so -7 would show that it never wrote a status.
  int32_t mode = -1, status = -7;
  GREVRT(mode, status);
  return status;
}

TEST_F(ViewHistory, RevertTogglesBetweenTheLastTwoViews) {
  show(1.0);       // V1
  push();          // the zoom to V2 pushes V1
  show(2.0, 4.0);  // V2
  // Each revert stores the current view in level 2, swaps levels 1 and 2 and installs level 2, so
  // the count returns to 2 each time.
  for (double expected : {1.0, 2.0, 1.0, 2.0}) {
    EXPECT_EQ(revert(), 0);
    EXPECT_EQ(XJGSCA.X0, expected);
    EXPECT_EQ(XJGSCA.Y0, -expected);
    EXPECT_EQ(XJGSCA.SX, expected == 1.0 ? 2.0 : 4.0);
    EXPECT_EQ(IQGLVL(), 2) << "never more than two levels";
  }
}

TEST_F(ViewHistory, AFullHistoryDropsLevelsTwoToSix) {
  for (int32_t i = 1; i <= 29; ++i) {
    show(i);
    push();
  }
  EXPECT_EQ(IQGLVL(), 30);
  // The 30th push finds the history full: levels 7..30 move to 2..25, view 30 is stored in level
  // 25 and the count becomes 26. Level 24 then holds view 29.
  show(30);
  push();
  EXPECT_EQ(IQGLVL(), 26);
  EXPECT_EQ(XJCMG2.x0[0], 1.0);
  for (int32_t l = 2; l <= 24; ++l) EXPECT_EQ(XJCMG2.x0[l - 1], l + 5) << "level " << l;
  EXPECT_EQ(XJCMG2.x0[24], 30.0) << "the new level";
}

TEST_F(ViewHistory, SuppressionOverwriteAndAnEmptyHistory) {
  EXPECT_EQ(revert(), 1);
  EXPECT_NE(message().find("Cannot go back any further"), std::string::npos) << message();

  int32_t suppress = -1;
  // The argument acts on the following call, not on this one.
  GLEVEL(suppress);
  EXPECT_EQ(IQGLVL(), 2) << "-1 pushes";
  push();
  EXPECT_EQ(IQGLVL(), 2) << "and the next push is suppressed once";
  push();
  EXPECT_EQ(IQGLVL(), 3);

  set_view_history_word(1);
  show(9.0);
  push();
  show(10.0);
  // While the word is 1 a push does not advance the level, so view 10 replaces view 9 in level 3.
  push();
  EXPECT_EQ(IQGLVL(), 3) << "while overwriting, C stays";
  EXPECT_EQ(XJCMG2.x0[2], 10.0);
  set_view_history_word(0);
}

TEST_F(ViewHistory, BackToTheFirstLevelAndTheSavedViewThatHoldsNoScale) {
  show(1.0);
  for (int32_t i = 2; i <= 11; ++i) {
    push();
    show(i);
  }
  int32_t first = 2, status = -1;
  GREVRT(first, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(XJGSCA.X0, 1.0);
  EXPECT_EQ(IQGLVL(), 1);

  // The saved view of slot 1 was only ever reset (scale 0): recalling it
  // goes back to level 1 instead of installing a zero scale.
  for (int32_t i = 2; i <= 4; ++i) {
    push();
    show(i);
  }
  // Four levels are stored, enough for the saved view, so its zero scale alone causes the return
  // to level 1.
  int32_t recall = 1001;
  XJVIEW(recall);
  EXPECT_EQ(XJGSCA.X0, 1.0);
  EXPECT_EQ(XJGSCA.SX, 2.0);
  EXPECT_EQ(IQGLVL(), 1);
}

TEST_F(ViewHistory, QuarterTurnsOfThePlanView) {
  double quarter = 90.0;
  GROTAT(quarter);
  EXPECT_EQ(XJGROT.ROTANG, 90.0);
  EXPECT_EQ(XJGROT.ROTSIN, 1.0);
  // PUTVIE rounds a sine near 0 and a cosine near 1, but not a cosine near 0.
  EXPECT_LT(std::fabs(XJGROT.ROTCOS), 1e-13);
  EXPECT_NE(XJGROT.ROTCOS, 0.0) << "a cosine near 0 is not adjusted";
  EXPECT_EQ(XJGROT.IROT, 1);
  for (int i = 0; i < 3; ++i) GROTAT(quarter);
  EXPECT_EQ(XJGROT.ROTANG, 0.0);
  EXPECT_EQ(XJGROT.ROTSIN, 0.0);
  EXPECT_EQ(XJGROT.ROTCOS, 1.0);
  EXPECT_EQ(XJGROT.IROT, 0);
  EXPECT_EQ(IQGLVL(), 5) << "each turn pushes";
  double back = -90.0;
  GROTAT(back);
  // The angle is reduced with fmod, which keeps the sign: -90 does not become 270.
  EXPECT_EQ(XJGROT.ROTANG, -90.0);
  EXPECT_EQ(revert(), 0);
  EXPECT_EQ(XJGROT.ROTANG, 0.0) << "the turn is reverted with the view";
}

TEST_F(ViewHistory, PutcliOnlyForLevelsOneToThirty) {
  // A width other than the clip window's makes it visible whether the window was set again.
  XJGWID.IWIDTH = 120;
  for (int32_t level : {0, 31}) {
    PUTCLI(level);
    EXPECT_EQ(XJCLPX.IXMAXP, kWidth) << level;
  }
  int32_t one = 1;
  PUTCLI(one);
  EXPECT_EQ(XJCLPX.IXMAXP, 120);
  XJGWID.IWIDTH = kWidth;
}

TEST_F(ViewHistory, TheViewHeaderOfTheDrawingFilesIsTheCurrentView) {
  show(3.0, 5.0);
  // Four mapping values, 16 of the matrix, the distance, the mode and nine vector values make 31;
  // the eye's z is at 22 + 2.
  double header[31] = {};
  current_view_header(header);
  EXPECT_EQ(header[0], 5.0);
  EXPECT_EQ(header[1], 3.0);
  EXPECT_EQ(header[2], -3.0);
  EXPECT_EQ(header[4], 1.0) << "the plan view's matrix";
  EXPECT_EQ(header[24], 1.0) << "the eye above the target";
}

}  // namespace
