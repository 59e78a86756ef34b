// A mark-up export of the engine's drawing: the driver, the layer table and
// the viewer's information blocks, read back from the DWG file written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/layer_table.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "dwgkit/file_save.h"
#include "dwgkit/text_utils.h"
#include "dwgread/viewer_data.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/information_blocks.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/testing/engine_export_fixture.h"
#include "files/drawing_stream.h"
#include "geometry/point_transforms.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "runtime/string_slots.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/trace_capture.h"
#include "text/line_state.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;
using dwgkit::TableKind;

using ExportDriverTest = EngineExportTest;

// No layer is named _MARKUP here, so WRITE_DXF_CORE skips its mark-up branch: the tables are
// filled, but model space stays empty and none of the three information blocks exists.
TEST_F(ExportDriverTest, WithoutAMarkupLayerOnlyTablesStylesAndHeaderAreWritten) {
  layer("Walls");
  ScopedTraceCapture trace;
  EXPECT_EQ(export_to(), 0);
  // A DWG file starts with a six-character version tag; AC1015 is the AutoCAD 2000 format.
  EXPECT_EQ(tmp_.read("out.vtm").substr(0, 6), "AC1015");
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  EXPECT_TRUE(model_kinds(*d).empty());
  for (const char* block : {"_INFO_MARKUP_EDITS", "_INFO_QA_ATTRIBS", "_INFO_MEASURE_EDITS"})
    EXPECT_EQ(d->block_by_name(block), nullptr) << block;
  EXPECT_NE(d->find_by_name(TableKind::Layer, "Walls"), nullptr);
  EXPECT_NE(d->find_by_name(TableKind::Style, "ARIAL"), nullptr);
  EXPECT_NE(d->find_by_name(TableKind::LType, "DOT_XJ"), nullptr);
  EXPECT_NE(d->find_by_name(TableKind::AppId, "VISTRANE"), nullptr);
  // XJWDXF prints this message only when the save returned 0, so finding it also checks the status
  // inside the driver.
  EXPECT_NE(trace.take().find("SBMESSAGE DXF/DWG translation complete."), std::string::npos);
  EXPECT_EQ(DXF.reading, 0);
  EXPECT_EQ(DXFOUT.writing_dxf, 0);
}

// The mark-up block, each block a POINT at the origin with flags 2, inserted
// once at the origin on the block layer with invisible attributes 1.5
// heights apart, and a SEQEND; also for a mark-up layer that is off.
TEST_F(ExportDriverTest, AnOffMarkupLayerStillGetsTheMarkupInformationBlock) {
  // Subtracting 1 clears the shown bit and leaves the other properties alone, so the layer exists
  // but is off.
  layer("_MARKUP", 7, kShownThin - 1);
  int32_t next = 12, increment = 2;
  set_qa_next_number(next);
  set_qa_number_increment(increment);
  qa_numbering.prefix = "P-";
  EXPECT_EQ(export_to(), 0);
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  // One INSERT, ten ATTRIBs for the ten settings checked below, and the closing SEQEND.
  EXPECT_EQ(model_kinds(*d), (std::vector<std::string>{"INSERT", "ATTRIB", "ATTRIB", "ATTRIB", "ATTRIB", "ATTRIB",
                                                        "ATTRIB", "ATTRIB", "ATTRIB", "ATTRIB", "ATTRIB", "SEQEND"}));
  EXPECT_EQ(settings_of(*d, "_INFO_MARKUP_EDITS"),
            (std::vector<std::string>{"NEXTQANUM=12", "INCRQANUM=2", "QANUMPREFIX=P-", "IW=0", "IH=0", "DPI=0",
                                      "NUM_PAGES=1", "CUR_PAGE=1", "IVERVT=" + std::to_string(INQ_IVERVT()),
                                      "ALPHA_QANUM=0"}));
  const dwgkit::Block* b = d->block_by_name("_INFO_MARKUP_EDITS");
  ASSERT_NE(b, nullptr);
  std::vector<std::string> inside;
  for (uint32_t i : b->entities) inside.emplace_back(d->at(i).type);
  EXPECT_EQ(inside, (std::vector<std::string>{"BLOCK", "POINT", "ENDBLK"}));
  EXPECT_EQ(d->at(b->entities[0]).flags(), 2);
  const Record* insert = insert_of(*d, "_INFO_MARKUP_EDITS");
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->point(10).x, 0);
  EXPECT_EQ(insert->real(41, 1), 1);
  // Colour 0 is BYBLOCK in DWG and DXF files.
  EXPECT_EQ(insert->entity.colour, 0);
  EXPECT_EQ(layer_name(*d, insert->entity.layer), "0") << "the block layer, layer 0 of the drawing";
  // Rows go down by 1.5 * 0.2 = 0.3, so the ten attributes sit at 0, -0.3, -0.6 and so on to -2.7.
  // The comparison allows a small error because repeated subtraction of 0.3 is not exact in
  // binary.
  double y = 0;
  for (uint32_t i : d->model_space()->entities) {
    const Record& a = d->at(i);
    if (a.kind != Kind::Attrib) continue;
    // Bit 1 of an attribute's flags makes it invisible.
    EXPECT_EQ(a.flags() & 1, 1) << a.text(2);
    EXPECT_DOUBLE_EQ(a.real(40), 0.2) << a.text(2);
    EXPECT_NEAR(a.point(10).y, y, 1e-12) << a.text(2);
    EXPECT_EQ(a.entity.colour, 0);
    y -= 0.3;
  }
  EXPECT_EQ(d->block_by_name("_INFO_QA_ATTRIBS"), nullptr) << "no QA symbol";
  EXPECT_EQ(d->block_by_name("_INFO_MEASURE_EDITS"), nullptr) << "no measurements";
  // Alphabetic numbering adds its next number; measurements their block.
  MEASURE_COM.has_measurements = 1;
  int32_t alpha = 1;
  // The alphabetic prefix travels through string slot 1, so it has to be put there right before
  // set_qa_alpha_prefix.
  put_cstring(1, "AC");
  set_qa_alpha_prefix(alpha);
  EXPECT_EQ(export_to(), 0);
  d = read_back("out.vtm");
  ASSERT_TRUE(d);
  const std::vector<std::string> settings = settings_of(*d, "_INFO_MARKUP_EDITS");
  // The ten settings of the first export plus QANEXTALPHA make eleven. The ALPHA_QANUM entry keeps
  // its place at index 9 and changes from 0 to 1, and the new entry follows it.
  ASSERT_EQ(settings.size(), 11u);
  EXPECT_EQ(settings[9], "ALPHA_QANUM=1");
  EXPECT_EQ(settings[10], "QANEXTALPHA=AC");
  EXPECT_EQ(settings_of(*d, "_INFO_MEASURE_EDITS").size(), 7u);
}

// What the information blocks hold comes back when the file is read: QA
// numbering, the attribute tags with their defaults, the measuring settings.
TEST_F(ExportDriverTest, TheInformationBlocksGiveBackTheirSettings) {
  layer("_MARKUP");
  int32_t next = 31, increment = 5;
  set_qa_next_number(next);
  set_qa_number_increment(increment);
  qa_numbering.prefix = "";
  qa_attrib_tables.table = "Inspection";
  qa_attrib_tables.plus_tag = "";
  // The user's tags start at index 6 of QA.tag and QA.value. Indexes 6 and 7 are written as 1=
  // with D1= and 2= with D2=, so the numbers in the file count from 1.
  QA.user_tag_count = 2;
  QA.tag[6].assign("Gauge");
  QA.value[6].assign("G7");
  QA.tag[7].assign("Note");
  QA.value[7].assign("");
  double scale = 2.5;
  // Length, area and precision get the different values 2, 3 and 4, so that an exchange of these
  // fields on the way out or back would show.
  int32_t use_dimlfac = 0, labels = 1, system = 1, length = 2, area = 3, precision = 4;
  set_measure_settings(scale, use_dimlfac, labels, system, length, area, precision);
  // The blocks as the driver writes them after the tables (a QA symbol, a
  // mark-up entity, cannot be written yet).
  int32_t status = -9;
  // From here the test makes the driver's calls by hand and in the driver's order: settings, path
  // in slot 1, new drawing, line types, applications, layers, information blocks, save. Calling
  // wdxf_write_qa_info directly gets round the driver's test for QA symbols.
  DXFOUT_INIT(status);
  ASSERT_EQ(status, 0);
  put_cstring(1, tmp_.file("out.vtm").c_str());
  wdxf_new_drawing(status);
  ASSERT_EQ(status, 0);
  wdxf_add_ltypes();
  wdxf_add_regapps();
  DXFOUT_LAYER_TABLES();
  wdxf_write_markup_info();
  wdxf_write_qa_info();
  wdxf_write_measure_info();
  ASSERT_EQ(wdxf_save_drawing(), 0);
  wdxf_end();
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  EXPECT_EQ(settings_of(*d, "_INFO_QA_ATTRIBS"),
            (std::vector<std::string>{"VER=4", "ATTRIBSGROUPNAME=Inspection", "NUM=2", "DIMTAG=Dimension",
                                      "MINUSTOL=MinusTol", "1=Gauge", "D1=G7", "2=Note", "D2="}));
  // The user tags start 6 heights down, whatever the header holds.
  std::vector<double> ys;
  // Model space lists each INSERT before its own attributes, so the flag is set again at each
  // INSERT and tells whether the attributes that follow belong to the QA block.
  bool qa = false;
  for (uint32_t i : d->model_space()->entities) {
    const Record& r = d->at(i);
    if (r.kind == Kind::Insert) qa = dwgkit::equal_ignore_case(r.name(), "_INFO_QA_ATTRIBS");
    if (qa && r.kind == Kind::Attrib) ys.push_back(r.point(10).y);
  }
  // Five header settings and two entries for each of the two user tags make nine rows.
  ASSERT_EQ(ys.size(), 9u);
  EXPECT_NEAR(ys[4], -4 * 0.3, 1e-12);
  // The user rows do not continue the header's count: they restart at 6 * 0.2 = 1.2 below the
  // origin, which is also where the fifth header row lies, at 4 * 0.3. Three further steps of 0.3
  // put the last row at -2.1.
  EXPECT_NEAR(ys[5], -6 * 0.2, 1e-12);
  EXPECT_NEAR(ys[8], -6 * 0.2 - 3 * 0.3, 1e-12);
  EXPECT_EQ(settings_of(*d, "_INFO_MEASURE_EDITS"),
            (std::vector<std::string>{"USER_SCALE=2.500000", "FLG_DIMLFAC=0", "FLG_LABELS=1", "SYSTEM=1",
                                      "UNITS_LEN=2", "UNITS_AREA=3", "UNITS_PREC=4"}));

  // Read back over other settings.
  next = 1;
  set_qa_next_number(next);
  qa_numbering.prefix = "OLD";
  double one = 1;
  int32_t zero = 0;
  set_measure_settings(one, zero, zero, zero, zero, zero, zero);
  // Starting from -1 makes a width of 0 proof that the reader stored the file's IW=0.
  int32_t width = -1, height = -1, dpi = -1;
  EXPECT_EQ(read_markup_info_blocks(tmp_.file("out.vtm"), width, height, dpi), 1);
  int32_t n = 0;
  get_qa_next_number(n);
  EXPECT_EQ(n, 31);
  EXPECT_EQ(get_qa_number_increment(), 5);
  EXPECT_EQ(get_qa_last_text(), 0) << "an empty prefix clears it";
  EXPECT_EQ(width, 0);
  // The tags read back land in qa_tags_read, counted from 0, and not at index 6 as in QA.
  EXPECT_EQ(qa_tags_read.count, 2);
  EXPECT_EQ(qa_tags_read.group_name, "Inspection");
  EXPECT_EQ(qa_tags_read.names[0], "Gauge");
  EXPECT_EQ(qa_tags_read.defaults[0], "G7");
  EXPECT_EQ(qa_tags_read.names[1], "Note");
  double s = 0;
  int32_t f = -1, l = -1, sy = -1, le = -1, ar = -1, pr = -1;
  get_measure_settings(s, f, l, sy, le, ar, pr);
  // An exact comparison works because 2.5 has an exact binary form and the six decimals in the
  // file, 2.500000, lose nothing.
  EXPECT_EQ(s, 2.5);
  EXPECT_EQ(std::vector<int32_t>({f, l, sy, le, ar, pr}), std::vector<int32_t>({0, 1, 1, 2, 3, 4}));
}

TEST_F(ExportDriverTest, LayersKeepTheirNumbersAndLayerZeroAlwaysExists) {
  struct Case {
    const char* what;
    int32_t ignore_off;
    std::vector<std::pair<std::string, int32_t>> layers;  // name, properties (layer 1 renamed)
    std::vector<std::string> written;                     // in table order, after "0"
    // The expected output.block_layer_index: 1 when the drawing's own layer 0 is written, 0 when
    // an extra layer 0 has to be added, either because the drawing has none or because its own is
    // off and ignored.
    int32_t block_layer;
  } const cases[] = {
      {"three layers, the first 0", 0, {{"0", kShownThin}, {"Walls", kShownThin}, {"Doors", kShownThin}},
       {"0", "Walls", "Doors"}, 1},
      {"no layer 0: an extra one after the others", 0, {{"Base", kShownThin}, {"Walls", kShownThin}},
       {"0", "Base", "Walls"}, 0},
      {"an off layer is written with its state", 0, {{"0", kShownThin}, {"Off", kShownThin - 1}},
       {"0", "Off"}, 1},
      {"ignoring off layers leaves one out", 1, {{"0", kShownThin}, {"Off", kShownThin - 1}}, {"0"}, 1},
      {"an off 0 ignored brings the extra 0", 1, {{"0", kShownThin - 1}, {"Walls", kShownThin}},
       {"0", "Walls"}, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh database; otherwise the layers of earlier cases would still be
    // in the table.
    end_empty_database();
    start_empty_database();
    for (size_t i = 0; i < c.layers.size(); ++i) {
      // The empty database already has a layer 1, so the first entry of a case renames that
      // record, and only the later entries add layers.
      if (i == 0) {
        LayerRecord rec;
        read_layer_record(1, rec);
        rec.name().assign(c.layers[0].first);
        rec.props() = c.layers[0].second;
        // The layer state is held in the record and again in the state entry, which takes just the
        // low four bits. Both are set so that they agree, whichever of them is read.
        write_layer_record(1, rec);
        *XJLAY0.state_entry(1) = c.layers[0].second % 16;
      } else {
        layer(c.layers[i].first, 7, c.layers[i].second);
      }
    }
    // DXFOUT_INIT reads this file, so it has to be written before the call. With SaveDefaults=0 a
    // write-back of the settings stops after that one key.
    tmp_.write("program/dxf6.ini", "[MarkupEdits]\nSaveDefaults=0\nIgnoreLayerOffEntities=" +
                                       std::to_string(c.ignore_off) + "\n");
    int32_t status = -9;
    DXFOUT_INIT(status);
    ASSERT_EQ(status, 0);
    put_cstring(1, tmp_.file("layers.vtm").c_str());
    wdxf_new_drawing(status);
    ASSERT_EQ(status, 0);
    wdxf_add_ltypes();
    DXFOUT_LAYER_TABLES();
    EXPECT_EQ(output.block_layer_index, c.block_layer) << c.what;
    EXPECT_EQ(wdxf_save_drawing(), 0);
    wdxf_end();
    auto d = read_back("layers.vtm");
    ASSERT_TRUE(d);
    // Defpoints is not among the layers of the cases, so it is left out; the rest must match in
    // table order.
    std::vector<std::string> written;
    for (uint32_t i : d->table(TableKind::Layer).records)
      if (d->at(i).name() != "Defpoints") written.emplace_back(d->at(i).name());
    EXPECT_EQ(written, c.written) << c.what;
    // The extra layer 0 has no engine layer to take its properties from, so it must have fixed
    // ones: colour 7, no flags and line weight 0.
    if (c.block_layer == 0) {
      const Record* zero = d->find_by_name(TableKind::Layer, "0");
      EXPECT_EQ(zero->integer(62), 7) << c.what;
      EXPECT_EQ(zero->flags(), 0) << c.what;
      EXPECT_EQ(zero->integer(370), 0) << c.what;
    }
  }
}

TEST_F(ExportDriverTest, LayerStatesAndThicknessesGiveFlagsAndLineWeights) {
  struct Case {
    const char* name;
    // The state's lowest bit means shown, and flag 1 is set when it is missing; the next bit gives
    // flag 4, locked. State 2 has only the second bit, so its flags are 1 + 4 = 5, while state 5
    // has the lowest but not the second and gives 0. The weight is the DXF line weight in
    // hundredths of a millimetre.
    int32_t state, thickness, flags, weight;
  } const cases[] = {
      {"Off", 0, 3, 1, 13},   {"On", 1, 9, 0, 35},          {"Off locked", 2, 23, 5, 211},
      {"On.locked", 3, 1, 4, 5}, {"Frozen", 5, 0, 0, 0},
  };
  // The properties pack the state below 16, the thickness index in steps of 16 and the line type
  // in steps of 512. "On" is 1 + 16 * 9 + 512 * 2 = 1169. Line type 2 is the DOT_XJ expected
  // below.
  for (const Case& c : cases) layer(c.name, 3, c.state + 16 * c.thickness + 512 * 2);
  EXPECT_EQ(export_to(), 0);
  auto d = read_back("out.vtm");
  ASSERT_TRUE(d);
  for (const Case& c : cases) {
    const std::string name = c.name;  // blanks and dots kept
    const Record* r = d->find_by_name(TableKind::Layer, name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->name(), name) << "letters keep their case";
    EXPECT_EQ(r->flags(), c.flags) << name;
    EXPECT_EQ(r->integer(370), c.weight) << name;
    // DXF marks a layer that is off by a negative colour number, so only the size is compared
    // here.
    EXPECT_EQ(std::abs(r->integer(62)), 3) << name;
    EXPECT_EQ(r->integer(290, 1), 1) << name;
    EXPECT_TRUE(dwgkit::equal_ignore_case(r->text(6), "DOT_XJ")) << name;
  }
}

TEST_F(ExportDriverTest, TheSkipFilter) {
  const int32_t markup = layer("_MARKUP"), off = layer("Off", 7, kShownThin - 1), on = layer("On");
  struct Case {
    // The first three columns go straight into the DXFOUT fields, and construction = 1 keeps
    // construction lines. The rows come in threes: the mark-up layer rule, the off-layer rule, and
    // the thickness rule, where 24 is dropped and 23 is kept.
    int32_t markup_only, skip_off, construction, layer, thickness, skip;
  } const cases[] = {
      {1, 0, 1, on, 1, 1},       {1, 0, 1, markup, 1, 0},   {0, 0, 1, on, 1, 0},
      {0, 1, 1, off, 1, 1},      {0, 0, 1, off, 1, 0},      {0, 1, 1, on, 1, 0},
      {0, 0, 0, on, 24, 1},      {0, 0, 1, on, 24, 0},      {0, 0, 0, on, 23, 0},
  };
  for (const Case& c : cases) {
    DXFOUT.markup_only = c.markup_only;
    DXFOUT.skip_layer_off = c.skip_off;
    DXFOUT.output_construction = c.construction;
    // Stands for the unpacking that entity_passes_filters does before it asks the filter.
    XJCML.thick = c.thickness;
    int32_t l = c.layer;
    EXPECT_EQ(G_SKIP_OUTPUT(l), c.skip) << c.markup_only << c.skip_off << c.construction << " layer " << c.layer
                                        << " thickness " << c.thickness;
  }
}

TEST_F(ExportDriverTest, TheOutputNumberFilter) {
  int32_t a = build::point(0, 0), b = build::point(1, 0);
  const int32_t good = build::line(a, b), closed = build::line(a, a);
  int32_t deleted = build::line(a, b), gone = -b;
  // Storing an end point number as negative marks the line as deleted; NEW_LN recognises it by
  // that sign.
  PUTLNP(deleted, a, gone);
  // Mode 0 applies the checks. Mode 1, used while block definitions are written, must hand back
  // each number unchanged, even -3.
  for (int32_t mode : {0, 1}) {
    DXFOUT.block_mode = mode;
    int32_t n = good;
    EXPECT_EQ(NEW_LN(n), good);
    n = closed;
    EXPECT_EQ(NEW_LN(n), mode == 1 ? closed : 0);
    n = deleted;
    EXPECT_EQ(NEW_LN(n), mode == 1 ? deleted : 0);
    n = a;
    EXPECT_EQ(NEW_PT(n), a);
    n = 0;
    EXPECT_EQ(NEW_PT(n), mode == 1 ? 0 : 0) << "out of range";
    n = -3;
    EXPECT_EQ(NEW_PT(n), mode == 1 ? -3 : 0) << "out of range";
  }
}

// Every mark-up kind is written and none fails the save; what the filters
// leave out is not written.
TEST_F(ExportDriverTest, EveryMarkupKindIsWrittenAndNoneFailsTheSave) {
  const int32_t markup = layer("_MARKUP"), walls = layer("Walls");
  const int32_t a = build::point(0, 0), b = build::point(1, 0);
  build::line(a, b, walls);
  // This line passes the layer filter and is stopped only by NEW_LN, while the line on Walls is
  // stopped by G_SKIP_OUTPUT.
  build::line(a, a, markup);
  tmp_.write("out.vtm", "old");
  EXPECT_EQ(export_to(), 0) << "a line elsewhere and a line from a point to itself are left out";
  struct Kinds {
    const char* what;
    // Builds one entity of the kind on the given layer, so the same kind can be tried first on
    // Walls and then on the mark-up layer.
    int32_t (*make)(int32_t layer);
  } const kinds[] = {
      {"plane", [](int32_t l) {
         return build::plane_over({build::point(0, 0), build::point(1, 0), build::point(1, 1)}, 65536, l);
       }},
      {"circle", [](int32_t l) { return build::circle(build::point(5, 5), build::point(6, 5), l); }},
      {"curve", [](int32_t l) { return build::curve({build::point(7, 7), build::point(8, 8)}, 65536, l); }},
  };
  for (const Kinds& k : kinds) {
    end_empty_database();
    start_empty_database();
    const int32_t m = layer("_MARKUP"), other = layer("Walls");
    k.make(other);
    EXPECT_EQ(export_to(), 0) << k.what << " elsewhere";
    k.make(m);
    // The placeholder is put back after the first export, so a changed file shows that the second
    // export really saved.
    tmp_.write("out.vtm", "old");
    ScopedTraceCapture trace;
    EXPECT_EQ(export_to(), 0) << k.what;
    EXPECT_NE(tmp_.read("out.vtm"), "old") << k.what;
    // A writer that refuses an entity gives its reason to fail_export, which puts it in the trace.
    EXPECT_EQ(trace.take().find("not written yet"), std::string::npos) << k.what;
  }
}

TEST_F(ExportDriverTest, TheDrawingIsAsBeforeTheWrite) {
  layer("_MARKUP");
  const int32_t p = build::point(2000.5, 3, 0);
  // An offset this large makes CHECK_XYZ_OFS shift the drawing during the write, so the point's
  // coordinates test the way back as well.
  XJOFF = XjOffBlock{1000.5, 0, 0};
  // WRITE_DXF_CORE sets both flags to 1, so starting from 0 shows whether the old values return.
  XJNOCH.ent_inside = 0;
  XJNOCH.ent_inside_default = 0;
  double ox = 10, oy = 20, oz = 0, ra = 0, rb = 0, rc = 30;
  int32_t set = 0;
  // Gives the user axes that differ from the world axes, because XJWDXF switches to world axes and
  // must bring these back.
  SETLAX(ox, oy, oz, ra, rb, rc, set);
  const XjM33Block axes = XJM33;
  int32_t highest[7];
  std::memcpy(highest, XJCONT.highest, sizeof highest);
  EXPECT_EQ(export_to(), 0);
  double xyz[3];
  int32_t n = p;
  GETXYZ(n, xyz);
  EXPECT_EQ(xyz[0], 2000.5);
  EXPECT_EQ(DXFOFS.large, 0);
  EXPECT_EQ(DXFOFS.negated[0], 0);
  EXPECT_EQ(XJNOCH.ent_inside, 0);
  EXPECT_EQ(XJNOCH.ent_inside_default, 0);
  EXPECT_EQ(XJM33.local_on, 1);
  // The matrix must match bit for bit: XJWDXF restores a saved copy, where a recomputed matrix
  // could differ by rounding.
  EXPECT_EQ(std::memcmp(XJM33.local_to_global, axes.local_to_global, sizeof axes.local_to_global), 0);
  EXPECT_EQ(std::memcmp(XJCONT.highest, highest, sizeof highest), 0);
  EXPECT_EQ(DXF.reading, 0);
}

// The offset shift the write makes and undoes: the drawing was moved by
// minus its offset when it was read, and is written where the file had it.
TEST_F(ExportDriverTest, AnOffsetBeyondOneShiftsTheDrawingBackForTheWrite) {
  const int32_t p = build::point(5, 0, 0);
  struct Case {
    double offset;
    // The point's x between the two calls. Offsets of 0.75 and -1 are not beyond one and leave it
    // at 5; 1000.5 moves it to 1005.5 until RESTORE_XYZ_OFS.
    double during;
  } const cases[] = {{0.75, 5}, {-1, 5}, {1000.5, 5 + 1000.5}};
  for (const Case& c : cases) {
    XJOFF = XjOffBlock{c.offset, 0, 0};
    CHECK_XYZ_OFS();
    double xyz[3];
    int32_t n = p;
    GETXYZ(n, xyz);
    EXPECT_EQ(xyz[0], c.during) << c.offset;
    RESTORE_XYZ_OFS();
    GETXYZ(n, xyz);
    EXPECT_EQ(xyz[0], 5) << c.offset;
    EXPECT_EQ(DXFOFS.large, 0);
    EXPECT_EQ(DXFOFS.negated[0], 0);
  }
}

TEST_F(ExportDriverTest, FailuresWriteNothingAndAreReported) {
  layer("_MARKUP");
  tmp_.write("out.vtm", "old");
  {
    // The inner scope ends the allocation failure before the checks below, which need memory
    // themselves.
    ScopedAllocFailure no_memory;
    EXPECT_NE(export_to(), 0);
  }
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text, "Memory Allocation Error");
  EXPECT_TRUE(tmp_.read("out.vtm") == "old");
  // Still 0, because XJWDXF returns before it sets the flag when the set-up fails.
  EXPECT_EQ(DXF.reading, 0);

  // This failure comes late, at the save, after the whole drawing has been built, so the flags
  // have been set and must be cleared again.
  dwgkit::fail_file_write_at(1);
  ScopedTraceCapture trace;
  EXPECT_NE(export_to(), 0);
  EXPECT_TRUE(tmp_.read("out.vtm") == "old");
  std::string text = trace.take();
  EXPECT_NE(text.find("ERROR Saving DWG file: " + tmp_.file("out.vtm")), std::string::npos);
  EXPECT_EQ(text.find("translation complete"), std::string::npos);
  EXPECT_EQ(DXF.reading, 0);
  EXPECT_EQ(DXFOUT.writing_dxf, 0);
  // 0 turns the forced write failure off; otherwise it could be taken for the cause of the folder
  // failures that follow.
  dwgkit::fail_file_write_at(0);

  // A folder that does not exist, and one that cannot be written.
  EXPECT_NE(export_to("no/such/out.vtm"), 0);
  std::filesystem::create_directories(tmp_.file("locked"));
  std::filesystem::permissions(tmp_.file("locked"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access(tmp_.file("locked").c_str(), W_OK) != 0) {  // the super-user writes anyway
    EXPECT_NE(export_to("locked/out.vtm"), 0);
  }
  // Write permission comes back before the folder is inspected, so that it can also be removed
  // afterwards. The folder must be empty: a failed save leaves no partial file behind.
  std::filesystem::permissions(tmp_.file("locked"), std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_empty(tmp_.file("locked")));
}

}  // namespace
