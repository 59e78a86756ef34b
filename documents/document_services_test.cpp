/*
 * Checks the printer pen mapping, the colour-scheme setting, the zoom switches, the path helpers
 * and the opening of the forum page. Most tests run a table of inputs and expected results against
 * ini text or fakes they have just prepared. The ini path, the fakes and the zoom switch are
 * shared by the whole program, so the fixture sets them before each test and puts them back after
 * it. The pen table is held in memory, and has to be loaded again after its ini text changes.
 */
#include "documents/document_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "documents/fakes/print_fakes.h"
#include "documents/menu_commands.h"
#include "documents/zoom_switches.h"
#include "display/upcalls.h"
#include "platform/desktop.h"
#include "runtime/fixed_text.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/testing/temp_dir.h"

namespace {

class DocumentServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_main_ini_path(tmp_.file("vistrane.ini"));
    documents_print_fakes = DocumentsPrintFakes{};
    zoom_switch = ZoomSwitch{};
  }
  void TearDown() override {
    // The ini lies in tmp_, which is removed after this, so the path must not outlive the test.
    set_main_ini_path("");
    documents_print_fakes = DocumentsPrintFakes{};
    save_image_settings() = SaveImageSettings{};
    zoom_switch = ZoomSwitch{};
  }
  // Replaces the whole file, so keys from an earlier call are gone. The stream is a temporary and
  // closes at the end of the statement, before anything reads the file.
  void write_ini(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  TempDir tmp_;
};

TEST_F(DocumentServicesTest, PrintPensAreMappedOnlyWhenMappingIsOnAndBelow301) {
  write_ini(main_ini_path(), "[MapPrintPens]\n1=5\n300=2\n12=9\n");
  load_map_print_pens();
  // With mapping off, pen 12 stays 12; with it on, it becomes 9. Pen 300 is the last that can be
  // mapped and 301 passes through. Pen 17 has no key and maps to itself, and 0 and -3 come back
  // unchanged.
  const struct {
    int32_t on, pen, mapped;
  } cases[] = {
      {0, 12, 12}, {1, 12, 9}, {1, 1, 5}, {1, 300, 2}, {1, 301, 301}, {1, 17, 17}, {1, 0, 0}, {1, -3, -3},
  };
  for (const auto& c : cases) {
    documents_print_fakes.maps_pens = c.on;
    EXPECT_EQ(map_print_pen(c.pen), c.mapped) << c.on << " pen " << c.pen;
  }
  // No image is being saved: the image's own switch does not count.
  documents_print_fakes.maps_pens = 0;
  save_image_settings().map_pens = 1;
  EXPECT_EQ(map_print_pen(12), 12);
  documents_print_fakes.maps_pens = 1;
  // Reading the table again drops keys that are gone.
  write_ini(main_ini_path(), "[MapPrintPens]\n1=5\n");
  load_map_print_pens();
  // Pen 12 was mapped to 9 by the first load, so the second must put it back to itself and not
  // merely add the keys it finds.
  EXPECT_EQ(map_print_pen(12), 12);
  EXPECT_EQ(map_print_pen(1), 5);
}

TEST_F(DocumentServicesTest, ColourSchemeStepsDownFromTwoToEleven) {
  // The columns are the stored number, the operation, its result and the number stored afterwards.
  // Operation 2 turns 2 into 1 and 11 into 10, but leaves 0, 1 and 12 alone. The value 9 passed in
  // matters only to operation 0, which stores it and returns 0.
  const struct {
    int32_t stored, operation, result, after;
  } cases[] = {
      {1, 2, 1, 1}, {2, 2, 1, 1}, {11, 2, 10, 10}, {12, 2, 12, 12}, {0, 2, 0, 0}, {5, 1, 5, 5}, {5, 0, 0, 9},
  };
  for (const auto& c : cases) {
    system_colour_setting(0, c.stored);
    EXPECT_EQ(system_colour_setting(c.operation, 9), c.result) << c.stored << " op " << c.operation;
    EXPECT_EQ(system_colour_setting(1, 0), c.after) << c.stored << " op " << c.operation;
  }
  // Reads the ini directly to show that the setting reaches the file. The last row stored 9, and a
  // missing key would give -1.
  ini_set_file(main_ini_path().c_str());
  ini_set_section("system colours");
  EXPECT_EQ(ini_get_int("color", -1), 9);
}

TEST_F(DocumentServicesTest, ZoomSwitchesAndWhatTheImportersMakeOfThem) {
  // Modes 1, 2 and 4 give the importers 3, 4 and 5, while mode 0 hands back the number passed in.
  // A missing or zero scale, an empty view name and an unknown switch all end in mode 0.
  const struct {
    const char* argument;
    int32_t mode, import_mode, zq;
  } cases[] = {
      {"/z=1.5,2,25", 1, 3, 0}, {"/Z=1,2", 0, 7, 0}, {"/z=1,2,0", 0, 7, 0}, {"/zv=front", 2, 4, 0},
      {"/zq=12", 4, 5, 1},      {"/zv=", 0, 7, 0},  {"/x", 0, 7, 0}, {"x", 0, 7, 0},
  };
  for (const auto& c : cases) {
    zoom_switch = ZoomSwitch{};
    EXPECT_EQ(parse_zoom_switch(c.argument), c.mode) << c.argument;
    // 7 is none of the mapped results, so getting it back means that no switch applied.
    EXPECT_EQ(startup_zoom_import_mode(7), c.import_mode) << c.argument;
    EXPECT_EQ(is_zq_switch(), c.zq) << c.argument;
  }
  zoom_switch = ZoomSwitch{};
  // No argument in the table leads to mode 3, so it is set by hand; it gives 4, as mode 2 does.
  zoom_switch.mode = 3;
  EXPECT_EQ(startup_zoom_import_mode(1), 4);

  double x = 0, y = 0, scale = 0;
  parse_zoom_switch("/z=1.5,2,25");
  get_zoom_switch_values(x, y, scale);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(scale, 25.0);
  // Two numbers alone leave the mode at 0, yet x is still taken over and the scale becomes 10
  // instead of staying at 25.
  parse_zoom_switch("/z=3,4");
  get_zoom_switch_values(x, y, scale);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(scale, 10.0) << "no scale given";

  // The text has 1 + 140 = 141 characters. It is put into capitals and split over two string
  // slots: 128 characters in slot 1 and the remaining 13 in slot 2.
  parse_zoom_switch("/zq=q" + std::string(140, 'a'));
  get_zq_switch_text();
  FixedText<128> first, second;
  int32_t one = 1, two = 2, size = 128;
  RETRIEVE_C_STRING(one, first, size);
  RETRIEVE_C_STRING(two, second, size);
  EXPECT_EQ(first.str(), "Q" + std::string(127, 'A'));
  EXPECT_EQ(second.str(), std::string(13, 'A'));
  clear_zoom_switch();
  EXPECT_EQ(is_zq_switch(), 0);
  EXPECT_EQ(startup_zoom_import_mode(2), 2);
}

TEST_F(DocumentServicesTest, PathHelpers) {
  // Only one separator is taken off, so a double slash keeps one. Both kinds of slash count, and
  // an empty path stays empty.
  const struct {
    const char* path;
    const char* stripped;
  } cases[] = {{"/a/b/", "/a/b"}, {"C:\\x\\", "C:\\x"}, {"/a/b//", "/a/b/"}, {"/a/b", "/a/b"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(strip_trailing_slash(c.path), c.stripped) << c.path;

  std::ofstream(tmp_.file("one.dwg")) << "12345";
  std::filesystem::create_directories(tmp_.file("dir.dwg"));
  EXPECT_EQ(get_file_size(tmp_.file("one.dwg")), 5);
  EXPECT_EQ(get_file_size(tmp_.file("*.dwg")), 5) << "the folder is not a file";
  EXPECT_EQ(get_file_size(tmp_.file("none.dwg")), -1);
  EXPECT_EQ(get_file_size(tmp_.file("*.dxf")), -1);
}

std::vector<std::string> g_opened;
// Takes the place of the real desktop open: it notes the target and reports success, so no browser
// is started.
OpenResult record_open(const std::string& target) {
  g_opened.push_back(target);
  return OpenResult::opened;
}

// The forum address is a setting; only a web address is opened.
TEST_F(DocumentServicesTest, TheForumPageOpensOnlyAWebAddress) {
  // The hook is shared by the whole program, so the earlier one is kept and put back after the
  // loop.
  DesktopOpenHook kept = set_desktop_open_hook(record_open);
  const struct {
    const char* setting;
    bool opened;
  } cases[] = {{"https://forum.example.org/viewer", true}, {"", false}, {"/usr/bin/xterm", false}};
  for (const auto& c : cases) {
    g_opened.clear();
    write_ini(main_ini_path(), std::string("[Run]\nForumPage=") + c.setting + "\n");
    open_forum_page();
    EXPECT_EQ(g_opened.size(), c.opened ? 1u : 0u) << c.setting;
    if (c.opened) {
      EXPECT_EQ(g_opened[0], c.setting);
    }
  }
  set_desktop_open_hook(kept);
}

}  // namespace
