// The import's state: its reset at every read pass, the stores the reader
// reports through, the paper-space copies of layers, the layer-state file
// written after a read, and the drawing's block-file folder and layout name
// for the Windows layer.
#include "import/dxf_state.h"

#include <cstring>
#include <string>

#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "database/work_folder_names.h"
#include "dwgread/item_stream.h"
#include "dwgread/upcalls.h"
#include "geometry/point_transforms.h"
#include "import/extra_data.h"
#include "import/blocks.h"
#include "import/upcalls.h"
#include "runtime/engine_trace.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"

DxfBlock DXF;
DxfXrefsBlock DXFXREFS;

TextRef name_to_read() { return XJFNAM.dwg != 0 ? XJFNAM.dwg_name.ref() : XJFNAM.dxf_name.ref(); }

void DXFIN_INIT_VARS() {
  DXF.block_file.ref().fill_blank();
  DXF.version_number = 0;
  DXF.layout_count = 0;
  DXF.viewport_count = 0;
  std::memset(DXF.viewport_subdrawings, 0, sizeof DXF.viewport_subdrawings);
  std::memset(DXF.frozen_sets, 0, sizeof DXF.frozen_sets);
  DXF.pspace_status = 0;
  DXF.insert_scale_switch = 0;
  DXF.active_view_present = 0;
  DXFXREFS.translating = 0;
  DXFXREFS.translated = 0;
  DXFXREFS.waiting = 0;
  DXFXREFS.need_translation = 0;
  DXF.converter_origin = 0;
  // The page and dimension-extension keys are found again in each read.
  extra_data_state.page_key = 0;
  DXF.dim_keys[0] = 0;
  if (DXF.merge == 0) reset_session_display_flags();
}

// ---- Stores for the reader ----

void SET_FROZEN_STATUS(int32_t& flag) { DXF.translate_frozen = flag; }
void SET_PSPACE_STATUS(int32_t& flag) { DXF.pspace_status = flag; }
void FLAG_IN_ENTITIES_SECTION() { DXF.entities_section = 1; }
void FLAG_XREFS_NEED_TRANS(int32_t& entry) {
  DXFXREFS.need_translation = 1;
  DXFXREFS.cache_number = entry;
}
void FLAG_NO_XREFS_NEED_TRANS() { DXFXREFS.need_translation = 0; }

void SET_CUR_PAGES_FROM_DWG(int32_t& pages, int32_t& page) {
  if (DXF.merge != 0) return;
  DXF.pages = pages;
  DXF.page = page;
}

int32_t IGET_CUR_PAGE_FROM_DWG() { return DXF.page; }

void SET_PAGES_FROM_ORIG() {
  int32_t page = 0, layouts = 0;
  DXF.pages = INQ_CUR_DRWG_PAGES(page, layouts);
  DXF.page = page;
}

void BACK_TO_GLOBAL_AXES(int32_t& code) {
  double zero[6] = {0, 0, 0, 0, 0, 0};
  SETLAX(zero[0], zero[1], zero[2], zero[3], zero[4], zero[5], code);
}

// ---- What the database and the native files ask of the import ----

int32_t dxf_running_flag() { return DXF.reading; }
int32_t import_in_dxf_switch() { return DXF.reading; }
int32_t import_paper_space_mode() { return DXF.paper_space_mode; }
int32_t import_reading_entities() { return DXF.entities_section; }

// ---- Layers ----

int32_t DXFIN_UNPACK_PS_UNFROZEN(int32_t& layer) {
  // "P_S_" takes the place of the first word of the name; the name moves one
  // word on and so keeps its first 52 characters.
  FixedText<kLayerNameLength> name, copy;
  GET_LAYER_NAME(layer, name);
  copy.assign("P_S_" + std::string(name.view().substr(0, kLayerNameLength - 4)));
  int32_t idx = IDX_LAYER(copy);
  if (idx > 0) return idx;
  RESTORE_LAYER_STATE(layer);
  int32_t state = 1;
  GET_LAYER_STATE(layer, state);
  int32_t bits = state & (kLayerShown | 8);
  int32_t off = 0;
  IACT_LAYER(layer, off);
  int32_t mode = 0, made = 0;
  CHK_LAY_NAM(copy, mode, made);
  int32_t keep = -1;
  ADD_CHANGE_LAYER(idx, copy, keep, keep, keep, bits, keep);
  if (idx > 0) STORE_LAYER_STATE(idx);
  IACT_LAYER(layer, off);
  return idx;
}

int32_t NUM_TURNED_OFF_LAYERS() {
  int32_t count = 0;
  for (int32_t i = 1; i <= last_mapped_layer(); ++i) {
    const int32_t* state = XJLAY0.state_entry(i);
    if (state != nullptr && (*state & kLayerShown) == 0) ++count;
  }
  return count;
}

void WRITE_TURNED_OFF_LAYERS() {
  for (int32_t i = 1; i <= last_mapped_layer(); ++i) {
    const int32_t* state = XJLAY0.state_entry(i);
    if (state == nullptr || (*state & kLayerShown) != 0) continue;
    FixedText<kLayerNameLength> name;
    GET_LAYER_NAME(i, name);
    int32_t slot = 1;
    ASSIGN_C_STRING(slot, name);
    write_layer_state_name();
  }
}

void CREATE_LAYER_STATES() {
  if (DXFXREFS.translating != 0) return;
  int32_t n = 0, cur = 0;
  SORT_LAYER_NAMES(n, cur);
  free_layer_flag_sets();
  GET_ICUR_DF3PATH();
  write_layer_states_file();
}

int32_t ILAYMA1(int32_t& n) { return n >= 1 && n <= kImportLayerMap ? DXF.layer_map[n - 1] : 0; }

int32_t IDX_LAY() {
  FixedText<kLayerNameLength> name;
  int32_t slot = 1, size = kLayerNameLength;
  RETRIEVE_C_STRING(slot, name, size);
  return IDX_LAYER(name);
}

// ---- Folder and layout name for the Windows layer ----

void GET_ICUR_DF3PATH() {
  char value[64] = {};
  const std::string key = std::to_string(IDX_CUR_HIST());
  if (!user_ini_path().empty()) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("SubHist");
    ini_get_string(key.c_str(), "x", value, 21);
  } else {
    std::strcpy(value, "x");
  }
  if (std::strcmp(value, "x") == 0) {
    FixedText<16> line("ERROR STR20 == x");
    WRT_S(line);
    return;
  }
  // The drawing's block-file folder, relative to the work folder as the read
  // that made it keeps it.
  const std::string relative = std::string(value) + "/";
  DXFDEFS.folder.assign(relative);
  DXFDEFS.folder_length = int32_t(relative.size());
  FixedText<256> folder(value);
  ADDWFD0(folder);
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, folder);
}

int32_t IGET_LAYOUT_NAME() {
  const int32_t flags = current_session_display_flags();
  if (flags != 0 && drawing_layout_count(IDX_CUR_HIST()) > 1) return 0;
  put_cstring(1, (flags & 2) != 0 ? "Layout1" : "Model");  // value 2: paper space is shown
  return 1;
}

void last_built_entity(int32_t& number, int32_t& kind) {
  number = DXF.last_entity;
  kind = DXF.last_kind;
}
