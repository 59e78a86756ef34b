#pragma once
// Test fixture of the view matrices: empty integer stacks, the view fakes and
// the matrix blocks reset; helpers to give the drawing cube extents and to set
// one of the standard views.
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/fakes/database_fakes_view.h"
#include "geometry/fakes/graphics_fakes_view.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "runtime/int_stacks.h"

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    istacks_init();
    reset_view_fakes();
    view_database_fakes = ViewDatabaseFakes{};
    XJM11 = XjM11Block{};
    XJM22 = XjM22Block{};
    XJM33 = XjM33Block{};
  }
  void TearDown() override { istacks_free(); }

  // Drawing extents: a cube from lo to hi in every axis.
  static void set_cube(double lo, double hi) {
    double e[6] = {hi, lo, hi, lo, hi, lo};
    std::memcpy(view_database_fakes.extents, e, sizeof e);
  }
  static void view(int32_t v) {
    int32_t ierr = 0;
    SETMAT1(ierr, v);
  }
};
