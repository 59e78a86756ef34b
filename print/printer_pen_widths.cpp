// The display scale and pen widths of a print or an image render: the
// screen's scale and origin are kept while another device is drawn, and the
// pen widths, held in screen pixels, give way to widths in the device's dots
// computed from the line weights in millimetres.
#include <algorithm>

#include "display/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/line_widths.h"
#include "graphics/upcalls.h"
#include "print/print_state.h"
#include "print/printer_output.h"
#include "runtime/clip.h"
#include "text/line_weights.h"
#include "views/upcalls.h"

namespace {
// Only the standard line weights are swapped; the indexes after them keep
// their screen widths.
constexpr int32_t kSwappedWidths = 24;
bool g_scale_stored = false;
}  // namespace

void STORE_DISPLAY_SCALE(int32_t& dpi) {
  XJPRNT.saved_sx = XJGSCA.SX;
  XJPRNT.saved_sy = XJGSCA.SY;
  XJPRNT.saved_x0 = XJGSCA.X0;
  XJPRNT.saved_y0 = XJGSCA.Y0;
  g_scale_stored = true;
  if (dpi > 0) XJPRNT.mm_per_image_dot = double(25.4f) / dpi;
}

void RESTORE_DISPLAY_SCALE() {
  // Nothing kept yet: a scale of zero is never put in force.
  if (!g_scale_stored) return;
  XJGSCA.SX = XJPRNT.saved_sx;
  XJGSCA.SY = XJPRNT.saved_sy;
  XJGSCA.X0 = XJPRNT.saved_x0;
  XJGSCA.Y0 = XJPRNT.saved_y0;
  // The segment clipper gets the view's clip window back, as the clip
  // set-up hands it over.
  clip_set_rect(XJCLPX.XMINP, XJCLPX.YMINP, XJCLPX.XMAXP, XJCLPX.YMAXP);
}

void SET_PRN_LNWIDS() {
  const bool image = is_image_output() != 0;
  if (XJPRNT.printer_open == 0 && !image) return;
  if (XJLWID.printer_widths_set == 1) return;
  const double mm_per_dot = image ? XJPRNT.mm_per_image_dot : XJPRNT.mm_per_printer_dot;
  if (!(mm_per_dot > 0.0)) return;
  XJLWID.printer_widths_set = 1;
  // No line is thinner than a printed pixel.
  const int32_t least = image ? 1 : printed_pixel_units();
  for (int32_t i = 0; i < kSwappedWidths; ++i) {
    XJLWID.saved_pen_widths[i] = line_width_pixels[i];
    line_width_pixels[i] = std::max(NINT(XJLWID.line_weights[i] / mm_per_dot), least);
  }
}

void RESTORE_LINE_WIDTHS() {
  // Only device widths in force are swapped back: the screen's widths may
  // have been set anew since the last swap (a zoom), and before any swap
  // there is nothing to put back.
  if (XJLWID.printer_widths_set != 1) return;
  for (int32_t i = 0; i < kSwappedWidths; ++i) line_width_pixels[i] = XJLWID.saved_pen_widths[i];
  XJLWID.printer_widths_set = 0;
}
