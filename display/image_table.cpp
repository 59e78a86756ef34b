// The image table over QImage (platform/imaging.h): entries of loaded images,
// loading with the treatment the display needs right after a load (1-bit
// images inverted for a dark background, turned, made grey), page
// information, freeing.
#include "display/image_table.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "database/upcalls.h"
#include "display/image_slots.h"
#include "display/imaging_settings.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "runtime/message_box.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kGrowth = 5;

// Entries below count have been handed out at least once, and those from count up to the vector's
// size are spare. Freeing a slot never lowers count; a width of 0 is what makes the entry
// available again.
struct ImageTable {
  std::vector<ImageSlot> entries;  // size = capacity
  int32_t count = 0;             // entries handed out: 1..count
  int32_t last_width = 0, last_height = 0;  // the last file loaded, before turning
};
ImageTable g_images;

// The background the images are shown on: white when the view's is.
bool white_background() { return graphics_device.white_background != 0; }
QRgb fill_colour() { return white_background() ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }

void copy_info(ImageSlot& s, const ImageFileInfo& info) {
  s.width = info.width;
  s.height = info.height;
  // Orientations 5 to 8 include a quarter turn, so a 3000 by 2000 file with orientation 6 is
  // recorded as 2000 by 3000.
  if (info.orientation >= 5 && info.orientation <= 8) std::swap(s.width, s.height);
  s.x_resolution = info.x_resolution;
  s.y_resolution = info.y_resolution;
  s.orientation = info.orientation;
  s.bits_per_pixel = info.bits_per_pixel;
}

void load_error_box(const char* path, int32_t code) {
  char text[1400];
  std::snprintf(text, sizeof text, get_res_string(1334), path, code);
  msg_box(view_window(), text, "Error", kMbIconStop);
}

// A 1-bit image shown on black is inverted, unless its colours are to be kept
// or it is a TIFF whose photometric tag says 0 is black.
void adjust_bilevel_after_load(ImageSlot& s, const char* path, const ImageFileInfo& info, int32_t keep_bilevel,
                               int32_t& mode_out) {
  if (image_bits_per_pixel(s.bitmap) != 1) return;
  const bool min_is_black = info.format == ImageFormat::Tiff && tiff_photometric(path) == 1;
  // Set before the tests below, so a 1-bit image that is not inverted still reports 2. Deeper
  // images have returned already and leave the caller's value alone.
  mode_out = 2;
  if (keep_bilevel != 0 || white_background() || min_is_black) return;
  invert_image(s.bitmap);
  mode_out = 3;
}

void rotate_loaded_image(ImageSlot& s, double angle) {
  // Radians to degrees (180 / pi), then to whole hundredths: an angle of 0.5 gives 28.648 degrees,
  // rounds to 2865, and goes to rotate_image with its sign turned as -2865.
  const double degrees = angle * 57.29577951308232;
  if (std::fabs(degrees) < 0.01) return;
  const int32_t hundredths = static_cast<int32_t>(std::lround(degrees * 100.0));
  set_busy_cursor(1);
  rotate_image(s.bitmap, -hundredths, fill_colour());
  set_busy_cursor(0);
  // Turning can change the bitmap's dimensions, so the slot's size is read again from the pixels.
  s.width = s.bitmap.width();
  s.height = s.bitmap.height();
}

void greyscale_after_load(ImageSlot& s) {
  if (image_bits_per_pixel(s.bitmap) == 1) return;
  if (graphics_device.black_white == 0 || imaging_settings.greyscale_images == 0) return;
  greyscale_image(s.bitmap);
}

}  // namespace

// The reference points into the vector: it goes stale when alloc_image_slot grows the table or
// free_loaded_images replaces it. The index is not checked here.
ImageSlot& image_slot_at(int32_t index) { return g_images.entries[static_cast<size_t>(index)]; }
int32_t image_table_count() { return g_images.count; }
int32_t image_table_capacity() { return static_cast<int32_t>(g_images.entries.size()); }

// Freed entries are reused before new ones are handed out: with slots 1 to 3 in use and 2 freed,
// the result is 2. The slot is not reserved until the caller stores a width other than 0; before
// that, a second call can return the same number.
int32_t alloc_image_slot() {
  for (int32_t i = 0; i < g_images.count; ++i) {
    if (g_images.entries[static_cast<size_t>(i)].width == 0) return i + 1;
  }
  if (g_images.count == image_table_capacity()) {
    try {
      // With 5 of 5 entries handed out, the vector grows to 10 and slot 6 is returned. If the
      // resize throws, the vector and count are unchanged and existing slots stay usable.
      g_images.entries.resize(g_images.entries.size() + kGrowth);
    } catch (const std::bad_alloc&) {
      ctrace_printf("image table: no memory for %d entries\n", image_table_capacity() + kGrowth);
      return 0;
    }
  }
  g_images.entries[static_cast<size_t>(g_images.count)] = ImageSlot{};
  return ++g_images.count;
}

int32_t load_image_file(const char* path, int32_t keep_bilevel, int32_t& mode_out, double angle, int32_t page,
                        int32_t& status) {
  status = 0;
  const int32_t slot = alloc_image_slot();
  ImageFileInfo info;
  QImage bitmap;
  // A full table that cannot grow takes the same error path as an unreadable file. After a failed
  // load the slot's width is still 0, so the next allocation finds it again.
  const int32_t result = slot == 0 ? kImageDamaged : load_image_bitmap(path, page, bitmap, info);
  g_images.last_width = info.width;
  g_images.last_height = info.height;
  if (result < 1) {
    load_error_box(path, result);
    status = -1;
    return 0;
  }
  ImageSlot& s = g_images.entries[static_cast<size_t>(slot - 1)];
  s = ImageSlot{};
  copy_info(s, info);
  s.bitmap = std::move(bitmap);
  // The size of the decoded pixels replaces the one copy_info derived from the file's information.
  s.width = s.bitmap.width();
  s.height = s.bitmap.height();
  // Inversion comes before turning so that the fill colour given to rotate_image is not inverted
  // along with the pixels.
  adjust_bilevel_after_load(s, path, info, keep_bilevel, mode_out);
  rotate_loaded_image(s, angle);
  greyscale_after_load(s);
  return slot;
}

int32_t load_image_page(const char* path, int32_t page, int32_t& status) {
  status = 0;
  ImageFileInfo info;
  // Read before a slot is taken, so a failure uses none. Status stays 0 even then; callers must
  // test the returned slot.
  if (read_image_file_info(path, page, info) < 1) return 0;
  const int32_t slot = alloc_image_slot();
  if (slot == 0) return 0;
  copy_info(g_images.entries[static_cast<size_t>(slot - 1)], info);
  g_images.last_width = info.width;
  g_images.last_height = info.height;
  return slot;
}

int32_t get_image_info(int32_t slot, int32_t& width, int32_t& height, int32_t& file_width, int32_t& file_height,
                       int32_t& x_resolution, int32_t& y_resolution, int32_t& bits_per_pixel) {
  // An invalid slot leaves all outputs as the caller set them, and the return value is 0 in either
  // case.
  if (slot < 1 || slot > g_images.count) return 0;
  const ImageSlot& s = g_images.entries[static_cast<size_t>(slot - 1)];
  width = s.width;
  height = s.height;
  x_resolution = s.x_resolution > 0 ? s.x_resolution : 300;
  y_resolution = s.y_resolution > 0 ? s.y_resolution : 300;
  // Loaded pixels are asked directly because the treatment after loading may have changed their
  // depth; the file's figure serves slots that hold information only.
  bits_per_pixel = s.bitmap.isNull() ? s.bits_per_pixel : image_bits_per_pixel(s.bitmap);
  // These belong to the whole table, not to the slot asked about.
  file_width = g_images.last_width;
  file_height = g_images.last_height;
  return 0;
}

int32_t get_image_file_info(const char* path) {
  ImageFileInfo info;
  if (read_image_file_info(path, 1, info) < 1) {
    ctrace_printf("error in ini\n");
    return 1;
  }
  return info.pages;
}

void get_image_page_size_c(const char* path, int32_t page, int32_t& width, int32_t& height, double& width_mm,
                           double& height_mm, int32_t& slot) {
  ImageFileInfo info;
  if (read_image_file_info(path, page, info) < 1) {
    ctrace_printf("error in get_image_page_size\n");
    return;
  }
  // A slot other than 0 passed in is overwritten with this page's information, and must lie
  // between 1 and the table's count.
  if (slot == 0) slot = alloc_image_slot();
  if (slot == 0) return;
  ImageSlot& s = g_images.entries[static_cast<size_t>(slot - 1)];
  copy_info(s, info);
  width = s.width;
  height = s.height;
  double w = width, h = height;
  SET_BM_ASPECT_RATIO(w, h);
  const double xres = info.x_resolution > 0 ? info.x_resolution : 300.0;
  const double yres = info.y_resolution > 0 ? info.y_resolution : 300.0;
  // Resolution counts as pixels per inch: 2480 pixels at 300 give about 209.97 mm.
  width_mm = width * 25.4 / xres;
  height_mm = height * 25.4 / yres;
  slot = 0;
}

void get_image_page_size(int32_t& page, int32_t& width, int32_t& height, double& width_mm, double& height_mm,
                         int32_t& slot) {
  get_image_page_size_c(get_cstring(1).c_str(), page, width, height, width_mm, height_mm, slot);
}

void free_image_slot(int32_t index) {
  if (index < 0 || index >= image_table_capacity()) return;
  ImageSlot& s = g_images.entries[static_cast<size_t>(index)];
  if (s.bitmap.isNull()) return;
  // Resetting the entry releases its pixels and sets its width to 0, which lets alloc_image_slot
  // hand it out again.
  s = ImageSlot{};
}

void free_image_handle(int32_t& slot) {
  if (slot == 0) return;
  free_image_slot(slot - 1);
  // Clearing the caller's number keeps a repeated call from freeing an image that has since taken
  // over the slot.
  slot = 0;
}

// Count, capacity and the last file size all return to 0, so slot numbers still held elsewhere no
// longer refer to an entry.
void free_loaded_images() { g_images = ImageTable{}; }

void clear_images() { free_loaded_images(); }
