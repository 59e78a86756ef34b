// Inquire > Text, Block and Image / PDF: a text's font, size, justification
// and wording; a block reference's name and scales; a raster image's or PDF
// page's file, size, pixels, resolution and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "database/attributes.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/ttf_mode.h"
#include "display/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/feedback.h"
#include "import/header_section.h"
#include "inquiry/entity_reports.h"
#include "inquiry/image_facts.h"
#include "inquiry/line_report.h"
#include "inquiry/pen_report.h"
#include "inquiry/pick_aids.h"
#include "inquiry/report_format.h"
#include "inquiry/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/number_text.h"
#include "runtime/upcalls.h"
#include "text/packed_words.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "views/upcalls.h"

namespace {

// Reports on the drawing's symbols picked by the user. INQSYM turns its argument into a set of
// kinds, marks those symbols on the view and passes each accepted pick to INFOS1, which prints the
// report from the heading down to the QA number. The helpers share the record buffer XJTEXT.rec,
// which GSTSTR loads, and the scratch string XJTMPC.stx. A record must therefore be loaded before
// its kind is tested, and INFOS1 loads it again after measuring. The later lines work from a copy
// of the record.
constexpr int32_t kTextTitle = 2823, kFontName = 1205, kTtfMapping = 2865, kBlockTitle = 2826, kIdTitle = 2827;
constexpr int32_t kImageFile = 1112, kPdfDocument = 1310, kBlockName = 1107;
constexpr int32_t kHeight = 1897, kWidth = 1899, kWidthScaling = 1900, kScale = 1231, kJustified = 3297;
constexpr int32_t kImageDimensions = 4604, kBitsPerPixel = 4605, kColoursLabel = 4606;
constexpr int32_t kRotation = 2825, kInsertionPoint = 1110;
constexpr int32_t kHighestJustification = 8, kShownNameLength = 64, kTextFeedback = 60, kSymbolsBase = 100;
constexpr int32_t kSaveBackgroundFlags = 2, kQuotedUpTo = 252, kImageDimensionBlanks = 15;
constexpr double kNoTurn = 0.0001, kDegreesPerRadian = 57.29577951308232;

enum class SymbolKind { kText, kReference, kImage, kPdf, kOther };

// Tests whatever record the buffer holds, so GSTSTR must come first. The first test that answers 1
// decides, and a record that none of them claims is kOther, which INFOS1 reports with the scales
// of a reference.
SymbolKind kind_of_buffer() {
  if (IS_TEXT() == 1) return SymbolKind::kText;
  if (IS_BITMAP() == 1) return SymbolKind::kImage;
  if (IS_PDF() == 1) return SymbolKind::kPdf;
  if (IS_REFSYM() == 1) return SymbolKind::kReference;
  return SymbolKind::kOther;
}

// The width comes back through the argument list; the height and position are dropped. Callers
// that still need the record afterwards load it again or hold a copy.
double measured_width(int32_t n) {
  double width = 0, height = 0, x = 0, y = 0, z = 0;
  int32_t m = n;
  XJSYWD(m, width, height, x, y, z);
  return width;
}

// A name shortened for display (its first and last characters kept).
std::string shown_name(std::string_view name) {
  FixedText<256> in(name), out;
  FILE_NAME_CHECK(in, out);
  std::string shown(out.ref().prefix(kShownNameLength));
  // For a name of blanks only the search returns npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

// The font lines of a text: its font's name and, for a stroke font drawn
// with a TrueType face, that face. A slot outside the font table shows no
// name and no face.
void text_font_lines(int32_t font) {
  // Fonts count from 1 and the table arrays from 0, so font 1 reads element 0. Each later table
  // access depends on this check.
  const bool in_table = font >= 1 && font <= kMaxFonts;
  std::string name = in_table ? shown_name(XJFONT.real_name[font - 1].str()) : std::string();
  ReportLine().blanks(1).label(kFontName).blanks(1).text(name).print();
  // Index 0 is a valid face and a negative one means none. A slot that is itself TrueType needs no
  // mapping line.
  if (in_table && XJFONT.ttf_index[font - 1] >= 0 && XJFONT.kind[font - 1] != kFontKindTrueType) {
    FixedText<256> face;
    int32_t f = font;
    GET_TTFFNM(f, face);
    ReportLine().blanks(1).label(kTtfMapping).blanks(1).text(face.ref().trimmed()).print();
  }
  if (INQ_TRACE() != 0) ReportLine().blanks(1).text("IFO=").integer(font, 3).print();
}

// The heading of any other symbol: its number, then the file of an image or
// PDF page or the block name of a reference.
void symbol_heading(int32_t symbol, SymbolKind kind) {
  // Blanked before unpacking so that nothing from an earlier use of the scratch string can end up
  // in the path.
  XJTMPC.stx.ref().fill_blank();
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  ReportLine().blanks(1).label(kind == SymbolKind::kReference ? kBlockTitle : kIdTitle).integer(symbol, 7).print();
  // Copied out of the shared scratch string before further calls; the clamp keeps a negative or
  // oversized length within its 256 characters.
  std::string path(XJTMPC.stx.ref().prefix(std::clamp(len, 0, 256)));
  path.erase(path.find_last_not_of(' ') + 1);
  if (kind == SymbolKind::kImage || kind == SymbolKind::kPdf) {
    const int32_t label = kind == SymbolKind::kImage ? kImageFile : kPdfDocument;
    ReportLine().blanks(1).label(label).blanks(1).text(path.empty() ? std::string() : shown_name(path)).print();
    return;
  }
  // Reached by references and by kOther alike, though only a reference gets the block title above.
  FixedText<256> name;
  int32_t name_len = 0;
  GET_BLOCK_NAME(name, name_len);
  ReportLine().blanks(1).label(kBlockName).blanks(1).text(name.ref().prefix(std::clamp(name_len, 0, 256))).print();
}

void layer_and_pen_lines(const SymbolRecord& r) {
  int32_t layer_word = r.word(symbol_word::kLayer);
  if (IGETOPA(layer_word) != 0) {
    int32_t opaque = kOpaqueLabel;
    C_PRNTZ(opaque);
  }
  PRTLAY(layer_word);
  // The sign of the pen word is dropped, so pens -3 and 3 print alike.
  int32_t pen = std::abs(r.word(symbol_word::kPen));
  PRTPEN(pen, layer_word);
}

void text_size_lines(const SymbolRecord& r, double width, int32_t justification) {
  ReportLine().blanks(1).label(kHeight).blanks(1).value(r.dbl(symbol_word::kSize1), 0, 0).print();
  ReportLine().blanks(1).label(kWidth).blanks(1).value(width, 0, 0).print();
  // For a text the second size is the factor applied to its width; the width itself is not taken
  // from the record but measured by the caller.
  ReportLine().blanks(1).label(kWidthScaling).blanks(1).value(r.dbl(symbol_word::kSize2), 0, 0).print();
  // Only codes 0..8 name a justification.
  if (justification >= 0 && justification <= kHighestJustification)
    ReportLine().blanks(1).label(kJustified + justification).print();
}

void labelled_integer_line(const char* label, int32_t value) {
  FixedText<20> digits;
  int32_t v = value, len = 0;
  INTSTR(v, digits, len);
  ReportLine().text(label).text(digits.ref().prefix(len)).print();
}

void reference_size_lines(const SymbolRecord& r) {
  // X takes the second size and Y the first: a record with sizes 2 and 3 prints X 3 and Y 2.
  ReportLine().text(" X ").label(kScale).blanks(1).value(r.dbl(symbol_word::kSize2), 2, 0).print();
  ReportLine().text(" Y ").label(kScale).blanks(1).value(r.dbl(symbol_word::kSize1), 2, 0).print();
  ReportLine().text(" Z ").label(kScale).blanks(1).value(r.dbl(symbol_word::kScale3), 2, 0).print();
  if (INQ_TRACE() == 0) return;
  labelled_integer_line(" NSY_FLAGS = ", r.word(symbol_word::kFlags));
  const int32_t clip_flags = r.word(symbol_word::kImageFlags), clip_polygon = r.word(symbol_word::kClipCurve);
  if (clip_flags != 0) labelled_integer_line(" NSY_CLIPFLAGS = ", clip_flags);
  if (clip_polygon != 0) labelled_integer_line(" NSY_CLIPPOLY = ", clip_polygon);
  const char* names[4] = {" XMAX_SYM = ", " XMIN_SYM = ", " YMAX_SYM = ", " YMIN_SYM = "};
  for (int32_t k = 0; k < 4; ++k)
    ReportLine().blanks(1).text(names[k]).blanks(1).real(r.dbl(symbol_word::kExtents + 2 * k), 9, 3).print();
}

void placed_size_line(int32_t label, double millimetres) {
  ReportLine()
      .blanks(1)
      .label(label)
      .real(millimetres, 8, 2)
      .text(" mm   = ")
      .real(millimetres / kImageMillimetresPerInch, 6, 2)
      .text("\"")
      .print();
}

// Rounded to the nearest whole number, halves away from zero.
int64_t whole_pixels(double v) {
  // The clamp keeps the value inside the range llround can return, and an infinity or NaN becomes
  // 0. For example 2.5 gives 3 and -2.5 gives -3.
  return std::isfinite(v) ? static_cast<int64_t>(std::llround(std::clamp(v, -1e15, 1e15))) : 0;
}

void image_size_lines(int32_t symbol, const SymbolRecord& r, bool image) {
  CPRINT_BLANK_LINE();
  // For images and PDF pages the first size is the width and the second the height, the reverse of
  // what a text's first size means.
  placed_size_line(kHeight, r.dbl(symbol_word::kSize2));
  placed_size_line(kWidth, r.dbl(symbol_word::kSize1));
  if (!image) return;
  ReportLine()
      .blanks(1)
      .label(kImageDimensions)
      .integer(whole_pixels(r.dbl(symbol_word::kPixelWidth)), 6)
      .text(" x ")
      .integer(whole_pixels(r.dbl(symbol_word::kPixelHeight)), 6)
      .print_keeping(kImageDimensionBlanks);
  // The bit count sits in bits 9 to 14 of the flags: a word of 4096 gives 8. The six-bit mask
  // limits it to 63, which keeps the shift below within 64 bits.
  const int32_t bits = (r.word(symbol_word::kImageFlags) >> 9) & 0x3f;
  int32_t n = symbol;
  ReportLine().text(" DPI:         ").integer(INQ_IMAGE_DPI(n), 6).print();
  ReportLine().blanks(1).label(kBitsPerPixel).integer(bits, 3).print();
  // Two to the power 63 still fits 64 unsigned bits; the field shows
  // asterisks for a count wider than its nine columns.
  const uint64_t colours = uint64_t{1} << bits;
  const std::string digits = std::to_string(colours);
  ReportLine line;
  line.blanks(1).label(kColoursLabel);
  // Up to 29 bits the count fits (536870912 has nine digits); 30 bits gives 1073741824, ten
  // digits, and so the asterisks.
  if (digits.size() > 9)
    line.text(std::string(9, '*'));
  else
    line.text(std::string(9 - digits.size(), ' ') + digits);
  line.print();
}

// The rotation in degrees (-180..180) of the rotation word.
double rotation_degrees(int32_t word) {
  double c = 1.0, s = 0.0;
  int32_t w = word;
  GCOSSI(w, c, s);
  // acos yields 0 to 180 only, so the sign comes from the sine: cosine 0 with sine -1 gives -90,
  // not 270. The clamp stops a cosine slightly beyond 1 from turning the angle into NaN.
  const double angle = std::acos(std::clamp(c, -1.0, 1.0)) * kDegreesPerRadian;
  return s < 0.0 ? -angle : angle;
}

void insertion_point_line(const SymbolRecord& r) {
  const double* o = XJAXE0.local_origin;
  // Coordinates are shown relative to the local origin. Each one fills two words of the record,
  // hence the offsets 0, 2 and 4.
  const double u = r.dbl(symbol_word::kInsertion) - o[0], v = r.dbl(symbol_word::kInsertion + 2) - o[1],
               w = r.dbl(symbol_word::kInsertion + 4) - o[2];
  ReportLine line;
  line.blanks(1).label(kInsertionPoint).blanks(3).value(u, 1, 0).text("   ").value(v, 1, 0);
  // The third coordinate is left out when it lies closer to the local origin's plane than
  // kReportFlat.
  if (std::fabs(w) >= kReportFlat) line.text("   ").value(w, 1, 0);
  line.print();
}

// The wording of a text: quoted, or as it is when it is too long for the
// quotation marks. Characters without a shape in the font are reported
// first.
void text_wording_lines(int32_t symbol, std::string_view text) {
  // The switch is on for this one measurement, made only for its reports; the width is ignored. It
  // must go off again, or later measurements would report too.
  XJCMS.report_undefined = 1;
  measured_width(symbol);
  XJCMS.report_undefined = 0;
  CPRINT_BLANK_LINE();
  if (static_cast<int32_t>(text.size()) > kQuotedUpTo) {
    // Without quotation marks trailing blanks could not be seen, so they are cut; the quoted form
    // keeps them. A text of blanks only prints an empty line.
    const size_t last = text.find_last_not_of(' ');
    ReportLine().text(text.substr(0, last == std::string_view::npos ? 0 : last + 1)).print();
  } else {
    ReportLine().text(" \"").text(text).text("\"").print();
  }
}

void qa_number_line(int32_t symbol) {
  int32_t n = symbol;
  if (IS_QASYM(n) != 1) return;
  const int32_t len = IGET_QA_NUM_VAL(n);
  if (len <= 0) return;
  // The number is read from the shared scratch string, so it is copied before anything else is
  // printed.
  const std::string number(XJTMPC.stx.ref().prefix(std::min(len, 256)));
  CPRINT_BLANK_LINE();
  ReportLine().blanks(1).text("QA_NUM").blanks(15).text(number).print();
}

}  // namespace

// Prints the whole report of one symbol. The number is used without a range check, so the caller
// must pass an existing one; calls that take it by reference mostly get the copy n.
void INFOS1(int32_t& symbol) {
  int32_t n = symbol;
  POPTXS();
  GSTSTR(n);
  measured_width(n);
  // Loaded again because the kind tests and the code below must see this symbol's record, whatever
  // measuring left in the buffer.
  GSTSTR(n);
  const SymbolKind kind = kind_of_buffer();
  const int32_t code = XJTEXT.rec.word(symbol_word::kCode);
  std::string text;
  if (kind == SymbolKind::kText) {
    // Takes no symbol number, so it has to run while the record is still loaded, before the
    // wording is fetched.
    const int32_t font = symbol_font_number();
    ReportLine().blanks(1).label(kTextTitle).integer(symbol, 7).print();
    text_font_lines(font);
    FixedText<256> chars;
    const int32_t len = IGET_TEXTVAL(n, chars);
    // Fetched now but printed near the end, after the sizes and the insertion point.
    text.assign(chars.ref().prefix(std::clamp(len, 0, 256)));
  } else {
    symbol_heading(symbol, kind);
  }
  GSTSTR(n);
  // kOther counts as pictured here, so it too shows layer and pen only with the trace on.
  const bool pictured = kind == SymbolKind::kImage || kind == SymbolKind::kPdf || kind == SymbolKind::kOther;
  if (!pictured || INQ_TRACE() != 0) layer_and_pen_lines(XJTEXT.rec);

  const double width = measured_width(n);
  GSTSTR(n);
  // A copy, so that the lines below don't depend on what later calls do to the buffer.
  const SymbolRecord r = XJTEXT.rec;
  switch (kind) {
    // The low four bits of the code hold the justification: 65541 is 1 * 65536 + 5 and gives 5.
    // Values 9 to 15 can occur and print no justification line.
    case SymbolKind::kText: text_size_lines(r, width, code & 0xf); break;
    case SymbolKind::kImage:
    case SymbolKind::kPdf: image_size_lines(symbol, r, kind == SymbolKind::kImage); break;
    default: reference_size_lines(r); break;
  }

  double angles[3];
  for (int32_t k = 0; k < 3; ++k) angles[k] = r.dbl(symbol_word::kAngles + 2 * k);
  double rotation = rotation_degrees(r.word(symbol_word::kRotation));
  // A symbol turned only about the z axis by its first orientation angle
  // shows that angle as its rotation.
  const bool angle_is_rotation = std::fabs(rotation) < kNoTurn && std::fabs(angles[0]) > kNoTurn &&
                                 std::fabs(angles[1]) < kNoTurn && std::fabs(angles[2]) < kNoTurn;
  // With no rotation and angles 30, 0, 0 the line reads 30.0 and the orientation angles are
  // skipped below, as they would repeat it. With a rotation of -90 as well, both are shown.
  if (angle_is_rotation) rotation = angles[0];
  ReportLine().blanks(1).label(kRotation).blanks(1).real(rotation, 9, 1).print();
  insertion_point_line(r);
  if (kind == SymbolKind::kText) text_wording_lines(symbol, text);
  if (!angle_is_rotation) PRT_PLANAR_ANGLES(angles[0], angles[1], angles[2]);
  qa_number_line(symbol);
  int32_t entity_kind = kSymbol, first = 0;
  DISPLAY_NGAS(entity_kind, n, first);
  int32_t mode = 0;
  DISPLAY_INFO(mode);
}

void INQSYM(int32_t& iarg) {
  int32_t kinds = 0;
  // The result is a bit set: 12 is 8 + 4, two kinds picked together. Any other argument returns
  // before anything has been changed.
  switch (iarg) {
    case 1: kinds = 1; break;
    case 3: kinds = 2; break;
    case 4: kinds = 12; break;
    default: return;
  }
  int32_t say = 1;
  // Leaves before markers, pick aid or feedback are set, so there is nothing to restore on this
  // path.
  if (IHAS_SYMS(kinds, say) != 1) return;
  // Run once before the picking and once after it, where the second run takes the markers off
  // again. A return between the two would leave them on the view.
  auto toggle_markers = [&] {
    int32_t mode = markup_text_move_switch(), count = 0;
    DWSYRF(kinds, mode, count);
  };
  toggle_markers();
  int32_t background = kSaveBackgroundFlags, exists = 0;
  // Repeated after each change of the markers, at the start and at the end, so the saved
  // background agrees with what is on the view.
  save_background(background, exists);
  // Gives 101 for texts, 102 for references and 112 for the combined kinds, and stays set until
  // the loop ends.
  pick_aid_state.code = kSymbolsBase + kinds;
  if (iarg == 1) {
    int32_t feedback = kTextFeedback;
    SETFAS(feedback);
  }
  for (;;) {
    int32_t symbol = 0, key = 0;
    double x = 0, y = 0, z = 0;
    SYMSEL(symbol, x, y, z, key, kinds);
    // Key 1 is an accepted pick; any other key ends the command. After a report the loop asks for
    // the next symbol.
    if (key != 1) break;
    INFOS1(symbol);
  }
  toggle_markers();
  pick_aid_state.code = 0;
  save_background(background, exists);
  // Feedback is reset for each kind, although only texts switched it on.
  int32_t none = 0;
  SETFAS(none);
}
