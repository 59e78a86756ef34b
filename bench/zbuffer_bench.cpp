// The shaded view's rasteriser on a 1280 x 1024 image: many small triangles
// as a meshed surface gives them, and a few large overlapping faces that
// cover the image several times over.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "views/zbuffer.h"

namespace {

constexpr int32_t kWidth = 1280, kRows = 1024;

// Both benchmarks call this once before their timed loop and zbuf_free after it, so the setup is
// not timed. Iterations after the first fill the same faces at the same depths again, with no new
// zbuf_init between them.
void start() {
  int32_t band_size = 40, x1 = 0, y1 = 0, x2 = kWidth - 1, y2 = kRows, status = 0;
  double near = double(0.001f), far = 100.0;
  zbuf_init(band_size, y1, x1, y2, x2, near, far, status);
  // The four arrays run in parallel, one element per light: the second has weight 0.1 and
  // direction (0, -1, 0).
  double ambient = double(0.3f), back = double(0.6f), w[2] = {1.1, 0.1}, dx[2] = {0.29, 0}, dy[2] = {0.1, -1},
         dz[2] = {-0.95, 0};
  int32_t two = 2;
  zbuf_set_lights(ambient, two, w, dx, dy, dz, back);
}

// A grid of triangles over the image, two per cell, with a wavy depth.
std::vector<ZbufVertex> mesh(int32_t cells_x, int32_t cells_y) {
  std::vector<ZbufVertex> v;
  const double cw = double(kWidth) / cells_x, ch = double(kRows) / cells_y;
  // Neighbouring cells compute a shared corner from the same indices, so their edges meet exactly.
  // Depth stays within 0.3 to 0.7, between the near and far given to zbuf_init.
  auto at = [&](int32_t i, int32_t j) {
    return ZbufVertex{i * cw, j * ch, 0.5 + 0.2 * std::sin(i * 0.3) * std::cos(j * 0.2)};
  };
  for (int32_t j = 0; j < cells_y; ++j)
    for (int32_t i = 0; i < cells_x; ++i) {
      // The two triangles share the diagonal from (i, j) to (i + 1, j + 1).
      v.push_back(at(i, j));
      v.push_back(at(i + 1, j));
      v.push_back(at(i + 1, j + 1));
      v.push_back(at(i, j));
      v.push_back(at(i + 1, j + 1));
      v.push_back(at(i, j + 1));
    }
  return v;
}

void BM_MeshTriangles(benchmark::State& state) {
  const int32_t cells = static_cast<int32_t>(state.range(0));
  const std::vector<ZbufVertex> v = mesh(cells, cells);
  const double normal[3] = {0.1, 0.2, 0.97};
  int32_t one = 1, three[1] = {3}, band = 1, status = 0;
  start();
  for (auto _ : state) {
    for (size_t k = 0; k < v.size(); k += 3) zbuf_fill_face(one, three, &v[k], normal, band, status);
    benchmark::DoNotOptimize(status);
  }
  zbuf_free();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size() / 3));
}
// 16 cells a side give 512 triangles in cells of 80 x 64 pixels; 128 give 32768 in cells of 10 x
// 8.
BENCHMARK(BM_MeshTriangles)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_LargeOverlappingFaces(benchmark::State& state) {
  std::vector<ZbufVertex> faces;
  for (int32_t k = 0; k < 8; ++k) {
    // From k = 0 to 7, d falls from 0.9 to 0.2 and s grows from 0 to 280: the first face reaches
    // past the image edges, the last lies inside them.
    const double d = 0.9 - 0.1 * k, s = 40.0 * k;
    faces.push_back({s - 100, s - 50, d});
    faces.push_back({kWidth + 50 - s, s, d + 0.05});
    faces.push_back({kWidth - s, kRows + 80 - s, d});
    faces.push_back({s, kRows - s, d - 0.05});
  }
  const double normal[3] = {0, 0, 1};
  int32_t one = 1, four[1] = {4}, band = 2, status = 0;
  start();
  for (auto _ : state) {
    for (size_t k = 0; k < faces.size(); k += 4) zbuf_fill_face(one, four, &faces[k], normal, band, status);
    benchmark::DoNotOptimize(status);
  }
  zbuf_free();
}
BENCHMARK(BM_LargeOverlappingFaces)->Unit(benchmark::kMillisecond);

}  // namespace
