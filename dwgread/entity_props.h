#pragma once
// The current entity properties: the engine layer, pen, line type and line
// weight that the next imported (or mark-up) object receives, the rules that
// derive them from a drawing entity's layer, colour, line type and line
// weight, and the per-entity staged values the entity readers share.
#include <cstdint>
#include <string>

// Pens with a meaning of their own.
inline constexpr int32_t kPenByLayer = 4022;
inline constexpr int32_t kPenByBlock = 4023;

struct CurrentProps {
  int32_t layer = 0;
  int32_t pen = 7;
  int32_t linetype = 0;     // 0 continuous, n an engine line type
  int32_t lineweight = 25;  // 1/100 mm; -1 by layer, -2 by block
  std::string layer_name;   // the current layer's name (56 characters)
  int32_t layer_index = -1; // in the reader's layer table
  int32_t layer_colour = 7;
  int32_t markup_layer = 0; // the entity lies on "_markup"
  int32_t layer_selection_suspended = 0;
};
extern CurrentProps current_props;

// What the entity readers stage for the entity being read; cleared at the
// start of every reader.
struct StagedEntity {
  int32_t xdata_flags = 0;    // bit 0: extended data for the builder
  int32_t colour = -1;        // -1 by layer, 0 by block, 1..255, 256..258 mark-up pens
  int32_t linetype = -1;      // 0 continuous, -1 by layer, -2 by block, n mapped
  int32_t lineweight = -4;    // DXF 370: -3 default, -2 by block, -1 by layer
  double linetype_scale = 1.0;
  int32_t paper_space = 0;
  int32_t mpolygon = 0, mpolygon_value = 0;  // the converter's MPOLYGON mark
  // The entity coordinate system: extrusion, whether it is in force, the
  // three OCS angles (degrees: about Z, X, Y) and the two extrusion angles.
  double extrusion[3] = {0, 0, 1};
  int32_t ocs_active = 0;
  double ocs_angles[3] = {0, 0, 0};
  double z_angle = 0, x_angle = 0;
};
extern StagedEntity staged_entity;

// The per-entity staged values back to their start.
void clear_staged_entity();

// Getters and setters of the current properties.
void get_entity_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight);
int32_t get_entity_layer();
int32_t get_entity_pen();
int32_t get_entity_linetype();
int32_t get_entity_lineweight();
void set_entity_layer(int32_t& layer);
void set_entity_pen(int32_t& pen);
void set_entity_linetype(int32_t& linetype);
void set_entity_lineweight(int32_t& weight);
// The layer field, and the current layer name from the reader layer at that
// table position (from 0), or "" when the table is shorter.
void set_entity_layer_by_number(int32_t number);
// Makes reader layer i (from 0) current.
void select_reader_layer(int32_t i);
// The pen and line weight of colour c (-1: the staged colour) with the
// inside-block flag.
void set_entity_pen_from_colour(int32_t colour, int32_t inside_block);
// The line type of the entity line type t.
void set_entity_linetype_from_entity(int32_t t);
// Makes the named layer current (null: the current entity's layer).
void select_entity_layer(const char* name);
// Makes the named layer current when it is among the first n reader layers.
void select_layer_by_name(const std::string& name, int32_t n);
// The layer's position in the reader's layer table, added when missing.
int32_t find_or_add_layer(const std::string& name, const std::string& linetype, int32_t colour, int32_t flags);
// The layer found or added with line type CONTINUOUS and colour 7.
int32_t find_or_add_layer_continuous(const std::string& name, int32_t flags);
// Layer "0" found or added; made current when make_current is not 0 (the
// point-list reader puts its points there).
void ensure_layer_zero(int32_t make_current);
void add_reader_layer(const std::string& name, const std::string& linetype, int32_t colour, int32_t flags);
// The layer of the image frames (found or added once a read).
void select_fixed_layer(const std::string& name, int32_t flags);
struct FixedLayer {
  int32_t done = 0, pen = 7, lineweight = 25, linetype = 0, layer = 0;
};
extern FixedLayer fixed_layer;
// Creates the folder named in string slot 1 unless it exists: 0, or the
// folder-creation error.
void make_df3_folder(int32_t& error);

// The staged colour of the current item.
void set_bylayer_colour(int32_t colour);
int32_t get_staged_colour();

// The entity header step: extrusion, layer, colour (with the mark-up and
// converter colours), line type, line-type scale and line weight of the
// entity in the walk's buffer.
void set_props_from_entity_header();
// Whether the entity being read lies in paper space (the paper-space list is
// walked, or its own paper-space flag).
int32_t entity_in_paper_space();
// 1 when the entity is neither in paper space nor in the entities section.
int32_t inside_block_flag();
// The per-read state of the properties back to its start.
void reset_entity_props();

// The start every entity reader shares: the per-entity values cleared, the
// entity header step, the paper-space flag and the entity filter; 2 when
// the entity is filtered out, else 0.
int32_t begin_entity_reader();
// The end: pen and line weight from the staged colour, line type from the
// staged line type.
void end_entity_reader();
