// The generic entity pick: locate a position, count what lies near it, ask
// the per-kind pickers in turn and flash each candidate for the user's answer.
#include "inquiry/entity_pick.h"

#include <algorithm>
#include <cstdlib>

#include "database/entity_ids.h"
#include "database/pen_colours.h"
#include "geometry/hsec_clock.h"
#include "graphics/blink_waits.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "inquiry/pick_candidates.h"
#include "inquiry/upcalls.h"
#include "views/upcalls.h"

namespace {

constexpr int32_t kSelectEntity = 1214;
constexpr int32_t kLineSelected = 1207, kCircleSelected = 1208, kCurveSelected = 1209, kSymbolSelected = 1210,
                  kSurfaceSelected = 1211;
constexpr int32_t kAcceptOrReject = 1193;
constexpr int32_t kAllSymbolKinds = 15;
constexpr int32_t kLeaveQaNumbers = 1000;
constexpr int32_t kLineCount = -8, kCircleCount = -9, kCurveCount = 997, kSymbolCount = 99, kSurfaceCount = 99;

// The blink's half-period in hundredths of a second.
constexpr int32_t kHalfPeriod = 34;
constexpr int32_t kHighlightPen = -2, kHighlightOn = -2, kHighlightOff = 0;
constexpr int32_t kViewTarget = 1, kOffscreenTarget = 10, kOverlayTarget = 100;
constexpr int32_t kOrCopy = 7, kXorCopy = 6;
// The plane drawer's modes: its highlight form, and its normal form on a
// display deeper than 8 bits (the overlay is not repeated).
constexpr int32_t kPlaneFlash = -1000, kPlaneDeepRedraw = -1001;

bool deep_display() { return get_colour_bits() > 8; }

void select_target(int32_t code) {
  int32_t c = code;
  SELVP(c);
}

void clear_overlay() {
  select_target(kOffscreenTarget);
  int32_t overlay = kOverlayTarget;
  CLRVP(overlay);
}

void highlight(int32_t mode) {
  int32_t m = mode;
  COLOUR(m);
}

void highlight_pen(int32_t rgb) {
  int32_t pen = kHighlightPen, colour = rgb;
  set_palette_pen(pen, colour);
}

void map_overlay(int32_t op) {
  int32_t o = op;
  MAPALL(o);
}

void clear_pick_abort() {
  int32_t off = 0;
  set_pick_abort(off);
}

// Draws the entity of the id with its kind's drawer.
void draw_entity(int32_t id, int32_t plane_mode) {
  int32_t zero = 0;
  if (id > kPlaneIdBase) {
    int32_t n = id - kPlaneIdBase, mode = plane_mode;
    XJWP1(n, zero, mode, zero, zero);
  } else if (id > kSymbolIdBase) {
    int32_t n = id - kSymbolIdBase, stop = 0;
    XJWS1(n, zero, stop);
  } else if (id > kCircleIdBase) {
    int32_t n = id - kCircleIdBase;
    XJWCA(n);
  } else if (id > kCurveIdBase) {
    int32_t n = id - kCurveIdBase, stop = 0;
    XJWC1(n, zero, stop);
  } else {
    int32_t n = id;
    XJWL1(n);
  }
}

// One half-period of waiting for the answer: true with key set when a
// button was pressed or a menu command arrived. Each pass looks at the
// input, then waits for the next message at most until the period ends.
bool answer_within(int32_t period, int32_t& key) {
  int32_t t0 = 0;
  clock_hsec(t0);
  for (;;) {
    if (get_pick_abort() == 1) {
      key = 4;
      return true;
    }
    int32_t polled = 0;
    poll_event(polled);
    if (polled != 0) {
      int32_t taken = 0;
      wait_event(taken);
      key = taken != 0 ? taken : polled;
      return true;
    }
    int32_t t = 0;
    clock_hsec(t);
    const int32_t elapsed = clock_hsec_diff(t0, t);
    if (elapsed >= period) return false;
    int32_t left = period - elapsed;
    wait_message_within(left);
  }
}

}  // namespace

void GETPUK(int32_t& key) {
  key = 0;
  const bool deep = deep_display();
  for (;;) {
    // On: the overlay laid over the view, or the highlight entry off.
    if (deep)
      map_overlay(kOrCopy);
    else
      highlight_pen(kBlack);
    const bool done = answer_within(kHalfPeriod, key);
    if (deep)
      map_overlay(kXorCopy);
    else
      highlight_pen(kWhite);
    if (done || answer_within(kHalfPeriod, key)) break;
  }
  PUCK0();
}

void FLASH_ENT(int32_t* ids, int32_t& dim, int32_t& first, int32_t& last, int32_t& key) {
  clear_pick_abort();
  key = 1;
  const bool deep = deep_display();
  const int32_t from = std::max(first, 1), to = std::min(last, dim);
  select_target(kViewTarget);
  highlight(kHighlightOn);
  highlight_pen(kWhite);
  // On a deep display the entities go into the cleared overlay and reach the
  // view only through the blink's copies.
  if (deep) clear_overlay();
  for (int32_t i = from; i <= to; ++i) draw_entity(ids[i - 1], kPlaneFlash);
  show_message(kAcceptOrReject);
  GETPUK(key);
  select_target(kViewTarget);
  highlight(kHighlightOff);
  if (deep) {
    clear_overlay();
    select_target(kViewTarget);
  }
  for (int32_t i = from; i <= to; ++i) draw_entity(ids[i - 1], deep ? kPlaneDeepRedraw : kPlaneFlash);
  clear_pick_abort();
}

void CHECK_NUM_ENT(int32_t& symflag, double& x, double& y, double& z, int32_t& count) {
  count = 0;
  int32_t found = 0, cancel = 0;
  int32_t mode = kLineCount;
  GGETLN(x, y, z, found, mode, cancel);
  count += found;
  if (count < 2) {
    mode = kCurveCount;
    found = 0;
    CURSL0(found, x, y, z, mode, cancel);
    count += std::abs(found);
  }
  if (count < 2) {
    // The circle picker moves a point onto the circle it picks: it gets a copy.
    double cx = x, cy = y, cz = z;
    mode = kCircleCount;
    found = 0;
    CIRSL1(found, mode, cx, cy, cz, cancel);
    count += std::abs(found);
  }
  if (count < 2) {
    int32_t kinds = kAllSymbolKinds, total = 0;
    mode = symflag + kSymbolCount;
    found = 0;
    SYMSL1(found, x, y, z, kinds, mode, total, cancel);
    count += std::abs(found);
  }
  if (count < 2) {
    mode = kSurfaceCount;
    found = 0;
    PLASEL(found, x, y, z, mode, cancel);
    count += std::abs(found);
  }
}

void SENTI1(int32_t& key, int32_t& symflag, int32_t& kind, int32_t& entity, double& x, double& y, double& z) {
  kind = 0;
  entity = 0;
  for (;;) {
    show_message(kSelectEntity);
    VGTPOI(x, y, z, key);
    if (key > 2) return;
    int32_t count = 0;
    CHECK_NUM_ENT(symflag, x, y, z, count);
    const int32_t pick = count < 2 ? kPickLone : kConfirmEach;
    int32_t cancel = 0, mode = pick;
    entity = 0;
    GGETLN(x, y, z, entity, mode, cancel);
    if (cancel == 1) return;
    if (entity != 0) {
      kind = kLine;
      show_message(kLineSelected);
      return;
    }
    // The circle picker takes its mode in key and leaves the last answer there.
    key = pick;
    CIRSL1(entity, key, x, y, z, cancel);
    if (cancel == 1) return;
    if (entity != 0) {
      kind = kCircle;
      show_message(kCircleSelected);
      return;
    }
    mode = pick;
    CURSL0(entity, x, y, z, mode, cancel);
    if (cancel == 1) {
      key = 4;
      return;
    }
    if (entity != 0) {
      kind = kCurve;
      show_message(kCurveSelected);
      return;
    }
    int32_t kinds = kAllSymbolKinds;
    mode = symflag == 1 ? kLeaveQaNumbers : pick;
    SYMSL1(entity, x, y, z, kinds, mode, count, cancel);
    if (cancel == 1) return;
    if (entity != 0) {
      kind = kSymbol;
      show_message(kSymbolSelected);
      return;
    }
    // An abandoned surface confirmation is no cancel here: a new position.
    mode = pick;
    PLASEL(entity, x, y, z, mode, cancel);
    if (cancel == 1) return;
    if (entity != 0) {
      kind = kPlane;
      show_message(kSurfaceSelected);
      return;
    }
  }
}
