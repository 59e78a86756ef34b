// The item loop of a read: the reader's stream of items (block definitions
// first, then the drawing's entities) handed to the builder of each item
// code, with the abort poll and the line-state clean-up before each item.
#include "dwgread/entity_walk.h"
#include "dwgread/item_stream.h"
#include "dwgread/upcalls.h"
#include "graphics/device_open.h"
#include "graphics/input_events.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/item_source.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/message_box.h"
#include "text/line_state.h"

namespace {

ItemSource source = {next_block_definition, dxfin_next_item};

constexpr int32_t kAborted = -7;
constexpr int32_t kItemPenByLayer = 4022, kItemPenByBlock = 4023;

void translation_error() {
  int32_t id = 1218;
  CBELLZ_DXF(id);
}

// Hands the current item to its builder; the builder's status.
int32_t build_item(int32_t item) {
  int32_t status = 0;
  switch (item) {
    case ITYPE_POINT: {
      int32_t lookback = 0;
      DXFIN_POINT(DXF.item[1], status, lookback);
      break;
    }
    case ITYPE_LINE: DXFIN_LINE(status); break;
    case ITYPE_SYMBOL:
    case ITYPE_ATTDEF:
    case ITYPE_RTEXT: DXFIN_SYMBOL(DXF.item[2], status); break;
    case ITYPE_CIRCLE:
    case ITYPE_ARC:
    case ITYPE_ELLIPSE:
    case ITYPE_POLYLINE_ARC: DXFIN_CIRCLE(item, status); break;
    case ITYPE_3DFACE:
    case ITYPE_POLYGON_MESH:
    case ITYPE_POLYFACE_MESH:
    case ITYPE_SOLID:
    case ITYPE_TRACE: DXFIN_PLANES(item, status); break;
    case ITYPE_2DPOLYLINE:
    case ITYPE_3DPOLYLINE: {
      int32_t kind = 6;
      DXFIN_CURVE(kind, status);
      break;
    }
    case ITYPE_INSERT: DXFIN_INSERT(DXF.item[0], status); break;
    case ITYPE_BLOCK: DXFIN_BLOCK_START(DXF.item[0], status); break;
    case ITYPE_ENDBLK: DXFIN_BLOCK_END(status); break;
    case ITYPE_BSPLINE_CURVE: {
      int32_t kind = 34;
      PROCESS_BSPLINE(kind, status);
      break;
    }
    case ITYPE_LWPOLYLINE:
    case ITYPE_MLINE:
    case ITYPE_SPLINE: {
      int32_t kind = item == ITYPE_SPLINE ? 34 : 6, spline = item == ITYPE_SPLINE ? 1 : 0;
      PROCESS_LWPOLYLINE(kind, spline, status);
      break;
    }
    case ITYPE_HATCH: {
      int32_t mode = 1, flag = 0;
      DXFIN_HATCH(mode, flag, status);
      break;
    }
    case ITYPE_LEADER: DXFIN_LEADER(status); break;
    case ITYPE_VIEWPORT: DXFIN_VIEWPORT(status); break;
    case ITYPE_MTEXT: DXFIN_MTEXT(status); break;
    case ITYPE_THICK_BSPLINE: PROCESS_THICK_BSPLINE(status); break;
    case ITYPE_DIMENSION_BLOCK: DXFIN_DIMENSION_BLOCK(DXF.item[0], status); break;
    case ITYPE_XREF_TRANSLATED_TO_SUBD: DXFIN_INSERT_XREF(DXF.item[0], status); break;
    case ITYPE_XREF:
    default: break;  // nothing to build (the reader builds tolerances itself)
  }
  return status;
}

}  // namespace

ItemSource set_item_source(ItemSource replacement) {
  const ItemSource previous = source;
  source = replacement;
  return previous;
}

void INIT_LINTYP() {
  int32_t& pen = XJCML.pen_requested;
  if ((pen < 0 || pen > 63) && pen != kItemPenByLayer && pen != kItemPenByBlock) pen = 0;
  if (XJCML.ltype_requested < 0) XJCML.ltype_requested = 0;
  if (XJCML.thick_requested < 0) XJCML.thick_requested = 0;
}

int32_t IUSER_ABORT_DXFIN() {
  if (++DXF.abort_poll <= 100) return 0;
  DXF.abort_poll = 0;
  int32_t code = 0;
  poll_event(code);
  if (code < 3 || code > 19) return 0;
  // Whatever the answer, the next poll of this read comes a million items on.
  DXF.abort_poll = -999999;
  int32_t question = 1225, second_default = 1;
  const int32_t answer = ask_yes_no_cancel(question, second_default);
  flush_buttons();
  if (answer != kIdYes) return 0;
  int32_t id = 1226;
  C_PRNTZ(id);
  DXF.aborted = 1;
  return 1;
}

void DXFIN_ADD_ENTITY(int32_t& error) {
  for (;;) {
    // The reader's own builder calls (a hatch's arc edges) set the item code
    // of what they build: the item read is taken only when the reader returns.
    int32_t item = 0;
    source.next_item(item, DXF.item[0], error);
    DXF.itype = item;
    if (DXF.itype == ITYPE_ACIS_TO_EXPLODE) {
      error = ITYPE_ACIS_TO_EXPLODE;
      return;
    }
    if (IUSER_ABORT_DXFIN() == 1) {
      error = kAborted;
      return;
    }
    if (error == 0) break;
    if (DXF.itype == ITYPE_EOF) {
      int32_t id = 1222;
      CBELLZ_DXF(id);
      return;
    }
    if (DXF.itype == ITYPE_BLOCK) {
      translation_error();
      return;
    }
    // Any other item the reader could not read is skipped.
  }
  if (DXF.itype == ITYPE_ENDSEC || DXF.itype == ITYPE_EOF) return;
  INIT_LINTYP();
  error = build_item(DXF.itype);
  if (error != 0) translation_error();
}

void DXFIN_READ_BLOCKS(int32_t& error) {
  int32_t id = 2435;
  C_PRNTZ(id);
  int32_t status = 0;
  source.first_block(status);
  if (status == -1) {
    error = 0;
    return;
  }
  DXF.in_block = 0;
  error = 0;
  do {
    DXFIN_ADD_ENTITY(error);
  } while (error == 0 && DXF.itype != ITYPE_EOF && DXF.itype != ITYPE_ENDSEC);
  // The block-file channel is closed at the end, whatever the outcome.
  if ((DXF.itype == ITYPE_ENDSEC && error == 0) || error == ITYPE_ACIS_TO_EXPLODE) {
    engine_channel_close(13, false);
    return;
  }
  if (error != kAborted) translation_error();
  error = -1;
  engine_channel_close(13, false);
}
