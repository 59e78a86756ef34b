// The document-kind flags and the questions asked about them.
#include "documents/document_kinds.h"

#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "display/upcalls.h"
#include "documents/session_list.h"
#include "documents/frame_queries.h"
#include "documents/layouts_pages.h"
#include "documents/upcalls.h"
#include "files/drawing_stream.h"
#include "geometry/view_matrices.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

DocumentState document_state;

void INIT_VIEWER_VARS() {
  XJVWHD.one_to_one_zoom = 0;
  reset_find_text_search();
}

void CLR_VIEWER_VARS() {
  reset_find_text_search();
  document_state.model_space_layer = 0;
  document_state.imported_layout = 0;
  XJVWHD.raster_document = 0;
  XJVWHD.pdf_document = 0;
  raster_symbol_state.pdf_document = 0;
  XJVWHD.plot_file = 0;
  XJVWHD.shapefile_type = 0;
  XJVWHD.dwf_file = 0;
  XJVWHD.point_file = 0;
  XJVWHD.dwg_version = 0;
  SET_PSPACE_BUTTON_STATE();
}

// Each redraw asks for the model-space layer until the drawing has one; its
// index then stays until the drawing is cleared.
void GET_MSPACE_LAYER() {
  if (document_state.model_space_layer != 0) return;
  FixedText<kLayerNameLength> name("_MODEL_SPACE");
  document_state.model_space_layer = IDX_LAYER(name);
}

// A cleared drawing was placed by no world file, has no layer state chosen
// in the Layers dialog, and its first text touch-up offers again to explode
// the blocks (the offer's answer is kept with the drawing).
void reset_document_session_values() {
  XJVWHD.world_file = 0;
  XJVWHD.explode_blocks = 1;
  LAYDLG.chosen = -1;
}

void FLAG_AS_BITMAP(int32_t& flag) {
  if (flag != 1) return;
  XJVWHD.raster_document = 1;
  // The image changes the palette: the mark-up, dimension and QA pens are
  // given to the engine again.
  refresh_markup_pens();
}

int32_t INQ_HAS_BASE_BITMAP() { return XJVWHD.raster_document != 0 ? 1 : 0; }
int32_t IS_PLOT_FILE() { return XJVWHD.plot_file != 0 ? 1 : 0; }
int32_t IHAS_WORLD_FILE() { return XJVWHD.world_file != 0 ? 1 : 0; }
int32_t INQ_HAS_MARKUP_LAYERS() { return XJVWHD.markup_layers != 0 ? 1 : 0; }

int32_t IS_RASTER_DOCUMENT() { return INQ_HAS_BASE_BITMAP() != 0 || INQ_HAS_BASE_PDF() != 0 ? 1 : 0; }
int32_t IS_LIGHT_RASTER_DOC() { return IS_RASTER_DOCUMENT(); }
int32_t IS_VECTOR_DOCUMENT() { return IS_RASTER_DOCUMENT() != 0 ? 0 : 1; }

int32_t IS_DXFDWG_FILE() {
  if (XJVWHD.shapefile_type >= 1) return 0;
  if (INQ_HAS_BASE_PDF() != 0 || IS_PLOT_FILE() != 0 || INQ_HAS_BASE_BITMAP() != 0) return 0;
  if (XJVWHD.dwf_file != 0 || XJVWHD.point_file != 0) return 0;
  return 1;
}

void SET_WORLD_FILE(int32_t& flag) { XJVWHD.world_file = flag; }

void SET_SHAPEFILE_TYPE(int32_t& flag) {
  XJVWHD.shapefile_type = flag == 1 ? document_state.converter_type : flag == -1 ? -1 : 0;
}
void set_converter_shapefile_type(int32_t type) { document_state.converter_type = type; }

int32_t IS_POINTS_SHAPEFILE() {
  // Shapefile geometry types of points: point 1, multipoint 8, and their Z
  // (11, 18) and M (21, 28) forms.
  switch (XJVWHD.shapefile_type) {
    case 1: case 8: case 11: case 18: case 21: case 28:
      return 1;
    default:
      return 0;
  }
}
int32_t shapefile_type() { return XJVWHD.shapefile_type; }

void FLAG_MOSK() { document_state.shapefile_origin = 1; }

void flag_imported_layout() { document_state.imported_layout = 1; }

int32_t acad_layout_pending() {
  return document_state.imported_layout != 0 && IS_PAPER_SPACE_ON() != 0 ? 1 : 0;
}

int32_t IS_ACAD_LAYOUT() {
  if (document_state.imported_layout == 0 || IS_PAPER_SPACE_ON() == 0) return 0;
  document_state.imported_layout = 0;
  return 1;
}

int32_t inq_cur_hist_shaded() {
  const int32_t position = session_list.hist_current;
  if (position < 1 || position > session_list.hist_count) return 0;
  ini_set_file(user_ini_path().c_str());
  ini_set_section(kSettingsHistSection);
  return (ini_get_int_n(session_list.hist_slot[position], 0) & kEntryShaded) != 0 ? 1 : 0;
}

void INQ_MTRANQ(int32_t& flag) {
  int32_t zero = 0;
  flag = MTRANQ(zero);
}
