// Texts, solids and faces of real drawings, item by item: the reader's
// stream is watched, and what each item's builder added is counted between
// one item and the next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "dwgread/entity_walk.h"
#include "dwgread/staged_entities.h"
#include "import/item_source.h"
#include "import/testing/read_fixture.h"
#include "runtime/string_slots.h"
#include "testing/test_paths.h"

namespace {

// Each drawing is read with watch_next_item in the item source, and it forwards every call to the
// source kept in reader_source. A call closes the number ranges of the item before it and opens
// new ones, so what a builder adds is charged to the item it was given. After the read, the test
// counts the numbers still live in each range. The records are static and must be cleared before
// each drawing.
struct WatchedItem {
  int32_t item = 0;
  bool blank_text = false;
  int32_t distinct_corners = 0;
  int32_t symbols[2] = {0, 0}, planes[2] = {0, 0};  // numbers added: first, last
};

std::vector<WatchedItem>& watched() {
  static std::vector<WatchedItem> items;
  return items;
}
ItemSource& reader_source() {
  static ItemSource source;
  return source;
}

int32_t highest(int32_t kind) { return XJCONT.highest[kind - 1]; }

// A corner counts unless an earlier one matches it on all three axes: A, B, C, C gives 3 and A, A,
// B, B gives 2.
int32_t distinct_corners() {
  int32_t distinct = 0;
  for (int32_t i = 0; i < staged.face_count && i < 4; ++i) {
    bool repeated = false;
    for (int32_t j = 0; j < i; ++j)
      repeated |= std::fabs(staged.face[i].x - staged.face[j].x) < 1e-9 &&
                  std::fabs(staged.face[i].y - staged.face[j].y) < 1e-9 &&
                  std::fabs(staged.face[i].z - staged.face[j].z) < 1e-9;
    if (!repeated) ++distinct;
  }
  return distinct;
}

void watch_next_item(int32_t& item, int32_t& slot, int32_t& error) {
  // Must run before next_item, so that numbers added while fetching fall in neither item's range.
  if (!watched().empty()) {
    watched().back().symbols[1] = highest(kSymbol);
    watched().back().planes[1] = highest(kPlane);
  }
  reader_source().next_item(item, slot, error);
  WatchedItem w;
  w.item = item;
  // An item that adds nothing gets an empty range: with 7 as the highest number throughout, it
  // runs from 8 to 7.
  w.symbols[0] = highest(kSymbol) + 1;
  w.planes[0] = highest(kPlane) + 1;
  // An empty text also gives npos and so counts as blank.
  if (item == ITYPE_SYMBOL) w.blank_text = staged_text.text.find_first_not_of(' ') == std::string::npos;
  if (item == ITYPE_SOLID || item == ITYPE_3DFACE) w.distinct_corners = distinct_corners();
  watched().push_back(w);
}

int32_t live_symbols(const WatchedItem& w) {
  int32_t live = 0;
  for (int32_t n = w.symbols[0]; n <= w.symbols[1]; ++n) {
    GSTSTR(n);
    if (XJTEXT.rec.word(symbol_word::kCode) != 0) ++live;
  }
  return live;
}

int32_t live_planes(const WatchedItem& w) {
  int32_t live = 0;
  for (int32_t n = w.planes[0]; n <= w.planes[1]; ++n) {
    GSTPLA(n);
    if (XJPLAN.rec.word(plane_word::kPen) != kRemovedStatus) ++live;
  }
  return live;
}

using CorpusItems = ImportReadTest;

TEST_F(CorpusItems, EachTextIsOneTextEntityAndEachSolidOrFaceOnePlane) {
  struct Case {
    const char* file;
    int32_t texts, faces;  // items the drawing holds: non-blank TEXT, SOLID and 3DFACE
  } cases[] = {
      {"ezdxf__text.dxf", 62, 0},
      {"ezdxf__text_fonts.dxf", 384, 0},
      {"ezdxf__mtext_complex_inline_codes.dxf", 0, 0},
      {"ezdxf__hatches_1.dxf", 0, 0},
      {"ezdxf__hatches_2.dxf", 0, 0},
      {"ezdxf__Minimal_DXF_AC1006.dxf", 0, 2},
      {"ezdxf__wipeout_door.dxf", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    watched().clear();
    reader_source() = set_item_source({next_block_definition, watch_next_item});
    put_cstring(1, (std::string(VT_TESTDATA) + "/corpus/dxf/" + c.file).c_str());
    int32_t status = 0, options = 0x30, error = 0;
    XJRDXF(status, options, error);
    // Restored before the assertion, which leaves the test on failure; with the watcher still
    // installed, the next installation would save it as its own source.
    set_item_source(reader_source());
    ASSERT_EQ(error, 0);
    int32_t texts = 0, faces = 0;
    for (const WatchedItem& w : watched()) {
      if (w.item == ITYPE_SYMBOL && !w.blank_text) {
        ++texts;
        EXPECT_EQ(live_symbols(w), 1) << "a text";
      }
      if (w.item == ITYPE_SOLID || w.item == ITYPE_3DFACE) {
        ++faces;
        // Corners A, B, B, B count as 2 and span no area, so no plane is expected.
        EXPECT_EQ(live_planes(w), w.distinct_corners >= 3 ? 1 : 0) << "a face";
      }
    }
    // The totals catch items that never arrived, which the checks inside the loop would miss.
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(faces, c.faces);
  }
}

}  // namespace
