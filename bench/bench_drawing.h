#pragma once
// Drawing set-up shared by the drawing benchmarks: an empty database with the
// line state and line types ready, drawing extents spanning a view of one
// pixel per drawing unit with a pixel of margin, points written straight into
// the store, and the timed loop of whole redraws.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/counters.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "text/line_types.h"

inline void start_bench_drawing() {
  start_empty_database();
  reset_text_store();
  reset_line_state();
  LINB00();
  LINBRS();
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
}

inline void set_extents_over_view(int32_t width, int32_t height) {
  const double extents[6] = {width - 1.0, 1.0, height - 1.0, 1.0, 0.0, 0.0};
  for (int32_t i = 0; i < 6; ++i) XJCONT.extents[i] = extents[i];
}

// A new point at (x, y) written straight into the point store: no merging
// with the points already there and no user lists (the benchmarks' drawings
// hold no two points alike).
inline int32_t add_point(double x, double y) {
  int32_t n = ++XJCONT.highest[kPoint - 1];
  ++XJCONT.count[kPoint - 1];
  double xyz[3] = {x, y, 0.0};
  PUTXYZ(n, xyz);
  return n;
}

// The timed loop of the redraw benchmarks: the whole view redrawn once per
// iteration, items the entities that one redraw draws.
inline void time_whole_redraws(benchmark::State& state, int64_t items) {
  for (auto _ : state) {
    int32_t mode = 0;
    XJWAL_P(mode);
  }
  state.SetItemsProcessed(state.iterations() * items);
}
