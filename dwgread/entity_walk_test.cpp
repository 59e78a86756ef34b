// The entity walk over small drawings: the order of its items, draw order,
// skipped kinds, and the values the points, lines, faces, meshes, circles,
// arcs and ellipses stage for their builders.
#include "dwgread/entity_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "dwgread/entity_props.h"
#include "dwgread/reader_settings.h"
#include "dwgread/staged_entities.h"
#include "dwgread/testing/dxf_groups.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "dwgkit/testing/process.h"
#include "text/line_types.h"

namespace {

// A drawing of the given header values, tables, blocks and entities (group
// lists as dxf_text takes them).
std::string drawing(const std::string& header, const std::string& tables, const std::string& blocks,
                    const std::string& entities) {
  return dxf_drawing(header, tables, blocks, entities);
}

std::string line(const char* x1, const char* y1, const char* x2, const char* y2, const char* extra = nullptr) {
  std::string s = dxf_text({"0", "LINE", "8", "0", "10", x1, "20", y1, "30", "0", "11", x2, "21", y2, "31", "0"});
  if (extra != nullptr) s += extra;
  return s;
}

// A line carrying a draw-order number.
std::string numbered_line(const char* x, const char* number) {
  return line(x, "0", x, "1", dxf_text({"1001", "D_O", "1071", number}).c_str());
}

class EntityWalk : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  std::vector<WalkedItem> walk(const std::string& text, int32_t draw_order = 0) {
    const std::string path = tmp_.write("walk.dxf", text);
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    dxfin_settings.draw_order = draw_order;
    return walk_entities();
  }
  static std::vector<int32_t> codes(const std::vector<WalkedItem>& items) {
    std::vector<int32_t> out;
    for (const WalkedItem& w : items) out.push_back(w.item);
    return out;
  }
};

TEST_F(EntityWalk, BlocksThenPaperSpaceThenModelSpace) {
  const std::string blocks =
      dxf_text({"0", "BLOCK", "8", "0", "2", "door", "70", "0", "10", "5", "20", "5", "30", "0", "3", "door"}) +
      line("5", "5", "6", "7") + dxf_text({"0", "ENDBLK", "8", "0"});
  const auto items = walk(drawing("", "", blocks, line("0", "0", "1", "0") + line("0", "0", "0", "1")));
  EXPECT_EQ(codes(items), (std::vector<int32_t>{17, 3, 18, 17, 18, 3, 3, 119}));
  // A block's coordinates are relative to its base point.
  EXPECT_EQ(items[1].values, (std::vector<double>{0, 0, 0, 1, 2, 0}));
  EXPECT_EQ(items[2].synthetic, 0);
  EXPECT_EQ(items[4].synthetic, 1);
  EXPECT_NE(std::find(reader_fakes.log.begin(), reader_fakes.log.end(), "FLAG_IN_ENTITIES_SECTION"),
            reader_fakes.log.end());
}

TEST_F(EntityWalk, NoBlocksOpensPaperSpaceFirst) {
  EXPECT_EQ(codes(walk(drawing("", "", "", line("0", "0", "1", "0")))), (std::vector<int32_t>{17, 18, 3, 119}));
}

TEST_F(EntityWalk, SkippedKindsAndKindsOfTheirOwn) {
  const std::string entities =
      dxf_text({"0", "MTEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1", "text"}) +
      dxf_text({"0", "RTEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1", "text"}) +
      dxf_text({"0", "RAY", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0"}) +
      dxf_text({"0", "HELIX", "8", "0"}) +
      dxf_text({"0", "MESH", "8", "0"}) +
      dxf_text({"0", "VIEWPORT", "8", "0", "10", "0", "20", "0", "40", "10", "41", "10", "69", "2"}) +
      line("0", "0", "1", "0");
  EXPECT_EQ(codes(walk(drawing("", "", "", entities))), (std::vector<int32_t>{17, 18, 48, 49, 39, 3, 119}));
  EXPECT_NE(trace_.take().find("unknown? adenhd->enttype=="), std::string::npos);
  // While mark-ups are imported a VIEWPORT gives nothing, and paper space
  // (its BLOCK and the ENDBLK that closes it) is passed over.
  reader_fakes.markup_import = 1;
  EXPECT_EQ(codes(walk(drawing("", "", "", entities))), (std::vector<int32_t>{48, 49, 3, 119}));
}

TEST_F(EntityWalk, DrawOrderVisitsNumbersInTurnThenTheUnnumbered) {
  const std::string header = dxf_text({"9", "$USERI2", "70", "77"});
  const std::string tables = dxf_text({"0", "TABLE", "2", "APPID", "70", "1", "0", "APPID", "2", "D_O", "70", "0",
                                       "0", "ENDTAB"});
  const std::string entities = numbered_line("1", "1") + line("9", "0", "9", "1") + numbered_line("3", "3") +
                               numbered_line("2", "2") + numbered_line("5", "5");
  std::vector<double> xs;
  for (const WalkedItem& w : walk(drawing(header, tables, "", entities), 1))
    if (w.item == ITYPE_LINE) xs.push_back(w.values[0]);
  // The gap before 5 is crossed; the line without a number comes last.
  EXPECT_EQ(xs, (std::vector<double>{1, 2, 3, 5, 9}));
  EXPECT_NE(trace_.take().find("Should not happen in seek_to_id_d_o"), std::string::npos);
  // Without the preference the file's order stands.
  xs.clear();
  for (const WalkedItem& w : walk(drawing(header, tables, "", entities), 0))
    if (w.item == ITYPE_LINE) xs.push_back(w.values[0]);
  EXPECT_EQ(xs, (std::vector<double>{1, 9, 3, 2, 5}));
}

TEST_F(EntityWalk, LinesAndFacesStaged) {
  const std::string entities =
      line("2", "3", "2", "3") +
      dxf_text({"0", "SOLID", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0", "12", "0",
                "22", "1", "32", "0", "13", "1", "23", "1", "33", "0"}) +
      dxf_text({"0", "SOLID", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0", "12", "0",
                "22", "1", "32", "0", "13", "0", "23", "1", "33", "0"}) +
      dxf_text({"0", "3DFACE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0", "12", "1",
                "22", "1", "32", "0", "13", "0", "23", "0", "33", "0", "70", "2"}) +
      dxf_text({"0", "3DFACE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0", "12", "1",
                "22", "1", "32", "0", "13", "1", "23", "1", "33", "0"});
  const auto items = walk(drawing("", "", "", entities));
  ASSERT_EQ(codes(items), (std::vector<int32_t>{17, 18, 3, 20, 20, 8, 8, 119}));
  EXPECT_EQ(items[2].values, (std::vector<double>{2, 3, 0, 2.0001, 3, 0}));
  // SOLID: corners 3 and 4 exchanged; equal corners give a triangle.
  EXPECT_EQ(items[3].values, (std::vector<double>{4, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(items[4].values[0], 3);
  // 3DFACE: the fourth corner on the first gives a triangle; edge 2 invisible.
  EXPECT_EQ(items[5].values, (std::vector<double>{3, 0, 0, 0, 0, 1, 0, 0, 2, 1, 1, 0, 0}));
  EXPECT_EQ(items[6].values[0], 4);
}

// POLYLINE meshes: a 2 x 2 mesh is one face, two when closed in N; a
// polyface face 1, -2, 3 has its second edge invisible.
TEST_F(EntityWalk, MeshFaces) {
  auto vertex = [](const char* x, const char* y, const char* flags) {
    return dxf_text({"0", "VERTEX", "8", "0", "10", x, "20", y, "30", "0", "70", flags});
  };
  auto mesh = [&](const char* flags) {
    return dxf_text({"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "30", "0", "70", flags, "71", "2",
                     "72", "2"}) +
           vertex("0", "0", "64") + vertex("0", "1", "64") + vertex("1", "0", "64") + vertex("1", "1", "64") +
           dxf_text({"0", "SEQEND", "8", "0"});
  };
  const std::string polyface =
      dxf_text({"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "30", "0", "70", "64", "71", "3", "72",
                "1"}) +
      vertex("0", "0", "192") + vertex("4", "0", "192") + vertex("4", "4", "192") +
      dxf_text({"0", "VERTEX", "8", "0", "10", "0", "20", "0", "30", "0", "70", "128", "71", "1", "72", "-2", "73",
                "3", "74", "0"}) +
      dxf_text({"0", "SEQEND", "8", "0"});
  const auto items = walk(drawing("", "", "", mesh("16") + mesh("48") + polyface));
  ASSERT_EQ(codes(items), (std::vector<int32_t>{17, 18, 13, 13, 14, 119}));
  EXPECT_EQ(items[2].values, (std::vector<double>{4, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(items[3].values.size(), 2u * 17u);
  EXPECT_EQ(items[4].values, (std::vector<double>{3, 0, 0, 0, 0, 4, 0, 0, 1, 4, 4, 0, 0}));
  // A 3 x 3 mesh with four vertices is refused before anything is sized.
  const std::string damaged =
      dxf_text({"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "30", "0", "70", "16", "71", "3",
                "72", "30000"}) +
      vertex("0", "0", "64") + vertex("0", "1", "64") + vertex("1", "0", "64") + vertex("1", "1", "64") +
      dxf_text({"0", "SEQEND", "8", "0"});
  const auto refused = walk(drawing("", "", "", damaged));
  ASSERT_EQ(codes(refused), (std::vector<int32_t>{17, 18, 13, 119}));
  EXPECT_EQ(refused[2].error, 1);
}

// A MESH is given out as a polyface mesh: a triangle as it is, a pentagon as
// a fan of three triangles whose inner edges are not drawn (edge flag 1 on
// the corner the hidden edge leaves). A face naming a vertex that is not
// there is left out; a MESH without a face is skipped.
TEST_F(EntityWalk, MeshEntityFacesAreGivenAsAPolyface) {
  auto mesh = [](const std::vector<std::string>& faces) {
    // Proxy graphics (92, 310) come before the mesh's own groups.
    std::vector<std::string> tags = {"0",   "MESH", "8",   "0",        "100", "AcDbEntity", "92", "4", "310",
                                     "00000000", "100", "AcDbSubDMesh", "71", "2", "72", "0", "91", "0",
                                     "92",  "6"};
    const char* points[6][3] = {{"0", "0", "0"}, {"2", "0", "0"}, {"3", "2", "0"},
                                {"1", "3", "0"}, {"-1", "2", "0"}, {"1", "1", "5"}};
    for (const auto& p : points)
      for (const char* t : {"10", p[0], "20", p[1], "30", p[2]}) tags.push_back(t);
    tags.push_back("93");
    tags.push_back(std::to_string(faces.size()));
    for (const std::string& f : faces) {
      tags.push_back("90");
      tags.push_back(f);
    }
    for (const char* t : {"94", "0", "95", "0"}) tags.push_back(t);
    std::string out;
    for (const std::string& t : tags) out += t + "\n";
    return out;
  };
  const auto items = walk(drawing("", "", "", mesh({"5", "0", "1", "2", "3", "4", "3", "0", "1", "5", "3", "0", "1", "9"}) +
                                               mesh({"3", "0", "1", "9"})));
  ASSERT_EQ(codes(items), (std::vector<int32_t>{17, 18, 14, 119}));
  EXPECT_EQ(items[2].values, (std::vector<double>{3, 0, 0, 0, 0,  2, 0, 0, 0, 3, 2, 0, 1,    // v0 v1 v2
                                                  3, 0, 0, 0, 1,  3, 2, 0, 0, 1, 3, 0, 1,    // v0 v2 v3
                                                  3, 0, 0, 0, 1,  1, 3, 0, 0, -1, 2, 0, 0,   // v0 v3 v4
                                                  3, 0, 0, 0, 0,  2, 0, 0, 0, 1, 1, 5, 0}));  // v0 v1 v5
}

// Colour 199 on the mark-up layer is the mark-up pen of colour 256; on
// another layer it is the ordinary pen of colour 199.
TEST_F(EntityWalk, MarkupColourOnlyOnTheMarkupLayer) {
  const std::string entities = line("0", "0", "1", "0", dxf_text({"8", "_markup", "62", "199"}).c_str()) +
                               line("0", "0", "1", "0", dxf_text({"8", "Other", "62", "199"}).c_str());
  const std::string path = tmp_.write("markup.dxf", drawing("", "", "", entities));
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(open(path), 0);
  ASSERT_EQ(read_header_and_tables(), 0);
  pen_map[199].pen = 31;
  pen_map[256].pen = 256;
  const auto items = walk_entities();
  ASSERT_EQ(codes(items), (std::vector<int32_t>{17, 18, 3, 3, 119}));
  EXPECT_EQ(items[2].pen, 256);
  EXPECT_EQ(items[3].pen, 31);
}

TEST_F(EntityWalk, CirclesArcsAndEllipses) {
  const std::string entities =
      dxf_text({"0", "CIRCLE", "8", "0", "10", "1", "20", "2", "30", "0", "40", "5e-11"}) +
      dxf_text({"0", "CIRCLE", "8", "0", "10", "1", "20", "2", "30", "0", "40", "1e-10"}) +
      dxf_text({"0", "CIRCLE", "8", "0", "10", "1", "20", "2", "30", "3", "40", "4", "210", "0", "220", "0", "230",
                "-1"}) +
      dxf_text({"0", "ARC", "8", "0", "10", "0", "20", "0", "30", "0", "40", "2", "50", "0", "51", "90"}) +
      dxf_text({"0", "ELLIPSE", "8", "0", "10", "1", "20", "1", "30", "0", "11", "2", "21", "0", "31", "0", "40",
                "0.33339", "41", "0", "42", "1.5707963267948966"});
  const auto items = walk(drawing("", "", "", entities));
  ASSERT_EQ(codes(items), (std::vector<int32_t>{17, 18, 7, 7, 16, 47, 119}));
  EXPECT_EQ(items[2].values[3], 1e-10);
  // Extrusion (0, 0, -1): the centre mirrored, the plane in the angles.
  const std::vector<double>& c = items[3].values;
  EXPECT_NEAR(c[0], -1, 1e-12);
  EXPECT_NEAR(c[1], 2, 1e-12);
  EXPECT_NEAR(c[2], -3, 1e-12);
  EXPECT_NEAR(std::fabs(c[4]) + std::fabs(c[5]) + std::fabs(c[6]), 180, 1e-9);
  EXPECT_NEAR(items[4].values[8], 3.14159265358979 / 2, 1e-12);
  // The ellipse: ratio cut to four decimals; start and end points.
  const std::vector<double>& e = items[5].values;
  EXPECT_EQ(e[15], 0.3333);
  EXPECT_NEAR(e[3], 3, 1e-12);  // start at parameter 0: centre + major axis
  EXPECT_NEAR(e[4], 1, 1e-12);
  EXPECT_NEAR(e[6], 1, 1e-12);  // end at pi/2: centre + minor axis
  EXPECT_NEAR(e[7], 1 + 2 * 0.3333, 1e-12);
  EXPECT_EQ(e[9], 3);
}

// An ellipse with its ratio outside (0, 1] reads as the same curve written
// with the ratio inside: centre, start, end, major axis end and ratio as
// staged for the builder. Before, a ratio above 1 was kept (and one of 3.3 or
// more taken as 1, a circle) and a negative one staged points on the wrong
// side.
TEST_F(EntityWalk, AnEllipseWithItsRatioOutsideZeroToOneReadsAsTheSameCurve) {
  const auto ellipse = [](const char* mx, const char* my, const char* ratio, const char* p0, const char* p1,
                          const char* nz) {
    return dxf_text({"0", "ELLIPSE", "8", "0", "10", "1", "20", "1", "30", "0", "11", mx, "21", my, "31", "0", "40",
                     ratio, "41", p0, "42", p1, "210", "0", "220", "0", "230", nz});
  };
  struct Case {
    const char* what;
    std::string odd, normal;
  };
  const Case cases[] = {
      {"ratio 2, a quarter", ellipse("2", "0", "2", "0", "1.5707963267948966", "1"),
       ellipse("0", "4", "0.5", "-1.5707963267948966", "0", "1")},
      {"ratio 5, whole", ellipse("1", "0", "5", "0", "6.283185307179586", "1"),
       ellipse("0", "5", "0.2", "-1.5707963267948966", "4.71238898038469", "1")},
      {"ratio -0.5, a quarter", ellipse("2", "0", "-0.5", "0", "1.5707963267948966", "1"),
       ellipse("2", "0", "0.5", "-1.5707963267948966", "0", "1")},
      {"ratio -2, a third", ellipse("2", "0", "-2", "0.5", "2.5", "1"),
       ellipse("0", "4", "0.5", "-4.070796326794897", "-2.070796326794897", "1")},
      {"ratio 4, extrusion down", ellipse("1", "1", "4", "1", "2", "-1"),
       ellipse("4", "-4", "0.25", "-0.5707963267948966", "0.4292036732051034", "-1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto odd = walk(drawing("", "", "", c.odd)), normal = walk(drawing("", "", "", c.normal));
    ASSERT_EQ(codes(odd), (std::vector<int32_t>{17, 18, 47, 119}));
    ASSERT_EQ(codes(normal), codes(odd));
    ASSERT_EQ(odd[2].values.size(), normal[2].values.size());
    for (size_t i = 0; i < odd[2].values.size(); ++i)
      EXPECT_NEAR(odd[2].values[i], normal[2].values[i], 1e-9) << "value " << i;
  }
}

// An entity whose normal (210) is not of unit length lies where the same
// entity with the unit normal lies: its plane's axes follow the arbitrary
// axis rule for the unit normal, and its height (the centre's or the
// elevation) is measured along the unit normal. Each entity is walked with
// a unit normal and with a multiple of it; every staged value and hatch
// point agrees, and the circle's centre and the polyline's first point are
// those the arbitrary axis rule gives, worked out here from the unit
// normal. Before, the height was scaled by the normal's length and
// (0.02, 0, 2) took the other axis rule (|Nx| >= 1/64).
TEST_F(EntityWalk, ANormalOfAnyLengthGivesTheUnitNormalsPlane) {
  const auto text = [](double v) {
    char buf[40];
    snprintf(buf, sizeof buf, "%.17g", v);
    return std::string(buf);
  };
  const auto entities = [&](const double n[3]) {
    const std::string nx = text(n[0]), ny = text(n[1]), nz = text(n[2]);
    const std::vector<std::string> normal = {"210", nx, "220", ny, "230", nz};
    std::string s;
    const auto add = [&](std::vector<std::string> groups) {
      groups.insert(groups.end(), normal.begin(), normal.end());
      for (size_t i = 0; i + 1 < groups.size(); i += 2) s += groups[i] + "\n" + groups[i + 1] + "\n";
    };
    add({"0", "CIRCLE", "8", "0", "10", "1", "20", "2", "30", "3", "40", "4"});
    add({"0", "ARC", "8", "0", "10", "1", "20", "2", "30", "3", "40", "4", "50", "10", "51", "80"});
    add({"0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "38", "3", "10", "1", "20", "2", "10", "4", "20", "6"});
    add({"0", "SOLID", "8", "0", "10", "0", "20", "0", "30", "3", "11", "2", "21", "0", "31", "3", "12", "0", "22",
         "1", "32", "3", "13", "2", "23", "1", "33", "3"});
    add({"0", "HATCH", "8", "0", "10", "0", "20", "0", "30", "3", "2", "SOLID", "70", "1", "71", "0", "91", "1",
         "92", "2", "72", "0", "73", "1", "93", "3", "10", "0", "20", "0", "10", "2", "20", "0", "10", "0", "20", "1",
         "97", "0", "75", "0", "76", "1", "98", "0"});
    return s;
  };
  // The world point of (x, y, z) in the plane of the normal, by the
  // arbitrary axis rule.
  const auto world = [](const double u[3], double x, double y, double z) {
    double ax[3];
    if (std::fabs(u[0]) < 1.0 / 64 && std::fabs(u[1]) < 1.0 / 64) ax[0] = u[2], ax[1] = 0, ax[2] = -u[0];
    else ax[0] = -u[1], ax[1] = u[0], ax[2] = 0;
    const double la = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    for (double& v : ax) v /= la;
    const double ay[3] = {u[1] * ax[2] - u[2] * ax[1], u[2] * ax[0] - u[0] * ax[2], u[0] * ax[1] - u[1] * ax[0]};
    return std::vector<double>{x * ax[0] + y * ay[0] + z * u[0], x * ax[1] + y * ay[1] + z * u[1],
                               x * ax[2] + y * ay[2] + z * u[2]};
  };
  struct Case {
    const char* what;
    double n[3];
    double length;
  } cases[] = {
      {"along -y, twice", {0, -1, 0}, 2},
      {"near z, its x below 1/64 only when unit", {0.02, 0, 2}, 1},
      {"tilted, two and a half times", {0.36, -0.48, 0.8}, 2.5},
      {"tilted, a tenth", {0.36, -0.48, 0.8}, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double l = std::sqrt(c.n[0] * c.n[0] + c.n[1] * c.n[1] + c.n[2] * c.n[2]);
    const double unit[3] = {c.n[0] / l, c.n[1] / l, c.n[2] / l};
    const double scaled[3] = {unit[0] * c.length * l, unit[1] * c.length * l, unit[2] * c.length * l};
    reader_fakes = ReaderFakes{};
    const auto want = walk(drawing("", "", "", entities(unit)));
    const std::vector<double> want_points = reader_fakes.point_xyz;
    reader_fakes = ReaderFakes{};
    const auto got = walk(drawing("", "", "", entities(scaled)));
    ASSERT_EQ(codes(got), (std::vector<int32_t>{17, 18, ITYPE_CIRCLE, ITYPE_ARC, ITYPE_LWPOLYLINE, ITYPE_SOLID, ITYPE_HATCH, 119}));
    ASSERT_EQ(codes(want), codes(got));
    for (size_t i = 2; i + 1 < got.size(); ++i) {
      ASSERT_EQ(got[i].values.size(), want[i].values.size()) << "item " << i;
      for (size_t k = 0; k < got[i].values.size(); ++k)
        EXPECT_NEAR(got[i].values[k], want[i].values[k], 1e-9) << "item " << i << " value " << k;
    }
    ASSERT_EQ(reader_fakes.point_xyz.size(), want_points.size());
    for (size_t k = 0; k < want_points.size(); ++k) EXPECT_NEAR(reader_fakes.point_xyz[k], want_points[k], 1e-9) << k;
    const std::vector<double> centre = world(unit, 1, 2, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[2].values[size_t(k)], centre[size_t(k)], 1e-9) << "circle centre " << k;
  }
  // The hand-worked case: normal (0, -2, 0), x axis (1, 0, 0), y axis
  // (0, 0, 1): the circle's (1, 2, 3) is the world's (1, -3, 2).
  const double down_y[3] = {0, -2, 0};
  const auto items = walk(drawing("", "", "", entities(down_y)));
  ASSERT_GT(items.size(), 2u);
  EXPECT_NEAR(items[2].values[0], 1, 1e-12);
  EXPECT_NEAR(items[2].values[1], -3, 1e-12);
  EXPECT_NEAR(items[2].values[2], 2, 1e-12);
}

// An ellipse with no minor axis (ratio 0, or one below the ten-thousandth a
// circle record keeps) is read as a line along its major axis over its
// range, where ezdxf draws it: every point ezdxf computes on the ellipse at
// parameters across the range lies on the line, and the line's ends are the
// farthest of them. Before, it was read as a circle arc (its ratio word 0).
TEST_F(EntityWalk, AnEllipseWithoutAMinorAxisReadsAsTheLineEzdxfDraws) {
  struct Case {
    const char *what, *mx, *my, *ratio, *p0, *p1;
  };
  const Case cases[] = {
      {"whole", "2", "0", "0", "0", "6.283185307179586"},
      {"across no axis end", "2", "1", "0", "0.5", "2.0"},
      {"across the far end", "2", "1", "0", "2.5", "4.0"},
      {"across the near end, end before start", "0", "3", "0", "5.5", "0.5"},
      {"ratio below a ten-thousandth, negative", "-1", "2", "-0.00004", "1.0", "1.2"},
  };
  const std::string script = R"(
import sys, math
try:
    import ezdxf
except ImportError:
    print("MISSING python3-ezdxf")
    sys.exit(3)
mx, my, ratio, p0, p1 = (float(v) for v in sys.argv[1:6])
doc = ezdxf.new()
e = doc.modelspace().add_ellipse((1, 1, 0), (mx, my, 0), ratio, p0, p1)
tool = e.construction_tool()
end = p1 if p1 > p0 else p1 + 2 * math.pi
for v in tool.vertices([p0 + (end - p0) * i / 2000 for i in range(2001)]):
    print(repr(v.x), repr(v.y))
)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto items = walk(drawing("", "", "",
                                    dxf_text({"0", "ELLIPSE", "8", "0", "10", "1", "20", "1", "30", "0", "11", c.mx,
                                              "21", c.my, "31", "0", "40", c.ratio, "41", c.p0, "42", c.p1})));
    ASSERT_EQ(codes(items), (std::vector<int32_t>{17, 18, ITYPE_LINE, 119}));
    const std::vector<double>& v = items[2].values;
    ASSERT_GE(v.size(), 6u);
    const dwgkit::ProcessResult r =
        dwgkit::run_process({"/usr/bin/python3", "-c", script, c.mx, c.my, c.ratio, c.p0, c.p1}, 120);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // Along the line from its start: the offset of each ezdxf point from
    // the line, and how far along it lies.
    const double dx = v[3] - v[0], dy = v[4] - v[1], length = std::hypot(dx, dy);
    ASSERT_GT(length, 0.0);
    std::istringstream points(r.output);
    double least = 1e300, largest = -1e300;
    int count = 0;
    for (double x = 0, y = 0; points >> x >> y; ++count) {
      const double along = ((x - v[0]) * dx + (y - v[1]) * dy) / length;
      const double off = std::fabs((x - v[0]) * dy - (y - v[1]) * dx) / length;
      EXPECT_LT(off, 1e-4) << "an ezdxf point off the line: " << x << " " << y;
      least = std::min(least, along);
      largest = std::max(largest, along);
    }
    EXPECT_EQ(count, 2001);
    EXPECT_NEAR(least, 0.0, 1e-5) << "the line starts at the farthest point one way";
    EXPECT_NEAR(largest, length, 1e-5) << "and ends at the farthest the other way";
  }
}

TEST_F(EntityWalk, OleFrameBuiltAsClosedRectangle) {
  const std::string entities =
      dxf_text({"0", "OLE2FRAME", "8", "0", "70", "2", "10", "0", "20", "10", "30", "0", "11", "20", "21", "0", "31",
                "0"});
  EXPECT_EQ(codes(walk(drawing("", "", "", entities))), (std::vector<int32_t>{17, 18, 119}));
  EXPECT_NE(std::find(reader_fakes.log.begin(), reader_fakes.log.end(),
                      "DXFIN_LWPOLYLINE 6 0 (0,10) (0,0) (20,0) (20,10) (0,10)"),
            reader_fakes.log.end());
}

TEST_F(EntityWalk, LongLineTypesDroppedOnShortCurves) {
  const std::string tables =
      dxf_text({"0", "TABLE", "2", "LTYPE", "70", "2", "0", "LTYPE", "2", "SEVEN", "70", "0", "3", "", "72", "65",
                "73", "2", "40", "7", "49", "5", "49", "-2", "0", "LTYPE", "2", "SIXTHREE", "70", "0", "3", "", "72",
                "65", "73", "2", "40", "6.3", "49", "5", "49", "-1.3", "0", "ENDTAB"});
  walk(drawing("", tables, "", ""));
  int32_t seven = linetype_index_by_name("SEVEN"), six = linetype_index_by_name("SIXTHREE");
  ASSERT_GE(seven, 18);
  ASSERT_GE(six, 18);
  reader_ltscale = 1.0;
  int32_t t = seven;
  check_linetype_fits(1.0 * 6.314601233715483, t);  // a circle of radius 1
  EXPECT_EQ(t, 0);
  t = six;
  check_linetype_fits(1.0 * 6.314601233715483, t);
  EXPECT_EQ(t, six);
  t = 3;  // built-in line types always stay
  check_linetype_fits(0.001, t);
  EXPECT_EQ(t, 3);
}

TEST_F(EntityWalk, TextItemStagedThroughTheSetters) {
  ASSERT_EQ(init(), 0);
  clear_staged_text();
  set_staged_text_points(10, 20, 0, 0, 0, 0);
  set_staged_text_size(3, 0);
  set_staged_text_justify(0, 1);
  staged_entity.ocs_angles[0] = 90;
  double point[3], angles[3], tan_oblique, height, width;
  int32_t justify, layer, ltype, weight, pen, status, flags, p1, p2;
  dxfin_get_text(point, justify, angles, tan_oblique, height, width, layer, ltype, weight, pen, status, flags, p1,
                 p2);
  EXPECT_EQ(justify, 0);
  EXPECT_NEAR(point[0], 9, 1e-12);  // bottom: a third of the height up, which is -x at 90 degrees
  EXPECT_NEAR(point[1], 20, 1e-12);
  EXPECT_EQ(width, 1.0);
  // Aligned text: both points become engine points.
  set_staged_text_justify(3, 0);
  dxfin_get_text(point, justify, angles, tan_oblique, height, width, layer, ltype, weight, pen, status, flags, p1,
                 p2);
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(p1, 1);
  EXPECT_EQ(p2, 2);
  // An empty text: nothing, or one blank when the entity carries extended data.
  EXPECT_EQ(set_staged_text_string(""), 1);
  int32_t length = -1, marks = 0;
  dxfin_get_text_string(length, marks);
  EXPECT_EQ(length, 0);
  staged_entity.xdata_flags = 1;
  length = -1;
  dxfin_get_text_string(length, marks);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(get_cstring(1), " ");
  set_staged_text_string("%%uA\\U+00B0");
  length = 0;
  dxfin_get_text_string(length, marks);
  EXPECT_EQ(length, 11);
  EXPECT_EQ(marks, 3);
}

}  // namespace

namespace {

TEST_F(EntityWalk, PurgedAndUnendedBlocks) {
  const std::string tables =
      dxf_text({"0", "TABLE", "2", "BLOCK_RECORD", "70", "2", "0", "BLOCK_RECORD", "5", "1F", "2", "ghost", "0",
                "BLOCK_RECORD", "5", "20", "2", "door", "0", "ENDTAB"});
  const std::string door =
      dxf_text({"0", "BLOCK", "8", "0", "2", "door", "70", "0", "10", "0", "20", "0", "30", "0", "3", "door"}) +
      line("5", "5", "6", "7");
  const std::vector<int32_t> expected{17, 3, 18, 17, 18, 3, 119};
  // The block without a BLOCK entity gives nothing and still counts as done.
  EXPECT_EQ(codes(walk(drawing("", tables, door + dxf_text({"0", "ENDBLK", "8", "0"}), line("0", "0", "1", "0")))),
            expected);
  // A block whose list ends without ENDBLK is closed all the same.
  EXPECT_EQ(codes(walk(drawing("", "", door, line("0", "0", "1", "0")))), expected);
}

// Model space is given back to the kit behind the walk: the entities read
// are gone from the drawing, but an entity that another record points at
// by handle (here through extended data) stays whole with its vertices, and
// the walk stages every entity as before. Read in draw order, the list is
// read out of turn and nothing is given back.
TEST_F(EntityWalk, ModelSpaceIsGivenBackBehindTheWalkButWhatIsPointedAtStays) {
  const auto with_handle = [](const char* h, const char* x) {
    return line(x, "0", x, "1", dxf_text({"5", h}).c_str());
  };
  const std::string polyline =
      dxf_text({"0", "POLYLINE", "5", "20", "8", "0", "66", "1", "10", "0", "20", "0", "30", "0", "0", "VERTEX", "5",
                "21", "8", "0", "10", "1", "20", "2", "30", "0", "0", "VERTEX", "5", "22", "8", "0", "10", "3", "20",
                "4", "30", "0", "0", "SEQEND", "5", "23", "8", "0"});
  const std::string pointing = line("7", "0", "7", "1", dxf_text({"5", "40", "1001", "APP", "1005", "20"}).c_str());
  const std::string header = dxf_text({"9", "$USERI2", "70", "77"});
  const std::string tables =
      dxf_text({"0", "TABLE", "2", "APPID", "70", "1", "0", "APPID", "2", "D_O", "70", "0", "0", "ENDTAB"});
  const std::string text = drawing(header, tables, "",
                                   with_handle("10", "1") + polyline + with_handle("30", "5") + pointing +
                                       with_handle("50", "9"));
  for (int32_t draw_order : {0, 1}) {
    SCOPED_TRACE(draw_order);
    const auto items = walk(text, draw_order);
    std::vector<double> xs;
    for (const WalkedItem& w : items)
      if (w.item == ITYPE_LINE) xs.push_back(w.values[0]);
    EXPECT_EQ(xs, (std::vector<double>{1, 5, 7, 9}));
    const dwgkit::Drawing* d = reader_drawing();
    ASSERT_NE(d, nullptr);
    // The line before the last and those before it are given back (none in
    // draw order); the polyline pointed at stays with its vertices.
    for (dwgkit::Handle h : {0x10, 0x30, 0x40}) EXPECT_EQ(d->find(h) == nullptr, draw_order == 0) << h;
    ASSERT_NE(d->find(0x50), nullptr);
    const dwgkit::Record* p = d->find(0x20);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, dwgkit::Kind::Polyline);
    for (dwgkit::Handle h : {0x21, 0x22, 0x23}) ASSERT_NE(d->find(h), nullptr) << h;
    EXPECT_DOUBLE_EQ(d->find(0x22)->point(10).y, 4);
    EXPECT_EQ(d->records.any_released(), draw_order == 0);
  }
}

// An entity whose layer is not in the drawing lands on the current layer
// (CLAYER), or on "0" when the drawing names none.
TEST_F(EntityWalk, EntityOnAMissingLayer) {
  for (const char* clayer : {"Walls", ""}) {
    SCOPED_TRACE(clayer);
    const std::string header = *clayer != '\0' ? dxf_text({"9", "$CLAYER", "8", clayer}) : "";
    const std::string path = tmp_.write("missing.dxf", drawing(header, "", "", line("0", "0", "1", "0")));
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(open(path), 0);
    ASSERT_EQ(read_header_and_tables(), 0);
    for (dwgkit::Record& r : kit_session.drawing->records)
      if (r.kind == dwgkit::Kind::Line) r.entity.layer = 0xDEAD;
    const auto items = walk_entities();
    ASSERT_EQ(codes(items), (std::vector<int32_t>{17, 18, 3, 119}));
    EXPECT_EQ(current_props.layer_name, *clayer != '\0' ? clayer : "0");
    EXPECT_EQ(reader_layers()[size_t(current_props.layer_index)].name, current_props.layer_name);
  }
}

// Entity after entity names its layer by handle; the layer last looked up is
// remembered. Each entity still gets the layer its own handle names: on the
// mark-up layer its colour 199 becomes mark-up pen 256 (every entity there,
// not only the first), and a second drawing whose handles name other layers
// gets its own layers.
TEST_F(EntityWalk, EachEntityTakesTheLayerItsHandleNames) {
  auto layer = [](const char* handle, const char* name) {
    return dxf_text({"0", "LAYER", "5", handle, "2", name, "70", "0", "62", "7", "6", "CONTINUOUS"});
  };
  auto on = [](const char* name) {
    return dxf_text({"0", "LINE", "8", name, "62", "199", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0",
                     "31", "0"});
  };
  auto table = [&](const char* first, const char* second) {
    return dxf_text({"0", "TABLE", "2", "LAYER", "70", "2"}) + layer("10", first) + layer("11", second) +
           dxf_text({"0", "ENDTAB"});
  };
  struct Case {
    const char* at10;
    const char* at11;
    std::vector<const char*> lines;
  };
  for (const Case& c : {Case{"ALPHA", "_MARKUP", {"ALPHA", "_MARKUP", "_MARKUP", "ALPHA", "ALPHA", "_MARKUP"}},
                        Case{"_MARKUP", "BETA", {"_MARKUP", "_MARKUP", "BETA", "_MARKUP"}}}) {
    std::string entities;
    for (const char* name : c.lines) entities += on(name);
    const std::string path = tmp_.write("layers.dxf", drawing("", table(c.at10, c.at11), "", entities));
    ASSERT_EQ(init(), 0);
    pen_map[199].pen = 41;
    pen_map[256].pen = 42;
    ASSERT_EQ(open(path), 0);
    ASSERT_EQ(read_header_and_tables(), 0);
    for (size_t i = 0; i < reader_layers().size(); ++i) reader_layers()[i].engine_layer = int32_t(100 + i);
    std::vector<std::string> names;
    std::vector<int32_t> pens, expected_pens;
    for (const WalkedItem& w : walk_entities()) {
      if (w.item != ITYPE_LINE) continue;
      pens.push_back(w.pen);
      for (const ReaderLayer& l : reader_layers())
        if (l.engine_layer == w.layer) names.push_back(l.name);
    }
    std::vector<std::string> expected_names;
    for (const char* name : c.lines) {
      expected_names.push_back(name);
      expected_pens.push_back(std::string(name) == "_MARKUP" ? 42 : 41);
    }
    EXPECT_EQ(names, expected_names);
    EXPECT_EQ(pens, expected_pens);
  }
}

}  // namespace
