#include "views/shade_faces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <array>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "display/bulge_words.h"
#include "runtime/engine_channels.h"
#include "runtime/testing/trace_capture.h"
#include "views/testing/shade_fixture.h"

namespace {

// One face record group as read back from the face file.
struct FaceGroup {
  int32_t pen = 0, pieces = 0, total = 0;
  std::vector<int32_t> piece_counts;
  double normal[3] = {0, 0, 0};
  std::vector<std::array<double, 3>> vertices;
};

class ShadeFacesTest : public ShadeTest {
 protected:
  void SetUp() override {
    ShadeTest::SetUp();
    bool missing = false;
    ASSERT_TRUE(face_file_open(missing));
  }

  static int32_t pen_word(int32_t pen) { return pen << 16; }

  // A plane over the vertex words (point numbers, edge words, separators).
  static int32_t plane(const std::vector<int32_t>& words, int32_t pen = 1, int32_t attr = 1, int32_t fill = 0) {
    int32_t n = build::plane_over(words, pen_word(pen), attr);
    GSTPLA(n);
    XJPLAN.rec.word(plane_word::kFill) = fill;
    PSTPLA(n);
    return n;
  }
  static int32_t pt(double x, double y, double z = 0) { return test_point(x, y, z); }
  // A square of side 10 at height z; the last point repeats the first.
  static std::vector<int32_t> square(double z = 0) {
    const int32_t a = pt(0, 0, z), b = pt(10, 0, z), c = pt(10, 10, z), d = pt(0, 10, z);
    return {a, b, c, d, a};
  }

  static void collect_planes() {
    int32_t first = 1, stop = 0;
    INSPLA(first, stop);
    ASSERT_EQ(stop, 0);
  }

  // Every face record group of the file (transform markers are skipped).
  static std::vector<FaceGroup> faces() {
    face_file_rewind();
    std::vector<FaceGroup> all;
    std::vector<char> buf(200000);
    for (;;) {
      FaceGroup f;
      if (face_file_read(&f.pen, 4) != 4) break;
      if (f.pen == kShadeMarker) {
        int32_t pair[2];
        face_file_read(pair, 8);
        if (pair[0] == 0 && pair[1] == 1) face_file_read(buf.data(), 72);
        continue;
      }
      int32_t counts[4];
      EXPECT_EQ(face_file_read(counts, 16), 16);
      f.pieces = counts[0];
      f.total = counts[1];
      if (f.pieces != 1) {
        f.piece_counts.resize(static_cast<size_t>(f.pieces));
        face_file_read(f.piece_counts.data(), 4 * f.pieces);
      }
      if (!(f.pieces == 1 && f.total == 2)) {
        EXPECT_EQ(face_file_read(f.normal, 24), 24);
      }
      const int32_t records = f.pieces == 1 ? 1 : f.total;
      for (int32_t r = 0; r < records; ++r) {
        const int32_t bytes = face_file_read(buf.data(), static_cast<int32_t>(buf.size()));
        EXPECT_GT(bytes, 0);
        const double* d = reinterpret_cast<const double*>(buf.data());
        const int32_t take = f.pieces == 1 ? f.total : 1;
        EXPECT_GE(bytes, take * 24);
        for (int32_t k = 0; k < take; ++k) f.vertices.push_back({d[3 * k], d[3 * k + 1], d[3 * k + 2]});
      }
      all.push_back(f);
    }
    return all;
  }
};

TEST_F(ShadeFacesTest, SquareRepeatingItsFirstPointGivesOneRecordOfFourVertices) {
  plane(square(2.0), 5);
  collect_planes();
  const std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].pen, 5);
  EXPECT_EQ(f[0].pieces, 1);
  EXPECT_EQ(f[0].total, 4);
  ASSERT_EQ(f[0].vertices.size(), 4u);
  EXPECT_EQ(f[0].vertices[2][0], 10.0);
  EXPECT_EQ(f[0].vertices[2][2], 2.0);
  EXPECT_DOUBLE_EQ(f[0].normal[2], 1.0);  // counter-clockwise seen from above
  EXPECT_EQ(shade_state.pen_marks[5], 1);
}

TEST_F(ShadeFacesTest, TooFewVerticesOrALineWriteNothing) {
  const int32_t a = pt(0, 0), b = pt(5, 0), c = pt(10, 0);
  plane({a, b});
  plane({a, b, c, a});  // on one line: the middle vertex is dropped
  plane({a, a, b});     // a repeated point counts once
  collect_planes();
  EXPECT_TRUE(faces().empty());
  EXPECT_EQ(shade_state.pen_marks[1], 0);
}

TEST_F(ShadeFacesTest, CollinearMiddleVerticesAreDropped) {
  const int32_t a = pt(0, 0), m = pt(5, 0), b = pt(10, 0), c = pt(10, 10), d = pt(0, 10);
  plane({a, m, b, c, d});
  collect_planes();
  const std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].total, 4);
}

TEST_F(ShadeFacesTest, ArcEdgeWritesItsPointsInPlaceOfTheStraightEdge) {
  // A half disc: straight from (-10, 0) to (10, 0), then a half turn back
  // through (0, 10).
  const int32_t a = pt(-10, 0), b = pt(10, 0);
  const int32_t half_turn = kBulgeOffset + 10000000;
  plane({a, b, -a, half_turn});
  collect_planes();
  const std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 1u);
  ASSERT_GT(f[0].total, 6);
  for (const auto& v : f[0].vertices) {
    const double r = std::hypot(v[0], v[1]);
    EXPECT_TRUE(v[1] == 0.0 || std::fabs(r - 10.0) < 1e-6) << v[0] << " " << v[1];
  }
  bool top = false;
  for (const auto& v : f[0].vertices) top |= v[1] > 9.9;
  EXPECT_TRUE(top);
}

TEST_F(ShadeFacesTest, SeparatorsSplitPieces) {
  // The outer square 0..30 and an inner square 10..20, joined by invisible edges.
  const int32_t o1 = pt(0, 0), o2 = pt(30, 0), o3 = pt(30, 30), o4 = pt(0, 30);
  const int32_t i1 = pt(10, 10), i2 = pt(20, 10), i3 = pt(20, 20), i4 = pt(10, 20);
  const int32_t invisible = -32000;
  // o1..o4, then an invisible edge to the inner loop: two pieces.
  plane({o1, o2, o3, o4, -i1, invisible, i2, i3, i4});
  collect_planes();
  std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].pieces, 2);
  ASSERT_EQ(f[0].piece_counts.size(), 2u);
  // The vertex before the invisible edge is the separator: neither counted
  // nor written.
  EXPECT_EQ(f[0].piece_counts[0], 3);
  EXPECT_EQ(f[0].piece_counts[1], 4);
  EXPECT_EQ(f[0].total, 7);
  EXPECT_EQ(f[0].vertices[3][0], 10.0);
}

TEST_F(ShadeFacesTest, SecondSeparatorReturnsToThePreviousPieceInNestedOrder) {
  const int32_t invisible = -32000;
  const int32_t a = pt(0, 0), b = pt(30, 0), c = pt(30, 30), d = pt(20, 30);
  const int32_t e = pt(10, 10), f1 = pt(20, 10), g = pt(20, 20);
  const int32_t h = pt(15, 40), k = pt(0, 30);
  // An invisible edge into d makes c a separator, one into g makes f1 one:
  // a b, then d e in a new piece, then g h k back in the first.
  plane({a, b, c, -d, invisible, e, f1, -g, invisible, h, k});
  collect_planes();
  const std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].pieces, 2);
  ASSERT_EQ(f[0].piece_counts.size(), 2u);
  EXPECT_EQ(f[0].piece_counts[0], 5);  // a b g h k
  EXPECT_EQ(f[0].piece_counts[1], 2);  // d e
  ASSERT_EQ(f[0].vertices.size(), 7u);
  // Piece by piece: the first piece's vertices come first.
  EXPECT_EQ(f[0].vertices[2][0], 20.0);
  EXPECT_EQ(f[0].vertices[2][1], 20.0);
  EXPECT_EQ(f[0].vertices[3][0], 15.0);
  EXPECT_EQ(f[0].vertices[5][1], 30.0);
  EXPECT_EQ(f[0].vertices[6][0], 10.0);
}

TEST_F(ShadeFacesTest, TwoSeparatorsInARowContinueThePiece) {
  const int32_t invisible = -32000;
  const int32_t a = pt(0, 0), b = pt(30, 0), c = pt(30, 30), d = pt(20, 35), e = pt(0, 30);
  plane({a, -b, invisible, -c, invisible, d, e});
  collect_planes();
  const std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].pieces, 1);
  EXPECT_EQ(f[0].total, 3);  // a, d, e: the separators are not counted
}

TEST_F(ShadeFacesTest, PointsPastTheLimitAreDropped) {
  std::vector<int32_t> words;
  for (int32_t k = 0; k < 2500; ++k) {
    const double t = 2 * M_PI * k / 2500;
    words.push_back(pt(100 * std::cos(t), 100 * std::sin(t)));
  }
  plane(words);
  collect_planes();
  const std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].total, kShadeMaxVertices);
}

TEST_F(ShadeFacesTest, FilledOpaquePlanesAreLeftToThePlaneDrawer) {
  const int32_t opaque = static_cast<int32_t>(0x80000001u);  // layer 1 and the opacity bit
  plane(square(), 1, opaque, 1);  // filled and opaque: not collected
  plane(square(), 2, 1, 1);       // filled, not opaque
  plane(square(), 3, opaque, 0);  // opaque, not filled
  collect_planes();
  const std::vector<FaceGroup> f = faces();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].pen, 2);
  EXPECT_EQ(f[1].pen, 3);
}

TEST_F(ShadeFacesTest, CollectionNumbersTheBandsOfPensUpTo300) {
  plane(square(), 301);
  plane(square(1), 9);
  plane(square(2), 4);
  plane(square(3), 9);
  ASSERT_TRUE(collect_faces());
  EXPECT_EQ(shade_state.face_count, 4);
  EXPECT_EQ(shade_state.colour_count, 2);
  EXPECT_EQ(shade_state.pen_band[4], 1);
  EXPECT_EQ(shade_state.pen_band[9], 2);
  EXPECT_EQ(shade_state.pen_band[301], 0);
  int32_t one = 1, two = 2;
  EXPECT_EQ(IQHIDC(one), 4);
  EXPECT_EQ(IQHIDC(two), 9);
  EXPECT_EQ(faces().size(), 4u);  // the pen above 300 is written all the same
}

TEST_F(ShadeFacesTest, OutOfDateMarkDeletesTheFileOnce) {
  plane(square(), 2);
  collect_planes();
  face_file_close();
  const std::string path = face_file_path();
  EXPECT_EQ(path, work_.path() + "/POLYZZZZ.TMP");
  ASSERT_TRUE(std::filesystem::exists(path));
  NEWHID();  // not marked: kept
  EXPECT_TRUE(std::filesystem::exists(path));
  MODLCH();
  EXPECT_EQ(XJHID1.out_of_date, 1);
  NEWHID();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(XJHID1.out_of_date, 0);
  MODLCH();
  NEWHID();  // marked, the file already gone: only the mark is cleared
  EXPECT_EQ(XJHID1.out_of_date, 0);
  bool missing = false;
  ASSERT_TRUE(face_file_open(missing));
  EXPECT_TRUE(missing);
}

TEST_F(ShadeFacesTest, ScratchPathGetsTheWorkFolderOnce) {
  FixedText<256> name;
  name.assign("POLYZZZZ.TMP");
  MAKE_SCRATCH_FILEPATH(name);
  EXPECT_EQ(name.str(), work_.path() + "/POLYZZZZ.TMP");
  MAKE_SCRATCH_FILEPATH(name);
  EXPECT_EQ(name.str(), work_.path() + "/POLYZZZZ.TMP");
}

TEST_F(ShadeFacesTest, CutShortRecordReadsAsTheEnd) {
  const int32_t words[2] = {7, 8};
  face_file_write(words, 8);
  face_file_close();
  std::filesystem::resize_file(face_file_path(), 4 + 5);
  bool missing = true;
  ASSERT_TRUE(face_file_open(missing));
  EXPECT_FALSE(missing);
  int32_t got[2];
  EXPECT_EQ(face_file_read(got, 8), -1);
}

}  // namespace
