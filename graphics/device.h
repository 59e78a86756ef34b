#pragma once
// The device layer: the viewport table of output targets, the drawing state of
// the graphics device, and the functions through which the engine and the
// Windows layer draw on the view, the background bitmaps and rendered copies.
//
// Pixels of the view window live in the front image (targets 1 and 11); the
// view widget only shows it. Targets 10 and 12 are the background bitmap and
// the second bitmap. Engine entries take their arguments by reference;
// coordinates are pixels of the current target with y growing upwards.
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/upcalls.h"
#include "graphics/device_context.h"
#include "graphics/device_entries.h"
#include "graphics/device_open.h"
#include "graphics/view_window.h"
#include "runtime/upcalls.h"

// ---- Viewport table ---------------------------------------------------------

struct ViewportRecord {
  int32_t left = 0, top = 0, width = 0, height = 0;
};
inline constexpr int32_t kViewportCount = 26;
extern ViewportRecord viewport_table[kViewportCount];
// The record drawing uses: 1 (view window) or 10 (background bitmaps).
extern int32_t current_viewport;

inline constexpr int32_t kPolylineCapacity = 16000;
inline constexpr int32_t kClipPolygonCapacity = 64;

// GDI colour values: PALETTEINDEX(i), PALETTERGB(r, g, b) and RGB(r, g, b).
// Palette indexes become the table's colour when a pen or brush is made.
inline constexpr uint32_t palette_index(int32_t i) { return 0x01000000u | (static_cast<uint32_t>(i) & 0xffffu); }
inline constexpr uint32_t rgb_value(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(r) & 0xff) | ((static_cast<uint32_t>(g) & 0xff) << 8) |
         ((static_cast<uint32_t>(b) & 0xff) << 16);
}
inline constexpr uint32_t palette_rgb(int32_t r, int32_t g, int32_t b) { return 0x02000000u | rgb_value(r, g, b); }

struct ColourEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

// ---- The graphics device ----------------------------------------------------

struct GraphicsDevice {
  // Images: the front image of the view window and the two background bitmaps.
  QImage front, background_bitmap, second_bitmap;
  // Contexts: the view window's own (screen), the memory context of the
  // bitmaps (background); window and output point at the one in use.
  DeviceContext screen, background;
  DeviceContext* window_dc = &screen;
  DeviceContext* output_dc = &screen;
  QImage* hold_bgw = nullptr;  // the image the background context held before a target selection

  // Flags.
  int32_t no_draw = 0;
  int32_t black_white = 0;  // black-and-white display
  int32_t clip_active = 0;
  QRegion clip_region;  // hVport
  int32_t device_open = 0, objects_created = 0, background_exists = 0, paint_enabled = 0;
  int32_t two_button_mouse = 0, wheel_present = 0;
  int32_t text_pass_flag = 0, rotate_flag = 0, image_output = 0;

  // Polyline buffer: device points, x and y pairs; also the point array of
  // fill_polygon and of the clip polygons.
  int32_t points[2 * kPolylineCapacity] = {};
  int32_t point_count = 0;
  int32_t device_points = 0;  // the walk runs over device pixels already
  int32_t clip_polygon_counts[kClipPolygonCapacity] = {};
  int32_t clip_polygon_count = 0;

  // GDI mode cache (one for all contexts) and its force flag.
  uint32_t cached_bk_colour = 0;
  int32_t cached_bk_mode = 0, cached_rop = 0;
  int32_t force_gdi_modes = 1;

  // Pen and modes.
  uint32_t pen_colour = palette_index(1);
  int32_t pen_width = 1, pen_style = 0;
  uint32_t saved_pen_colour = palette_index(1);
  int32_t saved_pen_width = 1, saved_pen_style = 0;
  int32_t pen_mode = 0;    // 0 normal, 1 erase, 2 complement
  int32_t line_style = 0;  // 0 solid, 2 dotted, else dashed
  int32_t end_pixel_off = 0;
  uint32_t drawing_colour = palette_index(1);
  int32_t palette_entry = 1;      // entry of the current colour
  int32_t remembered_entry = -1;  // entry of the last positive colour number
  int32_t brush_colour_number = 0;

  // Colours.
  std::vector<ColourEntry> colour_table;
  int32_t usable_colours = 0;  // n
  int32_t white_background = 1, black_background = 0;
  int32_t added_colours = 0, highest_added = 0;
  std::vector<ColourEntry> saved_pens;  // during the shaded view

  // Background bitmap state.
  int32_t hold = 0, repaint_from_bitmap = 0, skip_full_redraw_once = 0, whole_window_visible = 0;
  int32_t visible_left = 0, visible_top = 0, visible_right = 0, visible_bottom = 0;
  int32_t repaint_in_progress = 0, full_repaint_pending = 0;
  // A repaint that fell due while a walk drew, done once the walk has ended:
  // 0 none, else 1 + its refit flag.
  int32_t repaint_after_walk = 0;

  // Device metrics and folders.
  int32_t view_width = 0, view_height = 0, char_width = 8, char_height = 16;
  int32_t colour_bits = 32, work_width = 0, work_height = 0, display_dpi = 96;
  QFont text_font;
  int32_t paste_counter = 1;
};
extern GraphicsDevice graphics_device;

// Short names for the sources that work on the device all the time, taken in
// with `using device_shorthand::G;` (one definition, so that the sources of a
// folder also compile together in one unit).
namespace device_shorthand {
inline GraphicsDevice& G = graphics_device;
// Output goes to a printer.
inline bool printing() { return is_printing() != 0; }
}  // namespace device_shorthand

// The view palette entry of pen number b: its own entry after the three
// fixed ones, entry 4 for a number beyond the usable colours.
inline int32_t pen_palette_entry(int32_t b) {
  return b >= 1 && b <= graphics_device.usable_colours - 4 ? b + 3 : 4;
}
// Puts the palette entry of the colour codes below pen numbers in force as a
// pen is set up: -2 the highlight entry, -1 the remembered entry (unchanged
// when none is remembered), 0 the foreground. False for a pen number, which
// the caller maps with pen_palette_entry().
inline bool set_code_palette_entry(int32_t b) {
  if (b == -2) {
    graphics_device.palette_entry = 3;
  } else if (b == -1) {
    if (graphics_device.remembered_entry >= 0) graphics_device.palette_entry = graphics_device.remembered_entry;
  } else if (b == 0) {
    graphics_device.palette_entry = 1;
  } else {
    return false;
  }
  return true;
}

// Bits per pixel times planes of the display.
int32_t get_colour_bits();
// 1 when input events wait to be handled.
int32_t message_waiting();

// ---- Windows-layer functions (arguments by value) ---------------------------

void dc_line(DeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void flush_polyline();
void select_target_c(int32_t code);
void clear_viewport_c(int32_t code);
void select_pen(DeviceContext& dc, int64_t colour, int32_t width, int32_t style);
void apply_pen_state();
// The same with is_printing() already read by the caller.
void apply_pen_state(bool printing);
void set_gdi_modes(DeviceContext& dc, uint32_t bk_colour, int32_t rop, int32_t opaque);
void set_viewport_rect(DeviceContext& dc, int32_t index, int32_t left, int32_t top, int32_t width, int32_t height);
void reset_viewports();
void get_viewport_rect_c(int32_t target, int32_t& x, int32_t& y, int32_t& w, int32_t& h);
// Target pixel to device pixel of the current record.
inline int32_t to_device_x(int32_t x) { return viewport_table[current_viewport].left + x; }
inline int32_t to_device_y(int32_t y) {
  const ViewportRecord& r = viewport_table[current_viewport];
  return r.top + r.height - y - 1;
}
// The colour of a GDI colour value (palette indexes through the table).
QRgb resolve_palette_colour(uint32_t value);
inline QRgb resolve_colour(uint32_t value) {
  if ((value >> 24) == 0x01) return resolve_palette_colour(value);
  return qRgb(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}
// PALETTERGB of palette entry i's colour: what a pen of that entry is made with.
uint32_t palette_entry_rgb(int32_t i);
// The background brush (solid, palette entry 0).
DeviceBrush background_brush();
// Marks the view as changed so that the view widget shows the front image again.
void view_changed();

// ---- Colours ------------------------------------------------------------------

void setup_shade_palette(int32_t& bands, int32_t& size);
void restore_shade_palette();
void reset_background_brush(int32_t& flag);
int32_t rgb_to_pen(int32_t r, int32_t g, int32_t b);
int32_t count_rgb_pens();
// Forgets the added colours (when a DWG/DXF read begins).
void reset_rgb_pens();
void get_rgb_pens(int32_t* packed, int32_t first, int32_t count);
uint32_t get_current_colour();
int32_t is_black_print_output();
int32_t markups_keep_colour();
void create_view_palette();
void swap_background_colour();
void set_contrast_colours(int32_t light);
int32_t nearest_palette_colour(int32_t r, int32_t g, int32_t b);
// The 301 default pen colours (red, green, blue).
extern const uint8_t default_pen_rgb[301][3];

// ---- Background bitmap ----------------------------------------------------------

void hold_background(int32_t& flag);
void invert_background(int32_t& mode);
int32_t set_bg_repaint_c(int32_t value);
void repaint_view(int32_t refit);
int32_t measure_visible_area();
// Forgets the visible area recorded at the last save.
void clear_visible_area();
int32_t rect_in_visible_area(int32_t left, int32_t top, int32_t right, int32_t bottom);
void fill_window_rect(int32_t x, int32_t y, int32_t w, int32_t h);

// ---- Device open and close, metrics, clipboard ------------------------------------

void get_view_dims(int32_t& width, int32_t& height);
void get_max_window_size(int32_t& width, int32_t& height);
// The client size of a window; 1 when it exists, else 0 (and 0 x 0).
int32_t get_client_size(QWidget* window, int32_t& width, int32_t& height);
int32_t get_display_dpi();
void set_display_dpi(int32_t dpi);
void copy_view_to_clipboard(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& status);
void paste_clipboard_image(int32_t mode);
void highlight_rect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& status);
// Block copies that lift the view's clip for the copy (nothing while drawing is
// suppressed and no print runs).
void blit_unclipped(DeviceContext& dest, int32_t x, int32_t y, int32_t w, int32_t h,
                    const DeviceContext& source, int32_t sx, int32_t sy, BlockOp op);
void patblt_unclipped(DeviceContext& dest, int32_t x, int32_t y, int32_t w, int32_t h, PatOp op);
QImage copy_rect_bitmap(int32_t x, int32_t y, int32_t w, int32_t h);
void replace_bitmap_colour(QImage& image, QRgb from, QRgb to);
void unclip_window();
void reclip_window();
// Puts the work-file folder in front of a relative name in the buffer of n
// characters; 0 when done or left alone, -1 when the result does not fit (the
// name is then left unchanged).
int32_t qualify_path(char* name, int32_t n);
void beep_default();
// The beeps sounded since the program started (silenced ones while printing
// not counted).
int32_t beeps_sounded();
void shift_left(int32_t& result, int32_t& value, int32_t& count);
void shift_right(int32_t& result, int32_t& value, int32_t& count);

// The view window's picture, for the view widget to show.
const QImage& view_picture();
// The view widget's client size changed (the device layer keeps the front
// image at least that large).
void set_view_client_size(int32_t width, int32_t height);
