// Drawing one symbol: a text with its properties, mirrored texts put upright,
// its font, a text fitted between two points, its box and extents, tiny text
// as a box, and the hand-over to the text driver; raster images and block
// references go on to their drawers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "database/entity_records.h"
#include "database/extents.h"
#include "database/font_table.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/symbols.h"
#include "geometry/plane_geometry.h"
#include "graphics/device_entries.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "runtime/paged_store.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/font_loader.h"
#include "text/font_store.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/stroke_text.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kPointModulus = 1600000;
constexpr double kTinyFraction = 0.5;  // of a pixel: such a text is its box
constexpr int32_t kMarkerSize = 2;

int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }
int32_t round_away(double v) { return static_cast<int32_t>(std::lround(v)); }

// The six extents of the symbol in the buffer (doubles at odd word offsets).
void read_extents(double* e) {
  for (int32_t i = 0; i < 6; ++i) e[i] = XJTEXT.rec.dbl(symbol_word::kExtents + 2 * i);
}
void write_extents(const double* e) {
  for (int32_t i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, e[i]);
}

bool drag_preview_captured() { return drag_capture().count >= 0; }

bool negative_zero(double v) { return v == 0.0 && std::signbit(v); }

// Whether SYMGLO of a point of finite coordinates from these extents comes
// to adding shift to it, bit for bit: the symbol frame in use is the unit
// matrix with a finite shift (the frame of an unturned text). Each
// coordinate v then comes out of its row as ((v + 0*a) + 0*b) + t; the
// products are zeros, which change v only when v is itself a zero, and the
// shift's addition makes that the same value as v + t unless t is -0.
bool symbol_frame_only_shifts(const double* extents, double* shift) {
  const double* t = XJLOCA.symbol_frame;
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t col = 0; col < 3; ++col)
      if (t[4 * row + col] != (row == col ? 1.0 : 0.0)) return false;
    const double t_row = t[4 * row + 3];
    if (!std::isfinite(t_row) || negative_zero(t_row)) return false;
    shift[row] = t_row;
  }
  for (int32_t i = 0; i < 6; ++i)
    if (!std::isfinite(extents[i])) return false;
  return true;
}

// The pen, line type and width of the symbol in the buffer.
void set_symbol_pen() {
  int32_t pen = magnitude(XJTEXT.rec.word(symbol_word::kPen)), attr = XJTEXT.rec.word(symbol_word::kLayer);
  LINSN2(pen, attr);
}

// A mirrored text (width factor negative, turned 180 degrees about its
// third axis) is put the right way round in the buffer.
void normalise_mirrored() {
  SymbolRecord& rec = XJTEXT.rec;
  const double a1 = rec.dbl(symbol_word::kAngles), a2 = rec.dbl(symbol_word::kAngles + 2),
               a3 = rec.dbl(symbol_word::kAngles + 4);
  const double factor = rec.dbl(symbol_word::kSize2), height = rec.dbl(symbol_word::kSize1);
  // The factor first: most texts are not mirrored, and need no rounding.
  if (!(factor < 0.0) || magnitude(round_away(a3)) != 180) return;
  auto negate_sine = [&rec]() {
    double c = 0.0, s = 0.0;
    int32_t word = rec.word(symbol_word::kRotation);
    GCOSSI(word, c, s);
    s = -s;
    PCOSSI(word, c, s);
    rec.word(symbol_word::kRotation) = word;
  };
  if (magnitude(round_away(a1)) == 180 && round_away(a2) == 0) {
    if (!(height < 0.0)) return;
    rec.set_dbl(symbol_word::kSize1, std::fabs(height));
    rec.set_dbl(symbol_word::kAngles, 0.0);
    rec.set_dbl(symbol_word::kAngles + 4, 0.0);
    rec.set_dbl(symbol_word::kSize2, std::fabs(factor));
    negate_sine();
  } else if (round_away(a2) == 0) {
    rec.set_dbl(symbol_word::kAngles + 4, 0.0);
    rec.set_dbl(symbol_word::kSize2, std::fabs(factor));
    negate_sine();
  }
}

struct TextProps {
  double height = 0, width_factor = 1, obliquing = 0, cosine = 1, sine = 0;
  int32_t font = 1, justification = 0;
};

// The properties of the text in the buffer (not read again from the store).
TextProps buffer_props() {
  TextProps p;
  int32_t in_buffer = 0;
  SYM_PROPS(in_buffer, p.height, p.width_factor, p.obliquing, p.cosine, p.sine, p.font, p.justification);
  return p;
}

void put_in_force(TextProps& p) {
  SYMSET(p.font, p.justification, p.cosine, p.sine, p.height, p.width_factor, p.obliquing);
}

void build_frame() {
  int32_t in_buffer = 0, option = 1;
  VTSYM(in_buffer, option);
}

void insertion_or_origin(double& x, double& y, double& z) {
  if (XJLOCA.symbol_in_use != 0) {
    x = y = z = 0.0;
    return;
  }
  x = XJTEXT.rec.dbl(symbol_word::kInsertion);
  y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2);
  z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
}

// A text fitted between its two points: turned to their direction, started
// at the first and widened to reach the second; the record is stored.
void fit_between_points(int32_t n, TextRef text, int32_t length, TextProps& p, double& w, double& h, double& x,
                        double& y, double& z) {
  SymbolRecord& rec = XJTEXT.rec;
  int32_t p1 = rec.word(symbol_word::kPoint1) % kPointModulus, p2 = rec.word(symbol_word::kPoint2) % kPointModulus;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  pnt_get(p1, x1, y1, z1);
  pnt_get(p2, x2, y2, z2);
  SYMLOC(x1, y1, z1);
  SYMLOC(x2, y2, z2);
  z1 = z2 = 0.0;
  double s = 0.0, c = 1.0, d = 0.0;
  ANGLE(x1, y1, x2, y2, s, c, d);
  // A text of no measured width keeps its width factor.
  if (w != 0.0) p.width_factor = p.width_factor * d / w;
  rec.set_dbl(symbol_word::kSize2, p.width_factor);
  double gx = x1, gy = y1, gz = 0.0;
  SYMGLO(gx, gy, gz);
  rec.set_dbl(symbol_word::kInsertion, gx);
  rec.set_dbl(symbol_word::kInsertion + 2, gy);
  rec.set_dbl(symbol_word::kInsertion + 4, 0.0);
  int32_t rotation = 0;
  PCOSSI(rotation, c, s);
  rec.word(symbol_word::kRotation) = rotation;
  p.cosine = c;
  p.sine = s;
  int32_t number = n;
  PSTSTR(number);
  w = d;
  put_in_force(p);
  int32_t measure_mode = 0, count = length;
  double measured = 0.0;
  SYMWID(text, count, measured, h, measure_mode);
  PSTSTR(number);
  build_frame();
  x = x1;
  y = y1;
  z = 0.0;
  if (XJLOCA.symbol_in_use != 0) x = y = z = 0.0;
}

// The extents, through the symbol frame, of the text's box w wide at (x, y, z)
// (the text state in force gives its height, turn and justification).
void box_extents(TextRef text, int32_t length, double h, double w, double x, double y, double z, double* e) {
  double corners[8], bx = 0.0, by = 0.0;
  SYMBOX(text, length, h, w, x, y, z, e, corners, bx, by);
  SYMADJ(e);
}

bool extents_set(const double* e) {
  for (int32_t i = 0; i < 4; ++i)
    if (!std::isfinite(e[i])) return false;
  return e[0] >= kUnsetBelow && e[0] >= e[1] && e[2] >= e[3];
}

// A text shown as its box for want of its font, whose stored extents were
// measured in that font: the box (first one text height a character) is made
// as wide as the extents allow at its height, then moved into them, so that a
// view or page fitted to the extents shows the whole box. A box's span along
// each axis grows in proportion to its width (the corners lie at w times the
// turned base line from fixed points), so two measures give the width.
void fit_box_into_extents(TextRef text, int32_t length, double h, double& w, double& x, double& y, double& z,
                          const double* kept) {
  double narrow[6], wide[6];
  box_extents(text, length, h, 0.0, x, y, z, narrow);
  box_extents(text, length, h, w, x, y, z, wide);
  double ratio = std::numeric_limits<double>::infinity();
  for (int32_t axis = 0; axis < 2; ++axis) {
    const double span0 = narrow[2 * axis] - narrow[2 * axis + 1];
    const double growth = wide[2 * axis] - wide[2 * axis + 1] - span0;
    // An axis the base line runs (nearly) across says nothing of the width.
    if (!(growth > 1e-9 * std::fabs(wide[2 * axis] - wide[2 * axis + 1]))) continue;
    ratio = std::min(ratio, (kept[2 * axis] - kept[2 * axis + 1] - span0) / growth);
  }
  if (std::isfinite(ratio)) w *= std::max(ratio, 0.0);
  double e[6];
  box_extents(text, length, h, w, x, y, z, e);
  // Moved by as little as puts it inside; a box the extents cannot hold at
  // its height is centred on them.
  double shift[2] = {0.0, 0.0};
  for (int32_t axis = 0; axis < 2; ++axis) {
    const double hi = e[2 * axis], lo = e[2 * axis + 1], k_hi = kept[2 * axis], k_lo = kept[2 * axis + 1];
    if (hi - lo > k_hi - k_lo)
      shift[axis] = (k_hi + k_lo) / 2.0 - (hi + lo) / 2.0;
    else if (lo < k_lo)
      shift[axis] = k_lo - lo;
    else if (hi > k_hi)
      shift[axis] = k_hi - hi;
  }
  if (shift[0] == 0.0 && shift[1] == 0.0) return;
  // The shift is one of the drawing; the text's point lies in the text's own
  // axes, which the symbol frame and then the text's turn and slant (SYMTRA)
  // take to the drawing: both are taken back from the shift.
  double ox = 0.0, oy = 0.0, oz = 0.0, dx = shift[0], dy = shift[1], dz = 0.0;
  SYMLOC(ox, oy, oz);
  SYMLOC(dx, dy, dz);
  dx -= ox;
  dy -= oy;
  if (XJCMS.not_rotated != 1) {
    const double c = XJCMS.cosine, s = XJCMS.sine, det = c * c + s * s;
    const double u = (c * dx + s * dy) / det, v = (c * dy - s * dx) / det;
    dx = u;
    dy = v;
  }
  x += dx - XJCMS.obliquing * dy;
  y += dy;
}

}  // namespace

namespace {

// XJWS1_REFSYM; loaded: symbol n is in the buffer as stored (see
// draw_loaded_reference).
void draw_reference_symbol(int32_t& n, int32_t& stop, int32_t& status, bool loaded) {
  set_symbol_pen();
  if (loaded)
    draw_loaded_reference(n, stop, status);
  else
    DRAW_REFSYM(n, stop, status);
  if (stop == 0 && status == 0) flush_polyline();
}

// XJWS1; loaded: symbol n is in the buffer as stored (see
// draw_loaded_symbol). From the load to the reference's drawer nothing
// loads or writes a symbol (the text's length, the target, the kind tests and
// the reference's pen), so a reference's symbol goes on loaded.
void draw_symbol(int32_t& n, int32_t& mode, int32_t& stop, bool loaded) {
  stop = 0;
  XJLOCA.plane_in_use = 0;
  if (!loaded) GSTSTR(n);
  if (XJTEXT.rec.word(symbol_word::kCode) <= 0) return;
  int32_t length = 0, position = 0, ref = XJTEXT.rec.word(symbol_word::kTextRef);
  UPLPST(ref, length, position);
  if (length <= 0) return;
  int32_t target = IGETVP();
  if (IS_PDF() != 1) {
    XJDMOD.sym_mode = mode;
    int32_t status = 0;
    if (IS_BITMAP() == 1)
      XJWS1_BITMAP(n);
    else if (IS_REFSYM() == 1)
      draw_reference_symbol(n, stop, status, n > 0);
    else
      XJWS1_XJSYM(n, stop, status);
  }
  if (IGETVP() != target) SELVP(target);
  XJDMOD.sym_mode = 0;
  int32_t resume = 0;
  SUSPEND_TTF(resume);
}

}  // namespace

void XJWS1(int32_t& n, int32_t& mode, int32_t& stop) { draw_symbol(n, mode, stop, false); }
void draw_loaded_symbol(int32_t& n, int32_t& mode, int32_t& stop) { draw_symbol(n, mode, stop, true); }

void XJWS1_BITMAP(int32_t& n) {
  if (XJCML.highlight == 0) {
    DRAW_BITMAP(n);
    return;
  }
  const SymbolRecord& rec = XJTEXT.rec;
  double x = rec.dbl(symbol_word::kInsertion), y = rec.dbl(symbol_word::kInsertion + 2);
  double w = rec.dbl(symbol_word::kSize1), h = rec.dbl(symbol_word::kSize2);
  double c = 1.0, s = 0.0, slant = 0.0;
  int32_t rotation = rec.word(symbol_word::kRotation);
  GCOSSI(rotation, c, s);
  DRWBOX(x, y, w, h, s, c, slant);
}

void XJWS1_REFSYM(int32_t& n, int32_t& stop, int32_t& status) { draw_reference_symbol(n, stop, status, false); }

void XJWS1_XJSYM(int32_t& n, int32_t& stop, int32_t& status) {
  status = 0;
  SymbolRecord& rec = XJTEXT.rec;
  int32_t length = 0, position = 0, ref = rec.word(symbol_word::kTextRef);
  UPLPST(ref, length, position);
  int32_t unpacked = 0;
  UNPACK_SYMSTR(unpacked);
  FixedText<256> text = XJTMPC.stx;
  double kept[6], e[6];
  read_extents(kept);
  CKDATI(text, length);
  set_symbol_pen();
  normalise_mirrored();
  TextProps p = buffer_props();
  build_frame();
  double x = 0, y = 0, z = 0;
  insertion_or_origin(x, y, z);
  // Without its stroke font (neither its file nor the default font's can be
  // had) a text is still shown: in its TrueType face where that measures and
  // draws it, else in the stroke font in memory, or, with none there, as its
  // box, one text height a character, fitted into the extents stored with it.
  // Its stored extents stand (they were measured in its font), and status
  // tells the caller that the layout is not the font's.
  bool without_font = false;
  if (p.font != XJCMS.font_number) {
    int32_t error = 0, font = p.font;
    FixedText<256> name;
    if (font >= 1 && font <= kMaxFonts) name = XJFONT.real_name[font - 1];
    SYMLDF(name, error, font);
    if (font == 0) {
      ctrace_printf("XJWS1_XJSYM: font %d (%s) could not be loaded; text %d shown without it\n", p.font,
                    name.str().c_str(), n);
      status = error != 0 ? error : 1;
      without_font = true;
    }
  }
  CHECK_SUSPEND_TTF();
  put_in_force(p);
  double w = 0.0, h = 0.0;
  int32_t measure_mode = 1, count = length;
  SYMWID(text, count, w, h, measure_mode);
  const bool estimated = without_font && !measured_in_truetype(measure_mode) && !font_in_store();
  if (estimated) {
    w = length * XJCMS.height * XJCMS.width_factor;
    h = XJCMS.height;
  }
  if (rec.word(symbol_word::kPoint1) >= 1 && rec.word(symbol_word::kPoint2) != 0)
    fit_between_points(n, text, length, p, w, h, x, y, z);
  if (estimated && extents_set(kept)) fit_box_into_extents(text, length, h, w, x, y, z, kept);
  const int32_t sym_mode = XJDMOD.sym_mode;
  const bool printing = print_running() != 0;
  const bool in_reference = IN_REFSYM() != 0;
  const bool tiny = std::max(std::fabs(w), std::fabs(h)) < kTinyFraction * current_scale_unit() && !in_reference &&
                    sym_mode == 0;
  double corners[8], bx = 0.0, by = 0.0;
  SYMBOX(text, length, h, w, x, y, z, e, corners, bx, by);
  SYMADJ(e);
  if (without_font && kept[0] >= kUnsetBelow)
    std::memcpy(e, kept, sizeof kept);
  else
    write_extents(e);
  CHKXY1(e);
  bool draw = true, boxed = estimated;
  if (drag_preview_captured()) {
    int32_t font = XJCMS.font_number;
    if (IUSE_TTF(font, h) == 1) boxed = true;
  } else if (inside_window_flag() == 0 && sym_mode == 0) {
    entity_inside_flag() = entity_inside_saved();
    if (e[0] < kUnsetBelow) {
      const double unset[6] = {x + w, x, y + h, y, 0.0, 0.0};
      std::memcpy(e, unset, sizeof unset);
      write_extents(e);
    }
    int32_t inside = 0;
    GCHEC3(e, inside);
    if (inside == 0 && !printing) draw = false;
    if (inside < 0) entity_inside_flag() = 1;
  }
  bool drawn = false;
  if (draw) {
    if (XJDMOD.text_boxes == 1 || boxed || (tiny && sym_mode == 0 && !printing && !in_reference)) {
      int32_t zero = 0;
      LINSN3(zero);
      double tx = 0.0, ty = 0.0;
      SYMTRA(bx, by, tx, ty);
      DRWBO3(tx, ty, w, h, XJCMS.sine, XJCMS.cosine, XJCMS.obliquing, XJCMS.justification);
      // A text shown as its box for want of its font keeps the extents of
      // that box where it had none.
      drawn = estimated;
    } else {
      int32_t n_draw = rec.word(symbol_word::kPen) < 0 ? -length : length;
      drawn = true;
      SYMDRW(text, n_draw, x, y, z, w, h, stop);
    }
  }
  entity_inside_flag() = entity_inside_saved();
  flush_polyline();
  read_extents(e);
  if (drawn && !printing && std::memcmp(kept, e, sizeof kept) != 0) {
    int32_t number = n;
    PSTSTR(number);
  }
  // The font asked for is not in memory: the next text of it asks the loader
  // again (which answers at once from its note of the missing file).
  if (without_font) XJCMS.font_number = 0;
}

void SYMBOX(TextRef text, int32_t& length, double& h, double& w, double& x, double& y, double& z, double* extents,
            double* corners, double& bx, double& by) {
  double sx = 0.0, sy = 0.0, v = 0.0;
  SYMSTA(text, length, sx, sy);
  if (XJCMS.height != h) sy = XJCMS.height + sy - h;
  const int32_t k = IRJ_CONV(XJCMS.justification, v);
  double b = w;
  if (k == 2) {
    sx = w / 2.0;
    b = -w;
  } else if (k == 1) {
    sx = -sx;
    b = -w;
  }
  sy -= v;
  bx = x + sx;
  by = y + sy;
  const double px[4] = {bx, bx + b, bx + b, bx}, py[4] = {by, by, by + h, by + h};
  for (int32_t i = 0; i < 4; ++i) {
    double a = px[i], c = py[i];
    SYMTRA(a, c, corners[i], corners[4 + i]);
  }
  extents[0] = *std::max_element(corners, corners + 4);
  extents[1] = *std::min_element(corners, corners + 4);
  extents[2] = *std::max_element(corners + 4, corners + 8);
  extents[3] = *std::min_element(corners + 4, corners + 8);
  extents[4] = extents[5] = z;
}

void SYMADJ(double* extents) {
  // Without a symbol frame, or with one that only shifts, each coordinate of
  // the four corners below is one of two values, a from the upper extent and
  // b from the lower, and their highest and lowest in the corners' order
  // come to (a < b ? b : a) and (b < a ? b : a), NaNs included.
  const bool framed = XJLOCA.symbol_in_use != 0;
  double shift[3];
  if (!framed || symbol_frame_only_shifts(extents, shift)) {
    for (int32_t axis = 0; axis < 3; ++axis) {
      double a = extents[2 * axis], b = extents[2 * axis + 1];
      if (framed) {
        a += shift[axis];
        b += shift[axis];
      }
      extents[2 * axis] = a < b ? b : a;
      extents[2 * axis + 1] = b < a ? b : a;
    }
    return;
  }
  double pts[4][3] = {{extents[0], extents[2], extents[4]},
                      {extents[1], extents[3], extents[5]},
                      {extents[0], extents[3], extents[4]},
                      {extents[1], extents[2], extents[5]}};
  for (auto& q : pts) SYMGLO(q[0], q[1], q[2]);
  for (int32_t axis = 0; axis < 3; ++axis) {
    double hi = pts[0][axis], lo = pts[0][axis];
    for (auto& q : pts) {
      hi = std::max(hi, q[axis]);
      lo = std::min(lo, q[axis]);
    }
    extents[2 * axis] = hi;
    extents[2 * axis + 1] = lo;
  }
}

void DRAW_SYMBOL_REF_PT(int32_t& n) {
  double x = 0.0, y = 0.0, z = 0.0;
  SYMREF(n, x, y, z);
  int32_t size = kMarkerSize;
  DRAWPT_XBOX(x, y, z, size);
}
