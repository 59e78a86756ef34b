// The "Rotated View" dialog run offscreen: its buttons and trackball driven
// by clicks and pointer events, its cube checked by the pixels of the
// trackball window's picture.
#include "app/rotation_dialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include "app/dialog_controls.h"
#include "app/dialog_test_fixture.h"
#include "app/dialog_widgets.h"
#include "geometry/upcalls.h"

namespace {

// The angles start at recognisable values so a test can tell whether the dialog left them alone,
// and 99 is none of the statuses the tests expect (-1, 0 and 1).
struct Outcome {
  double angles[3] = {11, 22, 33};  // what the caller had
  double direction[3] = {0, 0, 0}, up[3] = {0, 0, 0};
  int32_t status = 99;
};

Outcome run() {
  Outcome o;
  run_rotation_dialog(o.angles[0], o.angles[1], o.angles[2], o.direction, o.up, o.status);
  return o;
}

// Looks the control up by id in the record of the current dialog, which must exist at the call; an
// id not found gives null.
QLineEdit* edit_of(int32_t widget) {
  DialogRecord* r = rtdlg_record(rotation_dialog_state.dialog);
  for (const EditRecord& e : r->edits)
    if (e.id == widget) return qobject_cast<QLineEdit*>(e.window.data());
  return nullptr;
}

void click(int32_t widget) { QTest::mouseClick(active_button(widget), Qt::LeftButton); }

void expect_near(const Mat3& a, const Mat3& b, double tolerance = 1e-12) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[r][c], b[r][c], tolerance) << r << "," << c;
}

class RotationDialog : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    fonts();
    // The state is a global that outlives a dialog, so without this reset one test's matrix,
    // increment and exists flag would carry into the next.
    rotation_dialog_state = RotationDialogState{};
  }
  // Runs the steps once the dialog is up (its OK button shown).
  static void once_shown(std::function<void()> steps) {
    when_ready([] { return active_button(101); }, [steps](QWidget*) { steps(); });
  }
  static int32_t trackball() { return rotation_dialog_state.trackball; }
  static void pointer(int32_t message, int32_t x, int32_t y) { rtdlg_gwindow_mouse(trackball(), message, x, y); }
  // The pixel of the trackball picture where the cube point (x, y) is drawn.
  static QColor pixel_at(double x, double y) {
    const RotationDialogState& s = rotation_dialog_state;
    return window_dc(trackball())->pixelColor(static_cast<int>(x * s.sx + s.ox), static_cast<int>(y * s.sy + s.oy));
  }
};

TEST_F(RotationDialog, ResetThenOkReturnsMinusOneAndCloses) {
  // The upper-left 3 x 3 part is a quarter turn about z. m[1] = 1 must arrive at matrix[1][0] and
  // m[4] = -1 at matrix[0][1], so a copy that did not transpose would fail.
  double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  set_rotation_dialog_matrix(m);
  EXPECT_EQ(rotation_dialog_state.matrix[0][1], -1.0);  // the transpose
  EXPECT_EQ(rotation_dialog_state.matrix[1][0], 1.0);
  once_shown([] {
    EXPECT_EQ(edit_of(104)->text(), "5.00");
    for (int32_t angle : {111, 112, 113}) {
      EXPECT_TRUE(edit_of(angle)->isReadOnly());
      EXPECT_EQ(edit_of(angle)->text(), "0");
    }
    for (int32_t turn = 105; turn <= 110; ++turn) EXPECT_EQ(auto_repeat_of_window(active_button(turn)), 100);
    EXPECT_EQ(auto_repeat_of_window(active_button(101)), 0);
    QWidget* ball = window_widget(trackball());
    EXPECT_EQ(ball->width(), ball->height());
    EXPECT_EQ(rotation_dialog_state.side, ball->width());
    // The 30 must not survive: after 103 and OK the stored increment is checked to be 5 degrees
    // again.
    edit_of(104)->setText("30");
    click(103);
    click(101);
  });
  const Outcome o = run();
  EXPECT_EQ(o.status, -1);
  EXPECT_FALSE(rotation_dialog_state.exists);
  EXPECT_TRUE(dialog_table.records.empty());
  EXPECT_TRUE(is_identity_matrix(rotation_dialog_state.matrix));
  EXPECT_DOUBLE_EQ(rotation_dialog_state.increment, 5 * 0.017453292519943295);
  EXPECT_NEAR(o.direction[2], 1.0, 1e-15);
  EXPECT_NEAR(o.up[1], 1.0, 1e-15);
}

TEST_F(RotationDialog, CloseAfterTurnsLeavesTheCallersView) {
  once_shown([] {
    click(106);
    click(108);
    click(102);
  });
  const Outcome o = run();
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.angles[0], 11);
  EXPECT_EQ(o.angles[2], 33);
  EXPECT_FALSE(rotation_dialog_state.exists);
  EXPECT_TRUE(dialog_table.records.empty());
}

TEST_F(RotationDialog, PlusThenMinusRestoresTheMatrixAndOkKeepsTheDialog) {
  Mat3 start;
  set_identity3(start);
  rotate_rows_z(start, 0.4);
  rotate_rows_x(start, -0.7);
  rotation_dialog_state.matrix = start;
  once_shown([] {
    // 106 and 105 undo each other, as do 110 and 109. The first pair is finished before the second
    // starts because turns about different axes do not commute.
    click(106);
    click(105);
    click(110);
    click(109);
    click(101);
  });
  const Outcome o = run();
  expect_near(rotation_dialog_state.matrix, start);
  EXPECT_EQ(o.status, 1);
  // The angles undo the matrix; direction and up are its columns.
  Mat3 back;
  // Rebuilt in the order z, y, x, the sequence matrix_to_angles takes apart; the same angles
  // applied in another order would in general give a different matrix.
  set_identity3(back);
  rotate_rows_z(back, o.angles[2]);
  rotate_rows_y(back, o.angles[1]);
  rotate_rows_x(back, o.angles[0]);
  expect_near(back, start);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(o.direction[k], start[k][2], 1e-12);
    EXPECT_NEAR(o.up[k], start[k][1], 1e-12);
  }
  // Kept hidden; the next call shows it again with its fields.
  EXPECT_TRUE(rotation_dialog_state.exists);
  ASSERT_NE(rtdlg_record(rotation_dialog_state.dialog), nullptr);
  EXPECT_FALSE(window_widget(rtdlg_window(rotation_dialog_state.dialog))->isVisible());
  // Closing with 102 also has to remove the dialog kept from the first run, so the table ends up
  // empty.
  once_shown([] { click(102); });
  EXPECT_EQ(run().status, 0);
  EXPECT_TRUE(dialog_table.records.empty());
}

TEST_F(RotationDialog, IncrementOutsideTheRangeIsRefusedWithTheMessage) {
  std::string message, caption;
  once_shown([&message, &caption] {
    edit_of(104)->setText("359.5");
    // Queued before 106 is clicked, because the click raises a modal box that would otherwise have
    // nothing to answer it.
    when_ready([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
               [&message, &caption](QWidget* w) {
                 auto* box = static_cast<QMessageBox*>(w);
                 message = box->text().toStdString();
                 caption = box->windowTitle().toStdString();
                 box->accept();
                 // After the refusal: -359 is taken.
                 edit_of(104)->setText("-359");
                 click(106);
                 click(101);
               });
    click(106);
  });
  const Outcome o = run();
  EXPECT_EQ(message, "Increment value out of range (-360, 360):");
  EXPECT_EQ(caption, "Vistrane");
  EXPECT_DOUBLE_EQ(rotation_dialog_state.increment, -359 * 0.017453292519943295);
  Mat3 expected;
  // One accepted click from the identity is expected, the refused one having turned nothing. -359
  // degrees ends where +1 degree does, so the result is near the identity but not equal to it, and
  // the status is 1.
  set_identity3(expected);
  rotate_rows_x(expected, -359 * 0.017453292519943295);
  expect_near(rotation_dialog_state.matrix, expected);
  EXPECT_EQ(o.status, 1);
}

TEST_F(RotationDialog, CubeShowsOnlyTheFacesTurnedTowardsTheViewer) {
  QColor top_letter, bottom_letter, turned_top, turned_bottom;
  once_shown([&] {
    // The identity: the T face alone (its stem drawn, the letters of the
    // bottom face, which lies behind it, not).
    top_letter = pixel_at(0, 0.1);
    bottom_letter = pixel_at(-0.3, 0);
    // Half a turn about x: the bottom face comes to the front.
    edit_of(104)->setText("90");
    click(106);
    click(106);
    // Two quarter turns take matrix[1][1] from 1 through 0 to -1, so the wait ends after the
    // second click, not between the two. The tolerance absorbs the rounding of the sine and
    // cosine.
    when_ready([] { return std::fabs(rotation_dialog_state.matrix[1][1] + 1) < 1e-9 ? active_button(101) : nullptr; },
               [&](QWidget*) {
                 turned_top = pixel_at(0, 0.1);
                 turned_bottom = pixel_at(-0.3, 0);
                 click(102);
               });
  });
  run();
  EXPECT_EQ(top_letter, QColor(Qt::black));
  EXPECT_EQ(bottom_letter, QColor(Qt::white));
  EXPECT_EQ(turned_bottom, QColor(Qt::black));
  EXPECT_EQ(turned_top, QColor(Qt::white));
}

TEST_F(RotationDialog, DragStartingOutsideTheCircleTurnsOnlyInsideIt) {
  Mat3 direct, from_outside;
  // Both passes make the same drag inside the circle; the second first presses at the corner (0,
  // 0) and moves outside it. Those extra moves must add no turn, so the two matrices have to
  // agree.
  for (bool outside : {false, true}) {
    rotation_dialog_state = RotationDialogState{};
    once_shown([outside] {
      // The trackball window is square, so centre_x serves for y as well.
      const int32_t c = rotation_dialog_state.centre_x;
      pointer(kLeftDown, outside ? 0 : c - 10, outside ? 0 : c - 12);
      if (outside) {
        pointer(kMouseMove, 1, 1);
        pointer(kMouseMove, 2, 3);
        pointer(kMouseMove, c - 10, c - 12);
      }
      // Staying on the same pixel must not turn the cube; the move that does is the next one, from
      // (c - 10, c - 12) to (c + 15, c + 5).
      pointer(kMouseMove, c - 10, c - 12);
      pointer(kMouseMove, c + 15, c + 5);
      pointer(kLeftUp, c + 15, c + 5);
      click(101);
    });
    const Outcome o = run();
    EXPECT_EQ(o.status, 1);
    (outside ? from_outside : direct) = rotation_dialog_state.matrix;
    // OK keeps the dialog built while the next pass resets the state that refers to it, so the
    // toolkit is shut down here and fonts() is called again as in SetUp.
    rtdlg_shutdown();
    fonts();
  }
  EXPECT_FALSE(is_identity_matrix(direct));
  expect_near(from_outside, direct);
}

TEST_F(RotationDialog, DragAlongAnAxisThroughTheCentreDoesNotTurn) {
  std::string angle;
  once_shown([&angle] {
    const int32_t c = rotation_dialog_state.centre_x;
    // One drag runs along the horizontal through the centre, a separate one along the vertical.
    // The identity check is exact, so even a turn the size of a rounding error would fail.
    pointer(kLeftDown, c - 20, c);
    pointer(kMouseMove, c - 20, c);
    pointer(kMouseMove, c + 10, c);
    pointer(kMouseMove, c + 25, c);
    pointer(kLeftUp, c + 25, c);
    pointer(kLeftDown, c, c - 20);
    pointer(kMouseMove, c, c - 20);
    pointer(kMouseMove, c, c + 20);
    pointer(kLeftUp, c, c + 20);
    click(101);
  });
  EXPECT_EQ(run().status, -1);
  EXPECT_TRUE(is_identity_matrix(rotation_dialog_state.matrix));
}

TEST(RotationMath, MatrixToAnglesUndoesTheRotationSequence) {
  // The angles about y stay within a quarter turn either way, where the sequence has a single
  // answer. The -2.0 about z goes beyond a quarter turn, so a result in the wrong quadrant would
  // show.
  for (const Vec3& a : {Vec3{0.3, 0.2, 0.1}, Vec3{-0.5, 0.4, 1.2}, Vec3{0.1, -0.7, -2.0}, Vec3{1.0, 0.5, 0.3}}) {
    Mat3 m;
    set_identity3(m);
    rotate_rows_z(m, a[2]);
    rotate_rows_y(m, a[1]);
    rotate_rows_x(m, a[0]);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(matrix_to_angles(m, x, y, z));
    EXPECT_NEAR(x, a[0], 1e-12);
    EXPECT_NEAR(y, a[1], 1e-12);
    EXPECT_NEAR(z, a[2], 1e-12);
  }
  // A degenerate matrix writes no angle.
  Mat3 zero{};
  // A zero matrix gives axes of no length, so n and then w are zero and the function returns
  // before its assignments.
  double x = 7, y = 8, z = 9;
  EXPECT_FALSE(matrix_to_angles(zero, x, y, z));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(z, 9);
  Vec3 v{0, 0, 0};
  EXPECT_EQ(vec_normalize(v), 0);
  EXPECT_EQ(rotation_dialog_text(7), "VW: Bad locale string.");
  EXPECT_EQ(rotation_dialog_text(4), "Rotated View");
}

}  // namespace
