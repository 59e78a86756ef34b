#pragma once
// The import's state blocks: the state of one DWG/DXF read (DXF), the
// external-reference translation (DXFXREFS) and the file names of the read
// (in XJFNAM), with the small entries through which the reader reports state,
// the layer helpers and the pages recorded from a drawing's mark-up
// information. DXFIN_INIT_VARS resets them at the start of every read pass.
#include <cstdint>

#include "runtime/engine_paths.h"
#include "runtime/fixed_text.h"

inline constexpr int32_t kImportLayouts = 65;     // layouts 0..64
inline constexpr int32_t kImportViewports = 256;  // viewports per layout
inline constexpr int32_t kImportLayerMap = 4096;

// A viewport read from the drawing, kept until the layouts are made after
// the read.
struct ImportViewport {
  double centre[3] = {};       // on the paper
  double width = 0, height = 0;  // on the paper
  double view_centre[2] = {};  // of the model view
  double view_height = 0;
  int32_t number = 0;          // the file's viewport id; 1 the sheet's own viewport
  double direction[3] = {};
  int32_t status = 0;          // 0 off
  double twist = 0;            // radians
  int32_t frozen_set = -1, frozen_count = -1;
  double target[3] = {};
  int32_t layout = 0;          // 0 read in the entities section, else the layout block's number
  int32_t frame = 0;           // 0, or the id of the entity that bounds it
};

struct DxfBlock {
  // The read itself.
  int32_t reading = 0;        // 1 while XJRDXF runs (also the read-or-write flag)
  int32_t running = 0;        // the import-running flag: from the read start to the end of XJRDXF0
  int32_t plot_file_mode = 0; // set by the plot-file import: solids, traces, wide pieces and hatches
                              // become fills without edge lines; every DWG or DXF read clears it
  int32_t read_in_progress = 0;  // tested by the model-space sub-drawing loader
  int32_t merge = 0;          // option 0x2000
  int32_t layer_states = 0;   // option 0x200
  int32_t audit = 0;          // option 0x800
  int32_t edits_only = 0;     // option 0x1000: edits without their drawing (a PDF document)
  int32_t dwf = 0;            // option 0x80
  int32_t markup_edits = 0;   // 2 name given by the caller, else what find_markup_edits said
  int32_t xrefs_done = 0;     // the external references need no (more) translation
  int32_t explode_solids = 0; // second pass of a drawing with 3-D solids
  int32_t file_open = 0;      // the reference scan left the file open for the read
  int32_t layouts_present = 0;
  int32_t rgb_pens_made = 0;
  int32_t xref_folder_counter = 0;
  int32_t version_code = 8;   // the last peeked version code
  int32_t version_number = 0; // version code + 1 (+ 8 after the converter's special result)
  int32_t start_time = 0;     // hundredths of a second
  // Reader start-up values.
  double tolerance = 0.000001;
  int32_t check_all = 0;
  int32_t attrib_ngas = 0;
  int32_t attrib_text_mode = 0;
  int32_t delete_points = 0;
  int32_t zoom_mode = 0;
  int32_t viewports = 1;
  // The item loop.
  int32_t itype = 0;          // item code of the current item
  int32_t item[4] = {};       // the item area: block or reference number first
  int32_t in_block = 0;
  int32_t entities_section = 0;
  int32_t abort_poll = 0;     // calls of the abort poll since the last poll
  int32_t aborted = 0;
  int32_t nga_point = 0;      // hidden point that collects extended-data attributes
  int32_t stored_attribs = 0;
  int32_t last_kind = 0, last_entity = 0;  // the entity the latest builder made or reused
  // Header values.
  double header_scale = 1.0;
  double header_ltscale = 1.0;
  // Reset by DXFIN_INIT_VARS.
  FixedText<256> block_file;  // block-file name of the current block definition
  int32_t layout_count = 0;
  int32_t viewport_count = 0;
  ImportViewport viewports_read[kImportViewports] = {};  // viewport v at index v - 1
  int32_t viewport_subdrawings[kImportLayouts][kImportViewports] = {};
  // Per layout 0..64: the frozen-layer sets met so far (count, then each
  // set's identifier and the viewport sub-drawing number given to it).
  int32_t frozen_sets[kImportLayouts] = {};
  int32_t frozen_set_ids[kImportLayouts][kImportViewports] = {};
  int32_t frozen_set_subdrawings[kImportLayouts][kImportViewports] = {};
  int32_t pspace_status = 0;
  int32_t paper_space_mode = 0;  // 2 while paper space is read
  int32_t insert_scale_switch = 0;
  int32_t active_view_present = 0;
  int32_t converter_origin = 0;
  // Reported by the reader.
  int32_t translate_frozen = 0;
  int32_t pages = 0, page = 0;   // from the drawing's mark-up information
  // The engine layer of the n-th layer of the file's layer table.
  int32_t layer_map[kImportLayerMap] = {};
  // NGA keys of "EX DIM", "DIM", "UPPER_TOL", "LOWER_TOL".
  int32_t dim_keys[4] = {};
};
extern DxfBlock DXF;

struct DxfXrefsBlock {
  int32_t need_translation = 0;
  int32_t cache_number = 0;
  int32_t translating = 0;
  int32_t translated = 0;
  int32_t waiting = 0;
  int32_t writing = 0;
  int32_t index = -1;        // the reference being translated (reader's list)
  int32_t result = 0;        // of the last request: -2 when none was left
  int32_t options = 0;       // option word of the reference reads
  FixedText<256> block_file; // the block file of the reference being read
};
extern DxfXrefsBlock DXFXREFS;


// The name the next open reads (the DWG or the DXF name).
TextRef name_to_read();

// The reset at the start of every read pass (shared with the plot and point
// importers).
void DXFIN_INIT_VARS();
// Stores for the reader.
void SET_FROZEN_STATUS(int32_t& flag);
void FLAG_IN_ENTITIES_SECTION();
void SET_CUR_PAGES_FROM_DWG(int32_t& pages, int32_t& page);
int32_t IGET_CUR_PAGE_FROM_DWG();
// Before a merge: the current document's pages replace the recorded ones.
void SET_PAGES_FROM_ORIG();
// Local axes back to the world axes with the given code (the driver passes -100).
void BACK_TO_GLOBAL_AXES(int32_t& code);
// The paper-space copy "P_S_" + name of layer n (cut to 56 characters): its
// layer index, made with layer n's visibility when missing; layer n stays off.
int32_t DXFIN_UNPACK_PS_UNFROZEN(int32_t& layer);
// After a read: the layer-state file of the drawing's block-file folder.
void CREATE_LAYER_STATES();
int32_t NUM_TURNED_OFF_LAYERS();
void WRITE_TURNED_OFF_LAYERS();
// Entry n of the layer mapping table (0 outside 1..4096).
int32_t ILAYMA1(int32_t& n);
// The engine layer of the 56-character name in string slot 1; 0 when none.
int32_t IDX_LAY();
// The drawing's block-file folder into string slot 1 (from "SubHist").
void GET_ICUR_DF3PATH();
// 1 and the current layout's name in string slot 1; 0 (nothing passed) when
// the drawing has several layouts and shows one of them.
int32_t IGET_LAYOUT_NAME();
