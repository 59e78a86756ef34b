#include "import/extra_data.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "database/attributes.h"
#include "database/testing/fresh_text_store.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/record_stores.h"
#include "database/store_accessors.h"
#include "dwgread/attributes.h"
#include "dwgread/entity_walk.h"
#include "dwgread/testing/dxf_groups.h"
#include "dwgread/testing/walk_driver.h"
#include "files/upcalls.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/import_steps.h"
#include "import/testing/attribute_values.h"
#include "import/testing/read_fixture.h"
#include "runtime/trace.h"

namespace {

using Attributes = std::map<std::string, std::string>;

// A drawing that registers the viewer's and the hyperlink's applications.
std::string drawing(const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                 {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"}, {70, "2"}, {0, "APPID"}, {2, "VISTRANE"}, {70, "0"},
                 {0, "APPID"}, {2, "PE_URL"}, {70, "0"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"},
                 {2, "ENTITIES"}}) +
         entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

std::string line(double x, const std::string& xdata) {
  const std::string xs = std::to_string(x);
  return groups({{0, "LINE"}, {8, "0"}, {10, xs}, {20, "0"}, {30, "0"}, {11, xs}, {21, "5"}, {31, "0"}}) + xdata;
}

std::string point(double x, const std::string& xdata) {
  return groups({{0, "POINT"}, {8, "0"}, {10, std::to_string(x)}, {20, "7"}, {30, "0"}}) + xdata;
}

// Extended data of the viewer: "key=value" strings.
std::string viewer(std::initializer_list<std::string> pairs) {
  std::string out = groups({{1001, "VISTRANE"}});
  for (const std::string& p : pairs) out += groups({{1000, p}});
  return out;
}

std::string hyperlink(const std::string& address, const std::string& title) {
  return groups({{1001, "PE_URL"}, {1000, address}, {1002, "{"}, {1000, title}, {1002, "}"}});
}

int32_t extra_lines() { return XJCONT.highest[kLine - 1]; }
int32_t extra_points() { return XJCONT.highest[kPoint - 1]; }

// The entity code at position i of the hyperlink entity list.
int32_t hyperlink_entry_code(int32_t i) { return checked_ilist_get(store_word::kHyperList1, i, 120000000); }

class ExtraData : public ImportReadTest {
 protected:
  void TearDown() override {
    ImportReadTest::TearDown();
    free_text_store();
  }
  void SetUp() override {
    ImportReadTest::SetUp();
    extra_data_state = ExtraDataState{};
    start_fresh_text_store();
  }
  // Opens the drawing as the reader does and walks it up to its first line,
  // whose extended data is then staged for READ_XDATA.
  void stage_first_line(const std::string& entities) {
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(open(tmp_.write("staged.dxf", drawing(entities))), 0);
    ASSERT_EQ(read_header_and_tables(), 0);
    int32_t status = 0, item = 0, slot = 0, error = 0;
    next_block_definition(status);
    for (int guard = 0; guard < 100 && item != ITYPE_LINE; ++guard) dxfin_next_item(item, slot, error);
    ASSERT_EQ(item, ITYPE_LINE);
    DXF.attrib_ngas = 1;
  }
  // READ_XDATA for the staged line as the builder of an entity of the kind
  // calls it; the flags value it gives back.
  static int32_t read_xdata(int32_t kind, int32_t n, int32_t& hyperlink) {
    int32_t flags = 1, ierr = -1, value = -1;
    READ_XDATA(flags, kind, n, ierr, value, hyperlink);
    EXPECT_EQ(ierr, 0);
    return value;
  }
};

TEST_F(ExtraData, ViewerKeysBecomeAttributesOfTheLineOrPointTheyCameWith) {
  // 1004 "count=12" is an integer item of the viewer's data.
  const std::string integer = groups({{1004, "636F756E743D3132"}});
  ASSERT_EQ(read_text("keys.dxf", drawing(line(0, viewer({"OWNER=Smith", "NOTE="}) + integer) +
                                          point(9, viewer({"OWNER=Jones"})) + line(3, ""))),
            0);
  ASSERT_EQ(extra_lines(), 2);
  EXPECT_EQ(attributes_of(kLine, 1), (Attributes{{"OWNER", "Smith"}, {"NOTE", " "}, {"count", "#12"}}));
  EXPECT_EQ(attributes_of(kLine, 2), Attributes{});
  const int32_t p = 5;  // the line's two points, the point, the last line's two
  ASSERT_EQ(extra_points(), p);
  EXPECT_EQ(attributes_of(kPoint, 3), (Attributes{{"OWNER", "Jones"}}));
  EXPECT_EQ(XJLPTX.name_count, 3);
}

TEST_F(ExtraData, HyperlinkedPointsAndLinesAreListedByTheirCodes) {
  ASSERT_EQ(read_text("links.dxf", drawing(point(1, hyperlink("http://a.example", "A")) +
                                           line(4, hyperlink("http://b.example", "B")))),
            0);
  ASSERT_EQ(hyperlink_count(), 2);
  int32_t i = 0, kind = 0, n = 0;
  GET_HYPER_ENT(i, kind, n);
  EXPECT_EQ(kind, kPoint);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(hyperlink_entry_code(0), 120000000 + 1);
  i = 1;
  GET_HYPER_ENT(i, kind, n);
  EXPECT_EQ(kind, kLine);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(hyperlink_entry_code(1), 1);
  EXPECT_EQ(attributes_of(kPoint, 1), (Attributes{{"PE_URL", "http://a.example"}, {"URL_TITLE", "A"}}));
}

// The page key is the first key named "V_PAGE..." that the read meets; a
// later key of that beginning is an ordinary key, while the same name (in
// any case) is the page key again.
TEST_F(ExtraData, OnlyTheFirstPageKeyIsThePageKey) {
  ASSERT_EQ(read_text("pages.dxf", drawing(line(0, viewer({"V_PAGE=3"})) + line(1, viewer({"V_PAGE2=7"})) +
                                           line(2, viewer({"v_page=5", "OTHER=x"})))),
            0);
  ASSERT_EQ(extra_lines(), 3);
  const int32_t page_key = key_named("V_PAGE");
  ASSERT_NE(page_key, 0);
  EXPECT_EQ(extra_data_state.page_key, page_key);
  EXPECT_EQ(attributes_of(kLine, 1), (Attributes{{"V_PAGE", "#3"}}));
  EXPECT_EQ(attributes_of(kLine, 2), (Attributes{{"V_PAGE2", "7"}}));
  EXPECT_EQ(attributes_of(kLine, 3), (Attributes{{"V_PAGE", "#5"}, {"OTHER", "x"}}));
}

// A page number that is no number is dropped with a trace line; it does
// not end the read, and the items after it are still attached.
TEST_F(ExtraData, APageValueThatIsNoNumberIsDroppedAndTheReadGoesOn) {
  ctrace_capture_begin();
  const int32_t error =
      read_text("bad.dxf", drawing(line(0, viewer({"V_PAGE=2"})) + line(1, viewer({"V_PAGE=two", "A=1"})) +
                                   line(2, viewer({"V_PAGE=x"}))));
  const std::string trace = ctrace_capture_take();
  ctrace_capture_end();
  EXPECT_EQ(error, 0);
  ASSERT_EQ(extra_lines(), 3);
  EXPECT_EQ(attributes_of(kLine, 2), (Attributes{{"A", "1"}}));
  EXPECT_EQ(attributes_of(kLine, 3), Attributes{});
  EXPECT_NE(trace.find("V_PAGE is no number"), std::string::npos) << trace;
  EXPECT_TRUE(read_boxes().empty());
}

// The name table holds 1024 keys: a further key is refused, its value
// dropped with a trace line, and the keys before it are kept.
TEST_F(ExtraData, KeysPastTheNameTableAreRefused) {
  std::string xdata = groups({{1001, "VISTRANE"}});
  for (int k = 1; k <= kNgaNameCount + 2; ++k) xdata += groups({{1000, "K" + std::to_string(k) + "=v" + std::to_string(k)}});
  ctrace_capture_begin();
  ASSERT_EQ(read_text("many.dxf", drawing(line(0, xdata))), 0);
  const std::string trace = ctrace_capture_take();
  ctrace_capture_end();
  EXPECT_EQ(XJLPTX.name_count, kNgaNameCount);
  EXPECT_EQ(XJNGNM.name(kNgaNameCount).str(), "K1024");
  int32_t kind = kLine, n = 1, key = kNgaNameCount, len = 0;
  FixedText<256> value;
  GETNGA(kind, n, key, value, len);
  EXPECT_EQ(std::string(value.view().substr(0, size_t(len))), "v1024");
  EXPECT_NE(trace.find("attribute key 1025 (K1025)"), std::string::npos) << trace;
  EXPECT_NE(trace.find("attribute key 1026 (K1026)"), std::string::npos) << trace;
}

// The drawing may add a name of its own during the read (the thick-line
// tag of a wide polyline's planes); a name the reader numbers later then
// keeps its own key, and neither name is lost.
TEST_F(ExtraData, NamesTheDrawingAddsDuringTheReadKeepTheirKeys) {
  const std::string wide = groups({{0, "LWPOLYLINE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbPolyline"},
                                   {90, "2"}, {70, "0"}, {43, "2"}, {10, "0"}, {20, "20"}, {10, "10"}, {20, "20"}});
  ASSERT_EQ(read_text("thick.dxf", drawing(wide + line(50, viewer({"OWNER=Smith"})))), 0);
  const int32_t thick = key_named("VW_TL"), owner = key_named("OWNER");
  ASSERT_NE(thick, 0);
  ASSERT_NE(owner, 0);
  EXPECT_NE(thick, owner);
  EXPECT_EQ(attributes_of(kPlane, 1), (Attributes{{"VW_TL", "1"}}));
  EXPECT_EQ(attributes_of(kLine, extra_lines()), (Attributes{{"OWNER", "Smith"}}));
}

// The keys that steer the builders: on a plane the wipe-out mark and the
// hatch scale, on a symbol the flags value; none of them is attached there,
// while on other kinds they are ordinary keys.
TEST_F(ExtraData, WipeoutHatchScaleAndFlagsSteerTheBuildersOfTheirKinds) {
  struct Case {
    std::string wipeout, scale;
    int32_t kind, mark;
    double hatch_scale;
    int32_t set, flags;
  } cases[] = {
      {"2", "2.5", kPlane, 2, 2.5, 1, 0},
      {"1", "", kPlane, 1, 1.0, 1, 0},
      {"yes", "big", kPlane, 1, 1.0, 1, 0},
      {"2", "2.5", kSymbol, 0, 1.0, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    stage_first_line(line(0, viewer({"WIPEOUT=" + c.wipeout, "M_HATSCA=" + c.scale, "FLAGS=12", "NOTE=n"})));
    int32_t hyperlink = -1;
    EXPECT_EQ(read_xdata(c.kind, 1, hyperlink), c.flags);
    EXPECT_EQ(hyperlink, 0);
    EXPECT_EQ(xdata_plane_marks.wipeout, c.mark);
    EXPECT_EQ(xdata_plane_marks.hatch_scale_set, c.set);
    EXPECT_DOUBLE_EQ(xdata_plane_marks.hatch_scale, c.hatch_scale);
    const Attributes got = attributes_of(c.kind, 1);
    EXPECT_EQ(got.count("NOTE"), 1u);
    EXPECT_EQ(got.count("FLAGS"), c.kind == kPlane ? 1u : 0u);
    EXPECT_EQ(got.count("WIPEOUT"), c.kind == kPlane ? 0u : 1u);
    int32_t kind = c.kind, n = 1;
    DELETE_NGAS(kind, n);
    end_kit_session();
    free_attribute_tags();
  }
}

// "FILL=" on a plane keeps a polygon fill of 2 to 49 for its builder; any
// other value is dropped; on another kind it is an ordinary key.
TEST_F(ExtraData, AFillValueSteersThePlaneBuilder) {
  struct Case {
    std::string value;
    int32_t kind, fill;
    size_t attached;
  } cases[] = {
      {"13", kPlane, 13, 0}, {"49", kPlane, 49, 0}, {"1", kPlane, 0, 0},
      {"50", kPlane, 0, 0},  {"abc", kPlane, 0, 0}, {"13", kLine, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + " " + std::to_string(c.kind));
    stage_first_line(line(0, viewer({"FILL=" + c.value, "NOTE=n"})));
    int32_t hyperlink = -1;
    read_xdata(c.kind, 1, hyperlink);
    EXPECT_EQ(xdata_plane_marks.fill, c.fill);
    const Attributes got = attributes_of(c.kind, 1);
    EXPECT_EQ(got.count("NOTE"), 1u);
    EXPECT_EQ(got.count("FILL"), c.attached);
    int32_t kind = c.kind, n = 1;
    DELETE_NGAS(kind, n);
    end_kit_session();
    free_attribute_tags();
  }
}

// Nothing is read without the flags bit or without attributes made from
// extended data; inside a model-space block definition the values are not
// attached, inside a paper-space block they are.
TEST_F(ExtraData, ExtendedDataIsAttachedOnlyWhereItIsKept) {
  struct Case {
    int32_t flags, ngas, in_block, paper_space_block;
    bool attached;
  } cases[] = {
      {1, 1, 0, 0, true}, {0, 1, 0, 0, false}, {1, 0, 0, 0, false}, {1, 1, 1, 0, false}, {1, 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << c.ngas << c.in_block << c.paper_space_block);
    stage_first_line(line(0, viewer({"OWNER=Smith"})));
    DXF.attrib_ngas = c.ngas;
    DXF.in_block = c.in_block;
    DXFDEFS.paper_space = c.paper_space_block;
    int32_t flags = c.flags, kind = kLine, n = 1, ierr = -1, value = -1, hyperlink = -1;
    READ_XDATA(flags, kind, n, ierr, value, hyperlink);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(attributes_of(kLine, 1), (c.attached ? Attributes{{"OWNER", "Smith"}} : Attributes{}));
    DELETE_NGAS(kind, n);
    DXF.in_block = DXFDEFS.paper_space = 0;
    end_kit_session();
    free_attribute_tags();
  }
}

std::string polyline(const std::string& xdata) {
  std::string out = groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "0"}}) + xdata;
  for (const char* x : {"0", "10", "20"})
    out += groups({{0, "VERTEX"}, {8, "0"}, {10, x}, {20, x == std::string("10") ? "5" : "0"}, {30, "0"}});
  return out + groups({{0, "SEQEND"}, {8, "0"}});
}

// A polyline's extended data is read ahead onto a hidden point and copied
// onto the curve once it exists, numbers as numbers; a hyperlink lists the
// curve. The hidden point is gone after the read.
TEST_F(ExtraData, APolylinesDataReachesItsCurveThroughTheHiddenPoint) {
  const std::string integer = groups({{1004, "636F756E743D3132"}});
  ASSERT_EQ(read_text("poly.dxf", drawing(polyline(viewer({"OWNER=Smith"}) + integer) +
                                          polyline(hyperlink("http://c.example", "C")) + polyline(""))),
            0);
  ASSERT_EQ(XJCONT.highest[kCurve - 1], 3);
  EXPECT_EQ(attributes_of(kCurve, 1), (Attributes{{"OWNER", "Smith"}, {"count", "#12"}}));
  EXPECT_EQ(attributes_of(kCurve, 2), (Attributes{{"PE_URL", "http://c.example"}, {"URL_TITLE", "C"}}));
  EXPECT_EQ(attributes_of(kCurve, 3), Attributes{});
  ASSERT_EQ(hyperlink_count(), 1);
  int32_t i = 0, kind = 0, n = 0;
  GET_HYPER_ENT(i, kind, n);
  EXPECT_EQ(kind, kCurve);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(DXF.nga_point, 0);
  for (int32_t p = 1; p <= extra_points(); ++p) {
    double xyz[3];
    GETXYZ(p, xyz);
    EXPECT_NE(xyz[0], -7779000.0) << "point " << p;
  }
}

// The links of a measurement are written as "name=value" texts; they are
// read back as numbers, on an entity read directly and on a polyline's curve
// alike, for the link repair after the read compares numbers. A value that
// is no number is dropped and the read goes on.
TEST_F(ExtraData, MeasurementLinksAreReadAsNumbers) {
  ctrace_capture_begin();
  const int32_t read = read_text(
      "measured.dxf",
      drawing(line(0, viewer({"M_AREA=5", "M_BOUNDARY=9", "M_LABEL=18", "NOTE=12"})) +
              polyline(viewer({"V_PAGE=1", "M_LENG=4", "M_LABEL=17"})) + line(1, viewer({"m_area=x", "A=1"}))));
  const std::string trace = ctrace_capture_take();
  ctrace_capture_end();
  ASSERT_EQ(read, 0);
  EXPECT_EQ(attributes_of(kLine, 1),
            (Attributes{{"M_AREA", "#5"}, {"M_BOUNDARY", "#9"}, {"M_LABEL", "#18"}, {"NOTE", "12"}}));
  EXPECT_EQ(attributes_of(kCurve, 1), (Attributes{{"V_PAGE", "#1"}, {"M_LENG", "#4"}, {"M_LABEL", "#17"}}));
  EXPECT_EQ(attributes_of(kLine, 2), (Attributes{{"A", "1"}}));
  EXPECT_NE(trace.find("is no number"), std::string::npos) << trace;
}

// The hidden point's number is only trusted while the point stands there: a
// block end drops what was added inside the block, and the number may then
// belong to a drawing point, which is neither read from nor deleted.
TEST_F(ExtraData, AHiddenPointNumberThatNoLongerHoldsItIsLeftAlone) {
  start_empty_database();
  double xyz[3] = {1, 2, 3};
  int32_t p = 0, ierr = 0;
  PTSINC(ierr, p);
  PUTXYZ(p, xyz);
  int32_t kind = kPoint, key = 1, value = 5;
  IPUTNGA(kind, p, key, value);
  DXF.nga_point = p;
  int32_t line = kLine, n = 1;
  ATTACH_STORED_NGAS(line, n, ierr);
  EXPECT_EQ(attributes_of(kLine, 1), Attributes{});
  DEL_DUMMY_NGA_PT();
  EXPECT_EQ(DXF.nga_point, 0);
  GETXYZ(p, xyz);
  EXPECT_EQ(xyz[0], 1.0);
  EXPECT_EQ(attributes_of(kPoint, p).size(), 1u);
}

// Inside a block definition the hidden point goes as soon as its attributes
// are copied: the block's file must not keep a point far outside the drawing.
TEST_F(ExtraData, InsideABlockTheHiddenPointGoesOnceCopied) {
  for (int32_t in_block : {0, 1}) {
    SCOPED_TRACE(in_block);
    start_empty_database();
    start_fresh_text_store();
    double xyz[3] = {-7779000.0, -1e19, 0};
    int32_t p = 0, ierr = 0;
    PTSINC(ierr, p);
    PUTXYZ(p, xyz);
    int32_t point = kPoint, key = 1, len = 5;
    FixedText<256> value("Smith");
    XJNGNM.name(key).assign("OWNER");
    XJLPTX.name_count = 1;
    PUTNGA(point, p, key, value, len);
    DXF.nga_point = p;
    DXF.in_block = in_block;
    int32_t line = kLine, n = 1;
    ATTACH_STORED_NGAS(line, n, ierr);
    EXPECT_EQ(attributes_of(kLine, 1), (Attributes{{"OWNER", "Smith"}}));
    GETXYZ(p, xyz);
    EXPECT_EQ(xyz[0] == -7779000.0, in_block == 0);
    EXPECT_EQ(DXF.nga_point, in_block == 0 ? p : 0);
    DXF = DxfBlock{};
  }
}

// While a drawing is merged into a document of several pages, each entity
// read from its entities section is tagged with the current page under the
// key "V_PAGE".
TEST_F(ExtraData, MergedEntitiesAreTaggedWithTheirPage) {
  struct Case {
    int32_t merge, pages, entities;
    bool tagged;
  } cases[] = {{1, 3, 1, true}, {0, 3, 1, false}, {1, 1, 1, false}, {1, 3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.merge << c.pages << c.entities);
    start_empty_database();
    start_fresh_text_store();
    free_attribute_tags();
    extra_data_state = ExtraDataState{};
    DXF.merge = c.merge;
    DXF.pages = c.pages;
    DXF.page = 2;
    DXF.entities_section = c.entities;
    int32_t kind = kLine, n = 4;
    APPEND_V_PAGE(kind, n);
    APPEND_V_PAGE(kind, n);
    EXPECT_EQ(attributes_of(kLine, 4), (c.tagged ? Attributes{{"V_PAGE", "#2"}} : Attributes{}));
    EXPECT_EQ(XJLPTX.name_count, c.tagged ? 1 : 0);
  }
  DXF = DxfBlock{};
}

// An entity whose extended data gave it one of the document's pages (its
// mark-ups exported and imported again) keeps that page; a page beyond the
// document's, or none, becomes the page shown.
TEST_F(ExtraData, AMergedEntityKeepsThePageOfTheDocumentItCarries) {
  struct Case {
    int32_t given;
    const char* page;
  } cases[] = {{1, "#1"}, {3, "#3"}, {5, "#2"}, {0, "#2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    start_empty_database();
    start_fresh_text_store();
    free_attribute_tags();
    extra_data_state = ExtraDataState{};
    DXF.merge = 1;
    DXF.pages = 3;
    DXF.page = 2;
    DXF.entities_section = 1;
    int32_t kind = kLine, n = 4;
    if (c.given != 0) {
      int32_t key = attribute_name_key("V_PAGE"), value = c.given;
      IPUTNGA(kind, n, key, value);
    }
    APPEND_V_PAGE(kind, n);
    EXPECT_EQ(attributes_of(kLine, 4), (Attributes{{"V_PAGE", c.page}}));
  }
  DXF = DxfBlock{};
}

}  // namespace
