// PROVISIONAL: views/ stand-in: the view commands and the shaded view replace it.
// The least view state the native drawing files install and save: the
// display scale, the window, the view matrix and parameters, and a count of
// the views pushed onto the history; the shaded view takes no planes yet.
#include <algorithm>

#include "files/upcalls.h"
#include "geometry/upcalls.h"
#include "runtime/trace.h"

namespace {
struct ViewStandIn {
  double scale = 1.0;
  double size = 0.0, x = 0.0, y = 0.0, angle = 0.0;
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double value = 0.0;
  double params[9] = {};
  int32_t flag3d = 0;
  int32_t state = 0;
  int32_t levels = 0;
};
ViewStandIn view;
}  // namespace

double zoom_display_scale() { return view.scale; }

void GLEVEL(int32_t&) { view.levels = std::min(view.levels + 1, 30); }

void PUTVI1(double* matrix, double& value, double* params, int32_t& flag3d, int32_t& state) {
  std::copy(matrix, matrix + 16, view.matrix);
  view.value = value;
  std::copy(params, params + 9, view.params);
  view.flag3d = flag3d;
  view.state = state;
}

void PUTVIE(double& x, double& y, double& size, double& angle) {
  view.x = x;
  view.y = y;
  view.size = size;
  view.angle = angle;
}

void XJSSC(int32_t&, double& scale) { view.scale = scale < 1e-6 ? 1.0 : scale; }
void XJSSC2(double& scale) { view.scale = scale < 1e-6 ? 1.0 : scale; }

void current_view_header(double* header) {
  header[0] = view.size;
  header[1] = view.x;
  header[2] = view.y;
  header[3] = view.angle;
  std::copy(view.matrix, view.matrix + 16, header + 4);
  header[20] = view.value;
  header[21] = view.flag3d;
  std::copy(view.params, view.params + 9, header + 22);
}

void INSPLA(int32_t& first, int32_t& ierr) {
  ierr = 1;
  ctrace_printf("INSPLA: no shaded view yet (planes from %d)\n", first);
}
void INSOPL() {}
