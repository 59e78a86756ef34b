#pragma once
// Inquire > Point and Inquire > Point to Point, and the two-point distance
// that the measurement calibration asks for.
#include <cstdint>

// The pick list of the point-to-point inquiry and of GET_DIST: the located
// positions and their point numbers (above 0 a drawing point snapped to),
// kept until the markers are removed.
struct PointPickList {
  double xyz[4][3] = {};
  int32_t point[10] = {};
};
extern PointPickList point_pick_list;

// Point inquiry: locates positions and reports each until the user ends;
// x, y, z receive the last located position.
void XJXPT(int32_t& mode, double& x, double& y, double& z);
// Point to Point: locates pairs and reports each pair until the user ends.
void INQP2P();
// Two positions located as Point to Point does, without a report: dist their
// 3-D distance with status 0; status 1 when the second locate was ended; dist
// unchanged when either was. A completed pair's markers stay for
// REMOVE_PT_HILITES (2).
void GET_DIST(double& dist, int32_t& status);
// Removes the markers of pick-list entries 1..n.
void REMOVE_PT_HILITES(int32_t& n);
// The ids of the entities that use a drawing point, six to a line, while the
// engine trace is on.
void DISPLAY_POINTERS(int32_t& point);
