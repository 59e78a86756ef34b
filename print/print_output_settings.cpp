// What the device layer reads of the print settings while a print runs, and
// the pen table of a run.
#include <array>

#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "print/print_job.h"
#include "print/printer_output.h"
#include "print/print_settings.h"
#include "print/print_state.h"

// Single pixels and line end pixels always print: Qt's output has no
// palette mode whose pixels could double up, and without them points and
// the dots of dotted line types would vanish from the paper.
int32_t print_end_pixels() { return 1; }

const PrintOutputSettings& print_output_settings() {
  static PrintOutputSettings out;
  const PrintSettings& s = print_settings();
  const PrintOptions& o = print_options();
  out.end_pixel = print_end_pixels();
  out.line_width_factor = s.line_weight_factor;
  // The least width is set in printed pixels.
  out.pixel_units = printed_pixel_units();
  out.min_width = s.print_min_line_px * out.pixel_units;
  out.black_and_white = o.print_colour == 0 ? 1 : 0;
  out.darken_fill = s.darken_fill;
  out.keep_markup_pens_coloured = s.keep_markup_colour;
  out.page_y_origin = print_job.page_origin_y;
  out.draw_construction = o.drawcons;
  return out;
}

// "PrnMapPens": drawing pens are printed through the pen mapping table.
int32_t print_maps_pens() { return print_settings().map_pens; }

namespace {
constexpr int32_t kPrintPens = 300;
std::array<int32_t, kPrintPens + 1> pen_widths{};
int32_t no_pen_width = 0;
}  // namespace

// The widths the print entries set for a run (the "SavePDF" line weight).
int32_t& print_pen_width(int32_t pen) {
  if (pen < 1 || pen > kPrintPens) {
    no_pen_width = 0;
    return no_pen_width;
  }
  return pen_widths[static_cast<size_t>(pen)];
}
