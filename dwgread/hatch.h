#pragma once
// The staged hatch: a HATCH entity (or a filled area that the wide-polyline
// and plot code build the same way) as a boundary path table of engine
// points and curve entities, with its pattern mapped onto one of the
// program's fill patterns, and the accessors through which the import's
// hatch builder takes it one path at a time as vertex words:
// - n > 0: a straight segment to engine point n (the first word starts the
//   path);
// - -n, w: a curved segment ending at point n; w is the arc or circle entity
//   built for the edge, the negated curve entity of a spline edge, or a
//   bulge word (magnitude above 349,999,999) of a bulged polyline segment;
// - -n, -32000: no segment; the next loop begins at point n.
#include <cstdint>
#include <string>
#include <vector>

#include "database/plane_patterns.h"

// Edge kinds.
inline constexpr uint8_t kHatchMove = 0;      // move connector between loops
inline constexpr uint8_t kHatchLine = 1;      // line, ellipse piece, gap connector
inline constexpr uint8_t kHatchArc = 2;
inline constexpr uint8_t kHatchEllipse = 3;   // an elliptic edge being built
inline constexpr uint8_t kHatchSpline = 4;
inline constexpr uint8_t kHatchPolyWord = 5;  // a word of a polyline path

// Path flags (DXF 92).
inline constexpr int32_t kPathExternal = 1;
inline constexpr int32_t kPathPolyline = 2;
inline constexpr int32_t kPathDerived = 4;
inline constexpr int32_t kPathTextBox = 8;
inline constexpr int32_t kPathOutermost = 16;

// The words one path may give at most, and the loop marker.
inline constexpr int32_t kHatchPathWords = 16000;
inline constexpr int32_t kHatchLoopMark = -32000;

struct HatchEdge {
  int32_t start = 0, end = 0;  // engine points (a polyline path: start is the word)
  int32_t curve = 0;           // the arc or spline entity of the edge
  int32_t group = 0;           // shared by the pieces of one elliptic edge
  int32_t group_size = 0;      // pieces in the group, minus one
  uint8_t used = 0;
  uint8_t kind = kHatchLine;
  // The plane coordinates of start and end, by which edges are chained.
  double sx = 0, sy = 0, ex = 0, ey = 0;
};

struct HatchPath {
  int32_t flags = 0;
  double min_x = 1e10, min_y = 1e10, max_x = -1e10, max_y = -1e10;
  std::vector<HatchEdge> edges;
  void extend(double x, double y);
};

struct StagedHatch {
  std::string pattern_name;  // at most 255 characters, cut at its first comma
  double elevation = 0;
  int32_t solid = 0;
  double angle = 0;           // degrees, 0 to 180
  double scale = 1;           // DXF 41
  int32_t pattern_lines = 0;  // DXF 78
  double seed[3] = {0, 0, 0};
  double extent = 0;          // the larger range of the pattern lines' offsets
  double spacing = 0;         // the first pattern line's spacing
  double line_angles[3] = {0, 0, 0}, line_spacings[3] = {0, 0, 0};  // radians; the first three lines
  // The pattern lines in world coordinates less the block base, as the
  // boundary's points (none for a solid fill).
  std::vector<PatternFamily> families;
  int32_t pattern = 0;        // mapped: 0 or more a fill pattern, -1 solid, -2 a symbol hatch
  int32_t second_value = 0;
  double pattern_scale = 1;
  int32_t has_curves = 0;
  int32_t fill = 100;         // the fill value (wide polylines and plots set others)
  int32_t clip_under_solid = 0;  // the plot reader's mark
  int32_t drawing_units = 0;     // the pattern's spacing is in drawing units, not at the screen's scale
  std::vector<HatchPath> paths;
  // The path walk of dxfin_get_hatch_path.
  int32_t outer = -1, next = 0;
  int32_t next_group = 0;
};
extern StagedHatch staged_hatch;

// The staged hatch emptied (state and path table), ready to be filled.
void reset_staged_hatch();
// A new path of the table; its edges are added with the helpers below.
HatchPath& add_hatch_path(int32_t flags);
// An engine point at plane point (x, y) and the hatch's elevation, turned
// into world coordinates by the entity's coordinate system and less the
// block base; its number.
int32_t hatch_point(double x, double y);
// A line edge between two engine points at plane points (sx, sy), (ex, ey).
void add_hatch_line(HatchPath& path, int32_t start, double sx, double sy, int32_t end, double ex, double ey);
// A circular arc edge (angles in radians, counter-clockwise) built as an
// engine arc; false when the arc could not be built.
bool add_hatch_arc(HatchPath& path, double cx, double cy, double radius, double start_angle, double end_angle);

// The HATCH reader (item 30): 0, or 2 to skip the entity.
int32_t read_hatch();
// The next path's words (room for kHatchPathWords), their count, the path
// kind (-1 more paths follow, else 2 x has-curves, plus 4 for the plot
// reader's clip-under-solid mark); more: -1 on the first call, out 1 when
// another path follows.
void dxfin_get_hatch_path(int32_t* words, int32_t& count, int32_t& kind, int32_t& more);
// Frees the path table; clears the extra-data flags.
void dxfin_hatch_done();
// The hatch's properties for the plane: OCS angles (about Z, X, Y),
// properties, extra-data flags, pattern, second value, angle, half spacing
// and fill value.
void dxfin_get_hatch_symbol(double* angles, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                            int32_t& flags, int32_t& pattern, int32_t& second_value, double& angle,
                            double& half_spacing, int32_t& fill);

// The pattern map ([MapHatchAlways], [MapHatchIn] and [MapHatSym] of
// dxf6.ini): name in; pattern index, scale and second value out; 0, or -1
// when the name maps nowhere.
int32_t map_hatch_pattern(const std::string& name, int32_t& index, double& scale, int32_t& second_value);
// Whether the name is mapped in [MapHatchAlways]: its hatches are drawn with
// the mapped pattern even where they store pattern lines of their own (a
// name mapped in [MapHatchIn] serves only hatches that store none).
bool hatch_map_overrides_stored_lines(const std::string& name);
// One entry of the map (tests and the symbol hatch).
struct HatchMapEntry {
  std::string name;
  std::string symbol_font;
  int32_t index = 0;
  double scale = 0.125;
  int32_t second_value = 0;
  int32_t symbol_char = 0;
  double symbol_size = 0, symbol_ratio = 0;
  int32_t font_slot = 0;
  bool overrides_stored_lines = false;  // mapped in [MapHatchAlways]
};
inline constexpr size_t kHatchMapEntries = 100;
const std::vector<HatchMapEntry>& hatch_map();
void alloc_hatch_map();
void free_hatch_map();
