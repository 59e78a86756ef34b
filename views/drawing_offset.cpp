// The drawing offset: XJAXE moves the whole drawing by the import's axes
// offset so that a drawing far from the origin is worked on near it, and the
// database clear forgets the offset.
#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "geometry/point_transforms.h"
#include "import/header_section.h"
#include "import/upcalls.h"

void XJAXE() {
  double* v = XJAXE0.offset;
  if (std::none_of(v, v + 3, [](double c) { return std::fabs(c) >= 1e-20; })) return;
  XJSHF(v[0], v[1], v[2]);
  XJOFF.x = v[0];
  XJOFF.y = v[1];
  XJOFF.z = v[2];
  double x = XJOFF.x, y = XJOFF.y, z = XJOFF.z;
  GLOLOC(x, y, z);
  XJAXE0.local_origin[0] = x;
  XJAXE0.local_origin[1] = y;
  XJAXE0.local_origin[2] = z;
  XJAXE0.shifted = 1;
}

void reset_drawing_offset() {
  XJOFF = XjOffBlock{};
  XJAXE0 = XjAxe0Block{};
}
