// The extended data of imported polylines, circles and wipe-outs: each
// reaches the entity built for it, and an item that builds nothing hands its
// data to no other entity.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/testing/fresh_text_store.h"
#include "dwgread/attributes.h"
#include "dwgread/testing/dxf_groups.h"
#include "files/upcalls.h"
#include "import/dxf_state.h"
#include "import/testing/attribute_values.h"
#include "import/testing/read_fixture.h"

namespace {

using Attributes = std::map<std::string, std::string>;

// A drawing that registers the viewer's and the hyperlink's applications and
// knows the wipe-out class.
std::string builders_drawing(const std::string& entities) {
  // The entities text goes in unaltered between the head of the ENTITIES section and its ENDSEC,
  // so callers pass whole groups, joined in the order the items are to be read.
  return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                 {2, "CLASSES"}, {0, "CLASS"}, {1, "WIPEOUT"}, {2, "AcDbWipeout"}, {3, "WipeOut"}, {90, "127"},
                 {280, "0"}, {281, "1"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"},
                 {70, "2"}, {0, "APPID"}, {2, "VISTRANE"}, {70, "0"}, {0, "APPID"}, {2, "PE_URL"}, {70, "0"},
                 {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
         entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

// The 1001 group names the application whose data follows; the one string holds name and value
// joined by "=", which the tests expect back as attribute OWNER.
std::string owner(const std::string& name) { return groups({{1001, "VISTRANE"}, {1000, "OWNER=" + name}}); }

// The address stands before the braces and the title inside them; they are read back as two
// attributes, PE_URL and URL_TITLE.
std::string hyperlink(const std::string& address) {
  return groups({{1001, "PE_URL"}, {1000, address}, {1002, "{"}, {1000, "T"}, {1002, "}"}});
}

std::string line(const std::string& xdata) {
  return groups({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"}}) + xdata;
}

// A light-weight polyline through the vertices (x, x mod 2).
std::string lwpolyline(int vertices, const std::string& xdata) {
  // Group 90 announces the vertex count, so it has to agree with the number of 10/20 pairs the
  // loop writes.
  std::string out = groups({{0, "LWPOLYLINE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbPolyline"},
                            {90, std::to_string(vertices)}, {70, "0"}});
  // Three vertices give (10, 0), (11, 1), (12, 0).
  for (int i = 0; i < vertices; ++i) out += groups({{10, num(10 + i)}, {20, num(i % 2)}});
  return out + xdata;
}

// Centre (50, 0) and radius 2 keep the circle clear of the polyline, which starts at x = 10, and
// of the wipe-out at x = 100.
std::string circle(const std::string& xdata) {
  return groups({{0, "CIRCLE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbCircle"}, {10, "50"}, {20, "0"},
                 {30, "0"}, {40, "2"}}) +
         xdata;
}

std::string wipeout(const std::string& xdata) {
  // Group 91 promises three boundary vertices: two come from the loop below and the third from the
  // return line.
  std::string out = groups({{0, "WIPEOUT"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbWipeout"}, {90, "0"},
                            {10, "100"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}, {31, "0"}, {12, "0"},
                            {22, "10"}, {32, "0"}, {13, "1"}, {23, "1"}, {70, "7"}, {71, "2"}, {91, "3"}});
  for (const char* xy : {"-0.5", "0.5"}) out += groups({{14, xy}, {24, "-0.5"}});
  return out + groups({{14, "0.5"}, {24, "0.5"}}) + xdata;
}

// Each test runs with a text store of its own, started once the base fixture is up and freed only
// after the base has torn down.
class BuildersExtraData : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    start_fresh_text_store();
  }
  void TearDown() override {
    ImportReadTest::TearDown();
    free_text_store();
  }
  // The kind and number of the i-th hyperlinked entity.
  static std::pair<int32_t, int32_t> hyperlinked(int32_t i) {
    int32_t kind = 0, n = 0;
    // Entries count from 0, unlike entity numbers, which start at 1.
    GET_HYPER_ENT(i, kind, n);
    return {kind, n};
  }
};

TEST_F(BuildersExtraData, EachReachesTheEntityBuiltForIt) {
  // The two wipe-outs differ only in their data, so anything carried over from the first would
  // show on the second.
  ASSERT_EQ(read_text("data.dxf", builders_drawing(lwpolyline(3, owner("Curve")) + circle(owner("Circle")) +
                                          wipeout(owner("Mask")) + wipeout(hyperlink("http://w.example")))),
            0);
  // The highest numbers are indexed by kind less one.
  ASSERT_GE(XJCONT.highest[kCurve - 1], 1);
  EXPECT_EQ(attributes_of(kCurve, 1), (Attributes{{"OWNER", "Curve"}}));
  ASSERT_EQ(XJCONT.highest[kCircle - 1], 1);
  EXPECT_EQ(attributes_of(kCircle, 1), (Attributes{{"OWNER", "Circle"}}));
  ASSERT_EQ(XJCONT.highest[kPlane - 1], 2);
  EXPECT_EQ(attributes_of(kPlane, 1), (Attributes{{"OWNER", "Mask"}}));
  // The whole map is compared, so a leftover OWNER would fail here too.
  EXPECT_EQ(attributes_of(kPlane, 2), (Attributes{{"PE_URL", "http://w.example"}, {"URL_TITLE", "T"}}));
  // Checked before entry 0 is read below.
  ASSERT_EQ(hyperlink_count(), 1);
  EXPECT_EQ(hyperlinked(0), (std::pair<int32_t, int32_t>{kPlane, 2}));
  // The wipe-outs' corner points take none of it.
  for (int32_t p = 1; p <= XJCONT.highest[kPoint - 1]; ++p) EXPECT_EQ(attributes_of(kPoint, p), Attributes{}) << p;
}

// A polyline of one vertex builds nothing: the line before it keeps only
// its own data.
TEST_F(BuildersExtraData, APolylineThatBuildsNothingGivesItsDataToNoOtherEntity) {
  // The line comes first so that an entity already exists for stray data to land on, and the
  // polyline carries both kinds of data to cover both.
  ASSERT_EQ(read_text("one.dxf", builders_drawing(line("") + lwpolyline(1, owner("Nobody") + hyperlink("http://n.example")))),
            0);
  EXPECT_EQ(XJCONT.highest[kCurve - 1], 0);
  // Without a stored line the check of its attributes would prove nothing.
  ASSERT_EQ(XJCONT.highest[kLine - 1], 1);
  EXPECT_EQ(attributes_of(kLine, 1), Attributes{});
  // The count covers hyperlinks on entities of every kind, not just the line.
  EXPECT_EQ(hyperlink_count(), 0);
}

}  // namespace
