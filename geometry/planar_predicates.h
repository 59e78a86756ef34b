#pragma once
// Small tests on 2-D points and axis-parallel boxes, used by segment clipping,
// the polygon module's spike removal, the plot-file reader, the QA attribute
// code and the import's hatch clean-up. Windows-layer functions: doubles by
// value, results 1 (true) or 0 (false) unless stated otherwise.
#include <cstdint>

// A point record as the callers keep it: x, y, z (z is not used here).
struct PlanarPoint {
  double x;
  double y;
  double z;
};

// An axis-parallel box record.
struct PlanarBox {
  double xmin;
  double ymin;
  double xmax;
  double ymax;
};

// 1 when twice the signed area of the triangle is below 1e-20 in size.
int32_t pt_collinear(double x1, double y1, double x2, double y2, double x3, double y3);

// Where (x0, y0) lies against the segment (x1, y1)-(x2, y2): 2 it is the first
// end exactly, 3 the second end exactly, 1 strictly between the ends on the
// segment, 0 elsewhere.
int32_t pt_on_segment(double x0, double y0, double x1, double y1, double x2, double y2);

// 1 when the boxes overlap; touching edges or corners count.
int32_t box_overlap(double xmin1, double ymin1, double xmax1, double ymax1, double xmin2,
                    double ymin2, double xmax2, double ymax2);

// Engine entry of box_overlap: stores its answer in result.
void box_overlap_ref(double& xmin1, double& ymin1, double& xmax1, double& ymax1, double& xmin2,
                     double& ymin2, double& xmax2, double& ymax2, int32_t& result);

// 1 when the point lies in the box, boundaries included.
int32_t pt_in_box(const PlanarPoint& point, const PlanarBox& box);

// 1 when all four corners of box 1 (x1, y1, x2, y2 as given) lie in box 2.
int32_t box_inside_box(const PlanarBox& box1, const PlanarBox& box2);
