/*
 * Writes layer sections to a file on channel 13 and reads them back, mostly into a database ended
 * and started afresh, then checks the layer table and the maps. After writing, READWRT.layer_map
 * gives the file number of a slot; after reading, UWRITE_COM.layer_map gives the slot of a file
 * number. Both are indexed from 0, so entry 2 belongs to number 3. Layer "0" already fills slot 1,
 * so the first layer a test adds gets slot 2.
 */
#include "files/layer_sections.h"

#include <gtest/gtest.h>

#include "database/add_points_lines.h"
#include "database/layer_table.h"
#include "files/record_layer.h"
#include "files/testing/file_fixture.h"
#include "text/packed_words.h"

namespace {

class LayerSections : public DrawingFixture {
 protected:
  // Relies on CHK_LAY_NAM leaving the layer current, since the pen goes into the record of
  // XJLAY0.current_layer.
  void add_layer(const char* name, int32_t pen) {
    FixedText<56> n(name);
    int32_t mode = 2, created = 0;
    CHK_LAY_NAM(n, mode, created);
    LayerRecord rec;
    read_layer_record(XJLAY0.current_layer, rec);
    rec.pen() = pen;
    write_layer_record(XJLAY0.current_layer, rec);
  }
  std::string name_of(int32_t i) {
    LayerRecord rec;
    read_layer_record(i, rec);
    return rec.name().str();
  }
  void open(bool writing, const std::string& name) {
    file_ = path(name);
    // A failed assertion ends only this helper; the calling test goes on with its next statement.
    ASSERT_EQ(writing ? open_channel_replacing(13, file_) : open_channel_existing(13, file_), 0);
    int32_t p = writing ? 0 : 999;
    UBEGIN(p);
  }
  // For block sections; the tests that write a drawing section call UFLBUF instead. The flush
  // comes first, as buffered words could not reach the file after the close.
  void close_written() {
    VFLBUF();
    close_channel(13, 0);
  }
  std::string file_;
};

TEST_F(LayerSections, ADrawingFileReplacesTheLayersOfAnEmptyDrawing) {
  add_layer("WALLS", 5);
  add_layer("DOORS", 6);
  open(true, "layers.DTA");
  STORE_LAYERS();
  UFLBUF();
  close_channel(13, 0);
  EXPECT_EQ(READWRT.layer_map[2], 3);
  // The new database holds neither name, so WALLS and DOORS can only come back from the file.
  end_database();
  start_database();
  add_layer("OTHER", 9);  // no entities: the table is replaced
  open(false, "layers.DTA");
  int32_t current = 2;
  READ_LAYERS(current);
  EXPECT_EQ(XJLAY0.layer_count, 3);
  EXPECT_EQ(name_of(2), "WALLS");
  EXPECT_EQ(name_of(3), "DOORS");
  EXPECT_EQ(UWRITE_COM.layer_map[2], 3);
  EXPECT_EQ(XJLAY0.current_layer, 1);  // layer 1 selected again
}

TEST_F(LayerSections, InsideAReferenceEachLayerIsFoundByNameOrCreatedAndTheHostKeepsItsOwn) {
  add_layer("WALLS", 5);
  add_layer("ROOF", 2);
  open(true, "ref.DTA");
  STORE_LAYERS();
  UFLBUF();
  close_channel(13, 0);
  // A host with entities and one without: either keeps its layers and their
  // pens, and the reference's layers are found by name or added after them.
  for (const bool host_has_entities : {true, false}) {
    SCOPED_TRACE(host_has_entities ? "host with entities" : "host without entities");
    end_database();
    start_database();
    add_layer("DOORS", 1);
    // Differs from the file's WALLS in case and in pen, 7 against 5, which shows that the search
    // ignores case and whose pen survives.
    add_layer("walls", 7);
    if (host_has_entities) {
      int32_t point = 0, ierr0 = 0;
      double x = 0, y = 0, z = 0;
      GSETP1(x, y, z, point, ierr0);
    }
    int32_t two = 2, ierr = 0;
    SELECT_LAYER(two, ierr);
    // Set for the read alone. Without it the host that has no entities would have its table
    // replaced, as in the first test.
    REFDRAW.in_ref_flag = 1;
    open(false, "ref.DTA");
    int32_t current = 1;
    READ_LAYERS(current);
    REFDRAW.in_ref_flag = 0;
    EXPECT_EQ(XJLAY0.layer_count, 4);
    EXPECT_EQ(name_of(2), "DOORS");
    EXPECT_EQ(name_of(3), "walls");
    EXPECT_EQ(name_of(4), "ROOF");
    LayerRecord rec;
    read_layer_record(3, rec);
    EXPECT_EQ(rec.pen(), 7) << "the host's layer keeps its pen";
    EXPECT_EQ(UWRITE_COM.layer_map[0], 1);  // "0"
    EXPECT_EQ(UWRITE_COM.layer_map[1], 3);  // WALLS found as "walls"
    EXPECT_EQ(UWRITE_COM.layer_map[2], 4);  // ROOF added
  }
}

TEST_F(LayerSections, BlockLayerZeroTakesTheReferencesLayer) {
  add_layer("A", 2);
  add_layer("B", 3);
  // Entries 0 and 2 mark slots 1 and 3, "0" and B. File numbers follow the written order, so B
  // goes from slot 3 to number 2, and the unmarked A gets 0.
  XJLAY0.use_map.c[0] = '!';
  XJLAY0.use_map.c[2] = '!';
  open(true, "block.DF3");
  int32_t n = 2;
  STORE_LAYERS_DF3(n);
  close_written();
  EXPECT_EQ(READWRT.layer_map[0], 1);
  EXPECT_EQ(READWRT.layer_map[1], 0);
  EXPECT_EQ(READWRT.layer_map[2], 2);
  end_database();
  start_database();
  add_layer("HOST", 4);
  // Takes slot 3, so B must be created in slot 4, which differs from both its old slot and its
  // file number.
  add_layer("X", 4);
  int32_t ref_layer = 2, lt = 0, opa = 0;
  PACK_LAYXXX(XJLAY0.ref_attribute_word, ref_layer, lt, opa);
  open(false, "block.DF3");
  READ_LAYERS_DF3();
  EXPECT_EQ(UWRITE_COM.layer_map[0], 2);  // "0" is HOST, the reference's layer
  EXPECT_EQ(UWRITE_COM.layer_map[1], 4);  // B created
  EXPECT_EQ(name_of(4), "B");
}

TEST_F(LayerSections, ABlockWithoutLayersHasACountOfZeroAndTheOldBlankRecordIsSkipped) {
  open(true, "none.DF3");
  int32_t n = 0;
  STORE_LAYERS_DF3(n);
  // A marker behind the section: reading 7 next proves that the reader took exactly the section's
  // words.
  int32_t next = 7;
  VFILBF(next);
  close_written();
  auto recs = records(file_);
  EXPECT_EQ(recs[0][0], 0);
  EXPECT_EQ(recs[0][1], 7);
  open(false, "none.DF3");
  READ_LAYERS_DF3();
  int32_t w = 0;
  VGETBF(w);
  EXPECT_EQ(w, 7);
  // As the original program wrote it: the count 0, then 16 blank words.
  open(true, "old.DF3");
  int32_t zero = 0, blank = 0x20202020;
  VFILBF(zero);
  // The length of one layer record. The reader must skip these words, yet leave the 7 of the case
  // above unread, though both follow a count of 0.
  for (int i = 0; i < 16; ++i) VFILBF(blank);
  VFILBF(next);
  close_written();
  open(false, "old.DF3");
  READ_LAYERS_DF3();
  VGETBF(w);
  EXPECT_EQ(w, 7);
}

TEST_F(LayerSections, LayersBeyondTheMapAreReadAndDroppedKeepingTheStreamAligned) {
  add_layer("HOST", 4);
  int32_t ref_layer = 2, lt = 0, opa = 0;
  PACK_LAYXXX(XJLAY0.ref_attribute_word, ref_layer, lt, opa);
  open(true, "many.DF3");
  // One record more than the map has entries, so the last map entry is still filled while the
  // record after it has to be read and dropped.
  int32_t count = kMapLayers + 1, next = 7;
  VFILBF(count);
  LayerRecord rec;
  for (int32_t w = 1; w <= 16; ++w) rec.word(w) = 0x20202020;
  rec.word(1) = 0x20202030;  // "0", which maps to the reference's layer
  for (int32_t i = 1; i <= count; ++i)
    for (int32_t w = 1; w <= 16; ++w) VFILBF(rec.word(w));
  VFILBF(next);
  close_written();
  open(false, "many.DF3");
  READ_LAYERS_DF3();
  EXPECT_EQ(UWRITE_COM.layer_map[kMapLayers - 1], 2);
  EXPECT_NE(messages().find("beyond the layer map"), std::string::npos);
  int32_t w = 0;
  VGETBF(w);
  EXPECT_EQ(w, 7);
}

}  // namespace
