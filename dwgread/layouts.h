#pragma once
// The layout table: for every imported drawing, its paper-space layouts
// (one per LAYOUT object, or one "Layout1" for a drawing without them), each
// tied to its paper-space block and, once the import has stored it, to the
// sub-drawing made from it. The paper-space viewports with the sets of layers
// frozen in them are here too.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/group.h"

struct LayoutRecord {
  int32_t number = 0;      // the number after "*Paper_Space" in its block's name
  int32_t subdrawing = 0;  // the layout's sub-drawing (set_layout_subdrawing)
  int32_t sequence = 0;    // the import's layout sequence number
  int32_t model_view = 0;  // 1: the layout holds an inserted model view
  int32_t tab_order = 0;
  dwgkit::Handle layout_handle = 0;
  dwgkit::Handle block_handle = 0;  // the paper-space block record
  std::string name;                 // at most 255 characters
};

// One entry per imported drawing.
struct DrawingLayouts {
  dwgkit::Handle paper_block = 0, model_block = 0;
  int32_t model_first = 0;  // the first layout is named "Model"
  int32_t slot = -1;        // drawing slot of the session history, -1 until set
  std::vector<LayoutRecord> layouts;
  int32_t count() const { return int32_t(layouts.size()); }
};
extern std::vector<DrawingLayouts> layout_table;

// The per-read state of layouts and viewports.
struct LayoutReadState {
  int32_t entry_made = 0;         // this read added its drawing entry
  int32_t current_layout = -1;    // in the current (last) entry
  int32_t paper_block_counter = 250;
  int32_t first_viewport = 0;     // 1 from a paper-space block's start to its first VIEWPORT
  int32_t in_paper_block = 0;
  dwgkit::Handle block_handle = 0;  // the block being read
  int32_t viewport_counter = 0;
  int32_t block_in_paper = 0;     // the block being read lies in paper space
  int32_t block_flags = 0;        // its block-record flags
};
extern LayoutReadState layout_read;
// True for the name of a paper-space block ("*Paper_Space…" or
// "$Paper_Space…", in any case).
bool paper_space_name(const std::string& name);
// The per-read values back to their start (init_reader).
void reset_layout_read_state();

// ---- The table ----
// A new entry for the drawing being read (its space block handles); false
// when memory ran out.
bool add_drawing_entry();
// One more record for the entry; false (with a trace line) when memory ran out.
bool realloc_layouts(DrawingLayouts& entry);
void free_drawing_layouts(DrawingLayouts& entry);
void clear_layouts_core();
void clear_layouts();
// The entry of the drawing slot: its index, -1 when it has none.
int32_t find_drawing_layouts(int32_t slot);

// A LAYOUT object read by the objects pass (not for merges or mark-up
// imports), and their order after the pass.
void add_layout_record(dwgkit::Handle layout, dwgkit::Handle block, const std::string& name, int32_t tab_order);
void sort_layouts();

// The block start: 0 not a layout, 2 skip the block, else the layout start
// made (0).
int32_t layout_block_start(std::string& name, dwgkit::Handle block);

// ---- Engine entries ----
void set_layout_subdrawing(int32_t& subdrawing, int32_t& sequence, int32_t& slot, int32_t& index);
void match_layout_block(int32_t& index);
void get_layout_subdrawing(int32_t& slot, int32_t& layout, int32_t& subdrawing);
// The sheet of the layout being read, from its LAYOUT object's limits (x min,
// y min, x max, y max); false when it has none of any size (an R12 drawing's
// single layout, whose limits are the header's paper-space limits).
bool current_layout_limits(double limits[4]);
void flag_model_in_layout(int32_t& layout);
int32_t get_layout_kind(int32_t& slot);

// ---- Viewports ----
void dxfin_get_viewport(double* centre, double& width, double& height, double* view_centre, double& view_height,
                        int32_t& id, double* view_direction, int32_t& status, double& twist, int32_t& frozen_count,
                        int32_t& frozen_set, double* view_target, int32_t& result);
void dxfin_get_viewport_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& flags);
void dxfin_viewport_seek(int32_t& mode);
// Member (from 1) of frozen-layer set (from 1): its reader layer index, its
// name in string slot 1 (blank-padded; beyond 128 characters also slot 2);
// -1 when there is no such member.
void get_vport_frozen_layer(int32_t& set, int32_t& member, int32_t& number);

// Viewport frozen marks in the reader's layer table.
int32_t reset_vport_frozen_marks();
int32_t mark_layer_frozen_in_vport(dwgkit::Handle handle, const std::string& name, int32_t by_name);
int32_t count_vport_frozen_layers();
std::vector<int16_t> list_vport_frozen_layers();
// The set of the marked layers (found in any order, else appended): its
// number from 1.
int32_t frozen_layer_set_index();
void free_frozen_layer_sets();
const std::vector<std::vector<int16_t>>& frozen_layer_sets();
