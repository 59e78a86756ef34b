// The view's window cursors and the XOR cross-hair.
#include "graphics/cursors.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>

#include "database/upcalls.h"
#include "geometry/upcalls.h"
#include "graphics/device.h"
#include "graphics/frame_input.h"
#include "graphics/freehand_sketch.h"
#include "graphics/input_events.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "resources/cursors.h"
#include "runtime/upcalls.h"

// Chooses the view's window cursor and draws the cross-hair into the view's picture with an XOR
// pen. The setters record what is wanted in crosshair_state and oblique_cursor; draw_crosshair()
// combines that with the pointer position in view_input and keeps C.drawn in step with the
// elements on screen. An element comes off by being drawn a second time, so its end points must be
// the same both times. Window cursors go through show_cursor(), and erase_crosshair() and a shape
// change also ask for the blank one.
CrosshairState crosshair_state;
ObliqueCursor oblique_cursor;

namespace {

using device_shorthand::G;
CrosshairState& C = crosshair_state;

// Bits of C.drawn, which differ from those of C.kind: kind 4 asks for the anchor line, recorded
// here as 32, while 4 in drawn means the line to the fixed point.
constexpr int32_t kLineBit = 4, kBoxBit = 8, kObliqueBit = 16, kAnchorBit = 32;
constexpr int32_t kHalfSize = 15;

ViewCursor current = ViewCursor::Arrow;
QCursor cursors[6];
bool cursors_loaded = false;
bool in_crosshair = false;  // drawing the cross-hair must not erase it again

// In the 16 by 16 picture '#' is black, '.' is white and other characters stay transparent; a row
// may end early at its terminator. A name without a picture gives the fallback shape.
QCursor picture_cursor(const char* name, Qt::CursorShape fallback) {
  const CursorPicture* p = find_cursor_picture(name);
  if (!p) return QCursor(fallback);
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16 && p->rows[y][x] != '\0'; ++x) {
      const char c = p->rows[y][x];
      if (c == '#') image.setPixel(x, y, 0xff000000);
      if (c == '.') image.setPixel(x, y, 0xffffffff);
    }
  return QCursor(QPixmap::fromImage(image), p->hot_x, p->hot_y);
}

// Makes c the current cursor and shows it on the view.
void show_cursor(ViewCursor c) {
  // Recorded even while no cursors are loaded, so that load_cursors() can show the latest choice.
  current = c;
  if (!cursors_loaded) return;
  if (QWidget* v = view_window()) v->setCursor(cursors[static_cast<int>(c)]);
}

// A device pixel of the current record's target, and back.
int32_t target_x(int32_t device_x) { return device_x - viewport_table[current_viewport].left; }
// Inverse of to_device_y(): with top 0 and height 100, device row 30 is target row 69, and 100 -
// 69 - 1 gives 30 again.
int32_t target_y(int32_t device_y) {
  const ViewportRecord& r = viewport_table[current_viewport];
  return r.top + r.height - device_y - 1;
}

void xor_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { dc_line(*G.window_dc, x1, y1, x2, y2); }

// The oblique cursor at a device position.
void xor_oblique(int32_t x, int32_t y) {
  int32_t seg[3][4];
  int32_t n = 0;
  // The segments are computed afresh for erasing too, so they cover the drawn ones only while the
  // matrix and style are unchanged.
  cursor_shape_segments(target_x(x), target_y(y), kHalfSize, kHalfSize, seg, n);
  for (int32_t i = 0; i < n; ++i)
    xor_line(to_device_x(seg[i][0]), to_device_y(seg[i][1]), to_device_x(seg[i][2]), to_device_y(seg[i][3]));
}

// Each side starts at the corner where the one before ended. With the end pixel off every corner
// is therefore inverted once; a second pass over it would cancel it.
void xor_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  xor_line(x1, y1, x2, y1);
  xor_line(x2, y1, x2, y2);
  xor_line(x2, y2, x1, y2);
  xor_line(x1, y2, x1, y1);
}

// Takes every drawn element off at the drawn position.
void erase_drawn(int32_t fx, int32_t fy) {
  const int32_t x = C.drawn_x, y = C.drawn_y;
  if (C.drawn & kLineBit) xor_line(x, y, fx, fy);
  if (C.drawn & kAnchorBit) xor_line(x, y, C.anchor_x, C.anchor_y);
  if (C.drawn & kBoxBit) xor_box(x, y, fx, fy);
  if (C.drawn & kObliqueBit) xor_oblique(x, y);
  C.drawn = 0;
}

// The unit screen direction of an axis through the cursor matrix; zero when
// it projects to a point.
void project_axis(const double axis[3], double d[2]) {
  // The axis is multiplied as a row vector, so row i of the matrix is the image of axis i. The
  // translation in row 3 plays no part in a direction.
  const double(&m)[4][4] = oblique_cursor.matrix;
  double v[3];
  for (int j = 0; j < 3; ++j) v[j] = axis[0] * m[0][j] + axis[1] * m[1][j] + axis[2] * m[2][j];
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  d[0] = d[1] = 0.0;
  if (len <= 0.0) return;
  const double x = v[0] / len, y = v[1] / len;
  // Dividing by the length within the screen plane takes out foreshortening: an image of (0, 0.8,
  // 0.6) becomes the direction (0, 1).
  const double plane = std::sqrt(x * x + y * y);
  if (plane <= 0.0) return;
  d[0] = x / plane;
  d[1] = y / plane;
}

// Runs from the positive end of the axis to the negative one, with fractions cut off. At (100,
// 100) with w 15 and direction (0.868, -0.496) the ends are (113, 92) and (86, 107).
void axis_segment(int32_t x, int32_t y, int32_t w, const double d[2], int32_t seg[4]) {
  seg[0] = static_cast<int32_t>(x + w * d[0]);
  seg[1] = static_cast<int32_t>(y + w * d[1]);
  seg[2] = static_cast<int32_t>(x - w * d[0]);
  seg[3] = static_cast<int32_t>(y - w * d[1]);
}

}  // namespace

// ---- Window cursors --------------------------------------------------------------------

ViewCursor current_cursor() { return current; }

void load_cursors() {
  // Pixmaps need a GUI application. Without one cursors_loaded stays false, and show_cursor()
  // merely records the choice.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  cursors[static_cast<int>(ViewCursor::Arrow)] = QCursor(Qt::ArrowCursor);
  cursors[static_cast<int>(ViewCursor::Blank)] = picture_cursor("nocursor", Qt::BlankCursor);
  cursors[static_cast<int>(ViewCursor::Pen)] = picture_cursor("pen", Qt::CrossCursor);
  cursors[static_cast<int>(ViewCursor::Match)] = picture_cursor("match", Qt::PointingHandCursor);
  cursors[static_cast<int>(ViewCursor::Hand)] = picture_cursor("hand", Qt::OpenHandCursor);
  cursors[static_cast<int>(ViewCursor::Drag)] = picture_cursor("drag", Qt::ClosedHandCursor);
  cursors_loaded = true;
  show_cursor(current);
}

void set_arrow_cursor(int32_t flag) {
  // These three outlast requests for the arrow or the blank cursor, and the markup drawing state
  // is then left alone as well.
  if (current == ViewCursor::Match || current == ViewCursor::Hand || current == ViewCursor::Drag) return;
  if (flag == 1) {
    if (current != ViewCursor::Pen) show_cursor(ViewCursor::Arrow);
  } else if (!G.repaint_in_progress) {
    show_cursor(ViewCursor::Blank);
  }
  set_markup_drawing(0);
}

void restore_arrow_cursor() {
  if (current != ViewCursor::Pen) show_cursor(ViewCursor::Arrow);
  set_markup_drawing(0);
  // erase_crosshair() would not do here, since it asks for the blank cursor and so would replace
  // the arrow just shown.
  hide_crosshair_keep();
}

void set_hand_cursor(int32_t flag) { show_cursor(flag ? ViewCursor::Hand : ViewCursor::Arrow); }
void set_drag_cursor(int32_t flag) { show_cursor(flag ? ViewCursor::Drag : ViewCursor::Arrow); }

void set_pen_cursor_c(int32_t flag) {
  if (flag == 1) {
    show_cursor(ViewCursor::Pen);
    set_markup_drawing(1);
    sketch_cancel();
    return;
  }
  if (G.repaint_in_progress) return;
  // The recorded cursor becomes the arrow although the view is given the blank one below, so
  // current_cursor() reports Arrow from here on.
  current = ViewCursor::Arrow;
  sketch_cancel();
  set_markup_drawing(0);
  if (cursors_loaded)
    if (QWidget* v = view_window()) v->setCursor(cursors[static_cast<int>(ViewCursor::Blank)]);
}

void clear_pen_cursor_flag() {
  if (current == ViewCursor::Pen) show_cursor(ViewCursor::Arrow);
}

void set_pen_cursor(int32_t& flag) { set_pen_cursor_c(flag); }
void set_match_cursor(int32_t& flag) {
  show_cursor(flag ? ViewCursor::Match : ViewCursor::Arrow);
  set_markup_drawing(0);
}

void set_pan_cursor() {
  view_input.pan_mode = 1;
  show_cursor(ViewCursor::Hand);
}

void clear_pan_cursor() {
  view_input.pan_mode = 0;
  show_cursor(ViewCursor::Arrow);
}

void reset_cursor_on_key() {
  set_arrow_cursor(1);
  erase_crosshair();
}

// ---- The cross-hair ----------------------------------------------------------------------

int32_t crosshair_visible() { return C.visible; }
int32_t crosshair_drawn_bits() { return C.drawn; }

void hide_crosshair_keep() {
  // While the match cursor is current the cross-hair is left as it is, its visible flag included.
  if (current == ViewCursor::Match || !C.visible) return;
  draw_crosshair(1);
  C.visible = 0;
}

void erase_crosshair() {
  if (current == ViewCursor::Match || !C.visible) return;
  draw_crosshair(1);
  C.visible = 0;
  set_arrow_cursor(0);
}

void hide_cursor() { erase_crosshair(); }

void redraw_crosshair() {
  if (C.visible) draw_crosshair(0);
}

void set_crosshair_kind_c(int32_t kind) {
  // Changing between the two rubber lines leaves the old one on screen. It is still erased
  // correctly later, because erase_drawn() goes by C.drawn and not by C.kind.
  const bool lines_only = (C.kind == 1 && kind == 4) || (C.kind == 4 && kind == 1);
  if (C.drawn && kind != C.kind && !lines_only) draw_crosshair(1);
  C.kind = kind;
  C.visible = 1;
}

void set_cursor_shape_c(int32_t shape) {
  C.shape = shape;
  set_arrow_cursor(0);
}

void set_cursor_kind(int32_t& kind) { set_crosshair_kind_c(kind); }
void set_cursor_shape(int32_t& shape) { set_cursor_shape_c(shape); }

void set_crosshair_pos(int32_t& x, int32_t& y) {
  // Must come before the new point is stored: the line and the box are erased using fixed_x and
  // fixed_y, which still have to hold the values they were drawn with.
  draw_crosshair(1);
  C.fixed_x = x;
  C.fixed_y = y;
  redraw_crosshair();
}

void move_pointer(int32_t& x, int32_t& y) {
  set_crosshair_pos(x, y);
  // Moving the pointer works where the windowing system allows it (X11).
  if (QWidget* v = view_window()) QCursor::setPos(v->mapToGlobal(QPoint(to_device_x(x), to_device_y(y))));
}

void set_rubber_anchor(int32_t& x, int32_t& y) {
  // Converted at once with the viewport record current now, unlike the fixed point, which stays in
  // target pixels and is converted at each draw.
  C.anchor_x = to_device_x(x);
  C.anchor_y = to_device_y(y);
}

int32_t select_xor_pen(int32_t width) {
  DeviceContext& dc = *G.window_dc;
  // On a white background palette entry 1 is black, and XOR with black changes nothing, so the
  // pixels are inverted with kRopNot instead.
  set_gdi_modes(dc, palette_index(0), G.white_background ? kRopNot : kRopXorPen, 1);
  dc.set_pen(resolve_colour(palette_index(1)), width, true);
  const int32_t saved = G.end_pixel_off;
  G.end_pixel_off = 1;
  return saved;
}

void restore_end_pixel(int32_t saved) { G.end_pixel_off = saved; }

void draw_crosshair(int32_t erase) {
  // in_crosshair stops a nested call from toggling elements halfway through. Viewport 10 stands
  // for the background bitmaps, which never receive the cross-hair.
  if (in_crosshair || !G.device_open || G.no_draw || current_viewport == 10 || is_image_output()) return;
  // With the pointer outside the view a redraw turns into an erase; C.visible is kept, so a later
  // redraw with the pointer inside brings the elements back.
  if (!view_input.inside) erase = 1;
  if (erase && C.drawn == 0) return;  // nothing on screen
  in_crosshair = true;
  // Points still buffered belong to the normal pen and have to be drawn before select_xor_pen()
  // changes the pen and the modes.
  flush_polyline();
  const int32_t before = C.drawn;
  const int32_t fx = to_device_x(C.fixed_x), fy = to_device_y(C.fixed_y);
  const int32_t saved = select_xor_pen(1);
  if (erase) {
    erase_drawn(fx, fy);
  } else {
    const int32_t x = view_input.last_x, y = view_input.last_y - 1;
    // After a move everything comes off at the old position, which clears the bits. Without a move
    // the bits stay set and the tests below skip those elements, since drawing them again would
    // remove them.
    if (x != C.drawn_x || y != C.drawn_y) erase_drawn(fx, fy);
    C.drawn_x = x;
    C.drawn_y = y;
    if ((C.kind & 1) && !(C.drawn & kLineBit)) {
      xor_line(x, y, fx, fy);
      C.drawn |= kLineBit;
    }
    if ((C.kind & 4) && !(C.drawn & kAnchorBit)) {
      xor_line(x, y, C.anchor_x, C.anchor_y);
      C.drawn |= kAnchorBit;
    }
    if ((C.kind & 2) && !(C.drawn & kBoxBit)) {
      xor_box(x, y, fx, fy);
      C.drawn |= kBoxBit;
    }
    if (C.shape == 2 && !(C.drawn & kObliqueBit)) {
      xor_oblique(x, y);
      C.drawn |= kObliqueBit;
    }
  }
  restore_end_pixel(saved);
  if (C.drawn != before) view_changed();
  // Replaces the XOR pen by the normal drawing pen, except while wait_active is set.
  if (!view_input.wait_active) apply_pen_state();
  in_crosshair = false;
}

// ---- The oblique cursor --------------------------------------------------------------------

void set_cursor_matrix(double* values, int32_t& flag) {
  double(&m)[4][4] = oblique_cursor.matrix;
  // The incoming values are stored column by column, so values[4] lands in m[0][1]. A flag other
  // than 1 gives the identity and leaves values unread.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = flag == 1 ? values[4 * c + r] : (r == c ? 1.0 : 0.0);
}

void set_cursor_style(int32_t& style) { oblique_cursor.style = style; }

void cursor_shape_segments(int32_t x, int32_t y, int32_t w, int32_t h, int32_t segments[3][4], int32_t& count) {
  const int32_t style = oblique_cursor.style;
  if ((style & 3) == 3) {
    double dx[2], dy[2];
    project_axis(oblique_cursor.axes[0], dx);
    project_axis(oblique_cursor.axes[1], dy);
    // project_axis() returns a unit vector or zero, so this tests whether either axis points
    // straight along the line of sight.
    const double lx = dx[0] * dx[0] + dx[1] * dx[1], ly = dy[0] * dy[0] + dy[1] * dy[1];
    if (lx >= 0.0001 && ly >= 0.0001) {
      // The absolute value treats opposite directions as parallel too, and the limit of 1 keeps
      // rounding from pushing acos() outside its domain. Axes less than about 5 degrees apart fall
      // through to the plain cross.
      const double cosine = std::min(1.0, std::fabs(dx[0] * dy[0] + dx[1] * dy[1]));
      if (std::acos(cosine) >= 0.087265) {
        axis_segment(x, y, w, dx, segments[0]);
        axis_segment(x, y, w, dy, segments[1]);
        count = 2;
        // The z arm is added without a test of its own: when z points at the viewer, both ends
        // fall on (x, y).
        if (style & 4) {
          double dz[2];
          project_axis(oblique_cursor.axes[2], dz);
          axis_segment(x, y, w, dz, segments[2]);
          count = 3;
        }
        return;
      }
    }
  }
  const int32_t plain[2][4] = {{x - w, y, x + w, y}, {x, y - h, x, y + h}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) segments[i][j] = plain[i][j];
  count = 2;
}
