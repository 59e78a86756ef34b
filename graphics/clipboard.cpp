// Clipboard bitmaps: a part of the view copied to the clipboard, a clipboard
// image pasted as a new raster document, and the highlighter fill.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <filesystem>

#include "graphics/device.h"
#include "graphics/upcalls.h"
#include "runtime/folders.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"

namespace {

using device_shorthand::G;

// Moves pictures between the view and the clipboard and tints rectangles, working through
// off-screen images that are filled by block copy. Copying keeps the window's picture in the
// second bitmap and writes it back at the end; pasting saves a numbered file and has it opened
// later. Both show the busy box when there is no clipboard, which includes having no application
// object.
QClipboard* clipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

void clipboard_busy_box() {
  msg_box(view_window(), "Unable to open clipboard", "Clipboard is being used by another application",
          kMbIconStop);
}

}  // namespace

QImage copy_rect_bitmap(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return {};
  QImage bitmap(w, h, QImage::Format_RGB32);
  if (bitmap.isNull()) return bitmap;
  bitmap.fill(Qt::black);
  // Declared after the bitmap, so it is destroyed first and does not outlive the image it has
  // selected.
  DeviceContext to;
  to.select_image(&bitmap);
  to.bit_blt(0, 0, w, h, *G.window_dc, x, y, BlockOp::Copy);
  return bitmap;
}

void copy_view_to_clipboard(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& status) {
  status = 1;
  set_busy_cursor(1);
  QClipboard* board = clipboard();
  if (!board) {
    set_busy_cursor(0);
    clipboard_busy_box();
    return;
  }
  // Snapshot of the view in the second bitmap, put back afterwards.
  const ViewportRecord& v = viewport_table[1];
  QImage* previous = G.background.select_image(&G.second_bitmap);
  blit_unclipped(G.background, 0, 0, v.width, v.height, *G.window_dc, 0, 0, BlockOp::Copy);
  const ViewportRecord& r = viewport_table[current_viewport];
  // Here y counts up from the viewport's bottom row while device rows count down: with top 0 and
  // height 48, y 0 gives row 47. That row is the top of the copied rectangle.
  board->setImage(copy_rect_bitmap(r.left + x, r.top + r.height - y - 1, w, h));
  blit_unclipped(*G.window_dc, 0, 0, v.width, v.height, G.background, 0, 0, BlockOp::Copy);
  G.background.select_image(previous);
  set_busy_cursor(0);
  status = 0;
}

void paste_clipboard_image(int32_t mode) {
  if (mode != 2) return;
  QClipboard* board = clipboard();
  if (!board) {
    clipboard_busy_box();
    return;
  }
  const QImage image = board->image();
  if (image.isNull()) return;
  // The pasted images live in the work folder's "~t", made when missing.
  std::string folder = get_workfile_dir();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += "~t";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The counter rises even when the save fails, so a number is not used twice.
  const std::string file = folder + "/" + std::to_string(G.paste_counter++) + ".bmp";
  if (save_ddb_image(image, file, 1, 84, 0) != 1) return;
  open_file_later(file);
}

void replace_bitmap_colour(QImage& image, QRgb from, QRgb to) {
  // The top byte of an RGB32 pixel carries no colour. Setting it on both sides makes the
  // comparison depend on red, green and blue alone.
  from |= 0xff000000u;
  to |= 0xff000000u;
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < image.height(); ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int col = 0; col < image.width(); ++col)
      if ((line[col] | 0xff000000u) == from) line[col] = to;
  }
}

void highlight_rect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& status) {
  status = 1;
  // An empty rectangle counts as done, with status 0.
  if (w <= 0 || h <= 0) {
    status = 0;
    return;
  }
  set_busy_cursor(1);
  DeviceContext& dc = *G.output_dc;
  QImage block(w, h, QImage::Format_RGB32);
  block.fill(Qt::black);
  DeviceContext temp;
  temp.select_image(&block);
  temp.bit_blt(0, 0, w, h, dc, x, y, BlockOp::Copy);
  const bool white = G.white_background || is_printing() || IS_LIGHT_RASTER_DOC();
  // Just the pixels of the exact background colour turn yellow, so what is drawn over them keeps
  // its colour.
  replace_bitmap_colour(block, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0), qRgb(255, 255, 0));
  dc.bit_blt(x, y, w, h, temp, 0, 0, BlockOp::Copy);
  if (&dc == &G.screen) view_changed();
  set_busy_cursor(0);
  status = 0;
}
