// Test fakes of the plot reader's routines that the DWG/DXF reader calls.
#include <string>

#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"

// The control points at m evenly spread indexes, the last one last: enough
// for the reader's tests, which count the points and check the ends.
void bspline_points(const double* control, int32_t& n, double* out, int32_t& m) {
  reader_fakes.log.push_back("bspline_points " + std::to_string(n) + " " + std::to_string(m));
  for (int32_t i = 0; i < m; ++i) {
    const int32_t k = m > 1 ? int32_t(int64_t(i) * (n - 1) / (m - 1)) : n - 1;
    for (int32_t c = 0; c < 3; ++c) out[3 * i + c] = control[3 * k + c];
  }
}
void poly_buf_free() { reader_fakes.log.push_back("poly_buf_free"); }
void poly_buf2_free() { reader_fakes.log.push_back("poly_buf2_free"); }
void poly_edges_free() { reader_fakes.log.push_back("poly_edges_free"); }
