#pragma once
// Test helper: an empty drawing database (stores, counters, one layer), the
// line-type table as a clear leaves it, and circles built straight into the
// stores.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"
#include "text/dash_state.h"
#include "text/line_state.h"
#include "text/line_types.h"
#include "text/packed_words.h"

// The database empty and the line-type table as a clear leaves it, with
// the line state and the scales at 1.
inline void start_line_types() {
  start_empty_database();
  XJM11 = XjM11Block{};
  XJGSCA.LTSCAL = 1.0;
  reset_line_state();
  XJCML.lt_scale = 1.0;
  LINB00();
  LINBRS();
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
  EXPECT_EQ(ierr, 0);
}

inline void end_line_types() { end_empty_database(); }

// Stores a loaded line type through the find-or-add path and returns its
// index.
inline int32_t add_type(const char* name, double repeat, std::initializer_list<double> fractions,
                        int32_t complex = 0) {
  XJLTYP.added.clear();
  XJLTYP.added_name.assign(name);
  int32_t k = 1;
  for (double f : fractions) XJLTYP.added.set_fraction(k++, f);
  XJLTYP.added.count() = static_cast<int32_t>(fractions.size());
  XJLTYP.added.set_repeat(repeat);
  XJLTYP.added.complex() = complex;
  int32_t idx = 0, mode = 0;
  ADD_LTYPE(idx, mode);
  return idx;
}

// A circle about (cx, cy) through (cx + r, cy): closed, or an arc to the
// point at the given end angle (radians, at end_radius when given); ratio x
// 10000 in its record.
inline int32_t circle(double cx, double cy, double r, int32_t ratio_word = 0, double end_angle = -1.0,
                      double end_radius = -1.0) {
  const int32_t c = test_point(cx, cy), s = test_point(cx + r, cy);
  int32_t e = 0;
  if (end_angle >= 0.0) {
    const double re = end_radius > 0.0 ? end_radius : r;
    e = test_point(cx + re * std::cos(end_angle), cy + re * std::sin(end_angle));
  }
  int32_t n = test_circle(c, s, e);
  if (ratio_word != 0) {
    GSTCIR(n);
    XJCIRC.rec.word(circle_word::kRatio) = ratio_word;
    PSTCIR(n);
  }
  return n;
}

inline void set_circle_direction(int32_t n, int32_t dir) {
  GSTCIR(n);
  PUT_DIRECTION(XJCIRC.rec.word(circle_word::kLayer), dir);
  PSTCIR(n);
}

class LineFixture : public ::testing::Test {
 protected:
  void SetUp() override { start_line_types(); }
  void TearDown() override { end_line_types(); }
};
