// The mark-up settings: section "Markup" read with its defaults and handed
// to the engine, the working pens made active and given to the engine on
// request, the pen colours by position, and the mark-up text height.
#include "markup/markup_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "inquiry/measure_settings.h"
#include "inquiry/upcalls.h"
#include "markup/markup_state.h"
#include "markup/qa_tags.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Arrowhead and drawing scale are kept outside markup_settings, so they are reset or saved on
// their own. The user ini path is cleared at the end, as the temporary file goes away with the
// fixture.
class MarkupSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    markup_settings = MarkupSettings{};
    SKETCH = SketchBlock{};
    set_arrow_head(1);
    // pixels_per_unit overwrites the scale in this global block, so it is saved whole and put back
    // in TearDown.
    saved_scale_ = XJGSCA;
  }
  void TearDown() override {
    markup_settings = MarkupSettings{};
    SKETCH = SketchBlock{};
    set_arrow_head(1);
    XJGSCA = saved_scale_;
    set_user_ini_path("");
  }
  // Writes the text as the user ini, replacing that of an earlier call, then reads it. Settings
  // already in memory are not reset here.
  void load(const std::string& ini) {
    set_user_ini_path(tmp_.write("vtuser.ini", ini));
    load_markup_settings();
  }
  static void pixels_per_unit(double scale) {
    // Both axes get the same scale, as in an undistorted view.
    XJGSCA.SX = scale;
    XJGSCA.SY = scale;
  }
  TempDir tmp_;
  XjGscaBlock saved_scale_;
};

TEST_F(MarkupSettingsTest, SectionIsReadWithItsDefaultsAndHandedToTheEngine) {
  // One row holds an ini text and everything expected after reading it. The first two rows give
  // the defaults: an empty section, and a file whose Pen=5 lies in another section and must not be
  // read. The last sets every key to a value other than its default.
  struct Case {
    const char* ini;
    MarkupPens pens;
    int32_t arrow_head, frames, text_auto, adjust, border, background;
    double size, small, medium, large;
  };
  const Case cases[] = {
      {"[Markup]\n", {1, 1, 2, 1, 1, 0}, 1, 0, 1, 1, 0, 0, 8.0, 8.0, 16.0, 24.0},
      {"[Other]\nPen=5\n", {1, 1, 2, 1, 1, 0}, 1, 0, 1, 1, 0, 0, 8.0, 8.0, 16.0, 24.0},
      {"[Markup]\nMarkupTextSizeAuto=0\nMarkupTextSizeAutoAdjust=2\nMarkupTextSize=12.5\n"
       "MarkupTextAutoSmall=6\nMarkupTextAutoMedium=10.5\nMarkupTextAutoLarge=30\nBorder=1\nBlankBackground=1\n"
       "Pen=150\nTextPen=257\nTextBGPen=0\nDimPen=40\nDimTextPen=3\nDimTextBG=258\nArrowHead=3\nDrawFrames=1\n",
       {150, 257, 0, 40, 3, 258}, 3, 1, 0, 2, 1, 1, 12.5, 6.0, 10.5, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    // A key missing from the file keeps the value in memory, so without this reset one case would
    // pass its values on to the next.
    markup_settings = MarkupSettings{};
    SKETCH = SketchBlock{};
    // No case expects -9, so a match below proves that loading gave the engine this value, even
    // where it is a default such as 1.
    SKETCH.pen = SKETCH.text_pen = SKETCH.text_bg_pen = -9;
    SKETCH.dim_pen = SKETCH.dim_text_pen = SKETCH.dim_text_bg_pen = -9;
    SKETCH.frames_shown = -9;
    set_arrow_head(1);
    load(c.ini);
    const MarkupSettings& s = markup_settings;
    // Loading fills both sets alike, so a settings dialog starts from the pens in use.
    for (const MarkupPens* set : {&s.active, &s.working}) {
      EXPECT_EQ(set->pen, c.pens.pen);
      EXPECT_EQ(set->text_pen, c.pens.text_pen);
      EXPECT_EQ(set->text_bg, c.pens.text_bg);
      EXPECT_EQ(set->dim_pen, c.pens.dim_pen);
      EXPECT_EQ(set->dim_text_pen, c.pens.dim_text_pen);
      EXPECT_EQ(set->dim_text_bg, c.pens.dim_text_bg);
    }
    EXPECT_EQ(SKETCH.pen, c.pens.pen);
    EXPECT_EQ(SKETCH.text_pen, c.pens.text_pen);
    EXPECT_EQ(SKETCH.text_bg_pen, c.pens.text_bg);
    EXPECT_EQ(SKETCH.dim_pen, c.pens.dim_pen);
    EXPECT_EQ(SKETCH.dim_text_pen, c.pens.dim_text_pen);
    EXPECT_EQ(SKETCH.dim_text_bg_pen, c.pens.dim_text_bg);
    EXPECT_EQ(dimension_pen(), c.pens.dim_pen);
    EXPECT_EQ(get_arrow_head(), c.arrow_head);
    EXPECT_EQ(s.draw_frames, c.frames);
    EXPECT_EQ(wipeout_frames_shown(), c.frames);
    EXPECT_EQ(s.text_size_auto, c.text_auto);
    EXPECT_EQ(s.text_size_adjust, c.adjust);
    EXPECT_EQ(s.border, c.border);
    EXPECT_EQ(s.blank_background, c.background);
    EXPECT_DOUBLE_EQ(s.text_size, c.size);
    EXPECT_DOUBLE_EQ(s.auto_heights[0], c.small);
    EXPECT_DOUBLE_EQ(s.auto_heights[1], c.medium);
    EXPECT_DOUBLE_EQ(s.auto_heights[2], c.large);
  }
}

TEST_F(MarkupSettingsTest, AKeyMissingFromTheFileKeepsTheCurrentValue) {
  load("[Markup]\nPen=6\nDimTextBG=9\nArrowHead=2\n");
  // This file has only TextPen. Pen stays 6, not the default 1, and the arrowhead stays 2,
  // although neither is in the file any more.
  load("[Markup]\nTextPen=3\n");
  EXPECT_EQ(markup_settings.active.pen, 6);
  EXPECT_EQ(markup_settings.active.text_pen, 3);
  EXPECT_EQ(markup_settings.active.dim_text_bg, 9);
  EXPECT_EQ(get_arrow_head(), 2);
}

TEST_F(MarkupSettingsTest, WorkingPensBecomeActiveOnRestoreAndReachTheEngineOnRefresh) {
  load("[Markup]\nPen=2\nTextPen=4\nTextBGPen=5\nDimPen=5\nDimTextPen=257\nDimTextBG=2\n");
  // Selecting copies an active pen into the entity pen, which the next lines read to tell which
  // set is in use.
  select_dim_text_pen();
  EXPECT_EQ(get_entity_pen(), 257);
  select_markup_text_pen();
  EXPECT_EQ(get_entity_pen(), 4);

  // The dialogs edit the working pens; the active ones and the engine's
  // copies stay until the dialog is confirmed.
  markup_settings.working.text_pen = 11;
  // These functions return references into the working set, so assigning to them does what a
  // dialog's picker does.
  working_dim_pen() = 40;
  working_dim_text_pen() = 3;
  working_dim_text_bg() = 0;
  // Still 257 although the working pen is now 3: an edit alone must not change what is drawn.
  EXPECT_EQ(dimension_text_pen(), 257);
  select_dim_text_pen();
  EXPECT_EQ(get_entity_pen(), 257);

  // Copies the working pens to the active ones but does not reach the engine: dimension_pen below
  // still gives 5, not 40.
  restore_markup_pens();
  EXPECT_EQ(dimension_text_pen(), 3);
  EXPECT_EQ(dimension_text_background(), 0);
  select_dim_text_pen();
  EXPECT_EQ(get_entity_pen(), 3);
  select_markup_text_pen();
  EXPECT_EQ(get_entity_pen(), 11);
  EXPECT_EQ(dimension_pen(), 5);

  // A value no pen setting has, to show that the refresh sets the QA pen as well.
  QA.pen = -9;
  refresh_markup_pens();
  EXPECT_EQ(dimension_pen(), 40);
  EXPECT_EQ(SKETCH.dim_text_pen, 3);
  EXPECT_EQ(SKETCH.dim_text_bg_pen, 0);
  EXPECT_EQ(SKETCH.text_pen, 11);
  // The mark-up pen was not edited, so the refresh sends the same 2 again.
  EXPECT_EQ(SKETCH.pen, 2);
  EXPECT_EQ(QA.pen, get_qa_pen());
}

// A new or cleared drawing: the active pens, which an edited text or a
// measurement label may have changed, go back to the settings, and the
// engine gets all six and the QA pen.
TEST_F(MarkupSettingsTest, ANewDrawingBringsThePensBackToTheSettings) {
  load("[Markup]\nPen=2\nTextPen=4\nTextBGPen=5\nDimPen=6\nDimTextPen=257\nDimTextBG=3\n");
  // The pens are handed over by reference, so they need variables; plain numbers would not
  // compile.
  int32_t pen = 9, text = 11, background = 0;
  set_markup_pens(pen, text, background);  // the pens of an edited text
  int32_t dim = 8, dim_text = 1, dim_background = 7;
  // Changes the three dimension pens, as the call above did the mark-up pens. All six now differ
  // from the loaded ones, so each check below can tell whether its pen was put back.
  INIT_DIM_PENS(dim, dim_text, dim_background);
  QA.pen = -9;
  reset_markup_qa_state();
  const MarkupPens& a = markup_settings.active;
  EXPECT_EQ(a.pen, 2);
  EXPECT_EQ(a.text_pen, 4);
  EXPECT_EQ(a.text_bg, 5);
  EXPECT_EQ(a.dim_pen, 6);
  EXPECT_EQ(a.dim_text_pen, 257);
  EXPECT_EQ(a.dim_text_bg, 3);
  EXPECT_EQ(SKETCH.pen, 2);
  EXPECT_EQ(SKETCH.text_pen, 4);
  EXPECT_EQ(SKETCH.text_bg_pen, 5);
  EXPECT_EQ(SKETCH.dim_pen, 6);
  EXPECT_EQ(SKETCH.dim_text_pen, 257);
  EXPECT_EQ(SKETCH.dim_text_bg_pen, 3);
  EXPECT_EQ(QA.pen, get_qa_pen());
}

// The flag has no key in the ini file; it changes only through its setter, and reading it twice
// must not clear it.
TEST_F(MarkupSettingsTest, DimensionTextFlagIsKeptUntilCleared) {
  EXPECT_EQ(dimension_text_flag(), 0);
  set_dimension_text_flag(1);
  EXPECT_EQ(dimension_text_flag(), 1);
  set_dimension_text_flag(0);
  EXPECT_EQ(dimension_text_flag(), 0);
}

TEST(MarkupColours, PenColoursByPosition) {
  // The place in this table is the picker position: position 7 is pen 257 and position 11 is pen
  // 150. No colour occurs twice, so the two functions must undo each other.
  const int32_t colours[22] = {1, 2, 3, 4, 5, 6, 7, 257, 258, 8, 9, 150, 134, 106, 40, 181, 11, 234, 54, 43, 41, 61};
  for (int32_t p = 0; p < 22; ++p) {
    EXPECT_EQ(markup_colour(p), colours[p]);
    EXPECT_EQ(pen_colour_index(colours[p]), p);
  }
  EXPECT_EQ(pen_colour_index(150), 11);
  // An unknown colour gives 0, which is also the position of colour 1, so the result alone does
  // not tell the two apart. For markup_colour, 0 lies outside the table and marks a bad position.
  for (int32_t unknown : {0, 10, 12, 256, 259, -1}) EXPECT_EQ(pen_colour_index(unknown), 0) << unknown;
  for (int32_t outside : {-1, 22, 100}) EXPECT_EQ(markup_colour(outside), 0) << outside;
}

TEST_F(MarkupSettingsTest, TextHeightFollowsTheZoomOrIsFixed) {
  // The automatic height is the chosen pixel count divided by the pixels per unit: Large, 24
  // pixels, at 2 pixels per unit gives 12.0, and 40 pixels at 4 gives 10.0. The fixed size 12.5
  // stays 12.5 at a scale of 2.
  struct Case {
    const char* ini;
    double pixels_per_unit, height;
  };
  const Case cases[] = {
      {"[Markup]\nMarkupTextSizeAutoAdjust=0\n", 1.0, 8.0},
      {"[Markup]\nMarkupTextSizeAutoAdjust=1\n", 1.0, 16.0},
      {"[Markup]\nMarkupTextSizeAutoAdjust=2\n", 1.0, 24.0},
      {"[Markup]\nMarkupTextSizeAutoAdjust=2\n", 2.0, 12.0},   // zoomed in by 2: half as high
      {"[Markup]\nMarkupTextSizeAutoAdjust=2\n", 0.5, 48.0},
      {"[Markup]\nMarkupTextSizeAutoAdjust=7\n", 1.0, 16.0},   // unknown choice: medium
      {"[Markup]\nMarkupTextSizeAutoAdjust=-1\n", 1.0, 16.0},
      {"[Markup]\nMarkupTextAutoLarge=40\nMarkupTextSizeAutoAdjust=2\n", 4.0, 10.0},
      {"[Markup]\nMarkupTextSizeAuto=0\nMarkupTextSize=12.5\n", 2.0, 12.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    // Needed for each case, since the keys its ini leaves out would otherwise keep the values of
    // the case before.
    markup_settings = MarkupSettings{};
    load(c.ini);
    pixels_per_unit(c.pixels_per_unit);
    EXPECT_DOUBLE_EQ(get_markup_text_height(), c.height);
  }
}

}  // namespace
