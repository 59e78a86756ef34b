/*
 * Reads point coordinates by number and measures between them: a distance directly in space, an
 * arc's sweep after turning its three points into the circle's plane.
 */
#include "views/point_measures.h"

#include "database/circles_through_points.h"
#include "database/local_frames.h"
#include "database/store_accessors.h"
#include "geometry/plane_geometry.h"

void PTPTDS(int32_t& a, int32_t& b, double& distance) {
  double p[3], q[3];
  GETXYZ(a, p);
  GETXYZ(b, q);
  distance = PTDIS3(p[0], p[1], p[2], q[0], q[1], q[2]);
}

void PT3ANC(int32_t& circle, int32_t& start, int32_t& centre, int32_t& end, double& angle) {
  if (start == end || end == 0) {
    angle = 0.0;
    return;
  }
  int32_t unused = 0;
  // Must come before the CIRLOC calls, which take no circle number and rely on the circle set
  // here.
  CIRTRA(circle, unused);
  double s[3], c[3], e[3];
  GETXYZ(start, s);
  GETXYZ(centre, c);
  GETXYZ(end, e);
  // Into the circle's plane, where the sweep is a plane angle.
  CIRLOC(s[0], s[1], s[2]);
  CIRLOC(c[0], c[1], c[2]);
  CIRLOC(e[0], e[1], e[2]);
  PROANG(s[0], s[1], e[0], e[1], c[0], c[1], angle);
}
