// Every drawing of the corpus walked through the entity loop: blocks as
// BLOCK ... ENDBLK, paper space, the ENDBLK that closes it, model space and
// ENDSEC; the DWG and the ASCII DXF of one sample give the same items with
// the same staged values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

class EntityWalkCorpus : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  // Opens and walks a drawing; false when the kit refuses it.
  bool walk(const std::string& path, std::vector<WalkedItem>& items) {
    // Engine points and curves numbered from 1 again: the hatch words of two
    // walks compare.
    reader_fakes.points_added = reader_fakes.curves_added = 0;
    reader_fakes.point_xyz.clear();
    EXPECT_EQ(init(), 0);
    if (open(path) != 0) return false;
    EXPECT_EQ(read_header_and_tables(), 0);
    items = walk_entities();
    // Line types by name: the two files list them in different orders.
    for (WalkedItem& w : items)
      for (const ReaderLinetype& l : reader_linetypes())
        if (w.linetype > 0 && l.index == w.linetype) w.linetype_name = l.name;
    rwdg_close();
    free_reader_tables();
    reset_reader_state();
    return true;
  }
};

std::map<int32_t, int> counts_of(const std::vector<WalkedItem>& items) {
  std::map<int32_t, int> counts;
  for (const WalkedItem& w : items) ++counts[w.item];
  return counts;
}

std::string describe(const std::map<int32_t, int>& counts) {
  std::string s;
  for (const auto& [item, n] : counts) s += std::to_string(item) + ":" + std::to_string(n) + " ";
  return s;
}

TEST_F(EntityWalkCorpus, EveryDrawingWalksBlocksPaperSpaceAndModelSpace) {
  int walked = 0;
  for (const char* kind : {"dxf", "dwg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus_file(kind))) {
      const std::string path = entry.path().string();
      SCOPED_TRACE(path);
      std::vector<WalkedItem> items;
      if (!walk(path, items)) continue;
      ++walked;
      ASSERT_FALSE(items.empty());
      EXPECT_EQ(items.front().item, ITYPE_BLOCK);
      EXPECT_EQ(items.back().item, ITYPE_ENDSEC);
      // Blocks nest nowhere: BLOCK and ENDBLK alternate, one synthetic ENDBLK
      // closing paper space, and nothing but entities after it.
      int open = 0, synthetic = 0;
      bool in_model = false;
      for (const WalkedItem& w : items) {
        if (w.item == ITYPE_BLOCK) {
          EXPECT_FALSE(in_model);
          EXPECT_EQ(open, 0);
          ++open;
        } else if (w.item == ITYPE_ENDBLK) {
          EXPECT_EQ(open, 1);
          --open;
          if (w.synthetic != 0) {
            ++synthetic;
            in_model = true;
          }
        }
        for (double v : w.values) ASSERT_TRUE(std::isfinite(v)) << w.item;
      }
      EXPECT_EQ(synthetic, 1);
      EXPECT_EQ(open, 0);
    }
  }
  EXPECT_GE(walked, 40);
}

// The DWG and the ASCII DXF of one sample: the same items in the same order,
// with staged values within 1e-9.
TEST_F(EntityWalkCorpus, DwgAndDxfOfOneSampleGiveTheSameItems) {
  for (const char* version : {"AC1015", "AC1018", "AC1032"}) {
    SCOPED_TRACE(version);
    std::vector<WalkedItem> dwg, dxf;
    ASSERT_TRUE(walk(corpus_file(std::string("dwg/acadsharp__sample_") + version + ".dwg"), dwg));
    ASSERT_TRUE(walk(corpus_file(std::string("dxf/acadsharp__sample_") + version + "_ascii.dxf"), dxf));
    EXPECT_EQ(describe(counts_of(dwg)), describe(counts_of(dxf)));
    ASSERT_EQ(dwg.size(), dxf.size());
    int differing = 0;
    for (size_t i = 0; i < dwg.size() && differing < 10; ++i) {
      const WalkedItem &a = dwg[i], &b = dxf[i];
      bool same = a.item == b.item && a.values.size() == b.values.size() && a.pen == b.pen &&
                  a.linetype_name == b.linetype_name && a.lineweight == b.lineweight && a.layer == b.layer &&
                  a.text == b.text && a.font == b.font;
      for (size_t k = 0; same && k < a.values.size(); ++k) same = std::fabs(a.values[k] - b.values[k]) <= 1e-9;
      if (!same) {
        ++differing;
        std::string va, vb;
        for (double v : a.values) va += std::to_string(v) + " ";
        for (double v : b.values) vb += std::to_string(v) + " ";
        ADD_FAILURE() << "item " << i << ": " << a.item << " / " << b.item << "\n dwg " << va << "L" << a.layer
                      << " P" << a.pen  << " T" << a.linetype_name << " W" << a.lineweight << " '" << a.text << "' "
                      << a.font << "\n dxf " << vb << "L"
                      << b.layer << " P" << b.pen  << " T" << b.linetype_name << " W" << b.lineweight << " '" << b.text << "' " << b.font;
      }
    }
  }
}

}  // namespace

namespace {

// Every polyline of the corpus comes apart into pieces whose runs carry at
// most 16,000 points and whose arcs have a finite radius; some polylines of
// each kind are met.
TEST_F(EntityWalkCorpus, PolylinesComeApartIntoPieces) {
  std::map<int32_t, int> pieces;
  int polylines = 0;
  for (const char* kind : {"dxf", "dwg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus_file(kind))) {
      SCOPED_TRACE(entry.path().string());
      std::vector<WalkedItem> items;
      if (!walk(entry.path().string(), items)) continue;
      for (const WalkedItem& w : items) {
        if (w.item != ITYPE_LWPOLYLINE && w.item != ITYPE_MLINE) continue;
        ++polylines;
        size_t i = 0;
        while (i < w.values.size()) {
          const int32_t piece = int32_t(w.values[i++]);
          ++pieces[piece];
          if (piece == kPieceRun) {
            const double count = w.values[i++];
            ASSERT_GE(count, 1);
            ASSERT_LE(count, kPolylineBatch);
            i += 3 * size_t(count);
          } else if (piece == kPieceArc || piece == kPieceFilledArc) {
            ASSERT_TRUE(std::isfinite(w.values[i + 3]));
            i += 6;
            if (piece == kPieceFilledArc) i += 1 + size_t(w.values[i]);
          } else {
            ASSERT_EQ(piece, kPieceFilledSegment);
            const double count = w.values[i++];
            ASSERT_TRUE(count == 3 || count == 4);
            i += 4 * size_t(count);
          }
        }
        ASSERT_EQ(i, w.values.size());
      }
    }
  }
  EXPECT_GT(polylines, 100);
  EXPECT_GT(pieces[kPieceRun], 0);
  EXPECT_GT(pieces[kPieceArc], 0);
  EXPECT_GT(pieces[kPieceFilledSegment], 0);
  EXPECT_GT(pieces[kPieceFilledArc], 0);
}

}  // namespace
