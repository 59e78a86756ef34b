#pragma once
// The selection state (XJRANG): the list of selected entity ids or the window
// that decides what is selected, the whole-drawing flag, the window's bounds
// in view-plane coordinates (world units) and pixels, and an optional polygon
// that refines the window (a rotated view gives a four-cornered one).
#include <cstdint>

struct parray_header;

inline constexpr int32_t kSelectionPolygonSize = 500;
// A polygon vertex whose x lies at or below this value separates two rings;
// the edges on either side of it are not tested (single-precision -1.0e18).
inline constexpr double kPolygonSeparator = double(-1.0e18f);

struct XjRangBlock {
  // -1: no list, the window decides; 0 or more: the number of entity ids in
  // the selection list (indexes from 1).
  int32_t selection_count = -1;
  parray_header* selection_list = nullptr;
  double extents[6] = {};    // window bounds: xmax, xmin, ymax, ymin, zmax, zmin
  int32_t pixels[4] = {};    // the window in view pixels: xmax, xmin, ymax, ymin
  int32_t corner_count = 0;  // 0: the bounds alone; N > 0: vertices 1..N refine them
  int32_t whole_drawing = 0; // nonzero: every active entity is inside
  // Polygon vertex i is corner[i - 1]: x, y, z. Edges run from vertex i to
  // i + 1 (no closing edge: the first vertex is repeated as the last).
  double corner[kSelectionPolygonSize][3] = {};
  // Where the last list search found an entity, so that a walk over the
  // entities in list order finds each in one step; RANGE_1 resets it.
  int32_t last_entity = 0, last_kind = 0, resume_index = 1;
};
extern XjRangBlock XJRANG;
