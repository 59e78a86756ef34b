#pragma once
// The engine's side of a mark-up export: XJWDXF writes the current drawing's
// mark-up edits (its mark-up layer's entities, the blocks they refer to and
// the viewer's information blocks, with the drawing's layers, line types,
// text styles and header) as a DWG file through the output drawing, and the
// rules every kind writer shares: the walk range of a kind, the skip filter,
// the output-number filter and the unpacking of an entity's attribute words.
#include <cstdint>

// The writer's state.
struct DxfOutBlock {
  int32_t writing_dxf = 0;  // 1 while the write runs: the drawing pipeline feeds the writer
  int32_t block_mode = 0;   // 1 while referenced drawings are written as block definitions
  int32_t output_list = 3;  // the entity-list slot the writers name: 3 model space, 2 a block
  int32_t in_pspace = 0;    // the paper-space flag of every writer; always 0 here
  int32_t markup_only = 0;  // 1 while the drawing's own entities are written: only the mark-up layer
  // Export settings the engine keeps.
  int32_t output_points = 0;        // "Points"
  int32_t output_construction = 0;  // "ConstructionLines"
  int32_t skip_layer_off = 0;       // "IgnoreLayerOffEntities"
  int32_t acadver = 6;
  int32_t dimensions = 1;
  double curve_resolution = 0.005;  // r1 of CurveResolution when its integer is set, else r2
  int32_t plane_hatching = 0;       // a plane and its hatch lines go through the drawer
  int32_t hatching_pen = 0;         // the pen of that plane, which its lines are written in
  int32_t first_segment = 1;        // the curve writer's first-segment flag
  int32_t reference_pen = 0;        // the pen of the block reference whose definition is written
  // The highest number of each kind when the write began: the end of the
  // walk ranges outside block mode.
  int32_t highest[7] = {};
};
extern DxfOutBlock DXFOUT;

// Writes the mark-up edit file named in string slot 1; 0 when it was saved,
// else the failure (already reported to the user).
int32_t XJWDXF();
// The whole write into the open output drawing, then the save.
void WRITE_DXF_CORE(int32_t& status);
// Resets the writer's state and reads the export settings (status 2: no
// memory, reported).
void DXFOUT_INIT(int32_t& status);
// Active viewport, line types, registered applications, layers, header.
void DXFOUT_TABLES(int32_t& status);
// The drawing's own entities kind by kind; the entities of a block
// definition being written, in their own order.
void DXFOUT_ENTITIES();
void DXFOUT_BLOCK_ENTS();
// The numbers of a kind (1..6) a kind writer walks.
void DXFOUT_RANGE(int32_t& kind, int32_t& first, int32_t& last);
// 1: leave an entity of the layer out (the entity's words already unpacked).
int32_t G_SKIP_OUTPUT(int32_t& layer);
// The number to write, or 0: leave the entity out.
int32_t NEW_PT(int32_t& n);
int32_t NEW_LN(int32_t& n);
int32_t NEW_CR(int32_t& n);
int32_t NEW_CU(int32_t& n);
int32_t NEW_PL(int32_t& n);
// An entity's pen word and attribute word into pen, thickness index and
// line-type index.
void UN_PACK(int32_t& pen_word, int32_t& attribute_word, int32_t& pen, int32_t& thickness, int32_t& ltype);
// Undoes the drawing-offset shift of the write.
void RESTORE_XYZ_OFS();
// The layer table of the output drawing.
void DXFOUT_LAYER_TABLES();

// Fails the save of the running export: a kind writer met an entity it
// cannot write.
void fail_export(const char* why);
