// The dimension pens of the mark-up settings: read once from the user ini
// with the arrowhead, the working set made active on request, dimension
// texts drawn with the active text pen, and the pen colours by position.
#include <gtest/gtest.h>

#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/upcalls.h"
#include "inquiry/measure_settings.h"
#include "inquiry/upcalls.h"
#include "markup/dimension_pens.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

TEST(DimensionPens, ReadOnceThenWorkingPensBecomeActiveOnRequest) {
  TempDir tmp;
  set_user_ini_path(tmp.write("vtuser.ini", "[Markup]\nDimPen=5\nDimTextPen=257\nDimTextBG=2\nArrowHead=2\n"));
  load_dimension_pens();
  EXPECT_EQ(dimension_pen(), 5);
  EXPECT_EQ(dimension_text_pen(), 257);
  EXPECT_EQ(dimension_text_background(), 2);
  EXPECT_EQ(working_dim_text_pen(), 257);
  EXPECT_EQ(get_arrow_head(), 2);
  select_dim_text_pen();
  EXPECT_EQ(get_entity_pen(), 257);

  // Read once: a later change of the file is not seen.
  tmp.write("vtuser.ini", "[Markup]\nDimPen=9\n");
  load_dimension_pens();
  EXPECT_EQ(dimension_pen(), 5);

  // Working pens are edited apart from the active ones until restored.
  working_dim_pen() = 40;
  working_dim_text_pen() = 3;
  working_dim_text_bg() = 0;
  EXPECT_EQ(dimension_pen(), 5);
  select_dim_text_pen();
  EXPECT_EQ(get_entity_pen(), 257);
  restore_markup_pens();
  EXPECT_EQ(dimension_pen(), 40);
  EXPECT_EQ(dimension_text_background(), 0);
  select_dim_text_pen();
  EXPECT_EQ(get_entity_pen(), 3);
  set_user_ini_path("");
}

TEST(DimensionPens, PenColoursByPosition) {
  const int32_t colours[22] = {1, 2, 3, 4, 5, 6, 7, 257, 258, 8, 9, 150, 134, 106, 40, 181, 11, 234, 54, 43, 41, 61};
  for (int32_t p = 0; p < 22; ++p) {
    EXPECT_EQ(markup_colour(p), colours[p]);
    EXPECT_EQ(pen_colour_index(colours[p]), p);
  }
  EXPECT_EQ(pen_colour_index(12), 0);
  EXPECT_EQ(pen_colour_index(0), 0);
}

}  // namespace
