#pragma once
// The start and the end of every written entity: its layer, colour and line
// type from the engine's layer index, pen and line-type index, and its
// appending to the list of an entity-list slot with the queued extended
// data; and the POINT and SEQEND writers.
#include <cstdint>

#include "dwgkit/record.h"

// An entity of the kind with its common data. In a slot other than model and
// paper space the block layer is used; a layer outside the written range is
// traced and replaced by the block layer. A pen above 256 gives colour 0 and
// is kept for the BRANNIX group of this entity. A line-type index below 0
// sets none, 0..17 the line type of that index, a higher one CONTINUOUS.
dwgkit::Record wdxf_begin_entity(dwgkit::Kind kind, int32_t layer, int32_t pen, int32_t ltype, int32_t slot);
// Appends the entity to the slot's list with the queued values and, when it
// was begun with a large pen, the pen group. A failure is traced with the
// site and fails the save (no entity is dropped unnoticed). The entity's
// handle, 0 on failure.
dwgkit::Handle wdxf_add_entity(int32_t slot, dwgkit::Record&& entity, int32_t site);
// SEQEND after the vertices or attributes in the slot; ps: paper space.
void wdxf_seqend(int32_t& slot, int32_t& ps);
// POINT at (x, y, z) with a new entity's layer, colour and line type.
void wdxf_point(double* point, int32_t& slot, int32_t& ps);
// Forgets a pen kept by wdxf_begin_entity (a new export).
void reset_entity_writers();

// The plane an entity lies in, from its three plane angles (degrees: about
// Z, about X, about Y): tilted when the second or third is 1e-10 or more in
// size, with the plane's extrusion and the rotation (radians) that turns the
// entity in it; else the first angle alone turns the entity.
struct EntityPlane {
  bool tilted = false;
  double extrusion[3] = {0, 0, 1};
  double rotation = 0;
  double z_angle = 0, x_angle = 0;
};
EntityPlane entity_plane(const double* angles);
// A point or direction of the world turned into a tilted plane.
void into_entity_plane(const EntityPlane& p, double* v);
// A tilted plane's extrusion on the entity.
void set_plane_extrusion(dwgkit::Record& r, const EntityPlane& p);

// ---- Circles, arcs, ellipses, polylines, faces and solids ----
// Plane angles are three angles in degrees: about Z, about X, about Y. When
// the second or third is not 0 the entity lies in a tilted plane: it gets
// that plane's extrusion, and its centre and vertices are turned into it.
// Angles are radians. Every writer takes a layer index below 2 as 1.

// CIRCLE (full: the end at the start, or the angles within 0.0001; full is
// then set) or ARC; or, where ThickLines applies, a POLYLINE of bulged
// vertices of the width.
void wdxf_arc(double* angles, int32_t& pen, int32_t& ltype, int32_t& layer, double& width, int16_t& lw,
              double* centre, double* start, double* end, double& start_angle, double& end_angle, int32_t& full,
              int32_t& slot, int32_t& ps);
// ELLIPSE; with a version code below 5 a block "XJ_ELLIPSE<n>" of a CIRCLE or
// ARC of the major radius and its INSERT scaled by the ratio in y. Nothing
// for a major radius below 1e-10.
void wdxf_ellipse(double* angles, int32_t& pen, int32_t& ltype, int32_t& layer, double& ratio, double& width,
                  double* centre, double* start, double* end, double* major_end, double& start_angle,
                  double& end_angle, double& rotation, int32_t& full, int32_t& slot, int32_t& ps);
// The ellipse parameter of an angle for the axis ratio.
double wdxf_ellipse_param(double angle, double ratio);
// A polyline: its POLYLINE, its vertices, its SEQEND.
void wdxf_polyline(double* elevation, double* angles, int32_t& pen, int32_t& ltype, int32_t& layer, double& width,
                   int16_t& lw, int32_t& flags, int32_t& slot, int32_t& ps);
void wdxf_vertex(double* point, double& unused, int16_t& lw, int32_t& slot, int32_t& ps);
void wdxf_arc_vertex(double* point, double& width, double& bulge, int32_t& flags, int32_t& pen, int16_t& lw,
                     int32_t& ltype, int32_t& layer, int32_t& slot, int32_t& ps);
void wdxf_end_polyline(int32_t& slot, int32_t& ps, int32_t& unused);
void wdxf_set_vertex_pen(int32_t& pen, int32_t& ltype);
// 3DFACE: corner 4 is corner 1 when count is 3; the invisible-edge flags
// keep their low 8 bits. lw is the line weight (the plane's thickness).
void wdxf_3dface(double* corners, int32_t& count, int32_t& edges, int16_t& lw, int32_t& pen, int32_t& ltype,
                 int32_t& layer, int32_t& slot, int32_t& ps);
// SOLID: of four corners the third and fourth change places (the SOLID's
// crossing order); of three the third fills both.
void wdxf_solid(double* corners, int32_t& count, int16_t& lw, int32_t& pen, int32_t& ltype, int32_t& layer,
                int32_t& slot, int32_t& ps);
