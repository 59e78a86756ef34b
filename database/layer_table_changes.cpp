// Adding and changing layers: finding or creating a layer by name, the
// values of a layer, the mark-up layer and the external-reference prefixes.
#include <algorithm>

#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "geometry/char_search.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/text_length.h"

namespace {

constexpr int32_t kMsgLayerTableFull = 1890;

// A record whose name is name (cut or padded to 56 characters), pen and
// properties 0.
LayerRecord work_record(TextRef name) {
  LayerRecord rec;
  rec.name().assign(name.prefix(kLayerNameLength));
  return rec;
}

// The message for a layer the table cannot take: its index would not fit the
// 12-bit layer field of an entity's attribute word.
void refuse_layer(TextRef name) {
  int32_t id = kMsgLayerTableFull;
  int32_t n = kLayerNameLength;
  TextRef shown = name.sub(1, n);
  CERR2(id, shown, n);
}

// The index a new layer takes: the first free slot among 1..count, else
// count + 1 (count grows). Beyond the 12-bit layer field the layer is refused
// with a message and 0 is returned.
int32_t take_new_slot(TextRef name) {
  for (int32_t i = 1; i <= std::min(XJLAY0.layer_count, kLayerSlots); ++i)
    if (XJLAY0.slot_map[i - 1] == 0) {
      XJLAY0.slot_map[i - 1] = i;
      return i;
    }
  if (XJLAY0.layer_count >= kMaxLayerIndex) {
    refuse_layer(name);
    return 0;
  }
  int32_t i = ++XJLAY0.layer_count;
  XJLAY0.slot_map[i - 1] = i;
  return i;
}

}  // namespace

void CHK_LAY_NAM(TextRef name, int32_t& mode, int32_t& new_layer) {
  new_layer = 0;
  LayerRecord rec = work_record(name);
  int32_t length = kLayerNameLength, all = 0;
  int32_t i = ISEARCH_LAYER_NAMES(name, length, all);
  if (i > 0) {
    XJLAY0.current_layer = i;
    read_layer_record(i, rec);
    XJLAY0.area.pen() = rec.pen();
    UNPACK_LAY_PROPS0(rec.props());
    if (mode < 2) XJLAY0.current_name.assign(name.prefix(kLayerNameLength));
  } else {
    i = take_new_slot(name);
    if (i == 0) return;  // refused: the current layer stays
    new_layer = 1;
    XJLAY0.current_layer = i;
    if (mode == 0) {
      XJLAY0.current_name.assign(name.prefix(kLayerNameLength));
      XJLAY0.state = kLayerShown;
      int32_t pen = 0, line_type = 0, thickness = 0;
      current_line_state(pen, line_type, thickness);
      XJLAY0.area.pen() = pen;
      XJLAY0.line_type = line_type + 1;
      XJLAY0.thickness = thickness + 1;
    }
    rec.pen() = XJLAY0.area.pen();
    rec.props() = IPACK_LAY_PROPS();
    write_layer_record(i, rec);
    CHECK_IS_XREF_LAY(name);
  }
  XJLAY0.handled_name.assign(name.prefix(kLayerNameLength));
  if (int32_t* s = XJLAY0.state_entry(XJLAY0.current_layer)) *s = XJLAY0.state;
  CHECK_IF_IS_MARKUP_LAY(XJLAY0.current_layer, name);
}

void CHK_LAY_NAM_FAST0(TextRef name) {
  if (XJLAY0.layer_count >= kMaxLayerIndex) {
    refuse_layer(name);
    return;
  }
  int32_t i = ++XJLAY0.layer_count;
  XJLAY0.current_layer = i;
  XJLAY0.slot_map[i - 1] = i;
  write_layer_record(i, XJLAY0.area);
  if (int32_t* s = XJLAY0.state_entry(i)) *s = XJLAY0.area.props() % 16;
  CHECK_IS_XREF_LAY(name);
  CHECK_IF_IS_MARKUP_LAY(XJLAY0.current_layer, name);
}

void ADD_CHANGE_LAYER(int32_t& idx, TextRef name, int32_t& pen, int32_t& thickness, int32_t& line_type,
                      int32_t& on, int32_t& lock) {
  LayerRecord rec = work_record(name);
  int32_t length = kLayerNameLength, all = 0;
  idx = ISEARCH_LAYER_NAMES(name, length, all);
  if (idx > 0) {
    read_layer_record(idx, rec);
  } else {
    idx = take_new_slot(name);
    if (idx == 0) return;  // the table is full: nothing changes
    rec.pen() = 1;
    rec.props() = kDefaultLayerProps;
    // A new layer's state entry starts from its stored properties.
    if (int32_t* s = XJLAY0.state_entry(idx)) *s = rec.props() % 16;
  }
  int32_t& props = rec.props();
  int32_t* state = XJLAY0.state_entry(idx);
  if (pen >= 0) rec.pen() = std::min(pen, kMaxLayerPen);
  if (line_type >= 0) {
    line_type = std::clamp(line_type, 1, kMaxLayerLineType);
    props = props % 512 + 512 * line_type;
  }
  if (thickness >= 0) {
    thickness = std::clamp(thickness, 1, kMaxLayerThickness);
    props = (props & ~(31 << 4)) + 16 * thickness;
  }
  // The on value may carry further state bits (the importer adds 8, not
  // printed); they are merged in, never added into the thickness field.
  if (on >= 0) {
    props = (props & ~kLayerShown) | (on & 15);
    if (state) *state = (*state & ~kLayerShown) | (on & 15);
  }
  if (lock >= 0) {
    int32_t locked = (lock & 1) * kLayerLocked;
    props = (props & ~kLayerLocked) | locked;
    if (state) *state = (*state & ~(kLayerLocked | kLayerFrozen)) | locked;
  }
  write_layer_record(idx, rec);
}

void XJSLAY() {
  int32_t i = XJLAY0.current_layer;
  if (!XJLAY0.in_table(i)) return;  // no layer to take the line state from
  read_layer_record(i, XJLAY0.area);
  UNPACK_LAY_PROPS0(XJLAY0.area.props());
  if (int32_t* s = XJLAY0.state_entry(i)) *s = XJLAY0.state;
  XJLAY0.area.pen() = std::clamp(XJLAY0.area.pen(), 0, kMaxLayerPen);
  XJLAY0.line_type = std::clamp(XJLAY0.line_type, 1, kMaxLayerLineType);
  XJLAY0.thickness = std::clamp(XJLAY0.thickness, 1, kMaxLayerThickness);
  int32_t pen = XJLAY0.area.pen(), line_type = XJLAY0.line_type - 1, thickness = XJLAY0.thickness - 1;
  set_current_line_state(pen, line_type, thickness);
  PACK_LAY_PROPS();
  write_layer_record(i, XJLAY0.area);
  INIBLK_LAY();
}

void ADD_MARKUP_LAYER(int32_t& idx) {
  FixedText<kLayerNameLength> name("_MARKUP");
  int32_t mode = 1, new_layer = 0;
  CHK_LAY_NAM(name, mode, new_layer);
  markup_layer_exists() = 1;
  markup_layer_index() = XJLAY0.current_layer;
  idx = XJLAY0.current_layer;
  if (new_layer == 1 && markup_page_count() > 1) INIT_PAGENUM_NGA();
  SLAYER(idx);
  if (new_layer == 1) {
    int32_t on = 1;
    IDX_ACTIVATE_LAY(idx, on);
    SET_MARKLAY_BUTTON_STATE(on);
  }
  load_pen_map_markup();
}

void CHECK_IF_IS_MARKUP_LAY(int32_t& idx, TextRef name) {
  int32_t slot = 1;
  TextRef field = name.sub(1, kLayerNameLength);
  ASSIGN_C_STRING(slot, field);
  if (is_markup_layer_name() != 1) return;
  mark_markup_layer(idx);
  markup_layer_index() = idx;
  markup_layer_exists() = 1;
  if (import_reading_entities() == 1 && import_met_extra_data_point() == 1 && markup_page_count() > 1)
    INIT_PAGENUM_NGA();
}

void CHECK_IS_XREF_LAY(TextRef name) {
  if (XJLAY0.xref_prefix_count >= kXrefPrefixSlots) return;
  int32_t n = std::min(name.size(), kLayerNameLength);
  int32_t l = 0;
  STRIP(name, n, l);
  FixedText<1> bar("|");
  int32_t one = 1;
  int32_t at = LINDEX(name, l, bar, one);
  if (at < 2) return;
  int32_t keep = std::min(at - 1, kXrefPrefixLength);
  FixedText<kXrefPrefixLength> prefix(name.prefix(keep));
  for (int32_t k = 0; k < XJLAY0.xref_prefix_count; ++k)
    if (XJLAY0.xref_prefixes[k].view() == prefix.view()) return;
  XJLAY0.xref_prefixes[XJLAY0.xref_prefix_count++] = prefix;
}

void INIT_PAGENUM_NGA() {
  FixedText<32> name("V_PAGE");
  int32_t length = 6;
  XJLAY0.page_number_key = INIT_NGA(name, length);
}

