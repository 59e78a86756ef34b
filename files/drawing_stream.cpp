/*
 * Writes and reads the word stream of a whole drawing or of a block, in a fixed order of sections:
 * headers, layers, line types, fonts, points, entities and trailing sections. The U calls carry a
 * drawing file and the V calls a block file, and entity code shared by both picks between them
 * with a block flag. The sections carry no lengths, so each reader must consume exactly the words
 * its writer put out, even for values it does not use. Writers save the counters, condense, write
 * and restore them. Readers set up the insertion transform and note the numbers in use before the
 * first entity arrives, and they signal failure through the status argument.
 */
#include "files/drawing_stream.h"

#include <algorithm>
#include <cmath>

#include "database/condense.h"
#include "database/counters.h"
#include "database/extents.h"
#include "database/pen_colours.h"
#include "database/pen_words.h"
#include "database/renumber_maps.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "files/attribute_trailer.h"
#include "files/drawing_file_state.h"
#include "files/drawing_files.h"
#include "files/font_sections.h"
#include "files/insert_transform.h"
#include "files/layer_sections.h"
#include "files/line_type_sections.h"
#include "files/point_line_records.h"
#include "files/record_layer.h"
#include "files/save_numbering.h"
#include "files/symbol_plane_records.h"
#include "files/table_maps.h"
#include "files/upcalls.h"
#include "files/word_streams.h"
#include "geometry/matrices.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/int_stacks.h"
#include "runtime/string_slots.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/dash_state.h"
#include "text/line_types.h"

// Filled from the viewer header when a drawing is read and left untouched inside a reference, so
// that a reference cannot alter the host's settings.
XjVwhdBlock XJVWHD;
// Reset by UREAD9 for each block. The border is set when a line is read during mark-up text
// extraction, the background when the block holds one or five planes.
MarkupTextFrame markup_text_frame;

namespace {

constexpr int32_t kViewerHeaderVersion = 4;
// Only the remainder below this modulus is the version proper: a stored 2000745 is compared as
// 745.
constexpr int32_t kVersionModulus = 1000000;
constexpr int32_t kFirstRgbPen = 301;
constexpr int32_t kBuiltInPatterns = 18;
constexpr int32_t kNamedViewDoubles = 10;
constexpr int32_t kNamedViewNameWords = 14;
constexpr int32_t kMaxHeaderString = 256;
// Blocks of version 745 and below carry three extra words after the point count and three more
// after the font count. From 746 on the two counts stand alone.
constexpr int32_t kFirstBlockVersionWithoutExtras = 746;
constexpr double kSmallScale = 1e-6;
constexpr double kNoLength = 1e-20;
constexpr double kDefaultPattern = 5.0;

int32_t version_trace_armed = 1;

// ---- strings of the viewer header ----

void put_string(TextRef text) {
  // The stripped length goes out ahead of the characters, and the characters fill whole words. The
  // cut at 256 keeps the count within what get_string accepts.
  int32_t n = std::min(text.size(), kMaxHeaderString), len = 0;
  STRIP(text, n, len);
  UFILBF(len);
  int32_t words = text_words(len);
  CHINFL(words, text);
}

// Reads a string into text (256 characters); false when its count is beyond
// any string of the header (a damaged file: the stream fails).
bool get_string(TextRef text) {
  int32_t len = 0;
  UGETBF(len);
  if (record_read_failed()) return false;
  // The count decides how many words are fetched into a buffer of fixed size, so it is checked
  // first. A count of zero is valid and gives blank text.
  if (len < 0 || len > kMaxHeaderString) {
    ctrace_printf("viewer header: string of %d characters; the file is damaged\n", len);
    fail_record_read();
    return false;
  }
  text.fill_blank();
  int32_t words = text_words(len);
  INCHFL(words, text);
  return !record_read_failed();
}

// Zero or a negative count skips nothing, and the loop stops as soon as the stream fails, so a
// huge count from a damaged file does not keep it running.
void skip_words(int32_t n) {
  for (int32_t i = 0; i < n && !record_read_failed(); ++i) {
    int32_t w = 0;
    UGETBF(w);
  }
}

// ---- entities ----

// Writes the entities of the drawing (drawing file) or of the block in draw
// order (the order the drawing made them in) when the drawing keeps an
// explicit one, for every block, and for a drawing with wipe-outs, which is
// drawn in that order (the order of a block's or a drawing's entities is
// what decides whether a fill or wipe-out covers them); else curves,
// circles, lines, symbols, planes.
void store_entities(bool block) {
  if (G_DRAW_ORDER() != 0 || block || redraw_state.has_wipeouts != 0) {
    int32_t first = block ? XJCONT.block_start[6] : 1;
    // The upper limits come from READWRT.saved_highest, the numbers before condensing, because the
    // draw order and the records of the other kinds still go by them. Symbols are the exception
    // and are addressed by their condensed positions.
    const int32_t last = READWRT.saved_highest[6];
    for (int32_t i = std::max(first, 1); i <= last; ++i) {
      int32_t n = 0, kind = 0;
      block ? GET_DRAW_ORDER_DF3(i, n, kind) : GET_DRAW_ORDER_ENT(i, n, kind);
      int32_t written = 0;
      switch (kind) {
        case 2: block ? STORE_LINE_DF3(n) : STORE_LINE(n, written); break;
        case 3: block ? STORE_CURVE_DF3(n) : STORE_CURVE(n); break;
        case 4: block ? STORE_CIRCLE_DF3(n) : STORE_CIRCLE(n); break;
        case 5: {
          // The draw order names symbols by their numbers before condensing.
          // A symbol the condensing dropped (NEWST 0) is not written.
          int32_t position = NEWST(n);
          if (position > 0) block ? store_block_symbol(NEWS1(position)) : STORE_SYM(position);
          break;
        }
        case 6: block ? STORE_PLANE_DF3(n) : STORE_PLANE(n); break;
        default: break;
      }
    }
    if (!block) {
      // The drawing's own end mark is written here, in addition to the two UWRITE adds afterwards.
      // A block gets its end marks from UWRIT9 alone.
      int32_t end = kSectionEnd;
      UFILBF(end);
      // Every kind is filed by now: the messages the kind-by-kind writing gives.
      for (int32_t id : {2758, 2759, 2757, 2760, 2761}) FILED_MSG(id);
    }
    return;
  }
  auto range = [](int32_t kind) { return std::max(XJCONT.block_start[kind - 1], 1); };
  auto report = [block](int32_t id) {
    if (!block) FILED_MSG(id);
  };
  for (int32_t n = range(3); n <= READWRT.saved_highest[2]; ++n) block ? STORE_CURVE_DF3(n) : STORE_CURVE(n);
  report(2758);
  for (int32_t n = range(4); n <= READWRT.saved_highest[3]; ++n) block ? STORE_CIRCLE_DF3(n) : STORE_CIRCLE(n);
  report(2759);
  for (int32_t n = range(2); n <= READWRT.saved_highest[1]; ++n) {
    int32_t written = 0;
    block ? STORE_LINE_DF3(n) : STORE_LINE(n, written);
  }
  report(2757);
  // Condensing has set the highest symbol number to the number of symbols kept, so this loop runs
  // over positions from 1 and needs no NEWST lookup.
  for (int32_t i = 1; i <= XJCONT.highest[4]; ++i) block ? STORE_SYM_DF3(i) : STORE_SYM(i);
  report(2760);
  for (int32_t n = range(6); n <= READWRT.saved_highest[5]; ++n) block ? STORE_PLANE_DF3(n) : STORE_PLANE(n);
  if (!block) {
    int32_t end = kSectionEnd;
    UFILBF(end);
    report(2761);
  }
}

void put_ends(bool block, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    int32_t end = kSectionEnd;
    block ? VFILBF(end) : UFILBF(end);
  }
}

// Nothing is announced while the import switch is on.
void drawing_filed() {
  if (import_in_dxf_switch() != 0) return;
  int32_t id = 1118;
  C_PRNTZ(id);
}

// ---- reading ----

struct ReadSetup {
  double largest = 1.0;
  int32_t bulge_mirror = 0;
  int32_t circle_mirror = 0;
};

// The largest scale (compared with their signs) and the mirror flags of a read.
ReadSetup read_setup(double sx, double sy, double sz) {
  ReadSetup r;
  r.largest = std::max({sx, sy, sz});
  // Scales of -1 and 1 in x and y give a negative product and mean a mirrored insertion; -1 and -1
  // give a positive one, a half turn, and set no flag. The z scale plays no part. Which of the two
  // flags is set depends on whether a reference drawing is being read.
  if (sx * sy < 0.0) (XJBLCK.ref_drawing != 0 ? r.bulge_mirror : r.circle_mirror) = 1;
  return r;
}

// The entity loop: 2 line, 3 curve, 4 circle, 5 symbol, 6 plane, -999 ends;
// other words are passed over. False when a line or symbol record failed.
bool read_entities(bool block, const ReadSetup& r, int32_t version, int32_t nga, int32_t& plane_count,
                   int32_t& first_plane_pen) {
  // The record readers take their arguments by reference, so they are given local copies and the
  // caller's setup stays as it was.
  const bool extracting = block && markup_text_extraction() == 1;
  int32_t largest_nga = nga;
  double largest = r.largest;
  int32_t bulge = r.bulge_mirror, circle = r.circle_mirror, v = version;
  for (;;) {
    int32_t kind = 0;
    block ? VGETBF(kind) : UGETBF(kind);
    int32_t ierr = 0;
    switch (kind) {
      case 2:
        block ? READ_LINE_DF3(ierr) : READ_LINE(ierr);
        if (ierr != 0) return false;
        if (extracting) markup_text_frame.border = 1;
        break;
      case 3: block ? READ_CURVE_DF3(bulge) : READ_CURVE(bulge); break;
      case 4: block ? READ_CIRCLE_DF3(circle, largest, largest_nga, v) : READ_CIRCLE(circle); break;
      case 5:
        block ? READ_SYM_DF3(ierr) : READ_SYM(ierr);
        if (ierr != 0) return false;
        break;
      case 6:
        if (block) {
          // The pen is taken when the count goes from 0 to 1, while XJPLAN still holds the record
          // of that first plane.
          const int32_t before = plane_count;
          READ_PLANE_DF3(v, bulge, largest, plane_count);
          if (extracting && before == 0 && plane_count == 1) first_plane_pen = XJPLAN.rec.word(plane_word::kPen);
        } else {
          READ_PLANE(v, bulge, largest);
        }
        break;
      case kSectionEnd: return !record_read_failed();
      default: break;
    }
    // Checked after every word and record. A failed read leaves the kind at 0, which is passed
    // over like any unknown word, so without this test the loop might never meet an end mark.
    if (record_read_failed()) return false;
  }
}

}  // namespace

// ---- version ----

int32_t INQ_IVERVT() { return kFileVersion; }

void arm_version_trace() { version_trace_armed = 1; }

// A mismatch is only traced and reading goes on. The trace appears once and then stays silent
// until arm_version_trace is called, so a drawing with many references of an odd version gives a
// single message.
void CHECK_VERSION(int32_t& version) {
  const int32_t v = version % kVersionModulus;
  const int32_t in_force = INQ_IVERVT();
  if (v >= kOldestQuietVersion && v <= in_force) return;
  if (v == in_force || version_trace_armed == 0) return;
  version_trace_armed = 0;
  FixedText<46> text("ERROR: XREF/DF3 version mismatch:INVER,IVERVT=");
  int32_t a = v, b = in_force;
  WRT_SII(text, a, b);
}

// ---- header writers ----

void STORE_VW_HEADER_VARS() {
  // The order and number of words here are mirrored twice in READ_VW_HEADER_VARS: once value by
  // value, and once as a plain count of words to skip for a reference. Adding or moving a word
  // means changing both.
  XjVwhdBlock& h = XJVWHD;
  // The drawing's has-wipe-outs flag, which the import and the mark-up set,
  // is filed with it.
  h.wipeouts = redraw_state.has_wipeouts;
  for (int32_t w : {kViewerHeaderVersion, h.world_file, h.markup_layers, h.edits_folder, h.explode_blocks,
                    h.dwg_version, h.raster_document, h.pdf_document, h.one_to_one_zoom, h.plot_file,
                    h.shapefile_type, h.dwf_file, h.point_file, inq_linetypes_on(), h.thick_lines, h.wipeouts}) {
    UFILBF(w);
  }
  int32_t next = 0;
  get_qa_next_number(next);
  UFILBF(next);
  int32_t increment = get_qa_number_increment();
  UFILBF(increment);
  int32_t own = measure_own_settings();
  UFILBF(own);
  double scale = 1.0;
  int32_t use_dimlfac = 0, append_label = 0, system = 0, length_units = 0, area_units = 0, precision = 0;
  get_measure_settings(scale, use_dimlfac, append_label, system, length_units, area_units, precision);
  UFILB2(scale);
  UFILB2(measure_dimlfac());
  // The label switch precedes the dimlfac switch in the stream, the reverse of their order in the
  // argument lists of the get and set calls.
  for (int32_t w : {append_label, use_dimlfac, system, length_units, area_units, precision, h.pages, h.current_page})
    UFILBF(w);
  int32_t slot = 1, len = 0;
  FixedText<256> text;
  int32_t prefix = get_qa_alpha_prefix();
  UFILBF(prefix);
  if (prefix > 0) {
    RETRIEVE_C_STRING(slot, text, len);
    put_string(text);
  }
  int32_t last = get_qa_last_text();
  UFILBF(last);
  if (last > 0) {
    RETRIEVE_C_STRING(slot, text, len);
    put_string(text);
  }
  // The count is clamped before it is written, so that the number filed agrees with the number of
  // views that follow.
  int32_t views = std::clamp(named_view_count(), 0, kMaxNamedViews);
  UFILBF(views);
  for (int32_t v = 1; v <= views; ++v) {
    double values[kNamedViewDoubles] = {};
    FixedText<56> name;
    named_view(v, values, name);
    for (double& d : values) UFILB2(d);
    int32_t words = kNamedViewNameWords;
    CHINFL(words, name);
  }
}

void STORE_RGB_PENS() {
  int32_t n = std::clamp(XJCOLR.rgb_pen_count, 0, kMaxRgbPens);
  UFILBF(n);
  // Pens are numbered from 1 and the table from 0, so pen 301 is held at index 300.
  for (int32_t p = kFirstRgbPen; p < kFirstRgbPen + n; ++p) UFILBF(XJCOLR.pen[p - 1]);
}

// Files the counts as UWRITE has arranged them: the font count is by then the number of fonts
// carried into the file, which is what the reader passes to READ_FONTS. The layer word is written
// as 1.
void STORE_XJ_HEADER_VARS() {
  int32_t version = kFileVersion;
  UFILBF(version);
  UFILBF(XJCONT.highest[0]);
  UFILBF(XJCONT.font_count);
  UFILBF(XJCONT.fixed_extents);
  int32_t layer = 1;
  UFILBF(layer);
  double scale = zoom_display_scale();
  UFILB2(scale);
  UFILB2(XJCONT.lt_scale);
  for (int32_t i = 0; i < kBuiltInPatterns; ++i) UFILB2(XJLTDF.type[i].repeat);
  for (double& d : XJCONT.extents) UFILB2(d);
  for (double& d : XJCONT.saved_view) UFILB2(d);
  for (double& d : XJCONT.limits) UFILB2(d);
  UFILB2(XJOFF.x);
  UFILB2(XJOFF.y);
}

// Only the version and two counts are filed. The extents, view and offsets of a drawing header
// have no place in a block.
void STORE_HEADER_VARS_DF3() {
  int32_t version = kFileVersion;
  VFILBF(version);
  VFILBF(XJCONT.highest[0]);
  VFILBF(XJCONT.font_count);
}

// ---- header readers ----

void READ_VW_HEADER_VARS() {
  int32_t version = 0;
  UGETBF(version);
  FixedText<256> text;
  if (IN_REFSYM() != 0) {
    // After the version come 15 setting words, 3 for numbering and measuring, 2 doubles of 2 words
    // each and 8 more words: 15 + 3 + 4 + 8 = 30. The two optional strings and the views vary in
    // length and are passed over separately, each view taking 2 * 10 + 14 = 34 words.
    skip_words(30);
    for (int32_t part = 0; part < 2; ++part) {
      int32_t flag = 0;
      UGETBF(flag);
      if (flag > 0 && !get_string(text)) return;
    }
    int32_t views = 0;
    UGETBF(views);
    for (int32_t v = 0; v < views && !record_read_failed(); ++v)
      skip_words(2 * kNamedViewDoubles + kNamedViewNameWords);
    return;
  }
  XjVwhdBlock& h = XJVWHD;
  auto get = []() {
    int32_t w = 0;
    UGETBF(w);
    return w;
  };
  h.world_file = get();
  h.markup_layers = get();
  h.edits_folder = get();
  h.explode_blocks = get();
  h.dwg_version = get();
  h.raster_document = get();
  h.pdf_document = get();
  h.one_to_one_zoom = get();
  // The palette is switched here, before UREAD goes on to READ_RGB_PENS, so the pens of the file
  // are set on top of it.
  if (h.pdf_document == 1) set_light_bg_palette();
  h.plot_file = get();
  h.shapefile_type = get();
  h.dwf_file = get();
  h.point_file = get();
  int32_t linetypes = get();
  set_linetypes_on(linetypes);
  h.thick_lines = get();
  h.wipeouts = get();
  redraw_state.has_wipeouts = h.wipeouts;
  int32_t next = get();
  set_qa_next_number(next);
  int32_t increment = get();
  set_qa_number_increment_f(increment);
  const int32_t own = get();
  measure_own_settings() = own;
  double scale = 0.0, dimlfac = 0.0;
  UGETB2(scale);
  UGETB2(dimlfac);
  measure_dimlfac() = dimlfac;
  int32_t append_label = get(), use_dimlfac = get(), system = get(), length_units = get();
  int32_t area_units = get(), precision = get();
  // The measure settings are read in any case to keep the stream in step, but they take effect
  // only when the drawing has its own.
  if (own == 1)
    set_measure_settings(scale, use_dimlfac, append_label, system, length_units, area_units, precision);
  h.pages = get();
  h.current_page = get();
  int32_t slot = 1;
  int32_t prefix = get();
  if (prefix > 0) {
    if (!get_string(text)) return;
    ASSIGN_C_STRING(slot, text);
  }
  set_qa_alpha_prefix(prefix);
  int32_t last = get();
  if (last > 0) {
    if (!get_string(text)) return;
    ASSIGN_C_STRING(slot, text);
  }
  set_qa_last_text(last);
  int32_t views = get();
  // Too many views are still read past, because the pens follow directly in the stream. The view
  // count in force is not changed in this case.
  if (views > kMaxNamedViews) {
    ctrace_printf("READ_VW_HEADER_VARS: %d named views read and dropped (at most %d)\n", views, kMaxNamedViews);
    for (int32_t v = 0; v < views && !record_read_failed(); ++v)
      skip_words(2 * kNamedViewDoubles + kNamedViewNameWords);
    return;
  }
  views = std::max(views, 0);
  set_named_view_count(views);
  for (int32_t v = 1; v <= views && !record_read_failed(); ++v) {
    double values[kNamedViewDoubles];
    for (double& d : values) UGETB2(d);
    FixedText<56> name;
    int32_t words = kNamedViewNameWords;
    INCHFL(words, name);
    STORE_VIEW(v, values, name);
  }
}

void READ_RGB_PENS() {
  int32_t n = 0;
  UGETBF(n);
  if (n < 0 || n > kMaxRgbPens) {
    ctrace_printf("READ_RGB_PENS: %d RGB pens read and dropped (at most %d)\n", n, kMaxRgbPens);
    // For a count above the limit the pens are read past; a negative count skips nothing.
    skip_words(n);
    return;
  }
  // A host that already has RGB pens keeps them, and those of the reference are passed over. A
  // host with none takes them from the reference.
  if (IN_REFSYM() != 0 && XJCOLR.rgb_pen_count > 0) {
    skip_words(n);
    return;
  }
  XJCOLR.rgb_pen_count = n;
  for (int32_t pen = kFirstRgbPen; pen < kFirstRgbPen + n; ++pen) {
    int32_t rgb = 0;
    UGETBF(rgb);
    // The colour goes into both pen tables and to SET_PEN_COL_1, so that the three agree.
    XJCOLR.pen[pen - 1] = rgb;
    XJPENX.rgb[pen - 1] = rgb;
    SET_PEN_COL_1(pen, rgb);
  }
}

namespace {

// Steps 7, 9 and 11 of both header readers: the insertion transform and the
// numbers in use before the read.
void start_insertion(double sx, double sy, double sz, double* six, bool offsets_read) {
  (void)offsets_read;
  XJTRAN.insert_scale[0] = sx;
  XJTRAN.insert_scale[1] = sy;
  XJTRAN.insert_scale[2] = sz;
  XJTRAN.insert_scaled = sx != 1.0 || sy != 1.0 || sz != 1.0 ? 1 : 0;
  // The flag is lowered until build_insertion finds that a transform is needed, so the matrix of
  // an earlier insertion is not applied to this one.
  XJTRAN.insert_flag = 0;
}

void build_insertion(double& sx, double& sy, double& sz, double* six) {
  // With all scales exactly 1 and all six values exactly 0 no matrix is built and the flag stays
  // 0.
  bool moved = false;
  for (int32_t i = 0; i < 6; ++i) moved = moved || six[i] != 0.0;
  if (moved || XJTRAN.insert_scaled == 1) {
    VTRAN0(sx, sy, sz, six[0], six[1], six[2], six[3], six[4], six[5], XJTRAN.insert_matrix);
    XJTRAN.insert_flag = 1;
  }
}

void take_numbers_in_use() {
  // Must run before the first entity is read, while the counts are still those of the host. LASTDX
  // later removes what lies above these numbers. The points, at index 0, are not set here.
  for (int32_t k = 1; k < 6; ++k) XJLAST.highest[k] = XJCONT.highest[k];
}

}  // namespace

void READ_XJ_HEADER_VARS(int32_t& status, int32_t& version, int32_t& npoints, int32_t& nfonts,
                         int32_t& current_layer, double& sx, double& sy, double& sz, double* six) {
  UGETBF(version);
  CHECK_VERSION(version);
  int32_t fixed = 0;
  UGETBF(npoints);
  UGETBF(nfonts);
  UGETBF(fixed);
  UGETBF(current_layer);
  // A reference is known either by the status passed in or by a reference read being under way.
  // Its line type scale is read but not applied.
  const bool reference = status == kReferenceStatus || IN_REFSYM() != 0;
  double file_scale = 1.0, lt_scale = 1.0;
  UGETB2(file_scale);
  if (file_scale < kSmallScale) file_scale = 1.0;
  UGETB2(lt_scale);
  if (!reference) {
    if (lt_scale < kSmallScale) lt_scale = 1.0;
    XJCONT.lt_scale = lt_scale;
    set_line_type_scale(lt_scale);  // the dashes follow the drawing now shown
  }
  double patterns[kBuiltInPatterns];
  for (double& d : patterns) UGETB2(d);
  // A first repeat of zero means that the file holds no pattern table, and the present one stays.
  // Otherwise a single zero entry becomes 5.0.
  if (std::fabs(patterns[0]) > kNoLength) {
    for (int32_t i = 0; i < kBuiltInPatterns; ++i)
      XJLTDF.type[i].repeat = std::fabs(patterns[i]) < kNoLength ? kDefaultPattern : patterns[i];
  }
  if (std::fabs(file_scale - zoom_display_scale()) > kSmallScale && status != kReferenceStatus && IQGLVL() <= 1)
    XJSSC2(file_scale);
  double extents[6], view[kViewHeaderDoubles], limits[6];
  for (double& d : extents) UGETB2(d);
  for (double& d : view) UGETB2(d);
  for (double& d : limits) UGETB2(d);
  // Later steps can replace these extents: a drawing with fixed extents takes its limits instead,
  // and inside a reference SETMAX resets them further down so that they are gathered afresh.
  std::copy(extents, extents + 6, XJCONT.extents);
  // A reference keeps the host's view header and limits.
  if (!reference) {
    XJCONT.fixed_extents = fixed;
    std::copy(view, view + kViewHeaderDoubles, XJCONT.saved_view);
    std::copy(limits, limits + 6, XJCONT.limits);
    if (fixed == 1) std::copy(limits, limits + 6, XJCONT.extents);
  }
  SETCLI();
  start_insertion(sx, sy, sz, six, false);
  READ_OFFSETS(status);
  build_insertion(sx, sy, sz, six);
  if (IN_REFSYM() != 0) SETMAX(XJCONT.extents);
  take_numbers_in_use();
}

void READ_OFFSETS(int32_t& status) {
  double x = 0.0, y = 0.0;
  UGETB2(x);
  UGETB2(y);
  // The two offsets are read before this test because they occupy the stream for a reference too;
  // only their effect is left out.
  if (status == kReferenceStatus || record_read_failed()) return;
  XJOFF.x = x;
  XJOFF.y = y;
  if (x != 0.0 || y != 0.0) {
    double z = 0.0, a = 0.0, b = 0.0, c = 0.0;
    int32_t code = 0;
    // SETLAX saves the local axes in force on integer stack 1 for a later
    // restore that never comes here; the save is dropped so that the stack
    // holds after the read what it held before.
    const int32_t depth = int_stacks.idx_ipush;
    SETLAX(x, y, z, a, b, c, code);
    int32_t pushed = int_stacks.idx_ipush - depth;
    if (pushed > 0) ipop_drop(pushed);
  }
}

void READ_XJ_HDR_VARS_DF3(int32_t& version, double& sx, double& sy, double& sz, int32_t& npoints,
                          int32_t& nfonts, double* six) {
  VGETBF(version);
  // Reduced in place, since the caller hands this version on to the font and entity readers and
  // the tests below compare it with 746.
  version %= kVersionModulus;
  CHECK_VERSION(version);
  SETMAX(XJCONT.extents);
  auto skip3 = [&]() {
    for (int32_t i = 0; i < 3; ++i) {
      int32_t w = 0;
      VGETBF(w);
    }
  };
  VGETBF(npoints);
  if (version < kFirstBlockVersionWithoutExtras) skip3();
  VGETBF(nfonts);
  if (version < kFirstBlockVersionWithoutExtras) skip3();
  start_insertion(sx, sy, sz, six, false);
  build_insertion(sx, sy, sz, six);
  take_numbers_in_use();
}

// ---- drivers ----

void UWRITE(int32_t& ierr) {
  // The result stays at failure until the write has run to its end and the file status has been
  // taken.
  ierr = 1;
  int32_t p = 0;
  USETIT(p);
  STORE_VW_HEADER_VARS();
  STORE_RGB_PENS();
  int32_t save = 1, restore = 0;
  // Condensing changes the counters, so they are saved before it and restored once the entities
  // are written.
  STONUM(save);
  int32_t nall = 0, nused = 0, nlayers = 0;
  MAKE_LTYPES_USE_LIST(nall, nused, nlayers);
  // The fonts are numbered before condensing: condensing sets the highest
  // symbol number to the number of symbols kept, so that the symbols to scan
  // would no longer be those the drawing holds.
  const int32_t fonts = XJCONT.font_count;
  int32_t carried = fonts;
  XJNFON(carried);
  GCONDN_DO();
  // The header must state the number of fonts carried, while the font section is written from the
  // full count. The counter therefore holds the carried number only until the fonts are out.
  XJCONT.font_count = carried;
  int32_t all_fonts = fonts;
  MAP_FONTS_OUT(all_fonts);
  STORE_XJ_HEADER_VARS();
  STORE_LAYERS();
  STORE_LINTYPS(nall, nused);
  STORE_FONTS(all_fonts = fonts);
  XJCONT.font_count = fonts;
  STORE_POINTS();
  store_entities(false);
  put_ends(false, 2);
  // The attributes and hyperlinks are written with the drawing's own numbers back in force.
  STONUM(restore);
  int32_t has_attributes = 0;
  STORE_NGAS(has_attributes);
  STORE_HYPERLINKS_LIST();
  put_ends(false, 3);
  UFLBUF();
  int32_t with_index = 1;
  UCFILE(with_index);
  // Errors on the way do not stop the writing. They show up in this status, which is read after
  // the buffer is flushed and the file closed, so that a failure in either is included.
  ierr = XJFERR.status;
  if (ierr != 0)
    SHOW_ERR(ierr);
  else
    drawing_filed();
  STONUM(restore);
}

// Follows the course of UWRITE with the block routines, without the viewer header, the RGB pens
// and the hyperlinks. It flushes the stream but does not close the file.
void UWRIT9(int32_t& ierr) {
  ierr = 1;
  int32_t p = 0;
  USETIT(p);
  int32_t save = 1, restore = 0;
  STONUM(save);
  int32_t nall = 0, nused = 0, nlayers = 0;
  MAKE_LTYPES_USE_LIST(nall, nused, nlayers);
  // As for a drawing file, the fonts are numbered before condensing, which
  // numbers the block's symbols from 1: after it the range from the block's
  // first symbol to the highest would be empty for a block added after
  // others, and every text of the block would be written in font 1.
  const int32_t fonts = XJCONT.font_count;
  int32_t carried = fonts;
  XJNFON_DF3(carried);
  GCONDN0();
  XJCONT.font_count = carried;
  STORE_HEADER_VARS_DF3();
  STORE_LAYERS_DF3(nlayers);
  STORE_LINE_TYPES_DF3(nall, nused);
  int32_t all_fonts = fonts;
  STORE_FONTS_DF3(all_fonts);
  XJCONT.font_count = fonts;
  STORE_POINTS_DF3();
  store_entities(true);
  put_ends(true, 2);
  STONUM(restore);
  STORE_NGAS_DF3();
  put_ends(true, 3);
  VFLBUF();
  // A block file is a drawing file of its own (a mark-up's is written as the
  // mark-up is drawn): filed, it says so as the drawing file's write does.
  ierr = XJFERR.status;
  if (ierr == 0) drawing_filed();
  STONUM(restore);
}

// The status carries information both ways: kReferenceStatus on entry marks a reference,
// kReadFailedStatus on return a failure. On success it is left as the caller set it.
void UREAD(int32_t& status, double& sx, double& sy, double& sz, double* six) {
  const ReadSetup setup = read_setup(sx, sy, sz);
  int32_t p = kReadStart;
  USETIT(p);
  READ_VW_HEADER_VARS();
  READ_RGB_PENS();
  int32_t version = 0, npoints = 0, nfonts = 0, current_layer = 0;
  READ_XJ_HEADER_VARS(status, version, npoints, nfonts, current_layer, sx, sy, sz, six);
  READ_LAYERS(current_layer);
  int32_t ntypes = 0;
  READ_LINTYPS(ntypes);
  READ_FONTS(nfonts);
  // The line types come before the fonts in the stream, so their fonts can be settled only now.
  UPDATE_LINTYP_FONTS(ntypes);
  int32_t ierr = 0;
  READ_POINTS(npoints, ierr);
  int32_t planes = 0, first_pen = 0;
  if (ierr != 0 || !read_entities(false, setup, version % kVersionModulus, 0, planes, first_pen)) {
    status = kReadFailedStatus;
    return;
  }
  // The entity loop stopped at the first end mark, and this takes the second. READ_DRAWING saves
  // the stream position left here and lets UREADZ go on from it.
  int32_t w = 0;
  UGETBF(w);
}

void UREAD9(int32_t& status, double& sx, double& sy, double& sz, double* six, int32_t& nga) {
  const ReadSetup setup = read_setup(sx, sy, sz);
  int32_t p = kReadStart;
  USETIT(p);
  int32_t version = 0, npoints = 0, nfonts = 0;
  READ_XJ_HDR_VARS_DF3(version, sx, sy, sz, npoints, nfonts, six);
  READ_LAYERS_DF3();
  int32_t ntypes = 0;
  READ_LINE_TYPES_DF3(ntypes);
  READ_FONTS_DF3(nfonts, version);
  UPD_LINTYP_FONTS_DF3(ntypes);
  int32_t ierr = 0;
  READ_POINTS_DF3(npoints, ierr);
  if (ierr != 0) {
    status = kReadFailedStatus;
    return;
  }
  markup_text_frame.border = 0;
  markup_text_frame.background = 0;
  int32_t planes = 0, first_pen = 0;
  const bool ok = read_entities(true, setup, version, nga, planes, first_pen);
  // Judged before the result is tested, so the frame is also filled in for a block whose entity
  // loop failed. The pen is that of the first plane, passed through NNNPEN.
  if (markup_text_extraction() == 1 && (planes == 1 || planes == 5)) {
    markup_text_frame.background = 1;
    markup_text_frame.background_pen = NNNPEN(first_pen);
  }
  if (!ok) {
    status = kReadFailedStatus;
    return;
  }
  // The second of the two end marks written by UWRIT9 is taken here, so that the attributes are
  // next in the stream.
  int32_t w = 0;
  VGETBF(w);
  READ_NGAS_DF3(nga);
  if (IN_REFSYM() == 0) {
    int32_t id = 1192;
    C_PRNTZ(id);
  }
}
