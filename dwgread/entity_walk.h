#pragma once
// The entity walk: the import calls dxfin_next_item again and again; each
// call walks the drawing's entity lists to the next object the program can
// use, lets the reader of its kind stage its values and returns its item
// code. The walk visits every block definition (BLOCK 17, its entities,
// ENDBLK 18), then paper space (17, its entities, a synthetic 18), then
// model space, and ends with ENDSEC 119.
#include <cstdint>
#include <string>

#include "dwgkit/kit.h"

// Item codes.
inline constexpr int32_t ITYPE_EOF = -1;
inline constexpr int32_t ITYPE_DRWG = 1;
inline constexpr int32_t ITYPE_POINT = 2;
inline constexpr int32_t ITYPE_LINE = 3;
inline constexpr int32_t ITYPE_SYMFNAME = 5;
inline constexpr int32_t ITYPE_SYMBOL = 6;
inline constexpr int32_t ITYPE_CIRCLE = 7;
inline constexpr int32_t ITYPE_3DFACE = 8;
inline constexpr int32_t ITYPE_DIMENSION = 9;
inline constexpr int32_t ITYPE_NGA = 10;
inline constexpr int32_t ITYPE_2DPOLYLINE = 11;
inline constexpr int32_t ITYPE_3DPOLYLINE = 12;
inline constexpr int32_t ITYPE_POLYGON_MESH = 13;
inline constexpr int32_t ITYPE_POLYFACE_MESH = 14;
inline constexpr int32_t ITYPE_INSERT = 15;
inline constexpr int32_t ITYPE_ARC = 16;
inline constexpr int32_t ITYPE_BLOCK = 17;
inline constexpr int32_t ITYPE_ENDBLK = 18;
inline constexpr int32_t ITYPE_SOLID = 20;
inline constexpr int32_t ITYPE_BSPLINE_CURVE = 26;
inline constexpr int32_t ITYPE_INSERT_HATCHING = 27;
inline constexpr int32_t ITYPE_ATTDEF = 28;
inline constexpr int32_t ITYPE_LWPOLYLINE = 29;
inline constexpr int32_t ITYPE_HATCH = 30;
inline constexpr int32_t ITYPE_IMAGE = 31;
inline constexpr int32_t ITYPE_LEADER = 32;
inline constexpr int32_t ITYPE_MLINE = 33;
inline constexpr int32_t ITYPE_RAY = 34;
inline constexpr int32_t ITYPE_SHAPE = 35;
inline constexpr int32_t ITYPE_SPLINE = 36;
inline constexpr int32_t ITYPE_TOLERANCE = 37;
inline constexpr int32_t ITYPE_TRACE = 38;
inline constexpr int32_t ITYPE_VIEWPORT = 39;
inline constexpr int32_t ITYPE_XLINE = 40;
inline constexpr int32_t ITYPE_3DSOLID = 41;
inline constexpr int32_t ITYPE_BODY = 42;
inline constexpr int32_t ITYPE_REGION = 43;
inline constexpr int32_t ITYPE_ELLIPSE = 47;
inline constexpr int32_t ITYPE_MTEXT = 48;
inline constexpr int32_t ITYPE_RTEXT = 49;
inline constexpr int32_t ITYPE_WIPEOUT = 50;
inline constexpr int32_t ITYPE_ARCALIGNEDTEXT = 51;
inline constexpr int32_t ITYPE_XREF = 117;
inline constexpr int32_t ITYPE_ENDSEC = 119;
inline constexpr int32_t ITYPE_POLYLINE_ARC = 125;
inline constexpr int32_t ITYPE_THICK_BSPLINE = 131;
inline constexpr int32_t ITYPE_DIMENSION_BLOCK = 209;
inline constexpr int32_t ITYPE_ACIS_TO_EXPLODE = 210;
inline constexpr int32_t ITYPE_XREF_TRANSLATED_TO_SUBD = 217;

// The walk's state (one set per read).
struct EntityWalkState {
  int32_t block_count = 0;    // blocks of the drawing, model and paper space included
  int32_t blocks_done = 0;
  int32_t next_block_needed = 1;
  int32_t fetch_pending = 1;
  int32_t paper_space_opened = 0;
  int32_t in_paper_space_list = 0;
  int32_t entities_section = 0;
  int32_t synthetic_end = 0;
  int32_t draw_order_mode = 0;
  int32_t draw_order_next = 0;
  int32_t draw_order_saved = 0;
  int32_t unnumbered_pass = 0;  // draw order: the entities without a number follow
  dwgkit::Handle saved_entity = 0;
  int32_t entities_fetched = 0;
  // A multi-line is given as one polyline per element of its style: the
  // element the next reading of it stages, and how many it has (the walk
  // gives the MLINE again while elements remain).
  int32_t mline_element = 0, mline_elements = 0;
  int32_t explode_requested = 0;
  int32_t item = 0;            // the item code of the object being read
  double block_base[3] = {0, 0, 0};
  // The block header walk and the current entity list.
  size_t next_header = 0;      // position in the drawing's blocks
  const dwgkit::Block* block = nullptr;  // whose list is walked
  size_t position = 0;         // of the next entity in the list
  size_t end = 0;              // one past the list's last entity
  const dwgkit::Record* entity = nullptr;  // the entity in the buffer
  // Model space is given back to the kit as it is read (give_back_walked):
  // whether it is, the list position up to which the records were given
  // back or kept, and whether the records passed now are the sub-entities
  // of an entity kept.
  int32_t give_back = 0;
  size_t given_back_to = 0;
  bool keeping_sequence = false;
};
extern EntityWalkState entity_walk;

// The import's entity loop: item code, block slot (in/out), error (0, or a
// reader's failure flag).
void dxfin_next_item(int32_t& item, int32_t& block_slot, int32_t& error);
// The fetch step: the item code of the entity now in the buffer; returns 1.
int32_t next_kit_entity(int32_t& item);
// The item code of the entity in the buffer (the readers that the mapping
// runs stage it); 0 skips it.
int32_t kit_type_to_itype(dwgkit::Kind kind);
// Reads forward in the current list to the entity of draw-order number n;
// false when the list ended first.
bool seek_to_id_d_o(int32_t number);
// The first group-1071 value after the application "D_O" in the entity's
// extended data; 0 when it has none.
int32_t get_draw_order_number(const dwgkit::Record& entity);
// Returns the synthetic-end flag and clears it.
int32_t take_synthetic_endblk_flag();

// The block walk start: 0, or -1 when the drawing has no block header.
int32_t start_block_headers();
// Positions the walk on the first block definition; status -1 when there is
// nothing to read.
void next_block_definition(int32_t& status);
// The walk back at its start (a new read).
void reset_entity_walk();

// For the readers: the entity in the buffer (null when none), the next
// entity of the list read into the buffer (null at the list's end), the
// block being read (null outside a list) and the block base offset.
inline const dwgkit::Record* current_entity() { return entity_walk.entity; }
const dwgkit::Record* read_next_entity();
// Positions the current list on the entity of the handle and reads it into
// the buffer; false when it is not in the list.
bool seek_walk_entity(dwgkit::Handle h);
// How many entities of the kind follow one another from the one in the
// buffer on (it included).
size_t count_following(dwgkit::Kind kind);
inline const dwgkit::Block* current_block() { return entity_walk.block; }
void clear_block_base();
// The item code of the object being read.
int32_t get_current_itype();

// The clip boundaries of the viewports of a list (entities from..to-1 of
// the block) that are built with their viewport; an entity that is one of
// them, met in its own place in the list (not while the viewport has the walk
// read it).
void collect_clip_boundaries(const dwgkit::Block* block, size_t from, size_t to);
bool built_with_its_viewport(const dwgkit::Record& entity);
// Whether the current list has viewports whose clip boundaries are built
// with them (the walk then reads some of its entities out of turn).
bool list_has_clip_boundaries();
