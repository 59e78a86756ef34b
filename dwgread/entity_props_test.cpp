// The pen, line weight and line type rules of the current entity
// properties, and making layers current.
#include "dwgread/entity_props.h"

#include <gtest/gtest.h>

#include "dwgread/entity_walk.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/testing/reader_fixture.h"

namespace {

// Gives each test a layer table of two known records and two pen mappings, so the expected numbers
// can be traced back to these values. The rules under test read shared globals as well as their
// arguments, so a test sets the globals first, calls the setter, and then reads the outcome
// through the getters or current_props.
class EntityProps : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_EQ(init(), 0);
    std::vector<ReaderLayer>& layers = reader_layers();
    layers.clear();
    ReaderLayer zero;
    zero.name = "0";
    zero.engine_layer = 1;
    zero.linetype = 0;
    zero.lineweight = 30;
    // Table position 1 but engine layer 2: a mix-up of the two numberings shows up in the layer
    // tests.
    ReaderLayer walls = zero;
    walls.name = "Walls";
    walls.colour = 5;
    walls.engine_layer = 2;
    walls.linetype = 19;
    walls.lineweight = 50;
    layers = {zero, walls};
    // Colour 5 gives pen 55 and weight 35, which differ from the colour itself and from the weight
    // 50 of "Walls", so a result tells which source it came from.
    pen_map[5] = {55, 35};
    pen_map[199] = {199, 18};
  }
  void TearDown() override {
    // LineTypeRules points the walk at blocks that are locals of the test body; they are gone by
    // now, so the pointer must not outlive the test.
    entity_walk.block = nullptr;
    ReaderTest::TearDown();
  }
  // The pen and weight of colour c with entity line weight w.
  std::pair<int32_t, int32_t> pen_weight(int32_t c, int32_t w, int32_t in_entities, int32_t inside_block) {
    // The setter takes only the colour and the block flag; the section and the entity's weight
    // reach it through these globals, so both are set before the call.
    entity_walk.entities_section = in_entities;
    staged_entity.lineweight = w;
    set_entity_pen_from_colour(c, inside_block);
    return {get_entity_pen(), get_entity_lineweight()};
  }
};

TEST_F(EntityProps, PenFromColourInsideAndOutsideBlocks) {
  EXPECT_EQ(pen_weight(0, -1, 0, 1).first, kPenByBlock);
  EXPECT_EQ(pen_weight(0, -1, 1, 0).first, 7);
  select_entity_layer("Walls");
  EXPECT_EQ(pen_weight(-1, -1, 1, 0).first, kPenByLayer);  // whatever the layer's colour
  EXPECT_EQ(pen_weight(5, -1, 1, 0).first, 55);
  // 300 has no mapping set up here and comes back unchanged as the pen.
  EXPECT_EQ(pen_weight(300, -1, 1, 0).first, 300);
  set_bylayer_colour(5);  // -1 stands for the staged colour
  EXPECT_EQ(pen_weight(-1, -1, 1, 0).first, 55);
  // The staged colour is still 5 here, yet the result is by layer and not 55: only -1 is replaced
  // by the staged colour.
  EXPECT_EQ(pen_weight(-7, -1, 1, 0).first, kPenByLayer);  // a damaged colour
}

// The settings carry over from one expectation to the next, so the order of the lines matters. An
// entity weight of 70 ends as 70, 35, 50, 25, -2 or -1, depending on the settings, the colour and
// the block flag.
TEST_F(EntityProps, LineWeightRules) {
  select_entity_layer("Walls");
  dxfin_settings.use_weights_2000 = 1;
  drawing_marks.version_code = 8;
  drawing_marks.plot_style_loaded = 0;
  EXPECT_EQ(pen_weight(5, -3, 0, 1).second, 25);
  EXPECT_EQ(pen_weight(5, -2, 0, 1).second, -2);  // inside a block
  EXPECT_EQ(pen_weight(5, -2, 1, 0).second, 25);  // in model space
  EXPECT_EQ(pen_weight(5, -1, 1, 0).second, -1);
  EXPECT_EQ(pen_weight(5, 70, 1, 0).second, 70);  // no plot-style table: the entity's own
  drawing_marks.plot_style_loaded = 1;
  EXPECT_EQ(pen_weight(5, 70, 1, 0).second, 35);  // the colour's mapped weight
  EXPECT_EQ(pen_weight(0, 70, 1, 0).second, 50);  // by block: the layer's weight
  drawing_marks.version_code = 6;
  // The plot-style table still counts as loaded; the lower version code alone brings back the
  // entity's own 70 in place of the mapped 35.
  EXPECT_EQ(pen_weight(5, 70, 1, 0).second, 70);
  dxfin_settings.use_weights_2000 = 0;
  dxfin_settings.dont_use_mapped_widths_in_blocks = 1;
  EXPECT_EQ(pen_weight(5, 70, 0, 1).second, 25);
  dxfin_settings.dont_use_mapped_widths_in_blocks = 0;
  // With use_weights_2000 off the weight follows the colour and the entity's 70 is ignored: colour
  // 0 gives -2, colour -1 gives -1, and colour 5 its mapped 35.
  EXPECT_EQ(pen_weight(0, 70, 0, 1).second, -2);
  EXPECT_EQ(pen_weight(-1, 70, 0, 1).second, -1);
  EXPECT_EQ(pen_weight(5, 70, 0, 1).second, 35);
}

TEST_F(EntityProps, LineTypeRules) {
  select_entity_layer("Walls");
  dwgkit::Block dimension;
  dimension.name = "*D12";
  dwgkit::Block plain;
  plain.name = "door";
  // One row is the walk's state, the entity's line type and its scale. "Walls" has line type 19,
  // so 19 in the last column means the layer's was taken. The last row shows that continuous stays
  // 0 even at scale 3.
  struct Case {
    int32_t in_entities;
    const dwgkit::Block* block;
    int32_t t;
    double scale;
    int32_t expected;
  } cases[] = {
      {1, nullptr, -2, 1.0, 0},    // by block in model space: continuous
      {0, &plain, -2, 1.0, 19},    // by block inside a block: the layer's
      {0, &dimension, -2, 1.0, 0}, // inside a dimension block: continuous
      {1, nullptr, -1, 1.0, 19},   // by layer
      {1, nullptr, 21, 1.05, 21},  // near 1: kept
      {1, nullptr, 21, 1.2, 500},  // scaled copy
      {1, nullptr, 0, 3.0, 0},
  };
  for (const Case& c : cases) {
    entity_walk.entities_section = c.in_entities;
    entity_walk.block = c.block;
    entity_walk.item = ITYPE_LINE;
    staged_entity.linetype_scale = c.scale;
    set_entity_linetype_from_entity(c.t);
    // The rows share this one check, so the type and scale are printed to tell which row failed.
    EXPECT_EQ(get_entity_linetype(), c.expected) << c.t << " " << c.scale;
  }
}

TEST_F(EntityProps, LayersFoundByNameOrAdded) {
  // The lower-case name finds "Walls", so names match without regard to case and no record is
  // added.
  select_entity_layer("walls");
  EXPECT_EQ(get_entity_layer(), 2);
  EXPECT_EQ(current_props.layer_index, 1);
  EXPECT_EQ(current_props.layer_colour, 5);
  reader_fakes.next_engine_layer = 7;
  select_entity_layer("New");
  ASSERT_EQ(reader_layers().size(), 3u);
  EXPECT_EQ(reader_layers()[2].name, "New");
  EXPECT_EQ(reader_layers()[2].engine_layer, 7);
  EXPECT_EQ(get_entity_layer(), 7);
  // The return value is the table position 2, not the engine layer 7 of the same record.
  EXPECT_EQ(find_or_add_layer("NEW", "CONTINUOUS", 7, 1), 2);
  select_layer_by_name("Walls", 1);  // not among the first one: the layer stays
  EXPECT_EQ(get_entity_layer(), 7);
  select_layer_by_name("0", 1);
  EXPECT_EQ(get_entity_layer(), 1);
  // The number counts table positions from 0, so 1 means "Walls", although 1 is also the engine
  // layer of "0". Position 9 lies past the three records and empties the name.
  set_entity_layer_by_number(1);
  EXPECT_EQ(current_props.layer_name, "Walls");
  set_entity_layer_by_number(9);
  EXPECT_EQ(current_props.layer_name, "");
}

TEST_F(EntityProps, LayerZeroFoundOrAddedAndMadeCurrent) {
  select_entity_layer("walls");
  ensure_layer_zero(0);  // found, not made current
  EXPECT_EQ(reader_layers().size(), 2u);
  // The current name keeps the caller's spelling, not the "Walls" of the table.
  EXPECT_EQ(current_props.layer_name, "walls");
  ensure_layer_zero(1);
  EXPECT_EQ(reader_layers().size(), 2u);
  EXPECT_EQ(get_entity_layer(), 1);
  EXPECT_EQ(current_props.layer_name, "0");
  // A table without "0" gains it, continuous in colour 7, and it becomes current.
  reader_layers().erase(reader_layers().begin());
  // The erase moved "Walls" from position 1 to 0, so it is selected afresh; the added "0" then
  // lands at position 1.
  select_entity_layer("walls");
  reader_fakes.next_engine_layer = 9;
  ensure_layer_zero(1);
  ASSERT_EQ(reader_layers().size(), 2u);
  EXPECT_EQ(reader_layers()[1].name, "0");
  EXPECT_EQ(reader_layers()[1].colour, 7);
  EXPECT_EQ(reader_layers()[1].linetype, linetype_index_by_name("CONTINUOUS"));
  EXPECT_EQ(get_entity_layer(), 9);
}

TEST_F(EntityProps, FullLayerTableReusesItsLastRecord) {
  std::vector<ReaderLayer>& layers = reader_layers();
  while (layers.size() < size_t(kMaxReaderLayers)) {
    ReaderLayer l;
    l.name = "L" + std::to_string(layers.size());
    // The record at position i gets engine layer i + 1, so the last one holds kMaxReaderLayers.
    l.engine_layer = int16_t(layers.size() + 1);
    layers.push_back(l);
  }
  select_entity_layer("One too many");
  EXPECT_EQ(layers.size(), size_t(kMaxReaderLayers));
  EXPECT_EQ(current_props.layer_index, kMaxReaderLayers - 1);
  // The reused last record keeps its engine layer; only the name made current is the new one.
  EXPECT_EQ(get_entity_layer(), kMaxReaderLayers);
  EXPECT_EQ(current_props.layer_name, "One too many");
}

TEST_F(EntityProps, FixedLayerFoundOnce) {
  select_fixed_layer("IMAGE_FRAME", 1);
  EXPECT_EQ(fixed_layer.done, 1);
  EXPECT_EQ(reader_layers().back().name, "IMAGE_FRAME");
  const size_t count = reader_layers().size();
  // Once done is set the name passed in no longer matters: "OTHER" is not added, and the current
  // layer name is left empty.
  select_fixed_layer("OTHER", 1);
  EXPECT_EQ(reader_layers().size(), count);
  EXPECT_EQ(current_props.layer_name, "");
}

TEST_F(EntityProps, FolderMadeOnce) {
  const std::string folder = tmp_.file("df3");
  put_cstring(1, folder.c_str());
  // Starts at a value other than 0, so the check below proves that the call wrote the result.
  int32_t error = 9;
  make_df3_folder(error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // A folder that already exists counts as success, so a repeated call gives 0 again.
  make_df3_folder(error);
  EXPECT_EQ(error, 0);
}

}  // namespace
