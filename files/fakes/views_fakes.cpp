// Test fakes of the views' routines the native files call: the view header
// and display scale they install are kept, and every call recorded.
#include <algorithm>

#include "files/fakes/files_upcall_fakes.h"
#include "files/upcalls.h"

ViewsFakesForFiles g_views_fakes_for_files;

void GLEVEL(int32_t&) {
  ++g_views_fakes_for_files.levels;
  g_views_fakes_for_files.calls.push_back("GLEVEL");
}
void PUTVI1(double* matrix, double& value, double* params, int32_t& flag3d, int32_t*) {
  // The 31 header values are filled by two calls: PUTVIE sets 0 to 3, and this one sets the matrix
  // in 4 to 19, the value in 20, the flag in 21 and nine parameters in 22 to 30. Neither touches
  // the other's part.
  double* h = g_views_fakes_for_files.header;
  std::copy(matrix, matrix + 16, h + 4);
  h[20] = value;
  h[21] = flag3d;
  std::copy(params, params + 9, h + 22);
  g_views_fakes_for_files.calls.push_back("PUTVI1");
}
void PUTVIE(double& x, double& y, double& size, double& angle) {
  double* h = g_views_fakes_for_files.header;
  // The size comes first in the header although it is the third argument.
  h[0] = size;
  h[1] = x;
  h[2] = y;
  h[3] = angle;
  g_views_fakes_for_files.calls.push_back("PUTVIE");
}
void XJSSC(int32_t&, double& scale) {
  // XJSSC2 sets the same scale, so only the recorded name tells which of the two was called.
  g_views_fakes_for_files.scale = scale;
  g_views_fakes_for_files.calls.push_back("XJSSC");
}
void XJSSC2(double& scale) {
  g_views_fakes_for_files.scale = scale;
  g_views_fakes_for_files.calls.push_back("XJSSC2");
}
void current_view_header(double* view) {
  // The caller's array must have room for all 31 values.
  std::copy(g_views_fakes_for_files.header, g_views_fakes_for_files.header + 31, view);
}
void INSPLA(int32_t&, int32_t& ierr) {
  ierr = 1;
  g_views_fakes_for_files.calls.push_back("INSPLA");
}
void INSOPL() { g_views_fakes_for_files.calls.push_back("INSOPL"); }
