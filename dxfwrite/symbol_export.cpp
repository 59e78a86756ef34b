// The engine's symbols in the edit file: each text line by line as TEXT
// entities, block references and PDF pages as INSERTs (reference_export.cpp),
// raster images not at all; and one text style for each font a text uses.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/layer_table.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/line_writers.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/symbol_writers.h"
#include "geometry/half_words.h"
#include "inquiry/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/font_loader.h"
#include "text/line_state.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "text/text_widths.h"

namespace {

constexpr int32_t kOutputtingSymbols = 2470;
constexpr int32_t kSymbolKindNumber = 5;
// The character that ends a line of a text.
constexpr char kLineBreak = 127;
constexpr int32_t kLongestText = 256;
constexpr double kNoTextHeight = 1e-20;

// The font number of the text in the buffer: 1..120, else 1.
int32_t text_font_number() {
  const int32_t font = symbol_font_number();
  return font >= 1 && font <= kMaxFonts ? font : 1;
}

// The text angle (radians, -pi..pi) of a packed rotation: the cosine and
// sine halves are ten-thousandths.
double packed_text_angle(int32_t word) {
  int32_t cosine_half = 0, sine_half = 0;
  BREAKF(word, cosine_half, sine_half);
  const double c = cosine_half / 10000.0, s = sine_half / 10000.0;
  if (c >= 0) return std::asin(std::clamp(s, -1.0, 1.0));
  const double angle = std::acos(std::max(c, -1.0));
  return s < 0 ? -angle : angle;
}

std::string without_trailing_blanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Over-, under- and strike-through codes ("%%o", "%%u", "%%k", either case)
// switch their line on and off along the whole text, across its line breaks,
// while a TEXT ends them with its string: a line that starts inside such a
// stretch opens it again. The stretches open after the line are kept.
struct OpenLineCodes {
  bool over = false, under = false, strike = false;
};
std::string line_with_open_codes(const std::string& line, OpenLineCodes& open) {
  std::string out =
      std::string(open.over ? "%%o" : "") + (open.under ? "%%u" : "") + (open.strike ? "%%k" : "") + line;
  for (size_t i = 0; i + 2 < line.size(); ++i) {
    if (line[i] != '%' || line[i + 1] != '%') continue;
    const char code = line[i + 2];
    if (code == 'o' || code == 'O') open.over = !open.over;
    if (code == 'u' || code == 'U') open.under = !open.under;
    if (code == 'k' || code == 'K') open.strike = !open.strike;
    i += 2;  // "%%%" is a percent sign, not the start of a code
  }
  return out;
}

}  // namespace

void OUTPUT_FONT(int32_t& font) {
  if (font < 1 || font > kMaxFonts) return;
  put_cstring(1, without_trailing_blanks(XJFONT.real_name[font - 1].str().empty() ? XJFONT.name[font - 1].str()
                                                                                     : XJFONT.real_name[font - 1].str())
                     .c_str());
  wdxf_map_font(font);
}

void OUTPUT_FONTS() {
  const int32_t last = XJCONT.highest[kSymbolKindNumber - 1];
  if (last <= 0) return;
  // Only the fonts that an active text uses, each once, under its number.
  bool used[kMaxFonts] = {};
  for (int32_t s = 1; s <= last; ++s) {
    int32_t n = s;
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    if (r.word(symbol_word::kCode) <= 0 || IS_TEXT() != 1 || std::fabs(r.dbl(symbol_word::kSize1)) < kNoTextHeight)
      continue;
    used[text_font_number() - 1] = true;
  }
  for (int32_t font = 1; font <= kMaxFonts; ++font)
    if (used[font - 1]) OUTPUT_FONT(font);
}

void DXFOUT_SYMBOLS() {
  int32_t kind = kSymbolKindNumber, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  if (last <= 0) return;
  if (first <= last) {
    int32_t id = kOutputtingSymbols;
    C_PRNTZ(id);
  }
  for (int32_t s = first; s <= last; ++s) {
    int32_t n = s;
    GSTSTR(n);
    if (XJTEXT.rec.word(symbol_word::kCode) <= 0) continue;
    if (IS_TEXT() == 1) {
      int32_t length = 0, offset = 0;
      UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), length, offset);
      if (std::fabs(XJTEXT.rec.dbl(symbol_word::kSize1)) < kNoTextHeight || XJTEXT.rec.word(symbol_word::kTextRef) == 0 ||
          length < 1)
        continue;
      int32_t owner = 0;
      if (INQ_IS_QA_NUM(n, owner) == 1) {
        // A QA number carries its symbol and its page, not attributes of its own.
        put_cstring(1, ("ID_OWNER=" + std::to_string(owner)).c_str());
        int32_t first_position = 0, binary = kXdataBinary, page_position = 1;
        wdxf_add_xdata(first_position, binary);
        DXFOUT_PAGENUM_XDATA(kind, n, page_position);
      } else {
        int32_t position = 0, none = 0;
        DXFOUT_NGAS(kind, n, position, none);
      }
      // The inquiries may have loaded other symbols.
      GSTSTR(n);
      double position[3] = {};
      int32_t skipped = 0;
      DXFOUT_SYMBOL_STRING(position, skipped);
      // Values queued for a text the filter left out go with it.
      if (skipped != 0) clear_xdata_queue();
    } else if (IS_BITMAP() != 1) {
      int32_t status = 0;
      DXFOUT_REFERENCE_SYMBOL(n, status);
    }
  }
}

namespace {

// A text of the mark-up layer in a font other than the mark-up face (a QA
// number given a drawing text's font by Match Properties) keeps its font:
// its style names it. The font number, else 0 (the ARIAL style, which gives
// the mark-up face back).
int32_t kept_markup_font(int32_t font, int32_t layer) {
  if (font < 1 || font > kMaxFonts || layer <= 0 || layer != IDX_MU_LAYER()) return 0;
  std::string name(XJFONT.real_name[font - 1].view());
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  if (name.empty() || strcasecmp(name.c_str(), "ARIAL") == 0) return 0;
  put_cstring(1, name.c_str());
  int32_t truetype = XJFONT.kind[font - 1] == 4 ? 1 : 0;
  wdxf_keep_font_style(font, truetype);
  return font;
}

}  // namespace

int32_t unpack_symbol_output_layer() {
  const SymbolRecord& r = XJTEXT.rec;
  int32_t pen_word = std::max(r.word(symbol_word::kPen), 0), attribute_word = r.word(symbol_word::kLayer);
  UN_PACK(pen_word, attribute_word, XJCML.pen, XJCML.thick, XJCML.ltype);
  int32_t layer = attribute_word & 0xFFF;
  return G_SKIP_OUTPUT(layer) != 0 ? -1 : layer;
}

void DXFOUT_SYMBOL_STRING(double* position, int32_t& status) {
  status = 0;
  const SymbolRecord& r = XJTEXT.rec;
  int32_t layer = unpack_symbol_output_layer();
  if (layer < 0) {
    status = 1;
    return;
  }
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  length = std::clamp(length, 0, kLongestText);
  const std::string text(XJTMPC.stx.view().substr(0, size_t(length)));
  int32_t justification = r.word(symbol_word::kCode) & 0xF;
  int32_t font = text_font_number();
  int32_t style_font = kept_markup_font(font, layer);

  int32_t code = 0, weight = 0;
  double width = 0;
  GET_ACAD_LINSTYLE(code, width, weight);
  int32_t pen = IGET_LPEN_OUT();
  wdxf_set_vertex_pen(pen, code);

  double angle = packed_text_angle(r.word(symbol_word::kRotation));
  double obliquing = r.word(symbol_word::kKindWord) / 1000.0;
  double height = r.dbl(symbol_word::kSize1), width_factor = r.dbl(symbol_word::kSize2);
  double angles[3] = {r.dbl(symbol_word::kAngles), r.dbl(symbol_word::kAngles + 2), r.dbl(symbol_word::kAngles + 4)};
  for (int32_t i = 0; i < 3; ++i) position[i] = r.dbl(symbol_word::kInsertion + 2 * i);

  // The text state measures the lines in the text's font.
  FixedText<256> font_name = XJFONT.real_name[font - 1];
  int32_t error = 0, loaded = font;
  SYMLDF(font_name, error, loaded);
  if (loaded == 0) loaded = font;
  double cosine = std::cos(angle), sine = std::sin(angle);
  SYMSET(loaded, justification, cosine, sine, height, width_factor, obliquing);

  size_t start = 0;
  bool written = false;
  const bool line_codes = (r.word(symbol_word::kTextCodes) & 1) != 0;
  OpenLineCodes open;
  for (;;) {
    const size_t end = std::min(text.find(kLineBreak, start), text.size());
    std::string line = without_trailing_blanks(text.substr(start, end - start));
    if (line_codes && !line.empty()) line = line_with_open_codes(line, open);
    // A line without characters writes no TEXT but keeps its pitch.
    if (!line.empty()) {
      FixedText<256> measured(line);
      int32_t n = int32_t(line.size()), stroke = 1;
      double measured_width = 0, measured_height = 0;
      SYMWID(measured, n, measured_width, measured_height, stroke);
      put_cstring(1, line.c_str());
      int32_t line_pen = IGET_LPEN_OUT(), underline = 0, lw = weight;
      wdxf_text(position, measured_width, measured_height, underline, justification, angles, angle, obliquing,
                height, width_factor, style_font, code, lw, line_pen, layer, DXFOUT.output_list, DXFOUT.in_pspace);
      written = true;
    }
    if (end + 1 >= text.size()) break;
    start = end + 1;
    position[0] += 1.5 * height * (std::sin(angle) - obliquing * std::cos(angle));
    position[1] -= 1.5 * height * (std::cos(angle) + obliquing * std::sin(angle));
  }
  // A text of blank lines only: its values go with no other entity.
  if (!written) clear_xdata_queue();
}
