#pragma once
// Test helper: a drawing database as the clear leaves it (empty stores, zero
// counters, block starts 1, limits 20,000,000, cell counter 80,000,001, one
// layer that is on), with the fakes of the upper folders at their defaults.
#include "database/counters.h"
#include "database/testing/empty_database.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/fakes/display_fakes_plane_vertices.h"
#include "database/fakes/graphics_fakes.h"
#include "database/fakes/graphics_fakes_screen.h"
#include "database/fakes/import_fakes.h"
#include "database/fakes/inquiry_fakes.h"
#include "database/fakes/inquiry_fakes_pick.h"
#include "database/fakes/markup_fakes.h"
#include "database/fakes/markup_fakes_block_move.h"
#include "database/fakes/print_fakes.h"
#include "database/fakes/text_fakes.h"
#include "database/fakes/views_fakes_transform.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "database/text_store.h"
#include "geometry/fakes/graphics_fakes_view.h"
#include "geometry/view_matrices.h"
#include "runtime/fakes/display_fakes.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"

inline void start_fresh_database() {
  start_empty_database();
  XJTEX1.page_loaded = 1;
  XJTEX1.fill_page = 1;
  XJTEX1.fill_pointer = 0;
  graphics_fake = GraphicsFake{};
  reset_view_fakes();
  text_fake = TextFake{};
  markup_fake = MarkupFake{};
  inquiry_fake_block_name.clear();
  print_fake_range_switch = 0;
  import_fake_paper_space_mode = 0;
  graphics_screen_fake = GraphicsScreenFake{};
  display_fake_plane_vertices.clear();
  inquiry_fake_picks.clear();
  markup_fake_block_move = 0;
  views_fake_tolerance = 1.0;
  views_transform_fake = ViewsTransformFake{};
  g_in_refsym = 0;
  XJM11.has_3d_points = 0;
}

inline void end_database() { end_empty_database(); }

// A gtest fixture over start_fresh_database / end_database.
#include <gtest/gtest.h>
class FreshDatabase : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_database(); }
  void TearDown() override { end_database(); }
};
