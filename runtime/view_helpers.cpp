#include "runtime/view_helpers.h"

#include <algorithm>

#include "runtime/upcalls.h"

void get_pen_rgb(int32_t pen, uint8_t colour[3]) {
  const ViewPalette& palette = view_palette();
  if (pen == -1) {
    colour[0] = palette.background[2];
    colour[1] = palette.background[1];
    colour[2] = palette.background[0];
    return;
  }
  int32_t usable = std::min(palette.table_size1, palette.table_size2) - 4;
  if (pen < 1 || pen > usable) pen = 1;
  size_t index = static_cast<size_t>(pen) + 3;
  // A palette shorter than its stated sizes gives black rather than a read
  // beyond its end.
  ViewPaletteEntry e = index < palette.entries.size() ? palette.entries[index] : ViewPaletteEntry{};
  colour[0] = e.blue;
  colour[1] = e.green;
  colour[2] = e.red;
}

void reset_cursor() {
  set_arrow_cursor(0);
  set_arrow_cursor(1);
  flush_drawing_c();
}

void reset_cursor_f() { reset_cursor(); }
