/*
 * Checks the image settings, the image type words and the edition fill greys against small ini
 * files and a table of words. The settings and greys are shared objects handed out by reference,
 * so the fixture puts their defaults back around each test and restores the main ini path. Each
 * ini leaves some keys out on purpose, so that both the values read and the values kept are seen.
 */
#include "documents/save_image_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

class SaveImageSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main ini path outlives a test, so it is kept here for TearDown; without that a later
    // test could read the ini of this one.
    kept_main_ = main_ini_path();
    save_image_settings() = SaveImageSettings{};
    fill_greys() = FillGreys{};
  }
  void TearDown() override {
    set_main_ini_path(kept_main_);
    save_image_settings() = SaveImageSettings{};
    fill_greys() = FillGreys{};
  }
  TempDir tmp_;
  std::string kept_main_;
};

}  // namespace

// "SaveImageCmd" of the main ini: the keys it has, the defaults for the
// others; a missing sub-type keeps its value, a PNG sub-type outside 0..9 is
// not taken.
TEST_F(SaveImageSettingsTest, CommandLineSettingsComeFromTheMainIni) {
  const std::string ini = tmp_.write("vistrane.ini",
                                     "[SaveImageCmd]\nw=800\nbg=0\nRange=1\nDPI=300\nrelthick=1.5\ncolor=2\n"
                                     "SaveImageMarginPixels=0\nJpgsubtype=3\nPngsubtype=12\n");
  set_main_ini_path(ini);
  SaveImageSettings& s = save_image_settings();
  // Values set before loading show what it replaces: width 5 gives way to w=800, while TIF
  // sub-type 2 (no key) and PNG sub-type 1 (key 12, out of range) must survive.
  s.width = 5;
  s.tif_subtype = 2;
  s.png_subtype = 1;
  load_save_image_cmd_settings();
  load_save_image_subtypes();
  EXPECT_EQ(s.width, 800);
  // The ini has no height, so 1500 is the default, as is the 2 of min_pixels below.
  EXPECT_EQ(s.height, 1500);
  EXPECT_EQ(s.background, 0);
  EXPECT_EQ(s.range, 1);
  EXPECT_EQ(s.dpi, 300);
  EXPECT_EQ(s.relthick, 1.5);
  EXPECT_EQ(s.colour, 2);
  EXPECT_EQ(s.margin_pixels, 0);
  EXPECT_EQ(s.min_pixels, 2);
  EXPECT_EQ(s.jpg_subtype, 3);
  EXPECT_EQ(s.tif_subtype, 2);
  EXPECT_EQ(s.png_subtype, 1);
  EXPECT_EQ(default_subtype(3), 3);
  EXPECT_EQ(default_subtype(2), 2);
  EXPECT_EQ(default_subtype(5), 0);  // GIF takes BMP's
}

TEST_F(SaveImageSettingsTest, ImageTypeWords) {
  const struct {
    const char* word;
    // The expected codes when the second argument is 1 and when it is 0: an unknown word such as
    // "tiff" gives that argument back.
    int32_t with_default, without;
  } cases[] = {{"bmp", 1, 1}, {"TIF", 2, 2}, {"jpg", 3, 3}, {"cal", 4, 4}, {"Gif", 5, 5},
               {"png", 6, 6}, {"pdf", 7, 7}, {"tiff", 1, 0}, {"", 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(image_type_code(c.word, 1), c.with_default) << c.word;
    EXPECT_EQ(image_type_code(c.word, 0), c.without) << c.word;
  }
}

// The fill greys of the MURDAX editions from their own ini; other editions
// keep the defaults.
TEST_F(SaveImageSettingsTest, EditionGreysAndLastChoice) {
  const std::string ini = tmp_.write("MURDAX.ini", "[Grays]\nlast=2\n0=200\n2=30\n");
  // Edition 1 must ignore the file, though it holds greys.
  load_edition_grey_levels(1, ini);
  EXPECT_EQ(fill_greys().grey[0], 192);
  EXPECT_EQ(fill_greys().chosen, 0);
  load_edition_grey_levels(3, ini);
  EXPECT_EQ(fill_greys().grey[0], 200);
  // Key 1 is missing from the section, so this grey keeps its default between two that were read.
  EXPECT_EQ(fill_greys().grey[1], 128);
  EXPECT_EQ(fill_greys().grey[2], 30);
  EXPECT_EQ(fill_greys().chosen, 2);
}
