// After the read of a drawing with layouts: the display flags of the slot,
// the model sub-drawing, the model inserted into each layout's viewports and
// the viewport sub-drawings without frozen layers; what the database holds
// afterwards. The session's sub-drawing files are fakes that record their
// names (a layout L is record L + 100 of PSPACE1.DTA).
#include "import/paper_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "import/header_section.h"
#include "import/import_steps.h"
#include "import/testing/read_fixture.h"

namespace {

class LayoutsAfterRead : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    import_upcall_fakes = ImportUpcallFakes{};
    import_upcall_fakes.hist_count = 1;
    import_upcall_fakes.current_position = 3;
    DXFDEFS = DxfDefsBlock{};
    DXF.layouts_present = 1;
    DXF.layout_count = 2;
  }
  void TearDown() override {
    import_upcall_fakes = ImportUpcallFakes{};
    ImportReadTest::TearDown();
  }
  // Viewport v (from 1) of that layout with that number: 4 x 2 around (10,
  // 20) showing a model height of 10, looking straight down.
  ImportViewport& viewport(int32_t v, int32_t layout, int32_t number, int32_t status = 10) {
    DXF.viewport_count = std::max(DXF.viewport_count, v);
    ImportViewport& e = DXF.viewports_read[v - 1];
    e = ImportViewport{};
    e.centre[0] = 10, e.centre[1] = 20, e.width = 4, e.height = 2;
    e.view_height = 10;
    e.direction[2] = 1;
    e.layout = layout;
    e.number = number;
    e.status = status;
    return e;
  }
  // The names of the block references in the database.
  std::vector<std::string> references() {
    std::vector<std::string> names;
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      int32_t number = n;
      GSTSTR(number);
      const SymbolRecord& r = XJTEXT.rec;
      if (r.word(symbol_word::kCode) <= 0) continue;
      int32_t length = 0, offset = 0, page = r.word(symbol_word::kTextPage), ref = r.word(symbol_word::kTextRef);
      UPLPST(ref, length, offset);
      GETTEX(length, page, offset);
      names.emplace_back(XJTMPC.stx.view().substr(0, size_t(length)));
    }
    return names;
  }
  int32_t model_layer() {
    FixedText<kLayerNameLength> name("_MODEL_SPACE");
    return IDX_LAYER(name);
  }
  const std::vector<std::string>& log() { return import_upcall_fakes.log; }
  bool logged(const std::string& call) { return std::count(log().begin(), log().end(), call) > 0; }
};

// Saved in model space: flags 5; the model is kept once in VIEWHIST.DTA,
// each layout that holds a viewport is read, gets the model and is written
// back; the model space is loaded again and the entry shows model space.
TEST_F(LayoutsAfterRead, SavedInModelSpaceTheModelIsShownWithFlags5) {
  viewport(1, 1, 1);
  viewport(2, 1, 2);
  viewport(3, 2, 2);
  RESOLVE_PSPACE_MSPACE();
  EXPECT_EQ(import_upcall_fakes.display_flags, (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(import_upcall_fakes.subdrawings,
            (std::vector<std::string>{"VIEWHIST.DTA 3", "PSPACE1.DTA 101", "PSPACE1.DTA 102"}));
  EXPECT_EQ(import_upcall_fakes.subdrawings_read, (std::vector<std::string>{"PSPACE1.DTA 101", "PSPACE1.DTA 102"}));
  EXPECT_EQ(import_upcall_fakes.model_layouts[3], 2);
  EXPECT_TRUE(logged("LOAD_SUBD model"));
  EXPECT_EQ(import_upcall_fakes.current_layout[3], -1);
  EXPECT_EQ(DXF.viewport_count, 0) << "the viewport table is emptied";
}

// Saved on a layout: flags 7, drawing resumes and the layout is loaded; the
// entry keeps its layout.
TEST_F(LayoutsAfterRead, SavedOnALayoutTheLayoutIsShownWithFlags7) {
  DXF.pspace_status = 1;
  viewport(1, 1, 2);
  import_upcall_fakes.current_layout[3] = 1;
  import_upcall_fakes.paper_space_shown = 1;
  RESOLVE_PSPACE_MSPACE();
  EXPECT_EQ(import_upcall_fakes.display_flags, (std::vector<int32_t>{0, 7}));
  EXPECT_TRUE(logged("LOAD_SUBD layout"));
  EXPECT_EQ(import_upcall_fakes.current_layout[3], 1);
  // With paper space shown the model is still kept: it was saved before the
  // paper-space flag was set.
  EXPECT_EQ(import_upcall_fakes.subdrawings.front(), "VIEWHIST.DTA 3");
}

// A drawing saved on a layout of AutoCAD 2000 or later is flagged for the
// document once the layout pass (which clears the database) is over; an older
// drawing saved in paper space, or one saved in model space, is not.
TEST_F(LayoutsAfterRead, OnlyAVersionWithLayoutsSavedOnOneIsFlaggedAsSavedOnALayout) {
  struct Case {
    int32_t pspace, version;
    bool flagged;
  } cases[] = {{1, 7, true}, {1, 12, true}, {1, 6, false}, {0, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pspace << " " << c.version);
    import_upcall_fakes.log.clear();
    DXF.pspace_status = c.pspace;
    DXFHDR.file_version = c.version;
    viewport(1, 1, 2);
    import_upcall_fakes.paper_space_shown = c.pspace;
    RESOLVE_PSPACE_MSPACE();
    const auto flag = std::find(log().begin(), log().end(), "flag_imported_layout");
    EXPECT_EQ(flag != log().end(), c.flagged);
    if (c.flagged) {
      const auto loaded = std::find(log().begin(), log().end(), "LOAD_SUBD layout");
      EXPECT_LT(loaded - log().begin(), flag - log().begin()) << "after the last clear of the pass";
    }
  }
  DXF.pspace_status = 0;
  DXFHDR.file_version = 0;
}

// The model inserted into a layout: one reference per viewport that shows
// the model (not the sheet's own viewport, not one that is off), on the layer
// "_MODEL_SPACE"; a layout whose only viewport is the sheet's keeps its sheet
// and gets no such layer; an unusable ratio inserts nothing.
TEST_F(LayoutsAfterRead, EachViewportShowingTheModelGetsAReference) {
  viewport(1, 1, 1);
  viewport(2, 1, 2);
  viewport(3, 1, 3, 0);
  viewport(4, 1, 4);
  viewport(5, 2, 1);
  int32_t layout = 2;
  INSERT_MODEL_IN_LAYOUT(layout);
  EXPECT_EQ(model_layer(), 0);
  EXPECT_TRUE(references().empty());
  EXPECT_EQ(import_upcall_fakes.model_layouts[3], 0);
  EXPECT_EQ(import_upcall_fakes.subdrawings.back(), "PSPACE1.DTA 102") << "written back as it was";

  layout = 1;
  INSERT_MODEL_IN_LAYOUT(layout);
  ASSERT_GT(model_layer(), 0);
  const std::string work = tmp_.file("work") + "/";
  EXPECT_EQ(references(), (std::vector<std::string>{work + "VIEWHIST|3", work + "VIEWHIST|3"}));
  for (int32_t n = 1; n <= 2; ++n) {
    GSTSTR(n);
    int32_t word = XJTEXT.rec.word(symbol_word::kLayer);
    EXPECT_EQ(IGETLAY(word), model_layer());
  }
  EXPECT_EQ(import_upcall_fakes.model_layouts[3], 1) << "counted once per layout";

  DXF.viewports_read[3].view_height = 1e21;
  DXF.viewports_read[1].view_height = 1e-7;
  INSERT_MODEL_IN_LAYOUT(layout);
  EXPECT_TRUE(references().empty()) << "ratios outside [1e-6, 1e20]";
}

// Viewports freezing one set share one sub-drawing, written once with the
// visible-only switch on; another set writes the next. After each write the
// model is read back. A viewport that is off, the sheet's own, or one that
// freezes nothing writes none.
TEST_F(LayoutsAfterRead, ASetOfFrozenLayersIsWrittenOnceWithoutThem) {
  for (int32_t v = 1; v <= 3; ++v) {
    ImportViewport& e = viewport(v, 1, v + 1);
    e.frozen_set = v == 3 ? 8 : 7;
    e.frozen_count = 1;
  }
  ImportViewport& off = viewport(4, 1, 5, 0);
  off.frozen_set = 9, off.frozen_count = 1;
  ImportViewport& sheet = viewport(5, 1, 1);
  sheet.frozen_set = 9, sheet.frozen_count = 1;
  viewport(6, 1, 6);
  WRITE_VPORTS_W_FROZEN_LAYERS();
  EXPECT_EQ(import_upcall_fakes.subdrawings, (std::vector<std::string>{"VPORTS1.DTA 1", "VPORTS1.DTA 2"}));
  EXPECT_EQ(import_upcall_fakes.visible_only_writes, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(import_upcall_fakes.subdrawings_read, (std::vector<std::string>{"VIEWHIST.DTA 3", "VIEWHIST.DTA 3"}));
  EXPECT_EQ(import_visible_only_switch(), 0) << "off again after the writes";
}

// Nothing to show: without viewports the flags stay 0 and nothing is
// stored; an empty model without a stored layout gets flags 0.
TEST_F(LayoutsAfterRead, WithoutViewportsOrContentsTheFlagsStay0) {
  RESOLVE_PSPACE_MSPACE();
  EXPECT_EQ(import_upcall_fakes.display_flags, (std::vector<int32_t>{0}));
  EXPECT_TRUE(import_upcall_fakes.subdrawings.empty());
  import_upcall_fakes = ImportUpcallFakes{};
  import_upcall_fakes.hist_count = 1;
  DXF.layout_count = 0;
  viewport(1, 0, 2);
  STORE_PSPACE_AND_VPORTS();
  EXPECT_EQ(import_upcall_fakes.display_flags, (std::vector<int32_t>{0, 0}));
}

// A merge makes no layouts and leaves the entry alone; a reference being
// translated stores nothing; without a session entry the drawing stays as
// read.
TEST_F(LayoutsAfterRead, NoLayoutsInAMergeATranslationOrWithoutASession) {
  viewport(1, 1, 2);
  import_upcall_fakes.current_layout[3] = 1;
  DXF.merge = 1;
  RESOLVE_PSPACE_MSPACE();
  EXPECT_TRUE(import_upcall_fakes.display_flags.empty());
  EXPECT_EQ(DXF.viewport_count, 1);
  EXPECT_EQ(import_upcall_fakes.current_layout[3], 1);
  DXF.merge = 0;
  DXFXREFS.translating = 1;
  RESOLVE_PSPACE_MSPACE();
  EXPECT_TRUE(import_upcall_fakes.subdrawings.empty());
  DXFXREFS.translating = 0;
  import_upcall_fakes.hist_count = 0;
  RESOLVE_PSPACE_MSPACE();
  EXPECT_TRUE(import_upcall_fakes.subdrawings.empty());
  EXPECT_TRUE(import_upcall_fakes.log.empty());
}

}  // namespace
