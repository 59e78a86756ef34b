#pragma once
// The view window's input: the event ring (pointer buttons) and the key ring
// that the window procedures fill, the wait routines through which the engine
// takes them, and the handlers that the view and the frame share.
//
// Event codes: 0 release, 1 left, 2 middle (also Shift with left, or both
// buttons of a two-button mouse), 4 right or a command that arrived
// meanwhile, 5 an armed Ctrl+A; -1 none waiting (next_event only). Keys:
// characters 1..127; a function key as 255 followed by its code (F2 1 .. F5 4,
// F7 5 .. F10 8) plus 8 with Shift or 16 with Ctrl.
#include <cstdint>

// Virtual key codes the handlers take.
inline constexpr int32_t kVkShift = 16, kVkControl = 17, kVkMenu = 18;
inline constexpr int32_t kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36;
inline constexpr int32_t kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
inline constexpr int32_t kVkF1 = 112, kVkF10 = 121;
// Key flags of a wheel turn (the low word of its first parameter).
inline constexpr int32_t kMkLButton = 1, kMkRButton = 2, kMkShift = 4, kMkControl = 8, kMkMButton = 16;

inline constexpr int32_t kRingSize = 256;  // 255 entries wait at most
// The key code that announces a function key.
inline constexpr int32_t kFunctionKey = 255;

// Pointer and button state, the flags of the view's input and its refresh.
struct ViewInput {
  int32_t last_x = 0, last_y = 0;  // last pointer position, client pixels (y down)
  int32_t inside = 0;              // the pointer is over the view window
  int32_t left = 0, right = 0, chord = 0;
  int32_t selecting = 0;
  int32_t pan_mode = 0;
  int32_t ctrl_a_armed = 0, ctrl_a_hit = 0;
  int32_t key_modifier = 0;        // 8 Shift, 16 Ctrl
  int32_t wait_active = 0;         // an input wait runs (the XOR pen stays selected)
  int32_t countdown = 0;           // resize settle ticks left
  int32_t wheel_busy = 0, image_redraw_pending = 0, image_redraw_running = 0;
};
extern ViewInput view_input;

// The view's timer ids: the resize settle and the redraw after wheel zooms.
inline constexpr int32_t kResizeTimer = 1778, kWheelImageTimer = 3337;

namespace device_shorthand {
inline ViewInput& S = view_input;
}  // namespace device_shorthand

// ---- Engine entries (arguments by reference) -------------------------------------

// Takes the next event, waiting for one when none is queued and no key
// waits; 0 when a key ended the wait, 5 after an armed Ctrl+A.
void wait_event(int32_t& code);
// Waits for one message, handles it, then the next event or 0.
void wait_event_blocking(int32_t& code);
// Handles one waiting message, then looks at the queue: releases at its head
// are consumed together with a press that follows them, a press at its head
// is returned and left queued; 0 when nothing is left.
void poll_event(int32_t& code);
// As poll_event, without pumping window messages: only what is queued already.
void poll_queued_event(int32_t& code);
// The last pointer position in pixels of the current target (y up); outside
// is 1 when it lies beyond the target.
void read_pointer(double& x, double& y, int32_t& outside);
void flush_keys();
// flush_keys() then flush_buttons(), with one look at the clock for the pump.
void flush_keys_and_buttons();
// Takes the next key byte (0 when none); with "%" passed in every waiting
// key is taken and the last one returned.
void read_key(int32_t& character);
void set_selecting(int32_t& flag);
void arm_ctrl_a_break();

// ---- Rings (arguments by value) ---------------------------------------------------

// The next event code taken (-1 when empty; 4 without taking anything while a
// command interrupt is pending); its position becomes the last position.
int32_t next_event();
// The oldest event code without taking it; -1 when empty.
int32_t peek_event();
void push_event(int32_t code, int32_t x, int32_t y);
// Queues an event at the last pointer position.
void queue_event(int32_t code);
// Takes one key byte, sign-extended; 0 when empty.
int32_t next_key();
// The next key byte without taking it; 0 when empty.
int32_t key_waiting();
void push_key(int32_t key);
// Empties both rings, at most limit entries each; how many were dropped.
int32_t flush_input_rings(int32_t limit);
// Empties the event ring and forgets the buttons held: a new command starts
// with no click of before it (one made at rest, the strokes of a freehand
// sketch). Typed keys stay.
void drop_pointer_events();
// True when a right click (code 4) waits anywhere in the event ring: the
// events queued before it are dropped, so that it is the next one taken.
bool skip_to_right_click();
void pump_once();
// How many pointer events the input waits have set aside while recorded work
// runs (a resize settle, a repaint, a timer's work): clicks the running
// command has yet to read, made on the picture shown before that work.
int32_t pointer_events_held();

// ---- Handlers the view and the frame share (window procedure results) ----------------

int32_t on_modifier_key(int32_t key);
int32_t on_keyup(int32_t key);
int32_t on_syskey(int32_t key);
// A character typed repeat times; ctrl_held tells whether Ctrl is down.
int32_t on_char(int32_t character, int32_t repeat, int32_t ctrl_held);
// A wheel turn: key flags in the low word, the signed delta in the high word.
int32_t on_mouse_wheel(int32_t wparam, int32_t shift_held, int32_t alt_held);
int32_t on_nav_key(int32_t key, int32_t shift_held);
