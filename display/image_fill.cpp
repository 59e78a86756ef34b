// The image fill of the customer editions: the picked area of a loaded raster
// image (the connected pixels of the picked pixel's colour, four-connected)
// is painted with one of three greys in the loaded bitmap. Runs are filled
// down a column; only the first pixel of each neighbouring run is pushed on
// a fixed stack, so no memory is taken during a fill.
#include "display/image_fill.h"

#include <QImage>
#include <algorithm>
#include <memory>

#include "display/image_saving.h"
#include "display/image_slots.h"
#include "display/image_table.h"
#include "display/raster_symbols.h"
#include "display/upcalls.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

// A pick passes through fixed steps: fill_image_at finds the image and its pixel,
// prepare_fill_palette converts the bitmap and looks up the greys when the slot changes,
// find_fill_boundary reads the seed colour, and scanline_fill paints. The order matters: pixel
// access needs whole bytes per pixel, which 1-bit images get only in the preparation. The stack,
// the grey entries and the last filled slot are state shared by these steps.
constexpr int32_t kImageKind = 4;
constexpr uint32_t kPaletteMark = 0x01000000;

std::unique_ptr<uint32_t[]> g_stack;  // entries 1..places
int32_t g_stack_count = 0;
int32_t g_stack_places = kFillStackPlaces;
int32_t g_fill_index[3] = {-1, -1, -1};  // palette entry of each fill grey
int32_t g_last_filled = -1;              // slot index filled last in this command

// The slot's bitmap in a form the fill works on: 1-bit images become 8-bit
// palette images with their two colours, and formats without a plain byte
// layout become 32-bit.
QImage& fill_bitmap(int32_t index) {
  // A reference into the slot, so a conversion replaces the loaded bitmap itself, which the pixel
  // access below reads.
  QImage& b = image_slot_at(index).bitmap;
  switch (b.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      b = b.convertToFormat(QImage::Format_Indexed8);
      break;
    default:
      b = b.convertToFormat(QImage::Format_RGB32);
      break;
  }
  return b;
}

bool is_palette(const QImage& b) { return b.format() == QImage::Format_Indexed8; }
int32_t bytes_per_pixel(const QImage& b) { return b.depth() / 8; }
// Rows count from the lower edge; QImage's from the top.
uchar* pixel_bytes(QImage& b, int32_t column, int32_t row) {
  return b.scanLine(b.height() - 1 - row) + column * bytes_per_pixel(b);
}

// Clearing the low four bits lets close colours match: bytes 18, 52, 86 and 31, 58, 92 both give
// 0x503010. One-byte pixels are compared exactly.
uint32_t comparison_value(const uchar* p, int32_t bytes) {
  if (bytes == 1) return p[0];
  uint32_t v = 0;
  for (int32_t i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i] & 0xF0) << (8 * i);
  return v;
}

QRgb grey(int32_t k) {
  const int32_t g = fill_greys().grey[k];
  return qRgb(g, g, g);
}

// The palette entry nearest the colour.
int32_t nearest_entry(const QList<QRgb>& table, QRgb c) {
  int32_t best = 0;
  int64_t best_distance = -1;
  for (int32_t i = 0; i < table.size(); ++i) {
    const int64_t dr = qRed(table[i]) - qRed(c), dg = qGreen(table[i]) - qGreen(c), db = qBlue(table[i]) - qBlue(c);
    const int64_t d = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
  }
  return best;
}

void put_fill_colour(int32_t index, int32_t column, int32_t row, int32_t k) {
  QImage& b = image_slot_at(index).bitmap;
  uchar* p = pixel_bytes(b, column, row);
  if (is_palette(b)) {
    *p = static_cast<uchar>(g_fill_index[k] >= 0 ? g_fill_index[k] : nearest_entry(b.colorTable(), grey(k)));
    return;
  }
  const uchar g = static_cast<uchar>(fill_greys().grey[k]);
  // Blue, green, red; a fourth byte (alpha) is the pixel's own.
  const int32_t n = std::min(bytes_per_pixel(b), 3);
  // RGB888 stores red first, but the channels of a grey are equal, so the order makes no
  // difference.
  for (int32_t i = 0; i < n; ++i) p[i] = g;
}

bool seed_colour(int32_t index, int32_t column, int32_t row, uint32_t seed) {
  return get_fill_pixel(index, column, row) == seed;
}

}  // namespace

uint32_t get_fill_pixel(int32_t index, int32_t column, int32_t row) {
  QImage& b = image_slot_at(index).bitmap;
  const uchar* p = pixel_bytes(b, column, row);
  // Compares colours, not indices, so two entries of the same colour belong to one area.
  if (is_palette(b)) return b.color(*p) & 0xffffff;
  return comparison_value(p, bytes_per_pixel(b));
}

// Packs the pixel into one number that fill_stack_pop splits again: column 5, row 6 with h 10 is
// 56. Both need the same h, and row must be below it. The array is allocated on the first push and
// kept for later fills.
int32_t fill_stack_push(int32_t column, int32_t row, int32_t h) {
  if (g_stack_count >= g_stack_places) return 0;
  if (!g_stack) g_stack = std::make_unique<uint32_t[]>(static_cast<size_t>(kFillStackPlaces) + 1);
  g_stack[static_cast<size_t>(++g_stack_count)] = static_cast<uint32_t>(column) * static_cast<uint32_t>(h) +
                                                 static_cast<uint32_t>(row);
  return 1;
}

int32_t fill_stack_pop(int32_t& column, int32_t& row, int32_t h) {
  if (g_stack_count == 0) return 0;
  const uint32_t v = g_stack[static_cast<size_t>(g_stack_count--)];
  column = static_cast<int32_t>(v / static_cast<uint32_t>(h));
  row = static_cast<int32_t>(v % static_cast<uint32_t>(h));
  return 1;
}

void fill_stack_clear(int32_t) { g_stack_count = 0; }
void set_fill_stack_places(int32_t places) { g_stack_places = places > 0 ? places : kFillStackPlaces; }

// Scales the point linearly: x 15 in a box from 10, 20 wide and 8 pixels across, is column 2. A
// zero width or height gives -1 and so a miss.
int32_t pick_to_image_pixel(double x, double y, double x0, double y0, double width, double height, int32_t w,
                            int32_t h, int32_t& column, int32_t& row, int32_t) {
  const double c = width != 0.0 ? w * (x - x0) / width : -1.0;
  const double r = height != 0.0 ? h * (y - y0) / height : -1.0;
  column = static_cast<int32_t>(c);
  row = static_cast<int32_t>(r);
  // The sign is tested on the untruncated values, since -0.5 would become column 0. The far edge
  // lies outside: x 30 in that box gives column 8 of 8.
  if (c < 0.0 || r < 0.0 || column >= w || row >= h) {
    int32_t sound = 0;
    beep(sound);
    return 0;
  }
  return 1;
}

// The entries are reset first because they belong to one image. A grey left at -1 makes
// put_fill_colour search for the nearest entry at each pixel.
void prepare_fill_palette(int32_t index) {
  std::fill(std::begin(g_fill_index), std::end(g_fill_index), -1);
  QImage& b = fill_bitmap(index);
  if (!is_palette(b)) return;
  QList<QRgb> table = b.colorTable();
  int32_t found = 0;
  for (int32_t i = 0; i < table.size() && found < 3; ++i) {
    for (int32_t k = 0; k < 3; ++k) {
      if (g_fill_index[k] != -1 || (table[i] & 0xffffff) != (grey(k) & 0xffffff)) continue;
      g_fill_index[k] = i;
      ++found;
      break;
    }
  }
  if (found == 3) return;
  int64_t used[256] = {};
  for (int32_t y = 0; y < b.height(); ++y) {
    const uchar* line = b.constScanLine(y);
    for (int32_t x = 0; x < b.width(); ++x) ++used[line[x]];
  }
  for (int32_t i = 0; i < 256 && found < 3; ++i) {
    if (used[i] != 0) continue;
    const int32_t* free_grey = std::find(std::begin(g_fill_index), std::end(g_fill_index), -1);
    const int32_t k = static_cast<int32_t>(free_grey - std::begin(g_fill_index));
    g_fill_index[k] = i;
    // A free index may lie past the end of a short table, which then grows up to it with black.
    if (i >= table.size()) table.resize(i + 1, qRgb(0, 0, 0));
    table[i] = grey(k);
    ++found;
  }
  b.setColorTable(table);
}

// Searches from the picked row up, then the rows below it, in each row first left and then right
// of the picked column. That column itself is not looked at: if the only other colour is there,
// the seed is returned and scanline_fill paints nothing.
int32_t find_fill_boundary(int32_t index, int32_t column, int32_t row, uint32_t& seed) {
  const QImage& b = image_slot_at(index).bitmap;
  const int32_t w = b.width(), h = b.height();
  seed = get_fill_pixel(index, column, row);
  const auto other_in_row = [&](int32_t r, uint32_t& colour) {
    for (int32_t c = column - 1; c >= 0; --c)
      if ((colour = get_fill_pixel(index, c, r)) != seed) return true;
    for (int32_t c = column + 1; c < w; ++c)
      if ((colour = get_fill_pixel(index, c, r)) != seed) return true;
    return false;
  };
  uint32_t colour = seed;
  for (int32_t r = row; r < h; ++r)
    if (other_in_row(r, colour)) return static_cast<int32_t>(colour);
  for (int32_t r = row - 1; r >= 0; --r)
    if (other_in_row(r, colour)) return static_cast<int32_t>(colour);
  return static_cast<int32_t>(seed);
}

// boundary only decides whether to start; the fill stops at any pixel that differs from seed.
// Painted pixels no longer match the seed, which is what ends the loop. A full stack ends the fill
// early and leaves what was painted.
void scanline_fill(int32_t index, int32_t column, int32_t row, int32_t w, int32_t h, uint32_t boundary, uint32_t seed) {
  if (seed == boundary) return;
  const int32_t k = std::clamp(fill_greys().chosen, 0, 2);
  fill_stack_clear(h);
  if (fill_stack_push(column, row, h) == 0) return;
  // Probe: a grey that compares equal to the seed colour would fill forever.
  QImage& b = image_slot_at(index).bitmap;
  uchar* seed_pixel = pixel_bytes(b, column, row);
  const int32_t bytes = bytes_per_pixel(b);
  // The probe paints the picked pixel, so its bytes, at most four, are put back before the fill
  // looks for the seed there.
  uchar kept[4] = {};
  std::copy_n(seed_pixel, bytes, kept);
  put_fill_colour(index, column, row, k);
  const uint32_t probed = get_fill_pixel(index, column, row);
  std::copy_n(kept, bytes, seed_pixel);
  if (probed == seed) return;
  int32_t c = 0, r = 0;
  while (fill_stack_pop(c, r, h) != 0) {
    // Goes down to the lowest pixel of the run, so that painting upwards covers all of it. A run
    // pushed twice is already painted at its second pop, and nothing happens.
    int32_t r1 = r;
    while (r1 >= 0 && seed_colour(index, c, r1, seed)) --r1;
    ++r1;
    // Set while the neighbouring column is inside a seed run, so that one pixel per run is pushed:
    // seed pixels at rows 0, 1, 3 and 4 beside this run push rows 0 and 3.
    bool span_left = false, span_right = false;
    while (r1 < h && seed_colour(index, c, r1, seed)) {
      put_fill_colour(index, c, r1, k);
      if (c > 0) {
        const bool left = seed_colour(index, c - 1, r1, seed);
        if (left && !span_left) {
          if (fill_stack_push(c - 1, r1, h) == 0) return;
          span_left = true;
        } else if (!left && span_left) {
          span_left = false;
        }
      }
      if (c < w - 1) {
        const bool right = seed_colour(index, c + 1, r1, seed);
        if (right && !span_right) {
          if (fill_stack_push(c + 1, r1, h) == 0) return;
          span_right = true;
        } else if (!right && span_right) {
          span_right = false;
        }
      }
      ++r1;
    }
  }
}

int32_t fill_image_at(double x, double y) {
  int32_t symbol = 0, kinds = kImageKind, mode = 0, total = 0, cancel = 0;
  double z = 0.0;
  SYMSL1(symbol, x, y, z, kinds, mode, total, cancel);
  double x0 = 0.0, y0 = 0.0, width = 0.0, height = 0.0;
  int32_t w = 0, h = 0, slot = 0;
  if (symbol != 0) IMAGE_INFO(symbol, x0, y0, width, height, w, h, slot);
  // Only a loaded raster image can be filled; any other pick is a miss.
  if (symbol == 0 || slot < 1 || slot > image_table_count() || image_slot_at(slot - 1).bitmap.isNull()) {
    int32_t sound = 0;
    beep(sound);
    return 0;
  }
  const int32_t index = slot - 1;
  const QImage& b = image_slot_at(index).bitmap;
  w = b.width();  // the pixels as loaded (a turned image has its own)
  h = b.height();
  int32_t column = 0, row = 0;
  if (pick_to_image_pixel(x, y, x0, y0, width, height, w, h, column, row, index) == 0) return 0;
  // The preparation can scan the whole image, so repeated picks on one image skip it. Going to
  // another image and back runs it again, since g_fill_index holds the entries of one image.
  if (index != g_last_filled) {
    prepare_fill_palette(index);
    g_last_filled = index;
  }
  uint32_t seed = 0;
  const uint32_t boundary = static_cast<uint32_t>(find_fill_boundary(index, column, row, seed));
  int32_t on = 1, off = 0;
  HOURGLASS(on);
  scanline_fill(index, column, row, w, h, boundary, seed);
  HOURGLASS(off);
  DRAW_IMAGES();
  set_image_edited(1);
  return 1;
}

int32_t image_flood_fill() {
  if (INQ_HAS_BITMAPS() == 0) return 0;
  // Makes the first pick prepare its image even in the slot filled last time, whose bitmap may
  // have changed between commands.
  g_last_filled = -1;
  for (;;) {
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t code = 0;
    VGTPOI(x, y, z, code);
    if (code != 1) return 0;
    fill_image_at(x, y);
  }
}
