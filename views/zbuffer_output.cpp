// The shaded view's picture: the rasteriser's bands and intensities turned
// into colours through the shade palette, copied into the view window or
// stretched onto the print page.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "graphics/device.h"
#include "graphics/painter_device_context.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"
#include "runtime/view_helpers.h"
#include "views/upcalls.h"
#include "views/zbuffer_state.h"

namespace {

// The picture of the buffer, top row first as images are. Pen 64 (nothing
// drawn) is the view's background on screen, white on paper; every other
// pen takes its palette colour, looked up only when band or intensity change
// along a row.
QImage convert(bool paper) {
  const ZbufState& s = zbuf_state;
  QImage image(s.w4, s.rows, QImage::Format_RGB32);
  if (image.isNull() || !s.colour) return image;
  const int32_t bs = s.band_size;
  for (int32_t row = 0; row < s.rows; ++row) {
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(s.rows - 1 - row));
    const uint8_t* in = s.colour + 3 * static_cast<size_t>(row) * s.w4;
    int32_t last_band = 255, last_intensity = 0;
    QRgb colour = 0;
    bool known = false;
    for (int32_t x = 0; x < s.w4; ++x, in += 3) {
      const int32_t band = in[2], intensity = in[1];
      if (!known || band != last_band || intensity != last_intensity) {
        const int32_t shade = ((intensity + 1) * (bs - 1)) >> 8;
        const int32_t pen = 64 + band * bs + shade;
        uint8_t bgr[3] = {255, 255, 255};
        if (pen != 64 || !paper) get_pen_rgb(pen == 64 ? -1 : pen, bgr);
        colour = qRgb(bgr[2], bgr[1], bgr[0]);
        last_band = band;
        last_intensity = intensity;
        known = true;
      }
      out[x] = colour;
    }
  }
  return image;
}

}  // namespace

void zbuf_show() {
  QImage picture = convert(false);
  if (picture.isNull()) return;
  DeviceContext& memory = graphics_device.background;
  QImage* previous = memory.select_image(&picture);
  blit_unclipped(*graphics_device.window_dc, 0, 0, zbuf_state.w4, zbuf_state.rows, memory, 0, 0, BlockOp::Copy);
  memory.select_image(previous);
  view_changed();
}

void zbuf_print(int32_t& fit) {
  const ZbufState& s = zbuf_state;
  QImage picture = convert(true);
  if (picture.isNull() || s.w4 < 1 || s.rows < 1) return;
  int32_t px = 0, py = 0, pw = 0, ph = 0;
  get_print_page_rect(px, py, pw, ph);
  // The free border and the unfitted scale are in printed pixels.
  const double pixel = std::max(print_output_settings().pixel_units, 1);
  double scale = std::min((pw - 20.0 * pixel) / s.w4, (ph - 20.0 * pixel) / s.rows);
  if (fit == 0) scale = 2.0 * pixel;
  const int32_t dx = static_cast<int32_t>((pw - s.w4 * scale) / 2);
  const int32_t dy = static_cast<int32_t>((ph - s.rows * scale) / 2);
  // The print run's page coordinates have y growing upward from the page's
  // top edge; the picture's bottom edge lies at y and it rises by height.
  const int32_t y = static_cast<int32_t>(-dy - s.rows * scale + 0.5);
  const int32_t width = static_cast<int32_t>(s.w4 * scale + 0.5);
  const int32_t height = static_cast<int32_t>(s.rows * scale + 0.5);
  if (width > 0 && height > 0) {
    ContextPainter painter(*graphics_device.output_dc);
    // Centred on the sheet, which starts at (px, py) of the page.
    if (painter.active()) painter->drawImage(QRect(px + dx, py - (y + height), width, height), picture);
  }
  flush_drawing();
}
