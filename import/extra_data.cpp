// Extended data, attributes read ahead and page tags of imported entities.
// Extended data of the viewer's own applications arrives from the reader as
// key/value items; each becomes an attribute of the entity, except the few
// keys that steer the builders (wipe-out, hatch scale, symbol flags).
#include "import/extra_data.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include <strings.h>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/engine_bridges.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "dwgread/attributes.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/import_steps.h"
#include "import/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

ExtraDataState extra_data_state;
XdataPlaneMarks xdata_plane_marks;

namespace {

// Polygon fills run from 1 to 49.
constexpr int32_t kLastPolygonFillCode = 49;

// The hidden point that holds the attributes read ahead lies where no
// drawing reaches.
constexpr double kDummyX = -7779000.0, kDummyY = -1e19;

// The name that the reader left in string slot 5, as the name table holds it.
FixedText<kNgaNameSize> slot_name() {
  FixedText<kNgaNameSize> name;
  name.ref().sub(1, kNgaNameSize - 1).assign(get_cstring(5));
  return name;
}

bool begins_with(const FixedText<kNgaNameSize>& name, std::string_view word) {
  return name.view().substr(0, word.size()) == word;
}

// Whether the entity's attribute under the key holds a number rather than
// a text (its chain walked as the attribute store links it).
bool stored_is_integer(int32_t kind, int32_t n, int32_t key) {
  int32_t cell = XJLPTX.base[kind - 1] + n;
  for (int32_t steps = 0; steps <= kNgaMaxListedKeys; ++steps) {
    int32_t cell_key = 0, is_int = 0, value = 0, aux = 0, next = 0;
    LGTLNG(cell, cell_key, is_int, value, aux, next);
    if (next == 0) return false;
    if (cell_key == key) return is_int == 1;
    cell = next;
  }
  return false;
}

bool is_measurement_link_name(const FixedText<kNgaNameSize>& name) {
  const std::string text = name.str();
  for (const char* link : {"M_LENG", "M_LABEL", "M_AREA", "M_BOUNDARY"})
    if (strcasecmp(text.c_str(), link) == 0) return true;
  return false;
}

// The attribute value staged by the reader; an empty one is one blank.
void take_value(FixedText<256>& value, int32_t& len) {
  len = 0;
  GETDXF_ATTRIB_VALUE(value, len);
  if (len <= 0) {
    value.ref().fill_blank();
    len = 1;
  }
}

// A whole number read from the start of a value (blanks first allowed).
bool value_number(const FixedText<256>& value, int32_t len, int32_t& number) {
  return parse_decimal(std::string(value.view().substr(0, size_t(len))), number);
}

// The hidden point still stands (a block end drops what was added inside
// the block, and its number may then belong to another point).
bool dummy_point_stands() {
  int32_t p = DXF.nga_point;
  if (p <= 0 || p > XJCONT.highest[kPoint - 1]) return false;
  double xyz[3];
  GETXYZ(p, xyz);
  return xyz[0] == kDummyX && xyz[1] == kDummyY;
}

// A text item of the extended data, unless it steers a builder instead.
void attach_text_item(int32_t kind, int32_t n, int32_t key, int32_t& flags_value) {
  FixedText<256> value;
  int32_t len = 0;
  take_value(value, len);
  const FixedText<kNgaNameSize> name = slot_name();
  XdataPlaneMarks& marks = xdata_plane_marks;
  if (kind == kPlane && begins_with(name, "WIPEOUT")) {
    marks.wipeout = len == 1 && value.view()[0] == '2' ? 2 : 1;
    return;
  }
  // The polygon fill of an area the edit file could not give by its entity
  // (a highlight written as a SOLID).
  if (kind == kPlane && name.view() == FixedText<kNgaNameSize>("FILL").view()) {
    int32_t number = 0;
    if (value_number(value, len, number) && number >= 2 && number <= kLastPolygonFillCode) marks.fill = number;
    else ctrace_printf("READ_XDATA: fill %s is no polygon fill; dropped\n", std::string(value.view().substr(0, size_t(len))).c_str());
    return;
  }
  if (kind == kPlane && begins_with(name, "M_HATSCA")) {
    marks.hatch_scale_set = 1;
    // An empty value, or one that is no number, keeps the scale at 1.
    const std::string text(value.view().substr(0, size_t(len)));
    char* end = nullptr;
    const double scale = std::strtod(text.c_str(), &end);
    marks.hatch_scale = end != text.c_str() ? scale : 1.0;
    return;
  }
  const int32_t page_key = extra_data_state.page_key;
  const bool page = page_key != 0 && key == page_key;
  const bool flags = kind == kSymbol && name.view() == FixedText<kNgaNameSize>("FLAGS").view();
  // A reference's kind word (mark-up reference, framed text, background),
  // kept with the mark it got from its layer.
  if (kind == kSymbol && name.view() == FixedText<kNgaNameSize>("KIND").view()) {
    int32_t number = 0;
    if (!value_number(value, len, number)) {
      ctrace_printf("READ_XDATA: value of KIND is no number; dropped\n");
      return;
    }
    int32_t symbol = n;
    GSTSTR(symbol);
    SymbolRecord& r = XJTEXT.rec;
    // A text's kind word is its slant: only a reference takes the value.
    if (r.word(symbol_word::kCode) != kCodeInsert) return;
    r.word(symbol_word::kKindWord) = number | (r.word(symbol_word::kKindWord) & kMarkupReferenceMark);
    PSTSTR(symbol);
    return;
  }
  // The links of a measurement are entity numbers, written as texts like
  // every attribute; kept as texts they would not be found by the link
  // repair after the read, which compares numbers.
  const bool link = is_measurement_link_name(name);
  if (page || link || flags) {
    int32_t number = 0;
    if (!value_number(value, len, number)) {
      // A value that is no number is dropped, not passed on as an error
      // that would end the read.
      ctrace_printf("READ_XDATA: value of %s is no number; dropped\n", name.str().c_str());
      return;
    }
    if (page || (link && !in_model_space_block())) IPUTNGA(kind, n, key, number);
    else flags_value = number;
    return;
  }
  if (!in_model_space_block()) PUTNGA(kind, n, key, value, len);
}

}  // namespace

bool in_model_space_block() { return DXF.in_block != 0 && DXFDEFS.paper_space == 0; }

int32_t attribute_key(int32_t number, std::string_view name, bool& fresh) {
  FixedText<kNgaNameSize> field;
  field.ref().sub(1, kNgaNameSize - 1).assign(name);
  const int32_t highest = XJLPTX.name_count;
  fresh = false;
  // The reader numbers its names in the order of the drawing's table; where
  // the table holds another name at that number (the drawing added one of its
  // own during the read), the name keeps its own key.
  const bool other_name_there = number >= 1 && number <= std::min(highest, kNgaNameCount) &&
                                !XJNGNM.name(number).str().empty() &&
                                strncasecmp(XJNGNM.name(number).data(), field.view().data(), kNgaNameSize) != 0;
  int32_t key = number;
  if (other_name_there || number > kNgaNameCount) {
    key = attribute_name_key(field.view());
  } else if (number >= 1) {
    XJNGNM.name(number).assign(field.view());
    XJLPTX.name_count = std::max(highest, number);
  }
  if (key <= 0 && number > 0)
    ctrace_printf("attribute key %d (%s) past the %d names the drawing holds; value dropped\n", number,
                  std::string(name).c_str(), kNgaNameCount);
  if (key <= 0) return 0;
  fresh = key > highest;
  return key;
}

int32_t take_attribute_key(bool& fresh) {
  int32_t number = 0, zero = 0, title_case = 0;
  read_entity_ngas(number, zero, title_case);
  return attribute_key(number, get_cstring(5), fresh);
}

void READ_XDATA(int32_t& flags, int32_t& kind, int32_t& n, int32_t& ierr, int32_t& value, int32_t& hyperlink) {
  ierr = 0;
  value = 0;
  hyperlink = 0;
  if ((flags & 1) == 0 || DXF.attrib_ngas == 0) return;
  ExtraDataState& s = extra_data_state;
  xdata_plane_marks = XdataPlaneMarks{};
  int32_t restart = 1, more = 1;
  while (more >= 1) {
    int32_t is_integer = 0, number = 0, link = 0;
    dxfin_read_xdata(more, is_integer, number, restart, link, ierr);
    if (link != 0) hyperlink = 1;
    if (ierr != 0) continue;
    bool fresh = false;
    int32_t key = take_attribute_key(fresh);
    if (key == 0) continue;
    if (fresh) {
      const FixedText<kNgaNameSize> name = slot_name();
      if (s.page_key == 0 && begins_with(name, "V_PAGE")) s.page_key = key;
      if (DXF.dim_keys[0] == 0 && begins_with(name, "EX DIM")) DXF.dim_keys[0] = key;
    }
    if (is_integer != 0) IPUTNGA(kind, n, key, number);
    else attach_text_item(kind, n, key, value);
  }
  // The reader's end mark (1) and its skipped items (2) end nothing.
  ierr = 0;
}

void READ_EXT_NGAS_TO_TEMP() {
  int32_t one = 1, ierr = 0;
  if (!dummy_point_stands()) {
    DXF.nga_point = 0;
    int32_t p = 0;
    PTSINC(ierr, p);
    if (ierr != 0) return;
    double xyz[3] = {kDummyX, kDummyY, 0};
    PUTXYZ(p, xyz);
    DXF.nga_point = p;
  }
  DELETE_NGAS(one, DXF.nga_point);
  int32_t value = 0, hyperlink = 0;
  READ_XDATA(one, one, DXF.nga_point, ierr, value, hyperlink);
  extra_data_state.stored_hyperlink = hyperlink;
}

void ATTACH_STORED_NGAS(int32_t& kind, int32_t& n, int32_t& ierr) {
  ierr = 0;
  if (!dummy_point_stands()) return;
  int32_t point = kPoint, keys[kNgaMaxListedKeys], count = 0;
  INQNGT(point, DXF.nga_point, keys, count);
  count = std::min(count, kNgaMaxListedKeys);
  for (int32_t i = 0; i < count; ++i) {
    // A number (a page or a measurement link) stays a number.
    if (stored_is_integer(point, DXF.nga_point, keys[i])) {
      int32_t any = 0, notfound = 0;
      int32_t number = IGETNGA(point, DXF.nga_point, keys[i], any, notfound);
      if (notfound == 0) IPUTNGA(kind, n, keys[i], number);
      continue;
    }
    FixedText<256> value;
    int32_t len = 0;
    GETNGA(point, DXF.nga_point, keys[i], value, len);
    if (len > 0) PUTNGA(kind, n, keys[i], value, len);
  }
  if (extra_data_state.stored_hyperlink == 1) STORE_HYPER_ENT(kind, n);
  // A block's file would keep the hidden point, far outside the drawing.
  if (DXF.in_block != 0) DEL_DUMMY_NGA_PT();
}

void DEL_DUMMY_NGA_PT() {
  if (dummy_point_stands()) LPTDEL(DXF.nga_point);
  DXF.nga_point = 0;
}

void APPEND_V_PAGE(int32_t& kind, int32_t& n) {
  if (DXF.merge == 0 || DXF.pages <= 1 || DXF.entities_section == 0) return;
  ExtraDataState& s = extra_data_state;
  if (s.page_key == 0) {
    bool fresh = false;
    s.page_key = attribute_key(get_page_tag(), "V_PAGE", fresh);
    if (s.page_key == 0) return;
  }
  // A page of this document that the entity's extended data gave (the
  // document's own mark-ups exported and imported again) is kept; any other
  // entity goes to the page shown.
  int32_t any = 0, notfound = 0;
  const int32_t given = IGETNGA(kind, n, s.page_key, any, notfound);
  if (notfound == 0 && given >= 1 && given <= DXF.pages) return;
  IPUTNGA(kind, n, s.page_key, DXF.page);
}

void FLAG_RESET_QA_ATTRIBS() { set_qa_attribute_reset_flag(); }

int32_t import_met_extra_data_point() { return extra_data_state.extra_data_point; }

void attach_symbol_extra_data(int32_t& flags, int32_t& n) {
  int32_t kind = kSymbol, ierr = 0, value = 0, hyperlink = 0;
  READ_XDATA(flags, kind, n, ierr, value, hyperlink);
  if (hyperlink != 0) STORE_HYPER_ENT(kind, n);
}

void attach_extra_data(int32_t flags, int32_t kind, int32_t n) {
  int32_t ierr = 0, value = 0, hyperlink = 0;
  READ_XDATA(flags, kind, n, ierr, value, hyperlink);
  if (hyperlink != 0) STORE_HYPER_ENT(kind, n);
  APPEND_V_PAGE(kind, n);
}
