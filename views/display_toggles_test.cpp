/*
 * Exercises the display switches: points, shaded view, black and white, and the entry flags word
 * that puts them back. Each test sets the shared engine flags, calls one of the toggle routines,
 * then checks three kinds of result: the flags themselves, the calls and dialogs the fakes
 * recorded, and the pixels of the front image. The fixture resets flags and fakes before each
 * test, because they are globals that outlive it. Tests that loop over cases must clear the
 * recorded calls again for each case, or the button lists would run together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/entity_state.h"
#include "database/fakes/clear_hooks_log.h"
#include "display/raster_symbols.h"
#include "graphics/device.h"
#include "graphics/fakes/device_fakes.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "import/header_section.h"
#include "import/upcalls.h"
#include "runtime/engine_paths.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "text/line_pipeline.h"
#include "views/shade_faces.h"
#include "views/toggle_settings.h"
#include "views/view_commands.h"
#include "views/testing/view_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Gives each test its own folder for the user ini file and the work files, and offers small
// readers over what the fakes recorded.
class DisplayToggles : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    set_user_ini_path(dir.file("user.ini"));
    // The shaded view's face file goes to the work folder.
    XJPAWD.work_dir.assign(dir.path() + "/");
    // The length counts the slash added above, hence the + 1.
    XJPAWD.work_dir_len = static_cast<int32_t>(dir.path().size() + 1);
    reset_clear_hooks_fake();
    import_upcall_fakes = ImportUpcallFakes{};
    fake_device_world().calls.clear();
    forget_messages();
    reset_fake_dialogs();
    XJDMOD.draw_points = 0;
    graphics_device.black_white = 0;
    XJMODX.ttf_mode = 0;
    DXF.delete_points = 0;
    DXF.converter_origin = 0;
    reset_hyperlink_count();
  }
  // Undoes what SetUp and the tests left in globals. The paths are dropped and the face file
  // closed here because dir is destroyed only after TearDown returns.
  void TearDown() override {
    graphics_device.black_white = 0;
    XJDMOD.draw_points = 0;
    XJM11.render_on = 0;
    set_user_ini_path("");
    face_file_close();
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    ViewTest::TearDown();
  }
  // The toolbar toggle calls, as "toggle on".
  static Calls buttons() {
    Calls out;
    // The prefix with its trailing space is 24 characters long, so "set_toggle_button_state 1 0"
    // is kept as "1 0". Calls stay in the order they were made.
    for (const auto& c : clear_hooks_fake.calls)
      if (c.rfind("set_toggle_button_state ", 0) == 0) out.push_back(c.substr(24));
    return out;
  }
  // Counts the pixels of the front image that are not white. The mask drops the alpha byte, so
  // only the colour decides.
  static int32_t ink() {
    int32_t n = 0;
    const QImage& img = graphics_device.front;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) != 0xffffff;
    return n;
  }
  // The lines of the message dialogs shown.
  static std::string dialog_lines() {
    std::string all;
    for (const auto& c : g_fake_dialogs.calls)
      if (c.rfind("static ", 0) == 0) all += c + "\n";
    return all;
  }
  // Matches a whole log entry, not a part of one.
  static bool logged(const std::string& call) {
    const auto& log = import_upcall_fakes.log;
    return std::find(log.begin(), log.end(), call) != log.end();
  }
  // Selects file and section anew on each call, since the code under test moves the ini selection
  // too. The default of -99 tells a missing key from a stored 0 or 1.
  int32_t ini_value(const char* section, const char* key) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section(section);
    return ini_get_int(key, -99);
  }
  TempDir dir;
};

TEST_F(DisplayToggles, PointsToggleDrawsThePointsOverTheViewAndHidesThemByRegenerating) {
  test_point(-20.0, 0.0);
  test_point(20.0, 10.0);
  ScopedTraceCapture trace;
  TOGGLE_DRAW_PTS();
  EXPECT_EQ(points_shown(), 1);
  const int32_t shown = ink();
  EXPECT_GT(shown, 0) << "the points are drawn at once";
  TOGGLE_DRAW_PTS();
  EXPECT_EQ(points_shown(), 0);
  EXPECT_EQ(ink(), 0) << "the regenerated view has no points";
  EXPECT_EQ(buttons(), (Calls{"1 1", "1 0"}));
  const std::string lines = trace.take() + message();
  EXPECT_NE(lines.find("Select an Option"), std::string::npos) << lines;
  EXPECT_EQ(views_documents_fake.flags_written, 0) << "the entry flags word is not rewritten by the toggle";
}

// Any other entity keeps the points hidden, except that a highest line number of exactly 4 counts
// as no lines: four lines still show the points, five do not.
TEST_F(DisplayToggles, PointsOfAPointsOnlyDrawingAreShownAfterTheImport) {
  struct Case {
    const char* drawing;
    int32_t lines;    // lines numbered 1..lines
    bool circle;
    int32_t shown;
  };
  const Case cases[] = {
      {"points only", 0, false, 1},
      {"points and a circle", 0, true, 0},
      {"points and lines numbered 1 to 4", 4, false, 1},
      {"points and five lines", 5, false, 0},
  };
  for (const Case& c : cases) {
    restart();
    XJDMOD.draw_points = 0;
    reset_clear_hooks_fake();
    views_documents_fake = ViewsDocumentsFake{};
    const int32_t a = test_point(-30.0, 0.0), b = test_point(30.0, 0.0);
    // Lines may share their end points here, as only the highest line number matters to the check.
    for (int32_t i = 0; i < c.lines; ++i) test_line(a, b);
    if (c.circle) test_circle(test_point(0.0, 0.0), test_point(5.0, 0.0));
    TOGGLE_PTS_IF_PTS_ONLY();
    EXPECT_EQ(points_shown(), c.shown) << c.drawing;
    // The button and the flags word are written in every case, also when the points stay hidden.
    EXPECT_EQ(buttons(), (Calls{"1 " + std::to_string(c.shown)})) << c.drawing;
    EXPECT_EQ(views_documents_fake.flags_written, 1) << c.drawing;
  }
}

TEST_F(DisplayToggles, PointsWithoutUsersAreDeletedUnlessKeptByAttributesOrTheConverter) {
  struct Case {
    const char* setting;
    int32_t delete_switch, converter, hyperlinked;
    bool lone_kept, attributed_kept;
  };
  // Without hyperlinks, attributes do not protect a point, so the second row loses both. A
  // hyperlink in the drawing switches to the pass that skips attributed points, and a converter
  // origin skips the deletion altogether.
  const Case cases[] = {
      {"switch off", 0, 0, 0, true, true},
      {"switch on", 1, 0, 0, false, false},
      {"switch on, hyperlinks in the drawing", 1, 0, 1, false, true},
      {"switch on, converted from a shapefile", 1, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    restart();
    reset_hyperlink_count();
    int32_t a = test_point(0.0, 0.0), b = test_point(10.0, 0.0);
    // This line does two jobs: it gives a and b a user, and it makes the drawing more than points
    // only, without which nothing would be deleted.
    test_line(a, b);
    int32_t lone = test_point(5.0, 5.0), attributed = test_point(6.0, 6.0);
    int32_t kind = kPoint, key = attribute_name_key("TAG"), value = 7;
    IPUTNGA(kind, attributed, key, value);
    if (c.hyperlinked != 0) {
      // The hyperlink goes on the line, so neither tested point gains anything from it except
      // through the drawing's hyperlink count.
      int32_t line_kind = kLine, line = 1;
      STORE_HYPER_ENT(line_kind, line);
    }
    DXF.delete_points = c.delete_switch;
    DXF.converter_origin = c.converter;
    DXFIN_DEL_PTS();
    EXPECT_FALSE(G_PTINAC(a)) << c.setting << ": a used point stays";
    EXPECT_FALSE(G_PTINAC(b)) << c.setting;
    // G_PTINAC is true for a deleted point, hence the negation.
    EXPECT_EQ(!G_PTINAC(lone), c.lone_kept) << c.setting;
    EXPECT_EQ(!G_PTINAC(attributed), c.attributed_kept) << c.setting;
  }
}

// The switch is on and the point has no user, yet it stays: with no other entity in the drawing
// DXFIN_DEL_PTS does not start the deletion.
TEST_F(DisplayToggles, APointsOnlyDrawingKeepsItsPointsThroughTheDeletion) {
  int32_t p = test_point(1.0, 1.0);
  DXF.delete_points = 1;
  DXFIN_DEL_PTS();
  EXPECT_FALSE(G_PTINAC(p));
}

TEST_F(DisplayToggles, EntryFlagsWordPutsTheSwitchesBack) {
  struct Case {
    int32_t flags, black_white;
    int32_t ttf, points, render, paper_limits, model_limits, fit;
  };
  // Each row packs bits into one word: 1 | 8 = 9 turns on points and TrueType and nothing else.
  // The last row holds only bits the routine does not read, so all switches go off.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {1 | 8, 0, 1, 1, 0, 0, 0, 0},
      {2, 0, 0, 0, 1, 0, 0, 0},
      {2, 1, 0, 0, 0, 0, 0, 0},  // left shaded, black and white on: unshaded
      {64, 0, 0, 0, 0, 1, 0, 0},
      {128 | 65536, 0, 0, 0, 0, 0, 1, 1},
      {4 | 16 | 32, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    reset_clear_hooks_fake();
    graphics_device.black_white = c.black_white;
    // Every switch starts at the opposite of its expected value, so a switch the routine failed to
    // write would show.
    XJMODX.ttf_mode = 1 - c.ttf;
    XJDMOD.draw_points = 1 - c.points;
    XJM11.render_on = 1 - c.render;
    DXFHDR.plimits_flag = 1 - c.paper_limits;
    DXFHDR.limits_flag = 1 - c.model_limits;
    XJZPAR.fit = 1 - c.fit;
    int32_t flags = c.flags;
    UPDATE_TOGGLE_SETTINGS(flags);
    const std::string word = "word " + std::to_string(c.flags) + " bw " + std::to_string(c.black_white);
    EXPECT_EQ(XJMODX.ttf_mode, c.ttf) << word;
    EXPECT_EQ(points_shown(), c.points) << word;
    EXPECT_EQ(XJM11.render_on, c.render) << word;
    EXPECT_EQ(DXFHDR.plimits_flag, c.paper_limits) << word;
    EXPECT_EQ(DXFHDR.limits_flag, c.model_limits) << word;
    EXPECT_EQ(XJZPAR.fit, c.fit) << word;
    EXPECT_EQ(buttons(), (Calls{"0 " + std::to_string(c.ttf), "1 " + std::to_string(c.points),
                                "2 " + std::to_string(c.render)}))
        << word;
  }
  // No word stored: nothing changes.
  reset_clear_hooks_fake();
  XJMODX.ttf_mode = 1;
  // As a bit pattern -1 has every bit set and would leave ttf_mode at 1 as well, so the empty
  // button list is the check that proves the early return.
  int32_t none = -1;
  UPDATE_TOGGLE_SETTINGS(none);
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  EXPECT_TRUE(buttons().empty());
}

// Restoring the flags word only sets the switch; the points appear when DRAW_POINTS_SOLID is
// called after it.
TEST_F(DisplayToggles, PointsComeBackDrawnAfterASwap) {
  test_point(0.0, 0.0);
  DRAW_POINTS_SOLID();
  EXPECT_EQ(ink(), 0) << "points hidden: nothing drawn";
  int32_t flags = 1;
  UPDATE_TOGGLE_SETTINGS(flags);
  DRAW_POINTS_SOLID();
  EXPECT_GT(ink(), 0);
}

TEST_F(DisplayToggles, RenderWithNothingToRenderSaysSoAndGoesBackOff) {
  ScopedTraceCapture trace;
  TOGGLE_RENDER();
  EXPECT_EQ(XJM11.render_on, 0);
  // The button goes on before the shading is tried; the answer that there are no surfaces sends
  // the loop round once more, which turns it off. The flags word is written once, after the loop.
  EXPECT_EQ(buttons(), (Calls{"2 1", "2 0"}));
  const std::string lines = dialog_lines();
  EXPECT_NE(lines.find("Drawing does not contain 3D surfaces"), std::string::npos) << lines;
  EXPECT_EQ(views_documents_fake.flags_written, 1);
  EXPECT_TRUE(logged("update_menu_states"));
}

TEST_F(DisplayToggles, RenderIsIgnoredWithoutADrawingOrInBlackAndWhite) {
  for (int32_t black_white : {0, 1}) {
    // Each pass trips one guard alone: first no drawing with colours on, then a drawing at
    // position 3 with black and white on.
    import_upcall_fakes.current_position = black_white == 0 ? 0 : 3;
    graphics_device.black_white = black_white;
    reset_clear_hooks_fake();
    ScopedTraceCapture trace;
    TOGGLE_RENDER();
    EXPECT_EQ(XJM11.render_on, 0);
    EXPECT_TRUE(buttons().empty());
    EXPECT_EQ(trace.take() + message() + dialog_lines(), "");
    EXPECT_EQ(views_documents_fake.flags_written, 0);
  }
}

TEST_F(DisplayToggles, RenderModeOffClearsTheFlagAndTheButton) {
  XJM11.render_on = 1;
  SET_RENDER_MODE_OFF();
  EXPECT_EQ(XJM11.render_on, 0);
  EXPECT_EQ(buttons(), (Calls{"2 0"}));
}

TEST_F(DisplayToggles, RenderModeOfAHistoryPositionIsReadFromItsStoredWord) {
  // The fake maps position n to slot n + 10.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("SettingsHist");
  // Slot 12 is position 2, and its word 3 = 1 + 2 holds the shaded bit. Slot 13 holds only the
  // points bit, and position 4 has no stored word, which reads as 0.
  ini_write_string_n(12, "3");
  ini_write_string_n(13, "1");
  for (auto [position, expected] : std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {3, 0}, {4, 0}}) {
    int32_t n = position;
    EXPECT_EQ(IMODE_RENDER(n), expected) << position;
  }
  XJM11.render_on = 1;
  // A position of zero or less answers from the live flag and not from the ini file.
  int32_t current = 0;
  EXPECT_EQ(IMODE_RENDER(current), 1);
}

TEST_F(DisplayToggles, BlackAndWhiteFlipsTheColoursAndWritesThePreference) {
  struct Case {
    const char* setting;
    int32_t position, shift;
    bool redraws, canvas;
  };
  const Case cases[] = {
      {"menu, drawing open", 3, 0, true, false},
      {"button with Shift, drawing open", 3, 1, true, true},
      {"button with Shift, no drawing", 0, 1, false, false},
  };
  test_line(test_point(-40.0, 0.0), test_point(40.0, 0.0));
  for (const Case& c : cases) {
    graphics_device.black_white = 0;
    import_upcall_fakes.current_position = c.position;
    scribble();
    // Copied after scribble(), so a later difference can only come from TOGGLE_COLOR.
    const QImage before = graphics_device.front.copy();
    reset_clear_hooks_fake();
    fake_device_world().calls.clear();
    int32_t shift = c.shift;
    TOGGLE_COLOR(shift);
    EXPECT_EQ(graphics_device.black_white, 1) << c.setting;
    // Button and preference are written before the check for an open drawing, so they change in
    // the third case too, while the redraw and the canvas colour do not.
    EXPECT_EQ(buttons(), (Calls{"5 1"})) << c.setting;
    EXPECT_EQ(ini_value("Prefs", "BlackWhite"), 1) << c.setting;
    EXPECT_EQ(graphics_device.front != before, c.redraws) << c.setting << ": the whole view redrawn";
    const auto& device = fake_device_world().calls;
    EXPECT_EQ(std::find(device.begin(), device.end(), "set_canvas_colour_f 0 0") != device.end(), c.canvas)
        << c.setting;
    // The second call must flip back, which shows that the routine toggles and does not merely
    // switch on.
    TOGGLE_COLOR(shift);
    EXPECT_EQ(graphics_device.black_white, 0) << c.setting;
    EXPECT_EQ(ini_value("Prefs", "BlackWhite"), 0) << c.setting;
  }
}

TEST_F(DisplayToggles, BlackAndWhiteIsIgnoredWhileShaded) {
  XJM11.render_on = 1;
  int32_t shift = 0;
  TOGGLE_COLOR(shift);
  EXPECT_EQ(graphics_device.black_white, 0);
  EXPECT_TRUE(buttons().empty());
  // The ini file is new for this test, so -99 means the preference was never written.
  EXPECT_EQ(ini_value("Prefs", "BlackWhite"), -99);
}

}  // namespace
