// The export's [MarkupEdits] settings: read at each export, written back at
// its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dxfwrite/export_settings.h"
#include "dxfwrite/testing/export_fixture.h"

namespace {

// Each test drives the settings through files under tmp_: program/dxf6.ini is the installed file
// that ini() reads back, and user_ini() gives the copy the write-back makes.
class ExportSettingsTest : public ExportTest {
 protected:
  // One export's reading and writing back.
  void export_once() {
    // The write-back acts only when this export's read found a file and the settings were then
    // marked as taken, so the three calls must keep this order.
    wdxf_read_settings();
    wdxf_settings_taken();
    wdxf_write_settings();
  }
};

// A dxf6.ini without [MarkupEdits] still counts as found: the keys keep their start values, and
// since SaveDefaults starts at 1 every key is written. The result goes to the user's copy and the
// program's file stays as it was.
TEST_F(ExportSettingsTest, WithoutTheSectionTheFirstExportWritesEveryKeyWithItsStartValue) {
  tmp_.write("program/dxf6.ini", "[DefaultsIn]\nUseOffset=1\n");
  export_once();
  EXPECT_EQ(ini(), "[DefaultsIn]\nUseOffset=1\n");
  EXPECT_EQ(user_ini(),
            "[MarkupEdits]\nSaveDefaults=1\nDimensions=1\nPoints=0\nFilter2D=0\nAcadver=6\n"
            "DecimalPlaces=6\nOutputLtypes=0\nIgnoreLayerOffEntities=0\nIgnorePenOffEntities=1\n"
            "SuppressTerminators=0\nConstructionLines=0\nCurveResolution=0,0.500000,0.005000\n"
            "ThickLines=1,0.500000\n");
  EXPECT_TRUE(boxes_.requests().empty());
}

TEST_F(ExportSettingsTest, KeysAreReadAndAMissingKeyKeepsTheEarlierValue) {
  tmp_.write("program/dxf6.ini",
             "[MarkupEdits]\nSaveDefaults=0\nAcadver=7\nPoints=1\nIgnoreLayerOffEntities=1\n"
             "CurveResolution=3,0.25,0.001\nThickLines=0,0.35\nDimensions=abc\n");
  wdxf_read_settings();
  EXPECT_EQ(export_settings.acadver, 7);
  EXPECT_EQ(export_settings.points, 1);
  EXPECT_EQ(export_settings.ignore_layer_off_entities, 1);
  // The start value is 1, so the 0 shows that a key present with unreadable text is set to 0,
  // unlike a missing key, which keeps its value.
  EXPECT_EQ(export_settings.dimensions, 0);  // not a number
  EXPECT_EQ(export_settings.curve_resolution, 3);
  EXPECT_EQ(export_settings.curve_r1, 0.25);
  EXPECT_EQ(export_settings.curve_r2, 0.001);
  EXPECT_EQ(export_settings.thick_lines, 0);
  // The threshold lies 1e-10 under the width read, so a line of exactly 0.35 still counts as wide
  // despite rounding. It follows the width even while ThickLines is 0.
  EXPECT_DOUBLE_EQ(thick_line_threshold(), 0.35 - 1e-10);
  // SaveDefaults 0: only that key is written back.
  wdxf_settings_taken();
  wdxf_write_settings();
  EXPECT_EQ(ini(),
            "[MarkupEdits]\nSaveDefaults=0\nAcadver=7\nPoints=1\nIgnoreLayerOffEntities=1\n"
            "CurveResolution=3,0.25,0.001\nThickLines=0,0.35\nDimensions=abc\n");
  EXPECT_EQ(user_ini(), "[MarkupEdits]\nSaveDefaults=0\n");
  // The user's copy holds only SaveDefaults=0; with it gone, the next read has to take the
  // program's file written below.
  std::filesystem::remove(tmp_.file("work/dxf6.ini"));
  // Keys removed between two exports keep their values; a field that does
  // not parse keeps its value too.
  tmp_.write("program/dxf6.ini", "[MarkupEdits]\nCurveResolution=5,x\n");
  // Of "5,x" the first field replaces the 3 read before, while the "x" leaves curve_r1 at 0.25.
  // The other expectations are values still in memory from the first read.
  wdxf_read_settings();
  EXPECT_EQ(export_settings.acadver, 7);
  EXPECT_EQ(export_settings.save_defaults, 0);
  EXPECT_EQ(export_settings.curve_resolution, 5);
  EXPECT_EQ(export_settings.curve_r1, 0.25);
  EXPECT_EQ(export_settings.thick_lines, 0);
}

TEST_F(ExportSettingsTest, WithoutDxfIniTheWarningIsShownAndNothingIsWrittenBack) {
  // With no file to read, the export shows one message box, goes on with the start values and
  // creates no dxf6.ini in either folder.
  export_once();
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text, "Warning: Unable to find file DXF6.INI");
  EXPECT_FALSE(tmp_.exists("program/dxf6.ini"));
  EXPECT_FALSE(tmp_.exists("work/dxf6.ini"));
  EXPECT_EQ(export_settings.acadver, 6);
  // A file found at an earlier export is not written when this one finds none.
  tmp_.write("program/dxf6.ini", "[MarkupEdits]\nAcadver=4\n");
  wdxf_read_settings();
  EXPECT_EQ(export_settings.acadver, 4);
  std::filesystem::remove(tmp_.file("program/dxf6.ini"));
  // This read finds nothing, so the path found by the read before must be forgotten, or the
  // write-back would create the removed file again. The version 4 stays, as it lives in memory and
  // not in the path.
  export_once();
  EXPECT_FALSE(tmp_.exists("program/dxf6.ini"));
  EXPECT_EQ(export_settings.acadver, 4);
}

TEST_F(ExportSettingsTest, PenColours) {
  // Pens 0 to 255 give their own number, and 256 to 258 give the fixed colours 199, 197 and 198.
  // Pen 4022 gives 256 (by layer) and 4023 gives 0 (by block). Others, such as -1 and 300, fall
  // back to by layer.
  struct Case {
    int32_t pen, colour;
  } cases[] = {{0, 0}, {7, 7}, {255, 255}, {256, 199}, {257, 197}, {258, 198}, {4022, 256}, {4023, 0}, {-1, 256}, {300, 256}};
  for (const Case& c : cases) EXPECT_EQ(wdxf_pen_colour(c.pen), c.colour) << c.pen;
  // In block mode an ordinary pen turns into colour 0, but 4022 keeps its by-layer colour.
  symbol_block_mode = true;
  EXPECT_EQ(wdxf_pen_colour(7), 0);
  EXPECT_EQ(wdxf_pen_colour(4022), 256);
  // A changed entry must not outlive the next settings read, which puts the identity back over the
  // whole table, up to its last cell 300.
  pen_colour_table[5] = 9;
  wdxf_read_settings();
  EXPECT_EQ(pen_colour_table[5], 5);
  EXPECT_EQ(pen_colour_table[300], 300);
}

}  // namespace
