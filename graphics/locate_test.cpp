/*
 * Tests of the locate loop, the calls around it and the keyboard pause, run against fake devices.
 * A test first queues pointer moves, clicks, keys and callbacks, then makes one blocking call that
 * plays them in order, so the script has to be complete, down to the event that ends the call,
 * before the call is made. Results are read from the returned code and point, from globals such as
 * XJPLST and crosshair_state, and from the call log of the fakes. State in the middle of a locate
 * can be seen from a then() callback, which stores it in locals for checking afterwards.
 */
#include "graphics/locate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "graphics/fakes/device_fakes.h"
#include "graphics/testing/locate_fixture.h"

namespace {

class Locate : public LocateTest {
 protected:
  // The paper-frame kind logs every figure drawn as "FAS_PAPER_AREA x y".
  static void log_figures() {
    int32_t paper = 78;
    SETFAS(paper);
  }
  static std::vector<std::string> figures() {
    std::vector<std::string> out;
    // rfind with position 0 matches at the start of the text alone, so this is a prefix test. The
    // prefix and its blank are 15 characters, which leaves "10 10" of "FAS_PAPER_AREA 10 10".
    for (const std::string& c : fake_locate_world().calls)
      if (c.rfind("FAS_PAPER_AREA", 0) == 0) out.push_back(c.substr(15));
    return out;
  }
  static int32_t locate(double& x, double& y, double& z) {
    // -1 is not a result code, so a locate that returned without setting the code would fail the
    // comparison.
    int32_t code = -1;
    VGTPOI(x, y, z, code);
    return code;
  }
  static int32_t locate() {
    double x = 0, y = 0, z = 0;
    return locate(x, y, z);
  }
};

TEST_F(Locate, AClickQueuedBeforeTheLocateIsTakenAtTheFirstPollWithoutWaiting) {
  point_now(20, 10);
  queue_event(1);
  int32_t waits = 0;
  then([&] {
    ++waits;
    queue_event(0);  // the release, waited for after the press was taken
  });
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(locate(x, y, z), 1);
  EXPECT_DOUBLE_EQ(x, 20.0);
  EXPECT_DOUBLE_EQ(y, 10.0);
  // The press was queued beforehand and needs no wait; the one wait counted is for the release. A
  // count of 2 would mean that the loop had waited before looking at the queue.
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(Locate, TheFigureIsRedrawnOncePerMoveOfMoreThanOnePixel) {
  log_figures();
  point_now(10, 10);
  move(11, 11);  // one pixel in x and y: no move
  move(13, 11);  // two in x: erased at the old pixel, drawn at the new
  move(13, 13);  // two in y
  click(1);
  EXPECT_EQ(locate(), 1);
  // Erasing logs the same text as drawing, so a place the figure visited shows up as a pair. 11 11
  // is absent because that move was one pixel on both axes.
  const std::vector<std::string> expected = {"10 10", "10 10", "13 11", "13 11", "13 13", "13 13"};
  EXPECT_EQ(figures(), expected) << "drawn at 10,10; moved twice; erased at the end";
  EXPECT_EQ(overruns_, 0);
}

TEST_F(Locate, APointerAtRestDrawsNothingMore) {
  log_figures();
  point_now(30, 20);
  // The pointer alternates between x = 30 and 31, so a loop that redrew on a one-pixel change
  // would log far more than two figures.
  for (int i = 0; i < 150; ++i) move(30 + i % 2, 20);  // jitter within one pixel
  click(1);
  EXPECT_EQ(locate(), 1);
  EXPECT_EQ(figures().size(), 2u) << "drawn once on arrival, erased once at the end";
}

TEST_F(Locate, EnterSpaceAnd10Or13OpenTheTypedCoordinatesPrefilledWithTheLastLocatedPoint) {
  for (int32_t k : {13, 10, 32}) {
    // The typed point 5, 6, 7 of the previous pass is now in XJPLST, and the fake has logged its
    // dialog call. Both are set afresh so that the prefill starts with 1.5 and the log holds one
    // call.
    XJPLST.XLOC = 1.5;
    XJPLST.YLOC = 2.0;
    XJPLST.ZLOC = 0.0;
    startup_hooks_fake = StartupHooksFake{};
    startup_hooks_fake.point[0] = 5.0;
    startup_hooks_fake.point[1] = 6.0;
    startup_hooks_fake.point[2] = 7.0;
    point_now(10, 10);
    key(k);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(locate(x, y, z), 1) << k;
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 6.0);
    EXPECT_EQ(z, 7.0);
    EXPECT_EQ(XJPLST.XLOC, 5.0) << "the typed point is the last located point";
    EXPECT_EQ(XJPLST.ZLOC, 7.0);
    // XLOC is already 5.0 here, so the text must have been composed from the old point before the
    // typed one was stored.
    EXPECT_EQ(XJPLST.text.ref().str().substr(0, 3), "1.5") << XJPLST.text.ref().str();
    EXPECT_EQ(startup_hooks_fake.calls, std::vector<std::string>{"enter_point_dialog"});
  }
}

TEST_F(Locate, ACancelledTypedEntryEndsWithCode4) {
  startup_hooks_fake.point_cancel = 1;
  XJPLST.XLOC = 3.0;
  key(13);
  EXPECT_EQ(locate(), 4);
  EXPECT_EQ(XJPLST.XLOC, 3.0);
}

TEST_F(Locate, ALetterNeitherEndsTheLocateNorMovesTheFixedPoint) {
  XJPLST.XLOC = 20.0;
  XJPLST.YLOC = 25.0;
  int32_t line = 1;
  CURACT(line);
  point_now(40, 30);
  key('a');
  // The fixed point is sampled after the letter and before the click. It should still be the last
  // located point 20, 25; had the letter moved it to the pointer, it would read 40, 30.
  int32_t fixed_x = -1, fixed_y = -1;
  then([&] {
    fixed_x = crosshair_state.fixed_x;
    fixed_y = crosshair_state.fixed_y;
  });
  click_at(1, 41, 33);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(locate(x, y, z), 1);
  EXPECT_EQ(fixed_x, 20);
  EXPECT_EQ(fixed_y, 25);
  EXPECT_EQ(x, 41.0);
  // A button leaves XJPLST alone under VGTPOI, unlike typed coordinates, which are stored there.
  // VGTPO0 stores a button's point as well.
  EXPECT_EQ(XJPLST.XLOC, 20.0) << "VGTPOI leaves the last located point";
  int32_t none = 0;
  CURACT(none);
}

TEST_F(Locate, EscOrExclamationCancelUnlessZoomOrPanLocates) {
  for (int32_t k : {27, 33}) {
    key(k);
    EXPECT_EQ(locate(), 4) << k;
  }
  zoom_pan_locating = 1;
  key(27);
  key('!');
  key('q');
  click(2);
  EXPECT_EQ(locate(), 2) << "the keys were refused; the button ended the locate";
  EXPECT_EQ(overruns_, 0);
}

TEST_F(Locate, AClickOutsideTheViewLocatesAgainUnlessItIsTheRightButton) {
  fake_device_world().status_messages.clear();
  point_now(30, 20);
  click_at(1, 30, 60);  // above the view
  click_at(2, -5, 20);
  click_at(1, 12, 14);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(locate(x, y, z), 1);
  // 12 is the x of the third click, so neither of the two outside points got through as a result.
  EXPECT_EQ(x, 12.0);
  int32_t outside = 0;
  for (const std::string& m : fake_device_world().status_messages)
    outside += m.find("Cursor outside Viewport") != std::string::npos;
  EXPECT_EQ(outside, 2);
  click_at(4, 30, 60);
  EXPECT_EQ(locate(), 4);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(Locate, CtrlABreaksWithCode5) {
  then([] {
    arm_ctrl_a_break();
    view_input.ctrl_a_hit = 1;
  });
  EXPECT_EQ(locate(), 5);
}

TEST_F(Locate, VGTPO0KeepsTheResultAsTheLastLocatedPoint) {
  click_at(1, 8, 9);
  double x = 0, y = 0, z = 0;
  int32_t code = 0, shape = 0;
  VGTPO0(x, y, z, code, shape);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(XJPLST.XLOC, 8.0);
  EXPECT_EQ(XJPLST.YLOC, 9.0);
}

TEST_F(Locate, SetcurWithTheViewSentinelMovesOnlyTheCrossHair) {
  XJPLST.XLOC = 1.0;
  double x = 12.0, y = 14.0, z = -1.0e19;
  SETCUR(x, y, z);
  EXPECT_EQ(XJPLST.XLOC, 1.0);
  EXPECT_EQ(crosshair_state.fixed_x, 12);
  EXPECT_EQ(crosshair_state.fixed_y, 14);
  z = 0.0;
  x = 5.0;
  SETCUR(x, y, z);
  EXPECT_EQ(XJPLST.XLOC, 5.0);
  EXPECT_EQ(crosshair_state.fixed_x, 5);
  int32_t far = 32001, near = 3;
  SETCUI(far, near);
  // The pixel is recorded although the cross-hair does not follow it. RSETCU later works from this
  // record, without the device limit, and so reaches 32001.
  EXPECT_EQ(XJCMG.IXCUR, 32001);
  EXPECT_EQ(crosshair_state.fixed_x, 5) << "beyond the device pixels the cross-hair stays";
  RSETCU();
  EXPECT_EQ(crosshair_state.fixed_x, 32001);
}

TEST_F(Locate, SetmapDoublesTheArcFactorOnceAndRestoresIt) {
  double x = 1, y = 2, z = 0, none = -1.0e19;
  int32_t on = 1, off = 0;
  SETMAP(on, x, y, z);
  // A second start must find the factor already doubled: it stays 1 * 2 = 2, not 4, and the saved
  // value stays 1. Saving again would make the stop restore 2.
  SETMAP(on, x, y, z);
  EXPECT_EQ(fake_locate_world().coarseness, 2.0);
  EXPECT_EQ(saved_arc_coarseness(), 1.0);
  EXPECT_EQ(XJCMG.IMAPON, 1);
  EXPECT_EQ(XJCMG.XBASE, 1.0);
  double a = 3, b = 4;
  int32_t move = 1, draw = 2;
  PXFIL1(move, a, b, z);
  PXFIL1(draw, b, a, z);
  PCFLUSH();
  SETMAP(off, x, y, z);
  EXPECT_EQ(fake_locate_world().coarseness, 1.0);
  EXPECT_EQ(saved_arc_coarseness(), 0.0);
  EXPECT_EQ(drag_capture().count, -99);
  EXPECT_EQ(XJCMG.IMAPON, 0);
  // -1.0e19 lies below the -1.0e18 limit, so this start brings back the two captured points. It
  // does not double the arc factor, which is why the stop after it has nothing to restore.
  SETMAP(on, none, none, none);
  EXPECT_EQ(drag_capture().count, 8) << "the last capture comes back without a base point";
  EXPECT_EQ(fake_locate_world().coarseness, 1.0);
  SETMAP(off, none, none, none);
  EXPECT_EQ(drag_capture().count, -99);
}

TEST_F(Locate, ThePanLocateEndsOnAButtonAndTheNextDragStartsThere) {
  pan_drag.on = 1;
  pan_drag.anchor_x = 10;
  pan_drag.anchor_y = 10;
  fake_device_world().status_messages.clear();
  point_now(10, 10);
  move(20, 5);
  int32_t shifted_x = 0, shifted_y = 0;
  // The shift has to be read while the drag runs, since the end of the locate sets it back to 0.
  then([&] {
    shifted_x = pan_drag.last_dx;
    shifted_y = pan_drag.last_dy;
  });
  click_at(1, 30, 60);  // outside: said so, and located again
  click_at(1, 25, 12);
  int32_t code = 0;
  double x = 0, y = 0, z = 0;
  GCURSZ_PAN(code, x, y, z);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(x, 25.0);
  EXPECT_EQ(shifted_x, 10) << "the picture followed the drag";
  // The y shift counts the other way from the x shift: x gives 20 - 10 = 10, while y gives 10 - 5
  // = 5.
  EXPECT_EQ(shifted_y, 5);
  EXPECT_EQ(pan_drag.anchor_x, 25);
  EXPECT_EQ(pan_drag.anchor_y, 12);
  EXPECT_EQ(pan_drag.last_dx, 0);
  int32_t outside = 0;
  for (const std::string& m : fake_device_world().status_messages)
    outside += m.find("Cursor outside Viewport") != std::string::npos;
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(Locate, TheChoiceDialogGetsItsArgumentsUnchanged) {
  int32_t choice = 9, first = 2222, count = 16, status = 0, title = 2221;
  MENLOC(choice, first, count, status, title);
  EXPECT_EQ(fake_locate_world().calls, std::vector<std::string>{"choice 2222 16 2221"});
  // choice and status are outputs: the 9 and 0 passed in are overwritten, while first, count and
  // title reach the dialog in that order.
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(status, 4);
}

class KeyPause : public LocateTest {
 protected:
  // The three characters carry no terminating NUL, so the length is given explicitly.
  static std::string buffer() { return std::string(key_pause_buffer.text, 3); }
};

TEST_F(KeyPause, WithoutKeysAnImmediatePauseReturnsAtOnce) {
  // The code passed in selects the kind of pause: -1 takes what is already queued and returns, 0
  // waits for input.
  int32_t code = -1, done = 0;
  PAUSPK(code, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(KeyPause, AWaitingPauseTakesTheNextButton) {
  then([] { queue_event(2); });
  int32_t code = 0, done = 0;
  PAUSPK(code, done);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(code, 2);
  done = 1;
  // Clearing the code makes a second write visible; with done set on entry the pause must return
  // without waiting for a button.
  code = 0;
  PAUSPK(code, done);  // done already: nothing
  EXPECT_EQ(code, 0);
}

TEST_F(KeyPause, TwoDigitsEndThePauseWithCode9) {
  push_key('0');
  push_key('5');
  int32_t code = -1, done = 0;
  PAUSPK(code, done);
  EXPECT_EQ(code, 9);
  EXPECT_EQ(done, 1);
  // The second digit ends the pause without Enter, and the digits stay in the buffer for the
  // caller to read.
  EXPECT_EQ(buffer().substr(0, 2), "05");
}

TEST_F(KeyPause, DollarDropsTheTypedCharacters) {
  push_key('0');
  push_key('$');
  int32_t code = -1, done = 0;
  PAUSPK(code, done);
  // With the queue empty after the dollar, the immediate pause returns unfinished.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(key_pause_buffer.count, 0);
}

TEST_F(KeyPause, ALetterBeepsAndIsDroppedAndFunctionKeysZoomThePage) {
  push_key('x');
  // 255 is the function-key escape and the next key belongs to it, so 255 and 33 together are one
  // keystroke that ends the pause.
  push_key(255);
  push_key(33);
  int32_t code = -1, done = 0;
  PAUSPK(code, done);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(key_pause_buffer.count, 0);
  EXPECT_EQ(fake_locate_world().calls, std::vector<std::string>{"ZOOM_PAGE 1"});
}

TEST_F(Locate, APendingBackgroundUpdateWaitsForAQuietSecond) {
  CHECK_BMP_UPDATE();
  EXPECT_TRUE(fake_locate_world().calls.empty()) << "nothing pending: nothing done";

  background_update_pending() = 1;
  zoom_running() = 1;
  QObject receiver;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  // sendEvent delivers before it returns, so the message has been seen by the time of the check
  // and no event loop has to run.
  QCoreApplication::sendEvent(&receiver, &key);
  CHECK_BMP_UPDATE();
  EXPECT_TRUE(fake_locate_world().calls.empty()) << "a waiting message leaves the update pending";
  EXPECT_EQ(background_update_pending(), 1);

  // No message has arrived since the last check, so the one that held the update back does not
  // count twice. This call redraws once and clears both flags.
  CHECK_BMP_UPDATE();
  EXPECT_EQ(fake_locate_world().calls, std::vector<std::string>{"DRAW_BG_MAP_FG 0"});
  EXPECT_EQ(background_update_pending(), 0);
  EXPECT_EQ(zoom_running(), 0);
}

}  // namespace
