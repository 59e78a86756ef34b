/*
 * Checks the objects pass by building small DXF texts, writing them to a temporary file and
 * reading them through the reader fixture. The helper functions supply pieces of the drawing, and
 * the tests vary their order or leave pieces out to show what the single forward walk depends on.
 * Results are read from globals, which outlive a test, so the fixture frees the layer states
 * before each one.
 */
#include <gtest/gtest.h>

#include "dwgread/drawing_objects.h"
#include "dwgread/reader_tables.h"
#include "dwgread/testing/reader_fixture.h"

namespace {

// Layers with handles: "0" (10, on), "Walls" (11, off), "Frozen" (12,
// frozen) and "Lit" (13, on).
const char* const kLayers =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n"
    "0\nLAYER\n5\n10\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n5\n11\n2\nWalls\n70\n0\n62\n-1\n6\nCONTINUOUS\n"
    "0\nLAYER\n5\n12\n2\nFrozen\n70\n1\n62\n2\n6\nCONTINUOUS\n"
    "0\nLAYER\n5\n13\n2\nLit\n70\n0\n62\n3\n6\nCONTINUOUS\n"
    "0\nENDTAB\n0\nENDSEC\n";

// Entry 21 must match the handle of states_dictionary(), since the pass recognises that dictionary
// by its handle.
std::string naming_dictionary() {
  return dxf_text({"0", "DICTIONARY", "5", "20", "100", "AcDbDictionary", "3", "ACAD_LAYERSTATES", "360", "21"});
}
std::string states_dictionary() {
  return dxf_text({"0", "DICTIONARY", "5", "21", "100", "AcDbDictionary", "3", "Plan", "350", "30", "3", "Same",
                   "350", "31"});
}
// State 30 has five pairs of handle and flags; layer 10 with flags 0 matches the drawing and drops
// out, which leaves four entries. In state 31, flags 0 on layer 10 and flags 2 on layer 11 both
// agree with the drawing, so it lists none. Group 280 is ignored by the code that reads these
// records.
std::string state_records() {
  return dxf_text({"0",   "XRECORD", "5",  "30", "100", "AcDbXrecord", "280", "1",  "330", "11", "90", "0",
                   "330", "12",      "90", "0",  "330", "13",          "90",  "1",  "330", "10", "90", "0",
                   "330", "99",      "90", "0",  "0",   "XRECORD",     "5",   "31", "100", "AcDbXrecord",
                   "280", "1",       "330", "10", "90", "0",  "330", "11", "90", "2"});
}
std::string others() {
  return dxf_text({"0", "IMAGEDEF", "5", "40", "100", "AcDbRasterImageDef", "90", "0", "1", "image1.jpg", "10",
                   "640", "20", "480", "11", "0.01", "21", "0.02", "0", "RASTERVARIABLES", "5", "41", "100",
                   "AcDbRasterVariables", "90", "0", "70", "0", "71", "1", "72", "0", "0", "WIPEOUTVARIABLES",
                   "5", "42", "100", "AcDbWipeoutVariables", "70", "0"});
}

std::string objects_drawing(const std::string& objects) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC"}) + kLayers +
         dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "SECTION", "2", "OBJECTS",
                   "0", "DICTIONARY", "5", "C", "100", "AcDbDictionary", "3", "ACAD_GROUP", "350", "D"}) +
         objects + dxf_text({"0", "ENDSEC", "0", "EOF"});
}

class DrawingObjects : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    free_layer_states();
  }
  // A failed ASSERT here returns from read() only, not from the calling test. status starts at 9
  // so that a 0 shows read_tables wrote it.
  void read(const std::string& text, int32_t mode = 0) {
    const std::string path = tmp_.write("objects.dxf", text);
    ASSERT_EQ(init(mode), 0);
    ASSERT_EQ(open(path), 0) << trace_.take();
    int32_t a = 0, status = 9;
    read_tables(a, status);
    ASSERT_EQ(status, 0);
  }
};

TEST_F(DrawingObjects, LayerStatesListTheLayersThatDifferFromTheDrawing) {
  read(objects_drawing(naming_dictionary() + states_dictionary() + state_records() + others()));
  ASSERT_EQ(layer_state_count, 2);
  const LayerStateRecord& plan = layer_states[0];
  EXPECT_EQ(plan.name, "Plan");
  EXPECT_EQ(plan.handle, 0x30u);
  ASSERT_EQ(plan.layer_count, 4);
  EXPECT_EQ(plan.layers[0].name, "Walls");  // off in the drawing, shown in the state
  EXPECT_EQ(plan.layers[0].on, 1);
  EXPECT_EQ(plan.layers[1].name, "Frozen");  // frozen counts as off
  EXPECT_EQ(plan.layers[1].on, 1);
  EXPECT_EQ(plan.layers[2].name, "Lit");
  EXPECT_EQ(plan.layers[2].on, 0);
  EXPECT_EQ(plan.layers[3].name, "");  // not in the layer table: listed with the state's flag
  EXPECT_EQ(plan.layers[3].on, 1);
  // Layer "0" shown as in the drawing, "Walls" hidden as in the drawing.
  EXPECT_EQ(layer_states[1].name, "Same");
  EXPECT_EQ(layer_states[1].layer_count, 0);
  ASSERT_EQ(image_definitions.size(), 1u);
  EXPECT_EQ(image_definitions[0].path, "image1.jpg");
  EXPECT_EQ(image_definitions[0].size[1], 480);
  EXPECT_EQ(image_definitions[0].pixel[1], 0.02);
  EXPECT_EQ(image_frame_switch, 0);
  EXPECT_EQ(wipeout_frame_switch, 0);
  // The pass runs once a read.
  free_image_defs();
  // The pass flag is still set, so this call returns at once and the freed list stays empty.
  read_drawing_objects();
  EXPECT_TRUE(image_definitions.empty());
}

// Dictionary 21 goes by before any entry has named it, so no states are allocated and the later
// XRECORDs meet an empty list. others() is left out, so both switches keep their starting value of
// 1.
TEST_F(DrawingObjects, AStatesDictionaryBeforeItsNameYieldsNoStates) {
  read(objects_drawing(states_dictionary() + naming_dictionary() + state_records()));
  EXPECT_EQ(layer_state_count, 0);
  EXPECT_EQ(image_frame_switch, 1);
  EXPECT_EQ(wipeout_frame_switch, 1);
}

TEST_F(DrawingObjects, MergesAndMarkupImportsLeaveTheStatesAlone) {
  ASSERT_EQ(alloc_layer_states(3), 3);
  // alloc_layer_states leaves the count at 0, so it is set by hand here.
  layer_state_count = 3;
  layer_states[0].name = "kept";
  read(objects_drawing(naming_dictionary() + states_dictionary() + state_records()), 1);
  EXPECT_EQ(layer_state_count, 3);
  EXPECT_EQ(layer_states[0].name, "kept");
  end_kit_session();
  reader_fakes.markup_import = 1;
  read(objects_drawing(naming_dictionary() + states_dictionary() + state_records()));
  EXPECT_EQ(layer_states[0].name, "kept");
  free_layer_states();
  EXPECT_EQ(layer_state_count, 0);
  EXPECT_EQ(alloc_layer_states(0), 0);
  EXPECT_EQ(alloc_layer_states(-2), -2);
}

}  // namespace
