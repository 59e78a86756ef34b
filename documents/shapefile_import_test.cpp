// Shapefiles converted into drawings: the shape-type tables, the refusal of
// files that are not ESRI shapefiles, and what the written drawing holds for
// points, polylines and polygons with their attributes and options.
#include "documents/shapefile_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "documents/document_kinds.h"
#include "documents/document_readers.h"
#include "documents/testing/shapefile_fixture.h"
#include "platform/message_box.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Outlives the single test, so SetUp empties it and the loop over refused files clears it before
// each case.
std::vector<MessageBoxRequest> g_shapefile_boxes;
int32_t shapefile_record_box(const MessageBoxRequest& request) {
  g_shapefile_boxes.push_back(request);
  return kIdOk;
}

// The search resumes one character after the last match began, so overlapping matches count too:
// "aa" is found twice in "aaa".
size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Gives each test its own work folder and main ini below a temporary folder, and records message
// boxes instead of showing them. The earlier hook is put back afterwards, so later tests don't
// write into this recorder.
class ShapefileImport : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tmp_.path() + "/work");
    ASSERT_TRUE(set_work_dir(tmp_.path() + "/work/"));
    ASSERT_TRUE(set_main_ini_path(tmp_.file("vistrane.ini")));
    g_shapefile_boxes.clear();
    old_hook_ = set_message_box_hook(shapefile_record_box);
  }
  void TearDown() override {
    set_message_box_hook(old_hook_);
    set_main_ini_path("");
  }
  TempDir tmp_;
  MessageBoxHook old_hook_ = nullptr;
};

TEST(ShapeTypes, KeysIndicesAndPointTypes) {
  // The last three rows separate the three functions: 0 and -1 get the fallback key "PT" but are
  // no point types, since those must be above 0. Type 2 is not in the list, so its index is 0, yet
  // it is positive and falls back to "PT", so it counts as a point type.
  const struct {
    int32_t type;
    const char* key;
    int32_t index, point;
  } cases[] = {{1, "PT", 1, 1},   {3, "LIN", 2, 0},  {5, "POL", 3, 0},  {8, "PT", 4, 1},   {11, "PT", 5, 1},
               {13, "LIN", 6, 0}, {15, "POL", 7, 0}, {18, "PT", 8, 1},  {21, "PT", 9, 1},  {23, "LIN", 10, 0},
               {25, "POL", 11, 0}, {28, "PT", 12, 1}, {31, "POL", 13, 0}, {0, "PT", 0, 0},  {-1, "PT", 0, 0},
               {2, "PT", 0, 1}};
  for (const auto& c : cases) {
    EXPECT_STREQ(shapefile_option_key(c.type), c.key) << c.type;
    EXPECT_EQ(shape_type_index(c.type), c.index) << c.type;
    EXPECT_EQ(is_point_shapefile_type(c.type), c.point) << c.type;
  }
}

TEST_F(ShapefileImport, FilesThatAreNotEsriShapefilesAreRefusedWithTheHint) {
  // A bare 100-byte main header. Its first four bytes hold the shapefile file code 9994 with the
  // high byte first (0x27 * 256 + 0x0A), so the file passes as ESRI and the refusal has to come
  // from what follows.
  std::string head(100, '\0');
  head[2] = 0x27;
  head[3] = 0x0A;
  // The shape type starts at byte 32, low byte first. The third case puts 1 (point) there, a known
  // type, so that only the absent index is left to refuse.
  head[32] = 2;  // no ESRI shape type
  const struct {
    const char* name;
    std::string content;
    int32_t status;
  } cases[] = {
      {"font.shp", "*0,4,NUL\n2,14,8,(-7,-14),0\n", kShpNotEsri},  // a shape-font source
      {"odd.shp", head, kShpUnknownType},
      {"noindex.shp", std::string(head).replace(32, 1, 1, '\x01'), kShpUnreadable},  // no .shx beside it
  };
  for (const auto& c : cases) {
    g_shapefile_boxes.clear();
    std::string path = tmp_.write(c.name, c.content);
    const std::string given = path;
    EXPECT_EQ(convert_shapefile(path), c.status) << c.name;
    // The path is replaced only once a drawing is written, so a refused file keeps its name.
    EXPECT_EQ(path, given) << c.name;
    ASSERT_EQ(g_shapefile_boxes.size(), 1u) << c.name;
    // The leading 0 shows that the refusal came from reading the type, before any drawing was
    // begun; all three statuses bring the hint at that stage.
    EXPECT_EQ(g_shapefile_boxes[0].text, "Error ( 0," + std::to_string(c.status) +
                                   " ) reading shapefile.\n\nNot an ESRI SHP file.\n\n( It may be an AutoCAD font "
                                   "source SHP file)");
    EXPECT_EQ(g_shapefile_boxes[0].caption, "Error");
  }
}

// shapelib believes the index: one that declares more records than it
// holds, or whose entries point at one record again and again, would have it
// take memory and time far past what the files hold. Such an index refuses
// the shapefile as unreadable; the intact one converts.
TEST_F(ShapefileImport, AnIndexPastWhatTheFilesHoldIsRefused) {
  const std::string path = tmp_.file("road.shp");
  ASSERT_TRUE(write_shapefile_fixture(path, SHPT_ARC, {{{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}}}, {"A1"}));
  const std::string index = tmp_.read("road.shx");
  // A 100-byte header and one 8-byte entry for the single record; the offsets used below rest on
  // this layout.
  ASSERT_EQ(index.size(), 108u);
  // Bytes 24 to 27 of the header hold the file length in 16-bit words, high byte first: the intact
  // 108 bytes are 54 words. The string is taken by value, so the original index stays as it was.
  const auto with_length = [](std::string shx, uint32_t words) {
    for (int i = 0; i < 4; ++i) shx[size_t(24 + i)] = char(words >> (24 - 8 * i));
    return shx;
  };
  std::string repeated = index;
  // With the entry already there this makes 51. The file grows to 508 bytes and its case declares
  // 254 words, so the length is true and only the repetition can give it away.
  for (int i = 0; i < 50; ++i) repeated += index.substr(100, 8);
  const struct {
    const char* what;
    std::string shx;
    int32_t status;
  } cases[] = {
      {"intact", index, 0},
      {"declares 512 MB of records", with_length(index, 0x10000033), kShpUnreadable},
      {"one record listed 51 times", with_length(repeated, uint32_t(repeated.size() / 2)), kShpUnreadable},
  };
  for (const auto& c : cases) {
    // Only the index changes between cases; the .shp and its attributes stay as the fixture wrote
    // them.
    tmp_.write("road.shx", c.shx);
    // The intact case leaves a drawing behind, which would make the existence check below fail for
    // the refused ones.
    std::filesystem::remove(tmp_.file("road.dxf"));
    int32_t type = 0;
    // Both ways in are tried, since a caller may write a drawing without asking for the type
    // first.
    EXPECT_EQ(info_shapefile(path, type), c.status) << c.what;
    EXPECT_EQ(write_shapefile_dxf(path, "", tmp_.file("road.dxf")), c.status) << c.what;
    EXPECT_EQ(std::filesystem::exists(tmp_.file("road.dxf")), c.status == 0) << c.what;
  }
}

TEST_F(ShapefileImport, PointFilesKeepEveryPointWithItsAttributes) {
  const std::string points = tmp_.file("wells.shp");
  ASSERT_TRUE(write_shapefile_fixture(points, SHPT_POINTZ, {{{{1, 2, 3}}}, {{{4, 5, 6}}}}, {"North well", "South"}));
  const std::string target = tmp_.file("wells.dxf");
  ASSERT_EQ(write_shapefile_dxf(points, "", target), 0);
  const std::string dxf = tmp_.read("wells.dxf");
  // The line breaks on both sides make this match a whole line, not a longer word that contains
  // it.
  EXPECT_EQ(count_of(dxf, "\nPOINT\n"), 2u);
  // Group codes 10, 20 and 30 carry x, y and z, so this finds the second well with its height
  // kept.
  EXPECT_NE(dxf.find(" 10\n4\n 20\n5\n 30\n6\n"), std::string::npos);
  EXPECT_NE(dxf.find("1000\nNAME=North well\n"), std::string::npos);
  EXPECT_NE(dxf.find("1000\nNAME=South\n"), std::string::npos);
  EXPECT_NE(dxf.find("  2\nMOSK\n"), std::string::npos) << "the converter's application is registered";
  EXPECT_NE(dxf.find("  8\nwells\n"), std::string::npos) << "the layer is named after the file";

  // A multipoint record keeps all its points; without a .dbf no attributes.
  const std::string multi = tmp_.file("survey.shp");
  ASSERT_TRUE(write_shapefile_fixture(multi, SHPT_MULTIPOINT, {{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, {{{5, 5, 0}}}}));
  ASSERT_EQ(write_shapefile_dxf(multi, "", tmp_.file("survey.dxf")), 0);
  const std::string survey = tmp_.read("survey.dxf");
  // Three points of the first record and one of the second.
  EXPECT_EQ(count_of(survey, "\nPOINT\n"), 4u);
  EXPECT_EQ(count_of(survey, "1001\nMOSK\n"), 0u);
}

TEST_F(ShapefileImport, APolygonFileConvertsWithItsOptionsIntoTheWorkFolder) {
  // Both keys are set to different layers, so a conversion that read the wrong one would show:
  // type 5 must take "POL", and "Roads" must not appear in the drawing.
  ASSERT_TRUE(profile_write(main_ini_path(), "shp trans", "POL", "/LAYER=Parcels"));
  ASSERT_TRUE(profile_write(main_ini_path(), "shp trans", "LIN", "/LAYER=Roads"));
  // A square ring repeating its first vertex, and a second ring (a hole).
  const ShapeParts ring = {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}},
                           {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 2, 0}}};
  std::string path = tmp_.file("parcels.shp");
  ASSERT_TRUE(write_shapefile_fixture(path, SHPT_POLYGON, {ring}, {"Lot 7"}));
  EXPECT_EQ(convert_shapefile(path), 0);
  EXPECT_TRUE(g_shapefile_boxes.empty());
  EXPECT_EQ(path, tmp_.file("work/~shp/parcels.dxf"));
  // The type is kept in two places, here and in the document state checked next; shapefile_to_dwg
  // sets both.
  EXPECT_EQ(get_shapefile_type(), 5);
  EXPECT_EQ(document_state.converter_type, 5);
  const std::string dxf = tmp_.read("work/~shp/parcels.dxf");
  EXPECT_EQ(count_of(dxf, "\nPOLYLINE\n"), 2u);
  // The rings have 5 and 4 vertices; without the repeated one each, 4 + 3 = 7 remain.
  EXPECT_EQ(count_of(dxf, "\nVERTEX\n"), 7u) << "the repeated first vertex becomes the closed flag";
  // Counted from the entities on, because group code 70 is used in other sections for other
  // things; on a polyline the value 1 means closed.
  EXPECT_EQ(count_of(dxf.substr(dxf.find("ENTITIES")), " 70\n1\n"), 2u) << "both rings closed";
  EXPECT_NE(dxf.find("  8\nParcels\n"), std::string::npos);
  EXPECT_EQ(dxf.find("Roads"), std::string::npos);

  // The same shapefile again gets a drawing of its own.
  std::string again = tmp_.file("parcels.shp");
  EXPECT_EQ(convert_shapefile(again), 0);
  // The first drawing still lies in the folder, so the name search moves on to the suffix 2.
  EXPECT_EQ(again, tmp_.file("work/~shp/parcels_2.dxf"));
}

}  // namespace
