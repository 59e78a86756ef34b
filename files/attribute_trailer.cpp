/*
 * Writes and reads the attributes that follow the entities in a drawing or block file, and the
 * drawing's list of hyperlinked entities. On writing, each entity's chain of link cells is walked
 * and its attributes go out as records under the number the entity has in the file, behind one
 * table of attribute names. On reading, those numbers are shifted past the entities the drawing
 * already had, and the attributes are stored again. Writer and readers share only the order of the
 * words, so a change to one needs the same change to the other. Hyperlinks are renumbered in a
 * temporary copy during the attribute walk, so STORE_NGAS has to run before STORE_HYPERLINKS_LIST.
 */
#include "files/attribute_trailer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/renumber_maps.h"
#include "database/text_store.h"
#include "files/drawing_file_state.h"
#include "files/record_layer.h"
#include "files/upcalls.h"
#include "files/word_streams.h"
#include "geometry/half_words.h"
#include "runtime/number_text.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"

namespace {

// The readers accept a trailer only when it starts with a 0 word followed by this mark.
constexpr int32_t kTrailerMark = 9999;
// It stands where an attribute record has its entity number. Being below 1, it ends the record
// loop of UREADZ.
constexpr int32_t kHyperlinkMark = -9997;
constexpr int32_t kMaxText = 256;
constexpr int32_t kMaxQaTags = 100;
// Tags 1 to 6 are stored by key alone; names and values are stored from tag 7 on.
constexpr int32_t kReservedQaTags = 6;
constexpr int32_t kSpecialQaKeys = 4;
constexpr int32_t kIgnoredKeyA = 999;
constexpr int32_t kIgnoredKeyB = 10999;

// The count is in characters but the text goes out in whole words, so a reader has to work out the
// same text_words(len) to stay in step.
void put_counted(const WordStream& s, TextRef text) {
  int32_t n = text.size(), len = 0;
  STRIP(text, n, len);
  s.put(len);
  s.put_text(text_words(len), text);
}

// Reads a count and its text words into a 256-character text; false when the
// count is beyond any text (the stream is then failed as damaged).
bool get_counted(const WordStream& s, TextRef text, int32_t& len) {
  len = s.get();
  if (record_read_failed()) return false;
  if (len < 0 || len > kMaxText) {
    ctrace_printf("attribute trailer: text of %d characters; the file is damaged\n", len);
    fail_record_read();
    return false;
  }
  // Blanks first, so that nothing of a longer text read before remains behind a shorter one.
  text.fill_blank();
  s.get_text(text_words(len), text);
  return !record_read_failed();
}

// The number entity n of the kind has in the file being written; below 1
// when it is not written.
int32_t file_number(int32_t kind, int32_t n, int32_t curve_counter) {
  switch (kind) {
    case 1:
    case 7: return NEWPT(n);
    case 2: return std::abs(NEWLN(n));
    // Curves are numbered by the order in which they are written, which only the caller's walk
    // knows.
    case 3: return curve_counter;
    case 4: return std::abs(NEWCR(n));
    case 5: return std::abs(NEWST(n));
    case 6: return std::abs(NEWPL(n));
    default: return 0;
  }
}

void put_names(const WordStream& s) {
  s.put(0);
  s.put(kTrailerMark);
  // The name size travels in the file, so read_names can take names of another length than this
  // program's.
  int32_t zero = 0, size = kNgaNameSize, packed = 0;
  PACK(packed, zero, size);
  s.put(packed);
  const int32_t m = std::clamp(XJLPTX.name_count, 0, kNgaNameCount);
  s.put(m);
  for (int32_t k = 1; k <= m; ++k) s.put_text(kNgaNameSize / 4, XJNGNM.name(k));
}

// With 8 tags this writes the count, 4 special keys, 8 tag keys, the names of tags 7 and 8 and
// then their values. Without tags the count 0 is still written, because UREADZ always reads it
// after the names.
void put_qa_tags(const WordStream& s) {
  const int32_t q = std::clamp(INQ_HAS_QA_TAGS(), 0, kMaxQaTags);
  s.put(q);
  if (q <= 0) return;
  for (int32_t i = 1; i <= kSpecialQaKeys; ++i) s.put(qa_special_key(i));
  for (int32_t i = 1; i <= q; ++i) s.put(qa_tag_key(i));
  for (int32_t i = kReservedQaTags + 1; i <= q; ++i) put_counted(s, qa_tag_name(i));
  for (int32_t i = kReservedQaTags + 1; i <= q; ++i) put_counted(s, qa_tag_value(i));
}

// The attribute trailer of either kind of file over the current addition.
bool store_attributes(const WordStream& s) {
  // The name table waits for the first entity that has attributes, so a drawing without any gets
  // no trailer and the result is false.
  bool header_pending = true;
  int32_t curve_counter = 0;
  for (int32_t kind = 1; kind <= 6; ++kind) {
    int32_t first = 1, last = 0;
    ENTS_RANGE(kind, first, last);
    for (int32_t n = std::max(first, 1); n <= last; ++n) {
      if (kind == kCurveKind) {
        GSTCUR(n);
        // Inactive curves are not counted: if curve 2 of 3 is inactive, curve 3 has number 2 in
        // the file.
        if (XJCURV.rec.word(curve_word::kPen) <= kInactiveZeroStatus) continue;
        ++curve_counter;
        // This has to come before the test for attributes, since a curve without any can still
        // carry a hyperlink.
        if (!s.block && curve_counter != n) UPD_HYPERLINK_CU_ID(n, curve_counter);
      }
      int32_t cell = XJLPTX.base[kind - 1] + n, key = 0, is_int = 0, value = 0, aux = 0, next = 0;
      LGTLNG(cell, key, is_int, value, aux, next);
      if (key == 0) continue;
      const int32_t number = file_number(kind, n, curve_counter);
      if (header_pending) {
        header_pending = false;
        put_names(s);
        if (!s.block) put_qa_tags(s);
      }
      // The step limit ends the walk even if a damaged chain runs in a circle.
      for (int32_t steps = max_list_steps(); steps > 0; --steps) {
        LGTLNG(cell, key, is_int, value, aux, next);
        // The cell whose link is 0 marks the end of the chain and is not written itself.
        if (next == 0) break;
        // Moving on here, before any record is written, lets each "continue" below go straight to
        // the next attribute.
        cell = next;
        if (number < 1) continue;
        if (is_int == 1 && !s.block) {
          // Values under these three keys are themselves entity numbers, so they are renumbered
          // like the entities of kind 5.
          if (key == qa_tag_key(2) || key == qa_tag_key(4) || key == qa_tag_key(6)) value = NEWST(value);
          s.put(kind);
          s.put(number);
          // An integer is marked by a raised key and a length of 0, with the value in the next
          // word; UREADZ tells it from a text by these two signs.
          int32_t k = key + kNgaIntegerOffset, zero = 0, packed = 0;
          PACK(packed, k, zero);
          s.put(packed);
          s.put(value);
          continue;
        }
        FixedText<kMaxText> text;
        int32_t len = 0;
        // Block files hold text records only, so an integer 42 goes out as the text "42" of length
        // 2.
        if (is_int == 1) {
          FixedText<20> digits;
          INTSTR(value, digits, len);
          text.assign(digits.view().substr(0, static_cast<size_t>(len)));
        } else {
          int32_t pos = 0, page = value;
          UPLPST(aux, len, pos);
          if (len < 1) continue;
          // GETTEX delivers its text in the shared XJTMPC.stx, so the contents found there are put
          // back afterwards.
          FixedText<256> saved = XJTMPC.stx;
          GETTEX(len, page, pos);
          text = XJTMPC.stx;
          XJTMPC.stx = saved;
        }
        s.put(kind);
        s.put(number);
        int32_t packed = 0;
        PACK(packed, key, len);
        s.put(packed);
        s.put_text(text_words(len), text);
      }
    }
  }
  return !header_pending;
}

// Reads the name table; false on a damaged trailer.
bool read_names(const WordStream& s) {
  int32_t packed = s.get(), low = 0, size = 0;
  BREAKF(packed, low, size);
  const int32_t count = s.get();
  if (record_read_failed()) return false;
  // The size is checked before it is used as a read length, as the buffer below holds 256
  // characters.
  if (size < 1 || size > kMaxText || count < 0) {
    ctrace_printf("attribute trailer: %d names of %d characters; the file is damaged\n", count, size);
    fail_record_read();
    return false;
  }
  if (count > kNgaNameCount)
    ctrace_printf("attribute trailer: %d names; those beyond %d are read and dropped\n", count, kNgaNameCount);
  XJLPTX.name_count = std::min(count, kNgaNameCount);
  FixedText<kMaxText> name;
  // Names beyond the table still have to be read, because the words after them would otherwise be
  // taken for names.
  for (int32_t k = 1; k <= count && !record_read_failed(); ++k) {
    name.ref().fill_blank();
    s.get_text(text_words(size), name);
    if (k <= kNgaNameCount) XJNGNM.name(k).assign(name.view().substr(0, kNgaNameSize));
  }
  return !record_read_failed();
}

// The drawing's number of entity `number` of a file read: false when no such
// entity was read.
bool drawing_entity(int32_t kind, int32_t number, int32_t& n) {
  // If the drawing had 100 points before the read, point 3 of the file is now 103. The file's
  // entities must therefore be in the drawing before its trailer is read.
  n = number + XJLAST.highest[kind - 1];
  return number >= 1 && n <= XJCONT.highest[kind - 1];
}

}  // namespace

void PACKFL(int32_t& a, int32_t& b) {
  int32_t w = 0;
  PACK(w, a, b);
  UFILBF(w);
}

void PACKVL(int32_t& a, int32_t& b) {
  int32_t w = 0;
  PACK(w, a, b);
  VFILBF(w);
}

// The copy is made first because the walk then writes the curves' new numbers into it.
void STORE_NGAS(int32_t& has_attributes) {
  MK_TMP_CPY_HYPERLIST();
  has_attributes = store_attributes(kDrawingStream) ? 1 : 0;
}

// A block file's trailer carries neither QA tags nor hyperlinks, so no copy is needed here.
void STORE_NGAS_DF3() { store_attributes(kBlockStream); }

void MK_TMP_CPY_HYPERLIST() {
  const int32_t count = hyperlink_count();
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = 0, n = 0;
    GET_HYPER_ENT(i, kind, n);
    STORE_HYPER_ENT_TMP(i, kind, n);
  }
}

// Matches against the drawing's own list but changes the copy, so the hyperlinks in memory keep
// their numbers after a save.
void UPD_HYPERLINK_CU_ID(int32_t& curve, int32_t& number) {
  const int32_t count = hyperlink_count();
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = 0, n = 0;
    GET_HYPER_ENT(i, kind, n);
    if (kind == kCurveKind && n == curve) STORE_HYPER_ENT_TMP(i, kind, number);
  }
}

void STORE_HYPERLINKS_LIST() {
  const int32_t count = hyperlink_count();
  if (count <= 0) return;
  const WordStream& s = kDrawingStream;
  s.put(0);
  s.put(kHyperlinkMark);
  s.put(count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = 0, n = 0;
    GET_HYPER_ENT_TMP(i, kind, n);
    s.put(kind);
    // Curves already got their file number in the copy during the attribute walk; the other kinds
    // are mapped here.
    s.put(kind == kCurveKind ? n : file_number(kind, n, 0));
  }
}

// Reads a block file's trailer up to a kind below 1. A flag of 0 means there is none, and nothing
// is then read from the stream.
void READ_NGAS_DF3(int32_t& flag) {
  if (flag == 0) return;
  const WordStream& s = kBlockStream;
  const int32_t a = s.get(), b = s.get();
  if (a != 0 || b != kTrailerMark) return;
  if (!read_names(s)) return;
  FixedText<kMaxText> text;
  for (;;) {
    int32_t kind = s.get();
    if (kind < 1 || record_read_failed()) return;
    int32_t number = s.get(), packed = s.get(), key = 0, len = 0;
    BREAKF(packed, key, len);
    if (len < 0 || len > kMaxText || kind > 6) {
      ctrace_printf("READ_NGAS_DF3: attribute record of kind %d, length %d; the file is damaged\n", kind, len);
      fail_record_read();
      return;
    }
    text.ref().fill_blank();
    s.get_text(text_words(len), text);
    if (record_read_failed()) return;
    int32_t n = 0;
    // Skipped only after its text has been read, so that the next record starts at the right word.
    if (key == kIgnoredKeyA || key == kIgnoredKeyB) continue;
    if (!drawing_entity(kind, number, n)) {
      ctrace_printf("READ_NGAS_DF3: attribute of entity %d of kind %d, which the file has not; dropped\n", number, kind);
      continue;
    }
    PUTNGA(kind, n, key, text, len);
  }
}

// Reads a drawing file's trailer. A file without one gives 0 for both results, and hyperlinks = 1
// tells the caller that READ_HYPERLINKS_LIST has to follow.
void UREADZ(int32_t& hyperlinks, int32_t& ierr) {
  hyperlinks = 0;
  ierr = 0;
  const WordStream& s = kDrawingStream;
  // One word ahead of the trailer's own 0 and mark is read and dropped.
  s.get();
  const int32_t a = s.get(), b = s.get();
  if (a != 0 || b != kTrailerMark) return;
  if (!read_names(s)) {
    ierr = 1;
    return;
  }
  // The keys are positions in the name table just read, so the page key has to be looked up anew.
  UPDATE_NGA_INDEXES();
  const int32_t q = s.get();
  if (q > kMaxQaTags) {
    ctrace_printf("UREADZ: %d QA tags; the file is damaged\n", q);
    fail_record_read();
    ierr = 1;
    return;
  }
  if (q > 0) {
    for (int32_t i = 1; i <= kSpecialQaKeys; ++i) qa_special_key(i) = s.get();
    for (int32_t i = 1; i <= q; ++i) qa_tag_key(i) = s.get();
    FixedText<kMaxText> text;
    int32_t len = 0;
    for (int32_t i = kReservedQaTags + 1; i <= q; ++i) {
      if (!get_counted(s, text, len)) break;
      qa_tag_name(i).assign(text.view().substr(0, static_cast<size_t>(qa_tag_name(i).size())));
    }
    for (int32_t i = kReservedQaTags + 1; i <= q; ++i) {
      if (!get_counted(s, text, len)) break;
      qa_tag_value(i).assign(text.view());
    }
    // Only tags past the six reserved ones count as the user's: 8 tags give 2.
    if (q > kReservedQaTags) set_qa_user_tags(q - kReservedQaTags);
  }
  FixedText<kMaxText> text;
  while (!record_read_failed()) {
    const int32_t kind = s.get(), number = s.get();
    // This test has to precede the one on the kind, because the hyperlink mark comes with kind 0,
    // which would otherwise be reported as an error.
    if (number < 1) {
      if (kind == 0 && number == kHyperlinkMark) hyperlinks = 1;
      return;
    }
    if (kind > 6 || kind < 1) {
      ierr = 1;
      return;
    }
    int32_t packed = s.get(), key = 0, len = 0;
    BREAKF(packed, key, len);
    int32_t n = 0;
    const bool known = drawing_entity(kind, number, n);
    if (len == 0 && key > kNgaIntegerOffset) {
      // The value is read even for an unknown entity, to keep the stream in step.
      int32_t value = s.get(), k = key - kNgaIntegerOffset;
      if (known && !record_read_failed()) IPUTNGA(const_cast<int32_t&>(kind), n, k, value);
      continue;
    }
    if (len < 0 || len > kMaxText) {
      ctrace_printf("UREADZ: attribute text of %d characters; the file is damaged\n", len);
      fail_record_read();
      ierr = 1;
      return;
    }
    text.ref().fill_blank();
    s.get_text(text_words(len), text);
    if (record_read_failed()) return;
    int32_t k = kind;
    if (known) PUTNGA(k, n, key, text, len);
    else ctrace_printf("UREADZ: attribute of entity %d of kind %d, which the file has not; dropped\n", number, kind);
  }
}

// Starts at the count, as UREADZ has already taken the 0 and the mark. A count larger than the
// file holds ends at the first failed read, and a half-read pair is not stored.
void READ_HYPERLINKS_LIST() {
  const WordStream& s = kDrawingStream;
  const int32_t count = s.get();
  for (int32_t i = 0; i < count && !record_read_failed(); ++i) {
    int32_t kind = s.get(), n = s.get();
    if (!record_read_failed()) STORE_HYPER_ENT(kind, n);
  }
}

// Finds the key of V_PAGE by its place in the name table. If the name occurs twice the later one
// counts, and if it is missing the key stays as it was.
void UPDATE_NGA_INDEXES() {
  FixedText<kNgaNameSize> page("V_PAGE");
  const int32_t m = std::clamp(XJLPTX.name_count, 0, kNgaNameCount);
  for (int32_t k = 1; k <= m; ++k)
    if (XJNGNM.name(k).view() == page.view()) XJLAY0.page_number_key = k;
}
