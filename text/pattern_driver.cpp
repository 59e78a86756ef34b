// The pattern driver: dashes of one segment through the kernel's moves and
// draws, and the element texts of complex line types.
#include "text/pattern_driver.h"

#include <cmath>
#include <numbers>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/font_table.h"
#include "database/line_widths.h"
#include "database/local_frames.h"
#include "geometry/plane_geometry.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/paged_store.h"
#include "text/dash_state.h"
#include "text/font_loader.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/packed_words.h"
#include "text/stroke_text.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

// The font, texts and measured sizes of the current type's elements. LINBR0_COMPLEX fills it and
// the drawing functions read it, so that must have run for the current type first.
ComplexElementTable complex_element_table;

namespace {

// Codes for LINYYY: odd elements are drawn and even ones are moves, so a pattern begins with a
// dash.
constexpr int32_t kDraw = 2;
constexpr int32_t kMove = 3;
// A remainder below this is dropped (a single-precision constant).
constexpr double kRemainderLimit = static_cast<double>(0.001f);
// More repeats than this in one segment cannot be told apart: the segment
// is drawn solid rather than walked repeat by repeat.
constexpr double kMaxRepeats = 1.0e7;

// The count is held to 0 up to kLineTypeElements because it sizes loops over arrays with that many
// entries.
int32_t element_count() {
  int32_t n = XJLTYP.current.count();
  return n < 0 ? 0 : (n > kLineTypeElements ? kLineTypeElements : n);
}

void element_fractions(double* e, int32_t n) {
  for (int32_t k = 1; k <= n; ++k) e[k - 1] = XJLTYP.current.fraction(k);
}

bool is_complex() { return IS_COMPLEX_LINTYP() == 1; }

// Sets the text direction of a complex type's elements to the segment's and
// strokes them solid (LINBR1_COMPLEX puts the line type back).
void element_direction(double dx, double dy, double len) {
  // len must be above zero; LINBR1_COMPLEX0 makes sure of that before it chooses a walk.
  if (!is_complex()) return;
  double s = dy / len, c = dx / len;
  SYMAN1(s, c);
  XJCML.ltype = 0;
}

// One piece of the continuous walk (element k); false once the walk ends.
bool walk_piece(int32_t k, double& r, double ux, double uy, int32_t n, double* e) {
  // The bounds are element ends measured from the start of the repeat, so this is what is left of
  // element k. With bounds 5 and 8, position 3 and r = 4, element 1 takes 2 and leaves r = 2;
  // element 2 has 3 left, is cut to 2, and the walk ends at position 7.
  double piece = XJCML1.bounds[k - 1] - XJCML1.position;
  int32_t code = k % 2 == 1 ? kDraw : kMove;
  bool last = false;
  if (piece >= r) {
    piece = r;
    last = true;
  }
  if (piece > 0.0) {
    XJCML1.position += piece;
    r -= piece;
    XJCML1.start_x += piece * ux;
    XJCML1.start_y += piece * uy;
    LINYYY(XJCML1.start_x, XJCML1.start_y, code);
  }
  // After the piece is drawn, the texts lying on it are placed, but not while a circle is drawn.
  if (XJCML1.circle == 0) {
    int32_t mode = 1, kk = k;
    double scale = 1.0;
    BEGINEND_SYMDRW_COMPLEX(XJCML1.start_x, XJCML1.start_y, n, e, kk, piece, mode, ux, uy, scale);
  }
  return !last;
}

// Walks elements first..n; false when the walk ended inside them.
bool walk(int32_t first, double& r, double ux, double uy, int32_t n, double* e) {
  for (int32_t k = first; k <= n; ++k)
    if (!walk_piece(k, r, ux, uy, n, e)) return false;
  return true;
}

// Draws one element text at (x, y) in the element font, stroked.
void draw_element(int32_t k, TextRef text, int32_t length, double x, double y, double scale) {
  if (length < 1) return;
  const ComplexElement& el = complex_element_table.element[k - 1];
  // Both switches are off while an element text is drawn and are put back at the end, so any new
  // return after this point must restore them too.
  const int32_t ttf = XJMODX.ttf_mode, boxed = XJDMOD.text_boxes;
  XJMODX.ttf_mode = 0;
  XJDMOD.text_boxes = 0;
  double c = XJCMS.cosine, s = XJCMS.sine;
  // The next two calls change c and s for this one element. The kept pair goes back through SYMAN1
  // afterwards, because later elements of the segment take their direction from XJCMS.
  const double keep_c = c, keep_s = s;
  GET_SYMDRW_ANGLE(x, y, c, s);
  turn_element(k, c, s);
  int32_t font = complex_element_table.font, just = 0;
  double height = SCALDF_USL() * el.height, width_factor = XJCMS.width_factor, obliquing = 0.0;
  SYMSET(font, just, c, s, height, width_factor, obliquing);
  text_switches.linetype_text = 1;
  // The size measured in LINBR0_COMPLEX is stretched by the same scale as the pattern.
  double w = el.width * scale, t = el.text_height * scale;
  int32_t count = length, stop = 0;
  double z = 0.0;
  SYMDRW(text, count, x, y, z, w, t, stop);
  text_switches.linetype_text = 0;
  double ks = keep_s, kc = keep_c;
  SYMAN1(ks, kc);
  XJDMOD.text_boxes = boxed;
  SETLWD();
  XJMODX.ttf_mode = ttf;
}

}  // namespace

// Turns the direction (c, s) by the element's own angle in degrees. Direction (1, 0) with a turn
// of 90 becomes about (0, 1). Both new values are computed before either is stored, since each
// needs the old pair; an index outside the elements changes nothing.
void turn_element(int32_t k, double& c, double& s) {
  if (k < 1 || k > kLineTypeElements) return;
  const double turn = XJLTYP.current.turn(k);
  if (turn == 0.0) return;
  const double radians = turn * std::numbers::pi / 180.0;
  const double tc = std::cos(radians), ts = std::sin(radians);
  const double nc = c * tc - s * ts, ns = s * tc + c * ts;
  c = nc;
  s = ns;
}

// The current line-type scale times the ratio of LTSCAL to the header scale: 2, 10 and 5 give 2 *
// 10 / 5 = 4. The negated test also sends a header scale that is not a number to the fallback,
// along with zero and negative ones.
double SCALDF_USL() {
  const double header = XJCONT.lt_scale;
  if (!(header > 1e-6)) return XJCML.lt_scale;
  return XJCML.lt_scale * XJGSCA.LTSCAL / header;
}

void LINBR0_COMPLEX() {
  LineTypeRecord& rec = XJLTYP.current;
  if (rec.complex() == 0) return;
  ComplexElementTable& table = complex_element_table;
  table.font = 0;
  bool loaded = false;
  const int32_t n = element_count();
  const double e = SCALDF_USL();
  for (int32_t k = 1; k <= n; ++k) {
    ComplexElement& el = table.element[k - 1];
    // The reset comes before the length test, so an element without text keeps length 0 and
    // nothing of the type prepared before.
    el = ComplexElement{};
    const int32_t length = rec.text_length(k);
    if (length <= 0) continue;
    if (!loaded) {
      // The first element's font serves every element of the type.
      int32_t font = rec.font(k), error = 0;
      // A font index outside the table, or one without a file name, falls back to the default font
      // file.
      if (font >= 1 && font <= kMaxFonts && !XJFONT.real_name[font - 1].str().empty()) {
        SYMLDF(XJFONT.real_name[font - 1], error, font);
      } else {
        FixedText<256> fallback(kDefaultFontFile);
        font = 0;
        SYMLDF(fallback, error, font);
      }
      table.font = font;
      loaded = true;
    }
    el.height = rec.text_height(k);
    const int32_t start = rec.text_start(k) < 1 ? 1 : rec.text_start(k);
    TextRef source = XJLTYP.current_text.ref().sub(start, length);
    el.text.assign(source.view());
    el.length = source.size();
    int32_t just = 0;
    // Texts are measured level and with width factor 1, so the sizes hold for every segment;
    // draw_element applies direction and stretch later.
    double c = 1.0, s = 0.0, height = e * el.height, width_factor = 1.0, obliquing = 0.0;
    SYMSET(table.font, just, c, s, height, width_factor, obliquing);
    int32_t stroked = 1;  // element texts are always stroked
    SYMWID(el.text, el.length, el.width, el.text_height, stroked);
  }
}

// Brackets the walk with MTRAN and IROTLS_SET and undoes them in reverse order. A multi-line type
// draws nothing here but still passes through both brackets.
void LINBR1_COMPLEX(double& x, double& y) {
  int32_t off = 0, push = 0, pop = -1, restore = -1;
  MTRAN(off);
  IROTLS_SET(push);
  const int32_t ltype = XJCML.ltype;
  if (XJLTYP.current.word(ltype_word::kMultiLine) == 0) LINBR1_COMPLEX0(x, y);
  XJCML.ltype = ltype;
  IROTLS_SET(pop);
  MTRAN(restore);
}

// A segment that is not drawn must still move the dash phase on, or the dashes after it would
// shift. The condition has to match the choice made in LINBR1_COMPLEX0; a fitted segment leaves
// position at 0 and has no phase to carry.
void skip_clipped_segment(double& x, double& y) {
  if (XJCML1.continuation > 0 || XJLTYP.current.word(ltype_word::kContinuous) != 0 || XJCML1.no_fit != 0)
    advance_dash_phase(std::hypot(x - XJCML1.start_x, y - XJCML1.start_y));
}

void LINBR1_COMPLEX0(double& x, double& y) {
  // The flag is cleared after the call, so the texts around a circle are drawn once and not again
  // for the next segment.
  if (XJCML1.complex_around_circle != 0) {
    CIRCLE_SYMDRW();
    XJCML1.complex_around_circle = 0;
  }
  double dx = x - XJCML1.start_x, dy = y - XJCML1.start_y;
  const double sum = dx * dx + dy * dy;
  double len = sum > 0.0 ? std::sqrt(sum) : 0.0;
  // A segment without length has no direction and gets no element (nor one
  // whose ends are not numbers).
  if (!(len > 0.0) || !std::isfinite(len)) return;
  if (is_complex()) CLINAN(x, y, XJCML1.start_x, XJCML1.start_y, dx, dy, len);
  // Either the pattern runs on from one segment to the next, or a whole number of repeats is
  // fitted to this segment.
  if (XJCML1.continuation > 0 || XJLTYP.current.word(ltype_word::kContinuous) != 0 || XJCML1.no_fit != 0)
    CONTINUOUS_LINBR1_COMPLEX(dx, dy, len);
  else
    ADJUSTABLE_LINBR1_COMPLEX(dx, dy, len);
}

void CONTINUOUS_LINBR1_COMPLEX(double& dx, double& dy, double& len) {
  element_direction(dx, dy, len);
  double ux = dx / len, uy = dy / len;
  LINBR1_COMPLEX_CORE(ux, uy, len, ux, uy);
}

// Works in three steps: it finishes the repeat already begun, draws the whole repeats together,
// and begins a new one for the rest. With a repeat of 10, position 8 and length 25, it walks 2,
// then two repeats of 10, then 3, and ends at position 3 for the next segment.
void LINBR1_COMPLEX_CORE(double& ux, double& uy, double& len, double& c, double& s) {
  double r = len;
  int32_t n = element_count();
  double e[kLineTypeElements];
  element_fractions(e, n);
  const double L = XJCML1.repeat;
  if (XJCML1.position != 0.0) {
    int32_t first = 0;
    for (int32_t k = 1; k <= n && first == 0; ++k)
      if (XJCML1.bounds[k - 1] > XJCML1.position) first = k;
    // No bound lies beyond the position when an earlier walk ended exactly at the end of a repeat,
    // so the pattern starts afresh.
    if (first == 0) {
      XJCML1.position = 0.0;
    } else if (!walk(first, r, ux, uy, n, e)) {
      return;
    }
  }
  // The limit also keeps the repeat count below within int32_t.
  if (!(L > 0.0) || r / L > kMaxRepeats) {
    XJCML1.start_x += r * ux;
    XJCML1.start_y += r * uy;
    int32_t draw = kDraw;
    LINYYY(XJCML1.start_x, XJCML1.start_y, draw);
    return;
  }
  if (L <= r) {
    int32_t m = static_cast<int32_t>(r / L);
    double sx = L * ux, sy = L * uy, scale = 1.0;
    // The start point is passed by reference and moves along with the repeats, so only r is left
    // to reduce.
    LINBR2_COMPLEX(m, sx, sy, XJCML1.start_x, XJCML1.start_y, n, e, scale);
    r -= L * m;
  }
  if (r >= kRemainderLimit) {
    XJCML1.position = 0.0;
    walk(1, r, ux, uy, n, e);
  }
}

void ADJUSTABLE_LINBR1_COMPLEX(double& dx, double& dy, double& len) {
  const double L = XJCML1.repeat;
  if (!(L > 0.0) || len / L > kMaxRepeats) {
    double x = XJCML1.start_x + dx, y = XJCML1.start_y + dy;
    int32_t draw = kDraw;
    LINYYY(x, y, draw);
    XJCML1.position = 0.0;
    return;
  }
  // Asked once, before element_direction sets the line type to 0, and reused so that the two
  // SYMWSC calls stay paired.
  const bool complex = is_complex();
  element_direction(dx, dy, len);
  // Rounds to the nearest number of repeats, but at least one. A length of 10 with a repeat of 4
  // gives 2.5 + 0.5, so 3 repeats of about 3.33, and texts are scaled by about 0.83.
  int32_t m = static_cast<int32_t>(len / L + 0.5);
  if (m < 1) m = 1;
  double sx = dx / m, sy = dy / m;
  double f = complex ? len / m / L : 1.0;
  if (complex) SYMWSC(f);
  int32_t n = element_count();
  double e[kLineTypeElements];
  element_fractions(e, n);
  // Local copies take the movement here, so the start point in XJCML1 stays where it was, unlike
  // in LINBR1_COMPLEX_CORE.
  double x = XJCML1.start_x, y = XJCML1.start_y;
  LINBR2_COMPLEX(m, sx, sy, x, y, n, e, f);
  if (complex) {
    double one = 1.0;
    SYMWSC(one);
  }
  // The next segment begins with a full first element.
  XJCML1.position = 0.0;
}

// Draws whole repeats, where (sx, sy) is the vector of one repeat and each fraction is an
// element's share of it: 0.5 with sx = 4 moves x by 2. The end point goes back to the caller
// through x and y.
void LINBR2_COMPLEX(int32_t& count, double& sx, double& sy, double& x, double& y, int32_t& n, double* fractions,
                    double& scale) {
  LineTypeRecord& rec = XJLTYP.current;
  const bool texts = rec.complex() != 0;
  for (int32_t r = 1; r <= count; ++r) {
    // Set again for each repeat, so that the first element is a draw even when the type has an odd
    // number of elements.
    int32_t code = kMove;
    for (int32_t k = 1; k <= n; ++k) {
      code = code == kMove ? kDraw : kMove;
      x += fractions[k - 1] * sx;
      y += fractions[k - 1] * sy;
      LINYYY(x, y, code);
      if (texts && rec.text_length(k) > 0) {
        int32_t kk = k, mode = 0;
        double piece = 0.0;
        LINE_SYMDRW_COMPLEX(x, y, n, fractions, kk, piece, mode, sx, sy, scale);
      }
    }
  }
}

void LINE_SYMDRW_COMPLEX(double& x, double& y, int32_t& n, double* fractions, int32_t& k, double& piece,
                         int32_t& mode, double& sx, double& sy, double& scale) {
  const int32_t keep = text_switches.keep_out_of_block_list;
  text_switches.keep_out_of_block_list = 1;
  // (x, y) is the end of the element, so half its length back is its middle: an element from 2 to
  // 4 gives 3. The text offsets are applied from there.
  double ax = x - fractions[k - 1] * sx / 2.0, ay = y - fractions[k - 1] * sy / 2.0;
  ComplexElement& el = complex_element_table.element[k - 1];
  LINE_SYMDRW_COMPLEX_CORE(k, el.text, el.length, ax, ay, scale);
  // Drawing the text moves the pen, so it is taken back to the element's end, where the next dash
  // or gap begins.
  MOVEA(x, y);
  text_switches.keep_out_of_block_list = keep;
}

void BEGINEND_SYMDRW_COMPLEX(double& x, double& y, int32_t& n, double* fractions, int32_t& k, double& piece,
                             int32_t& mode, double& ux, double& uy, double& scale) {
  LineTypeRecord& rec = XJLTYP.current;
  if (!(piece > 0.0) || rec.complex() == 0) return;
  const double p = XJCML1.position, q = p - piece;
  const double c = XJCMS.cosine, s = XJCMS.sine, g = display_scale_unit();
  // All elements are tried and not just k, because a text's position need not lie within its own
  // element.
  for (int32_t j = 1; j <= n; ++j) {
    if (rec.text_length(j) <= 0) continue;
    const double at = rec.position(j);
    // The piece covers q up to but not including p. A piece of 2 ending at 5 takes a text at 3,
    // while one at 5 waits for the next piece, so a text on a boundary is not drawn twice.
    if (!(q <= at && at < p)) continue;
    const double b = p - at;
    const double across = rec.across(j);
    // Goes back from the piece's end by b along the line, then sideways along (-s, c), which is
    // the direction turned left by a right angle.
    double ex = x - c * b - across * s * g * scale;
    double ey = y - s * b + across * c * g * scale;
    ComplexElement& el = complex_element_table.element[j - 1];
    int32_t jj = j;
    BEGINEND_SYMDRW_COMPLEX_CORE(jj, el.text, el.length, ex, ey, scale);
  }
  MOVEA(x, y);
}

void LINE_SYMDRW_COMPLEX_CORE(int32_t& k, TextRef text, int32_t& length, double& x, double& y, double& scale) {
  LineTypeRecord& rec = XJLTYP.current;
  const double c = XJCMS.cosine, s = XJCMS.sine;
  // On a circle the fit factor stretches the offset along the line in place of the given scale;
  // the offset across it is not stretched.
  const double a = XJCML1.circle != 0 ? XJCML1.fit_factor : scale;
  const double e = SCALDF_USL();
  const double along = rec.along(k), across = rec.across(k);
  const double ex = x + e * (along * a * c - across * s);
  const double ey = y + e * (along * a * s + across * c);
  draw_element(k, text, length, ex, ey, scale);
}

void BEGINEND_SYMDRW_COMPLEX_CORE(int32_t& k, TextRef text, int32_t& length, double& x, double& y,
                                  double& scale) {
  draw_element(k, text, length, x, y, scale);
}

// On a circle the direction becomes the tangent at (x, y), which is the radius turned by a right
// angle. Right of the centre that is (0, 1), or (0, -1) when the circle runs clockwise. On a
// straight line, or without a centre point, c and s stay as they came in.
void GET_SYMDRW_ANGLE(double& x, double& y, double& c, double& s) {
  int32_t circle = XJCML1.circle;
  if (circle == 0) return;
  int32_t centre = 0, start = 0, end = 0, fourth = 0, zero = 0;
  double q = 1.0;
  XJCPTS(circle, centre, start, end, fourth, zero, q);
  if (centre <= 0) return;
  double cx = 0.0, cy = 0.0, cz = 0.0;
  pnt_get(centre, cx, cy, cz);
  double sine = 0.0, cosine = 0.0, d = 0.0;
  ANGLE(cx, cy, x, y, sine, cosine, d);
  if (IGET_DIRECTION(XJCIRC.rec.word(circle_word::kLayer)) == 0) {
    c = -sine;
    s = cosine;
  } else {
    c = sine;
    s = -cosine;
  }
}
