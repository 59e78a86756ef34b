// Painting raster symbols into the current drawing target, and the Image
// menu's display modes (Fast Draw, Smooth Light/Normal/Dark, Invert).
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <string>

#include "display/curves.h"
#include "display/display_commands.h"
#include "display/image_saving.h"
#include "display/image_slots.h"
#include "display/image_table.h"
#include "display/imaging_settings.h"
#include "display/raster_images.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/painter_device_context.h"
#include "graphics/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/pixel_size.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

ImagingSettings imaging_settings;
int32_t image_invert_state = 0;

namespace {

using namespace image_flag;

bool printing_now() { return is_printing() != 0; }

// Whether smoothing is to be skipped for this paint.
bool fast_paint() {
  return imaging_settings.smoothing == 0 || view_input.wheel_busy != 0 || (printing_now() && is_pdf_printer() != 0);
}

// The quarter turn of the flags in degrees, and back.
int32_t turn_of(int32_t flags) {
  if (flags & kTurn90) return 90;
  if (flags & kTurn180) return 180;
  if (flags & kTurn270) return 270;
  return 0;
}
int32_t flags_of(int32_t degrees) { return degrees == 90 ? kTurn90 : degrees == 180 ? kTurn180 : degrees == 270 ? kTurn270 : 0; }

QRgb background_fill() { return graphics_device.white_background ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }

// The bitmap follows the view's plan rotation by quarter turns; no_turn is the
// 3-D view's own quarter turn (nothing is turned then).
void match_view_rotation(ImageSlot& slot, int32_t& flags, int32_t& no_turn) {
  int32_t plan = 0;
  GET_VIEW_ROT_IMAGE(plan, no_turn);
  if (no_turn != 0) return;
  const int32_t current = turn_of(flags);
  if (current == plan) return;
  rotate_image(slot.bitmap, -(plan - current) * 100, background_fill());
  flags = (flags & ~kTurns) | flags_of(plan);
}

void apply_invert_state(bool was_loaded, int32_t& flags, ImageSlot& slot) {
  if (!was_loaded) {
    flags &= ~kTurns;
    if (image_invert_state == 1) flags |= kInverted;
    if (image_invert_state < 3 && (flags & kInverted)) {
      invert_image(slot.bitmap);
      if (image_invert_state == 0) image_invert_state = 2;
    }
    if (image_invert_state >= 3) flags &= ~kInverted;
    return;
  }
  if (image_invert_state == 1 && !(flags & kInverted)) {
    invert_image(slot.bitmap);
    flags |= kInverted;
  } else if (image_invert_state == 3) {
    if (flags & kInverted) invert_image(slot.bitmap);
    flags &= ~kInverted;
  }
}

// The paint mode of one image: smoothing, and for images that were 1-bit at
// their first paint the 8-bit form and the darkness level of the Smooth
// setting.
ImagePaint prepare_image_display(ImageSlot& slot) {
  ImagePaint how;
  if (slot.painted_bpp == 0) slot.painted_bpp = image_bits_per_pixel(slot.bitmap);
  if (fast_paint()) return how;
  how.smooth = true;
  if (slot.painted_bpp != 1) return how;
  widen_bilevel_image(slot.bitmap);
  const int32_t level = imaging_settings.level;
  int32_t paint = imaging_settings.paint_levels[level == 0 ? 0 : level >= 2 ? 2 : 1];
  if (printing_now()) {
    const double scaled = std::trunc(paint * imaging_settings.paint_darkness);
    paint = static_cast<int32_t>(std::clamp(scaled, 1.0, 32767.0));
  }
  how.level = paint;
  return how;
}

// The box turned with the bitmap: origin moved to the corner where the
// turned bitmap's first pixel lies, width and height exchanged for 90 and 270.
void orient_image_box(int32_t rot, double& x, double& y, double& w, double& h) {
  if (rot == 90) {
    y += h;
    std::swap(w, h);
  } else if (rot == 180) {
    x += w;
    y += h;
  } else if (rot == 270) {
    x += w;
    std::swap(w, h);
  }
}

int32_t t(double v) { return static_cast<int32_t>(v + 0.5); }

struct VisiblePart {
  int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
};

// Columns c0..c1 and rows r0..r1 (from the image's lower edge) that lie in
// the world window wl..wr, wt..wb, one pixel more on each side.
VisiblePart visible_part(int32_t rot, double x, double y, double xc, double yc, double sx, double sy, int32_t pw,
                         int32_t ph, double wl, double wt, double wr, double wb) {
  VisiblePart v{0, 0, pw, ph};
  auto low = [](double d, double s) { return std::max(t(d / s) - 1, 0); };
  auto high = [](int32_t n, double d, double s) { return std::min(n - t(d / s) + 1, n); };
  switch (rot) {
    case 0:
      if (x < wl) v.c0 = low(wl - x, sx);
      if (y < wt) v.r0 = low(wt - y, sy);
      if (xc > wr) v.c1 = high(pw, xc - wr, sx);
      if (yc > wb) v.r1 = high(ph, yc - wb, sy);
      break;
    case 90:
      if (y > wt) v.c0 = low(y - wt, sx);
      if (x < wl) v.r0 = low(wl - x, sy);
      if (yc < wb) v.c1 = high(pw, wb - yc, sx);
      if (xc > wr) v.r1 = high(ph, xc - wr, sy);
      break;
    case 180:
      if (x > wl) v.c0 = low(x - wl, sx);
      if (y > wt) v.r0 = low(y - wt, sy);
      if (xc < wr) v.c1 = high(pw, wr - xc, sx);
      if (yc < wb) v.r1 = high(ph, wb - yc, sy);
      break;
    default:
      if (y < wt) v.c0 = low(wt - y, sx);
      if (x > wl) v.r0 = low(x - wl, sy);
      if (yc > wb) v.c1 = high(pw, yc - wb, sx);
      if (xc < wr) v.r1 = high(ph, wr - xc, sy);
      break;
  }
  return v;
}

// The clip polygon of the symbol's boundary curve in target pixels, the
// curve's points taken from the unscaled box into the drawn one. Empty (and
// a trace line) when there is no curve.
QRegion image_clip_region(int32_t clip_curve, double x, double y, double w, double h, double x2, double y2,
                          double w2, double h2, int32_t target_left, int32_t target_bottom) {
  if (clip_curve <= 0) {
    ctrace_printf("ERROR:???:lclip_poly==%ld\n", static_cast<long>(clip_curve));
    return {};
  }
  int32_t n = 0, type = 0, curve = clip_curve;
  CURPUP(curve, n, type);
  QPolygon polygon;
  for (int32_t k = 1; k <= n - 1; ++k) {
    double v[3] = {0.0, 0.0, 0.0};
    int32_t kk = k;
    GET_CURVE_VERTEX(kk, v);
    double wx = w2 != 0.0 ? (v[0] - x2) * w / w2 + x : x;
    double wy = h2 != 0.0 ? (v[1] - y2) * h / h2 + y : y;
    int32_t ix = 0, iy = 0;
    ZCONXY(wx, wy, ix, iy);
    if (printing_now()) polygon << QPoint(ix + print_page_x_offset(), print_page_height() - iy);
    else polygon << QPoint(target_left + ix, target_bottom - iy);
  }
  if (polygon.size() < 3) {
    ctrace_printf("ERR:db2075\n");
    return {};
  }
  return QRegion(polygon, Qt::WindingFill);
}

// The bitmap to paint and how: on paper an image inverted at load for the
// dark screen shows its own colours (the slot keeps the screen's form, so a
// copy is inverted on the PDF printer; other printers paint by exclusive or).
const QImage* bitmap_for_target(ImageSlot& image, int32_t flags, QImage& inverted_copy, ImagePaint& how) {
  if (!printing_now() || (flags & kInvertedAtLoad) == 0) return &image.bitmap;
  if (is_pdf_printer() == 0) {
    how.exclusive_or = true;
    return &image.bitmap;
  }
  inverted_copy = image.bitmap;
  invert_image(inverted_copy);
  return &inverted_copy;
}

// An image placed by its own axes: its box (x, y the lower-left corner in
// the coordinates of the block being drawn, width along the angle, height
// square to it, on the clockwise side when mirrored) through the view, which
// inside a reference carries the reference's placement and scales, to the
// target; the bitmap painted by that mapping and clipped to its boundary
// polygon, mapped the same way. An unequally scaled reference stretches the
// image along its own axes as it stretches the block's lines.
void paint_by_own_axes(ImageSlot& image, int32_t flags, double x, double y, double width, double height,
                       double angle, int32_t clip_curve, int32_t viewport) {
  DeviceContext* dc = printing_now() ? get_printer_dc() : graphics_device.output_dc;
  if (dc == nullptr || dc->surface_size().isEmpty() || image.bitmap.isNull()) return;
  int32_t left = 0, top = 0, tw = 0, th = 0;
  if (!printing_now()) get_viewport_rect_c(viewport, left, top, tw, th);
  // A point of the drawing in the target's coordinates, where ZCONXY puts
  // its pixel: on the printer's page a pixel (ix, iy) counts up from the
  // page origin.
  const auto to_target = [&](double wx, double wy) {
    double z = 0.0, px = 0.0, py = 0.0;
    ZCNXY3(wx, wy, z, px, py);
    if (printing_now()) return QPointF(px + print_page_x_offset(), print_page_height() - py);
    return QPointF(left + px, top + th - py);
  };
  const double c = std::cos(angle), s = std::sin(angle);
  const double up = (flags & kMirrored) != 0 ? -1.0 : 1.0;
  const QPointF corner = to_target(x, y);
  const QPointF across = to_target(x + width * c, y + width * s) - corner;
  const QPointF rise = to_target(x - up * height * s, y + up * height * c) - corner;
  const double bw = image.bitmap.width(), bh = image.bitmap.height();
  // Column c, row r (from the top) of the bitmap goes to corner + c/bw of
  // the way across and (bh - r)/bh of the way up.
  const QTransform place(across.x() / bw, across.y() / bw, -rise.x() / bh, -rise.y() / bh, corner.x() + rise.x(),
                         corner.y() + rise.y());

  QRegion region = dc->has_clip() ? dc->clip() : QRegion(QRect(QPoint(0, 0), dc->surface_size()));
  if (flags & kClipped) {
    // The boundary curve lies in the same coordinates as the box.
    int32_t n = 0, type = 0, curve = clip_curve;
    if (curve > 0) CURPUP(curve, n, type);
    QPolygonF polygon;
    for (int32_t k = 1; k <= n - 1; ++k) {
      double v[3] = {0.0, 0.0, 0.0};
      int32_t kk = k;
      GET_CURVE_VERTEX(kk, v);
      polygon << to_target(v[0], v[1]);
    }
    if (polygon.size() >= 3) region &= QRegion(polygon.toPolygon(), Qt::WindingFill);
    else ctrace_printf("Image clip boundary %d has no area\n", static_cast<int>(clip_curve));
  }
  if (region.isEmpty()) return;

  ImagePaint how = prepare_image_display(image);
  QImage inverted_copy;
  const QImage* bitmap = bitmap_for_target(image, flags, inverted_copy, how);
  ContextPainter painter(*dc);
  if (!painter.active()) return;
  painter->setClipRegion(region);
  if (painter.on_page()) how.page_pixel = std::max(print_output_settings().pixel_units, 1);
  paint_image_placed(*painter, *bitmap, place, QRectF(region.boundingRect()), how);
  if (dc == &graphics_device.screen) view_changed();
}

}  // namespace

int32_t image_drawing_suspended() { return graphics_device.no_draw != 0 && !printing_now() ? 1 : 0; }

void paint_raster_symbol(double& x, double& y, double& width, double& height, double& x2, double& y2,
                         double& width2, double& height2, int32_t& pixel_width, int32_t& pixel_height,
                         int32_t& slot, int32_t& flags, int32_t& clip_curve, int32_t& viewport, double& angle,
                         int32_t& page) {
  if (graphics_device.no_draw != 0 && !printing_now()) return;
  const bool cursor = drawing_to_image() == 0 && INQ_INLINE_ZP() == 0;
  if (cursor) set_busy_cursor(1);
  struct CursorBack {
    bool on;
    ~CursorBack() {
      if (on) set_busy_cursor(0);
    }
  } cursor_back{cursor};

  const std::string path = get_cstring(1);
  const bool was_loaded = slot != 0;
  if (!was_loaded) {
    int32_t report = 0, status = 0;
    // An image placed by its own axes is turned as it is painted, not loaded
    // turned.
    double load_angle = (flags & kOwnAxes) != 0 ? 0.0 : angle;
    slot = load_image_file(path.c_str(), flags & kKeepBilevel, report, load_angle, page, status);
    if (report & 2) {
      flags |= kBilevel;
      if (report & 1) flags |= kInvertedAtLoad;
    }
    if (slot == 0) return;
  }
  if (slot < 1 || slot > image_table_count()) {
    slot = 0;
    return;
  }
  ImageSlot& image = image_slot_at(slot - 1);
  if (image.bitmap.isNull()) {
    slot = 0;
    return;
  }
  apply_invert_state(was_loaded, flags, image);
  if (flags & kOwnAxes) {
    paint_by_own_axes(image, flags, x2, y2, width2, height2, angle, clip_curve, viewport);
    return;
  }
  int32_t no_turn = 0;
  match_view_rotation(image, flags, no_turn);
  const int32_t rot = no_turn != 0 ? 0 : turn_of(flags);

  // The box, its far corner before turning, and both boxes turned.
  double bx = x, by = y, bw = width, bh = height;
  const double corner_x[4] = {bx + bw, bx + bw, bx, bx};  // rot 0, 90, 180, 270
  const double corner_y[4] = {by + bh, by, by, by + bh};
  const double xc = corner_x[rot / 90], yc = corner_y[rot / 90];
  double ux = x2, uy = y2, uw = width2, uh = height2;
  orient_image_box(rot, bx, by, bw, bh);
  orient_image_box(rot, ux, uy, uw, uh);
  int32_t pw = pixel_width, ph = pixel_height;
  if (rot == 90 || rot == 270) std::swap(pw, ph);
  if (pw < 1 || ph < 1 || bw == 0.0 || bh == 0.0) return;

  double px = 1.0, py = 1.0;
  GET_PIXEL_SIZE(px, py);
  const double sx = bw / pw, sy = bh / ph;

  // The target: the printer's page, or the viewport's rectangle of the view.
  DeviceContext* dc = printing_now() ? get_printer_dc() : graphics_device.output_dc;
  if (dc == nullptr || dc->surface_size().isEmpty()) return;
  int32_t left = 0, top = 0, tw = 0, th = 0;
  if (printing_now()) {
    tw = dc->surface_size().width();
    th = dc->surface_size().height();
  } else {
    get_viewport_rect_c(viewport, left, top, tw, th);
  }
  int32_t p0x = 0, p0y = 0, p1x = tw, p1y = th;
  double wl = 0.0, wt = 0.0, wr = 0.0, wb = 0.0;
  ZCNIXY(p0x, p0y, wl, wt);
  ZCNIXY(p1x, p1y, wr, wb);

  QRegion clip;
  bool clipped = false;
  if (flags & kClipped) {
    clip = image_clip_region(clip_curve, bx, by, bw, bh, ux, uy, uw, uh, left, top + th);
    clipped = !clip.isEmpty();
  }

  const VisiblePart v = visible_part(rot, bx, by, xc, yc, sx, sy, pw, ph, wl, wt, wr, wb);
  if (v.c1 <= v.c0 || v.r1 <= v.r0) return;
  double ox = bx, oy = by;
  switch (rot) {
    case 0: ox = bx + v.c0 * sx, oy = by + v.r0 * sy; break;
    case 90: ox = bx + v.r0 * sy, oy = by - v.c0 * sx; break;
    case 180: ox = bx - v.c0 * sx, oy = by - v.r0 * sy; break;
    default: ox = bx - v.r0 * sy, oy = by + v.c0 * sx; break;
  }
  const double dw = (v.c1 - v.c0) * sx, dh = (v.r1 - v.r0) * sy;
  int32_t ix = 0, iy = 0;
  ZCONXY(ox, oy, ix, iy);
  const int32_t tw_px = t(std::fabs(dw) / px), th_px = t(std::fabs(dh) / py);
  if (tw_px < 1 || th_px < 1) return;
  QRect target;
  // On the printer's page the pixel (ix, iy) counts up from the page origin.
  if (printing_now()) target = QRect(ix + print_page_x_offset(), print_page_height() - iy - th_px, tw_px, th_px);
  else target = QRect(left + ix, top + th - iy - th_px, tw_px, th_px);

  // The source in the bitmap's pixels, rows from the top; a bitmap whose size
  // differs from the symbol's pixel size (turned by an angle at load) is
  // addressed in proportion.
  const double fx = static_cast<double>(image.bitmap.width()) / pw;
  const double fy = static_cast<double>(image.bitmap.height()) / ph;
  QRect source(QPoint(static_cast<int>(v.c0 * fx), static_cast<int>((ph - v.r1) * fy)),
               QPoint(static_cast<int>(std::ceil(v.c1 * fx)) - 1, static_cast<int>(std::ceil((ph - v.r0) * fy)) - 1));
  source &= image.bitmap.rect();
  if (source.isEmpty()) return;

  ImagePaint how = prepare_image_display(image);
  QImage inverted_copy;
  const QImage* bitmap = bitmap_for_target(image, flags, inverted_copy, how);

  ContextPainter painter(*dc);
  if (!painter.active()) return;
  QRegion region = dc->has_clip() ? dc->clip() : QRegion(QRect(QPoint(0, 0), dc->surface_size()));
  if (clipped) region &= clip;
  painter->setClipRegion(region);
  // On a printed page the image has a pixel per printed pixel, or its own
  // where they are finer, however fine the page's units: an image as large
  // as the page at their resolution could not be made.
  if (painter.on_page()) {
    how.page_pixel = std::max(print_output_settings().pixel_units, 1);
    bool reduced = false;
    const QSize put = page_image_size(source.size(), target.size(), how.page_pixel, &reduced);
    if (reduced) ctrace_printf("Image printed with %d x %d pixels: more would be too large\n", put.width(), put.height());
  }
  paint_image(*painter, *bitmap, source, target, how);
  // Drawn straight onto the view: the window shows it at its next paint.
  if (dc == &graphics_device.screen) view_changed();
}

// ---- Image menu ------------------------------------------------------------------

void check_image_display_menu() {
  const int32_t level = imaging_settings.level;
  if (imaging_settings.smoothing == 0) check_rotation_menu_item(0);
  else if (level >= 0 && level <= 2) check_rotation_menu_item(1 + level);
}

void read_imaging_ini() { check_image_display_menu(); }

void load_imaging_settings() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Imaging");
  ImagingSettings& s = imaging_settings;
  s.smoothing = ini_get_int("Displaymode", 0);
  s.level = ini_get_int("Dark", 1);
  s.paint_levels[0] = ini_get_int("gamma0", 200);
  s.paint_levels[1] = ini_get_int("gamma1", 100);
  s.paint_levels[2] = ini_get_int("gamma2", 50);
  const double d = ini_get_double("paintdarkness", 1.0);
  s.paint_darkness = d > 0.0 ? d : 1.0;
  ini_set_section("Prefs");
  s.greyscale_images = ini_get_int("GrayScaleImages", 1);
}

void set_image_display_mode(int32_t& mode) {
  ImagingSettings& s = imaging_settings;
  if (mode == 7) {
    image_invert_state = image_invert_state != 0 ? 3 : 1;
    DRAW_IMAGES();
    image_invert_state = image_invert_state == 1 ? 2 : 0;
    return;
  }
  if (mode < 1 || mode > 6) return;
  const int32_t old_smoothing = s.smoothing, old_level = s.level;
  switch (mode) {
    case 1: s.smoothing = s.smoothing != 0 ? 0 : 1; break;
    case 3: s.smoothing = 1, s.level = 0; break;
    case 4: s.smoothing = 1, s.level = 1; break;
    case 5: s.smoothing = 1, s.level = 2; break;
    case 6: s.smoothing = 1, s.level = 3; break;
    default: break;
  }
  check_image_display_menu();
  if (s.smoothing == old_smoothing && s.level == old_level) return;
  ini_set_section("Imaging");
  ini_write_int("Displaymode", s.smoothing);
  ini_write_int("Dark", s.level);
  DRAW_IMAGES();
}
