// View > Rotate. A drawing, plot or raster keeps its geometry and its plan
// view turns (remembered per open document, all sheets of a plot together
// when they were alike); a PDF document turns its page, exchanging width and
// height, and moves every point and symbol with it.
#include "views/view_rotation.h"

#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/dash_state.h"
#include "views/upcalls.h"
#include "views/view_commands.h"
#include "views/view_history.h"
#include "views/view_state.h"

namespace {

using namespace symbol_word;

constexpr int32_t kRotateAllQuestion = 1227;  // "Rotate all pages for this document"
// No has no constant: an answer other than these two leaves the group flag at 0, and the shown
// sheet turns alone.
constexpr int32_t kAnswerYes = 6, kAnswerCancel = 2;
constexpr double kPi = 3.14159265358979323846;

void redraw_or_fit() {
  if (XJZPAR.fit == 1) {
    ZOOM_ALL();
  } else {
    int32_t no_clear = 2;
    XJWAL_NO_REFRESH(no_clear);
  }
}

// ini_get_int names neither file nor section, so both are selected before it. A missing key reads
// as 1, which turns alike sheets together without a question.
int32_t rotate_all_pages_pref() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  return ini_get_int("RotateAllPages", 1);
}

// The base PDF page: its number (0 when the drawing has none), loaded into
// the symbol buffer, and its quarter-turn count.
int32_t base_pdf(int32_t& turns) {
  // With no page the result is 0 and turns is left as it was, so callers test the number first.
  // Otherwise the page stays in XJTEXT.rec, where they go on to read its size.
  int32_t n = 0, value = 0, orientation = 0;
  GET_BASE_PDF(n, value, orientation);
  if (n < 1) return 0;
  GSTSTR(n);
  turns = XJTEXT.rec.word(kRotation);
  return n;
}

// A moved symbol's stored extents no longer hold: a raster image's move with
// its insertion point; texts and references are measured again when drawn.
void move_extents(SymbolRecord& r, double dx, double dy) {
  if (r.dbl(kExtents) < -1e13 || r.dbl(kExtents) > 9.9e13) return;
  if (r.word(kCode) != kCodeImage) {
    set_unset_extents(r, kExtents);
    return;
  }
  // A value takes two words, and the order is xmax, xmin, ymax, ymin: the first two shift by dx,
  // the last two by dy.
  for (int32_t i = 0; i < 4; ++i) r.set_dbl(kExtents + 2 * i, r.dbl(kExtents + 2 * i) + (i < 2 ? dx : dy));
}

}  // namespace

void ROTVIEW(int32_t& degrees, int32_t& no_ask) {
  ctrace_printf("ROTVIEW: %d %d\n", degrees, no_ask);
  if (degrees == 0 || NOENTI() != 0) return;
  if (INQ_HAS_BASE_PDF() != 0) PDF_ROTVIEW(degrees);
  else DRWGS_ROTVIEW(degrees, no_ask);
}

void DRWGS_ROTVIEW(int32_t& degrees, int32_t& no_ask) {
  const int32_t p0 = IDX_CUR_HIST();
  int32_t member = 1, count = 1;
  if (p0 >= 1) session_group(p0, member, count);
  if (count > 1 && member >= 1 && member <= count) {
    // Member 2 of 3 shown at position 5 gives first = 4, so the group fills positions 4 to 6.
    const int32_t first = p0 - member + 1;
    int32_t q = first;
    const int32_t rotation = slot_view_rotation(IDX_ITH_DRAWING(q));
    int32_t all_alike = 1;
    for (int32_t p = first + 1; p < first + count; ++p) {
      int32_t position = p;
      if (slot_view_rotation(IDX_ITH_DRAWING(position)) != rotation) all_alike = 0;
    }
    // With no_ask set, both the preference and the question are skipped, and alike sheets turn
    // together.
    if (all_alike == 1 && no_ask == 0) {
      all_alike = rotate_all_pages_pref();
      if (all_alike == 0) {
        int32_t question = kRotateAllQuestion, no_default = 0;
        const int32_t answer = ask_yes_no_cancel(question, no_default);
        // Cancel leaves before SET_NO_DRA_W is called and before a sheet is turned, so there is
        // nothing to put back.
        if (answer == kAnswerCancel) return;
        if (answer == kAnswerYes) all_alike = 1;
      }
    }
    if (all_alike == 1) {
      int32_t off = 1, on = 0;
      // Stays set until the shown sheet is current again, so that the return to it falls under the
      // flag as well.
      SET_NO_DRA_W(off);
      for (int32_t m = 1; m <= count; ++m) {
        // The shown sheet is left to the call at the end. Turned here too, it would go 180 degrees
        // for a request of 90.
        if (m == member) continue;
        int32_t position = first + m - 1, quiet = 1;
        GOTO_DRAWING(position);
        ROTVIEW_CORE(degrees, quiet);
      }
      int32_t back = p0;
      GOTO_DRAWING(back);
      SET_NO_DRA_W(on);
    }
  }
  int32_t shown = 0;
  ROTVIEW_CORE(degrees, shown);
}

void ROTVIEW_CORE(int32_t& degrees, int32_t& quiet) {
  double turn = degrees;
  GROTAT(turn);
  // Being quiet skips the redraw only while fit is 0; a sheet with fit at 1 is fitted again to its
  // turned outline even then.
  if (quiet != 1 || XJZPAR.fit != 0) {
    int32_t on = 1, off = 0;
    HOURGLASS(on);
    redraw_or_fit();
    HOURGLASS(off);
  }
  int32_t position = IDX_CUR_HIST();
  const int32_t slot = position >= 1 ? IDX_ITH_DRAWING(position) : 0;
  // Stored after GROTAT, when ROTANG holds the total and not just this step. Rounding keeps
  // 89.9999 as 90, where a plain cast would store 89.
  if (slot >= 1) set_slot_view_rotation(slot, static_cast<int32_t>(std::lround(XJGROT.ROTANG)));
  set_subdrawing_stale(1);
}

void PDF_ROTVIEW(int32_t& degrees) {
  int32_t turns = 0;
  int32_t n = base_pdf(turns);
  if (n == 0) return;
  // The word counts clockwise quarter turns while degrees run counter-clockwise, so 90 adds 3.
  // From 3 turns another 90 gives 6, less 4 is 2; with a stored count of 0 to 3 one subtraction is
  // enough.
  switch (degrees) {
    case 90: turns += 3; break;
    case 180: turns += 2; break;
    case 270: turns += 1; break;
    default: return;
  }
  if (turns >= 4) turns -= 4;
  SymbolRecord& r = XJTEXT.rec;
  r.word(kRotation) = turns;
  const double x = r.dbl(kInsertion), y = r.dbl(kInsertion + 2);
  double w = r.dbl(kSize1), h = r.dbl(kSize2);
  if (degrees != 180) std::swap(w, h);
  r.set_dbl(kSize1, w);
  r.set_dbl(kSize2, h);
  // The insertion point stays the lower left corner, so only the upper limits follow the exchanged
  // size: 600 x 800 at the origin gets xmax 800 and ymax 600.
  r.set_dbl(kExtents, x + w);
  r.set_dbl(kExtents + 2, x);
  r.set_dbl(kExtents + 4, y + h);
  r.set_dbl(kExtents + 6, y);
  // Stored before the mark-ups move, because ROT_SYMBOLS loads other symbols into the buffer that
  // r refers to.
  PSTSTR(n);
  ROT_NON_PDF_ENTS(degrees, n, w, h);
  XJCONT.range_box_on = 0;
  const double wide[6] = {-1e8, 1e8, -1e8, 1e8, -1e8, 1e8};
  std::copy(wide, wide + 6, XJCONT.range_box);
  redraw_or_fit();
}

void ROT_NON_PDF_ENTS(int32_t& degrees, int32_t& pdf_symbol, double& width, double& height) {
  ROT_POINTS(degrees, width, height);
  ROT_SYMBOLS(degrees, width, height, pdf_symbol);
}

// Goes through the numbers up to the highest without skipping one. The third coordinate is written
// back as it was read.
void ROT_POINTS(int32_t& degrees, double& width, double& height) {
  for (int32_t i = 1; i <= XJCONT.highest[kPoint - 1]; ++i) {
    int32_t n = i;
    double xyz[3];
    GETXYZ(n, xyz);
    UPDATE_XY(degrees, xyz[0], xyz[1], width, height);
    PUTXYZ(n, xyz);
  }
}

void ROT_SYMBOLS(int32_t& degrees, double& width, double& height, int32_t& pdf_symbol) {
  for (int32_t i = 1; i <= XJCONT.highest[kSymbol - 1]; ++i) {
    int32_t n = i;
    GSTSTR(n);
    SymbolRecord& r = XJTEXT.rec;
    const int32_t code = r.word(kCode);
    // Inactive and removed symbols carry a code word below 1.
    if (code <= 0 || code == kCodePdfPage || n == pdf_symbol) continue;
    double x = r.dbl(kInsertion), y = r.dbl(kInsertion + 2);
    // The old position is kept because move_extents needs the distance moved, not the new place.
    const double x0 = x, y0 = y;
    UPDATE_XY(degrees, x, y, width, height);
    r.set_dbl(kInsertion, x);
    r.set_dbl(kInsertion + 2, y);
    move_extents(r, x - x0, y - y0);
    if (code == kCodeInsert) {
      double angle = r.dbl(kAngles);
      r.set_dbl(kAngles, UPDATE_ANGLE(degrees, angle));
      // The rotation word mirrors the reference's angle.
      r.word(kRotation) = IUPDATE_NCS(degrees, r.word(kRotation));
    } else if (code != kCodeImage) {
      r.word(kRotation) = IUPDATE_NCS(degrees, r.word(kRotation));
    }
    PSTSTR(n);
  }
}

// Turns about the origin and shifts the result back onto the page, whose lower left corner is
// taken to be (0, 0). On a page that becomes 800 x 600, (10, 20) goes to (780, 10) for 90 degrees.
// The copies are needed because x is overwritten before y is worked out.
void UPDATE_XY(int32_t& degrees, double& x, double& y, double& width, double& height) {
  const double x0 = x, y0 = y;
  switch (degrees) {
    case 90: x = width - y0, y = x0; break;
    case 180: x = width - x0, y = height - y0; break;
    case 270: x = y0, y = height - x0; break;
    default: break;
  }
}

double UPDATE_ANGLE(int32_t& degrees, double& angle) {
  double d = angle;
  if (degrees == 90 || degrees == 180 || degrees == 270) d += degrees;
  // One correction is enough for an angle within -180..180: 170 + 90 = 260 becomes -100. Exactly
  // 180 stays 180.
  if (d > 180.0) d -= 360.0;
  else if (d < -180.0) d += 360.0;
  return d;
}

// The word holds a cosine and a sine, so it is unpacked to an angle in radians, turned and packed
// again. Packing rounds a little, and repeated turns add up that error.
int32_t IUPDATE_NCS(int32_t& degrees, int32_t& word) {
  double c = 1.0, s = 0.0;
  GCOSSI(word, c, s);
  double a = ANGLE_FROM_TRIG(c, s);
  switch (degrees) {
    case 90: a += kPi / 2; break;
    case 180: a += kPi; break;
    case 270: a -= kPi / 2; break;
    default: break;
  }
  // The margins favour the positive end: a hair above pi is kept, while a value at -pi becomes
  // +pi.
  if (a > kPi + 1e-6) a -= 2 * kPi;
  else if (a < -(kPi - 1e-6)) a += 2 * kPi;
  double nc = std::cos(a), ns = std::sin(a);
  int32_t turned = 0;
  PCOSSI(turned, nc, ns);
  return turned;
}

void PRE_SAVE_PDF_MU_EDITS() {
  int32_t turns = 0;
  int32_t n = base_pdf(turns);
  if (n == 0 || turns < 1 || turns > 3) return;
  // The page stands turns quarter turns clockwise, so the same number counter-clockwise undoes it.
  // With 3 turns on an 800 x 600 page the size is exchanged to 600 x 800 and 270 degrees bring
  // (780, 10) back to (10, 20).
  int32_t degrees = turns * 90;
  double w = XJTEXT.rec.dbl(kSize1), h = XJTEXT.rec.dbl(kSize2);
  if (turns != 2) std::swap(w, h);
  ROT_NON_PDF_ENTS(degrees, n, w, h);
}

void POST_SAVE_PDF_MU_EDITS() {
  int32_t turns = 0;
  int32_t n = base_pdf(turns);
  if (n == 0 || turns < 1 || turns > 3) return;
  // The reverse of the step before saving: 3 turns give 90 degrees. The page's own size already is
  // the size after this turn, so nothing is exchanged. It relies on the page's count being the
  // same as before the save.
  int32_t degrees = 360 - turns * 90;
  double w = XJTEXT.rec.dbl(kSize1), h = XJTEXT.rec.dbl(kSize2);
  ROT_NON_PDF_ENTS(degrees, n, w, h);
}

double drawing_view_rotation() {
  int32_t position = IDX_CUR_HIST();
  return position >= 1 ? slot_view_rotation(IDX_ITH_DRAWING(position)) : 0.0;
}

// Steps down to a quarter turn with one degree of tolerance: 90.4 gives 90, 89.0 gives 0, and -90
// is first lifted to 270.
void GET_VIEW_ROT(int32_t& rotation) {
  double d = XJGROT.ROTANG;
  if (d < -89.0) d += 360.0;
  rotation = d > 269.0 ? 270 : d > 179.0 ? 180 : d > 89.0 ? 90 : 0;
}

void GET_VIEW_ROT_IMAGE(int32_t& rotation, int32_t& turn_3d) {
  GET_VIEW_ROT(rotation);
  const double* up = XJM11.up;
  // Compared exactly, so an up vector that lies along neither axis reports 0.
  turn_3d = up[0] == 1.0 ? 90 : up[1] == -1.0 ? 180 : up[0] == -1.0 ? 270 : 0;
}
