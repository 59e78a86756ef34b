// Text elements of complex line types around fitted circles and arcs, the
// text direction along a segment, the hard-wired view projection and the
// text width factor.
#include <cmath>

#include "database/extents.h"
#include "database/entity_records.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"
#include "text/dash_state.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/packed_words.h"
#include "text/pattern_driver.h"
#include "text/stroke_text.h"
#include "text/text_state.h"
#include "text/upcalls.h"

// Applies the first two rows of the view matrix, translation in m[3] and m[7] included, and yields
// no depth and no perspective division.
void LOCSCR_HARD(double& x, double& y, double& z, double& u, double& v) {
  const double* m = XJM11.view_matrix;
  u = m[0] * x + m[1] * y + m[2] * z + m[3];
  v = m[4] * x + m[5] * y + m[6] * z + m[7];
}

// The height is unchanged but goes through SYMSIZ again, after the new factor and the reset
// stretch are stored, so that call already sees both.
void SYMWSC(double& w) {
  XJCMS.width_factor = w;
  XJCMS.stroke_stretch = 1.0;
  SYMSIZ(XJCMS.height);
}

// Within a reference symbol the direction runs from point 2 to point 1, measured on transformed
// copies so that the caller's points stay untouched: (0, 0) and (3, 4) after FSCRP0 give c = -0.6,
// s = -0.8. Otherwise dx, dy and len are taken as the caller supplies them.
void CLINAN(double& x1, double& y1, double& x2, double& y2, double& dx, double& dy, double& len) {
  double c = 0.0, s = 0.0;
  if (IN_REFSYM() != 0) {
    double ax = x1, ay = y1, az = 0.0, bx = x2, by = y2, bz = 0.0;
    FSCRP0(ax, ay, az);
    FSCRP0(bx, by, bz);
    double sum = (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
    const double d = sum > 0.0 ? std::sqrt(sum) : 0.0;
    if (d == 0.0) return;  // no direction: the text keeps the one it had
    c = (ax - bx) / d;
    s = (ay - by) / d;
  } else {
    if (!(len > 0.0)) return;
    c = dx / len;
    s = dy / len;
  }
  // SYMAN1 takes the sine first.
  SYMAN1(s, c);
}

// Relies on the fitted count, sweep, repeat length and element positions that LINBRO left for this
// circle; a count of 0 means nothing was fitted and nothing is drawn.
void CIRCLE_SYMDRW() {
  const int32_t n = XJCML1.fitted;
  if (n < 1) return;
  const int32_t ttf = XJMODX.ttf_mode;
  XJMODX.ttf_mode = 0;
  LineTypeRecord& rec = XJLTYP.current;
  if (rec.complex() != 0) {
    int32_t circle = XJCML1.circle;
    int32_t centre = 0, start = 0, end = 0, fourth = 0, zero = 0;
    double q = 1.0;
    XJCPTS(circle, centre, start, end, fourth, zero, q);
    const int32_t clockwise = IGET_DIRECTION(XJCIRC.rec.word(circle_word::kLayer));
    if (centre > 0) {
      double fx = 0.0, fy = 0.0, fz = 0.0, cx = 0.0, cy = 0.0, cz = 0.0;
      // The sweep was measured counter-clockwise from start to end, so a clockwise run begins at
      // the end point and turns back through the same angle.
      int32_t first = clockwise == 0 ? start : end;
      pnt_get(first, fx, fy, fz);
      pnt_get(centre, cx, cy, cz);
      double zero_z = 0.0, fu = 0.0, fv = 0.0, cu = 0.0, cv = 0.0;
      LOCSCR_HARD(fx, fy, zero_z, fu, fv);
      LOCSCR_HARD(cx, cy, zero_z, cu, cv);
      double sine = 0.0, cosine = 0.0, radius = 0.0;
      ANGLE(cu, cv, fu, fv, sine, cosine, radius);
      const double theta0 = ANGLE_FROM_TRIG(cosine, sine);
      const double step = XJCML1.sweep / n;
      const double L = XJCML1.repeat;
      const double unit = display_scale_unit();
      const int32_t count = rec.count() < kLineTypeElements ? rec.count() : kLineTypeElements;
      const int32_t ltype = XJCML.ltype, mode_word = XJDMOD.explode_mode;
      XJDMOD.explode_mode = 0;
      for (int32_t r = 1; r <= n; ++r) {
        for (int32_t k = 1; k <= count; ++k) {
          if (rec.text_length(k) <= 0) continue;
          const double f = L != 0.0 ? rec.position(k) / L : 0.0;
          // Repeats count from 1, hence the -1. On a full circle with 4 repeats, an element a
          // quarter into repeat 2 lies at (0.25 + 1) x pi/2, about 1.96 radians from the first
          // point.
          const double turn = (f + r - 1) * step;
          const double phi = clockwise == 0 ? theta0 + turn : theta0 - turn;
          const double across = rec.across(k) * unit;
          // A positive offset lies to the left of the direction of travel: towards the centre
          // counter-clockwise, away from it clockwise.
          const double rho = clockwise == 0 ? radius - across : radius + across;
          double px = cu + rho * std::cos(phi), py = cv + rho * std::sin(phi);
          // The text follows the tangent, which is the radius direction turned by 90 degrees
          // towards the direction of travel.
          double c = clockwise == 0 ? -std::sin(phi) : std::sin(phi);
          double s = clockwise == 0 ? std::cos(phi) : -std::cos(phi);
          turn_element(k, c, s);
          ComplexElement& el = complex_element_table.element[k - 1];
          int32_t font = complex_element_table.font, just = 0;
          double height = el.height * unit, width_factor = 1.0, obliquing = 0.0;
          SYMSET(font, just, c, s, height, width_factor, obliquing);
          const int32_t keep_circle = XJCML1.circle;
          // LINBRO fits a pattern to whatever circle is set here, so it is cleared while the text
          // is drawn and put back for the next element.
          XJCML1.circle = 0;
          text_switches.linetype_text = 1;
          int32_t length = el.length, stop = 0;
          double pz = 0.0;
          SYMDRW(el.text, length, px, py, pz, el.width, el.text_height, stop);
          text_switches.linetype_text = 0;
          XJCML1.circle = keep_circle;
        }
      }
      XJDMOD.explode_mode = mode_word;
      XJCML.ltype = ltype;
    }
  }
  XJMODX.ttf_mode = ttf;
}
