#include "dxfwrite/curve_export.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/plane_writers.h"

// The curve export in collect mode: the segments DXFOUT_ADDPOL receives are
// gathered (or counted) instead of written; the export's own state is put
// back afterwards, so a boundary's curve edge can be taken in the middle of
// writing a HATCH.
int32_t gather_curve_points(int32_t curve, double step, bool counting) {
  const CurveOutputState saved = curve_output;
  curve_output.collect = 1;
  curve_output.counting = counting ? 1 : 0;
  curve_output.count = 0;
  for (double& c : curve_output.last) c = 1e20;
  DXFOUT.first_segment = 1;
  int32_t n = curve;
  double s = step;
  DXFOUT_CURVE(n, s);
  const int32_t points = curve_output.count;
  curve_output = saved;
  DXFOUT.first_segment = 1;
  return points;
}
