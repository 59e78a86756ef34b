#pragma once
// Routines that the geometry folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from geometry/fakes/.
//
// One section per owner folder, in layer order (the order of VT_LAYERS in the
// top CMakeLists.txt); a routine is declared once, in its owner's section.
// What runtime/upcalls.h declares (IROTL0, SELVP, flush_drawing,
// restore_background, …) is not repeated here.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/upcalls.h"

// ---- Drawing database (database/) ----

// The drawing extents (xmax, xmin, ymax, ymin, zmax, zmin) and the extents
// helpers of the 3-D view.
const double* drawing_extents();
void SETMAX(double* ext);

// ---- Graphics kernel and device layer (graphics/) ----

// Used by the polygon module.
// World point to integer view pixels of the current viewport (the mapping with
// which the drawing is drawn).
void ZCONXY(double& x, double& y, int32_t& ix, int32_t& iy);
// The print-mode flag: nonzero while drawing goes to the printer.
int16_t is_printing();
// The print page's x offset and height in printer pixels (the print state that
// maps a pixel to the printed page while is_printing is set).
int32_t print_page_x_offset();
int32_t print_page_height();
// View-window device x and y of a pixel of the current viewport (y counted up).
int32_t vport_x_to_dc(int32_t x);
int32_t vport_y_to_dc(int32_t y);

// The device layer's polygon buffer: the polyline point array (x, y pairs of
// device pixels) with its count, and per-polygon vertex counts with the polygon
// count; set_clip_region turns its contents into one clip region. The fields
// point into the device layer's own storage; the capacities say how far a
// writer may fill.
struct DevicePolygonBuffer {
  int32_t* points;            // 2 * point_capacity words: x, y of each point
  int32_t point_capacity;     // points the array holds
  int32_t* point_count;       // points stored
  int32_t* polygon_counts;    // vertex count of each polygon
  int32_t polygon_capacity;   // entries of polygon_counts
  int32_t* polygon_count;     // polygons stored
};
DevicePolygonBuffer device_polygon_buffer();

// Used by the 3-D view, the point transforms and the pick tests.
int32_t block_list_recording();  // 1 while a block display list is recorded
void PXFIL2(int32_t& opcode, double& x, double& y, double& z);
void PAUSPK(int32_t& code, int32_t& flag);
void set_rotate_flag(int32_t& flag);
void set_cursor_matrix(double* matrix, int32_t& flag);
void set_cursor_style(int32_t& style);
int32_t IGETVP();
void CLRVP(int32_t& target);
void LINSTY(int32_t& style);
void MAPALL(int32_t& code);
void ZCNXY2(double& x, double& y, double& wx, double& wy);

// ---- Entity display (display/) ----

void XJWAL_P(int32_t& mode);

// ---- Views and shading (views/) ----

// t = the angle at b from the direction b->a to the direction b->c, in
// [0, 2pi): 0 for the same direction, pi for opposite ones; counter-clockwise
// seen from +z for points in a plane parallel to the xy plane (about +y, then
// +x, when the normal of the two directions lies in the xy plane). Used by the
// circles through points and the local frames.
void C3ANG(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx, double& cy,
           double& cz, double& t);
void NEWHID();
void XJZOOM(int32_t& mode);
void XJSHAD(int32_t& mode, int32_t& status);
int32_t views_command_active();      // 1 while the 3-D views command runs
double zoom_display_scale();         // display scale set after each zoom
void set_view_changed(int32_t flag);  // the view-changed flag of the view state
void set_view_history_word(int32_t word);  // 1 around a keyboard-step zoom
double pick_distance();              // pick distance in drawing units

// ---- Application frame (app/) ----

// The "Rotated View" dialog.
void set_rotation_dialog_matrix(double* matrix);
void run_rotation_dialog(double& about_x, double& about_y, double& about_z, double* direction,
                         double* up, int32_t& result);
