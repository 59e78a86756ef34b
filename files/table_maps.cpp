#include "files/table_maps.h"

#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "files/upcalls.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"
#include "text/packed_words.h"

ReadWrtBlock READWRT;
UwriteComBlock UWRITE_COM;

namespace {
constexpr int32_t kPenByBlock = 4023;
constexpr int32_t kPenByLayer = 4022;
constexpr int32_t kThicknessByBlock = 31;
constexpr int32_t kThicknessByLayer = 30;
}  // namespace

int32_t map_entry(const int32_t* map, int32_t size, int32_t i) { return i >= 1 && i <= size ? map[i - 1] : 0; }

void set_map_entry(int32_t* map, int32_t size, int32_t i, int32_t value) {
  if (i >= 1 && i <= size) map[i - 1] = value;
}

int32_t file_attribute_word(int32_t word) {
  int32_t line_type = IGET_LTYPE(word);
  if (line_type > kBuiltInLineTypes) {
    int32_t mapped = map_entry(READWRT.line_type_map, kMapLineTypes, line_type);
    PUT_LTYPE(word, mapped);
  }
  int32_t layer = IGETLAY(word);
  int32_t mapped_layer = map_entry(READWRT.layer_map, kMapLayers, layer);
  PUTLAY(word, mapped_layer);
  return word;
}

void REPACK_NSTLAY(int32_t& pen, int32_t& attribute, int32_t& kind) {
  if (XJBLCK.ref_drawing != 0) {
    int32_t p = 0, t = 0;
    PENTH_UPK(pen, p, t);
    const bool dxf = IQ_FLAG_READING_DXF() != 0;
    // By block takes the reference's own pen and thickness (by layer
    // already resolved to its layer's), as the reference drawing noted them;
    // the current pen is a palette entry that the reference's set-up has
    // reset, and the current thickness is that of whatever was drawn last
    // (a new block's set-up resolves the reference's by-layer thickness on
    // layer 1, not on the reference's layer).
    if (p == kPenByBlock)
      p = XJCML.block_pen;
    else if (p == kPenByLayer && dxf)
      p = XJCML.layer_pen_override;
    if (t == kThicknessByBlock)
      t = XJCML.block_thick;
    else if (t == kThicknessByLayer && dxf)
      t = XJCML.layer_thick_override;
    PENTH_PCK(pen, p, t);
  }
  int32_t layer = 0, line_type = 0, direction = 0, opacity = 0;
  BREAK_LAYXXX2(attribute, layer, line_type, direction, opacity);
  if (kind <= 1 && line_type > kBuiltInLineTypes) {
    int32_t slot = map_entry(READWRT.line_type_map, kMapLineTypes, line_type);
    if (slot < 1) {
      ctrace_printf("REPACK_NSTLAY: line type %d of the file has no slot; drawn continuous\n", line_type);
      slot = kContinuousLineType;
    }
    line_type = slot;
  }
  if (layer > 0) {
    int32_t mapped = map_entry(UWRITE_COM.layer_map, kMapLayers, layer);
    if (mapped < 1) {
      ctrace_printf("REPACK_NSTLAY: layer %d is not in the file's layer section\n", layer);
      mapped = 1;
    }
    layer = mapped;
  }
  PACK_LAYXXX(attribute, layer, line_type, opacity);
  PUT_DIRECTION(attribute, direction);
  if (kind == 1 || import_layer_mode() == 2) SLINLA(layer);
}
