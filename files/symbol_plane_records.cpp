/*
 * Turns symbol and plane records into stream words and back, for drawing files and block files.
 * Writing loads a record into the shared XJTEXT or XJPLAN and replaces its point, curve, circle,
 * symbol and font numbers by file numbers, so the renumbering maps must be ready first. Reading
 * takes a record whole from the stream before adding it, then shifts its file numbers by
 * XJLAST.highest. The points of the file must therefore be in the drawing before the symbols and
 * planes that name them. The stream's block flag selects the layout, and writer and reader must
 * keep the same word order.
 */
#include "files/symbol_plane_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/drawing_file_names.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/name_words.h"
#include "database/pen_words.h"
#include "database/plane_patterns.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/bulge_words.h"
#include "display/raster_images.h"
#include "display/raster_symbols.h"
#include "files/drawing_file_state.h"
#include "files/insert_transform.h"
#include "files/record_layer.h"
#include "files/save_numbering.h"
#include "files/table_maps.h"
#include "files/upcalls.h"
#include "files/word_streams.h"
#include "geometry/half_words.h"
#include "runtime/string_slots.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"
#include "text/text_entities.h"

namespace {

constexpr int32_t kSymbolKind = 5;
constexpr int32_t kPlaneKind = 6;
constexpr int32_t kPointMarker = 1600000;
// A link word is a base plus an entity number: 40000012 is curve 12 and 60000003 is circle 3.
// Words below the curve base are points.
constexpr int32_t kCurveLink = 40000000;
constexpr int32_t kCircleLink = 60000000;
constexpr int32_t kSymbolLink = 80000000;
constexpr int32_t kMaxString = 256;
constexpr int32_t kWrittenString = 255;
constexpr int32_t kMaxFontSlot = 120;
constexpr int32_t kFillSymbol = 1000;
// Tagged extras stand between a plane's angles and its boundary, and a 0 tag ends them.
constexpr int32_t kHatchScaleTag = 2;
// A hatch's own pattern lines follow: the family count, then per family its
// base point, direction and offset (three doubles each), the dash count and
// the dashes.
constexpr int32_t kPatternLinesTag = 3;
// Written for a boundary modifier whose curve or circle has no file number. It lies below the
// reader's limit of -32100, so the reader then stores the point without a modifier.
constexpr int32_t kEdgeGone = -32101;
constexpr int32_t kEdgeMarkerA = -32000;
constexpr int32_t kEdgeMarkerB = -32300;
// An image's flags kept from a file: clipped, kept bilevel, inverted, the
// file's bits per pixel and the placement by its own axes (turned, mirrored).
constexpr int32_t kKeptImageFlags = 0x7F05 | image_flag::kPlacementBits;
constexpr int32_t kFirstPlaneWord1Version = 743;
constexpr double kNoAngle = 1e-6;
constexpr double kNoScale = 1e-8;


// Record words 10..49 that are single words; the others are halves of doubles.
bool single_word(int32_t w) { return w == 18 || w == 19 || (w >= 42 && w <= 45); }

// ---- symbols: writing ----

// A point word of a text in the file's numbering: the marker 1,600,000 kept
// around the renumbered point; 0 when the point is not written.
int32_t file_text_point(int32_t w) {
  // With point 12 filed as 5, the word 12 becomes 5 and 1600012 becomes 1600005. Zero and negative
  // words pass unchanged, so a caller with a signed word takes the sign off first.
  if (w <= 0) return w;
  const bool marked = w > kPointMarker;
  int32_t p = marked ? w - kPointMarker : w;
  int32_t to = NEWPT(p);
  if (to == 0) return 0;
  return marked ? to + kPointMarker : to;
}

// A block reference's or image's link to a curve or a circle in the file's numbering.
int32_t file_link(int32_t w) {
  // The bare circle base names no circle, so there is nothing to renumber.
  if (w == kCircleLink) return w;
  if (w >= kCurveLink && w < kCircleLink) {
    int32_t c = w - kCurveLink;
    return kCurveLink + NEWCU(c);
  }
  if (w > kCircleLink && w <= kSymbolLink) {
    int32_t c = w - kCircleLink;
    return kCircleLink + NEWCR(c);
  }
  // Words outside the curve and circle ranges, including those above the symbol base, are written
  // as no link.
  return 0;
}

// Writes symbol t, or nothing at all when it has no stored text. The tests that can leave it out
// come before the first put, so a skipped symbol leaves no partial record in the stream.
void store_symbol(const WordStream& s, int32_t t) {
  if (t <= 0) return;
  GSTSTR(t);
  SymbolRecord& rec = XJTEXT.rec;
  int32_t unpacked = 0;
  UNPACK_SYMSTR(unpacked);
  FixedText<kMaxString> text = XJTMPC.stx;
  int32_t len = 0, off = 0;
  UPLPST(rec.word(symbol_word::kTextRef), len, off);
  if (rec.word(symbol_word::kTextPage) < 1 || len <= 0) return;
  len = std::min(len, kWrittenString);
  int32_t code = rec.word(symbol_word::kCode);
  const bool text_kind = IS_TEXT() == 1;
  if (code > 0 && text_kind) {
    int32_t f = 0;
    GET_LOW(code, f);
    // A font that shares an earlier font's name has a negative map entry; its magnitude is the
    // file's font number.
    int32_t e = std::abs(map_entry(READWRT.font_map, kMapFonts, f));
    if (e == 0) e = 1;  // a font the map does not carry is written as font 1
    PUT_LOW(code, e);
  } else if (code > 0) {
    // File names are kept the way font names are: upper case, no stored folder, no ".SYM".
    FixedText<kMaxString> name;
    name.ref().assign(text.view().substr(0, static_cast<size_t>(len)));
    FixedText<kMaxString> reduced;
    SYMFNX(reduced, name);
    int32_t n = kWrittenString;
    // STRIP sets len again for the reduced name. This has to happen before len is put, because the
    // reader works out the number of text words from it.
    STRIP(reduced, n, len);
    text = reduced;
  }
  s.put(kSymbolKind);
  s.put(len);
  s.put(file_attribute_word(rec.word(symbol_word::kLayer)));
  s.put(code);
  s.put(rec.word(symbol_word::kRotation));
  s.put(rec.word(symbol_word::kPen));
  s.put(rec.word(symbol_word::kKindWord));
  // The new curve number goes into the loaded record only. No PSTSTR follows, so the drawing keeps
  // its own number.
  if (IS_BITMAP() == 1 && rec.word(symbol_word::kClipCurve) > 0)
    rec.word(symbol_word::kClipCurve) = NEWCU(rec.word(symbol_word::kClipCurve));

  int32_t w8 = rec.word(symbol_word::kPoint1), w9 = rec.word(symbol_word::kPoint2);
  if (!s.block && text_kind) {
    // The sign of the first point word carries meaning and survives the renumbering: -12 with
    // point 12 filed as 5 is written as -5.
    const int32_t first = file_text_point(std::abs(w8));
    w8 = w8 < 0 ? -first : first;
    w9 = file_text_point(w9);
  } else if (!s.block) {
    w8 = 0;
    w9 = file_link(w9);
  } else {
    // Block files carry no links to curves and circles.
    w8 = IS_BITMAP() == 1 || IS_REFSYM() == 1 ? 0 : w8;
    if (w8 != 0) {
      const int32_t first = file_text_point(std::abs(w8));
      w8 = w8 < 0 ? -first : first;
      w9 = file_text_point(w9);
    } else {
      w9 = 0;
    }
  }
  s.put(w8);
  s.put(w9);
  // A double fills words w and w + 1, hence the extra step. read_symbol runs the same loop, and
  // extract_markup_text counts on its length, so the three must change together.
  for (int32_t w = 10; w <= 49; ++w) {
    if (single_word(w)) {
      s.put(rec.word(w));
    } else {
      s.put2(rec.dbl(w));
      ++w;
    }
  }
  if (!s.block)
    for (int32_t i = 0; i < 6; ++i) s.put2(rec.dbl(symbol_word::kExtents + 2 * i));
  int32_t words = text_words(len);
  s.put_text(words, text);
}

// ---- symbols: reading ----

// The drawing's number of a point word read from the file (a marker kept);
// false when the point is none of this read.
bool drawing_text_point(int32_t w, int32_t& out) {
  // A file point is shifted by the points that were there before the read: with 100 of them, 5
  // becomes 105 and 1600005 becomes 1600105. The word comes in by value, so a caller may pass the
  // same variable as input and result.
  const bool marked = w > kPointMarker;
  const int32_t p = (marked ? w - kPointMarker : w);
  const int32_t drawing = p + XJLAST.highest[0];
  if (p < 1 || drawing > XJCONT.highest[0]) return false;
  out = marked ? drawing + kPointMarker : drawing;
  return true;
}

// Leaves the text in the shared XJTMPC.stx, where PUTTEX1 later takes it from. Code between the
// two must not overwrite it.
void read_symbol_text(const WordStream& s, int32_t len) {
  TextRef stx = XJTMPC.stx.ref();
  stx.sub(1, 120).fill_blank();
  int32_t words = text_words(len);
  s.get_text(words, stx);
}

// The mark-up text extraction: the text and its height go to the mark-up
// text editor; no symbol is added.
void extract_markup_text(const WordStream& s, int32_t len) {
  s.get();  // attribute word
  int32_t code = s.get();
  int32_t justification = 0, font = 0;
  BREAKF(code, justification, font);
  for (int32_t i = 0; i < 5; ++i) s.get();
  double height = s.get2();
  // The height took words 10 and 11. The 38 words from 12 to 49 are skipped as 19 pairs, which
  // works because the single words 18, 19 and 42..45 come in even runs. Block records have no
  // extents after them.
  for (int32_t i = 0; i < 19; ++i) s.get2();
  read_symbol_text(s, len);
  if (record_read_failed()) return;
  int32_t slot = 4;
  FixedText<kMaxString> text;
  text.ref().assign(XJTMPC.stx.view().substr(0, static_cast<size_t>(std::min(len, kMaxString))));
  ASSIGN_C_STRING(slot, text);
  set_text_edit_source(height, justification);
}

// Carries the loaded symbol through the current insertion: its position, its angles, its rotation
// and, depending on its kind, its sizes. The kind tests look at XJTEXT.rec, so rec has to be that
// record.
void adjust_to_insertion(SymbolRecord& rec, bool drawing_file) {
  double x = rec.dbl(symbol_word::kInsertion), y = rec.dbl(symbol_word::kInsertion + 2);
  double z = rec.dbl(symbol_word::kInsertion + 4);
  TRANS(x, y, z);
  rec.set_dbl(symbol_word::kInsertion, x);
  rec.set_dbl(symbol_word::kInsertion + 2, y);
  rec.set_dbl(symbol_word::kInsertion + 4, z);
  double a[3];
  for (int32_t i = 0; i < 3; ++i) a[i] = rec.dbl(symbol_word::kAngles + 2 * i);
  TRANAN(a[0], a[1], a[2]);
  for (int32_t i = 0; i < 3; ++i) rec.set_dbl(symbol_word::kAngles + 2 * i, a[i]);
  double c = 1.0, sn = 0.0;
  GCOSSI(rec.word(symbol_word::kRotation), c, sn);
  const int32_t code = rec.word(symbol_word::kCode);
  double height = rec.dbl(symbol_word::kSize1);
  if (code > 0 && IS_TEXT() == 1 && std::fabs(height) >= kNoHeight) {
    // The kind word of a text holds thousandths: 250 goes into the transformation as 0.25 and is
    // rounded back to thousandths afterwards.
    double t = rec.word(symbol_word::kKindWord) / 1000.0;
    // A text's second size is its width as a ratio of its height: height 2 and ratio 0.8 give a
    // width of 1.6. The ratio is formed again from the transformed values, and is 0 if the height
    // has become 0.
    double width = height * rec.dbl(symbol_word::kSize2);
    TRANYY(sn, c, height, width, t);
    rec.set_dbl(symbol_word::kSize1, height);
    rec.set_dbl(symbol_word::kSize2, height != 0.0 ? width / height : 0.0);
    rec.word(symbol_word::kKindWord) = static_cast<int32_t>(std::lround(t * 1000.0));
  } else if (code > 0 && (XJBLCK.ref_drawing != 0 || (drawing_file && IS_BITMAP() == 1))) {
    // Insertion scales are taken without sign, so a mirrored insertion does not turn a size
    // negative. The second size goes with the first scale, and the first size with the second.
    rec.set_dbl(symbol_word::kSize2, rec.dbl(symbol_word::kSize2) * std::fabs(XJTRAN.insert_scale[0]));
    rec.set_dbl(symbol_word::kSize1, rec.dbl(symbol_word::kSize1) * std::fabs(XJTRAN.insert_scale[1]));
    rec.set_dbl(symbol_word::kScale3, rec.dbl(symbol_word::kScale3) * std::fabs(XJTRAN.insert_scale[2]));
  }
  // The rotation is packed last because TRANYY is handed the same sine and cosine for texts.
  PCOSSI(rec.word(symbol_word::kRotation), c, sn);
}

// A text turned only about its own z axis keeps that turn in its rotation.
void fold_axis_angle(SymbolRecord& rec) {
  const double a1 = rec.dbl(symbol_word::kAngles), a2 = rec.dbl(symbol_word::kAngles + 2);
  const double a3 = rec.dbl(symbol_word::kAngles + 4);
  if (!(std::fabs(a2) < kNoAngle && std::fabs(a3) < kNoAngle && std::fabs(a1) > kNoAngle)) return;
  double c = 1.0, sn = 0.0;
  GCOSSI(rec.word(symbol_word::kRotation), c, sn);
  const double r = a1 * 0.017453292519943;
  const double ca = std::cos(r), sa = std::sin(r);
  // The sum of the two angles by the addition formulas: a rotation of 30 degrees and an axis angle
  // of 15 give 45. The axis angles are then cleared, or the turn would count twice.
  double nc = c * ca - sn * sa, ns = sn * ca + c * sa;
  PCOSSI(rec.word(symbol_word::kRotation), nc, ns);
  for (int32_t i = 0; i < 3; ++i) rec.set_dbl(symbol_word::kAngles + 2 * i, 0.0);
}

// Reads one symbol and adds it to the drawing. An error is returned only for an impossible text
// length; a full symbol table is not an error, and a failed stream read is left to
// record_read_failed.
void read_symbol(const WordStream& s, int32_t& ierr) {
  ierr = 0;
  const int32_t len = s.get();
  // The section end stands where a length would, so it is tested before the length is checked.
  if (len == kSectionEnd) return;
  if (len <= 0 || len > kMaxString) {
    ctrace_printf("READ_SYM: symbol record with string length %d; the file is damaged\n", len);
    fail_record_read();
    ierr = 1;
    return;
  }
  if (s.block && markup_text_extraction() == 1) {
    extract_markup_text(s, len);
    return;
  }
  // The whole record first: a failed read adds nothing.
  SymbolRecord rec;
  rec.clear();
  rec.word(symbol_word::kLayer) = s.get();
  rec.word(symbol_word::kCode) = s.get();
  rec.word(symbol_word::kRotation) = s.get();
  rec.word(symbol_word::kPen) = s.get();
  rec.word(symbol_word::kKindWord) = s.get();
  // The two point words stay outside the record until they have been turned into drawing numbers.
  int32_t w8 = s.get(), w9 = s.get();
  for (int32_t w = 10; w <= 49; ++w) {
    if (single_word(w)) {
      rec.word(w) = s.get();
    } else {
      rec.set_dbl(w, s.get2());
      ++w;
    }
  }
  set_unset_extents(rec, symbol_word::kExtents);
  if (!s.block)
    for (int32_t i = 0; i < 6; ++i) rec.set_dbl(symbol_word::kExtents + 2 * i, s.get2());
  read_symbol_text(s, len);
  if (record_read_failed()) return;

  int32_t n = 0;
  // The record has been read to its end by now, so passing it over leaves the stream at the next
  // one.
  SYMINC(ierr, n);
  if (ierr != 0) {
    ierr = 0;  // the symbol limit: the record is passed over
    return;
  }
  GSTSTR(n);
  // IS_BITMAP and IS_TEXT take no argument and judge the loaded record, so the copy has to come
  // before the first of them.
  XJTEXT.rec = rec;
  SymbolRecord& r = XJTEXT.rec;
  if (IS_BITMAP() == 1) w8 = 0;
  int32_t pen = r.word(symbol_word::kPen), attribute = r.word(symbol_word::kLayer), kind = 2;
  REPACK_NSTLAY(pen, attribute, kind);
  r.word(symbol_word::kPen) = pen;
  r.word(symbol_word::kLayer) = attribute;

  if (w8 != 0) {
    int32_t a = std::abs(w8), b = w9;
    // A negative first word admits no second point, so a positive second word is dropped.
    if (w8 < 0 && b > 0) b = 0;
    if (a > 0 && !drawing_text_point(a, a)) {
      ctrace_printf("READ_SYM: point %d of symbol %d is no point of the file\n", a, n);
      a = 0;
    }
    if (a > 0) {
      // The remainder takes the marker off: 1600105 gives point 105. The symbol is entered with
      // that point, while the stored word keeps its marker.
      int32_t p = a % kPointMarker;
      GSETSY(p, n);
    }
    if (b > 0 && b < kCurveLink) {
      if (drawing_text_point(b, b)) {
        int32_t p = b % kPointMarker;
        GSETSY(p, n);
      } else {
        b = 0;
      }
    }
    w8 = w8 < 0 ? -a : a;
    w9 = b;
  }
  // Links move past the curves or circles already there: with 30 earlier curves, 40000012 becomes
  // 40000042. The strict comparisons leave a bare base as it is.
  if (w9 > kCurveLink && w9 < kCircleLink)
    w9 += XJLAST.highest[2];
  else if (w9 > kCircleLink && w9 < kSymbolLink)
    w9 += XJLAST.highest[3];
  r.word(symbol_word::kPoint1) = w8;
  r.word(symbol_word::kPoint2) = w9;

  if (IS_BITMAP() == 1) {
    r.word(symbol_word::kImageFlags) &= kKeptImageFlags;
    if (!s.block) {
      const double x = r.dbl(symbol_word::kInsertion), y = r.dbl(symbol_word::kInsertion + 2);
      const double w = r.dbl(symbol_word::kSize1), h = r.dbl(symbol_word::kSize2);
      const int32_t flags = r.word(symbol_word::kImageFlags);
      if ((flags & image_flag::kOwnAxes) != 0) {
        set_own_axes_image_extents(r, x, y, w, h, flags);
      } else {
        // Highest and lowest x, then highest and lowest y, replace the extents just read. An image
        // at (10, 20) of size 4 by 3 gets 14, 10, 23, 20.
        const double ext[6] = {x + w, x, y + h, y, 0.0, 0.0};
        for (int32_t i = 0; i < 6; ++i) r.set_dbl(symbol_word::kExtents + 2 * i, ext[i]);
      }
    }
    if (r.word(symbol_word::kClipCurve) > 0) r.word(symbol_word::kClipCurve) += XJLAST.highest[2];
  }

  int32_t code = r.word(symbol_word::kCode);
  if (code > 0 && IS_TEXT() == 1) {
    int32_t f = 0;
    GET_LOW(code, f);
    // A font outside the slots becomes font 1, both as read and after the map has translated it.
    if (f < 1 || f > kMaxFontSlot) {
      f = 1;
    } else if (UWRITE_COM.fonts_renumbered == 1) {
      f = map_entry(UWRITE_COM.font_map, kMapFonts, f);
      if (f < 1 || f > kMaxFontSlot) f = 1;
    }
    PUT_LOW(code, f);
    r.word(symbol_word::kCode) = code;
  }
  // The insertion comes before the folding, because it can change the axis angles that
  // fold_axis_angle tests.
  if (XJTRAN.insert_flag == 1) adjust_to_insertion(r, !s.block);
  if (r.word(symbol_word::kCode) > 0 && IS_TEXT() == 1) fold_axis_angle(r);

  int32_t stored = len;
  PUTTEX1(stored);
  if (!s.block) {
    const double limit = XJCONT.coord_limit;
    // Code 0 marks a symbol as gone. One with a coordinate beyond the limit, a pen out of range or
    // no height still keeps its number, so the numbers of the symbols after it do not move.
    for (int32_t i = 0; i < 3; ++i)
      if (std::fabs(r.dbl(symbol_word::kInsertion + 2 * i)) > limit) r.word(symbol_word::kCode) = 0;
    const int32_t p = NNNPEN(r.word(symbol_word::kPen));
    if (p < 0 || (p > 4000 && p != 4022 && p != 4023)) r.word(symbol_word::kCode) = 0;
  }
  if (std::fabs(r.dbl(symbol_word::kSize1)) < kNoHeight) r.word(symbol_word::kCode) = 0;
  PSTSTR(n);
}

// ---- planes: writing ----

bool edge_marker(int32_t v) { return v == kEdgeMarkerA || v == kEdgeMarkerB || v == kEdgeGone; }

int32_t file_modifier(int32_t v) {
  if (std::abs(v) >= kFirstBulge || edge_marker(v)) return v;
  int32_t to = 0;
  if (v > 0) {
    to = NEWCR(v);
  } else {
    int32_t c = -v;
    to = -NEWCU(c);
  }
  // A modifier never goes out as 0, since a 0 would end the boundary in the file. With curve 12
  // filed as 4, -12 becomes -4.
  return to == 0 ? kEdgeGone : to;
}

void write_pattern_families(const WordStream& s, const std::vector<PatternFamily>& families) {
  s.put(kPatternLinesTag);
  s.put(static_cast<int32_t>(families.size()));
  for (const PatternFamily& f : families) {
    for (double v : f.base) s.put2(v);
    for (double v : f.direction) s.put2(v);
    for (double v : f.offset) s.put2(v);
    s.put(static_cast<int32_t>(f.dashes.size()));
    for (double d : f.dashes) s.put2(d);
  }
}

// Writes plane n unless it has no file number, its pen marks it inactive or its boundary is empty.
// These tests come before the first put.
void store_plane(const WordStream& s, int32_t n) {
  if (NEWPL(n) <= 0) return;
  GSTPLA(n);
  PlaneRecord& rec = XJPLAN.rec;
  if (rec.word(plane_word::kPen) <= kInactiveZeroStatus) return;
  // The boundary is a linked list starting at this cell; LPTBRK splits a cell into its value and
  // the next cell.
  int32_t head = n + NSHIFT.plane_base, value = 0, next = 0;
  LPTBRK(head, value, next);
  if (value == 0) return;
  s.put(kPlaneKind);
  s.put(rec.word(plane_word::kPen));
  s.put(file_attribute_word(rec.word(plane_word::kLayer)));
  int32_t fill = 0;
  GCOSTR(rec.word(plane_word::kFill), fill);
  s.put(fill);
  int32_t point = rec.word(plane_word::kRefPoint);
  s.put(point != 0 ? NEWPT(point) : 0);
  s.put(rec.word(plane_word::kHatch));
  s.put(rec.word(plane_word::kSpare));
  for (int32_t a = 0; a < 3; ++a) s.put2(rec.dbl(plane_word::kFrame + 2 * a));
  if (rec.dbl(plane_word::kPatternScale) == 0.0) rec.set_dbl(plane_word::kPatternScale, 1.0);
  // A scale of 1 is left out, and the reader starts from 1.
  if (rec.dbl(plane_word::kPatternScale) != 1.0) {
    s.put(kHatchScaleTag);
    s.put2(rec.dbl(plane_word::kPatternScale));
  }
  if (const std::vector<PatternFamily>* families = plane_pattern(n)) write_pattern_families(s, *families);
  s.put(0);
  bool modifier = false, skip_modifier = false;
  int32_t cell = head;
  // A negative point means that the next cell is its modifier. With points 7, 8, 9 filed as 1, 2,
  // 3 and circle 12 as 5, the list 7, -8, 12, 9 is written as 1, -2, 5, 3; without point 8 it is
  // 1, 3. The step limit ends a list that runs in a circle.
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, value, next);
    // A 0 ends the list only where a point is due, not in a modifier's place.
    if (!modifier && value == 0) break;
    if (modifier) {
      modifier = false;
      // The modifier of a point that is not written goes with it.
      if (!skip_modifier) s.put(file_modifier(value));
    } else {
      modifier = value < 0;
      int32_t m = std::abs(value);
      int32_t p = NEWPT(m);
      skip_modifier = p == 0;
      if (p != 0) s.put(value < 0 ? -p : p);
    }
    cell = next;
  }
  s.put(0);
}

// ---- planes: reading ----

// The families of a pattern-lines tag; false (the read failed) when a count
// is beyond the store's limits, which only a damaged file gives.
bool read_pattern_families(const WordStream& s, std::vector<PatternFamily>& families) {
  const int32_t count = s.get();
  if (count < 0 || static_cast<size_t>(count) > kMaxPatternFamilies) return false;
  families.assign(static_cast<size_t>(count), PatternFamily{});
  for (PatternFamily& f : families) {
    for (double& v : f.base) v = s.get2();
    for (double& v : f.direction) v = s.get2();
    for (double& v : f.offset) v = s.get2();
    const int32_t dashes = s.get();
    // The count is tested before it sizes the vector.
    if (dashes < 0 || static_cast<size_t>(dashes) > kMaxPatternDashes || record_read_failed()) return false;
    f.dashes.resize(static_cast<size_t>(dashes));
    for (double& d : f.dashes) d = s.get2();
  }
  return !record_read_failed();
}

// The families carried by the reference's insertion, as its points are: the
// base as a point, direction and offset as differences of carried points,
// the dashes stretched as the direction is (which is kept a unit vector).
void insert_pattern_families(std::vector<PatternFamily>& families) {
  if (XJTRAN.insert_flag != 1) return;
  for (PatternFamily& f : families) {
    double b[3] = {f.base[0], f.base[1], f.base[2]};
    double u[3], o[3];
    for (int32_t c = 0; c < 3; ++c) {
      u[c] = f.base[c] + f.direction[c];
      o[c] = f.base[c] + f.offset[c];
    }
    TRANS(b[0], b[1], b[2]);
    TRANS(u[0], u[1], u[2]);
    TRANS(o[0], o[1], o[2]);
    // Under a scale of 2 and a move by (10, 10), base (1, 0) goes to (12, 10) and the tip of
    // direction (1, 0) to (14, 10), a stretch of 2. Offset (0, 3) becomes (0, 6) and a dash of 0.5
    // becomes 1.
    const double stretch = std::hypot(u[0] - b[0], u[1] - b[1], u[2] - b[2]);
    for (int32_t c = 0; c < 3; ++c) {
      f.base[c] = b[c];
      f.direction[c] = stretch > 0.0 ? (u[c] - b[c]) / stretch : 0.0;
      f.offset[c] = o[c] - b[c];
    }
    for (double& d : f.dashes) d *= stretch;
  }
}

// Reads one plane and adds it with its boundary list. During mark-up text extraction no plane is
// added: the pen and attribute go into the loaded record and the plane is counted.
void read_plane(const WordStream& s, int32_t version, int32_t bulge_mirror, double largest_scale,
                int32_t* plane_count) {
  const bool extracting = s.block && markup_text_extraction() == 1;
  int32_t pen = s.get(), attribute = s.get(), fill = s.get(), point = s.get(), hatch = s.get();
  int32_t word1 = version >= kFirstPlaneWord1Version ? s.get() : 0;
  double angles[3];
  for (double& a : angles) a = s.get2();
  double hatch_scale = 1.0;
  std::vector<PatternFamily> families;
  for (int32_t tag = s.get(); tag != 0 && !record_read_failed(); tag = s.get()) {
    // Any tag other than the pattern lines is read as a scale, so a new kind of tag needs its own
    // branch here.
    if (tag != kPatternLinesTag) {
      hatch_scale = s.get2();
    } else if (!read_pattern_families(s, families)) {
      ctrace_printf("READ_PLANE: pattern lines of a plane beyond their limits; the read stops\n");
      fail_record_read();
      return;
    }
  }
  std::vector<int32_t> words;
  int32_t dropped = 0;
  // Words beyond the limit are still read and counted, so the stream reaches the next record even
  // though this plane is then left out.
  for (int32_t w = s.get(); w != 0 && !record_read_failed(); w = s.get()) {
    if (static_cast<int32_t>(words.size()) < kMaxPlaneBoundaryWords)
      words.push_back(w);
    else
      ++dropped;
  }
  if (record_read_failed()) return;
  if (dropped > 0) {
    ctrace_printf("READ_PLANE: plane boundary of %d words dropped (at most %d)\n",
                  kMaxPlaneBoundaryWords + dropped, kMaxPlaneBoundaryWords);
    return;
  }
  if (extracting) {
    XJPLAN.rec.word(plane_word::kPen) = pen;
    XJPLAN.rec.word(plane_word::kLayer) = attribute;
    if (plane_count != nullptr) ++*plane_count;
    return;
  }

  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  if (ierr != 0) return;
  GSTPLA(n);
  PlaneRecord& rec = XJPLAN.rec;
  double ext[6];
  SETMAX(ext);
  int32_t kind = 0;
  REPACK_NSTLAY(pen, attribute, kind);
  if (pen < 0) pen = 0;
  int32_t code = 0;
  GET_HIGH(fill, code);
  // A symbol fill moves past the symbols already there: with 20 of them, 1003 becomes 1023. The
  // bare 1000 names no symbol and stays.
  if (code > kFillSymbol) {
    code += XJLAST.highest[4];
    PUT_HIGH(fill, code);
  }
  if (point != 0) {
    // The reference point must be one of the points read: a damaged file's
    // number beyond them would stretch that point's user list out to it.
    if (point < 1 || point > XJCONT.highest[0] - XJLAST.highest[0]) {
      ctrace_printf("READ_PLANE: reference point %d of plane %d is no point of the file; left out\n", point, n);
      point = 0;
    } else {
      point += XJLAST.highest[0];
      GSETPL(point, n);
    }
  }
  if (std::fabs(largest_scale) > kNoScale) hatch_scale *= largest_scale;
  if (XJTRAN.insert_flag == 1) TRANAN(angles[0], angles[1], angles[2]);
  rec.word(plane_word::kSpare) = word1;
  rec.word(plane_word::kPen) = pen;
  rec.word(plane_word::kLayer) = attribute;
  rec.word(plane_word::kFill) = fill;
  rec.word(plane_word::kRefPoint) = point;
  rec.word(plane_word::kHatch) = hatch;
  for (int32_t a = 0; a < 3; ++a) rec.set_dbl(plane_word::kFrame + 2 * a, angles[a]);
  rec.set_dbl(plane_word::kPatternScale, hatch_scale);
  // The record is stored before the boundary is built, and loaded again at the end to receive the
  // extents gathered from its points.
  PSTPLA(n);
  if (!families.empty()) {
    insert_pattern_families(families);
    set_plane_pattern(n, std::move(families));
  }

  int32_t cell = n + NSHIFT.plane_base;
  for (size_t i = 0; i < words.size(); ++i) {
    const int32_t v = words[i];
    int32_t m = 0;
    const bool has_modifier = v < 0 && i + 1 < words.size();
    // The modifier is taken before its point is checked, so a rejected point takes its modifier
    // with it. A negative last word has no modifier and is stored as a plain point.
    if (has_modifier) m = words[++i];
    // In 64 bits: a damaged word may be the most negative one, whose
    // magnitude no 32-bit word holds.
    const int64_t magnitude = v < 0 ? -static_cast<int64_t>(v) : v;
    if (magnitude < 1 || magnitude + XJLAST.highest[0] > XJCONT.highest[0]) {
      ctrace_printf("READ_PLANE: boundary point %d of plane %d is no point of the file; left out\n", v, n);
      continue;
    }
    int32_t p = static_cast<int32_t>(magnitude) + XJLAST.highest[0];
    if (has_modifier && (m >= -32100 || m == kEdgeMarkerB)) {
      // The stored point is negative again, to announce the modifier in the next cell.
      int32_t negative = -p;
      LPTSTO(negative, cell);
      if (std::abs(m) >= kFirstBulge) {
        if (bulge_mirror != 0) INVERT_BULGE(m);
      } else if (m == kEdgeMarkerA || m == kEdgeMarkerB) {
      } else if (m > 0) {
        m += XJLAST.highest[3];
        int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0, zero = 0;
        double ratio = 0.0;
        XJCPTS(m, p1, p2, p3, p4, zero, ratio);
        // The plane is entered with the circle's first point too, besides the boundary points
        // themselves.
        if (p1 > 0) GSETPL(p1, n);
      } else {
        // Curves are negative, so the shift works on the magnitude: -12 with 30 earlier curves
        // becomes -42.
        m = -(std::abs(m) + XJLAST.highest[2]);
      }
      LPTSTO(m, cell);
    } else {
      LPTSTO(p, cell);
    }
    GSETPL(p, n);
    double xyz[3];
    GETXYZ(p, xyz);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
  }
  GSTPLA(n);
  for (int32_t i = 0; i < 6; ++i) XJPLAN.rec.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  PSTPLA(n);
}

}  // namespace

void STORE_SYM(int32_t& i) { store_symbol(kDrawingStream, NEWS1(i)); }
// With a draw order in force the caller's number is already the symbol itself; otherwise NEWS1
// translates it.
void STORE_SYM_DF3(int32_t& i) { store_symbol(kBlockStream, G_DRAW_ORDER() != 0 ? i : NEWS1(i)); }
void store_block_symbol(int32_t n) { store_symbol(kBlockStream, n); }
void STORE_PLANE(int32_t& n) { store_plane(kDrawingStream, n); }
void STORE_PLANE_DF3(int32_t& n) { store_plane(kBlockStream, n); }

void READ_SYM(int32_t& ierr) { read_symbol(kDrawingStream, ierr); }
void READ_SYM_DF3(int32_t& ierr) { read_symbol(kBlockStream, ierr); }
void READ_PLANE(int32_t& version, int32_t& bulge_mirror, double& largest_scale) {
  read_plane(kDrawingStream, version, bulge_mirror, largest_scale, nullptr);
}
// Only the block form passes a plane counter, and it rises only during mark-up text extraction.
void READ_PLANE_DF3(int32_t& version, int32_t& bulge_mirror, double& largest_scale, int32_t& plane_count) {
  read_plane(kBlockStream, version, bulge_mirror, largest_scale, &plane_count);
}
