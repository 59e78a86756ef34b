/*
 * Checks the canvas colour toggle and the raster search paths against real ini files in a
 * temporary folder. The fixture points the user ini and the work folder there and puts a hook in
 * place of the message box, so a test chooses the user's answer and reads back the questions
 * asked. Tests then call the services and compare the return values, the recorded questions and
 * the keys left in the ini files. The services keep state between calls, so the fixture resets it
 * both before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "documents/canvas_colour.h"
#include "documents/fakes/app_fakes.h"
#include "documents/raster_search_paths.h"
#include "database/pen_colours.h"
#include "graphics/upcalls.h"
#include "platform/message_box.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/temp_dir.h"

namespace {

std::vector<std::string> g_canvas_boxes;
int32_t g_answer = kIdYes;
// Takes the place of the message box: keeps the text for the test to compare and returns at once
// with the answer set in g_answer.
int32_t answer_box(const MessageBoxRequest& request) {
  g_canvas_boxes.push_back(request.text);
  return g_answer;
}

class CanvasAndSearchPathsTest : public ::testing::Test {
 protected:
  // The canvas starts black here, so the first toggle in a test goes to white. The previous hook
  // is kept because TearDown has to put it back.
  void SetUp() override {
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_work_dir(tmp_.path() + "/work/");
    std::filesystem::create_directories(tmp_.path() + "/work");
    reset_dxfbitmap_ini();
    free_missing_images();
    g_canvas_boxes.clear();
    g_answer = kIdYes;
    old_hook_ = set_message_box_hook(answer_box);
    documents_app_fakes.black_canvas = 1;
  }
  void TearDown() override {
    set_message_box_hook(old_hook_);
    reset_dxfbitmap_ini();
    free_missing_images();
    set_user_ini_path("");
  }
  // A missing key reads as "(none)", which keeps it apart from both colours.
  std::string canvas_key() {
    return profile_read(user_ini_path(), "system colours", "canvas").value_or("(none)");
  }
  std::string ini() { return tmp_.file("work/dxfbitmap.ini"); }
  TempDir tmp_;
  MessageBoxHook old_hook_ = nullptr;
};

TEST_F(CanvasAndSearchPathsTest, CanvasTogglesTwiceBackToItsColourAndKey) {
  profile_write(user_ini_path(), "system colours", "canvas", "black");
  toggle_canvas_colour(0, 0);
  EXPECT_EQ(inq_canvas_black(), 0);
  EXPECT_EQ(canvas_key(), "white");
  // The frame refresh belongs to the menu command, so a direct toggle must leave this count at 0.
  EXPECT_EQ(documents_app_fakes.frame_refreshes, 0);
  EXPECT_EQ(XJCOLR.background, 0xFFFFFF);
  toggle_canvas_colour(0, 0);
  EXPECT_EQ(inq_canvas_black(), 1);
  EXPECT_EQ(canvas_key(), "black");
  EXPECT_EQ(XJCOLR.background, 0);
}

TEST_F(CanvasAndSearchPathsTest, NoWriteSwitchesTheColourButLeavesTheIni) {
  profile_write(user_ini_path(), "system colours", "canvas", "black");
  int32_t mode = 0, no_write = 1;
  // This call toggles too: mode is no target colour, and the same arguments lead to white first
  // and to black the second time.
  set_canvas_colour_f(mode, no_write);
  EXPECT_EQ(inq_canvas_black(), 0);
  EXPECT_EQ(XJCOLR.background, 0xFFFFFF);
  EXPECT_EQ(canvas_key(), "black");
  set_canvas_colour_f(mode, no_write);
  EXPECT_EQ(inq_canvas_black(), 1);
  EXPECT_EQ(canvas_key(), "black");
}

TEST_F(CanvasAndSearchPathsTest, LocatedFolderIsOfferedOnceInAnyCase) {
  const std::string image = tmp_.write("Maps/North/plan.tif");
  offer_raster_search_path(image);
  ASSERT_EQ(g_canvas_boxes.size(), 1u);
  const std::string folder = tmp_.path() + "/Maps/North/";
  EXPECT_EQ(g_canvas_boxes[0], "Add '" + folder + "' to future Raster Search Paths ?");
  EXPECT_EQ(profile_read(ini(), "SearchPaths", "num").value_or(""), "1");
  EXPECT_EQ(profile_read(ini(), "SearchPaths", "1").value_or(""), folder);
  // The latest one again, and in other letter case: not asked again.
  offer_raster_search_path(image);
  // No file is written under this path; only its folder, differing in letter case, matters to the
  // comparison.
  std::string upper = tmp_.path() + "/MAPS/NORTH/other.tif";
  offer_raster_search_path(upper);
  EXPECT_EQ(g_canvas_boxes.size(), 1u);
  // A folder the user declines is not stored.
  g_answer = kIdNo;
  offer_raster_search_path(tmp_.path() + "/elsewhere/x.tif");
  EXPECT_EQ(g_canvas_boxes.size(), 2u);
  EXPECT_EQ(profile_read(ini(), "SearchPaths", "num").value_or(""), "1");
}

TEST_F(CanvasAndSearchPathsTest, SearchSkipsEmptyEntriesAndFindsAnyCase) {
  const std::string image = tmp_.write("second/Logo.PNG");
  // Entry 1 is empty, entry 2 names a folder that does not exist and entry 3 lacks its closing
  // slash, so the search must get past two entries and join the third properly.
  std::ofstream(ini()) << "[SearchPaths]\nnum=3\n1=\n2=" << tmp_.path() << "/missing/\n3=" << tmp_.path()
                       << "/second\n";
  std::string found;
  ASSERT_EQ(find_raster_file("c:\\old\\place\\logo.png", found), 1);
  EXPECT_EQ(found, image);
  EXPECT_EQ(find_raster_file("absent.png", found), 0);
}

TEST_F(CanvasAndSearchPathsTest, MoreThanFiveHundredBitmapsClearTheSearchPathsAtTheFirstBuild) {
  // The two counts lie on either side of the limit: 500 keeps the search paths, 501 clears them.
  for (const int bitmaps : {500, 501}) {
    reset_dxfbitmap_ini();
    std::ofstream(ini()) << "[Bitmaps]\nnum=" << bitmaps << "\n[SearchPaths]\nnum=1\n1=/x/\n";
    init_dxfbitmap_ini();
    EXPECT_EQ(profile_read(ini(), "SearchPaths", "num").has_value(), bitmaps == 500) << bitmaps;
    // Only the first build looks.
    std::ofstream(ini()) << "[Bitmaps]\nnum=900\n[SearchPaths]\nnum=1\n1=/x/\n";
    init_dxfbitmap_ini();
    EXPECT_TRUE(profile_read(ini(), "SearchPaths", "num").has_value()) << bitmaps;
  }
  clear_raster_search_paths();
  EXPECT_FALSE(profile_read(ini(), "SearchPaths", "num").has_value());
}

TEST_F(CanvasAndSearchPathsTest, MissingImageIsKnownByNameUntilReleased) {
  EXPECT_EQ(missing_image_known("/a/b/Plan.TIF"), 0);
  add_missing_image("/a/b/Plan.TIF");
  // Folder and letter case do not count, but the extension does: plan.png stays unknown.
  EXPECT_EQ(missing_image_known("c:\\other\\plan.tif"), 1);
  EXPECT_EQ(missing_image_known("/a/b/plan.png"), 0);
  free_document_services();
  EXPECT_EQ(missing_image_known("/a/b/Plan.TIF"), 0);
}

}  // namespace
