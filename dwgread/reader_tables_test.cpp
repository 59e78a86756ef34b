/*
 * Feeds small DXF drawings, built as text in the tests or taken from the corpus, through the table
 * reader and checks what it keeps and what it passes to the engine. The usual path is init, which
 * reads the ini files, then open, then the header values, then the tables; a test that needs an
 * ini file therefore writes it before init runs. Results are checked in the reader's own lists and
 * marks, in the engine's line-type record, and in the fakes that log engine calls. Much of that
 * state is global and outlives one read, so several tests put it back or free it by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dwgkit/kit.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/text_fonts.h"
#include "text/line_types.h"

namespace {

// Header values of a small drawing: limits that equal the extents, ATTMODE 2,
// USERI1 = 77 and paper space shown (TILEMODE 0).
std::string header_section(const char* attmode, const char* useri1) {
  // Group codes and values alternate, so every value needs its code in front of it. LIMMIN x is
  // 0.00005 on purpose: it differs from the extents' 0 by less than 0.0001 and so must still count
  // as equal. No paper limits are given, which leaves their defaults to be tested.
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$EXTMIN", "10", "0",
                   "20", "0", "30", "0", "9", "$EXTMAX", "10", "100", "20", "50", "30", "0", "9", "$LIMMIN",
                   "10", "0.00005", "20", "0", "9", "$LIMMAX", "10", "100", "20", "50", "9", "$LTSCALE", "40",
                   "2", "9", "$ATTMODE", "70", attmode, "9", "$USERI1", "70", useri1, "9", "$TILEMODE", "70",
                   "0", "9", "$CLAYER", "8", "Walls", "9", "$UCSORG", "10", "1", "20", "2", "30", "3", "0",
                   "ENDSEC"});
}

// The caller's tables go in before the closing ENDSEC, so they are still part of the TABLES
// section. They must be complete, from TABLE to ENDTAB, or be an empty string.
std::string tables_section(const std::string& extra_tables) {
  // The spellings matter: the line type is "Dashed" while the layer Walls asks for "DASHED", and
  // layer "0" stands second, so both matching by upper case and moving "0" to the front are
  // exercised.
  return dxf_text({"0", "SECTION", "2", "TABLES",
                   // Line types: a dash and a gap; a dotted one starting with a gap.
                   "0", "TABLE", "2", "LTYPE", "70", "3", "0", "LTYPE", "2", "CONTINUOUS", "70", "0", "3",
                   "Solid", "72", "65", "73", "0", "40", "0.0", "0", "LTYPE", "2", "Dashed", "70", "0", "3",
                   "_ _", "72", "65", "73", "2", "40", "0.75", "49", "0.5", "49", "-0.25", "0", "LTYPE", "2",
                   "GAPPY", "70", "0", "3", ". .", "72", "65", "73", "2", "40", "0.5", "49", "-0.25", "49",
                   "0.0", "0", "LTYPE", "2", "NOTHING", "70", "0", "3", "", "72", "65", "73", "2", "40", "0",
                   "49", "0", "49", "0", "0", "ENDTAB",
                   // Layers: "0", one off with colour -5, one frozen, one ordinary "_PAPER_SPACE".
                   "0", "TABLE", "2", "LAYER", "70", "4", "0", "LAYER", "2", "Walls", "70", "0", "62", "-5",
                   "6", "DASHED", "0", "LAYER", "2", "0", "70", "0", "62", "7", "6", "CONTINUOUS", "0",
                   "LAYER", "2", "Frozen", "70", "1", "62", "305", "6", "Unknown", "0", "LAYER", "2",
                   "_PAPER_SPACE", "70", "0", "62", "12", "6", "CONTINUOUS", "0", "ENDTAB",
                   // Views: a plan view and one looking along (1, 1, 1).
                   "0", "TABLE", "2", "VIEW", "70", "2", "0", "VIEW", "2", "PLAN", "70", "0", "40", "10", "10",
                   "5", "20", "6", "41", "20", "11", "0", "21", "0", "31", "1", "12", "1", "22", "1", "32", "0",
                   "0", "VIEW", "2", "ISO", "70", "0", "40", "10", "10", "5", "20", "6", "41", "20", "11", "1",
                   "21", "1", "31", "1", "0", "ENDTAB",
                   // The active viewport.
                   "0", "TABLE", "2", "VPORT", "70", "1", "0", "VPORT", "2", "*Active", "70", "0", "10", "0",
                   "20", "0", "11", "1", "21", "1", "12", "50", "22", "25", "16", "0.0000001", "26", "0", "36",
                   "1", "17", "5", "27", "5", "37", "0", "40", "60", "41", "1.5", "0", "ENDTAB"}) +
         extra_tables + dxf_text({"0", "ENDSEC"});
}

// The header comes first and an empty ENTITIES section follows the tables, which makes a whole
// drawing with nothing in it to import.
std::string tables_drawing(const std::string& header, const std::string& tables) {
  return header + tables + dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"});
}

// Adds to the common reader fixture a fresh engine line-type table and variables for all the
// header values, so that a test can read a drawing in one call and then look at either.
class ReaderTables : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    // New line types are added to the engine's table, so it is set up before each test; indexes
    // can then be compared with kBuiltinLineTypes.
    INIT_LTYPES(ierr);
  }
  // Opens the drawing and reads its header values and tables.
  void read(const std::string& text) {
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test's own
    // checks still run and may fail as a consequence. The first failure reported is the one to
    // look at.
    const std::string path = tmp_.write("drawing.dxf", text);
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(open(path), 0) << trace_.take();
    read_header();
    // Starting from 9 proves that read_tables itself wrote the 0.
    int32_t a = 0, status = 9;
    read_tables(a, status);
    ASSERT_EQ(status, 0);
  }
  // Kept apart from read() so that tests which open a drawing in their own way can still fill the
  // same variables. It needs an open drawing.
  void read_header() {
    read_header_vars(extmin, extmax, limits, plimits, ltscale, ucs_angle, ucsydir, attmode, limits_valid,
                     plimits_valid, version, psltscale, lunits, luprec, fillmode, dimlfac, status);
  }
  // The values of 9 are ones the reader is not expected to give, so a 0 or 1 found later must have
  // been written by the read. The arrays have no starting value and mean nothing before
  // read_header.
  double extmin[3], extmax[3], limits[4], plimits[4], ltscale = 0, ucs_angle = 9, ucsydir[3], dimlfac = 0;
  int32_t attmode = 0, limits_valid = 9, plimits_valid = 9, version = 0, psltscale = 0, lunits = 0, luprec = 0,
          fillmode = 0, status = 9;
};

TEST_F(ReaderTables, HeaderValues) {
  read(tables_drawing(header_section("2", "77"), tables_section("")));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(extmax[0], 100);
  EXPECT_EQ(limits_valid, 0);   // limits equal the extents within 0.0001
  EXPECT_EQ(plimits_valid, 1);  // paper limits 0, 0, 12, 9 by default
  EXPECT_EQ(plimits[2], 12);
  EXPECT_EQ(ltscale, 2);
  EXPECT_EQ(version, 7);
  EXPECT_EQ(attmode, 2);
  EXPECT_EQ(dxfin_settings.create_text_from_attribs, 2);  // ATTMODE & 3 whatever the ini said
  EXPECT_EQ(ucs_angle, 0);
  // TILEMODE 0 in the header means paper space is shown, and the engine is told so.
  EXPECT_EQ(reader_fakes.pspace_status, 1);
  double ucsorg[3];
  get_header_point(ucsorg);
  EXPECT_EQ(ucsorg[2], 3);
  // USERI1 = 77 without a registered "BRANNIX" is not from the converter.
  EXPECT_EQ(drawing_marks.converter_origin, 0);
  // LTSCALE is both returned to the caller and handed to the engine.
  EXPECT_EQ(reader_fakes.linetype_scale, 2);
}

// USERI1 is 0 here, so the registered name alone sets the mark. It is registered in lower case,
// which shows that case does not count. "D_O" is not registered, and its handle stays 0.
TEST_F(ReaderTables, ConverterMarkComesFromTheRegisteredName) {
  const std::string appids = dxf_text({"0", "TABLE", "2", "APPID", "70", "2", "0", "APPID", "2", "ACAD", "70", "0",
                                       "0", "APPID", "2", "brannix", "70", "0", "0", "ENDTAB"});
  read(tables_drawing(header_section("1", "0"), tables_section(appids)));
  EXPECT_EQ(drawing_marks.converter_origin, 1);
  EXPECT_NE(app_names.brannix, 0u);
  EXPECT_NE(app_names.acad, 0u);
  EXPECT_EQ(app_names.draw_order, 0u);
}

TEST_F(ReaderTables, LineTypes) {
  read(tables_drawing(header_section("1", "0"), tables_section("")));
  const std::vector<ReaderLinetype>& list = reader_linetypes();
  // CONTINUOUS is not added; NOTHING's two elements equal its length: continuous.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "DASHED");
  // An index above the built-in ones shows that a new engine line type was made for this pattern.
  EXPECT_GT(list[0].index, kBuiltinLineTypes);
  EXPECT_EQ(list[1].name, "GAPPY");
  EXPECT_EQ(list[2].name, "NOTHING");
  EXPECT_EQ(list[2].index, 0);
  // 0.5, -0.25: halved dash 0.25, gap 0.25, dash 0.25 over 0.75.
  int32_t index = list[0].index;
  // Loads the definition into XJLTYP.current, which the next lines read; another call replaces it.
  GET_LINTYP_DEFINITION(index);
  EXPECT_EQ(XJLTYP.current.count(), 3);
  EXPECT_DOUBLE_EQ(XJLTYP.current.repeat(), 0.75);
  // The fractions count from 1. Each part is 0.25 of the total 0.75, so each is one third.
  for (int32_t k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(XJLTYP.current.fraction(k), 1.0 / 3.0);
  EXPECT_EQ(XJLTYP.current_name.str(), "DASHED");
  EXPECT_EQ(linetype_index_by_name("dashed"), list[0].index);
  EXPECT_EQ(linetype_index_by_name("Continuous"), 0);
  EXPECT_EQ(linetype_index_by_name("BYBLOCK"), -2);
  EXPECT_EQ(linetype_index_by_name("ByLayer"), -1);
  // A listed line type without a usable pattern gives 0, continuous, while a name that is not
  // listed gives -1, the same number as BYLAYER.
  EXPECT_EQ(linetype_index_by_name("NOTHING"), 0);
  EXPECT_EQ(linetype_index_by_name("UNLISTED"), -1);

  // Entities name their line type by its table handle; one after another,
  // and between lookups by name, each gets its own line type.
  const dwgkit::Drawing* d = reader_drawing();
  ASSERT_NE(d, nullptr);
  // The keys are the names as the drawing spells them, hence "Dashed" here but "DASHED" in the
  // reader's list.
  std::map<std::string, dwgkit::Handle> handles;
  dwgkit::RecordWalk walk(*d, dwgkit::TableKind::LType);
  while (const dwgkit::Record* r = walk.next()) handles[std::string(r->name())] = r->handle;
  // Must come before the lookups below: operator[] on a missing name would add handle 0, which
  // reads as continuous and would hide the real cause.
  ASSERT_TRUE(handles.count("Dashed") == 1 && handles.count("GAPPY") == 1);
  // An empty name makes the lookup use the handle set just before, as it does for an entity.
  const auto by_handle = [](dwgkit::Handle h) {
    set_current_entity_linetype(h);
    return linetype_index_by_name("");
  };
  // The order repeats a handle, puts a lookup by name between two uses of it, changes handle and
  // passes through 0. A result remembered from an earlier lookup and wrongly used again would show
  // up in one of these steps, or in the second round.
  for (int32_t round = 1; round <= 2; ++round) {
    EXPECT_EQ(by_handle(handles["Dashed"]), list[0].index);
    EXPECT_EQ(by_handle(handles["Dashed"]), list[0].index);
    EXPECT_EQ(linetype_index_by_name("GAPPY"), list[1].index);
    EXPECT_EQ(by_handle(handles["Dashed"]), list[0].index);
    EXPECT_EQ(by_handle(handles["GAPPY"]), list[1].index);
    EXPECT_EQ(by_handle(0), 0) << "no line type: continuous";
    EXPECT_EQ(by_handle(handles["GAPPY"]), list[1].index);
  }
  // The handle is held outside the fixture, so it is cleared for whatever runs next.
  set_current_entity_linetype(0);
}

// The shapes of complex line types come from the shipped font that holds
// them: ZIGZAG's two zig shapes (131) are character 33 of the font that the
// shape font maps to, the second turned half round, each standing from the
// end of its gap (the engine puts an element at its middle).
TEST_F(ReaderTables, LineTypeShapesComeFromTheShapeFontTurnedAsGiven) {
  // copy_file does not create folders, so the program folder is made first. The ini has to be in
  // place before init, which reads it.
  std::filesystem::create_directories(tmp_.file("program"));
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", tmp_.file("program/dxf6.ini"));
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(open(corpus_file("dxf/ezdxf__text.dxf")), 0) << trace_.take();
  read_header();
  int32_t a = 0, status = 9;
  read_tables(a, status);
  ASSERT_EQ(status, 0);
  // An index of -1 would mean the name was not listed, and one up to kBuiltinLineTypes would mean
  // that no definition was made from the drawing.
  int32_t index = linetype_index_by_name("ZIGZAG");
  ASSERT_GT(index, kBuiltinLineTypes);
  GET_LINTYP_DEFINITION(index);
  LineTypeRecord& rec = XJLTYP.current;
  std::vector<int32_t> shapes;
  // Elements count from 1. Plain dashes and gaps have no text, so a text length above 0 picks out
  // the shapes.
  for (int32_t k = 1; k <= rec.count(); ++k)
    if (rec.text_length(k) > 0) shapes.push_back(k);
  ASSERT_EQ(shapes.size(), 2u);
  const double turns[] = {0.0, 180.0};
  // x offsets -0.2 and 0.2 from the ends of the gaps 0.2 and 0.4 long.
  const double alongs[] = {-0.2 + 0.2 / 2, 0.2 + 0.4 / 2};
  // An element's place is its offset plus half the gap: -0.2 + 0.1 = -0.1 for the first and 0.2 +
  // 0.2 = 0.4 for the second. The drawing's own LTSCALE then multiplies both.
  for (size_t i = 0; i < 2; ++i) {
    const int32_t k = shapes[i];
    SCOPED_TRACE(k);
    ASSERT_GE(rec.font(k), 1);
    // Font numbers count from 1, with the names stored from 0, hence the minus one; the check
    // above keeps the index from going below the start.
    EXPECT_EQ(font_slot_names[size_t(rec.font(k) - 1)], "LTYPESHP");
    EXPECT_EQ(rec.text_length(k), 1);
    // Text positions count from 1 as well. 131 - 98 gives the character 33.
    EXPECT_EQ(XJLTYP.current_text.c[rec.text_start(k) - 1], char(131 - 98));
    EXPECT_FLOAT_EQ(rec.turn(k), float(turns[i]));
    EXPECT_NEAR(rec.along(k), alongs[i] * ltscale, 1e-6);
  }
}

// The line types an edit file was written with are the engine's line types
// they came from, whatever the dashes given; no new line type is made.
TEST_F(ReaderTables, AnEditFilesLineTypesAreTheEngineLineTypesAgain) {
  // All the line types get the same dashes, 1.8 and -1.2, so only the name can tell the reader
  // which engine line type is meant.
  std::vector<std::string> ltypes = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "9"};
  // Starts at 1 because entry 0 is CONTINUOUS, which is not added to the reader's list.
  for (int32_t k = 1; k <= 8; ++k) {
    std::string name = kEditFileLinetypeNames[k];
    if (k == 2) name = "DashDot_xj";  // names are compared in upper case
    for (const char* v : {"0", "LTYPE", "2"}) ltypes.emplace_back(v);
    ltypes.push_back(name);
    for (const char* v : {"70", "0", "3", "", "72", "65", "73", "2", "40", "3.0", "49", "1.8", "49", "-1.2"})
      ltypes.emplace_back(v);
  }
  for (const char* v : {"0", "LTYPE", "2", "OTHER_XJ", "70", "0", "3", "", "72", "65", "73", "2", "40", "3.0", "49",
                        "1.8", "49", "-1.2", "0", "ENDTAB", "0", "ENDSEC"})
    ltypes.emplace_back(v);
  std::string table;
  for (const std::string& g : ltypes) table += g + "\n";
  read(header_section("1", "0") + table +
       dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
  for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(linetype_index_by_name(kEditFileLinetypeNames[k]), k) << k;
  // OTHER_XJ ends like the known names and has the same dashes, yet matches none of them, so it
  // must get a definition of its own.
  EXPECT_GT(linetype_index_by_name("OTHER_XJ"), kBuiltinLineTypes) << "a name of another drawing is a new line type";
}

// Line types renamed for the edit files in [Linetypes] of dxf6.ini come back
// from an edit file (a read whose file the caller names) as the engine line
// types they were written for; read from another drawing, the same names are
// line types of their own.
TEST_F(ReaderTables, LineTypesRenamedForEditFilesComeBackFromThem) {
  // The key is the engine line type's number and the first field its name in edit files. Keys 3
  // and 5 rename, in mixed case to show that the drawing's upper-case names still match; keys 7
  // and 8 give no usable name.
  tmp_.write("program/dxf6.ini",
             "[Linetypes]\n3=Long_xj,long one,2,12,6,-6\n5=My_Hidden,renamed border,2,3,1.8,-1.2\n"
             "7=0\n8=,no name\n");
  std::vector<std::string> ltypes = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "4"};
  for (const char* name : {"LONG_XJ", "MY_HIDDEN", "PHANTOM_XJ", "DIVIDE_XJ"})
    for (const char* v : {"0", "LTYPE", "2", name, "70", "0", "3", "", "72", "65", "73", "2", "40", "3.0", "49",
                          "1.8", "49", "-1.2"})
      ltypes.emplace_back(v);
  for (const char* v : {"0", "ENDTAB", "0", "ENDSEC"}) ltypes.emplace_back(v);
  std::string table;
  for (const std::string& g : ltypes) table += g + "\n";
  const std::string drawing =
      header_section("1", "0") + table + dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"});
  // A positive number is the engine line type expected; -2 only marks that a new line type is
  // expected, since its exact index does not matter.
  struct Case {
    int32_t caller_named;
    int32_t long_xj, hidden;
  } const cases[] = {{1, 3, 5}, {0, -2, -2}};
  for (const Case& c : cases) {
    const std::string path = tmp_.write("drawing.dxf", drawing);
    ASSERT_EQ(init(), 0);
    // Set before the tables are read, because that is where the renamed names are either
    // recognised or taken as new.
    reader_read.caller_named = c.caller_named;
    ASSERT_EQ(open(path), 0) << trace_.take();
    read_header();
    int32_t a = 0;
    status = 9;
    read_tables(a, status);
    ASSERT_EQ(status, 0);
    for (auto [name, expected] : {std::pair{"LONG_XJ", c.long_xj}, std::pair{"MY_HIDDEN", c.hidden}}) {
      if (expected > 0)
        EXPECT_EQ(linetype_index_by_name(name), expected) << name << " " << c.caller_named;
      else
        EXPECT_GT(linetype_index_by_name(name), kBuiltinLineTypes) << name << " " << c.caller_named;
    }
    // A key of "0" or without a name keeps the writer's own name.
    EXPECT_EQ(linetype_index_by_name("PHANTOM_XJ"), 7) << c.caller_named;
    EXPECT_EQ(linetype_index_by_name("DIVIDE_XJ"), 8) << c.caller_named;
    // Puts back what SetUp gave: no caller-named file, no open drawing and a fresh engine
    // line-type table. Without this the second pass would start with the first one's line types.
    reader_read.caller_named = 0;
    end_kit_session();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
}

TEST_F(ReaderTables, DashPatterns) {
  struct Case {
    std::vector<double> elements;
    std::vector<double> values;  // before dividing by the total
  } cases[] = {
      {{0.5, -0.25}, {0.25, 0.25, 0.25}},
      {{-0.25, 0.0}, {0, 0.125, 0, 0.125}},
      {{0.5, -0.25, 0.0, -0.25}, {0.25, 0.25, 0, 0.25, 0.25}},
      {{0.5, 0.5}, {0.25, 0, 0.5, 0, 0.25}},
  };
  for (const Case& c : cases) {
    std::vector<double> fractions;
    std::vector<int32_t> positions;
    double total = 0;
    ASSERT_TRUE(dash_pattern_from_elements(c.elements, fractions, total, positions));
    ASSERT_EQ(fractions.size(), c.values.size());
    double sum = 0;
    for (double v : c.values) sum += v;
    EXPECT_DOUBLE_EQ(total, sum);
    // The function returns fractions, so they are multiplied by the total to compare them with the
    // lengths in the table.
    for (size_t i = 0; i < fractions.size(); ++i) EXPECT_DOUBLE_EQ(fractions[i] * total, c.values[i]) << i;
  }
  std::vector<double> fractions;
  std::vector<int32_t> positions;
  double total = 0;
  // Two dots add up to 0, below the 1e-10 limit, so there is no pattern and nothing to divide by.
  EXPECT_FALSE(dash_pattern_from_elements({0.0, 0.0}, fractions, total, positions));
}

// 2.05 is 0.0499 from the first scale and shares its copy; 2.2 is about 0.2 away and gets a new
// one. The log therefore shows two additions for three calls.
TEST_F(ReaderTables, ScaledLineTypesShareCopiesWithinATenth) {
  const int32_t a = scaled_linetype_index(20, 2.0001);
  const int32_t b = scaled_linetype_index(20, 2.05);
  const int32_t c = scaled_linetype_index(20, 2.2);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(reader_fakes.log, (std::vector<std::string>{"ADD_LTYPE_SCALED 20 x2.000", "ADD_LTYPE_SCALED 20 x2.200"}));
  // The copies are kept outside the fixture; left in place, they could be reused by a later test
  // that expects an addition to be logged.
  free_scaled_linetypes();
}

TEST_F(ReaderTables, Layers) {
  // Both names differ in case from those in the drawing, so the lists must match layers without
  // regard to case.
  tmp_.write("work/layers.ini", "[NoDisplay]\nnum=1\n1=_paper_space\n[NoPrint]\nnum=1\n1=FROZEN\n");
  read(tables_drawing(header_section("1", "0"), tables_section("")));
  const std::vector<ReaderLayer>& layers = reader_layers();
  ASSERT_EQ(layers.size(), 4u);
  EXPECT_EQ(layers[0].name, "0");  // layer "0" comes first
  const ReaderLayer& walls = layers[1];
  EXPECT_EQ(walls.name, "Walls");
  EXPECT_EQ(walls.state, 0);  // colour -5: off, colour 5
  EXPECT_EQ(walls.colour, 5);
  EXPECT_EQ(walls.pen, 5);
  EXPECT_EQ(walls.linetype, reader_linetypes()[0].index);
  EXPECT_EQ(layers[2].state, 4);
  EXPECT_EQ(layers[2].frozen, 1);
  EXPECT_EQ(layers[2].colour, 5);        // 305 modulo 300
  EXPECT_EQ(layers[2].linetype, -1);     // an unknown line type
  EXPECT_EQ(layers[3].name, "_PAPER_SPACE");  // an ordinary layer, here off by [NoDisplay]
  EXPECT_EQ(layers[3].state, 0);
  EXPECT_NE(std::find(reader_fakes.log.begin(), reader_fakes.log.end(), "ADD_LAYERS1 1 4"), reader_fakes.log.end());
  char name[257];
  int32_t len = 0, n = 2, pen = 0, ltype = 0, state = 0, weight = 0, current = 0;
  // Layers count from 1 here, so n = 2 is layers[1]. The name comes back in upper case, though the
  // table keeps "Walls".
  get_layer_record(name, len, n, pen, ltype, state, weight, current);
  EXPECT_STREQ(name, "WALLS");
  EXPECT_EQ(len, 5);
  EXPECT_EQ(current, 1);  // CLAYER
  EXPECT_EQ(state, 0);
  n = 3;
  get_layer_record(name, len, n, pen, ltype, state, weight, current);
  EXPECT_EQ(state, 4 + 8);  // frozen, not printed
  EXPECT_EQ(current, 0);
  // There are four layers, so 9 is past the end; a length of 0 is how the caller learns that there
  // is no such layer.
  n = 9;
  get_layer_record(name, len, n, pen, ltype, state, weight, current);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(layer_state_of_handle(walls.handle), 0);
  EXPECT_EQ(layer_state_of_handle(0xFFFFFF), -1);
}

TEST_F(ReaderTables, LayersBeyond2048AreDropped) {
  std::vector<std::string> groups = {"0", "TABLE", "2", "LAYER", "70", "2100"};
  // These 2100 names pass the limit by themselves, so the result does not depend on the layers
  // already in the first LAYER table.
  for (int i = 1; i <= 2100; ++i) {
    for (const std::string& g : {std::string("0"), std::string("LAYER"), std::string("2"), "L" + std::to_string(i),
                                 std::string("70"), std::string("0"), std::string("62"), std::string("1")})
      groups.push_back(g);
  }
  groups.push_back("0");
  groups.push_back("ENDTAB");
  std::string table;
  for (const std::string& g : groups) table += g + "\n";
  read(tables_drawing(header_section("1", "0"), tables_section(table)));
  EXPECT_EQ(reader_layers().size(), 2048u);
}

TEST_F(ReaderTables, ActiveViewportAndPlanViews) {
  read(tables_drawing(header_section("1", "0"), tables_section("")));
  // The 14 places are centre 0-1, lower left 2-3, upper right 4-5, aspect 6, twist 7, direction
  // 8-10 and target 11-13.
  double values[14];
  double height = 0;
  int32_t mode = 0;
  get_active_vport(values, height, mode);
  // 1 plus 2, as the viewport was found although the drawing spells it "*Active".
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(values[0], 55);  // centre plus the target
  EXPECT_EQ(values[1], 30);
  EXPECT_EQ(values[6], 1.5);
  EXPECT_EQ(values[8], 0);  // a tiny component is 0
  EXPECT_EQ(values[10], 1);
  // ISO looks along (1, 1, 1), so it is not a plan view and is not stored.
  ASSERT_EQ(reader_fakes.views, std::vector<std::string>{"PLAN"});
  EXPECT_EQ(reader_fakes.view_values[0][0], 6);  // centre 5 + target 1
  EXPECT_EQ(reader_fakes.view_values[0][2], 10);
  // 20 wide by 10 high gives 2.
  EXPECT_EQ(reader_fakes.view_values[0][3], 2) << "the width 20 kept as the width-to-height ratio";
}

TEST_F(ReaderTables, MergesReadNoViewsAndAnEmptyUcsTableSaysSo) {
  const std::string path = tmp_.write("drawing.dxf", tables_drawing(header_section("1", "0"), tables_section("")));
  // Init with 1 starts a merge, which read() cannot do, so the steps are written out. The layers
  // then reach the engine through ADD_LAYERS instead of ADD_LAYERS1.
  ASSERT_EQ(init(1), 0);
  ASSERT_EQ(open(path), 0);
  int32_t a = 0, status = 9;
  read_tables(a, status);
  EXPECT_TRUE(reader_fakes.views.empty());
  EXPECT_NE(std::find(reader_fakes.log.begin(), reader_fakes.log.end(), "ADD_LAYERS 4"), reader_fakes.log.end());
  char name[257];
  int32_t len = 0, more = 9;
  double origin[3], x[3], y[3];
  get_ucs_record(name, len, origin, x, y, more);
  // The drawing has no UCS table at all, and the first call already reports that.
  EXPECT_EQ(more, -4);
}

TEST_F(ReaderTables, UserCoordinateSystems) {
  const std::string ucs = dxf_text({"0", "TABLE", "2", "UCS", "70", "2", "0", "UCS", "2", "FRONT_VIEW_LONG", "70",
                                    "0", "10", "1", "20", "2", "30", "3", "11", "1", "21", "0", "31", "0", "12", "0",
                                    "22", "0", "32", "1", "0", "UCS", "2", "Side", "70", "0", "10", "0", "20", "0",
                                    "30", "0", "0", "ENDTAB"});
  read(tables_drawing(header_section("1", "0"), tables_section(ucs)));
  char name[257];
  int32_t len = 0, more = 9;
  double origin[3], x[3], y[3];
  // The first name is cut to 8 characters. The flag is 1 while another record follows and 0 with
  // the last one, so a caller stops after using the record that came with 0.
  get_ucs_record(name, len, origin, x, y, more);
  EXPECT_STREQ(name, "FRONT_VI");
  EXPECT_EQ(len, 8);
  EXPECT_EQ(more, 1);
  EXPECT_EQ(origin[2], 3);
  EXPECT_EQ(y[2], 1);
  get_ucs_record(name, len, origin, x, y, more);
  EXPECT_STREQ(name, "Side");
  EXPECT_EQ(more, 0);
}

}  // namespace

namespace {

// The handle is written as eight bytes, highest first, so 0x1F2E ends in 1F 2E after six zero
// bytes. The test uses ReaderTest directly, as it needs no line types.
TEST_F(ReaderTest, HandleTraceAndTheKeptFileName) {
  trace_handle("LAYER", 0x1F2Eu);
  EXPECT_EQ(trace_.take(), "LAYER:OBJHANDLE==00 00 00 00 00 00 1F 2E\n");
  put_cstring(1, "/drawings/site.dwg");
  // The name must be handed over before init, because init is where it is kept or, for a merge,
  // left as it was.
  copy_dxf_name_to_engine();
  init();
  EXPECT_STREQ(kept_dxf_file_name, "/drawings/site.dwg");
  // A merge keeps the name of the drawing it merges into.
  put_cstring(1, "/drawings/other.dxf");
  copy_dxf_name_to_engine();
  init(1);
  EXPECT_STREQ(kept_dxf_file_name, "/drawings/site.dwg");
  char out[32];
  // 40 characters go into 32 bytes: 31 are kept and the last byte is the closing NUL.
  copy_str31(out, std::string(40, 'x'));
  EXPECT_EQ(std::strlen(out), 31u);
}

}  // namespace
