// The shaded view's collection of a drawing read from a DXF file: the planes
// inside block references come into the face file between the transform
// markers of each reference, in the block's own coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/upcalls.h"
#include "import/testing/read_fixture.h"
#include "runtime/paged_store.h"
#include "views/shade_faces.h"

namespace {

std::string pair(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

// A face of four corners (x, y, z each) in the colour.
std::string face(int colour, const std::vector<double>& c) {
  std::string s = pair(0, "3DFACE") + pair(8, "0") + pair(62, std::to_string(colour));
  for (int k = 0; k < 4; ++k)
    for (int a = 0; a < 3; ++a) s += pair(10 * (a + 1) + k, std::to_string(c[static_cast<size_t>(3 * k + a)]));
  return s;
}

// A block "SQ" of a square on the ground (colour 1) and a wall standing on
// its front edge (colour 3), placed three times over a ground plate (colour 5).
std::string drawing() {
  std::string s = pair(0, "SECTION") + pair(2, "BLOCKS");
  s += pair(0, "BLOCK") + pair(8, "0") + pair(2, "SQ") + pair(70, "0") + pair(10, "0") + pair(20, "0") +
       pair(30, "0") + pair(3, "SQ");
  s += face(1, {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0});
  s += face(3, {0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10});
  s += pair(0, "ENDBLK") + pair(8, "0") + pair(0, "ENDSEC");
  s += pair(0, "SECTION") + pair(2, "ENTITIES");
  for (const char* at : {"0", "30", "60"})
    s += pair(0, "INSERT") + pair(8, "0") + pair(2, "SQ") + pair(10, at) + pair(20, "0") + pair(30, "0");
  s += face(5, {-10, -10, -1, 80, -10, -1, 80, 40, -1, -10, 40, -1});
  return s + pair(0, "ENDSEC") + pair(0, "EOF");
}

class ShadeBlocks : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    shade_state = ShadeState{};
    XJHID1 = XjHid1Block{};
  }
  void TearDown() override {
    face_file_close();
    // The block list that the references' reads made.
    parray_free(block_list_store());
    reset_block_list_counters();
    ImportReadTest::TearDown();
  }
};

TEST_F(ShadeBlocks, ReferencesAddTheirTransformMarkersAndTheirPlanes) {
  ASSERT_EQ(read_text("blocks.dxf", drawing()), 0);
  bool missing = false;
  ASSERT_TRUE(face_file_open(missing));
  shade_state.collecting = 1;
  ASSERT_TRUE(collect_faces());
  shade_state.collecting = 0;
  EXPECT_EQ(shade_state.face_count, 7);
  EXPECT_EQ(shade_state.colour_count, 4);  // pens 1, 3, 5 and the references' own pen

  // The file as a list of pens, with each marker as -999 and its mode.
  face_file_rewind();
  std::vector<int32_t> seen;
  std::vector<double> first_block_face;
  char buf[1 << 16];
  for (int32_t pen = 0; face_file_read(&pen, 4) == 4;) {
    seen.push_back(pen);
    if (pen == kShadeMarker) {
      int32_t ref[2];
      ASSERT_EQ(face_file_read(ref, 8), 8);
      EXPECT_GT(ref[0], 0);  // the reference's own symbol number
      seen.push_back(ref[1]);
      continue;
    }
    int32_t counts[4];
    ASSERT_EQ(face_file_read(counts, 16), 16);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 4);
    ASSERT_EQ(face_file_read(buf, sizeof buf), 24);  // the normal
    ASSERT_EQ(face_file_read(buf, sizeof buf), 4 * 24);
    if (pen == 1 && first_block_face.empty()) {
      const double* d = reinterpret_cast<const double*>(buf);
      first_block_face.assign(d, d + 12);
    }
  }
  const std::vector<int32_t> expected = {5,  kShadeMarker, 1, 1, 3, kShadeMarker, 2, kShadeMarker, 1, 1, 3,
                                         kShadeMarker, 2, kShadeMarker, 1, 1, 3, kShadeMarker, 2};
  EXPECT_EQ(seen, expected);
  // Faces inside a block stay in the block's coordinates.
  ASSERT_EQ(first_block_face.size(), 12u);
  for (double v : first_block_face) EXPECT_TRUE(v == 0.0 || v == 10.0) << v;
}

}  // namespace
