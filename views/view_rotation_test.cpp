// View > Rotate on a 200 x 100 view: a PDF page turned with its mark-ups,
// the mark-up save frame, the sheets of a plot turned together or alone, and
// the quarter turn reported to printing and image export.
#include "views/view_rotation.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>

#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "display/raster_symbols.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/fakes/device_fakes.h"
#include "graphics/upcalls.h"
#include "import/fakes/upcall_fakes.h"
#include "import/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/temp_dir.h"
#include "text/dash_state.h"
#include "views/testing/view_fixture.h"
#include "views/view_commands.h"

namespace {

using namespace symbol_word;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Builds a rotation word the way the records hold it, so tests can state angles in degrees.
int32_t packed(double degrees) {
  double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
  int32_t word = 0;
  PCOSSI(word, c, s);
  return word;
}
// The inverse of packed, within the rounding of the word; checks on it therefore use a tolerance.
double unpacked(int32_t word) {
  double c = 0.0, s = 0.0;
  GCOSSI(word, c, s);
  return ANGLE_FROM_TRIG(c, s) / kDegree;
}

// Drives ROTVIEW on a small document and reads the result back from the stored records. The entity
// buffer, the fakes and the ini path are global, so set-up and tear-down both reset what the tests
// change.
class ViewRotation : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The ini file lies in a temporary folder, so the preferences of whoever runs the tests have
    // no effect. Until a test writes RotateAllPages, the default of 1 holds.
    set_user_ini_path(tmp_.file("vtuser.ini"));
    raster_symbol_state = RasterSymbolState{};
    fake_device_world().pdf_document = 0;
    import_upcall_fakes.current_position = 5;
  }
  void TearDown() override {
    raster_symbol_state = RasterSymbolState{};
    fake_device_world().pdf_document = 0;
    // Cleared while tmp_ still exists, so that the path does not outlive its folder.
    set_user_ini_path("");
    ViewTest::TearDown();
  }

  // A PDF document: its page 600 x 800 at the origin, unturned, a mark-up
  // point at (10, 20), a text and a block reference at 170 degrees placed at
  // (100, 300).
  void pdf_document() {
    using namespace build;
    page_ = symbol(kCodePdfPage, "plan.pdf");
    GSTSTR(page_);
    SymbolRecord& r = XJTEXT.rec;
    r.set_dbl(kSize1, 600.0);
    r.set_dbl(kSize2, 800.0);
    r.word(kRotation) = 0;
    PSTSTR(page_);
    // Both switches are needed to make this a PDF document; a test that wants no page to be found
    // clears the first one again.
    raster_symbol_state.pdf_document = 1;
    fake_device_world().pdf_document = 1;
    point_ = point(10.0, 20.0);
    PlacedSymbol t;
    t.rotation = packed(170.0);
    t.x = 100.0, t.y = 300.0;
    text_ = placed_symbol("NOTE", t);
    // The reference starts as a copy of the text, so one turn must give both the same place and
    // angle.
    PlacedSymbol b = t;
    b.code = kCodeInsert;
    reference_ = placed_symbol("door|", b);
    GSTSTR(reference_);
    // A reference holds its angle twice, in degrees here and in the packed word. Both start at
    // 170, so a turn that changed only one of them would show.
    XJTEXT.rec.set_dbl(kAngles, 170.0);
    PSTSTR(reference_);
  }
  struct Page {
    int32_t turns;
    double w, h, xmax, ymax;
  };
  // Returns copies, since the next GSTSTR overwrites the shared buffer. Calling this also replaces
  // whatever symbol a test had loaded.
  Page page() const {
    int32_t n = page_;
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    return {r.word(kRotation), r.dbl(kSize1), r.dbl(kSize2), r.dbl(kExtents), r.dbl(kExtents + 4)};
  }
  void point_at(double& x, double& y) const {
    int32_t n = point_;
    double xyz[3];
    GETXYZ(n, xyz);
    x = xyz[0], y = xyz[1];
  }
  // Reads the packed word, which a block reference has too, so it serves for both kinds.
  static double text_angle(int32_t n) {
    GSTSTR(n);
    return unpacked(XJTEXT.rec.word(kRotation));
  }
  static double reference_angle(int32_t n) {
    GSTSTR(n);
    return XJTEXT.rec.dbl(kAngles);
  }
  // Passes no_ask as 0, which leaves the question about all pages possible.
  static void rotate(int32_t degrees) {
    int32_t ask = 0;
    ROTVIEW(degrees, ask);
  }

  TempDir tmp_;
  int32_t page_ = 0, point_ = 0, text_ = 0, reference_ = 0;
};

// One turn takes the 600 x 800 page to 800 x 600. The point (10, 20) lands at 800 - 20 = 780 and
// 10, the text at (100, 300) lands at (500, 100), and 170 + 90 = 260 wraps to -100.
TEST_F(ViewRotation, APdfPageTurnsWithItsMarkupsAndFourTurnsBringThemBack) {
  pdf_document();
  rotate(90);
  Page p = page();
  EXPECT_EQ(p.turns, 3);
  EXPECT_DOUBLE_EQ(p.w, 800.0);
  EXPECT_DOUBLE_EQ(p.h, 600.0);
  EXPECT_DOUBLE_EQ(p.xmax, 800.0);
  EXPECT_DOUBLE_EQ(p.ymax, 600.0);
  double x = 0, y = 0;
  point_at(x, y);
  EXPECT_DOUBLE_EQ(x, 780.0);
  EXPECT_DOUBLE_EQ(y, 10.0);
  EXPECT_NEAR(text_angle(text_), -100.0, 0.02);
  EXPECT_NEAR(reference_angle(reference_), -100.0, 1e-9);
  EXPECT_NEAR(text_angle(reference_), -100.0, 0.02) << "the reference's rotation word follows its angle";
  GSTSTR(text_);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(kInsertion), 500.0);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(kInsertion + 2), 100.0);
  EXPECT_DOUBLE_EQ(XJGROT.ROTANG, 0.0) << "a PDF page turns, not the view";

  // The count runs 3, 2, 1, 0 as each turn adds 3 and drops 4.
  rotate(90), rotate(90), rotate(90);
  p = page();
  EXPECT_EQ(p.turns, 0);
  EXPECT_DOUBLE_EQ(p.w, 600.0);
  EXPECT_DOUBLE_EQ(p.h, 800.0);
  point_at(x, y);
  EXPECT_NEAR(x, 10.0, 1e-9);
  EXPECT_NEAR(y, 20.0, 1e-9);
  // A wider tolerance than after one turn, because the word has been unpacked and packed four
  // times.
  EXPECT_NEAR(text_angle(text_), 170.0, 0.05);
  EXPECT_NEAR(reference_angle(reference_), 170.0, 1e-9);

  // 180 and 270 count as two and one clockwise quarter turns.
  rotate(180);
  EXPECT_EQ(page().turns, 2);
  EXPECT_DOUBLE_EQ(page().w, 600.0);
  // Starts from 2 turns: 270 degrees add 1, and the page lies on its side again.
  rotate(270);
  EXPECT_EQ(page().turns, 3);
  EXPECT_DOUBLE_EQ(page().w, 800.0);
}

TEST_F(ViewRotation, MarkupsOfATurnedPageAreSavedInTheUnturnedFrameAndTheViewStays) {
  pdf_document();
  rotate(90);
  // A copy of the view's origin and scale. The save routines move entities only, so these values
  // must be the same afterwards.
  const XjGscaBlock view = XJGSCA;
  PRE_SAVE_PDF_MU_EDITS();
  double x = 0, y = 0;
  point_at(x, y);
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 20.0);
  EXPECT_NEAR(text_angle(text_), 170.0, 0.05);
  EXPECT_EQ(page().turns, 3) << "the page itself is not touched";
  POST_SAVE_PDF_MU_EDITS();
  point_at(x, y);
  EXPECT_DOUBLE_EQ(x, 780.0);
  EXPECT_DOUBLE_EQ(y, 10.0);
  EXPECT_NEAR(text_angle(text_), -100.0, 0.05);
  EXPECT_EQ(XJGSCA.X0, view.X0);
  EXPECT_EQ(XJGSCA.Y0, view.Y0);
  EXPECT_EQ(XJGSCA.SX, view.SX);

  // Half a turn: the page keeps its width and the frame comes back as well.
  rotate(90);
  EXPECT_EQ(page().turns, 2);
  PRE_SAVE_PDF_MU_EDITS();
  point_at(x, y);
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 20.0);
  POST_SAVE_PDF_MU_EDITS();
  point_at(x, y);
  EXPECT_DOUBLE_EQ(x, 590.0);
  EXPECT_DOUBLE_EQ(y, 780.0);
}

// Covers the two early returns in turn: first a page with a count of 0, then a turned page that
// the lookup does not find.
TEST_F(ViewRotation, TheSaveRoutinesLeaveAnUnturnedPageAndADrawingWithoutPageAlone) {
  pdf_document();
  PRE_SAVE_PDF_MU_EDITS();
  double x = 0, y = 0;
  point_at(x, y);
  EXPECT_DOUBLE_EQ(x, 10.0);
  raster_symbol_state.pdf_document = 0;  // no PDF page found
  GSTSTR(page_);
  // A count of 1 would move the point if the page were found, so the unchanged position proves
  // that the lookup stopped the routines.
  XJTEXT.rec.word(kRotation) = 1;
  PSTSTR(page_);
  PRE_SAVE_PDF_MU_EDITS();
  POST_SAVE_PDF_MU_EDITS();
  point_at(x, y);
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 20.0);
}

TEST_F(ViewRotation, ADrawingTurnsItsViewAndTheSlotRemembersIt) {
  test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
  rotate(90);
  EXPECT_DOUBLE_EQ(XJGROT.ROTANG, 90.0);
  EXPECT_EQ(views_documents_fake.slot_rotation[15], 90) << "position 5 is slot 15";
  EXPECT_DOUBLE_EQ(drawing_view_rotation(), 90.0) << "what the mark-up previews turn by";
  EXPECT_EQ(views_documents_fake.subdrawing_stale, 1);
  // 90 and 270 make a full turn, which the slot must hold as 0 and not as 360.
  rotate(270);
  EXPECT_EQ(views_documents_fake.slot_rotation[15], 0);
  EXPECT_TRUE(views_documents_fake.visited.empty()) << "a lone drawing switches nowhere";
}

// The box of the view's pixels that are not background.
QRect ink_box() {
  // Reads the front image, that is, what the user would see. The box starts out null, so a blank
  // view gives a null box.
  const QImage& img = graphics_device.front;
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xffffff) != 0xffffff) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(ViewRotation, ATurnedDrawingIsFittedAgainAndShowsTurned) {
  // An L of a long horizontal and a short vertical leg, fitted.
  const int32_t corner = test_point(0.0, 0.0);
  test_line(corner, test_point(100.0, 0.0));
  test_line(corner, test_point(0.0, 20.0));
  // ROTVIEW_CORE fits again only when XJZPAR.fit is 1, so the drawing has to be fitted before it
  // is turned.
  mode(-1);
  const QRect before = ink_box();
  // The legs are 100 and 20 long, a ratio of 5 to 1; asking for 4 to 1 leaves room for the
  // thickness of the lines.
  ASSERT_GT(before.width(), 4 * before.height());
  rotate(90);
  const QRect after = ink_box();
  EXPECT_GT(after.height(), 4 * after.width()) << "the long leg now runs up the view";
  EXPECT_GT(after.height(), kHeight * 3 / 4) << "fitted to the view again";
  // Turned counter-clockwise: the corner at the bottom, the short leg
  // running left from it, nothing right of the long leg.
  const QImage& img = graphics_device.front;
  // The column with the most ink is taken as the long leg, which avoids working out its place from
  // the scale and margins.
  int best = 0, long_x = 0;
  for (int x = 0; x < img.width(); ++x) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += (img.pixel(x, y) & 0xffffff) != 0xffffff;
    if (n > best) best = n, long_x = x;
  }
  // Image rows count downwards, so the largest row is the bottom of the view, where the corner
  // should be.
  const QRect bottom_rows(0, after.bottom() - 2, img.width(), 3);
  bool left_of_leg = false, right_of_leg = false;
  for (int y = after.top(); y <= after.bottom(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if ((img.pixel(x, y) & 0xffffff) == 0xffffff) continue;
      // Five pixels on either side are allowed for the width of the long leg itself.
      if (x < long_x - 5 && bottom_rows.contains(x, y)) left_of_leg = true;
      if (x > long_x + 5) right_of_leg = true;
    }
  EXPECT_TRUE(left_of_leg);
  EXPECT_FALSE(right_of_leg);
  rotate(270);
  EXPECT_EQ(ink_box(), before) << "a full turn shows the same picture";
}

TEST_F(ViewRotation, AnEmptyDrawingOrAngleZeroDoesNothing) {
  rotate(90);
  EXPECT_DOUBLE_EQ(XJGROT.ROTANG, 0.0);
  EXPECT_TRUE(views_documents_fake.slot_rotation.empty());
  // A single point makes the drawing non-empty, so from here on only the angle of 0 can stop the
  // command.
  test_point(1.0, 1.0);
  rotate(0);
  EXPECT_DOUBLE_EQ(XJGROT.ROTANG, 0.0);
  EXPECT_TRUE(views_documents_fake.slot_rotation.empty());
  EXPECT_EQ(views_documents_fake.subdrawing_stale, 0);
}

// Puts the shown drawing into a group of three sheets, with message boxes recorded and answered
// instead of shown.
class SheetRotation : public ViewRotation {
 protected:
  void SetUp() override {
    ViewRotation::SetUp();
    // The drawing needs content, because ROTVIEW returns at once on an empty one.
    test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
    // Sheet 2 of 3 is shown at position 5: the sheets are positions 4..6,
    // slots 14..16.
    views_documents_fake.group_member = 2;
    views_documents_fake.group_size = 3;
  }
  // Writes to the temporary ini file, the one that the command reads on its next call.
  static void rotate_all_pages(int32_t value) {
    ASSERT_TRUE(profile_write(user_ini_path(), "Prefs", "RotateAllPages", std::to_string(value).c_str()));
  }
  static int32_t rotation_of(int32_t slot) { return views_documents_fake.slot_rotation[slot]; }
  ScopedBoxRecorder boxes_;
};

TEST_F(SheetRotation, AlikeSheetsTurnTogetherWhenRotateAllPagesIsOne) {
  rotate(90);
  // The other sheets are visited in order, skipping 5, and the last entry is the return to the
  // shown sheet.
  EXPECT_EQ(views_documents_fake.visited, (std::vector<int32_t>{4, 6, 5}));
  EXPECT_EQ(rotation_of(14), 90);
  EXPECT_EQ(rotation_of(15), 90);
  EXPECT_EQ(rotation_of(16), 90);
  EXPECT_TRUE(boxes_.requests().empty());
  EXPECT_EQ(import_upcall_fakes.current_position, 5) << "the shown sheet is shown again";
}

// Answering No leaves sheet 5 at 90 and its neighbours at 0. The second turn finds them unlike,
// which skips the preference as well as the question, and takes sheet 5 alone to 180.
TEST_F(SheetRotation, TheQuestionsNoTurnsTheShownSheetAndNothingIsAskedOnceTheyDiffer) {
  rotate_all_pages(0);
  boxes_.answer() = kIdNo;
  rotate(90);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text, "Rotate all pages for this document");
  EXPECT_EQ(boxes_.requests()[0].style & 0xF, kMbYesNoCancel);
  EXPECT_TRUE(views_documents_fake.visited.empty());
  EXPECT_EQ(rotation_of(15), 90);
  EXPECT_EQ(rotation_of(14), 0);

  rotate(90);
  EXPECT_EQ(boxes_.requests().size(), 1u) << "the sheets differ now: no question";
  EXPECT_TRUE(views_documents_fake.visited.empty());
  EXPECT_EQ(rotation_of(15), 180);
  EXPECT_EQ(rotation_of(16), 0);
}

TEST_F(SheetRotation, YesTurnsEverySheetAndCancelTurnsNone) {
  rotate_all_pages(0);
  // Cancel comes first, while the sheets are still unturned, so an empty record of slot rotations
  // proves that none was touched.
  boxes_.answer() = kIdCancel;
  rotate(90);
  EXPECT_DOUBLE_EQ(XJGROT.ROTANG, 0.0);
  EXPECT_TRUE(views_documents_fake.slot_rotation.empty());
  boxes_.answer() = kIdYes;
  rotate(90);
  EXPECT_EQ(rotation_of(14), 90);
  EXPECT_EQ(rotation_of(16), 90);
  // The print run and the plot reader never ask.
  int32_t degrees = 90, no_ask = 1;
  // The preference is still 0 and the sheets are alike at 90, so only no_ask keeps the question
  // away; all three go on to 180.
  ROTVIEW(degrees, no_ask);
  EXPECT_EQ(boxes_.requests().size(), 2u) << "asked at the Cancel and the Yes only";
  EXPECT_EQ(rotation_of(14), 180);
}

// Sets the plan angle directly to reach values that quarter turns would not give. The limits are
// exclusive: 89.0 still reports 0, while 90.4 reports 90.
TEST_F(ViewRotation, TheQuarterTurnReportedForPrintingAndImages) {
  struct Case {
    double plan;
    int32_t reported;
  };
  for (const Case c : {Case{-90.0, 270}, Case{90.4, 90}, Case{-45.0, 0}, Case{0.0, 0}, Case{180.0, 180},
                       Case{-180.0, 180}, Case{270.0, 270}, Case{89.0, 0}}) {
    XJGROT.ROTANG = c.plan;
    int32_t rotation = -1;
    // Starts at a value the routine cannot report, so a result left unset would fail.
    GET_VIEW_ROT(rotation);
    EXPECT_EQ(rotation, c.reported) << c.plan;
  }
  XJGROT.ROTANG = 90.0;
  struct Up {
    double x, y;
    int32_t turn;
  };
  // The plan angle stays at 90 throughout, which shows that the two results do not depend on each
  // other.
  for (const Up u : {Up{0, 1, 0}, Up{1, 0, 90}, Up{0, -1, 180}, Up{-1, 0, 270}}) {
    XJM11.up[0] = u.x, XJM11.up[1] = u.y;
    int32_t rotation = 0, turn = -1;
    GET_VIEW_ROT_IMAGE(rotation, turn);
    EXPECT_EQ(rotation, 90);
    EXPECT_EQ(turn, u.turn) << u.x << " " << u.y;
  }
}

TEST_F(ViewRotation, PositionsAndAnglesTurnByQuarterTurns) {
  struct Case {
    int32_t degrees;
    double x, y;
  };
  // The size after the turn, used for every case. The angle of 45 is no quarter turn and must
  // leave the point where it is.
  double w = 800.0, h = 600.0;
  for (const Case c : {Case{90, 780.0, 10.0}, Case{180, 790.0, 580.0}, Case{270, 20.0, 590.0}, Case{45, 10.0, 20.0}}) {
    double x = 10.0, y = 20.0;
    int32_t d = c.degrees;
    UPDATE_XY(d, x, y, w, h);
    EXPECT_DOUBLE_EQ(x, c.x) << c.degrees;
    EXPECT_DOUBLE_EQ(y, c.y) << c.degrees;
  }
  int32_t d = 270;
  double a = -170.0;
  // -170 + 270 = 100 is already in range, so no correction applies.
  EXPECT_DOUBLE_EQ(UPDATE_ANGLE(d, a), 100.0);
  d = 180;
  a = 0.0;
  // Exactly half a turn must stay at +180 and not flip to -180.
  EXPECT_DOUBLE_EQ(UPDATE_ANGLE(d, a), 180.0);
  int32_t word = packed(-170.0);
  d = 270;
  // The packed form turns by -90 instead of +270: -170 - 90 = -260, which wraps to 100, the same
  // as the angle in degrees.
  EXPECT_NEAR(unpacked(IUPDATE_NCS(d, word)), 100.0, 0.02);
}

}  // namespace
