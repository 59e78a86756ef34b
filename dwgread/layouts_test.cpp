// The layout table (records from LAYOUT objects or made up for a drawing
// without them, their order, their paper-space blocks), the entity filter,
// and paper-space viewports with their frozen-layer sets, on small drawings
// and on the corpus drawings with layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "dwgread/entity_readers.h"
#include "dwgread/item_stream.h"
#include "dwgread/layouts.h"
#include "dwgread/reader_tables.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "dwgread/xrefs.h"
#include "text/line_types.h"

namespace {

struct Viewport {
  double centre[3], width, height, view_centre[2], view_height, direction[3], twist, target[3];
  int32_t id, status, frozen_count, frozen_set, result;
  int32_t layout;  // the current layout when it arrived
};

// The import's loop as far as layouts go: each item fetched; a VIEWPORT
// staged; at a paper-space block's end the layout matched when the block
// held nothing, else given its sub-drawing.
struct LayoutWalk {
  std::vector<int32_t> items;
  std::vector<Viewport> viewports;
  std::vector<int32_t> removed;  // layouts removed at their empty block's end
};

LayoutWalk walk_layouts() {
  LayoutWalk out;
  int32_t status = 0;
  next_block_definition(status);
  if (status != 0) return out;
  int32_t slot = 0, in_block = 0, entities = 0, sequence = 0;
  for (int guard = 0; guard < 1000000; ++guard) {
    int32_t item = 0, error = 0;
    dxfin_next_item(item, slot, error);
    out.items.push_back(item);
    if (item == ITYPE_BLOCK) {
      in_block = 1;
      entities = 0;
    } else if (item == ITYPE_ENDBLK) {
      if (in_block != 0 && layout_read.in_paper_block != 0) {
        if (entities == 0) {
          int32_t index = -1;
          match_layout_block(index);
          out.removed.push_back(index);
        } else {
          int32_t sub = ++sequence, seq = sequence, drawing = 7, index = -1;
          set_layout_subdrawing(sub, seq, drawing, index);
        }
      }
      in_block = 0;
    } else if (item == ITYPE_VIEWPORT) {
      Viewport v{};
      dxfin_get_viewport(v.centre, v.width, v.height, v.view_centre, v.view_height, v.id, v.direction, v.status,
                         v.twist, v.frozen_count, v.frozen_set, v.target, v.result);
      v.layout = layout_read.current_layout;
      if (v.result == 0) out.viewports.push_back(v);
      ++entities;
    } else if (item == ITYPE_ENDSEC || item == ITYPE_EOF) {
      break;
    } else {
      ++entities;
    }
  }
  return out;
}

class Layouts : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    clear_layouts();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  void TearDown() override {
    clear_layouts();
    ReaderTest::TearDown();
  }
  void read(const std::string& path, int32_t mode = 0) {
    ASSERT_EQ(init(mode), 0);
    ASSERT_EQ(open(path), 0) << trace_.take();
    ASSERT_EQ(read_header_and_tables(), 0);
    walked_ = walk_layouts();
  }
  void read_text(const std::string& text, int32_t mode = 0) { read(tmp_.write("drawing.dxf", text), mode); }
  DrawingLayouts& entry() { return layout_table.back(); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const LayoutRecord& r : entry().layouts) out.push_back(r.name);
    return out;
  }

  LayoutWalk walked_;
};

// An R12 drawing with a block "B", model-space and paper-space entities;
// each kind once visible and once invisible (60 = 1).
std::string r12_drawing(bool with_paper_entities) {
  std::string s = dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC", "0",
                            "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER", "2", "0",
                            "70", "0", "62", "7", "6", "CONTINUOUS", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION",
                            "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "B", "70", "0", "10", "0", "20", "0", "30",
                            "0", "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1", "0", "CIRCLE",
                            "8", "0", "60", "1", "10", "0", "20", "0", "40", "1", "0", "ENDBLK", "8", "0", "0",
                            "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0", "60", "1", "10", "0",
                            "20", "0", "11", "2", "21", "2", "0", "TEXT", "8", "0", "10", "0", "20", "0", "40",
                            "1", "1", "shown"});
  if (with_paper_entities)
    s += dxf_text({"0", "LINE", "8", "0", "67", "1", "10", "0", "20", "0", "11", "3", "21", "3", "0", "LINE", "8",
                   "0", "67", "1", "60", "1", "10", "0", "20", "0", "11", "4", "21", "4"});
  return s + dxf_text({"0", "ENDSEC", "0", "EOF"});
}

int count(const std::vector<int32_t>& items, int32_t item) { return int(std::count(items.begin(), items.end(), item)); }

TEST_F(Layouts, DrawingWithoutLayoutObjectsGetsLayout1Numbered250) {
  read_text(r12_drawing(true));
  ASSERT_EQ(layout_table.size(), 1u);
  ASSERT_EQ(entry().count(), 1);
  EXPECT_EQ(entry().layouts[0].name, "Layout1");
  EXPECT_EQ(entry().layouts[0].number, 250);
  EXPECT_EQ(entry().layouts[0].block_handle, entry().paper_block);
  EXPECT_EQ(entry().layouts[0].subdrawing, 1);
  EXPECT_EQ(entry().slot, 7);
  EXPECT_NE(trace_.take().find("layout_handle=:OBJHANDLE=="), std::string::npos);
  // The counter starts again at every read.
  clear_layouts();
  read_text(r12_drawing(true));
  EXPECT_EQ(entry().layouts[0].number, 250);
}

TEST_F(Layouts, InvisibleEntitiesAreSkippedInBlocksPaperSpaceAndModelSpace) {
  read_text(r12_drawing(true));
  // Block B: its line (the circle is invisible); paper space: one line;
  // model space: the text (the line is invisible).
  EXPECT_EQ(count(walked_.items, ITYPE_LINE), 2);
  EXPECT_EQ(count(walked_.items, ITYPE_CIRCLE), 0);
  EXPECT_EQ(count(walked_.items, ITYPE_SYMBOL), 1);
}

TEST_F(Layouts, EmptyPaperSpaceBlockRemovesItsLayout) {
  read_text(r12_drawing(false));
  ASSERT_EQ(walked_.removed.size(), 1u);
  EXPECT_EQ(walked_.removed[0], 0);
  EXPECT_EQ(entry().count(), 0);
  // A non-empty block's end with no current layout: told, nothing stored.
  int32_t sub = 3, seq = 1, slot = 2, index = 9;
  set_layout_subdrawing(sub, seq, slot, index);
  EXPECT_EQ(sub, -1);
  EXPECT_EQ(index, 0);
  EXPECT_NE(trace_.take().find("ERR:SHOULD NOT HAPPEN : _nth_layout < 0 :"), std::string::npos);
}

TEST_F(Layouts, TwoLayoutObjectsOnOneBlockGiveOneLayout) {
  add_layout_record(0x30, 0x1A, "First", 1);
  add_layout_record(0x31, 0x1A, "Second", 2);
  ASSERT_EQ(layout_table.size(), 1u);
  ASSERT_EQ(entry().count(), 1);
  EXPECT_EQ(entry().layouts[0].name, "First");
  EXPECT_NE(trace_.take().find("found duplicate layout record, ignore"), std::string::npos);
}

TEST_F(Layouts, SortPutsModelFirstAndUnorderedLayoutsLast) {
  add_layout_record(0x30, 0x1A, "Tab2", 2);
  add_layout_record(0x31, 0x1B, "Model", 0);
  add_layout_record(0x32, 0x1C, "Tab1", 1);
  add_layout_record(0x33, 0x1D, "Zero", 0);
  layout_table.back().model_block = 0x1B;
  sort_layouts();
  EXPECT_EQ(names(), (std::vector<std::string>{"Model", "Tab1", "Tab2", "Zero"}));
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(entry().layouts[size_t(i)].tab_order, i);
}

TEST_F(Layouts, WithoutModelLayoutTheFirstKeepsItsPlace) {
  add_layout_record(0x30, 0x1A, "A", 0);
  add_layout_record(0x31, 0x1B, "B", 0);
  add_layout_record(0x32, 0x1C, "C", 5);
  sort_layouts();
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(Layouts, DuplicateModelLayoutIsDroppedOnlyWhenQuietAndNotStored) {
  add_layout_record(0x30, 0x1A, "MODEL", 0);
  add_layout_record(0x31, 0x1B, "Sheet", 1);
  add_layout_record(0x32, 0x1C, "Detail", 2);
  layout_table.back().slot = 4;
  int32_t slot = 4, loud = 0, quiet = 1;
  remove_duplicate_model_layout(slot, loud);
  EXPECT_EQ(get_layout_kind(slot), 1);
  EXPECT_EQ(entry().count(), 3);
  remove_duplicate_model_layout(slot, quiet);
  EXPECT_EQ(names(), (std::vector<std::string>{"Sheet", "Detail"}));
  EXPECT_EQ(get_layout_kind(slot), 0);
  EXPECT_EQ(reader_fakes.log.back(), "UPDATE_IDXCLAYOUTS 2");
  number_layouts(slot);
  EXPECT_EQ(entry().layouts[1].tab_order, 1);
  // Sub-drawings by slot and layout; layout -1 counts as 0; an unknown slot 0.
  entry().layouts[0].subdrawing = 11;
  int32_t layout = -1, sub = -5, other = 9;
  get_layout_subdrawing(slot, layout, sub);
  EXPECT_EQ(sub, 11);
  get_layout_subdrawing(other, layout, sub);
  EXPECT_EQ(sub, 0);
}

TEST_F(Layouts, ReadStartedAgainDropsTheEntryBeingFilled) {
  add_layout_record(0x30, 0x1A, "A", 0);
  ASSERT_EQ(layout_table.size(), 1u);
  discard_open_layout();
  EXPECT_TRUE(layout_table.empty());
  discard_open_layout();  // nothing collected: nothing to drop
  EXPECT_TRUE(layout_table.empty());
}

TEST_F(Layouts, MergeSkipsPaperSpaceBlocksAndEntities) {
  const std::string path = tmp_.write("merge.dxf", r12_drawing(true));
  read(path, 1);
  EXPECT_EQ(count(walked_.items, ITYPE_BLOCK), 1);  // B only
  EXPECT_EQ(count(walked_.items, ITYPE_LINE), 1);   // B's line
  EXPECT_TRUE(layout_table.empty());
}

TEST_F(Layouts, FrozenLayerSetsAreSharedWhateverTheOrder) {
  std::vector<ReaderLayer>& layers = reader_layers();
  layers.clear();
  for (int i = 0; i < 5; ++i) {
    ReaderLayer l;
    l.name = "L" + std::to_string(i);
    l.handle = dwgkit::Handle(0x100 + i);
    layers.push_back(l);
  }
  layers[4].frozen = 1;
  EXPECT_EQ(reset_vport_frozen_marks(), 1);
  EXPECT_EQ(mark_layer_frozen_in_vport(0x103, "", 0), 1);
  EXPECT_EQ(mark_layer_frozen_in_vport(0, "l1", 1), 1);
  EXPECT_EQ(mark_layer_frozen_in_vport(0x101, "", 0), 0);  // marked already
  EXPECT_EQ(mark_layer_frozen_in_vport(0x999, "", 0), 0);  // unknown
  const int32_t first = frozen_layer_set_index();
  reset_vport_frozen_marks();
  mark_layer_frozen_in_vport(0x101, "", 0);
  mark_layer_frozen_in_vport(0x103, "", 0);
  EXPECT_EQ(frozen_layer_set_index(), first);
  reset_vport_frozen_marks();
  mark_layer_frozen_in_vport(0x102, "", 0);
  EXPECT_EQ(frozen_layer_set_index(), first + 1);
  int32_t set = first, member = 2, number = 0;
  get_vport_frozen_layer(set, member, number);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(get_cstring(1), std::string("L3"));
  member = 4;
  get_vport_frozen_layer(set, member, number);
  EXPECT_EQ(number, -1);
  layers.clear();
}

// VP4: "Layout1" holds five viewports (the sheet's own and four views);
// "Layout2" has an empty block and goes at its end.
TEST_F(Layouts, Vp4ArrivesWithItsLayoutsAndViewports) {
  read(corpus_file("dxf/ezdxf__VP4.dxf"));
  EXPECT_EQ(names(), (std::vector<std::string>{"Model", "Layout1"}));
  EXPECT_EQ(walked_.removed, std::vector<int32_t>{2});
  ASSERT_EQ(walked_.viewports.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const Viewport& v = walked_.viewports[i];
    EXPECT_EQ(v.id, int32_t(i) + 1);
    EXPECT_EQ(v.layout, 1);
    EXPECT_GT(v.width, 0);
    EXPECT_GT(v.view_height, 0);
  }
  EXPECT_EQ(entry().layouts[1].subdrawing, 1);
}

TEST_F(Layouts, FrozenLayersOfViewportsArriveAsSets) {
  read(corpus_file("dxf/ezdxf__viewport_frozen_layers.dxf"));
  int frozen = 0;
  for (const Viewport& v : walked_.viewports) {
    if (v.frozen_set < 1) continue;
    ++frozen;
    EXPECT_GT(v.frozen_count, 0);
    for (int32_t m = 1; m <= v.frozen_count; ++m) {
      int32_t set = v.frozen_set, member = m, number = -1;
      get_vport_frozen_layer(set, member, number);
      EXPECT_GE(number, 0);
      EXPECT_FALSE(std::string(get_cstring(1)).empty());
    }
  }
  EXPECT_GT(frozen, 0);
}

// The samples: the model layout and three paper layouts ("MyLayout" from
// "*Paper_Space", numbered 250), each with two viewports numbered 1 and 2
// (the DWG files store no numbers: they are counted per layout).
TEST_F(Layouts, SampleDrawingsHaveThreeLayoutsWithViewports) {
  for (const char* file : {"dxf/acadsharp__sample_AC1015_ascii.dxf", "dxf/acadsharp__sample_AC1018_ascii.dxf",
                           "dxf/acadsharp__sample_AC1032_ascii.dxf", "dwg/acadsharp__sample_AC1018.dwg",
                           "dwg/acadsharp__sample_AC1032.dwg"}) {
    SCOPED_TRACE(file);
    clear_layouts();
    read(corpus_file(file));
    rwdg_close();
    ASSERT_EQ(layout_table.size(), 1u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Model", "Layout1", "Layout2", "MyLayout"}));
    EXPECT_EQ(entry().layouts[3].number, 250);
    ASSERT_EQ(walked_.viewports.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(walked_.viewports[i].id, int32_t(i % 2) + 1);
      EXPECT_EQ(walked_.viewports[i].layout, int32_t(i / 2) + 1);
    }
  }
}

}  // namespace

namespace {

// Every drawing of the corpus: its xrefs listed (none is asked for) and its
// layouts and viewports walked; each layout that stays has a paper-space
// block and, once stored, a sub-drawing; each viewport a number.
TEST_F(Layouts, EveryCorpusDrawingGivesConsistentLayouts) {
  int read_count = 0, with_viewports = 0;
  for (const char* kind : {"dxf", "dwg"}) {
    for (const auto& file : std::filesystem::directory_iterator(corpus_file(kind))) {
      const std::string path = file.path().string();
      SCOPED_TRACE(path);
      clear_layouts();
      ASSERT_EQ(init(), 0);
      if (open(path) != 0) continue;
      ASSERT_EQ(read_header_and_tables(), 0);
      int32_t count = 0, status = 0;
      std::string parent;
      identify_xrefs(count, parent, status);
      walked_ = walk_layouts();
      rwdg_close();
      free_reader_tables();
      reset_reader_state();
      ++read_count;
      EXPECT_LE(layout_table.size(), 1u);
      if (layout_table.empty()) continue;
      for (const LayoutRecord& r : entry().layouts) EXPECT_NE(r.block_handle, 0u) << r.name;
      if (!walked_.viewports.empty()) ++with_viewports;
      for (const Viewport& v : walked_.viewports) EXPECT_GT(v.id, 0);
    }
  }
  EXPECT_GE(read_count, 40);
  EXPECT_GE(with_viewports, 5);
}

}  // namespace

namespace {

// The sample with every viewport number (69) written as 0: each layout's
// viewports are numbered from 1 again.
TEST_F(Layouts, ViewportWithoutNumberIsCountedWithinItsLayout) {
  std::ifstream in(corpus_file("dxf/acadsharp__sample_AC1018_ascii.dxf"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  text = std::regex_replace(text, std::regex("\r?\n 69\r?\n *[0-9]+\r?\n"), "\n 69\n0\n");
  ASSERT_EQ(text.find("\n 69\n     2"), std::string::npos);
  read_text(text);
  ASSERT_EQ(walked_.viewports.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(walked_.viewports[i].id, int32_t(i % 2) + 1) << i;
}

}  // namespace

namespace {

// A viewport clipped by another entity of its layout: the walk goes to the
// boundary for one item and comes back to the entity after the viewport.
TEST_F(Layouts, ClipBoundaryIsReadBetweenItsViewportAndTheNextEntity) {
  std::ifstream in(corpus_file("dxf/ezdxf__VP4.dxf"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find("AcDbViewport", text.find("VIEWPORT\n  5\nA3\n"));
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 13, "340\nA7\n");
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(open(tmp_.write("clip.dxf", text)), 0);
  ASSERT_EQ(read_header_and_tables(), 0);
  int32_t status = 0, slot = 0;
  next_block_definition(status);
  std::vector<uint64_t> handles;
  for (int guard = 0; guard < 100000; ++guard) {
    int32_t item = 0, error = 0;
    dxfin_next_item(item, slot, error);
    if (item == ITYPE_ENDSEC) break;
    if (item != ITYPE_VIEWPORT) continue;
    Viewport v{};
    dxfin_get_viewport(v.centre, v.width, v.height, v.view_centre, v.view_height, v.id, v.direction, v.status,
                       v.twist, v.frozen_count, v.frozen_set, v.target, v.result);
    handles.push_back(current_entity()->handle);
    if (current_entity()->handle != 0xA3) continue;
    int32_t mode = 0;
    dxfin_viewport_seek(mode);
    dxfin_next_item(item, slot, error);
    EXPECT_EQ(item, ITYPE_VIEWPORT);
    handles.push_back(current_entity()->handle + 0x1000);  // the boundary
    mode = 1;
    dxfin_viewport_seek(mode);
  }
  EXPECT_EQ(handles, (std::vector<uint64_t>{0xA1, 0xA3, 0x10A7, 0xA5, 0xA7, 0xA9}));
}

}  // namespace
