#pragma once
// Typed readers over the groups of a record: the repeated data of polylines,
// hatches, splines, multi-lines, viewports, dictionaries, XRECORDs and
// extended data, read the same whatever the file was. They follow the groups
// as they stand and take counts given in the record only as upper bounds, so
// a damaged count never makes them read or allocate beyond the groups there.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "dwgkit/drawing.h"

namespace dwgkit {

// ---- Polylines -----------------------------------------------------------

struct PolyVertex {
  double x = 0, y = 0, z = 0;
  double bulge = 0;
  double start_width = 0, end_width = 0;
  int32_t flags = 0;  // VERTEX flags (70)
};

struct LwPolyline {
  bool closed = false;        // 70 bit 1
  bool plinegen = false;      // 70 bit 128
  bool has_bulges = false;    // some vertex has a bulge (42)
  bool has_widths = false;    // some vertex has a start or end width (40, 41)
  double constant_width = 0;  // 43
  double elevation = 0;       // 38
  double thickness = 0;       // 39
  std::vector<PolyVertex> vertices;
};
LwPolyline read_lwpolyline(const Record& r);

// The sub-entities (VERTEX or ATTRIB) that follow a POLYLINE or INSERT in its
// entity list, up to their SEQEND (not included).
std::vector<const Record*> sub_entities(const Drawing& d, const Record& parent);
// A VERTEX as a polyline vertex (10, 40, 41, 42, 70).
PolyVertex read_vertex(const Record& vertex);

// ---- Multi-lines ---------------------------------------------------------

struct MLineVertex {
  Point3 position;    // 11
  Point3 direction;   // 12
  Point3 miter;       // 13
  // Per line element: its parameters (41) and its area-fill parameters (42).
  std::vector<std::vector<double>> element_params;
  std::vector<std::vector<double>> fill_params;
};
struct MLine {
  double scale = 1;       // 40
  int32_t justification = 0;  // 70
  int32_t flags = 0;      // 71: 1 has vertices, 2 closed, 4 start caps off, 8 end caps off
  bool closed() const { return (flags & 2) != 0; }
  Point3 start;           // 10
  int32_t element_count = 0;  // 73
  std::vector<MLineVertex> vertices;
};
MLine read_mline(const Record& r);

// ---- Splines -------------------------------------------------------------

struct Spline {
  int32_t flags = 0;   // 70: 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
  int32_t degree = 0;  // 71
  double knot_tolerance = 0, control_tolerance = 0, fit_tolerance = 0;  // 42, 43, 44
  bool has_start_tangent = false, has_end_tangent = false;
  Point3 start_tangent, end_tangent;  // 12, 13
  std::vector<double> knots;          // 40
  std::vector<Point3> control_points; // 10
  std::vector<double> weights;        // 41 (rational splines)
  std::vector<Point3> fit_points;     // 11
};
Spline read_spline(const Record& r);

// ---- Hatches -------------------------------------------------------------

enum class EdgeType : int32_t { Line = 1, Arc = 2, Ellipse = 3, Spline = 4 };

struct HatchEdge {
  EdgeType type = EdgeType::Line;
  Point3 start, end;        // line: 10, 11
  Point3 centre;            // arc, ellipse: 10
  Point3 major_axis;        // ellipse: 11 (end of the major axis, relative to the centre)
  double radius = 0;        // arc: 40; ellipse: ratio of minor to major axis (40)
  double start_angle = 0, end_angle = 0;  // 50, 51 (degrees)
  bool counter_clockwise = true;          // 73
  Spline spline;            // spline edges: 94 degree, 73 rational, 74 periodic, 40 knots, 10 control points, 42 weights, 11 fit points, 12/13 tangents
};

struct HatchPath {
  int32_t flags = 0;  // 92: 1 external, 2 polyline, 4 derived, 8 text box, 16 outermost
  bool is_polyline() const { return (flags & 2) != 0; }
  // Polyline paths.
  bool closed = false;  // 73
  std::vector<PolyVertex> vertices;  // 10 with bulge 42
  // Edge paths.
  std::vector<HatchEdge> edges;
  std::vector<Handle> sources;  // 330: boundary objects
};

struct PatternLine {
  double angle = 0;            // 53
  double base_x = 0, base_y = 0;      // 43, 44
  double offset_x = 0, offset_y = 0;  // 45, 46
  std::vector<double> dashes;  // 49
};

struct Hatch {
  std::string_view pattern_name;  // 2 (a view into the record)
  Point3 elevation;               // 10
  bool solid = false;             // 70
  bool associative = false;       // 71
  int32_t style = 0;              // 75
  int32_t pattern_type = 0;       // 76
  double pattern_angle = 0;       // 52
  double pattern_scale = 1;       // 41
  bool pattern_double = false;    // 77
  std::vector<HatchPath> paths;
  std::vector<PatternLine> pattern_lines;
  double pixel_size = 0;          // 47
  std::vector<Point3> seed_points;  // 10 after 98
  bool gradient = false;          // 450
  std::string_view gradient_name; // 470
};
Hatch read_hatch(const Record& r);

// ---- Viewports -----------------------------------------------------------

// The layers frozen in a VIEWPORT (331; in R12 files the layer names (1003)
// of its ACAD extended data).
std::vector<Handle> frozen_layers(const Drawing& d, const Record& viewport);

// ---- Dictionaries and XRECORDs -------------------------------------------

struct DictionaryEntry {
  std::string_view name;  // 3
  Handle object = 0;      // 350 or 360 after the name
};
std::vector<DictionaryEntry> dictionary_entries(const Record& dictionary);
// The entry of that name (case ignored) of a dictionary; 0 when none.
Handle dictionary_lookup(const Record& dictionary, std::string_view name);
// The drawing's named-object dictionary (the first DICTIONARY of the objects).
const Record* root_dictionary(const Drawing& d);

// The data groups of an XRECORD: those after its subclass marker and its
// cloning flag (280).
std::pair<const Group*, const Group*> xrecord_groups(const Record& xrecord);

// ---- Extended data -------------------------------------------------------

// Steps through the extended data of a record group by group (1000..1071,
// each point one group), optionally only that of one application.
class XDataWalk {
 public:
  explicit XDataWalk(const Record& r) : r_(r) {}
  // Only the groups after the 1001 of this application (case ignored).
  XDataWalk(const Record& r, std::string_view application);
  // The next group, or null at the end (of the application's data).
  const Group* next();
  std::string_view text(const Group& g) const { return r_.text_of(g); }
  // The application of the last group (the text of its 1001).
  std::string_view application() const { return app_; }

 private:
  const Record& r_;
  size_t pos_ = 0;
  bool filtered_ = false;
  std::string_view want_;
  std::string_view app_;
};

}  // namespace dwgkit
