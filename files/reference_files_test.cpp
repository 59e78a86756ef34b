// Block references read through the native drawing files: block files written
// by the block writer, drawn, cached and exploded through the reference drawer.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "database/clear_database.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/block_explode.h"
#include "display/block_references.h"
#include "display/fakes/display_services_fakes.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "files/drawing_file_state.h"
#include "files/drawing_stream.h"
#include "files/testing/stream_fixture.h"
#include "runtime/engine_channels.h"
#include "runtime/int_stacks.h"
#include "text/line_pipeline.h"
#include "text/packed_words.h"

namespace {

class ReferenceFiles : public StreamFixture {
 protected:
  void SetUp() override {
    StreamFixture::SetUp();
    REFDRAW = RefDrawBlock{};
    REFSTACK = RefStackBlock{};
    XJBLCK.block_cache_off = 0;
    INIBLK();
  }
  void TearDown() override {
    parray_free(block_list_store());
    reset_block_list_counters();
    StreamFixture::TearDown();
  }
  // Writes the database as the block file name (relative to the work folder)
  // and starts an empty drawing again.
  void write_block(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    ASSERT_EQ(open_channel_replacing(13, path(name)), 0);
    XJFILE.file_open = 1;
    int32_t p = 0, ierr = 0;
    UBEGIN(p);
    UWRIT9(ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_TRUE(close_channel(13, 0));
    end_database();
    start_database();
  }
  static int32_t layer(const std::string& name) {
    FixedText<56> text(name);
    int32_t mode = 2, created = 0;
    CHK_LAY_NAM(text, mode, created);
    return XJLAY0.current_layer;
  }
  static int32_t layer_word(int32_t layer) {
    int32_t word = 0;
    PUTLAY(word, layer);
    return word;
  }
  static int32_t reference(const std::string& text, double x, double y, int32_t attr = 1) {
    int32_t n = test_symbol(kCodeInsert);
    GSTSTR(n);
    SymbolRecord& r = XJTEXT.rec;
    XJTMPC.stx.assign(text);
    int32_t len = static_cast<int32_t>(text.size());
    PUTTEX1(len);
    r.word(symbol_word::kLayer) = attr;
    r.word(symbol_word::kPen) = 7 << 16;
    r.set_dbl(symbol_word::kSize1, 1.0);
    r.set_dbl(symbol_word::kSize2, 1.0);
    r.set_dbl(symbol_word::kScale3, 1.0);
    r.set_dbl(symbol_word::kInsertion, x);
    r.set_dbl(symbol_word::kInsertion + 2, y);
    r.set_dbl(symbol_word::kInsertion + 4, 0.0);
    for (int32_t k = 0; k < 3; ++k) r.set_dbl(symbol_word::kAngles + 2 * k, 0.0);
    PSTSTR(n);
    return n;
  }
  static int32_t draw(int32_t n, int32_t mode = 0) {
    int32_t number = n, stop = 0, status = 0;
    GSTSTR(number);
    XJDMOD.sym_mode = mode;
    XJWS1_REFSYM(number, stop, status);
    XJDMOD.sym_mode = 0;
    return status;
  }
  static double extent(int32_t n, int32_t k) {
    int32_t number = n;
    GSTSTR(number);
    return XJTEXT.rec.dbl(symbol_word::kExtents + 2 * k);
  }
  static int32_t line_layer(int32_t line) {
    int32_t n = line;
    NSTLIN(n);
    return IGETLAY(XJLLAY.layer_word);
  }
};

TEST_F(ReferenceFiles, ABlockDrawnAgainComesFromItsRecordsWithoutItsFile) {
  build::line(build::point(0, 0), build::point(2, 0));
  const int32_t circle = build::circle(build::point(1, 0), build::point(2, 0));  // x 0..2, y -1..1
  GSTCIR(const_cast<int32_t&>(circle));
  XJCIRC.rec.word(circle_word::kRatio) = 10000;
  XJCIRC.rec.word(circle_word::kSegments) = 32;
  PSTCIR(const_cast<int32_t&>(circle));
  write_block("DOOR.DF3");
  const int32_t depth = int_stacks.idx_ipush, depth2 = int_stacks.idx_ipush1;

  const int32_t first = reference("DOOR|", 10, 10);
  EXPECT_EQ(draw(first), 0);
  EXPECT_NEAR(extent(first, 0), 12.0, 1e-9);
  EXPECT_NEAR(extent(first, 1), 10.0, 1e-9);
  EXPECT_NEAR(extent(first, 3), 9.0, 1e-9);
  EXPECT_GE(XJCONT.extents[0], 12.0 - 1e-9);  // the drawing's extents include the reference's
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0);  // the definition was taken back

  // The file is gone: the second reference is drawn from the records read
  // the first time.
  std::filesystem::remove(path("DOOR.DF3"));
  const int32_t second = reference("door|", 20, 10);
  EXPECT_EQ(draw(second), 0);
  EXPECT_NEAR(extent(second, 0), 22.0, 1e-9);
  EXPECT_NEAR(extent(second, 1), 20.0, 1e-9);
  EXPECT_EQ(XJBLCK.block_count, 1);

  // With the caching off the file is looked for, and neither it nor a
  // MISSING block is there.
  XJBLCK.block_cache_off = 1;
  EXPECT_EQ(draw(reference("DOOR|", 30, 10)), 1);
  XJBLCK.block_cache_off = 0;
  EXPECT_EQ(int_stacks.idx_ipush, depth);
  EXPECT_EQ(int_stacks.idx_ipush1, depth2);
  EXPECT_EQ(IN_REFSYM(), 0);
}

TEST_F(ReferenceFiles, AnXrefsLayersComeThroughTheHostsXrefLayers) {
  const int32_t walls = layer("WALLS");
  build::line(build::point(0, 0), build::point(2, 0), layer_word(walls));
  build::line(build::point(0, 1), build::point(2, 1), layer_word(1));  // layer "0"
  write_block("XREF/BASE.DF3");
  std::filesystem::create_directories(path("OTHER"));
  std::filesystem::copy_file(path("XREF/BASE.DF3"), path("OTHER/BASE.DF3"));

  const int32_t host_walls = layer("BASE|WALLS");
  const int32_t host_ref = layer("HOSTREF");
  const int32_t lines = XJCONT.highest[kLine - 1];
  EXPECT_EQ(draw(reference("XREF/BASE|", 0, 0, layer_word(host_ref)), 1), 0);  // exploded: kept
  ASSERT_EQ(XJCONT.highest[kLine - 1], lines + 2);
  EXPECT_EQ(line_layer(lines + 1), host_walls);
  EXPECT_EQ(line_layer(lines + 2), host_ref);
  EXPECT_EQ(XJLAY0.matched_xref, 0);  // the mapping ends with its reference

  // Outside an XREF folder the layers keep their own names.
  EXPECT_EQ(draw(reference("OTHER/BASE|", 0, 0, layer_word(host_ref)), 1), 0);
  ASSERT_EQ(XJCONT.highest[kLine - 1], lines + 4);
  FixedText<56> own("WALLS");
  EXPECT_EQ(line_layer(lines + 3), IDX_LAYER(own));
  EXPECT_NE(line_layer(lines + 3), host_walls);
}

// The ends of line n as (x1, y1, x2, y2).
std::array<double, 4> line_ends(int32_t n) {
  int32_t line = n, p1 = 0, p2 = 0;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  GETLPC(line, p1, p2, x1, y1, z1, x2, y2, z2);
  return {x1, y1, x2, y2};
}

int32_t explode_all() {
  fake_display_services() = FakeDisplayServices{};
  int32_t mode = 1, redraw = 0, done = 0;
  REFSYM_EXPLODE(mode, redraw, done);
  return done;
}

TEST_F(ReferenceFiles, ExplodedEntitiesLieWhereTheReferenceDrawsThemOnItsLayer) {
  const int32_t walls = layer("WALLS");
  build::line(build::point(0, 0), build::point(2, 0), layer_word(walls));
  build::line(build::point(0, 0), build::point(0, 1), layer_word(1));  // layer "0"
  write_block("DOOR.DF3");

  // Something of the drawing far off, which the drawing extents keep.
  build::line(build::point(100, 100), build::point(101, 101));
  XJCONT.extents[0] = 101;
  XJCONT.extents[1] = 100;
  XJCONT.extents[2] = 101;
  XJCONT.extents[3] = 100;
  const int32_t host_layer = layer("HOSTREF");
  const int32_t door = reference("DOOR|", 10, 10, layer_word(host_layer));
  int32_t number = door;
  GSTSTR(number);
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 2.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 2.0);
  XJTEXT.rec.set_dbl(symbol_word::kAngles, 90.0);
  PSTSTR(number);
  const int32_t before = XJCONT.highest[kLine - 1];
  const auto depth = std::array<int32_t, 2>{int_stacks.idx_ipush, int_stacks.idx_ipush1};

  EXPECT_EQ(explode_all(), 1);
  ASSERT_EQ(XJCONT.highest[kLine - 1], before + 2);
  GSTSTR(number);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), 0);  // the reference is gone
  // Where the reference draws them: (x, y) scaled by 2, turned 90 degrees
  // about z and moved by (10, 10), that is (-2y, 2x) + (10, 10).
  const std::array<double, 4> expected[2] = {{10, 10, 10, 14}, {10, 10, 8, 10}};
  for (int32_t k = 0; k < 2; ++k) {
    const std::array<double, 4> e = line_ends(before + 1 + k);
    for (int32_t c = 0; c < 4; ++c) EXPECT_NEAR(e[c], expected[k][c], 1e-9) << k << " " << c;
  }
  // A definition layer "0" goes to the reference's layer; others keep theirs.
  FixedText<56> own("WALLS");
  EXPECT_EQ(line_layer(before + 1), IDX_LAYER(own));
  EXPECT_EQ(line_layer(before + 2), host_layer);
  // The drawing extents take in what was added and keep what was there.
  EXPECT_GE(XJCONT.extents[0], 101.0);
  EXPECT_LE(XJCONT.extents[1], 8.0);
  EXPECT_GE(XJCONT.extents[2], 101.0);
  EXPECT_LE(XJCONT.extents[3], 10.0);
  EXPECT_EQ((std::array<int32_t, 2>{int_stacks.idx_ipush, int_stacks.idx_ipush1}), depth);
}

TEST_F(ReferenceFiles, AReferenceToAMissingBlockFileExplodesIntoTheMissingBlock) {
  build::line(build::point(5, 5), build::point(6, 5));
  write_block("MISSING.DF3");
  const int32_t gone = reference("GONE|", 0, 0);
  const int32_t before = XJCONT.highest[kLine - 1];
  EXPECT_EQ(explode_all(), 1);
  ASSERT_EQ(XJCONT.highest[kLine - 1], before + 1);
  const std::array<double, 4> e = line_ends(before + 1);
  EXPECT_NEAR(e[0], 5.0, 1e-9);
  EXPECT_NEAR(e[2], 6.0, 1e-9);
  int32_t number = gone;
  GSTSTR(number);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), 0);

  // Without the MISSING block the reference stays as it was.
  std::filesystem::remove(path("MISSING.DF3"));
  XJBLCK.block_cache_off = 1;
  const int32_t kept = reference("GONE|", 0, 0);
  EXPECT_EQ(explode_all(), 1);
  number = kept;
  GSTSTR(number);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), kCodeInsert);
  EXPECT_EQ(XJCONT.highest[kLine - 1], before + 1);
}

}  // namespace
