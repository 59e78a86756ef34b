// PROVISIONAL: import/ stand-in: the builders of each item code replace it, one by one.
// Until they are built every item is dropped as a builder drops an item by
// its rules: nothing is added and the status is 0.
#include <vector>

#include "dwgread/raster_images.h"
#include "dwgread/upcalls.h"
#include "import/builders.h"

void DXFIN_INSERT(int32_t&, int32_t& status) { status = 0; }
void DXFIN_HATCH(int32_t&, int32_t&, int32_t& status) { status = 0; }
void DXFIN_LEADER(int32_t& status) { status = 0; }
void DXFIN_VIEWPORT(int32_t& status) { status = 0; }
void DXFIN_MTEXT(int32_t& status) { status = 0; }
void DXFIN_DIMENSION_BLOCK(int32_t&, int32_t& status) { status = 0; }
void DXFIN_INSERT_XREF(int32_t&, int32_t& status) { status = 0; }
// A wipe-out's points are built; the plane over them is not yet.
void DXFIN_WIPEOUT(int32_t& status) {
  status = 0;
  std::vector<int32_t> points(size_t(last_clip_vertex_count()) + 1);
  int32_t count = 0, xdata = 0;
  dxfin_get_wipeout(points.data(), int32_t(points.size()), count, xdata);
}
