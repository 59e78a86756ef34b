#include "text/text_widths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "geometry/half_words.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "runtime/number_text.h"
#include "text/font_store.h"
#include "text/inline_codes.h"
#include "text/over_under_codes.h"
#include "text/text_entities.h"
#include "text/text_layout.h"
#include "text/text_state.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kUndefinedShape = 1262;
constexpr int32_t kCodeCharacterIndex = kCodeCharacter - 31;
constexpr double kStackHeight = static_cast<double>(1.333f);
constexpr double kLeastEndX = static_cast<double>(0.01f);

bool wide_tables() { return XJCMS1.table_length == 512; }

// The character index k lies in the loaded font: an indexed font lists the
// code; a kind-0 font holds indexes below 128 (below 97 in 96-character
// tables).
bool in_indexed_font(int32_t k) { return k >= 1 && k <= kMaxFontChars && XJCMS1.pointer(k) != -1; }
bool in_sequential_font(int32_t k) { return k >= 1 && k <= 127 && !(k >= 97 && !wide_tables()); }
bool in_font(int32_t k) { return indexed_font() ? in_indexed_font(k) : in_sequential_font(k); }

// The advance of an existing character in hundredths: its width value less
// 200, or one text height (N - 1 font units) when it is not defined.
int32_t advance_hundredths(int32_t k) {
  const int32_t w = XJCMS1.width(k);
  return w == 0 ? 100 * (XJCMS.font_units - 1) : w - 200;
}

void report_undefined(int32_t code) {
  FixedText<20> digits;
  int32_t length = 0, id = kUndefinedShape;
  INTSTR(code, digits, length);
  CERR2(id, digits, length);
}

// The character code at position p of text(1:n) and the characters it takes.
int32_t code_at(TextRef text, int32_t n, int32_t p, int32_t& length) {
  if (text.at(p) != '\\') {
    length = 1;
    return static_cast<unsigned char>(text.at(p));
  }
  FixedText<7> candidate;
  candidate.assign(text.sub(p, std::min(7, n - p + 1)).view());
  int32_t seven = 7;
  return IGET_UNICODE_ICHAR(candidate, seven, length);
}

// A raised or lowered run opens or closes at the code character at p: the
// pen moves back half a height where a run meets a slash (the drawer shifts
// lowered fractions the same way).
void toggle_run(TextRef text, int32_t n, int32_t& p, int32_t& toggle, double& pen) {
  const double half = 0.5 * XJCMS.height;
  toggle = 1 - toggle;
  if (toggle == 1) {
    if (p >= n) return;  // no run letter: nothing to read past the text
    ++p;
    if (text.at(p) == 'U') return;
    if (p >= 3 && text.at(p - 2) == '/' && (p == 3 || text.at(p - 3) != '\\')) pen -= half;
  } else if (p < n && text.at(p + 1) == '/' && text.at(p) != '\\') {
    pen -= half;
  }
}

// No character of text(1:n) starts a code: neither a backslash (a Unicode
// character, a stack's slash) nor the code character (a run or a stack).
bool plain_characters(TextRef text, int32_t n) {
  const auto* data = text.data();
  return std::memchr(data, '\\', static_cast<size_t>(n)) == nullptr &&
         std::memchr(data, kCodeCharacter, static_cast<size_t>(n)) == nullptr;
}

}  // namespace

void SYMWID_SYM(TextRef text, int32_t& n, double& width, double& height) {
  width = 0.0;
  height = 0.0;
  const int32_t m_chars = std::min({n, text.size(), kMaxTextLength});
  if (m_chars <= 0) return;
  double pen = 0.0;
  int32_t toggle = 0;
  XJCMS.stack_mode = 0;
  XJCMS.escaped_slash = 0;
  XJCMS.in_denominator = 0;
  XJPRTW.first_char = 1;
  XJPRTW.last_char = 0;
  XJPRTW.char_end(1) = 0.0;
  int32_t p = 0, m = 0;
  if (plain_characters(text, m_chars) && XJCMS.report_undefined != 1) {
    // Each byte is one character that advances by its width or not at all:
    // the same ends as the general loop makes of such a text, in which it
    // reads no code, opens no stack and reports nothing.
    const bool indexed = indexed_font(), wide = wide_tables();
    const double step = XJCMS.x_step;
    for (int32_t i = 1; i <= m_chars; ++i) {
      const int32_t code = static_cast<unsigned char>(text.at(i));
      if (code == 0) break;
      m = i;
      int32_t k = code - 31;
      if (!indexed && (k > 128 || (k > 96 && !wide))) k = kUnderscoreIndex;
      if (k > 0 && (indexed ? in_indexed_font(k) : k < 128)) pen += advance_hundredths(k) * step;
      XJPRTW.char_end(m) = pen;
    }
  } else {
    for (int32_t i = 1; i <= m_chars; ++i) {
      if (i <= p) continue;
      p = i;
      int32_t l = 1;
      const int32_t code = code_at(text, m_chars, p, l);
      if (code == 0) break;
      ++m;
      p += l - 1;
      int32_t k = code - 31;
      if (m > 1) XJPRTW.char_end(m) = XJPRTW.char_end(m - 1);
      if (!indexed_font() && (k > 128 || (k > 96 && !wide_tables()))) k = kUnderscoreIndex;
      if (XJCMS.stack_mode != 0 && INLINE_STACK_CHAR(text, n, p) == 1) continue;
      if (k > 0 && (indexed_font() ? in_indexed_font(k) : k < 128)) {
        const double d = advance_hundredths(k) * XJCMS.x_step;
        XJPRTW.char_end(m) = pen + d;
        pen += d;
      } else if (k == kCodeCharacterIndex) {
        StackMeasure stack;
        int32_t next = p + 1;
        if (ISTART_INLINE_STACK(text, n, next, stack) == 1) {
          XJCMS.stack_mode = 2;
          p += stack.code_length;
          if (height == 0.0) height = kStackHeight * XJCMS.height;
        } else {
          toggle_run(text, m_chars, p, toggle, pen);
        }
      } else if (XJCMS.report_undefined == 1) {
        report_undefined(code);
      }
    }
  }
  height += XJCMS.height;
  XJPRTW.end_x = pen;
  if (XJPRTW.last_char == 0) XJPRTW.last_char = m;
  width = pen > 0.0 ? std::max(width, pen) : std::min(width, pen);
}

void SYMWID_TTF(TextRef text, int32_t& n, double& width, double& height) {
  width = 0.0;
  height = 0.0;
  if (n <= 0) return;
  double w = 0.0, extent = 0.0;
  int32_t count = std::min({n, text.size(), kMaxTextLength});
  IGET_TTFWID(XJCMS.font_number, text, count, w, extent);
  height = XJCMS.height;
  width = XJCMS.width_factor < 0.0 ? -std::fabs(w) : std::fabs(w);
}

bool measured_in_truetype(int32_t prefer_stroke) {
  double ttf_height = reference_scale() * XJCMS.height;
  int32_t zero = 0;
  const bool stroke = MTRANQ(zero) > 0 || INQ_TTF_THIS_TEXT(XJCMS.font_number, XJCMS.height) < 0 ||
                      IUSE_TTF(XJCMS.font_number, ttf_height) != 1;
  const int32_t font = XJCMS.font_number;
  const bool truetype_font = font >= 1 && font <= kMaxFonts && XJFONT.kind[font - 1] == kFontKindTrueType;
  return !stroke && (truetype_font || prefer_stroke != 1);
}

double& missing_face_stretch() {
  static double stretch = 1.0;
  return stretch;
}

namespace {

// The stroke measure of text(1:n). A text in a TrueType font that is drawn
// in strokes (in a 3-D view, say) is measured, framed and fitted by its
// face's width where the face is to be had: its strokes are stretched along
// the line by the ratio of the two widths, so that it keeps within the
// frame made by its face (a mark-up text's border, an area's label). A text
// without a face to be measured by takes the stretch in force for that case.
void measure_in_strokes(TextRef text, int32_t n, double& width, double& height) {
  if (XJCMS.stroke_stretch != 1.0) {
    XJCMS.stroke_stretch = 1.0;
    SYMSIZ(XJCMS.height);
  }
  SYMWID_SYM(text, n, width, height);
  if (width == 0.0) return;
  const int32_t font = XJCMS.font_number;
  double face = 0.0, extent = 0.0;
  int32_t count = std::min({n, text.size(), kMaxTextLength}), f = font;
  if (font >= 1 && font <= kMaxFonts && XJFONT.kind[font - 1] == kFontKindTrueType &&
      IGET_TTFWID(f, text, count, face, extent) == 1 && std::fabs(face) > 0.0)
    XJCMS.stroke_stretch = std::fabs(face) / std::fabs(width);
  else if (missing_face_stretch() > 0.0 && missing_face_stretch() != 1.0)
    XJCMS.stroke_stretch = missing_face_stretch();
  else
    return;
  SYMSIZ(XJCMS.height);
  SYMWID_SYM(text, n, width, height);
}

// SYMWID's measure of the text's first code_free characters, which hold no
// field and no over-, under- or strike-through code.
void measure_code_free(TextRef measured, int32_t code_free, double& width, double& height, int32_t prefer_stroke) {
  stacking_alignment_word() = 0;
  height = XJCMS.height;
  if (measured_in_truetype(prefer_stroke))
    SYMWID_TTF(measured, code_free, width, height);
  else
    measure_in_strokes(measured, code_free, width, height);
  if (XJPRTW.end_x < kLeastEndX) XJPRTW.end_x = width;
}

}  // namespace

void SYMWID(TextRef text, int32_t& n, double& width, double& height, int32_t& prefer_stroke) {
  int32_t length = std::clamp(n, 0, std::min(text.size(), kMaxTextLength));
  // A text that holds no field (it does not begin with "$$:") and no '%'
  // comes out of the copy, the field's evaluation and both code removals
  // below as its own characters, and both measures read none past its
  // length: it is measured where it is, without the copy (most texts).
  const bool field = length > 2 && text.prefix(3) == "$$:";
  if (!field && std::memchr(text.data(), '%', static_cast<size_t>(length)) == nullptr) {
    XJPRTW.end_x = 0.0;
    measure_code_free(text, length, width, height, prefer_stroke);
    return;
  }
  FixedText<kMaxTextLength> evaluated(text.prefix(length));
  const int32_t before = length;
  CKDATI(evaluated, length);
  length = std::clamp(length, 0, kMaxTextLength);
  for (int32_t i = length + 1; i <= before; ++i) evaluated.ref().at(i) = ' ';
  XJPRTW.end_x = 0.0;
  // Over-, under- and strike-through codes begin with "%%": a text without a
  // '%' comes out of the removals as its characters followed by blanks,
  // which the evaluated text is already (the copy and a field's value come padded, and
  // a shorter value's rest is blanked above), so most texts are measured as
  // they are.
  char stripped[kMaxTextLength];  // every character written by the removal
  TextRef measured = evaluated;
  int32_t code_free = length;
  if (std::memchr(evaluated.c, '%', static_cast<size_t>(length)) != nullptr) {
    measured = TextRef(stripped, kMaxTextLength);
    REMOVE_LINE_CODES(evaluated, length, measured, code_free);
  }
  measure_code_free(measured, code_free, width, height, prefer_stroke);
}

void SYMWD1(TextRef text, int32_t& n, double& width, int32_t& length) {
  width = 0.0;
  length = 0;
  if (n <= 0) return;
  const int32_t k = IGET_UNICODE_ITH(text, n, length);
  if (in_font(k))
    width = advance_hundredths(k) * XJCMS.x_step;
  else
    width = XJCMS.height;
}

void SYMRF1(int32_t& k, int32_t& x, int32_t& y) {
  x = 0;
  y = 0;
  if (!in_font(k) || XJCMS1.width(k) == 0) return;
  int32_t low = 0, high = 0;
  BREAKF(XJCMS1.origin(k), low, high);
  x = -low;
  y = -high;
}

void SYMSTA(TextRef text, int32_t& n, double& x, double& y) {
  x = 0.0;
  y = 0.0;
  if (n <= 0) return;
  int32_t length = 0, a = 0, b = 0;
  int32_t k = IGET_UNICODE_ITH(text, n, length);
  SYMRF1(k, a, b);
  x = (a + 100) * XJCMS.x_step;
  y = (b + 100) * XJCMS.y_step;
}

void SYMTRA(double& x, double& y, double& x_out, double& y_out) {
  const double sheared = x + XJCMS.obliquing * y;
  const double up = y;
  if (XJCMS.not_rotated == 1) {
    x_out = sheared;
    y_out = up;
    return;
  }
  x_out = XJCMS.cosine * sheared - XJCMS.sine * up;
  y_out = XJCMS.sine * sheared + XJCMS.cosine * up;
}

void VTSYM(int32_t& n, int32_t& option) {
  if (option != 1 && option != -1 && option != 9) return;
  GSTSTR(n);
  if (option != 9 && IS_REFSYM() == 1) return;
  SymbolRecord& rec = XJTEXT.rec;
  double x = rec.dbl(symbol_word::kInsertion), y = rec.dbl(symbol_word::kInsertion + 2),
         z = rec.dbl(symbol_word::kInsertion + 4);
  double a1 = rec.dbl(symbol_word::kAngles), a2 = rec.dbl(symbol_word::kAngles + 2),
         a3 = rec.dbl(symbol_word::kAngles + 4);
  VTSYM_0(x, y, z, a1, a2, a3);
}

void VTSYM_0(double& x, double& y, double& z, double& angle1, double& angle2, double& angle3) {
  symbol_frame_from_angles(x, y, z, angle1, angle2, angle3);
}

void GROTAN(double& angle) { angle = XJGROT.ROTANG; }
