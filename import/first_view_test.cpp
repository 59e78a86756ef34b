#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/fakes/view_fake_log.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "import/import_state.h"
#include "import/import_steps.h"
#include "import/tables_section.h"
#include "import/upcalls.h"
#include "display/upcalls.h"

namespace {

class FirstView : public ::testing::Test {
 protected:
  void SetUp() override {
    import_upcall_fakes = ImportUpcallFakes{};
    view_fake_log().clear();
    DXF = DxfBlock{};
    DXFXREFS = DxfXrefsBlock{};
    DXFVPORT = DxfVportBlock{};
    import_display_state.no_draw = 1;  // drawing stays suspended during a read
  }
  void TearDown() override { import_display_state.no_draw = 0; }
  // The calls the first view made above the import, in order.
  static std::vector<std::string> calls() {
    std::vector<std::string> all = import_upcall_fakes.log;
    for (const std::string& v : view_fake_log()) all.push_back(v.substr(0, v.find(" history")));
    return all;
  }
  static bool made(const std::string& call) {
    const std::vector<std::string> all = calls();
    return std::find(all.begin(), all.end(), call) != all.end();
  }
};

TEST_F(FirstView, TheZoomModeChoosesTheView) {
  struct Case {
    int32_t mode;
    const char* call;
  } cases[] = {{1, "XJZOOM -1"}, {2, "ZOOM_LIMITS"}, {3, "ZOOM_STARTUP_VIEW"}, {4, "goto_named_view_arg"},
               {5, "ZOOM_TO_QS_SYM"}, {0, "XJZOOM -1"} /* no active view: the extents */};
  for (const Case& c : cases) {
    SetUp();
    DXF.zoom_mode = c.mode;
    ZOOM_INITIAL_VIEW();
    EXPECT_TRUE(made(c.call)) << "mode " << c.mode;
    EXPECT_TRUE(made("clear_zoom_switch")) << "the command line's requests act on the first drawing only";
    EXPECT_EQ(import_display_state.no_draw, 0) << "drawing to the window resumes";
  }
}

// In a window that is never shown, the fits to the whole drawing set the
// view without drawing it; the other first views are made as in a shown one.
TEST_F(FirstView, AWindowNeverShownIsFittedWithoutDrawing) {
  struct Case {
    int32_t mode, active_view;
    const char* call;
  } cases[] = {{1, 1, "ZOOM_ALL_UNDRAWN"}, {0, 1, "ZOOM_ALL_UNDRAWN"}, {0, 0, "ZOOM_ALL_UNDRAWN"},
               {2, 1, "ZOOM_LIMITS"},      {3, 1, "ZOOM_STARTUP_VIEW"}};
  for (const Case& c : cases) {
    SetUp();
    import_upcall_fakes.first_view_unseen = 1;
    DXF.zoom_mode = c.mode;
    DXF.active_view_present = c.active_view;
    ZOOM_ACTIVE_WINDOW();
    EXPECT_TRUE(made(c.call)) << "mode " << c.mode << ", active view " << c.active_view;
    EXPECT_FALSE(made("XJZOOM -1")) << "mode " << c.mode << ", active view " << c.active_view;
    EXPECT_EQ(import_display_state.no_draw, 0) << "drawing to the window resumes";
  }
}

TEST_F(FirstView, ADrawingSavedOnALayoutShowsItsLimitsOnce) {
  DXF.zoom_mode = 1;
  import_upcall_fakes.acad_layout = 1;
  ZOOM_INITIAL_VIEW();
  EXPECT_TRUE(made("ZOOM_LIMITS"));
  EXPECT_FALSE(made("XJZOOM -1"));
}

TEST_F(FirstView, TheActiveViewportsWindowIsShownWithMode0) {
  DXF.zoom_mode = 0;
  DXF.active_view_present = 1;
  DXFVPORT.centre[0] = 100;
  DXFVPORT.centre[1] = 50;
  DXFVPORT.height = 20;
  DXFVPORT.aspect = 2;
  ZOOM_ACTIVE_WINDOW();
  EXPECT_TRUE(made("mark_current_layout_viewed"));
  EXPECT_FALSE(made("XJZOOM -1"));
}

TEST_F(FirstView, PaperSpaceIsReadBackFromItsSubDrawing) {
  import_upcall_fakes.slot_flags = 2;
  ZOOM_INITIAL_VIEW();
  EXPECT_TRUE(made("LOAD_VW_PSPACE_SUBD"));
  SetUp();
  import_upcall_fakes.slot_flags = 2;
  import_display_state.no_draw = 0;  // drawn already: nothing to read again
  ZOOM_INITIAL_VIEW();
  EXPECT_FALSE(made("LOAD_VW_PSPACE_SUBD"));
  // A layout that got the model inserted was loaded with it already.
  SetUp();
  import_upcall_fakes.slot_flags = 2;
  import_upcall_fakes.model_layouts[import_upcall_fakes.current_position] = 1;
  ZOOM_INITIAL_VIEW();
  EXPECT_FALSE(made("LOAD_VW_PSPACE_SUBD"));
}

// A drawing saved on a layout whose viewports got the model shows that
// layout's sheet first (its limits), leaving the once-only answer for the
// image save's and the user's first Zoom All; a layout shown later (not the
// one saved) keeps the view it was given.
TEST_F(FirstView, ALayoutShowingTheModelShowsItsSheetFirst) {
  for (const int32_t saved_on_it : {1, 0}) {
    SetUp();
    import_upcall_fakes.slot_flags = 2;
    import_upcall_fakes.model_layouts[import_upcall_fakes.current_position] = 1;
    import_upcall_fakes.acad_layout = saved_on_it;
    ZOOM_INITIAL_VIEW();
    EXPECT_EQ(made("ZOOM_LIMITS"), saved_on_it == 1) << saved_on_it;
    EXPECT_EQ(import_upcall_fakes.acad_layout, saved_on_it) << "the once-only answer is kept";
  }
}

TEST_F(FirstView, WithoutAnActiveViewTheExtentsAreFittedAndTranslationsSetNoView) {
  DXF.zoom_mode = 2;  // the mode does not matter without an active view
  ZOOM_ACTIVE_WINDOW();
  EXPECT_EQ(calls(), std::vector<std::string>{"XJZOOM -1"});
  EXPECT_EQ(import_display_state.no_draw, 0);
  SetUp();
  DXFXREFS.translating = 1;
  ZOOM_ACTIVE_WINDOW();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(import_display_state.no_draw, 1) << "drawing stays suspended while references are translated";
}

}  // namespace
