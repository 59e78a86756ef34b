#pragma once
// The INSERT reader: the staged insert that the import's insert builders
// take through dxfin_get_insert, the clip boundary that the converter
// stores with an insert ("XCLIP=" in its extended data) drawn as a frame,
// and the viewer's own information blocks among the inserts.
#include <cstdint>
#include <string>
#include <vector>

struct StagedInsert {
  double point[3] = {0, 0, 0};
  double scale[3] = {1, 1, 1};
  double rotation = 0;           // degrees
  double about_x = 0, about_y = 0;  // the plane's angles for a non-default extrusion
  double column_spacing = 0, row_spacing = 0;
  int32_t columns = 1, rows = 1;
  int32_t attributes_follow = 0;  // DXF 66
  int32_t viewer_data = 0;        // extended data of one of the viewer's applications
  int32_t clip = 0;               // a clip frame was built
  int32_t empty_block = 0;        // an empty block whose insert carries attributes
  int32_t block = -1;
  // For the attributes that follow: the insert's layer frozen, its colour
  // (by layer resolved), the layer's colour, the layer.
  int32_t attrib_layer_frozen = 0;
  int32_t attrib_colour = 0, attrib_layer_colour = 0;
  std::string attrib_layer_name;
  int32_t attrib_layer = 0, attrib_layer_index = -1;
};
extern StagedInsert staged_insert;

// The INSERT reader (item 15): 1 use, 2 skip, -3 skip (an empty block without
// attributes); the block's index, error 1 when the block table failed.
int32_t read_insert(int32_t& block_slot, int32_t& error);
// For the insert builders (by reference): insert = point (3), X, Y, Z scale,
// column and row spacing; flags = attributes follow (1) + 32 viewer data +
// 64 clip frame. With attributes the next entity is read (a SEQEND there
// clears the attributes flag first).
void dxfin_get_insert(double* insert, double& rotation, double& about_x, double& about_y, int32_t& columns,
                      int32_t& rows, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                      int32_t& flags, int32_t& status);
// The staged rotation, plane angles, extrusion flag and colour put aside
// and back (the POLYLINE header reads attributes ahead between them).
void save_insert_state();
void restore_insert_state();

// The converter's clip boundary of the entity in the buffer into the shared
// vertex buffer: the number of vertices (4 for a rectangle), 0 when none.
int32_t read_xclip();
// The clip frame of n vertices on layer "XCLIP_FRAMES"; the builder's status.
int32_t add_xclip_frame(int32_t n);

// The viewer's information blocks.
bool is_info_block(const std::string& name);
// "_INFO_XDATA": its definition is read (application, format, field names);
// true when the name is that block.
bool check_info_xdata_block(const std::string& name);
struct InfoXdata {
  std::string app_name;
  int32_t format = 0;
  std::vector<std::string> fields;
  uint64_t app_handle = 0;
};
extern InfoXdata info_xdata;
void free_info_xdata();

// The vertex buffer filled with the points (the first repeated at the end)
// and built as a closed polyline frame with the current properties and line
// type 0; the builder's status, -1 when the buffer got no memory.
int32_t build_closed_frame(const std::vector<std::pair<double, double>>& points);
