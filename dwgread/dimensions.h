#pragma once
// Dimensions, leaders and tolerances: the dimension-style values an entity
// uses (its style, else the drawing header's DIM values) with the overrides
// stored in its extended data, the staged dimension insert and the staged
// leader that the import's builders take through the accessors below.
#include <cstdint>
#include <string>

#include "dwgkit/record.h"

// ---- Dimension styles ----

struct DimStyleValues {
  double dimscale = 1.0, dimasz = 0.18, dimtxt = 0.18, dimgap = 0.09;
  int32_t dimsah = 0, dimclrd = 0, dimclrt = 0;
  int32_t dimtad = 0;  // the text above the dimension line (not 0) or centred on it (0)
  // The text style and the arrow blocks by handle (styles), or by name (the
  // header names them; the name is then looked up where the handle is 0).
  dwgkit::Handle dimtxsty = 0, dimldrblk = 0, dimblk = 0, dimblk1 = 0, dimblk2 = 0;
  std::string dimtxsty_name, dimldrblk_name, dimblk_name, dimblk1_name;
};

// The values of the dimension style the entity names (its group 3); the
// drawing header's DIM values when the style cannot be found.
DimStyleValues dimension_style_values(const dwgkit::Record& entity);

// The overrides of the entity's extended data (application "ACAD", marker
// "DSTYLE"): the style values with the overridden ones replaced, the arrow
// block names given by name (at most 40 characters), one flag per override.
struct DstyleOverrides {
  DimStyleValues values;
  std::string blk_name, blk1_name, blk2_name;
  bool present = false;
  bool dimscale = false, dimasz = false, dimgap = false, dimsah = false, dimclrd = false, dimclrt = false,
       dimtxt = false, dimtxsty = false, dimldrblk = false, dimblk = false, dimblk1 = false, dimblk2 = false;
};
void read_dstyle_overrides(const dwgkit::Record& entity, const DimStyleValues& style, DstyleOverrides& out);

// A DIMCLRD or DIMCLRT as a staged colour: 256 (by layer) becomes -1.
int32_t dimension_colour(int32_t colour);

// With a non-default extrusion: the angles (degrees) of the entity's plane
// (rotation 0 in it) and 1; else 0, the angles left alone.
int32_t entity_plane_angles(double& rotation, double& about_x, double& about_y);

// ---- TOLERANCE ----

// The characters of a TOLERANCE text that the reader keeps.
inline constexpr size_t kToleranceTextLength = 259;

// ---- DIMENSION ----

struct StagedDimensionInsert {
  double point[3] = {0, 0, 0};
  double rotation = 0, about_x = 0, about_y = 0;  // degrees
  int32_t block = -1;
};
extern StagedDimensionInsert staged_dimension;

// The DIMENSION in the walk's buffer as an insert of its block: 209, or 2 to
// skip it; the block's index; error 1 when the block table ran out of memory.
int32_t read_dimension(int32_t& block_slot, int32_t& error);
// For the builder of item 209: insert = point (3) and scales 1, 1, 1.
void dxfin_get_dimension_block(double* insert, double& rotation, double& about_x, double& about_y, int32_t& layer,
                               int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& status);

// ---- LEADER ----

inline constexpr int32_t kLeaderMaxVertices = 50;
inline constexpr int32_t kArrowNone = -2;     // no arrow
inline constexpr int32_t kArrowDefault = -1;  // the import's own arrow

struct StagedLeader {
  double vertices[3 * (kLeaderMaxVertices + 2)] = {};  // room for the hook vertex and the underline
  int32_t count = 0;
  double arrow_point[3] = {0, 0, 0};
  int32_t spline = 0;
  double arrow_size = 0;
  int32_t arrow_kind = kArrowDefault;  // kArrowNone, kArrowDefault, or a block index
  double rotation = 0, about_x = 0, about_y = 0;  // degrees
};
extern StagedLeader staged_leader;

// The arrow of the staged leader: drawn only when wanted and twice its size
// fits on the first segment; then the import's own arrow unless an arrow
// block is found. Used by the LEADER and the multileader lines.
void decide_leader_arrow(int32_t wanted);

// For the leader builders: the path (angles about Z, X, Y; vertices without
// consecutive duplicates; flags = viewer data + 2 × spline, after which the
// entity's extended-data flags are cleared), the arrow kind, and the arrow
// (its point, its angle in degrees, the plane angles, its size).
void dxfin_get_leader_path(double* angles, double* vertices, int32_t& count, int32_t& layer, int32_t& pen,
                           int32_t& linetype, int32_t& lineweight, int32_t& status, int32_t& flags);
int32_t dxfin_get_leader_arrow_kind();
void dxfin_get_leader_arrow(double* point, double& angle, double& about_x, double& about_y, int32_t& layer,
                            int32_t& pen, int32_t& linetype, int32_t& lineweight, double& size, int32_t& status);
