#include "files/symbol_plane_records.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cmath>
#include <vector>

#include "database/text_store.h"
#include "database/condense.h"
#include "database/plane_patterns.h"
#include "database/upcalls.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "display/raster_images.h"
#include "files/insert_transform.h"
#include "files/layer_sections.h"
#include "files/point_line_records.h"
#include "files/save_numbering.h"
#include "files/testing/stream_fixture.h"
#include "geometry/half_words.h"
#include "runtime/int_stacks.h"
#include "runtime/string_slots.h"

namespace {

constexpr int32_t kMarker = 1600000;

int32_t& word(int32_t w) { return XJTEXT.rec.word(w); }

class SymbolPlaneRecords : public StreamFixture {
 protected:
  // Every symbol and plane (and the points, curves and circles they use)
  // written as the drivers write them, ending with -999.
  void write_all(const std::string& name, bool block) {
    block ? GCONDN0() : GCONDN_DO();
    open_for_writing(name);
    int32_t save = 1;
    STONUM(save);
    if (block) {
      int32_t n = 0;
      STORE_LAYERS_DF3(n);
      STORE_POINTS_DF3();
    } else {
      STORE_LAYERS();
      STORE_POINTS();
    }
    for (int32_t n = XJCONT.block_start[2]; n <= READWRT.saved_highest[2]; ++n)
      block ? STORE_CURVE_DF3(n) : STORE_CURVE(n);
    for (int32_t n = XJCONT.block_start[3]; n <= READWRT.saved_highest[3]; ++n)
      block ? STORE_CIRCLE_DF3(n) : STORE_CIRCLE(n);
    for (int32_t i = 1; i <= XJCONT.highest[4]; ++i) block ? STORE_SYM_DF3(i) : STORE_SYM(i);
    for (int32_t n = XJCONT.block_start[5]; n <= READWRT.saved_highest[5]; ++n)
      block ? STORE_PLANE_DF3(n) : STORE_PLANE(n);
    int32_t end = -999;
    block ? VFILBF(end) : UFILBF(end);
    int32_t restore = 0;
    STONUM(restore);
    finish_writing();
  }
  // Reads points and entity records back (after LASTDU, so the numbers read
  // follow those in use).
  void read_all(bool block, int32_t points, int32_t version = 748, double largest = 1.0, int32_t mirror = 0) {
    LASTDU();
    int32_t drop = 77;
    ipop_drop(drop);
    open_for_reading();
    int32_t ierr = 0;
    if (block) {
      READ_LAYERS_DF3();
      READ_POINTS_DF3(points, ierr);
    } else {
      int32_t current = 1;
      READ_LAYERS(current);
      READ_POINTS(points, ierr);
    }
    ASSERT_EQ(ierr, 0);
    for (int guard = 0; guard < 1000; ++guard) {
      int32_t kind = 0;
      block ? VGETBF(kind) : UGETBF(kind);
      switch (kind) {
        case 2: block ? READ_LINE_DF3(ierr) : READ_LINE(ierr); break;
        case 3: block ? READ_CURVE_DF3(mirror) : READ_CURVE(mirror); break;
        case 4: {
          int32_t nga = 0;
          block ? READ_CIRCLE_DF3(mirror, largest, nga, version) : READ_CIRCLE(mirror);
          break;
        }
        case 5: block ? READ_SYM_DF3(sym_error_) : READ_SYM(sym_error_); break;
        case 6: block ? READ_PLANE_DF3(version, mirror, largest, plane_count_)
                      : READ_PLANE(version, mirror, largest);
          break;
        default: return;
      }
    }
  }
  std::vector<int32_t> boundary(int32_t plane) { return build::list_of(NSHIFT.plane_base + plane); }
  static void set_angles(double a1, double a2, double a3) {
    XJTEXT.rec.set_dbl(symbol_word::kAngles, a1);
    XJTEXT.rec.set_dbl(symbol_word::kAngles + 2, a2);
    XJTEXT.rec.set_dbl(symbol_word::kAngles + 4, a3);
  }
  static double angle(int32_t i) { return XJTEXT.rec.dbl(symbol_word::kAngles + 2 * i); }
  int32_t sym_error_ = 0;
  int32_t plane_count_ = 0;
};

TEST_F(SymbolPlaneRecords, ADrawingFileRoundTripsAfterTheEntitiesAlreadyLoaded) {
  const int32_t p1 = build::point(1, 1), p2 = build::point(2, 2), p3 = build::point(5, 0);
  const int32_t p4 = build::point(5, 5), p5 = build::point(10, 0);
  const int32_t c1 = build::curve({p1, p2});
  const int32_t k1 = build::circle(p4, p5);
  int32_t font3 = 3 << 16 | 2;
  int32_t t1 = build::symbol(font3, "HELLO");
  word(symbol_word::kPoint1) = kMarker + p1;
  word(symbol_word::kPoint2) = p2;
  set_angles(30.0, 0.0, 0.0);
  PSTSTR(t1);
  build::use(p1, 80000000 + t1);
  int32_t b1 = build::symbol(998, "PART");
  word(symbol_word::kPoint2) = 40000000 + c1;
  PSTSTR(b1);
  int32_t i1 = build::symbol(994, "IMG.TIF");
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 2.0);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, 3.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 4.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 5.0);
  word(symbol_word::kClipCurve) = c1;
  word(symbol_word::kImageFlags) = 0xFFFF;
  PSTSTR(i1);
  // An image placed by its own axes, turned by 90 degrees and mirrored.
  int32_t i2 = build::symbol(994, "IMG.PNG");
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 2.0);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, 3.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 4.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 5.0);
  double c90 = 0.0, s90 = 1.0;
  PCOSSI(word(symbol_word::kRotation), c90, s90);
  word(symbol_word::kImageFlags) = image_flag::kOwnAxes | image_flag::kMirrored | 24 * 512;
  PSTSTR(i2);
  int32_t pl = build::plane();
  for (int32_t v : {p1, -p2, kBulge, p3, -p4, k1, p5}) build::append(NSHIFT.plane_base + pl, v);
  for (int32_t p : {p1, p2, p3, p4, p5}) build::use(p, 100000000 + pl);
  GSTPLA(pl);
  XJPLAN.rec.set_dbl(plane_word::kPatternScale, 2.5);
  XJPLAN.rec.word(plane_word::kFill) = 1000 + t1;
  XJPLAN.rec.word(plane_word::kHatch) = 450;
  XJPLAN.rec.word(plane_word::kSpare) = 17;
  PSTPLA(pl);
  READWRT.font_map[2] = 2;  // font 3 is the file's font 2
  write_all("sym.DTA", false);

  // Into a drawing with two points, a curve, a circle, a symbol and a plane.
  end_database();
  start_database();
  const int32_t h1 = build::point(-1, -1), h2 = build::point(-2, -2);
  build::curve({h1, h2});
  build::circle(h1, h2);
  build::symbol(1 << 16, "HOST");
  build::plane();
  UWRITE_COM.fonts_renumbered = 1;
  UWRITE_COM.font_map[1] = 7;  // the file's font 2 is the drawing's font 7
  read_all(false, 5);
  EXPECT_FALSE(record_read_failed());
  EXPECT_EQ(sym_error_, 0);
  ASSERT_EQ(XJCONT.highest[4], 5);

  int32_t s = 2;
  GSTSTR(s);
  int32_t font = 0;
  GET_LOW(word(symbol_word::kCode), font);
  EXPECT_EQ(font, 7);
  EXPECT_EQ(word(symbol_word::kCode) & 0xFFFF, 2);
  EXPECT_EQ(word(symbol_word::kPoint1), kMarker + 3);  // the marker survives
  EXPECT_EQ(word(symbol_word::kPoint2), 4);
  // 30, 0, 0 degrees about the text's own axes is folded into its rotation.
  double c = 0, sn = 0;
  GCOSSI(word(symbol_word::kRotation), c, sn);
  EXPECT_NEAR(c, 0.866, 1e-4);
  EXPECT_NEAR(sn, 0.5, 1e-4);
  EXPECT_EQ(angle(0), 0.0);
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  EXPECT_EQ(XJTMPC.stx.str(), "HELLO");
  EXPECT_EQ(build::list_of(3), (std::vector<int32_t>{40000002, 80000002, 100000002}));  // no marker

  s = 3;
  GSTSTR(s);
  EXPECT_EQ(word(symbol_word::kPoint2), 40000000 + 2);  // curve 1 of the file after the host's curve
  UNPACK_SYMSTR(length);
  EXPECT_EQ(XJTMPC.stx.str(), "PART");

  s = 4;
  GSTSTR(s);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), 6.0);      // x max = x + width
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 2), 2.0);  // x min
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 4), 8.0);  // y max = y + height
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 8), 0.0);  // z max
  EXPECT_EQ(word(symbol_word::kClipCurve), 2);
  // What a draw or a load left in the flags goes; the file's bits and the
  // placement by the image's own axes stay.
  EXPECT_EQ(word(symbol_word::kImageFlags), 0x7F05 | image_flag::kOwnAxes);

  // The turned and mirrored image keeps its placement, and its extents are
  // those of its box turned about the corner: width up, height to the right.
  s = 5;
  GSTSTR(s);
  EXPECT_EQ(word(symbol_word::kImageFlags), image_flag::kOwnAxes | image_flag::kMirrored | 24 * 512);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), 7.0);      // x max = x + height
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 2), 2.0);  // x min
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 4), 7.0);  // y max = y + width
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 6), 3.0);  // y min

  ASSERT_EQ(XJCONT.highest[5], 2);
  EXPECT_EQ(boundary(2), (std::vector<int32_t>{3, -4, kBulge, 5, -6, 2, 7}));
  int32_t plane = 2;
  GSTPLA(plane);
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kPatternScale), 2.5);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kFill), 1000 + 2);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kHatch), 450);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kSpare), 17);
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kExtents), 10.0);     // x max
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kExtents + 6), 0.0);  // y min
  EXPECT_EQ(build::list_of(7), (std::vector<int32_t>{60000002, 100000002}));
  // The plane is in the user list of the circle's centre too.
  EXPECT_EQ(build::list_of(6), (std::vector<int32_t>{60000002, 100000002}));
}

TEST_F(SymbolPlaneRecords, BlockFilesCarryNoLinksAndKeepTiltedTextAngles) {
  const int32_t p1 = build::point(0, 0), p2 = build::point(1, 0);
  const int32_t c1 = build::curve({p1, p2});
  int32_t b1 = build::symbol(998, "part");
  word(symbol_word::kPoint2) = 40000000 + c1;
  PSTSTR(b1);
  int32_t t1 = build::symbol(1 << 16, "TILT");
  word(symbol_word::kPoint1) = p1;
  set_angles(30.0, 0.0, 5.0);
  PSTSTR(t1);
  write_all("blk.DF3", true);
  std::vector<int32_t> words = stream_words();

  end_database();
  start_database();
  read_all(true, 2);
  int32_t s = 1;
  GSTSTR(s);
  EXPECT_EQ(word(symbol_word::kPoint2), 0);
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  EXPECT_EQ(XJTMPC.stx.str(), "PART");  // file names are kept upper case
  s = 2;
  GSTSTR(s);
  EXPECT_EQ(angle(0), 30.0);
  EXPECT_EQ(angle(2), 5.0);
  EXPECT_EQ(word(symbol_word::kPoint1), 1);
  // A block-file symbol record is 49 words and the string.
  int32_t five = 0;
  for (int32_t w : words) five += w == 5 ? 1 : 0;
  EXPECT_GE(five, 2);
}

TEST_F(SymbolPlaneRecords, PlaneEdgesHatchScalesAndOldVersions) {
  const int32_t p1 = build::point(0, 0), p2 = build::point(4, 0), p3 = build::point(4, 4);
  const int32_t gone = build::circle(p1, p2);
  GSTCIR(const_cast<int32_t&>(gone));
  XJCIRC.rec.word(circle_word::kCentre) = 0;  // removed: not written
  PSTCIR(const_cast<int32_t&>(gone));
  int32_t a = build::plane();
  for (int32_t v : {p1, -p2, gone, p3}) build::append(NSHIFT.plane_base + a, v);
  int32_t b = build::plane();
  for (int32_t v : {p1, p2, p3}) build::append(NSHIFT.plane_base + b, v);
  GSTPLA(b);
  XJPLAN.rec.set_dbl(plane_word::kPatternScale, 0.0);
  PSTPLA(b);
  write_all("planes.DTA", false);
  std::vector<int32_t> words = stream_words();
  // Plane b: 6, pen, layer, fill, point, hatch, word 1, 6 angle words, no tag, 0.
  auto at = std::find(words.begin() + 1, words.end(), 6);
  ASSERT_NE(at, words.end());
  auto second = std::search_n(at + 1, words.end(), 1, 6);
  ASSERT_NE(second, words.end());
  EXPECT_EQ(*(second + 13), 0);  // no hatch-scale tag for 0.0
  EXPECT_EQ(*(second + 14), 1);  // the boundary follows at once

  end_database();
  start_database();
  read_all(false, 3, 748, 2.0);
  // The edge to the circle that was not written: the point before it is
  // plain and the edge is dropped.
  EXPECT_EQ(boundary(1), (std::vector<int32_t>{1, 2, 3}));
  int32_t one = 1;
  GSTPLA(one);
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kPatternScale), 2.0);  // 1.0 read into a reference scaled by 2

  // Version 742: no record word 1.
  write_words("old.DTA", {6, 65536, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, dbl(2.5)[0], dbl(2.5)[1], 0, 1, 2, 3, 0, -999});
  end_database();
  start_database();
  build::point(0, 0), build::point(1, 0), build::point(1, 1);
  open_for_reading();
  int32_t kind = 0, version = 742, mirror = 0;
  double scale = 2.0;
  UGETBF(kind);
  ASSERT_EQ(kind, 6);
  READ_PLANE(version, mirror, scale);
  one = 1;
  GSTPLA(one);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kSpare), 0);
  EXPECT_EQ(XJPLAN.rec.dbl(plane_word::kPatternScale), 5.0);
  EXPECT_EQ(boundary(1), (std::vector<int32_t>{1, 2, 3}));
  UGETBF(kind);
  EXPECT_EQ(kind, -999);
}

// A hatch's own pattern lines are written with its plane and read back with
// it, carried by a reference's insertion as its points are (moved, and
// stretched with their dashes); a plane number given out again has none.
TEST_F(SymbolPlaneRecords, AHatchsOwnPatternLinesTravelWithItsPlane) {
  const int32_t p1 = build::point(0, 0), p2 = build::point(4, 0), p3 = build::point(4, 4);
  build::plane();  // a plane without pattern lines before the hatch
  const int32_t hatch = build::plane();
  for (int32_t v : {p1, p2, p3}) build::append(NSHIFT.plane_base + hatch, v);
  PatternFamily dashed;
  dashed.base[0] = 1, dashed.base[1] = 2;
  dashed.direction[0] = 0.6, dashed.direction[1] = 0.8;
  dashed.offset[0] = -0.4, dashed.offset[1] = 0.3;
  dashed.dashes = {0.5, -0.25, 0};
  PatternFamily whole;
  whole.offset[1] = 0.125;
  set_plane_pattern(hatch, {dashed, whole});
  write_all("pattern.DTA", false);

  end_database();
  start_database();
  build::point(0, 0), build::point(4, 0), build::point(4, 4);
  read_all(false, 3);
  int32_t read = XJCONT.highest[5];
  ASSERT_NE(plane_pattern(read), nullptr);
  const std::vector<PatternFamily> back = *plane_pattern(read);
  ASSERT_EQ(back.size(), 2u);
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(back[0].base[c], dashed.base[c]);
    EXPECT_EQ(back[0].direction[c], dashed.direction[c]);
    EXPECT_EQ(back[0].offset[c], dashed.offset[c]);
    EXPECT_EQ(back[1].offset[c], whole.offset[c]);
  }
  EXPECT_EQ(back[0].dashes, dashed.dashes);
  EXPECT_TRUE(back[1].dashes.empty());
  EXPECT_EQ(plane_pattern(read - 1), nullptr);

  // Into a reference at (10, 20) scaled by 2.
  end_database();
  start_database();
  XJTRAN.insert_flag = 1;
  XJTRAN.insert_matrix[0] = XJTRAN.insert_matrix[5] = XJTRAN.insert_matrix[10] = 2;
  XJTRAN.insert_matrix[3] = 10, XJTRAN.insert_matrix[7] = 20;
  read_all(false, 3);
  XJTRAN = XjTranBlock{};
  read = XJCONT.highest[5];
  ASSERT_NE(plane_pattern(read), nullptr);
  const PatternFamily& moved = plane_pattern(read)->front();
  EXPECT_DOUBLE_EQ(moved.base[0], 12);
  EXPECT_DOUBLE_EQ(moved.base[1], 24);
  EXPECT_NEAR(moved.direction[0], 0.6, 1e-12);
  EXPECT_NEAR(moved.direction[1], 0.8, 1e-12);
  EXPECT_NEAR(moved.offset[0], -0.8, 1e-12);
  EXPECT_NEAR(moved.offset[1], 0.6, 1e-12);
  ASSERT_EQ(moved.dashes.size(), 3u);
  EXPECT_NEAR(moved.dashes[0], 1.0, 1e-12);
  EXPECT_NEAR(moved.dashes[1], -0.5, 1e-12);
  EXPECT_EQ(moved.dashes[2], 0.0);

  // A number given out again starts without lines.
  int32_t ierr = 0, n = 0;
  end_database();
  start_database();
  set_plane_pattern(1, {whole});
  PLAINC(ierr, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(plane_pattern(1), nullptr);
}

// A pattern-lines tag whose count no store takes (a damaged file) ends the
// read without a plane.
TEST_F(SymbolPlaneRecords, APatternCountBeyondTheLimitEndsTheRead) {
  for (int32_t count : {-1, 1000000}) {
    write_words("bad.DTA", {6, 65536, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, count, 0, 1, 2, 3, 0, -999});
    end_database();
    start_database();
    build::point(0, 0), build::point(1, 0), build::point(1, 1);
    open_for_reading();
    int32_t kind = 0, version = 748, mirror = 0;
    double scale = 1.0;
    UGETBF(kind);
    ASSERT_EQ(kind, 6);
    const int32_t planes = XJCONT.highest[5];
    READ_PLANE(version, mirror, scale);
    EXPECT_EQ(XJCONT.highest[5], planes) << count;
  }
}

TEST_F(SymbolPlaneRecords, DamagedRecordsEndTheReadOrAreDropped) {
  // Length words 0, -5 and 300 end the read as damaged.
  for (int32_t len : {0, -5, 300}) {
    write_words("bad.DTA", {len, 1, 2, 3, 4, 5});
    open_for_reading();
    int32_t ierr = 0;
    READ_SYM(ierr);
    EXPECT_EQ(ierr, 1) << len;
    EXPECT_TRUE(record_read_failed()) << len;
    EXPECT_EQ(XJCONT.highest[4], 0);
    close_channel(13, 0);
  }
  // A boundary longer than a plane may hold is read over and the plane dropped.
  build::point(0, 0);
  std::vector<int32_t> words = {65536, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  words.insert(words.end(), kMaxPlaneBoundaryWords + 1, 1);
  words.push_back(0);
  words.push_back(-999);
  write_words("long.DTA", words);
  open_for_reading();
  int32_t version = 748, mirror = 0, kind = 0;
  double scale = 1.0;
  READ_PLANE(version, mirror, scale);
  EXPECT_EQ(XJCONT.highest[5], 0);
  UGETBF(kind);
  EXPECT_EQ(kind, -999);
  EXPECT_NE(messages().find("288000"), std::string::npos);

  // A reference point that is none of the three points read is left out (a
  // far number stretched that point's user list out to it); the plane stays.
  struct Row {
    int32_t point, kept;
  } rows[] = {{2, 2}, {4, 0}, {-1, 0}, {1 << 24, 0}};
  close_channel(13, 0);
  for (const Row& r : rows) {
    end_database();
    start_database();
    build::point(0, 0), build::point(1, 0), build::point(1, 1);
    write_words("reference.DTA", {65536, 1, 0, r.point, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, -999});
    open_for_reading();
    READ_PLANE(version, mirror, scale);
    ASSERT_EQ(XJCONT.highest[5], 1) << r.point;
    int32_t one = 1;
    GSTPLA(one);
    EXPECT_EQ(XJPLAN.rec.word(plane_word::kRefPoint), r.kept) << r.point;
    EXPECT_EQ(boundary(1), (std::vector<int32_t>{1, 2, 3})) << r.point;
    UGETBF(kind);
    EXPECT_EQ(kind, -999) << r.point;
    close_channel(13, 0);
  }

  // Boundary words that are none of the points read are left out, the most
  // negative word (with the modifier word after it) and the largest included:
  // their magnitudes overflowed a 32-bit word before.
  const std::vector<int32_t> bad_words[] = {{4}, {INT32_MAX}, {INT32_MIN, 7}, {-4, 7}};
  for (const std::vector<int32_t>& bad : bad_words) {
    end_database();
    start_database();
    build::point(0, 0), build::point(1, 0), build::point(1, 1);
    std::vector<int32_t> plane = {65536, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};
    plane.insert(plane.end(), bad.begin(), bad.end());
    plane.insert(plane.end(), {3, 0, -999});
    write_words("boundary.DTA", plane);
    open_for_reading();
    READ_PLANE(version, mirror, scale);
    ASSERT_EQ(XJCONT.highest[5], 1) << bad[0];
    EXPECT_EQ(boundary(1), (std::vector<int32_t>{1, 2, 3})) << bad[0];
    UGETBF(kind);
    EXPECT_EQ(kind, -999) << bad[0];
    close_channel(13, 0);
  }
}

TEST_F(SymbolPlaneRecords, MarkupTextExtractionHandsTheTextOver) {
  int32_t t = build::symbol(5 << 16 | 3, "NOTE ONE");
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 1.75);
  PSTSTR(t);
  const int32_t p1 = build::point(0, 0), p2 = build::point(1, 0), p3 = build::point(1, 1);
  int32_t pl = build::plane(7 << 16);
  for (int32_t v : {p1, p2, p3}) build::append(NSHIFT.plane_base + pl, v);
  write_all("text.DF3", true);
  end_database();
  start_database();
  g_markup_text_extraction = 1;
  read_all(true, 3);
  EXPECT_EQ(XJCONT.highest[4], 0);
  EXPECT_EQ(XJCONT.highest[5], 0);
  EXPECT_EQ(plane_count_, 1);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kPen), 7 << 16);
  EXPECT_EQ(g_markup_fakes_for_files.edit_sources, 1);
  EXPECT_EQ(g_markup_fakes_for_files.edit_height, 1.75);
  EXPECT_EQ(g_markup_fakes_for_files.edit_code_half, 3);
  int32_t slot = 4, len = 0;
  FixedText<256> text;
  RETRIEVE_C_STRING(slot, text, len);
  EXPECT_EQ(text.str(), "NOTE ONE");
}

}  // namespace
