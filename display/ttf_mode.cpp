// The TrueType text mode: whether drawing texts are shown in the TrueType
// faces that TTF.INI maps their stroke fonts to (the user's setting, kept in
// the user ini), which face a font gets, the font a text actually uses, the
// widths in a face, and the suspensions around work that must stroke.
#include <cmath>
#include <string>

#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/upcalls.h"
#include "display/display_commands.h"
#include "display/ttf_mode.h"
#include "display/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "text/character_strokes.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "text/ttf_fonts.h"
#include "text/ttf_output.h"
#include "text/upcalls.h"

namespace {

// Texts reach a TrueType face in two ways: their font is itself TrueType, or the mode is on and
// TTF.INI maps their stroke font to a face. IUSE_TTF decides this per text and IGET_TTFWID
// measures by a similar choice. Both keep their answer in the font table, where ttf_index holds a
// usable face from 0 up, -1 for a refused one, and another negative value while the mapping is
// still to be tried. The commands and suspensions change only the mode, so faces already found
// stay valid.
constexpr double kSmallTextFactor = static_cast<double>(0.099f);
constexpr int32_t kSelectAnOption = 1034;
constexpr int32_t kTtfToggle = 0;
constexpr int32_t kUserIni = 1;
constexpr int32_t kSlot = 1;
constexpr int32_t kMaxMeasured = 256;

struct Suspension {
  int32_t saved_mode = 0;
  int32_t suspended = 0;
};
Suspension ttf_suspension, hide_suspension;

// Suspensions are not counted: a second code 1 is ignored, since saving again would replace the
// saved mode with 0, and a single code 0 ends them. Code 2 forgets the suspension without
// restoring the mode.
void suspend(Suspension& s, int32_t code) {
  if (code == 2) {
    s = Suspension{};
  } else if (code == 1) {
    if (s.suspended != 0) return;
    s.saved_mode = XJMODX.ttf_mode;
    XJMODX.ttf_mode = 0;
    s.suspended = 1;
  } else if (code == 0) {
    if (s.suspended == 0) return;
    XJMODX.ttf_mode = s.saved_mode;
    s.suspended = 0;
  }
}

bool valid_font(int32_t f) { return f >= 1 && f <= kMaxFonts; }
bool truetype_font(int32_t f) { return valid_font(f) && XJFONT.kind[f - 1] == kFontKindTrueType; }

// Nothing counts as small while printing. On screen at a scale unit of 100 the limit is about 9.9,
// so height 9 is small and height 10 is not; the sign of the height is ignored.
bool small_on_screen(double h) {
  return print_running() == 0 && std::fabs(h) <= kSmallTextFactor * current_scale_unit();
}

// The face of font f asked of the TrueType output: its index, or -1.
int32_t ask_face(int32_t f) {
  // The face name is handed over through the string slot, so it must be assigned before
  // get_ttf_font is called. The caller must have checked that f is valid.
  int32_t slot = kSlot, index = -1, status = 0;
  ASSIGN_C_STRING(slot, XJFONT.ttf_face[f - 1]);
  get_ttf_font(index, status);
  return status == 0 ? index : -1;
}

// A TrueType font's face is its own name until a mapping gives another.
void default_face(int32_t f) {
  if (XJFONT.ttf_face[f - 1].ref().trimmed().empty()) XJFONT.ttf_face[f - 1] = XJFONT.name[f - 1];
}

// The face TTF.INI maps stroke font f to, blank when it maps none.
void mapped_face(int32_t f) {
  FixedText<256> face, unmapped;
  int32_t size = 256, length = 0;
  FixedText<256>& ini = XJFONT.ttf_ini_path;
  GET_PROFILE_STRING(FixedText<16>("TrueTypeMappings"), XJFONT.name[f - 1], FixedText<1>("0"), face, size, ini,
                     length);
  // The default "0" marks a font without an entry. Such a font still gets the UNMAPPED face, or
  // Arial if that is not set either, unless MapUnmapped is something other than "1".
  if (face.str() == "0" || face.str().empty()) {
    face.assign("");
    FixedText<4> map_unmapped;
    int32_t small = 4;
    GET_PROFILE_STRING(FixedText<3>("TTF"), FixedText<11>("MapUnmapped"), FixedText<1>("1"), map_unmapped, small,
                       ini, length);
    if (map_unmapped.str() == "1")
      GET_PROFILE_STRING(FixedText<16>("TrueTypeMappings"), FixedText<8>("UNMAPPED"), FixedText<5>("Arial"), face,
                         size, ini, length);
  }
  XJFONT.ttf_face[f - 1] = face;
}

}  // namespace

void SUSPEND_TTF(int32_t& code) { suspend(ttf_suspension, code); }
void SUSPEND_TTF_HIDE(int32_t& code) { suspend(hide_suspension, code); }

void READ_TTF_MODE() {
  // The current mode is the default, so an ini without the entry leaves it unchanged.
  int32_t value = 0, def = XJMODX.ttf_mode, flag = kUserIni;
  XJ_GET_INI_INT(FixedText<13>("Miscellaneous"), FixedText<3>("TTF"), value, def, flag);
  XJMODX.ttf_mode = value;
  int32_t toggle = kTtfToggle;
  set_toggle_button_state(toggle, XJMODX.ttf_mode);
}

void STORE_TTF_MODE() {
  WRT_S(FixedText<14>("STORE_TTF_MODE"));
  int32_t flag = kUserIni;
  XJ_WRITE_INI_INT(FixedText<13>("Miscellaneous"), FixedText<3>("TTF"), XJMODX.ttf_mode, flag);
  int32_t toggle = kTtfToggle;
  set_toggle_button_state(toggle, XJMODX.ttf_mode);
}

void TTF_ON() {
  XJMODX.ttf_mode = 1;
  STORE_TTF_MODE();
  XJ12X();
}

void TTF_OFF() {
  XJMODX.ttf_mode = 0;
  STORE_TTF_MODE();
  XJ12X();
}

void TTF_TOGGLE() {
  if (XJMODX.ttf_mode == 0)
    TTF_ON();
  else
    TTF_OFF();
  int32_t message = kSelectAnOption;
  C_PRNTZ(message);
}

int32_t IACTUAL_IFONT(int32_t& font, double& height) {
  int32_t zero = 0;
  // In these cases the caller's font stands; otherwise an import style's font goes before the
  // symbol's own.
  if (MTRANQ(zero) > 0 || XJMODX.line_pass == 1 || small_on_screen(height)) return font;
  const int32_t style_font = import_text_style_font();
  if (style_font > 0) return style_font;
  return symbol_font_number();
}

int32_t IS_HARD_TTF_FONT() {
  if (XJMODX.line_pass == 1) return 1;
  return truetype_font(symbol_font_number()) ? 1 : 0;
}

int32_t IUSE_TTF(int32_t& font, double& height) {
  const int32_t actual = IACTUAL_IFONT(font, height);
  // A font that is itself TrueType is used even with the mode off. The caller's font is changed
  // only once a face is found; a failure falls through to the mapping of the font passed in.
  if (truetype_font(actual)) {
    default_face(actual);
    const int32_t index = ask_face(actual);
    if (index >= 0) {
      XJFONT.ttf_index[actual - 1] = index;
      font = actual;
      return 1;
    }
  }
  const int32_t f = font;
  if (!valid_font(f)) return 0;
  if (XJMODX.ttf_mode == 0 || XJFONT.ttf_index[f - 1] == -1 || XJFONT.ttf_ini_path.str().empty() ||
      small_on_screen(height))
    return 0;
  if (XJFONT.ttf_index[f - 1] >= 0) return 1;
  mapped_face(f);
  // A blank mapping leaves ttf_index as it was, so TTF.INI is read again next time, whereas a
  // refused face stores -1 and is not asked for again.
  if (XJFONT.ttf_face[f - 1].str().empty()) return 0;
  const int32_t index = ask_face(f);
  XJFONT.ttf_index[f - 1] = index;
  return index >= 0 ? 1 : 0;
}

int32_t IGET_TTFWID(int32_t& font, TextRef text, int32_t& n, double& width, double& extent) {
  // The text state's height decides whether the text counts as small.
  double height = XJCMS.height;
  const int32_t actual = IACTUAL_IFONT(font, height);
  int32_t f = truetype_font(actual) ? actual : font;
  return IGET_TTFWID0(f, text, n, width, extent);
}

int32_t IGET_TTFWID0(int32_t& font, TextRef text, int32_t& n, double& width, double& extent) {
  // Callers get 1.0 for both results whenever 0 is returned.
  width = 1.0;
  extent = 1.0;
  if (n <= 0 || !valid_font(font)) return 0;
  default_face(font);
  const int32_t index = ask_face(font);
  if (index < 0) return 0;
  XJFONT.ttf_index[font - 1] = index;
  // The slot that carried the face name now carries the text, so the face has to be asked for
  // first. At most 256 characters are measured: with n = 300 the last 44 do not count.
  int32_t slot = kSlot, count = n < kMaxMeasured ? n : kMaxMeasured;
  ASSIGN_C_STRING_RAW(slot, text, count);
  int32_t bold = 0, face = index, status = 0;
  CHECK_BOLD(bold);
  ttf_text_width(width, extent, XJCMS.obliquing, XJCMS.height, XJCMS.width_factor, bold, face, status);
  return 1;
}

void GET_TTFFNM(int32_t& font, TextRef name) {
  std::string out;
  if (valid_font(font))
    for (char c : XJFONT.ttf_face[font - 1].str()) {
      out += c;
      // Each ampersand is doubled, so "A&B" comes out as "A&&B"; an invalid font number gives a
      // blank name.
      if (c == '&') out += '&';
    }
  name.assign(out);
}
