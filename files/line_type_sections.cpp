#include "files/line_type_sections.h"

#include <algorithm>
#include <iterator>

#include "database/counters.h"
#include "database/font_table.h"
#include "database/name_words.h"
#include "files/record_layer.h"
#include "files/table_maps.h"
#include "files/word_streams.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/font_loader.h"
#include "text/line_state.h"
#include "text/line_types.h"

namespace {

constexpr int32_t kLineTypeWords = 256;
constexpr int32_t kLineTypeNameWords = 16;
constexpr int32_t kUsedByBlockFile = 2;  // use list: kept in every later use list

// Per file number of the last read: 1 when that read added the slot it
// mapped to (a line type found by name keeps its own definition and is not
// fixed up). Per slot: 1 once a file number of the read has claimed it.
int32_t g_added_by_read[kMapLineTypes] = {};
int32_t g_claimed_slot[kMapLineTypes] = {};
int32_t g_occupied_before[kMapLineTypes] = {};
// How far the tables above were written since they were last cleared: a block
// file is read for every reference drawn, so each read clears only that far.
int32_t g_added_written = kMapLineTypes;
int32_t g_claimed_written = kMapLineTypes;

int32_t components_of(LineTypeRecord& rec, int32_t slot) {
  int32_t n = rec.word(ltype_word::kMultiLine);
  if (n > kMaxComponents) {
    ctrace_printf("line types: line type %d has %d components, the first %d kept\n", slot, n, kMaxComponents);
    n = kMaxComponents;
  }
  return n < 0 ? 0 : n;
}

int32_t elements_of(LineTypeRecord& rec, int32_t slot) {
  int32_t n = rec.count();
  if (n > kMaxShapeElements) {
    ctrace_printf("line types: line type %d has %d elements, the first %d kept\n", slot, n, kMaxShapeElements);
    n = kMaxShapeElements;
  }
  return n < 0 ? 0 : n;
}

int32_t& component(LineTypeRecord& rec, int32_t j) { return rec.word(kComponentWord + j - 1); }

bool is_written(int32_t slot, bool block) {
  return XJLTYP.occupancy(slot) != 0 && (!block || XJLTYP.use_of(slot) > 0);
}

// Gives the slot the next file number and writes its record: components as
// file numbers, shape fonts through the font output map when map_fonts.
void write_line_type(const WordStream& s, int32_t slot, int32_t& number, bool map_fonts) {
  GET_LINTYP_DEFINITION(slot);
  LineTypeRecord rec = XJLTYP.current;  // the table keeps its own numbers
  ++number;
  set_map_entry(READWRT.line_type_map, kMapLineTypes, slot, number);
  const int32_t nc = components_of(rec, slot);
  if (nc > 0) {
    for (int32_t j = 1; j <= nc; ++j)
      if (component(rec, j) > kBuiltInLineTypes)
        component(rec, j) = map_entry(READWRT.line_type_map, kMapLineTypes, component(rec, j));
  } else if (map_fonts) {
    const int32_t ne = elements_of(rec, slot);
    for (int32_t j = 1; j <= ne; ++j)
      if (rec.text_length(j) != 0) rec.font(j) = map_entry(READWRT.font_out_map, kMapFonts, rec.font(j));
  }
  for (int32_t w = 1; w <= kLineTypeWords; ++w) s.put(rec.word(w));
}

void store_line_types(const WordStream& s, int32_t announced) {
  const int32_t saved = XJLTYP.cached;
  std::fill(std::begin(READWRT.line_type_map), std::end(READWRT.line_type_map), 0);
  const int32_t end = std::min(XJLTYP.next, kMaxLineTypes + 1);
  int32_t count = 0;
  for (int32_t slot = kBuiltInLineTypes + 1; slot < end; ++slot)
    if (is_written(slot, s.block)) ++count;
  if (count != announced) ctrace_printf("line types: %d written, %d announced\n", count, announced);
  s.put(count);
  int32_t number = kBuiltInLineTypes;
  // Simple line types first, so that components refer to numbers given.
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t slot = kBuiltInLineTypes + 1; slot < end; ++slot) {
      if (!is_written(slot, s.block)) continue;
      GET_LINTYP_DEFINITION(slot);
      const bool made_of_components = XJLTYP.current.word(ltype_word::kMultiLine) > 0;
      if (made_of_components == (pass == 1)) write_line_type(s, slot, number, !s.block);
    }
  }
  XJLTYP.cached = -1;
  if (saved >= 1) {
    int32_t back = saved;
    GET_LINTYP_DEFINITION(back);
  }
}

void read_line_types(const WordStream& s, int32_t& n) {
  if (!s.block && NOENTI() == 1 && IN_REFSYM() == 0) UPDATE_REPEAT_LENS();
  XJLTYP.cached = -99;
  XJLTYP.search_limit = XJLTYP.next;
  const int32_t next_before = XJLTYP.next;
  // Only the slots below the next free one are looked up in the copy.
  std::copy_n(std::begin(XJLTYP.occupied), std::clamp(next_before, 0, kMapLineTypes), g_occupied_before);
  std::fill_n(g_added_by_read, g_added_written, 0);
  std::fill_n(g_claimed_slot, g_claimed_written, 0);
  g_added_written = g_claimed_written = 0;
  std::fill(std::begin(READWRT.line_type_map), std::end(READWRT.line_type_map), 0);
  const int32_t count = s.get();
  n = 0;
  LineTypeRecord& in = XJLTYP.added;
  for (int32_t k = 1; k <= count; ++k) {
    for (int32_t w = 1; w <= kLineTypeWords; ++w) in.word(w) = s.get();
    if (record_read_failed()) break;
    n = k;
    const int32_t number = kBuiltInLineTypes + k;
    if (number > kMapLineTypes) {
      if (number == kMapLineTypes + 1)
        ctrace_printf("line types: the file holds %d line types; those beyond %d are dropped\n", count + 17,
                      kMapLineTypes);
      continue;
    }
    int32_t words = kLineTypeNameWords;
    INTCHA(words, &in.word(ltype_word::kName), XJLTYP.added_name);
    int32_t slot = 0, mode = 1;
    ADD_LTYPE(slot, mode);
    if (slot < 1 || slot > kMaxLineTypes) {
      ctrace_printf("line types: no slot for line type %d \"%s\"; its entities are drawn continuous\n", number,
                    XJLTYP.added_name.str().c_str());
      continue;
    }
    set_map_entry(READWRT.line_type_map, kMapLineTypes, number, slot);
    const bool new_slot = slot >= next_before || g_occupied_before[slot - 1] == 0;
    if (new_slot && g_claimed_slot[slot - 1] == 0) {
      g_added_by_read[number - 1] = 1;
      g_added_written = std::max(g_added_written, number);
    }
    g_claimed_slot[slot - 1] = 1;
    g_claimed_written = std::max(g_claimed_written, slot);
    if (s.block) XJLTYP.use_of(slot) = kUsedByBlockFile;
  }
  XJLTYP.cached = -99;
}

// The drawing's font number of a shape font of the file, loaded when new.
int32_t drawing_font(int32_t file_font, int32_t slot) {
  const int32_t font = map_entry(UWRITE_COM.font_map, kMapFonts, file_font);
  if (font < 1 || font > kMaxFonts) {
    ctrace_printf("line types: line type %d names font %d, which the file does not carry\n", slot, file_font);
    return 0;
  }
  if (XJFONT.used[font - 1] == 0) {
    int32_t error = 0, number = font;
    SYMLDF(XJFONT.real_name[font - 1], error, number);
  }
  return font;
}

void update_line_type_fonts(int32_t n) {
  XJLTYP.cached = -99;
  const int32_t last = std::min(n, kMapLineTypes - kBuiltInLineTypes);
  for (int32_t k = 1; k <= last; ++k) {
    const int32_t number = kBuiltInLineTypes + k;
    if (g_added_by_read[number - 1] == 0) continue;
    int32_t slot = map_entry(READWRT.line_type_map, kMapLineTypes, number);
    if (slot < 1) continue;
    GET_LINTYP_DEFINITION(slot);
    LineTypeRecord& rec = XJLTYP.current;
    const int32_t nc = components_of(rec, slot);
    if (nc > 0) {
      for (int32_t j = 1; j <= nc; ++j) {
        const int32_t c = component(rec, j);
        if (c <= kBuiltInLineTypes) continue;
        const int32_t mapped = map_entry(READWRT.line_type_map, kMapLineTypes, c);
        if (mapped < 1)
          ctrace_printf("line types: component %d of line type %d has no slot; drawn continuous\n", c, slot);
        component(rec, j) = mapped;
      }
      PUT_LINTYP_DEFINITION(slot);
    } else if (rec.complex() != 0) {
      const int32_t ne = elements_of(rec, slot);
      for (int32_t j = 1; j <= ne; ++j)
        if (rec.font(j) > 0) rec.font(j) = drawing_font(rec.font(j), slot);
      PUT_LINTYP_DEFINITION(slot);
    }
  }
  XJLTYP.cached = -99;
}

}  // namespace

void STORE_LINTYPS(int32_t& nall, int32_t& /*nused*/) { store_line_types(kDrawingStream, nall); }
void STORE_LINE_TYPES_DF3(int32_t& /*nall*/, int32_t& nused) { store_line_types(kBlockStream, nused); }
void READ_LINTYPS(int32_t& n) { read_line_types(kDrawingStream, n); }
void READ_LINE_TYPES_DF3(int32_t& n) { read_line_types(kBlockStream, n); }
void UPDATE_LINTYP_FONTS(int32_t& n) { update_line_type_fonts(n); }
void UPD_LINTYP_FONTS_DF3(int32_t& n) { update_line_type_fonts(n); }
