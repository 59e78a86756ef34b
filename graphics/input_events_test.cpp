/*
 * Drives the handlers for keys, mouse buttons, wheel and timers, then reads the two rings or the
 * fake's log of calls to see what came of it. Characters and buttons end up in the rings at once,
 * while wheel turns and navigation keys are only recorded until serve_view_requests runs them. The
 * rings and view_input are globals shared by all the tests, so the fixture empties and resets them
 * on both sides of each one.
 */
#include "graphics/input_events.h"

#include <string>
#include <vector>

#include "graphics/cursors.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/testing/device_fixture.h"
#include "graphics/view_window.h"

namespace {

// The helpers keys and events take what they return, so a second call sees only what was queued
// since the first.
class ViewInputTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    fake_input_world() = FakeInputWorld{};
    view_input = ViewInput{};
    // A ring holds 255 entries at most, so a limit of kRingSize empties both in one call.
    flush_input_rings(kRingSize);
  }
  void TearDown() override {
    flush_input_rings(kRingSize);
    // Requests a test recorded but did not serve run here, while the device still stands, so that
    // none turns up in the next test's log.
    serve_view_requests();
    view_input = ViewInput{};
    DeviceTest::TearDown();
  }
  // The loop can stop at 0 because push_key refuses a key whose low byte is 0. Bytes come out
  // sign-extended, so 255 reads as -1.
  static std::vector<int32_t> keys() {
    std::vector<int32_t> out;
    while (int32_t k = next_key()) out.push_back(k);
    return out;
  }
  // No command interrupt may be pending here: next_event would then give 4 each time without
  // taking anything, and the loop would not reach -1.
  static std::vector<int32_t> events() {
    std::vector<int32_t> out;
    for (int32_t c = next_event(); c != -1; c = next_event()) out.push_back(c);
    return out;
  }
  static std::vector<std::string>& calls() { return fake_input_world().calls; }
};

TEST_F(ViewInputTest, TheKeyRingKeepsTheFirst255AndDropsHighCharacters) {
  // Of the 300 only 255 fit: one of the 256 slots stays free, since equal read and write indices
  // mean an empty ring.
  on_char('x', 300, 0);
  on_char(200, 1, 0);
  EXPECT_EQ(keys().size(), 255u);
  // Sent again now that the ring is empty, since a full ring alone would have dropped it the first
  // time.
  on_char(200, 1, 0);
  on_char(0, 1, 0);
  on_char('a', 2, 0);
  EXPECT_EQ(keys(), (std::vector<int32_t>{'a', 'a'}));
}

TEST_F(ViewInputTest, FunctionKeysCarryTheModifier) {
  // The expected bytes are the 255 announcing a function key, read back as -1, and then its code
  // plus the modifier: Shift+F3 is 2 + 8 = 10, Ctrl+F10 is 8 + 16 = 24.
  struct Case {
    int32_t modifier_key, key;
    std::vector<int32_t> bytes;
  } cases[] = {
      {kVkShift, kVkF1 + 2, {-1, 10}},  // Shift+F3
      {kVkControl, kVkF10, {-1, 24}},   // Ctrl+F10
      {0, kVkF1 + 1, {-1, 1}},          // F2
      {0, kVkF1 + 6, {-1, 5}},          // F7
      {0, kVkF1 + 5, {}},               // F6 gives none
  };
  for (const Case& c : cases) {
    if (c.modifier_key) on_modifier_key(c.modifier_key);
    on_keyup(c.key);
    EXPECT_EQ(keys(), c.bytes) << c.key;
    // Without this release the Ctrl of the second case would still count for the plain F2 after it
    // and give 17 instead of 1.
    if (c.modifier_key) on_keyup(c.modifier_key);
  }
  EXPECT_EQ(view_input.key_modifier, 0);
  // Alt's release clears a modifier too; the main loop clears it between commands.
  on_modifier_key(kVkControl);
  on_syskey(kVkMenu);
  EXPECT_EQ(view_input.key_modifier, 0);
}

TEST_F(ViewInputTest, AnArmedCtrlABreakEndsTheWaitWithFive) {
  on_char(1, 1, 1);  // not armed: an ordinary character
  EXPECT_EQ(next_key(), 1);
  arm_ctrl_a_break();
  on_char(1, 1, 1);
  EXPECT_EQ(key_waiting(), 0);
  int32_t code = -1;
  // Both rings are empty, but the hit flag makes the wait ready. next_event gives -1, which finish
  // turns into 0 and then, seeing the flag, into 5.
  wait_event(code);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(view_input.ctrl_a_armed, 0);
}

TEST_F(ViewInputTest, ACommandInterruptReadsAsARightClickWithoutTakingAnything) {
  push_event(1, 5, 5);
  fake_input_world().command_interrupt = 1;
  EXPECT_EQ(next_event(), 4);
  int32_t code = -1;
  wait_event(code);
  EXPECT_EQ(code, 4);
  // With the interrupt gone the press queued at the start comes out, so neither read above took
  // it.
  fake_input_world().command_interrupt = 0;
  EXPECT_EQ(next_event(), 1);
}

TEST_F(ViewInputTest, PollConsumesReleasesAndThePressAfterThemButLeavesAPressAtTheHead) {
  int32_t code = -1;
  poll_event(code);
  EXPECT_EQ(code, 0);  // nothing queued
  push_event(1, 0, 0);
  poll_event(code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(peek_event(), 1);
  flush_input_rings(kRingSize);
  // Traced through the poll: the peek sees 0, so next_event takes the first release, the second
  // and then the 4, which ends the loop. The last release stays queued.
  push_event(0, 0, 0);
  push_event(0, 0, 0);
  push_event(4, 0, 0);
  push_event(0, 0, 0);
  poll_event(code);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(events(), std::vector<int32_t>{0});
}

TEST_F(ViewInputTest, TheEventRingHolds255AndFlushButtonsKeepsTheNewest) {
  // Events from number 255 on carry code 2, so that a late one overwriting an early one would show
  // in the codes read back.
  for (int32_t i = 0; i < 300; ++i) push_event(i < 255 ? 1 : 2, i, 0);
  EXPECT_EQ(events(), std::vector<int32_t>(255, 1));
  push_event(1, 1, 1);
  push_event(2, 2, 2);
  push_event(4, 7, 9);
  // Nonzero button state, so that the zeros below show the flush cleared it.
  view_input.left = view_input.chord = 5;
  flush_buttons();
  EXPECT_EQ(view_input.left, 0);
  EXPECT_EQ(view_input.chord, 0);
  EXPECT_EQ(next_event(), 4);
  EXPECT_EQ(view_input.last_x, 7);  // taking an event makes its position the last one
  EXPECT_EQ(next_event(), -1);
}

TEST_F(ViewInputTest, FlushButtonsKeepsTheNewestClickWhole) {
  // Two events stay when the newest is a release with a press right before it, otherwise one. For
  // 4, 0, 1, 0 that keeps 1, 0; for 2, 0, 0 the entry before the newest is itself a release, so a
  // single 0 stays.
  struct Case {
    std::vector<int32_t> queued, kept;
  } cases[] = {
      {{1, 0}, {1, 0}},        // a left click of a two-button mouse arrives whole
      {{4, 0}, {4, 0}},        // so does a right click
      {{4, 0, 1, 0}, {1, 0}},  // only the newest click
      {{1, 2, 4}, {4}},        // presses: only the newest
      {{2, 0, 0}, {0}},        // a release after a release stays alone
      {{1}, {1}},
      {{}, {}},
  };
  // The buttons' flush alone, and the keys' and buttons' flushes in one,
  // which drops the keys typed as well.
  for (const bool with_keys : {false, true}) {
    SCOPED_TRACE(with_keys ? "keys and buttons" : "buttons");
    // Half the ring first, so that the kept click straddles its end.
    for (int32_t i = 0; i < kRingSize / 2 + 1; ++i) push_event(1, 0, 0);
    // Emptying moves the read index up to the write index instead of setting both to 0, so the
    // first case starts where these pushes ended.
    flush_input_rings(kRingSize);
    for (const Case& c : cases) {
      for (int32_t code : c.queued) push_event(code, 0, 0);
      // A typed key goes in with every case, because flush_buttons must leave the key ring alone.
      on_char('k', 1, 0);
      if (with_keys)
        flush_keys_and_buttons();
      else
        flush_buttons();
      EXPECT_EQ(events(), c.kept) << testing::PrintToString(c.queued);
      EXPECT_EQ(keys(), with_keys ? std::vector<int32_t>{} : std::vector<int32_t>{'k'});
    }
  }
}

TEST_F(ViewInputTest, ReadPointerTurnsClientPixelsIntoTargetPixels) {
  view_input.last_x = 10;
  view_input.last_y = 8;
  double x = 0, y = 0;
  int32_t outside = -1;
  read_pointer(x, y, outside);
  EXPECT_EQ(x, 10.0);
  // Client y runs down and target y runs up, so y is measured from the target's lower edge, which
  // lies at 48 here.
  EXPECT_EQ(y, 48.0 - 8.0);
  EXPECT_EQ(outside, 0);
  // 48 - 60 = -12 falls below the target, which sets outside.
  view_input.last_y = 60;
  read_pointer(x, y, outside);
  EXPECT_EQ(outside, 1);
}

TEST_F(ViewInputTest, ReadKeyWithPercentTakesAllAndReturnsTheLast) {
  on_char('a', 1, 0);
  on_char('b', 1, 0);
  on_char('c', 1, 0);
  int32_t ch = 0;
  read_key(ch);
  EXPECT_EQ(ch, 'a');
  // The first read took only the a; with the percent sign b and c are both taken and the c
  // returned, which leaves nothing for the last read.
  ch = '%';
  read_key(ch);
  EXPECT_EQ(ch, 'c');
  ch = 0;
  read_key(ch);
  EXPECT_EQ(ch, 0);
}

TEST_F(ViewInputTest, ButtonsOfAnOrdinaryAndATwoButtonMouse) {
  // Buttons are numbered 1 left, 2 middle and 3 right, unlike the event codes, where right is 4.
  struct Step {
    int32_t button, down, shift;
  };
  // With two_button set a lone press queues nothing yet, and its release queues press and release
  // together. Both buttons down read as the middle one, code 2.
  struct Case {
    const char* name;
    int32_t two_button;
    std::vector<Step> steps;
    std::vector<int32_t> codes;
  } cases[] = {
      {"left click", 0, {{1, 1, 0}, {1, 0, 0}}, {1, 0}},
      {"right click", 0, {{3, 1, 0}, {3, 0, 0}}, {4, 0}},
      {"middle click", 0, {{2, 1, 0}, {2, 0, 0}}, {2, 0}},
      {"shift left", 0, {{1, 1, 1}, {1, 0, 1}}, {2, 0}},
      {"lone left, two buttons", 1, {{1, 1, 0}}, {}},
      {"lone left released", 1, {{1, 1, 0}, {1, 0, 0}}, {1, 0}},
      {"lone right released", 1, {{3, 1, 0}, {3, 0, 0}}, {4, 0}},
      {"both buttons", 1, {{1, 1, 0}, {3, 1, 0}, {1, 0, 0}, {3, 0, 0}}, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    graphics_device.two_button_mouse = c.two_button;
    // The lone left case ends with its button still down, which would otherwise carry over into
    // the next case.
    view_input = ViewInput{};
    for (const Step& s : c.steps) view_mouse_button(s.button, s.down, 3, 4, s.shift);
    EXPECT_EQ(events(), c.codes) << c.name;
  }
  // The last case leaves this at 1.
  graphics_device.two_button_mouse = 0;
}

TEST_F(ViewInputTest, WheelTurnsZoomOrPanAsTheKeyFlagsSay) {
  struct Case {
    int32_t flags, delta, shift, alt;
    const char* call;
  } cases[] = {
      {0, 120, 0, 0, "zoompan 2 0"},
      {0, -120, 0, 0, "zoompan 3 0"},
      {kMkControl, 120, 0, 1, "zoompan 2 1"},           // Ctrl with Alt: zoom about the centre
      {kMkControl, 120, 0, 0, "zoompan 12 0"},          // Ctrl on a wheel mouse: horizontal pan
      {kMkShift, 120, 1, 0, "zoompan 14 0"},
      {kMkShift, -120, 1, 0, "zoompan 13 0"},
      {kMkLButton, 120, 0, 0, "zoompan 14 0"},
      {kMkRButton, -120, 0, 0, "zoompan 11 0"},
      {kMkRButton | kMkShift, 120, 1, 0, "zoompan 14 0"},  // Shift held wins
  };
  graphics_device.wheel_present = 1;
  for (const Case& c : cases) {
    calls().clear();
    // The mask keeps the sign bits of a negative delta within 16 bits: -120 becomes 0xff88 in the
    // high word, and the flags stay in the low word.
    on_mouse_wheel(c.flags | ((c.delta & 0xffff) << 16), c.shift, c.alt);
    EXPECT_TRUE(calls().empty());  // only recorded
    serve_view_requests();
    EXPECT_EQ(calls(), std::vector<std::string>{c.call}) << c.flags << " " << c.delta;
  }
}

TEST_F(ViewInputTest, TheImageTimerRunsOnlyWithAnImageDisplayMode) {
  on_mouse_wheel(120 << 16, 0, 0);
  serve_view_requests();
  EXPECT_EQ(view_input.image_redraw_pending, 0);
  // With these two set a wheel turn also asks for the images to be redrawn later; the turn above,
  // without them, left nothing pending.
  fake_input_world().display_mode = 4;
  fake_input_world().base_bitmap = 1;
  calls().clear();
  on_mouse_wheel(120 << 16, 0, 0);
  on_mouse_wheel(120 << 16, 0, 0);
  serve_view_requests();
  // Both turns zoom, but the timer is started once, after the first zoom, and one tick then serves
  // for both.
  EXPECT_EQ(calls(), (std::vector<std::string>{"zoompan 2 0", "timer 3337 1500", "zoompan 2 0"}));
  calls().clear();
  view_timer_tick(2, 3337);
  EXPECT_EQ(calls(), (std::vector<std::string>{"kill 3337", "DRAW_IMAGES"}));
  EXPECT_EQ(view_input.image_redraw_pending, 0);
  // Ignored while selecting.
  calls().clear();
  int32_t on = 1;
  set_selecting(on);
  on_mouse_wheel(120 << 16, 0, 0);
  on_nav_key(kVkHome, 0);
  serve_view_requests();
  EXPECT_TRUE(calls().empty());
  on = 0;
  set_selecting(on);
}

TEST_F(ViewInputTest, NavigationKeysGiveTheirCodes) {
  // Shift changes only the four vertical keys, a PDF document only Home, End, Left and Right. The
  // 1 logged after each code sets a key apart from a plain wheel turn, which logs 0.
  struct Case {
    int32_t key, plain, shift, pdf;
  } cases[] = {
      {kVkHome, 5, 5, 55}, {kVkEnd, 6, 6, 56},    {kVkPrior, 7, 9, 7}, {kVkNext, 8, 10, 8},
      {kVkLeft, 12, 12, 57}, {kVkRight, 11, 11, 58}, {kVkUp, 14, 2, 14}, {kVkDown, 13, 3, 13},
  };
  for (const Case& c : cases) {
    for (int32_t variant = 0; variant < 3; ++variant) {
      fake_input_world().pdf_document = variant == 2;
      calls().clear();
      on_nav_key(c.key, variant == 1);
      serve_view_requests();
      const int32_t code = variant == 0 ? c.plain : variant == 1 ? c.shift : c.pdf;
      EXPECT_EQ(calls(), std::vector<std::string>{"zoompan " + std::to_string(code) + " 1"}) << c.key;
    }
  }
}

TEST_F(ViewInputTest, RepeatedResizesSettleInOneRelayout) {
  graphics_device.paint_enabled = 1;
  for (int32_t i = 0; i < 3; ++i) {
    view_resized(80 + i, 60);
    view_timer_tick(2, 1778);
    view_timer_tick(2, 1778);
  }
  EXPECT_EQ(fake_input_world().pick_abort, 1);
  // The last size, 80 + 2, is stored as soon as the resize arrives; the viewport's width is looked
  // at only after the settling ticks.
  EXPECT_EQ(graphics_device.view_width, 82);
  int32_t kills = 0;
  for (int32_t tick = 0; tick < 6; ++tick) {
    view_timer_tick(2, 1778);
    // The log is not cleared before the first round, so a timer stopped too early, between the
    // resizes, would be counted here as well.
    for (const std::string& c : calls()) kills += c == "kill 1778";
    calls().clear();
  }
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(viewport_table[1].width, 82);
  // Other timers go to the start-up handler.
  view_timer_tick(2, 3335);
  EXPECT_EQ(calls(), std::vector<std::string>{"startup timer 2 3335 0"});
}

}  // namespace
