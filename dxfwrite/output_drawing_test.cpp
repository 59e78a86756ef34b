// The output drawing of a mark-up export: its tables, blocks, header and
// the DWG file saved, read back through the kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dwgkit/readers.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/writer.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/testing/entity_writer_fixture.h"
#include "dxfwrite/testing/export_fixture.h"
#include "runtime/string_slots.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/trace_capture.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;
using dwgkit::TableKind;

// Drives the wdxf_ entries the way the engine does: a text goes into a string slot just before the
// call that takes it, and every argument is a local passed by reference. All calls share the
// global output state, so a test runs in export order: begin(), then tables, blocks and entities,
// then save_and_read(). Checks on output itself must come before the save, which frees the
// drawing; checks on the result use the drawing read back from the file.
class OutputDrawingTest : public ExportTest {
 protected:
  // wdxf_init and wdxf_new_drawing for an output file in the temporary
  // folder; the status of the first that fails.
  int32_t begin(int32_t layers = 3, const std::string& name = "out.vtm") {
    // Status starts at -9, a value that counts as failure, so a routine that forgot to set it
    // could not pass for success.
    int32_t lp = 0, dims = 0, ver = 0, engine = 0, n = 0, filters = 0, status = -9;
    double r1 = 0, r2 = 0;
    // The layer count is the highest engine index, not a number of layers: begin(7) makes room for
    // indices 0 to 7, which is eight layers.
    wdxf_init(lp, dims, ver, engine, layers, n, r1, r2, filters, status);
    if (status != 0) return status;
    put_cstring(1, tmp_.file(name).c_str());
    wdxf_new_drawing(status);
    return status;
  }
  void add_layer(int32_t index, const char* name, int32_t pen = 7, int32_t ltype = 1, int32_t state = 1,
                 int16_t weight = 0) {
    // Slot 1 holds one text at a time, so the name has to be put again before each call.
    put_cstring(1, name);
    wdxf_add_layer(index, pen, ltype, state, weight);
  }
  void begin_block(const char* name, int32_t slot = 2, double x = 0) {
    put_cstring(1, name);
    // Only x can be chosen; that is enough to tell a definition's base point from the origin that
    // a place holder gets by default.
    double base[3] = {x, 0, 0};
    int32_t status = -9;
    wdxf_begin_block(base, slot, status);
    // An ASSERT in a helper leaves only the helper. The test itself runs on, but is still marked
    // as failed.
    ASSERT_EQ(status, 0);
  }
  void append_point(int32_t slot, double x) {
    // The point goes straight through the kit and not through the entity writers, so it carries
    // default properties and tests only which block a slot leads to.
    Record p = dwgkit::default_record(*output.drawing, Kind::Point);
    dwgkit::set_point(p, 10, x, 0, 0);
    ASSERT_TRUE(dwgkit::append_entity(*output.drawing, output.slots[size_t(slot)], std::move(p)).ok());
  }
  // Saves, ends the export and reads the file back through the kit.
  std::unique_ptr<dwgkit::Drawing> save_and_read(const std::string& name = "out.vtm") {
    // An EXPECT, so that wdxf_end() still runs after a failed save and the next export starts from
    // idle. The name given here must be the one begin() was given, or another file is read.
    EXPECT_EQ(wdxf_save_drawing(), 0);
    wdxf_end();
    return read_back(name);
  }
  // Gives the names in table order with duplicates kept. Tests use it where order or count
  // matters, which a lookup by name cannot show.
  static std::vector<std::string> names(const dwgkit::Drawing& d, TableKind t) {
    std::vector<std::string> out;
    for (uint32_t i : d.table(t).records) out.emplace_back(d.at(i).name());
    return out;
  }
  // A line type has one group 49 per dash, in pattern order, so collecting them in sequence
  // rebuilds the pattern: positive lengths are drawn, negative ones are gaps.
  static std::vector<double> dashes(const Record& r) {
    std::vector<double> out;
    for (const dwgkit::Group& g : r.groups)
      if (g.code == 49) out.push_back(dwgkit::group_real(g));
    return out;
  }
};

// The ini line for type 3 puts LONG_XJ in the place of HIDDEN_XJ, and the font lines cover a plain
// mapping, a name differing only in case, a bare 0, an empty name and, with NOTMAPPED, no entry at
// all.
TEST_F(OutputDrawingTest, TablesOfANewOutputDrawingReadBackFromTheDwgFile) {
  tmp_.write("program/dxf6.ini",
             "[Linetypes]\n3=LONG_XJ,long one,20,12,1,-1,2,-2,3,-3,4,-4,5,-5,6,-6,7,-7\n"
             "[MapFontsOut]\nROMANS=Simplex,simplex.shx\nROMAND=SIMPLEX,romand.shx\nMONO=0\nEMPTY=,x.shx\n");
  ASSERT_EQ(begin(), 0);
  int32_t status = -9;
  wdxf_init_styles(status);
  EXPECT_EQ(status, 0);
  const std::vector<std::pair<int32_t, const char*>> fonts = {{2, "ROMANS"}, {3, "ROMAND"}, {4, "MONO"}, {5, "EMPTY"},
                                                              {6, "NOTMAPPED"}};
  for (auto [slot, font] : fonts) {
    put_cstring(1, font);
    wdxf_map_font(slot);
  }
  // Simplex and SIMPLEX are one style name without regard to case. The first mapping wins, so the
  // shared style keeps simplex.shx and romand.shx is not used.
  EXPECT_EQ(output.styles[3].handle, output.styles[2].handle) << "two fonts mapped to one name share a style";
  EXPECT_TRUE(output.styles[4].name.empty());
  EXPECT_TRUE(output.styles[5].name.empty());
  EXPECT_TRUE(output.styles[6].name.empty());
  wdxf_add_ltypes();
  wdxf_add_regapps();
  add_layer(0, "0");
  auto d = save_and_read();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->version(), "AC1015");

  const std::vector<std::string> apps = names(*d, TableKind::AppId);
  ASSERT_GE(apps.size(), 2u);
  // Only the last two names are compared, because a drawing may hold applications of its own ahead
  // of them.
  EXPECT_EQ(std::vector<std::string>(apps.end() - 2, apps.end()), (std::vector<std::string>{"VISTRANE", "BRANNIX"}));

  struct Ltype {
    const char* name;
    std::vector<double> dashes;
  } const ltypes[] = {
      {"CONTINUOUS", {}},
      {"DOT_XJ", {0.15, -2.85}},
      {"DASHDOT_XJ", {2.5, -1.05, 0.4, -1.05}},
      {"LONG_XJ", {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6}},  // a count of 20 keeps 12
      {"DASHED_XJ", {3.6, -2.4}},
      {"BORDER_XJ", {4.4, -1.1, 0.4, -1.1, 0.4, -1.1, 0.4, -1.1}},
      {"CENTER_XJ", {5.0, -2.1, 0.8, -2.1}},
      {"PHANTOM_XJ", {2.25, -2.75}},
      {"DIVIDE_XJ", {5.4, -1.2, 0.5, -1.2, 0.5, -1.2}},
      {"CONSTRUCTION_XJ", {}},
      {"CONSTRUCTION2_XJ", {0.1, -2.9}},
  };
  for (const Ltype& t : ltypes) {
    const Record* r = d->find_by_name(TableKind::LType, t.name);
    ASSERT_NE(r, nullptr) << t.name;
    // Exact comparison of doubles: the lengths must come through the file bit for bit.
    EXPECT_EQ(dashes(*r), t.dashes) << t.name;
    if (std::string(t.name) != "CONTINUOUS") {
      EXPECT_EQ(r->integer(72), 65) << t.name;
    }
  }
  EXPECT_EQ(d->find_by_name(TableKind::LType, "HIDDEN_XJ"), nullptr);
  // This 12 is the pattern length, the ini field after the count of 20, and not the number of
  // dashes kept. The kept dashes add up to 42 without their signs, so the length is taken as given
  // and not worked out from them.
  EXPECT_EQ(d->find_by_name(TableKind::LType, "LONG_XJ")->real(40), 12);

  const Record* arial = d->find_by_name(TableKind::Style, "ARIAL");
  ASSERT_NE(arial, nullptr);
  EXPECT_EQ(arial->text(3), "Arial.ttf");
  EXPECT_EQ(arial->real(40), 0.2);
  EXPECT_NE(d->find_by_name(TableKind::Style, "Standard"), nullptr);
  const Record* simplex = d->find_by_name(TableKind::Style, "Simplex");
  ASSERT_NE(simplex, nullptr);
  EXPECT_EQ(simplex->text(3), "simplex.shx");
  const std::vector<std::string> styles = names(*d, TableKind::Style);
  // Both spellings are counted together, since either one may be the name written; a sum of 2
  // would mean that the second font made a style of its own.
  EXPECT_EQ(std::count(styles.begin(), styles.end(), "Simplex") + std::count(styles.begin(), styles.end(), "SIMPLEX"),
            1);
}

// Each row sets one layer's index, name, pen, line-type code, state and weight, and the table of
// cases below gives what must come back. States become layer flags, where 1 is frozen and 4 is
// locked: state 0 gives 1, state 1 gives 0, state 2 gives 5 and state 3 gives 4.
TEST_F(OutputDrawingTest, LayersTakeCleanNamesStateFlagsColourLineTypeAndWeight) {
  ASSERT_EQ(begin(7), 0);
  // Line types and applications come first because a layer refers to its line type and may carry a
  // BRANNIX group.
  wdxf_add_ltypes();
  wdxf_add_regapps();
  add_layer(0, "0", 3, 1, 1, 0);
  // The line-type code counts from 1: code 3 is index 2 in the table of types, DASHDOT_XJ.
  add_layer(1, "Walls.new part @ 1", 5, 3, 0, 35);  // kept as it is
  add_layer(2, "Walls_new part", 6, 1, 2, 13);
  add_layer(3, "Keep-$x", 300, 2, 3, 211);
  // The slash becomes an underscore, which gives "Walls_new part". Layer 2 already has that name,
  // so this one is written with "$2" added, and the two layers stay apart.
  add_layer(4, "Walls/new part", 4, 1, 1, 0);  // cleans to layer 2's name
  // Thirteen forbidden characters between fourteen letters, the tab among them as a control
  // character; each becomes one underscore.
  add_layer(5, "a<b>c:d;e?f*g|h=i`j,k\\l\"m\tn", 1, 1, 1, 0);
  // Pen 257 is written as colour 197, from which 257 could not be told again, so the pen itself
  // goes along in the BRANNIX group.
  add_layer(6, "Mark up", 257, 1, 1, 0);
  add_layer(7, "By layer", 4022, 1, 1, 0);
  // The limits start at 100000 and 0 and close in on the indices added. They belong to the
  // export's state, so they are read before it ends.
  EXPECT_EQ(output.layer_index_min, 0);
  EXPECT_EQ(output.layer_index_max, 7);
  auto d = save_and_read();
  ASSERT_TRUE(d);
  const std::vector<std::string> layers = names(*d, TableKind::Layer);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "0"), 1) << "layer 0 is changed, not added";
  struct Case {
    const char* name;
    int colour, flags, weight;
    const char* ltype;
    int pen;  // the BRANNIX pen group, 0 none: a pen the colour does not give back
  } const cases[] = {
      {"0", 3, 0, 0, "CONTINUOUS", 0},
      {"Walls.new part @ 1", 5, 1, 35, "DASHDOT_XJ", 0},
      {"Walls_new part", 6, 5, 13, "CONTINUOUS", 0},
      {"Keep-$x", 7, 4, 211, "DOT_XJ", 300},  // 256 (by layer) is no layer colour
      {"Walls_new part$2", 4, 0, 0, "CONTINUOUS", 0},
      {"a_b_c_d_e_f_g_h_i_j_k_l_m_n", 1, 0, 0, "CONTINUOUS", 0},
      {"Mark up", 197, 0, 0, "CONTINUOUS", 257},
      {"By layer", 7, 0, 0, "CONTINUOUS", 4022},
  };
  for (const Case& c : cases) {
    const Record* r = d->find_by_name(TableKind::Layer, c.name);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->name(), c.name);
    // A negative colour number marks a layer that is switched off; the sign is dropped here so
    // that only the colour is compared.
    EXPECT_EQ(std::abs(r->integer(62)), c.colour) << c.name;
    EXPECT_EQ(r->flags(), c.flags) << c.name;
    EXPECT_EQ(r->integer(370), c.weight) << c.name;
    // Group 290 is the plot flag. A layer without the group counts as plotted, hence the default
    // of 1.
    EXPECT_EQ(r->integer(290, 1), 1) << c.name;
    EXPECT_TRUE(dwgkit::equal_ignore_case(r->text(6), c.ltype)) << c.name << " " << r->text(6);
    // Stays 0 when the layer has no BRANNIX group, which is what the rows with pen 0 expect.
    int pen = 0;
    dwgkit::XDataWalk walk(*r, "BRANNIX");
    while (const dwgkit::Group* g = walk.next())
      if (g->code == 1071) pen = int(dwgkit::group_integer(*g));
    EXPECT_EQ(pen, c.pen) << c.name;
  }
}

TEST_F(OutputDrawingTest, HeaderVariables) {
  ASSERT_EQ(begin(), 0);
  wdxf_add_ltypes();
  add_layer(1, "Mark up");
  double text = 3, arrow = 2, dim = 4;
  wdxf_set_dim_header(text, arrow, dim);
  // The view follows from these extents: its centre is ((-10 + 30) / 2, (5 + 25) / 2) = (10, 15)
  // and its height is 25 - 5 = 20.
  double lo[3] = {-10, 5, 0}, hi[3] = {30, 25, 2}, scale = 2.5;
  int16_t tile = 1;
  // Slot 1 names the current layer for wdxf_set_header. The layer was added above, so $CLAYER has
  // something to refer to.
  put_cstring(1, "Mark up");
  wdxf_set_header(lo, hi, scale, tile);
  // The view centre and size stay in the drawing built; the DWG form keeps
  // them with the active viewport.
  EXPECT_EQ(output.drawing->header.point("$VIEWCTR").x, 10);
  EXPECT_EQ(output.drawing->header.point("$VIEWCTR").y, 15);
  EXPECT_EQ(output.drawing->header.real("$VIEWSIZE"), 20);
  EXPECT_EQ(output.drawing->header.integer("$COORDS"), 1);
  auto d = save_and_read();
  ASSERT_TRUE(d);
  const dwgkit::Header& h = d->header;
  EXPECT_EQ(h.point("$EXTMIN").x, -10);
  EXPECT_EQ(h.point("$EXTMAX").z, 2);
  EXPECT_EQ(h.point("$LIMMIN").y, 5);
  EXPECT_EQ(h.point("$LIMMAX").x, 30);
  EXPECT_EQ(h.integer("$FILLMODE"), 1);
  EXPECT_EQ(h.integer("$PLINEGEN"), 0);
  EXPECT_EQ(h.real("$LTSCALE"), 2.5);
  EXPECT_EQ(h.real("$DIMTXT"), 0.18);
  EXPECT_EQ(h.real("$TEXTSIZE"), 3);
  EXPECT_EQ(h.real("$DIMASZ"), 2);
  EXPECT_EQ(h.integer("$DWGCODEPAGE"), 30);
  EXPECT_EQ(h.text("$CLAYER"), "Mark up");
  EXPECT_TRUE(dwgkit::equal_ignore_case(h.text("$CELTYPE"), "CONTINUOUS"));
  // The creation time differs from run to run, so only a lower bound can be checked.
  EXPECT_GT(h.real("$TDCREATE"), 2440587.5);
}

// An INSERT may name a block before its definition is written. The place holder made then must
// become the block itself, with the same handle, so that INSERTs already pointing at it show the
// later contents.
TEST_F(OutputDrawingTest, BlocksTakeCleanNamesAndAPlaceHolderGetsTheLaterDefinition) {
  ASSERT_EQ(begin(), 0);
  const dwgkit::Handle placeholder = wdxf_placeholder_block("Door&Frame/2");
  ASSERT_NE(placeholder, 0u);
  int32_t slot = 1;
  // The slot is pointed at the place holder by hand, so that an entity can be left in it before
  // the definition begins.
  output.slots[1] = placeholder;
  append_point(1, 99);  // what an earlier writer left in it
  // The block is found again by its own name without regard to case, and no second place holder is
  // made.
  EXPECT_EQ(wdxf_placeholder_block("door&frame/2"), placeholder);
  begin_block("Door&Frame/2", 2, 7);
  // The definition takes over the handle. It also empties the block and sets its base point: the
  // point at x = 99 is gone from the file, and the base is 7 instead of the origin.
  EXPECT_EQ(output.slots[2], placeholder);
  append_point(2, 1);
  wdxf_end_block(slot);
  // This name needs no cleaning, but "Door&Frame/2" was already written as "Door$Frame$2". Blocks
  // are told apart by the names the engine gives, so this is a second block and gets a further
  // "$2".
  begin_block("Door$Frame$2");  // another name cleaning to the same
  append_point(2, 2);
  auto d = save_and_read();
  ASSERT_TRUE(d);
  const std::vector<std::string> records = names(*d, TableKind::BlockRecord);
  EXPECT_EQ(std::count(records.begin(), records.end(), "Door$Frame$2"), 1);
  EXPECT_EQ(std::count(records.begin(), records.end(), "Door$Frame$2$2"), 1);
  const dwgkit::Block* b = d->block_by_name("Door$Frame$2");
  ASSERT_NE(b, nullptr);
  std::vector<std::string> kinds;
  for (uint32_t i : b->entities) kinds.emplace_back(d->at(i).type);
  EXPECT_EQ(kinds, (std::vector<std::string>{"BLOCK", "POINT", "ENDBLK"}));
  // A block's list begins with its BLOCK record and closes with ENDBLK, so its first real entity
  // is at index 1.
  EXPECT_EQ(d->at(b->entities[1]).point(10).x, 1);
  EXPECT_EQ(d->at(b->entities[0]).point(10).x, 7);
}

TEST_F(OutputDrawingTest, QueuedValuesAndLargePensAreTheEntitysExtendedData) {
  ASSERT_EQ(begin(), 0);
  wdxf_add_regapps();
  int32_t at = 0, binary = kXdataBinary, string = kXdataString;
  put_cstring(1, "ID_ENT");
  put_cstring(2, "17");
  wdxf_add_xdata_pair(at, binary);
  at = 1;
  put_cstring(1, "WIPEOUT=1");
  wdxf_add_xdata(at, string);
  for (int32_t k = 2; k < 12; ++k) {  // more than ten values are kept
    // A value is cut at 255 characters: "K2=" takes 3 of them, which leaves 252 of the 300 x's.
    put_cstring(1, ("K" + std::to_string(k) + "=" + std::string(300, 'x')).c_str());
    wdxf_add_xdata(k, string);
  }
  EXPECT_EQ(xdata_queued(), 12);
  Record first = dwgkit::default_record(*output.drawing, Kind::Point);
  // Attaching moves the whole queue to this entity and empties it, so values queued for one entity
  // cannot reach the next.
  wdxf_attach_xdata(first);
  EXPECT_EQ(xdata_queued(), 0);
  Record second = dwgkit::default_record(*output.drawing, Kind::Point);
  wdxf_attach_xdata(second);  // the queue went to the first
  wdxf_attach_pen_xdata(second, 4022);
  for (Record* r : {&first, &second})
    ASSERT_TRUE(dwgkit::append_entity(*output.drawing, output.slots[kModelSlot], std::move(*r)).ok());
  auto d = save_and_read();
  ASSERT_TRUE(d);
  const dwgkit::Block* model = d->model_space();
  ASSERT_NE(model, nullptr);
  std::vector<std::vector<std::string>> xdata;
  for (uint32_t i : model->entities) {
    const Record& r = d->at(i);
    if (r.kind != Kind::Point) continue;
    std::vector<std::string> groups;
    for (const dwgkit::Group& g : r.xdata) {
      std::string value = g.code == 1071 ? std::to_string(dwgkit::group_integer(g)) : std::string(r.text_of(g));
      groups.push_back(std::to_string(g.code) + " " + value);
    }
    xdata.push_back(groups);
  }
  ASSERT_EQ(xdata.size(), 2u);
  // Twelve values, the application name and the two braces around the values make 15 groups.
  ASSERT_EQ(xdata[0].size(), 15u);
  EXPECT_EQ(std::vector<std::string>(xdata[0].begin(), xdata[0].begin() + 5),
            (std::vector<std::string>{"1001 VISTRANE", "1002 {", "1004 ID_ENT=17", "1000 WIPEOUT=1",
                                      "1000 K2=" + std::string(252, 'x')}));
  EXPECT_EQ(xdata[0].back(), "1002 }");
  EXPECT_EQ(xdata[1], (std::vector<std::string>{"1001 BRANNIX", "1071 4022"}));
}

// Names are compared without regard to case: "SITE" is already held as "Site", so it gets index -1
// and the count stays 2.
TEST_F(OutputDrawingTest, ReferencedDrawingsAreKeptOncePerName) {
  ASSERT_EQ(begin(), 0);
  struct Step {
    const char* name;
    int32_t index, count;
  } const steps[] = {{"Site", 0, 1}, {"Plan", 1, 2}, {"SITE", -1, 2}};
  for (const Step& s : steps) {
    put_cstring(1, s.name);
    put_cstring(2, (std::string("/d/") + s.name + ".dwg").c_str());
    // The value depends on the expected count: Site stores 41 and Plan 42, so reading 42 back at
    // index 1 proves that the value belongs to its own entry.
    int64_t value = 40 + s.count;
    int32_t index = 9, count = 9;
    wdxf_store_ref_drawing(value, index, count);
    EXPECT_EQ(index, s.index) << s.name;
    EXPECT_EQ(count, s.count) << s.name;
  }
  int64_t value = 0;
  int32_t index = 1, status = 9;
  wdxf_get_ref_drawing(value, index, status);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(get_cstring(1), "Plan");
  EXPECT_EQ(get_cstring(2), "/d/Plan.dwg");
  // The first index past the end, one far past it and a negative one. The end of the list is told
  // by index -1, while the status stays 0.
  for (int32_t past : {2, 5, -1}) {
    index = past;
    wdxf_get_ref_drawing(value, index, status);
    EXPECT_EQ(index, -1) << past;
    EXPECT_EQ(status, 0);
  }
}

TEST_F(OutputDrawingTest, AFailedSaveIsToldAndLeavesTheOldFile) {
  tmp_.write("out.vtm", "old");
  ASSERT_EQ(begin(), 0);
  dwgkit::fail_file_write_at(1);
  ScopedTraceCapture trace;
  EXPECT_NE(wdxf_save_drawing(), 0);
  EXPECT_EQ(tmp_.read("out.vtm"), "old");
  EXPECT_NE(trace.take().find("ERROR Saving DWG file: " + tmp_.file("out.vtm")), std::string::npos);
  // A failed save releases the drawing as well, so it cannot be tried again without building the
  // drawing anew.
  EXPECT_EQ(output.drawing, nullptr);
  wdxf_end();
  // A fault met while building refuses the save too.
  dwgkit::fail_file_write_at(0);
  ASSERT_EQ(begin(), 0);
  // Set by hand to stand for a fault met while building; EntityWritersTest shows an entity that
  // raises it.
  output.failed = true;
  EXPECT_NE(wdxf_save_drawing(), 0);
  EXPECT_EQ(tmp_.read("out.vtm"), "old");
}

TEST_F(OutputDrawingTest, NoMemoryForTheTablesIsToldAndNothingIsMade) {
  // SaveDefaults is on so that a write-back of the settings would show as a changed file.
  tmp_.write("program/dxf6.ini", "[MarkupEdits]\nSaveDefaults=1\n");
  int32_t status = 0;
  {
    // The failure lasts only for this block, because the checks after it need memory themselves.
    ScopedAllocFailure fail;
    status = begin();
  }
  EXPECT_EQ(status, 2);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text, "Memory Allocation Error");
  EXPECT_EQ(output.drawing, nullptr);
  EXPECT_EQ(output.layers, nullptr);
  wdxf_end();
  EXPECT_EQ(tmp_.read("program/dxf6.ini"), "[MarkupEdits]\nSaveDefaults=1\n") << "no write-back";
  EXPECT_FALSE(tmp_.exists("out.vtm"));
}

TEST_F(OutputDrawingTest, SettingsComeBackToTheEngine) {
  tmp_.write("program/dxf6.ini",
             "[MarkupEdits]\nPoints=1\nOutputLtypes=1\nAcadver=4\nDimensions=3\nConstructionLines=1\n"
             "IgnorePenOffEntities=0\nIgnoreLayerOffEntities=1\nSuppressTerminators=1\nCurveResolution=2,0.1,0.2\n");
  // Calls wdxf_init directly, because begin() keeps the values it returns to itself. The 77 must
  // come back unchanged, as the engine's own value.
  int32_t lp = 0, dims = 0, ver = 0, engine = 77, layers = 2, n = 0, filters = 0, status = -9;
  double r1 = 0, r2 = 0;
  wdxf_init(lp, dims, ver, engine, layers, n, r1, r2, filters, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lp, 6);
  EXPECT_EQ(dims, 3);
  EXPECT_EQ(ver, 4);
  EXPECT_EQ(engine, 77);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(r1, 0.1);
  EXPECT_EQ(r2, 0.2);
  EXPECT_EQ(filters, 1 + 2 + 8);
  // An older version named still gives an AutoCAD 2000 file.
  put_cstring(1, tmp_.file("old.vtm").c_str());
  wdxf_new_drawing(status);
  ASSERT_EQ(status, 0);
  auto d = save_and_read("old.vtm");
  ASSERT_TRUE(d);
  // A DWG file starts with its six-character version code, so the form written can be told without
  // the reader.
  EXPECT_EQ(tmp_.read("old.vtm").substr(0, 6), "AC1015");
}

}  // namespace

namespace {

// Checks the written file with a second reader, ezdxf, so that an error shared by the kit's own
// writer and reader does not go unseen.
TEST_F(OutputDrawingTest, TheDxfFormOfAWrittenFilePassesEzdxfsAudit) {
  tmp_.write("program/dxf6.ini", "[MapFontsOut]\nROMANS=Simplex,simplex.shx\n");
  ASSERT_EQ(begin(4), 0);
  int32_t status = 0, slot = 2;
  wdxf_init_styles(status);
  put_cstring(1, "ROMANS");
  wdxf_map_font(slot);
  wdxf_add_ltypes();
  wdxf_add_regapps();
  add_layer(0, "0", 7, 1, 1, 0);
  add_layer(1, "Walls.new", 5, 3, 0, 35);
  add_layer(2, "Frozen & locked", 6, 2, 2, 13);
  add_layer(3, "Mark up", 256, 11, 3, 211);
  int32_t block_layer = 3;
  wdxf_set_block_layer(block_layer);
  double p1[2] = {0, 0}, p2[2] = {1, 1}, cx = 10, cy = 15, height = 20, aspect = 1.5;
  wdxf_set_active_vport(p1, p2, cx, cy, height, aspect);
  double text = 0.2, arrow = 0.18, dim = 0.2;
  wdxf_set_dim_header(text, arrow, dim);
  double lo[3] = {-10, 5, 0}, hi[3] = {30, 25, 0}, scale = 1;
  int16_t tile = 1;
  put_cstring(1, "Mark up");
  wdxf_set_header(lo, hi, scale, tile);
  begin_block("Info/Block", 2);
  append_point(2, 0);
  wdxf_end_block(slot);
  auto d = save_and_read();
  ASSERT_TRUE(d);
  std::string audit;
  // The helper's ASSERTs would leave only the helper; this wrapper ends the test too if one of
  // them fails.
  ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*d, tmp_.file("out.dxf"), &audit));
  // The audit lists the layers by name, not in the order they were added, and shows that "&" and
  // "." stay in layer names. Defpoints is there although the test did not add it.
  EXPECT_NE(audit.find("LAYERS 0 Defpoints Frozen & locked Mark up Walls.new"), std::string::npos) << audit;
}

}  // namespace

namespace {

using dwgkit::Kind;
using dwgkit::Record;

// Layer, colour and line type of a begun entity, and the pen group only on
// the entity begun with a large pen.
TEST_F(EntityWritersTest, EntitiesTakeLayerColourLineTypeAndThePenGroup) {
  ScopedTraceCapture trace;
  struct Case {
    int32_t layer, pen, ltype, slot;
    const char* layer_name;
    int colour;
    const char* ltype_name;  // "" ByLayer
    bool pen_group;
  } const cases[] = {
      {2, 5, 1, kModelSlot, "Walls", 5, "DOT_XJ", false},
      {3, 256, 0, kPaperSlot, "Mark up", 199, "CONTINUOUS", false},
      {2, 4022, -1, kModelSlot, "Walls", 0, "", true},
      {3, 7, 30, 2, "0", 7, "CONTINUOUS", false},  // inside a block: the block layer
      {9, -1, 17, kModelSlot, "0", 256, "CONTINUOUS", false},  // out of range: the block layer
  };
  // The line type here is an index from 0, unlike the code from 1 that wdxf_add_layer takes: 1
  // gives DOT_XJ and -1 ByLayer. Indices 30 and 17 have no built-in type and fall back to
  // CONTINUOUS.
  for (const Case& c : cases) point(c.layer, c.pen, c.ltype, c.slot);
  int32_t slot = kModelSlot, ps = 0;
  double at[3] = {1, 2, 3};
  wdxf_point(at, slot, ps);  // begun by no writer: no pen group
  wdxf_seqend(slot, ps);
  EXPECT_NE(trace.take().find("OUT OF RANGE (should not happen) layer_index==9"), std::string::npos);
  ASSERT_EQ(wdxf_save_drawing(), 0);
  wdxf_end();
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  std::vector<const Record*> points;
  for (uint32_t i : d->model_space()->entities)
    if (d->at(i).kind == Kind::Point) points.push_back(&d->at(i));
  // All five cases and the extra point are expected in model space, whatever slot a case names;
  // the slot matters here for the choice of layer.
  ASSERT_EQ(points.size(), std::size(cases) + 1);
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const Record& r = *points[k];
    EXPECT_EQ(d->find(r.entity.layer)->name(), c.layer_name) << k;
    EXPECT_EQ(r.entity.colour, c.colour) << k;
    const Record* lt = d->find(r.entity.linetype);
    const std::string ltype = lt ? std::string(lt->name()) : "";
    if (*c.ltype_name == 0)
      EXPECT_TRUE(dwgkit::equal_ignore_case(ltype, "BYLAYER")) << k << " " << ltype;
    else
      EXPECT_TRUE(dwgkit::equal_ignore_case(ltype, c.ltype_name)) << k << " " << ltype;
    // The group is the application name and one integer, hence 2. The ASSERT guards the two
    // element reads that follow.
    ASSERT_EQ(r.xdata.size(), c.pen_group ? 2u : 0u) << k;
    if (c.pen_group) {
      EXPECT_EQ(r.text_of(r.xdata[0]), "BRANNIX");
      EXPECT_EQ(dwgkit::group_integer(r.xdata[1]), 4022);
    }
  }
  EXPECT_TRUE(points.back()->xdata.empty());
  EXPECT_EQ(points.back()->point(10).z, 3);
}

// An entity that cannot be appended fails the save.
TEST_F(EntityWritersTest, AnEntityThatCannotBeWrittenFailsTheSave) {
  Record r = wdxf_begin_entity(Kind::Point, 2, 7, 0, kModelSlot);
  // The record is begun properly, and only the slot it is added to has no block. The handle 0
  // tells the caller, and the failed flag keeps an incomplete file from being saved.
  EXPECT_EQ(wdxf_add_entity(5, std::move(r), 200), 0u) << "slot 5 holds no block";
  EXPECT_TRUE(output.failed);
  EXPECT_NE(wdxf_save_drawing(), 0);
  EXPECT_FALSE(tmp_.exists("out.vtm"));
}

}  // namespace

namespace {

using dwgkit::Kind;
using dwgkit::Record;

constexpr double kPiValue = 3.14159265358979323846;

class CurveWritersTest : public EntityWritersTest {
 protected:
  // Saves and reads back; the entities of model space but the spaces' own.
  std::vector<const Record*> saved() {
    EXPECT_EQ(wdxf_save_drawing(), 0);
    wdxf_end();
    // The list returned points into this drawing, so it is kept as a member. Another call to
    // saved() would replace it and leave the earlier pointers dangling.
    drawing_ = read_back("out.vtm");
    std::vector<const Record*> out;
    if (!drawing_) return out;
    for (uint32_t i : drawing_->model_space()->entities) {
      const Record& r = drawing_->at(i);
      if (r.kind != Kind::Block && r.kind != Kind::EndBlk) out.push_back(&r);
    }
    return out;
  }
  // An arc on the unit circle round the origin, its end points worked out from the angles so that
  // both agree. The full flag stays 0 even for a whole turn, which the writer must then recognise
  // from the angles.
  static void arc(double a0, double a1, double width, double* angles = nullptr) {
    double flat[3] = {0, 0, 0};
    double centre[3] = {0, 0, 0}, start[3] = {std::cos(a0), std::sin(a0), 0}, end[3] = {std::cos(a1), std::sin(a1), 0};
    int32_t pen = 3, ltype = 0, layer = 2, full = 0, slot = kModelSlot, ps = 0;
    int16_t lw = 25;
    wdxf_arc(angles ? angles : flat, pen, ltype, layer, width, lw, centre, start, end, a0, a1, full, slot, ps);
  }
  static void ellipse(double a0, double a1) {
    // The axis end is a point, not a vector: (9, 5) less the centre (5, 5) gives a half axis of 4,
    // and the ratio 0.5 makes the other one 2.
    double flat[3] = {0, 0, 0}, centre[3] = {5, 5, 0}, major[3] = {9, 5, 0}, ratio = 0.5, width = 0, rotation = 0;
    double start[3] = {5 + 4 * std::cos(a0), 5 + 2 * std::sin(a0), 0}, end[3] = {5 + 4 * std::cos(a1), 5 + 2 * std::sin(a1), 0};
    int32_t pen = 3, ltype = 0, layer = 2, full = 0, slot = kModelSlot, ps = 0;
    wdxf_ellipse(flat, pen, ltype, layer, ratio, width, centre, start, end, major, a0, a1, rotation, full, slot, ps);
  }
  static std::vector<std::string> kinds(const std::vector<const Record*>& rs) {
    std::vector<std::string> out;
    for (const Record* r : rs) out.emplace_back(r->type);
    return out;
  }
  std::unique_ptr<dwgkit::Drawing> drawing_;
};

TEST_F(CurveWritersTest, WideArcsBecomePolylinesOfBulgedVertices) {
  export_settings.thick_lines = 1;
  export_settings.thick_width = 0.5;
  // A bulge is the tangent of a quarter of the arc's angle, so a long arc is split. The first half
  // circle runs from (1, 0) to (-1, 0) with bulge 1; the remaining 90 degrees end at (0, -1) with
  // bulge tan(pi / 8), about 0.414. The last vertex has bulge 0 because nothing follows it.
  arc(0, 3 * kPiValue / 2, 0.5);
  arc(0, kPiValue, 0.5);
  arc(0, kPiValue / 2, 0.3);  // narrower: an ARC
  const std::vector<const Record*> e = saved();
  ASSERT_EQ(kinds(e), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND", "POLYLINE",
                                                "VERTEX", "VERTEX", "SEQEND", "ARC"}));
  // Compared exactly: a half circle must have a bulge of 1 and not a rounded tangent.
  EXPECT_EQ(e[1]->real(42), 1.0);
  EXPECT_NEAR(e[2]->point(10).x, -1, 1e-12);
  EXPECT_NEAR(e[2]->real(42), std::tan(kPiValue / 8), 1e-12);
  EXPECT_NEAR(e[3]->point(10).y, -1, 1e-12);
  EXPECT_EQ(e[3]->real(42, 0), 0);
  EXPECT_EQ(e[1]->real(40), 0.5);
  EXPECT_EQ(e[6]->real(42), 1.0);
  EXPECT_NEAR(e[7]->point(10).x, -1, 1e-12);
  EXPECT_EQ(e[9]->real(51), 90);
  EXPECT_EQ(e[9]->entity.lineweight, 25);
}

TEST_F(CurveWritersTest, EllipsesAreEllipsesOrBlocksForOldVersions) {
  EXPECT_EQ(wdxf_ellipse_param(kPiValue / 2, 0.5), kPiValue / 2);
  // The angle seen from the centre becomes the ellipse's parameter: tan(45 degrees) / 0.5 = 2, so
  // the result is atan(2). A right angle, where the tangent breaks down, comes back unchanged.
  EXPECT_NEAR(wdxf_ellipse_param(kPiValue / 4, 0.5), std::atan(2.0), 1e-15);
  // Below, version 4 gets a block holding a circle or arc of radius 4, inserted with y scale 0.5
  // to flatten it. The setting is read at each call, so switching to 6 gives a true ELLIPSE in the
  // same drawing. Equal angles mean a whole ellipse.
  export_settings.acadver = 4;
  ellipse(0, 0);
  ellipse(0, kPiValue / 2);
  export_settings.acadver = 6;
  ellipse(0, 0);
  const std::vector<const Record*> e = saved();
  ASSERT_TRUE(drawing_);
  ASSERT_EQ(kinds(e), (std::vector<std::string>{"INSERT", "INSERT", "ELLIPSE"}));
  EXPECT_EQ(e[0]->name(), "XJ_ELLIPSE0");
  EXPECT_EQ(e[1]->name(), "XJ_ELLIPSE1");
  EXPECT_EQ(e[0]->real(42), 0.5);
  const dwgkit::Block* first = drawing_->block_by_name("XJ_ELLIPSE0");
  const dwgkit::Block* second = drawing_->block_by_name("XJ_ELLIPSE1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(drawing_->at(first->entities[1]).type, "CIRCLE");
  EXPECT_EQ(drawing_->at(first->entities[1]).real(40), 4);
  EXPECT_EQ(drawing_->at(second->entities[1]).type, "ARC");
  EXPECT_EQ(e[2]->point(11).x, 4);
  EXPECT_EQ(e[2]->real(40), 0.5);
  EXPECT_NEAR(e[2]->real(42), 2 * kPiValue, 1e-12);
}

TEST_F(CurveWritersTest, FacesSolidsPolylinesAndTiltedCircles) {
  double square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  // Of the edge bits 0x105 only the low ones reach group 70: 0x105 becomes 5, which hides edges 1
  // and 3.
  int32_t four = 4, three = 3, edges = 0x105, pen = 256, ltype = 0, layer = 2, slot = kModelSlot, ps = 0;
  int16_t lw = 13;
  wdxf_solid(square, four, lw, pen, ltype, layer, slot, ps);
  wdxf_3dface(square, three, edges, lw, pen, ltype, layer, slot, ps);
  double elevation[3] = {0, 0, 2}, flat[3] = {0, 0, 0}, width = 0, bulge = 0.5, unused = 0;
  int32_t flags = 1, vertex_flags = 0;
  // A polyline is a run of entities: the POLYLINE, its vertices and the SEQEND that closes them,
  // so these calls must stay in this order with nothing written between them.
  wdxf_polyline(elevation, flat, pen, ltype, layer, width, lw, flags, slot, ps);
  double v1[3] = {0, 0, 2}, v2[3] = {3, 0, 2};
  wdxf_vertex(v1, unused, lw, slot, ps);
  wdxf_arc_vertex(v2, width, bulge, vertex_flags, pen, lw, ltype, layer, slot, ps);
  wdxf_end_polyline(slot, ps, flags);
  double tilted[3] = {0, 90, 0};
  arc(0, 2 * kPiValue, 0, tilted);
  const std::vector<const Record*> e = saved();
  ASSERT_EQ(kinds(e),
            (std::vector<std::string>{"SOLID", "3DFACE", "POLYLINE", "VERTEX", "VERTEX", "SEQEND", "CIRCLE"}));
  // A SOLID takes its last two corners crossed over. The square given in order round its edge
  // therefore has (0, 1) third and (1, 1) fourth; uncrossed, it would be drawn as a bow tie.
  EXPECT_EQ(e[0]->point(12).x, 0);
  EXPECT_EQ(e[0]->point(12).y, 1);
  EXPECT_EQ(e[0]->point(13).x, 1);
  EXPECT_EQ(e[0]->point(13).y, 1);
  EXPECT_EQ(e[0]->entity.colour, 199);
  EXPECT_EQ(e[0]->entity.lineweight, 13) << "a plane's thickness as the SOLID's line weight";
  EXPECT_EQ(e[1]->entity.lineweight, 13);
  // A face of three corners repeats its first one, (0, 0), as the fourth.
  EXPECT_EQ(e[1]->point(13).x, 0);
  EXPECT_EQ(e[1]->point(13).y, 0);
  EXPECT_EQ(e[1]->integer(70), 5);
  EXPECT_EQ(e[2]->integer(70), 1);
  EXPECT_EQ(e[2]->point(10).z, 2);
  EXPECT_EQ(e[4]->real(42), 0.5);
  EXPECT_TRUE(e[6]->entity.rare().has_extrusion);
  // Only z is checked: the tilted plane's normal lies flat, and its direction within the XY plane
  // is left open.
  EXPECT_NEAR(std::fabs(e[6]->entity.rare().extrusion.z), 0, 1e-9) << "a plane turned 90 degrees about X";
  EXPECT_NEAR(e[6]->real(40), 1, 1e-9);
}

}  // namespace
