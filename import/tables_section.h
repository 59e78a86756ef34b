#pragma once
// The tables section of a read: layers, line-type repeat lengths and scaled
// copies of line types, user coordinate systems (named axes), named views
// and the values of the active viewport. The reader's table pass calls back
// into these routines for every layer, view and scaled line type.
#include <cstdint>

// Named axes: 30 slots, each an 8-character name in two words (free while
// its first word is 0) and the 4 x 4 matrix of the axes (rows the x, y and z
// axis with the origin as their fourth element).
inline constexpr int32_t kNamedAxesSlots = 30;
struct NamedAxes {
  int32_t name[2] = {0, 0};
  double matrix[16] = {};
};
struct NamedAxesBlock {
  NamedAxes slot[kNamedAxesSlots];
};
extern NamedAxesBlock NAMAXE;

// The active viewport of the file (flag in DXF.active_view_present).
struct DxfVportBlock {
  int32_t mode = 0;  // the viewport mode flag
  double centre[2] = {0, 0};
  double height = 0;
  double aspect = 0;  // width to height
  double direction[3] = {0, 0, 1};
  double target[3] = {0, 0, 0};
  double twist = 0;
};
extern DxfVportBlock DXFVPORT;

// The tables step of a read; error 2 when the reader's table pass ran out of
// memory (message 2382, the blocks and entities are then skipped).
void READ_TABLES_SECTION(int32_t& error);
// Layer n of the reader appended as a new engine layer (ADD_LAYER1), or found
// by name or made (ADD_LAYER); both tell the reader the engine layer.
void ADD_LAYER1(int32_t& n);
// Layer 1 becomes current, and its properties the current line state.
void SET_DEFAULT_LAYER();
// The user coordinate systems of the file into free named-axes slots.
void RDXF_UCS_TABLES();
// The first free named-axes slot (1..30), -1 when all are taken.
void GET_FREE_AXES_SLOT(int32_t& slot);
// The active viewport's values from the reader (not while an external
// reference is translated).
void READ_ACTIVE_VPORT();
// Empties the named-axes slots (a new drawing).
void clear_named_axes();
