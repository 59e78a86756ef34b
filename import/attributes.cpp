// Attributes of imported block references.
#include "import/attributes.h"

#include "database/attributes.h"
#include "database/delete_restore.h"
#include "database/engine_bridges.h"
#include "database/entity_ids.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dwgread/attributes.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/upcalls.h"

namespace {

// The empty-block mode under which the reference of an empty block stays
// when it carries attributes.
constexpr int32_t kKeepWithAttributes = 1;

}  // namespace

// Reads attributes until the reader leaves more at something other than 1. symbol is the reference
// they belong to, and ierr is 0 on both ways out.
void READ_NGAS(int32_t& symbol, int32_t& ierr) {
  ierr = 0;
  // With both switches off the empty-block step at the end is not reached either.
  if (DXF.attrib_ngas == 0 && DXF.attrib_text_mode == 0) return;
  int32_t more = 1, empty = 0;
  while (more == 1) {
    dxfin_read_attribs(more, empty, ierr);
    // continue tests more again, so a failed attribute is passed over without being stored or
    // drawn.
    if (ierr != 0) continue;
    double point[3];
    int32_t flags = 0, layer = 0, pen = 0, zero = 0, weight = 0;
    dxfin_get_nga_props(point, flags, layer, pen, zero, weight);
    SLINLA(layer);
    FixedText<256> value;
    int32_t len = 0;
    GETDXF_ATTRIB_VALUE(value, len);
    // An empty value is stored as one blank; one_blank below then keeps it from becoming a text.
    if (len <= 0) {
      value.ref().fill_blank();
      len = 1;
    }
    if (DXF.attrib_ngas != 0) {
      bool fresh = false;
      // The key is taken even when the attribute is not attached, as inside a model-space block,
      // so the name is registered all the same.
      const int32_t key = take_attribute_key(fresh);
      int32_t kind = kSymbol, k = key;
      if (key != 0 && !in_model_space_block()) PUTNGA(kind, symbol, k, value, len);
    }
    const bool one_blank = len == 1 && value.view()[0] == ' ';
    const bool markup = markup_layer_index() > 0 && layer == markup_layer_index();
    // Bit 1 of flags marks an invisible attribute.
    if (DXF.attrib_text_mode > 0 && (flags & 1) == 0 && !markup && !one_blank) {
      // The text belongs to the reference.
      DXF.last_kind = kSymbol;
      DXF.last_entity = symbol;
      int32_t text = 0, status = 0;
      DXFIN_SYMBOL(text, status);
    }
  }
  // Runs after the loop because ELEM_HAS_NGAS must see the attributes just stored.
  DELETE_EMPTY_BLOCK(symbol, empty);
  // An attribute the reader dropped (2) or could not stage (1) is skipped;
  // neither ends the read.
  ierr = 0;
}

void DELETE_EMPTY_BLOCK(int32_t& symbol, int32_t& empty) {
  if (empty == 0) return;
  if (empty_block_insert_mode() == kKeepWithAttributes) {
    int32_t kind = kSymbol, has = 0;
    ELEM_HAS_NGAS(kind, symbol, has);
    if (has == 1) return;
  }
  int32_t for_good = 2;
  XJDSY1(symbol, for_good);
}

void ELEM_HAS_NGAS(int32_t& kind, int32_t& n, int32_t& result) {
  result = 0;
  // kind indexes XJLPTX.base, so it is checked before use; n is not.
  if (kind < 1 || kind > kNgaKinds) return;
  int32_t cell = XJLPTX.base[kind - 1] + n, key = 0, is_int = 0, value = 0, aux = 0, next = 0;
  LGTLNG(cell, key, is_int, value, aux, next);
  // The entity's own cell heads its chain, so a nonzero next link means at least one attribute.
  result = next != 0 ? 1 : 0;
}
