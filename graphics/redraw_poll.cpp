// The redraw-interrupt poll and the coordinate readout in the view corner.
// Both pump window messages, so the view window's procedure runs inside a
// redraw; it only queues events.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "database/upcalls.h"
#include "geometry/point_transforms.h"
#include "graphics/device_entries.h"
#include "graphics/device_open.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

XjModxBlock XJMODX;

namespace {

int32_t stop_latch = 0;  // set by the first stop of a redraw, until the next redraw starts

// A redraw polls before every text and circle; pumping window messages costs a
// few microseconds each time, a quarter of a large redraw. The poll pumps at
// most once per interval (and always at its first call in a redraw); between
// pumps it still looks at the events already queued, so a right click is
// seen within the interval.
using PollClock = std::chrono::steady_clock;
constexpr auto kPumpInterval = std::chrono::milliseconds(2);
PollClock::time_point last_pump{};
bool pumped_this_redraw = false;

void poll_for_break(int32_t& code) {
  const PollClock::time_point now = PollClock::now();
  if (!pumped_this_redraw || now - last_pump >= kPumpInterval) {
    pumped_this_redraw = true;
    last_pump = now;
    poll_event(code);
  } else {
    poll_queued_event(code);
  }
}

constexpr int32_t kReadoutField = 15;  // characters of each coordinate

// One coordinate as FORTRAN's F15.4 writes it: right-aligned, four decimals,
// fifteen asterisks when it does not fit.
void put_field(char* out, double value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%15.4f", value);
  if (n < 0 || n > kReadoutField) {
    std::memset(out, '*', kReadoutField);
  } else {
    std::memcpy(out, buffer, kReadoutField);
  }
}

}  // namespace

int32_t redraw_stop_latched() { return stop_latch; }

void clear_redraw_interrupt() {
  stop_latch = 0;
  pumped_this_redraw = false;
}

void SAMXXX(int32_t& stop) {
  stop = 0;
  if (XJFCIR.IFASKD != 0 || XJGPLT.NOSTOP == 1 || import_running() != 0) return;
  if (print_running() != 0) {
    inq_print_abort(stop);
    return;
  }
  if (stop_latch == 0) {
    int32_t code = -1;
    poll_for_break(code);
    // A press at the head of the queue stays there (it belongs to the next
    // command): a right click queued behind it still breaks the redraw.
    if (code != 4 && !skip_to_right_click()) return;
  }
  stop = 1;
  stop_latch = 1;
  int32_t message = 1249;  // "*** Display/Process termination requested ***"
  C_PRNTZ(message);
  PUCK0();
}

void PUCK0() {
  int32_t code = -1;
  poll_event(code);
  // The wait for a release ends too when a command is chosen meanwhile: the
  // wait reports that command as the right button for as long as it is
  // pending, never a release, and would spin.
  while (code != 0 && get_command_interrupt() == 0) wait_event(code);
  flush_buttons();
}

void DISTRA(double& x, double& y, double& z) {
  const bool shown = XJMODX.tracking == 1 && XJMODX.readout_suppressed == 0;
  // Every caller erases with (-1.0e19, 0, 0); no located point lies that far.
  if (x <= -1.0e18) {
    if (shown) restore_readout_area();
    return;
  }
  double lx = x, ly = y, lz = z;
  GLOLOC(lx, ly, lz);
  FixedText<48> text;
  char* out = text.ref().data();
  put_field(out, lx);
  put_field(out + kReadoutField, ly);
  put_field(out + 2 * kReadoutField, lz);

  const int32_t margin = XJMCDP.ILINHT > 21 ? 0 : 3;
  XJMCDP.IRDY = XJMCDP.IVHGT - XJMCDP.ILINHT - margin - XJMCDP.ILINHT - 1;
  int32_t row = XJMCDP.IRDY + XJMCDP.ILINHT;
  int32_t width = 2 * kReadoutField * XJMCDP.ICHWID;
  if (!shown || (IS_RASTER_DOCUMENT() != 0 && IHAS_WORLD_FILE() == 0)) return;
  int32_t target = XJCMG.IVPCUR, left = 3;
  ZBLNKO(target, left, XJMCDP.IRDY, width, XJMCDP.ILINHT);
  int32_t slot = 6, length = 2 * kReadoutField;
  ASSIGN_C_STRING(slot, text.ref());
  text_out(left, row, length);
}
