#pragma once
// Drawing set-up shared by the redraw benchmarks: an empty database with the
// line state and line types ready, and drawing extents spanning a view of
// one pixel per drawing unit with a pixel of margin.
#include <cstdint>

#include "database/counters.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "database/upcalls.h"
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
