#pragma once
// The values the entity readers stage for the import's builders, and the
// accessors through which the builders take them (all by reference): points,
// lines, faces (solids, 3-D faces, traces, mesh faces), the text item that
// every text of the program passes through, circles, arcs and ellipses.
// Coordinates are world coordinates minus the base point of the block being
// read.
#include <cstdint>
#include <string>

// ---- Points, lines and faces ----

struct StagedFaceVertex {
  double x = 0, y = 0, z = 0;
  int32_t edge = 0;  // non-zero (the edge's bit: 1, 2, 4, 8): the edge from this vertex is invisible
};
struct StagedGeometry {
  double point[3] = {0, 0, 0};  // the point; the text item's insertion point
  double line_start[3] = {0, 0, 0}, line_end[3] = {0, 0, 0};
  StagedFaceVertex face[4];
  int32_t face_count = 0;
};
extern StagedGeometry staged;

void dxfin_get_point(double& x, double& y, double& z, int32_t& flags);
void dxfin_get_line(double* points, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                    int32_t& flags);
void dxfin_get_face(int32_t& count, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                    int32_t& more, int32_t& status, int32_t& flags, int32_t& mpolygon, int32_t& mpolygon_value);
void dxfin_get_face_vertex(int32_t& n, double& x, double& y, double& z, int32_t& edge);
void dxfin_get_face_props(int32_t& count, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                          int32_t& more, int32_t& status);
// The mesh buffers released (after the read).
void free_mesh_buffers();

// ---- The staged text item ----

struct StagedText {
  std::string text;  // at most 255 characters
  double alignment[3] = {0, 0, 0};
  double height = 0, width_factor = 1.0, oblique = 0;  // oblique in radians
  int32_t horizontal = 0, vertical = 0;  // DXF 72 and 73
  int32_t generation = 0;                // DXF 71: 2 backwards, 4 upside down
  double corner[3] = {0, 0, 0};
  int32_t font_slot = 0;
  std::string font_name;
  int32_t font_flags = 0;
  int32_t aligned_or_fit = 0;
};
extern StagedText staged_text;
// The highest font slot handed to the import so far.
extern int32_t font_slots_handed;

void clear_staged_text();
int32_t set_staged_text_string(const char* text);
void set_staged_text_points(double ix, double iy, double iz, double ax, double ay, double az);
void set_staged_text_size(double height, double width_factor);
void set_staged_text_height(double height);
void set_staged_text_justify(int32_t horizontal, int32_t vertical);

// point: the reference point; angles: about Z, X, Y (degrees).
void dxfin_get_text(double* point, int32_t& justify, double* angles, double& tan_oblique, double& height,
                    double& width_factor, int32_t& layer, int32_t& linetype, int32_t& lineweight, int32_t& pen,
                    int32_t& status, int32_t& flags, int32_t& first_point, int32_t& second_point);
void dxfin_get_text_size(double& height, double& width_factor, double& tan_oblique);
// length -1 on entry: an empty or blank text becomes one blank when the
// entity carries extended data. marks: bit 0 over/underline codes, bit 1
// \U+ or \M+ escapes.
void dxfin_get_text_string(int32_t& length, int32_t& marks);
void dxfin_put_text_corner(double* corner);
void dxfin_get_font_slot(int32_t& slot, int32_t& flags);
// The engine's reading-a-drawing flag.
void set_reading_flag_c(int32_t& flag);
int32_t reading_flag();
// The code-page lowering of texts (code page 29): bytes from 0x80 down by 16.
void lower_code_page_29(std::string& text);

// ---- Circles, arcs and ellipses ----

struct StagedArc {
  double centre[3] = {0, 0, 0};
  double radius = 0;
  double start_angle = 0, end_angle = 0;  // radians, counter-clockwise
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
};
extern StagedArc staged_arc;
struct StagedEllipse {
  double centre[3] = {0, 0, 0};
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
  double major_end[3] = {0, 0, 0};
  double ratio = 1.0;
};
extern StagedEllipse staged_ellipse;
// The drawing's line-type scale for the line-type length test.
extern double reader_ltscale;

void dxfin_get_circle(double* centre_radius, double& angle1, double& angle2, double& angle3, int32_t& layer,
                      int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& error, int32_t& flags);
void dxfin_get_arc(double* centre, double* angles, double& radius, double& start_angle, double& end_angle,
                   int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, double& width,
                   int32_t& error, int32_t& flags);
void dxfin_get_ellipse(double* points, double* angles, double& ratio, double& unused1, double& unused2,
                       int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& error,
                       int32_t& flags);
// A line type whose repeat is longer than the curve becomes continuous.
void check_linetype_fits(double length, int32_t& linetype);
// The end points of the staged ellipse from its major axis and parameters.
void ellipse_end_points(const double major[3], double p0, double p1);
// The OLE frame's outline built as a closed polyline (C1, C2 its corners).
void build_frame_polyline(double c1x, double c1y, double c2x, double c2y);
