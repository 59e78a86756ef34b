// The DXF front end against the real drawings of the corpus.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dwgkit/kit.h"
#include "dwgkit/paged_file.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/testing/corpus.h"
#include "testing/test_paths.h"

namespace dwgkit {
namespace {

namespace fs = std::filesystem;

// Entity counts by DXF name over a block's list (BLOCK and ENDBLK left out).
std::map<std::string, int> census(const Drawing& d, const Block& b) {
  // The block's entity list holds record indices, so each one is looked up through the drawing. A
  // name met for the first time starts at 0 in the map, and a name that does not occur has no
  // entry.
  std::map<std::string, int> c;
  for (uint32_t i : b.entities) {
    const Record& r = d.at(i);
    // The filter goes by kind, but the count goes by the DXF name. An ACAD_TABLE record, whose
    // kind is Insert, is therefore counted under ACAD_TABLE and not under INSERT.
    if (r.kind != Kind::Block && r.kind != Kind::EndBlk) ++c[r.type];
  }
  return c;
}

// Adds up the counts without the records that only continue another entity. A census of one
// POLYLINE, four VERTEX and one SEQEND gives 1, not 6.
int top_level(const std::map<std::string, int>& c) {
  int n = 0;
  for (const auto& [type, count] : c)
    if (type != "VERTEX" && type != "SEQEND" && type != "ATTRIB") n += count;
  return n;
}

TEST(DxfCorpus, EveryFileOpensWithModelAndPaperSpace) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(std::string(VT_TESTDATA) + "/corpus/dxf")) {
    std::string ext = entry.path().extension().string();
    // Only these two spellings are taken. Other files in the directory are passed over and do not
    // count towards the minimum at the end.
    if (ext != ".dxf" && ext != ".DXF") continue;
    ++files;
    LoadResult r = load(entry.path().string());
    // A fatal check ends the whole test, so the files after the first one that fails to load are
    // not looked at. The reference taken next is valid only while this turn's result lives.
    ASSERT_TRUE(r.drawing) << entry.path() << ": " << r.message;
    const Drawing& d = *r.drawing;
    ASSERT_NE(d.model_space(), nullptr) << entry.path();
    ASSERT_NE(d.paper_space(), nullptr) << entry.path();
    // Model and paper space are the last two block records.
    const Table& brt = d.table(TableKind::BlockRecord);
    // The sizes are unsigned: with a single record, size() - 2 would wrap round to a huge index.
    // This check must therefore come before the two lookups below, which also rely on blocks and
    // block records standing in the same order.
    ASSERT_GE(brt.records.size(), 2u);
    EXPECT_EQ(d.blocks[brt.records.size() - 2].model_space, true) << entry.path();
    EXPECT_EQ(d.blocks[brt.records.size() - 1].paper_space, true) << entry.path();
    // Every entity of every listed block can be found by its handle, and its
    // layer is a LAYER record.
    for (const Block& b : d.blocks) {
      if (b.purged) continue;
      // An empty list must stop the test here, because front() and back() below need an element. A
      // listed block holds at least its own BLOCK and ENDBLK records, which census leaves out
      // again.
      ASSERT_FALSE(b.entities.empty());
      EXPECT_EQ(d.at(b.entities.front()).kind, Kind::Block) << b.name;
      EXPECT_EQ(d.at(b.entities.back()).kind, Kind::EndBlk) << b.name;
      for (uint32_t i : b.entities) {
        const Record& e = d.at(i);
        // Addresses are compared, not contents. If two records shared a handle, find could return
        // only one of them, and the other would fail here.
        ASSERT_EQ(d.find(e.handle), &e);
        EXPECT_NE(d.seek(TableKind::Layer, e.entity.layer), nullptr) << e.type;
        EXPECT_NE(d.seek(TableKind::LType, e.entity.linetype), nullptr) << e.type;
      }
    }
  }
  // Without a minimum, a directory with no DXF files would pass, since the loop would check
  // nothing.
  EXPECT_GE(files, 35);
}

TEST(DxfCorpus, SampleCensusOfTheEntitiesSection) {
  // The same numbers are expected of all four files, so neither the version nor the ASCII or
  // binary form may change what is read.
  for (const char* name : {"acadsharp__sample_AC1015_ascii.dxf", "acadsharp__sample_AC1018_ascii.dxf",
                           "acadsharp__sample_AC1032_ascii.dxf", "acadsharp__sample_AC1032_binary.dxf"}) {
    SCOPED_TRACE(name);
    auto d = open_dxf(name);
    ASSERT_TRUE(d);
    auto model = census(*d, *d->model_space());
    auto paper = census(*d, *d->paper_space());
    EXPECT_EQ(top_level(model), 163);
    // The whole map is compared, so one paper-space entity of any other type fails, not just a
    // wrong number of viewports.
    EXPECT_EQ(paper, (std::map<std::string, int>{{"VIEWPORT", 2}}));
    // This sum includes the VERTEX, SEQEND and ATTRIB records that top_level leaves out. Model
    // space must come to 183, which is 163 top-level entities and 20 such records; the 2
    // paper-space viewports make it 185.
    int all = 0;
    for (const auto& [type, count] : model) all += count;
    EXPECT_EQ(all + 2, 185);
    EXPECT_EQ(model["TEXT"], 29);
    EXPECT_EQ(model["LINE"], 26);
    EXPECT_EQ(model["LWPOLYLINE"], 21);
    EXPECT_EQ(model["MULTILEADER"], 15);
    EXPECT_EQ(model["DIMENSION"], 11);
    EXPECT_EQ(model["HATCH"], 8);
    // The text after << is evaluated only when the check fails, and then there is at least one
    // warning, so front() has something to return.
    EXPECT_TRUE(d->warnings.empty()) << d->warnings.front().text;
    // The paper-space viewports carry the paper-space flag.
    for (uint32_t i : d->paper_space()->entities)
      if (d->at(i).kind == Kind::Viewport) {
        EXPECT_TRUE(d->at(i).entity.paper_space);
      }
  }
}

// The tolerance is relative to the larger value: 50 and 50.00000000001 differ by 1e-11 and pass,
// as the bound is 5e-11. Against 0 the match must in effect be exact, since 0 and 1e-20 have a
// bound of only 1e-32. The test for equality also lets equal infinities pass, whose difference is
// not a number.
bool same_real(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

// Binary and ASCII files saved from one drawing read the same.
void expect_same_drawing(const Drawing& a, const Drawing& b) {
  // The values of these variables may differ between the two files, so they are not compared. The
  // variables still count towards the header sizes.
  static const std::set<std::string> differ = {"$HANDSEED",  "$VERSIONGUID", "$FINGERPRINTGUID", "$TDINDWG",
                                               "$TDUSRTIMER", "$TDUPDATE",    "$TDUUPDATE"};
  // The loop walks only the first header. A variable that only the second one holds shows up
  // through this count.
  EXPECT_EQ(a.header.size(), b.header.size());
  for (size_t i = 0; i < a.header.size(); ++i) {
    std::string name(a.header.name_at(i));
    if (differ.count(name)) continue;
    const Group& ga = a.header.value_at(i);
    const Group* gb = b.header.find(name);
    // A fatal check in a helper leaves the helper alone, not the test that called it. The layers
    // and blocks are then not compared, but the caller goes on with its next version.
    ASSERT_NE(gb, nullptr) << name;
    // The types must agree before the switch, which picks the field to read from both groups by
    // the type of the first one.
    ASSERT_EQ(int(ga.type), int(gb->type)) << name;
    if (name.back() == '#') {  // the handle of a named record: handles made up for R12 files differ
      // Both handles must lead to a record before name() is called on the results. The records are
      // then compared by name, for instance the layer that "$CLAYER#" points at.
      ASSERT_TRUE(a.find(ga.handle) && b.find(gb->handle)) << name;
      EXPECT_EQ(a.find(ga.handle)->name(), b.find(gb->handle)->name()) << name;
      continue;
    }
    // Texts are fetched through the header each group came from. Reals and points allow for the
    // rounding of decimal text, while the types left to the default must match exactly.
    switch (ga.type) {
      case ValueType::Text:
      case ValueType::Binary: EXPECT_EQ(a.header.text_of(ga), b.header.text_of(*gb)) << name; break;
      case ValueType::Real: EXPECT_TRUE(same_real(ga.real, gb->real)) << name << " " << ga.real << " " << gb->real; break;
      case ValueType::Point:
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_real(ga.point[k], gb->point[k])) << name;
        break;
      default: EXPECT_EQ(ga.integer, gb->integer) << name;
    }
  }
  // Layers are keyed by name, so neither their order nor their handles matter. Group 62 is the
  // colour number, negative for a layer that is off, so the on or off state is compared as well.
  auto layers = [](const Drawing& d) {
    std::map<std::string, int64_t> m;
    for (uint32_t i : d.table(TableKind::Layer).records) m[std::string(d.at(i).name())] = d.at(i).integer(62);
    return m;
  };
  EXPECT_EQ(layers(a), layers(b));
  // Each block is reduced to its census. A missing or extra entity shows up under the block's
  // name, but a changed coordinate does not.
  auto blocks = [](const Drawing& d) {
    std::map<std::string, std::map<std::string, int>> m;
    for (const Block& blk : d.blocks) m[blk.name] = census(d, blk);
    return m;
  };
  EXPECT_EQ(blocks(a), blocks(b));
}

TEST(DxfCorpus, BinaryAndAsciiOfOneSampleReadTheSame) {
  // One version is recent and one is R12, so both the handles read from a file and those made up
  // by the reader pass through the comparison.
  for (const char* version : {"AC1032", "AC1009"}) {
    SCOPED_TRACE(version);
    auto ascii = open_dxf(std::string("acadsharp__sample_") + version + "_ascii.dxf");
    auto binary = open_dxf(std::string("acadsharp__sample_") + version + "_binary.dxf");
    ASSERT_TRUE(ascii && binary);
    expect_same_drawing(*ascii, *binary);
  }
}

// Texts arrive alike from both kinds of file: a line feed that the binary
// file holds comes as the "^J" the ASCII file writes.
TEST(DxfCorpus, BinaryAndAsciiTextsOfOneSampleAreTheSame) {
  // Collects texts in the order of the drawing's records, across all blocks. Both codes are needed
  // because a long MTEXT is split: its leading pieces stand in group 3 and the last in group 1.
  auto texts = [](const Drawing& d) {
    std::vector<std::string> out;
    for (const Record& r : d.records) {
      if (r.kind != Kind::Text && r.kind != Kind::MText && r.kind != Kind::Tolerance) continue;
      for (const Group& g : r.groups)
        if ((g.code == 1 || g.code == 3) && g.type == ValueType::Text) out.emplace_back(r.text_of(g));
    }
    return out;
  };
  auto ascii = open_dxf("acadsharp__sample_AC1032_ascii.dxf");
  auto binary = open_dxf("acadsharp__sample_AC1032_binary.dxf");
  ASSERT_TRUE(ascii && binary);
  const std::vector<std::string> from_ascii = texts(*ascii);
  // Vectors compare element by element, so the texts must also come in the same order from both
  // files.
  EXPECT_EQ(from_ascii, texts(*binary));
  // Two empty lists would be equal too. This text shows that the lists hold something and that the
  // "^J" form really occurs in them.
  EXPECT_NE(std::find(from_ascii.begin(), from_ascii.end(), "99^Ja"), from_ascii.end()) << "a tolerance's two rows";
}

TEST(DxfCorpus, DamagedFilesGiveWhatTheyHold) {
  // 397 ENTITIES sections and no EOF.
  auto recover = open_dxf("ezdxf__recover01.dxf");
  ASSERT_TRUE(recover);
  auto c = census(*recover, *recover->model_space());
  // The lines are spread over many sections, so a reader that stopped after the first ENTITIES
  // section, or let each one replace the last, would miss this count.
  EXPECT_EQ(c["LINE"], 1441);
  EXPECT_EQ(c["TEXT"], 63);
  EXPECT_FALSE(recover->warnings.empty());
  // Trash after EOF is never read.
  auto trash = open_dxf("ezdxf__R12_with_trash_beyond_EOF.dxf");
  // The comparison below takes in the whole map: a single entity read from behind the EOF would
  // add a name or raise the count of circles.
  ASSERT_TRUE(trash);
  EXPECT_EQ(census(*trash, *trash->model_space()), (std::map<std::string, int>{{"CIRCLE", 1}}));
}

TEST(DxfCorpus, R12FilesGetBlockRecordsHandlesAndOwners) {
  auto d = open_dxf("acadsharp__sample_AC1009_ascii.dxf");
  ASSERT_TRUE(d);
  // The file's $MODEL_SPACE and $PAPER_SPACE blocks are the spaces; no
  // second model space is made up.
  EXPECT_EQ(d->model_space()->name, "$MODEL_SPACE");
  EXPECT_EQ(d->paper_space()->name, "$PAPER_SPACE");
  // Each comparison adds 0 or 1. Case is ignored, so a made-up space would be found in any
  // spelling.
  int spaces = 0;
  for (const Block& b : d->blocks) spaces += equal_ignore_case(b.name, "*Model_Space") || equal_ignore_case(b.name, "*Paper_Space");
  EXPECT_EQ(spaces, 0);
  const Table& brt = d->table(TableKind::BlockRecord);
  // Block i and block record i describe the same block. The loop below uses one index for both
  // lists.
  EXPECT_EQ(brt.records.size(), d->blocks.size());
  for (size_t i = 0; i < d->blocks.size(); ++i) {
    const Record& rec = d->at(brt.records[i]);
    EXPECT_EQ(rec.kind, Kind::BlockRecord);
    EXPECT_EQ(rec.name(), d->blocks[i].name);
    for (uint32_t e : d->blocks[i].entities) {
      const Record& ent = d->at(e);
      // The parts of polylines and inserts are not held to this owner rule. All other records are,
      // the block's own BLOCK and ENDBLK included.
      if (ent.kind == Kind::Vertex || ent.kind == Kind::SeqEnd || ent.kind == Kind::Attrib) continue;
      EXPECT_EQ(ent.owner, rec.handle);
    }
  }
  // Paper space comes from group 67.
  auto paper = census(*d, *d->paper_space());
  EXPECT_GT(paper["VIEWPORT"], 0);
}

// An R12 viewport keeps its view in its extended data ("MVIEW"): it arrives
// as the groups later DXF writes, and the data is gone.
TEST(DxfCorpus, R12ViewportsGetTheirViewFromTheirExtendedData) {
  auto d = open_dxf("acadsharp__sample_AC1009_ascii.dxf");
  ASSERT_TRUE(d);
  // The pointers lead into the drawing's own records, so they can be used only while d is open.
  std::vector<const Record*> viewports;
  for (uint32_t e : d->paper_space()->entities)
    if (d->at(e).kind == Kind::Viewport) viewports.push_back(&d->at(e));
  // The count must be exact before viewports[0] is read. The sheet's own viewport is expected to
  // come first in paper space.
  ASSERT_EQ(viewports.size(), 2u);
  // The sheet's viewport: its view height is the sheet's height, its view
  // centre the sheet's centre, looking straight down at the origin.
  const Record& sheet = *viewports[0];
  EXPECT_DOUBLE_EQ(sheet.real(45), 8.7472440944881882);
  EXPECT_DOUBLE_EQ(sheet.point(12).x, 7.9813029013506149);
  EXPECT_DOUBLE_EQ(sheet.point(12).y, 3.9671916098106572);
  EXPECT_DOUBLE_EQ(sheet.point(16).z, 1.0);
  EXPECT_DOUBLE_EQ(sheet.point(17).x, 0.0);
  // Group 42 is the lens length of the view.
  EXPECT_DOUBLE_EQ(sheet.real(42), 50.0);
  for (const Record* v : viewports) {
    // A view height of zero would show that the view was not taken over for this viewport. Below,
    // only the text "MVIEW" must be gone; other extended data may stay.
    EXPECT_GT(v->real(45), 0.0);
    for (const Group& g : v->xdata) EXPECT_NE(v->text_of(g), "MVIEW");
  }
}

// An AutoCAD 2.6 file writes each LINE's groups as 10, 11, 20, 21, 30, 31:
// its lines span exactly the extents its header gives, (0, 0) to
// (3.625, 1.625), with y values of their own.
TEST(DxfCorpus, OldLineGroupsGiveTheOutlineOfTheHeadersExtents) {
  auto d = open_dxf("ezdxf__AC1003_LINE_Example.dxf");
  ASSERT_TRUE(d);
  const Point3 low = d->header.point("$EXTMIN"), high = d->header.point("$EXTMAX");
  // Holds the lowest x and y, then the highest x and y. The start values are the wrong way round
  // on purpose, so that the first point replaces all four.
  double box[4] = {1e300, 1e300, -1e300, -1e300};
  std::set<double> ys;
  int lines = 0;
  for (uint32_t i : d->model_space()->entities) {
    const Record& e = d->at(i);
    if (e.kind != Kind::Line) continue;
    ++lines;
    // Groups 10 and 11 are the start and the end of the line. In this file group 20 comes only
    // after group 11, yet it must still become the y of the start point.
    for (int code : {10, 11}) {
      const Point3 p = e.point(code);
      box[0] = std::min(box[0], p.x);
      box[1] = std::min(box[1], p.y);
      box[2] = std::max(box[2], p.x);
      box[3] = std::max(box[3], p.y);
      ys.insert(p.y);
    }
  }
  // If no line were read, the box would keep its start values of 1e300, so the number of lines is
  // checked first.
  ASSERT_GT(lines, 4);
  EXPECT_DOUBLE_EQ(box[0], low.x);
  EXPECT_DOUBLE_EQ(box[1], low.y);
  EXPECT_DOUBLE_EQ(box[2], high.x);
  EXPECT_DOUBLE_EQ(box[3], high.y);
  // Two y values would be enough to fill the extents. A third one shows that the lines keep their
  // own heights between the edges.
  EXPECT_GT(ys.size(), 2u) << "the lines' own y values";
}

// The header values the reader takes, in the form the kit promises.
TEST(DxfCorpus, HeaderHoldsWhatTheReaderReads) {
  auto d = open_dxf("acadsharp__sample_AC1015_ascii.dxf");
  ASSERT_TRUE(d);
  const Header& h = d->header;
  // In these three loops a missing variable yields -1, which matches none of the types, so the
  // check fails with the variable's name instead of reading through a null pointer.
  for (const char* point : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$PLIMMIN", "$PLIMMAX", "$UCSXDIR",
                            "$UCSYDIR", "$UCSORG", "$INSBASE"})
    EXPECT_EQ(h.find(point) ? int(h.find(point)->type) : -1, int(ValueType::Point)) << point;
  for (const char* real : {"$LTSCALE", "$DIMLFAC", "$TEXTSIZE", "$TDCREATE", "$TDUPDATE", "$TDINDWG"})
    EXPECT_EQ(h.find(real) ? int(h.find(real)->type) : -1, int(ValueType::Real)) << real;
  // DXF writes $DWGCODEPAGE as a name, but the header holds it as a number, so it belongs with the
  // integers.
  for (const char* integer : {"$ATTMODE", "$PSLTSCALE", "$LUNITS", "$LUPREC", "$FILLMODE", "$TILEMODE", "$USERI1",
                              "$USERI2", "$USERI3", "$USERI4", "$DWGCODEPAGE"})
    EXPECT_EQ(h.find(integer) ? int(h.find(integer)->type) : -1, int(ValueType::Integer)) << integer;
  EXPECT_EQ(h.text("$ACADVER"), "AC1015");
  EXPECT_EQ(h.text("$CLAYER"), "0");
  // The plain variable holds the layer's name, and the one ending in "#" holds the handle of its
  // record. A handle of 0 would mean that no record was found.
  EXPECT_NE(h.handle("$CLAYER#"), 0u);
  EXPECT_NE(h.handle("$HANDSEED"), 0u);
  // Julian dates: day number and fraction.
  EXPECT_GT(h.real("$TDCREATE"), 2400000.0);
  EXPECT_GE(h.real("$TDUPDATE"), h.real("$TDCREATE"));
}

TEST(DxfCorpus, Utf8TextArrivesInTheDrawingsCodePage) {
  auto d = open_dxf("ezdxf__dxf_unicode.dxf");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->header.integer("$DWGCODEPAGE"), 30);
  // The byte FC is the u with two dots in the Windows Latin code page; in UTF-8 it would be the
  // two bytes C3 BC. The second one is spelled out as \U+00FC in the file and must stay as those
  // seven characters.
  const Record* layer = d->find_by_name(TableKind::Layer, "Tsch\xFCss mit \\U+00FC");
  EXPECT_NE(layer, nullptr);
}

TEST(DxfCorpus, TableEntityIsAnInsertOfItsBlock) {
  auto d = open_dxf("ezdxf__acad_table_simple.dxf");
  ASSERT_TRUE(d);
  // The loop looks for the DXF name, because the kind alone would not tell the table from an
  // ordinary insert.
  const Record* table = nullptr;
  for (uint32_t i : d->model_space()->entities)
    if (d->at(i).type == "ACAD_TABLE") table = &d->at(i);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->kind, Kind::Insert);
  // Group 2 names the block to insert, as for any INSERT. The table's grid and cell texts are
  // found in that block, as lines and MTEXT.
  const Block* b = d->block_by_name(table->text(2));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "*T1");
  auto c = census(*d, *b);
  EXPECT_EQ(c["LINE"], 8);
  EXPECT_EQ(c["MTEXT"], 7);
}


// A file read from memory gives the same drawing as the file read from disk:
// one ASCII and one binary file, each bigger than the eight page buffers.
TEST(LoadMemory, GivesTheSameDrawingAsTheFile) {
  for (const char* name : {"acadsharp__sample_AC1009_ascii.dxf", "acadsharp__sample_AC1009_binary.dxf"}) {
    SCOPED_TRACE(name);
    // The file must be read in binary mode: a changed line end or a lost byte would make the two
    // loads differ for reasons outside the kit.
    std::ifstream in(dxf_corpus(name), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A smaller file would fit into the page buffers all at once, and the reading would not have
    // to use a buffer again for another page.
    ASSERT_GT(bytes.size(), size_t(kPageSize * kPageSlots));
    // Only the load from memory reports its progress here. The list must be declared before the
    // call, as the callback fills it through a reference.
    std::vector<int32_t> seen;
    LoadResult from_memory = load_memory(bytes.data(), bytes.size(), name, [&](int32_t p) { seen.push_back(p); });
    LoadResult from_file = load(dxf_corpus(name));
    ASSERT_TRUE(from_memory.drawing) << from_memory.message;
    ASSERT_TRUE(from_file.drawing);
    const Drawing& m = *from_memory.drawing;
    const Drawing& f = *from_file.drawing;
    // The counts must agree before the loop uses one index for both lists.
    ASSERT_EQ(m.records.size(), f.records.size());
    for (size_t i = 0; i < m.records.size(); ++i) {
      ASSERT_EQ(m.records[i].type, f.records[i].type) << i;
      ASSERT_EQ(m.records[i].handle, f.records[i].handle) << i;
      ASSERT_EQ(m.records[i].groups.size(), f.records[i].groups.size()) << i;
      // Texts are compared by content, but groups only by their number, so a wrong coordinate
      // would not be noticed here.
      ASSERT_EQ(m.records[i].texts, f.records[i].texts) << i;
    }
    EXPECT_EQ(m.blocks.size(), f.blocks.size());
    EXPECT_EQ(m.warnings.size(), f.warnings.size());
    EXPECT_EQ(m.version(), f.version());
    // front() and back() need an element, so a load that reports no progress must end the test at
    // this point.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
  }
}

TEST(LoadMemory, NoBytesIsAnEmptyFileAndOtherBytesAreNoDrawing) {
  // The third argument is the name that messages use in place of a path, as the expected text
  // below shows.
  LoadResult empty = load_memory("", 0, "nothing");
  EXPECT_FALSE(empty.drawing);
  EXPECT_EQ(empty.error, LoadError::EmptyFile);
  EXPECT_EQ(empty.message, "The file is empty: nothing");
  const char junk[] = "\x01\x02 not a drawing at all";
  // The size leaves out the zero byte that ends the literal. The kind of error is left open; there
  // only has to be one, with a message.
  LoadResult other = load_memory(junk, sizeof junk - 1);
  EXPECT_FALSE(other.drawing);
  EXPECT_NE(other.error, LoadError::None);
  EXPECT_FALSE(other.message.empty());
}

}  // namespace
}  // namespace dwgkit
