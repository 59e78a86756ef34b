// The TrueType hand-off: a text that its font draws with a TrueType face is
// not stroked; its insertion point and direction go to view pixels and each
// of its lines to the TrueType output.
#include <algorithm>
#include <cmath>

#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/local_frames.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "graphics/kernel.h"
#include "runtime/string_slots.h"
#include "text/character_strokes.h"
#include "text/stroke_text.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/ttf_output.h"
#include "text/upcalls.h"

namespace {

constexpr char kLineBreak = 127;
constexpr double kLineSpacing = 1.5;  // text heights from one line to the next

// The text angle in radians from the text state's cosine and sine, an
// out-of-range value limited in the state.
double text_angle() {
  if (XJCMS.cosine >= 0.0) {
    XJCMS.sine = std::clamp(XJCMS.sine, -1.0, 1.0);
    return std::asin(XJCMS.sine);
  }
  XJCMS.cosine = std::max(XJCMS.cosine, -1.0);
  const double a = std::acos(XJCMS.cosine);
  return XJCMS.sine < 0.0 ? -a : a;
}

// A point of the symbol frame in drawing coordinates, then in the view plane.
void view_point(double x, double y, double z, double& sx, double& sy) {
  SYMGLO(x, y, z);
  SCRPTY(x, y, z, sx, sy);
}

// View-plane point to whole view pixels (with the plan rotation), as doubles.
void pixel_point(double sx, double sy, double& px, double& py) {
  int32_t ix = 0, iy = 0;
  ZCONXY(sx, sy, ix, iy);
  px = ix;
  py = iy;
}

}  // namespace

void SYMDRW_TTF(TextRef text, int32_t& n, double& x, double& y, double& z, double& width) {
  const int32_t m = std::min(n, text.size());
  if (m <= 0) return;
  const double a = text_angle();
  double s0x = 0, s0y = 0, s1x = 0, s1y = 0;
  view_point(x, y, z, s0x, s0y);
  view_point(x + 1.0, y, z, s1x, s1y);
  double distance = 0.0, b = 0.0;
  DISANG(s0x, s0y, s1x, s1y, distance, b);
  double plan = 0.0;
  GROTAN(plan);
  const double step_angle = a + RADIAN(plan);
  double angle = step_angle + b;
  double px = 0, py = 0;
  pixel_point(s0x, s0y, px, py);
  const double scale = reference_scale();
  const double h = XJCMS.height;
  // Lines are stepped in the symbol frame, where the insertion point lies.
  double lx = x, ly = y;
  int32_t first = 1;
  for (;;) {
    int32_t last = first;
    while (last <= m && text.at(last) != kLineBreak) ++last;
    int32_t count = last - first;  // characters of this line, the break not counted
    // The fit is a length; a mirrored text's negative width factor mirrors it.
    double height = h * scale, fitted = std::fabs(width) * scale;
    int32_t bold = 0, slot = 1, work = 0;
    CHECK_BOLD(bold);
    int32_t justification = XJCMS.justification, hard = IS_HARD_TTF_FONT();
    const int32_t font = XJCMS.font_number;
    int32_t face = font >= 1 && font <= kMaxFonts ? XJFONT.ttf_index[font - 1] : -1;
    ASSIGN_C_STRING_RAWA(slot, text.sub(first, count), count);
    double width_factor = XJCMS.width_factor, obliquing = XJCMS.obliquing;
    ttf_draw_line(px, py, first, fitted, height, justification, angle, width_factor, obliquing, bold, face, hard,
                  work);
    // A break at the very end starts no further line.
    if (last >= m) break;
    first = last + 1;
    const double c = std::cos(step_angle), s = std::sin(step_angle);
    lx += kLineSpacing * h * s - kLineSpacing * h * XJCMS.obliquing * c;
    ly -= kLineSpacing * h * c + kLineSpacing * h * XJCMS.obliquing * s;
    view_point(lx, ly, z, s0x, s0y);
    pixel_point(s0x, s0y, px, py);
  }
}

int32_t INQ_TTF_THIS_TEXT(int32_t& font, double& height) {
  const int32_t actual = IACTUAL_IFONT(font, height);
  if (actual >= 1 && actual <= kMaxFonts && XJFONT.kind[actual - 1] == kFontKindTrueType) return 0;
  return XJTEXT.rec.word(symbol_word::kTtfReference);
}
