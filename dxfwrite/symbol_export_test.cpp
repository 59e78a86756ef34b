// The engine's symbols in the edit file: texts line by line, QA numbers with
// their owner and page, the text styles of the fonts in use, block references
// as INSERTs and the definitions of their blocks, read back from the DWG file
// written.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "dwgkit/readers.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/writer.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/testing/engine_export_fixture.h"
#include "geometry/half_words.h"
#include "markup/markup_blocks.h"
#include "runtime/testing/trace_capture.h"

namespace {

using dwgkit::Kind;
using dwgkit::Record;

class SymbolExportTest : public EngineExportTest {
 protected:
  // A symbol on the layer: its string, code word, rotation halves (cosine
  // and sine x 10000), height and insertion point.
  static int32_t text(const std::string& s, int32_t layer, double x, double y, double height = 2, int32_t font = 1,
                      int32_t justification = 0, int32_t cosine = 10000, int32_t sine = 0, int32_t oblique = 0) {
    build::PlacedSymbol p;
    int32_t code = 0;
    PACK(code, justification, font);
    p.code = code;
    PACK(p.rotation, cosine, sine);
    p.layer = layer;
    p.pen = 5 * 65536 + 1;
    p.height = height;
    p.x = x;
    p.y = y;
    int32_t n = build::placed_symbol(s, p);
    XJTEXT.rec.word(symbol_word::kKindWord) = oblique;
    PSTSTR(n);
    return n;
  }
  // A reference symbol of the path on the layer at (x, y), scales s.
  static int32_t reference(const std::string& path, int32_t layer, double x, double y, double s = 1) {
    build::PlacedSymbol p;
    p.code = kCodeInsert;
    p.layer = layer;
    p.pen = 7 * 65536 + 1;
    p.height = s;
    p.width = s;
    p.scale3 = s;
    p.x = x;
    p.y = y;
    return build::placed_symbol(path, p);
  }
  static void integer_attribute(int32_t n, const char* name, int32_t value) {
    int32_t key = attribute_name_key(name), kind = 5, e = n, v = value;
    IPUTNGA(kind, e, key, v);
  }
  static void text_attribute(int32_t n, const char* name, const std::string& value) {
    int32_t key = attribute_name_key(name), kind = 5, e = n, length = int32_t(value.size());
    FixedText<256> t(value);
    PUTNGA(kind, e, key, t, length);
  }
  // A block file in the work folder holding a line and the references given.
  void block_file(const std::string& name, const std::vector<std::string>& references = {}) {
    open_block_file_at(tmp_.file("work/" + name + ".DF3"));
    build::line(build::point(0, 0), build::point(1, 1), 1);
    for (const std::string& r : references) reference(tmp_.file("work/" + r + "|"), 1, 2, 2);
    ASSERT_EQ(close_markup_block(), 0) << name;
  }
  // Exports, reads back and audits the DXF form with ezdxf.
  void export_and_read() {
    ASSERT_EQ(export_to(), 0);
    drawing_ = read_back("out.vtm");
    ASSERT_TRUE(drawing_);
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*drawing_, tmp_.file("out.dxf")));
  }
  std::vector<const Record*> of_kind(Kind kind, const char* block = nullptr) const {
    std::vector<const Record*> out;
    const dwgkit::Block* b = block ? drawing_->block_by_name(block) : drawing_->model_space();
    if (b == nullptr) return out;
    for (uint32_t i : b->entities)
      if (drawing_->at(i).kind == kind) out.push_back(&drawing_->at(i));
    return out;
  }
  // The names of the blocks defined, in the order of their definitions,
  // but the spaces and the viewer's information blocks.
  // Exports and reads back, checking that the export left the drawing's
  // highest numbers as they were; what was traced meanwhile.
  std::string export_and_read_traced() {
    int32_t highest[7];
    for (int32_t k = 0; k < 7; ++k) highest[k] = XJCONT.highest[k];
    ScopedTraceCapture trace;
    export_and_read();
    const std::string traced = trace.take();
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(XJCONT.highest[k], highest[k]) << k;
    return traced;
  }
  // The model space's block references, the drawing-information block's left
  // out, and their names.
  std::vector<const Record*> block_inserts() const {
    std::vector<const Record*> out;
    for (const Record* r : of_kind(Kind::Insert))
      if (r->name().rfind("_INFO", 0) != 0) out.push_back(r);
    return out;
  }
  std::vector<std::string> inserted_blocks() const {
    std::vector<std::string> out;
    for (const Record* r : block_inserts()) out.emplace_back(r->name());
    return out;
  }
  std::vector<std::string> defined_blocks() const {
    std::vector<std::string> out;
    for (uint32_t i : drawing_->table(dwgkit::TableKind::BlockRecord).records) {
      const std::string name(drawing_->at(i).name());
      if (name[0] != '*' && name.rfind("_INFO", 0) != 0) out.push_back(name);
    }
    return out;
  }
  static std::vector<std::string> values(const Record& r) {
    std::vector<std::string> out;
    for (const dwgkit::Group& g : r.xdata)
      if (g.code == 1000 || g.code == 1004) out.emplace_back(r.text_of(g));
    return out;
  }
  std::unique_ptr<dwgkit::Drawing> drawing_;
};

// Each text line by line: the lines 1.5 heights apart in the text's own
// frame, its angle from the packed rotation; raster images and texts
// without height write nothing.
TEST_F(SymbolExportTest, TextsAreWrittenLineByLine) {
  const int32_t markup = layer("_MARKUP");
  struct Line {
    std::string text;
    double x, y, degrees;
  };
  struct Case {
    std::string text;
    double x, y;
    int32_t cosine, sine, oblique;
    std::vector<Line> lines;
  } const cases[] = {
      {"AB\x7f" "C", 10, 20, 10000, 0, 0, {{"AB", 10, 20, 0}, {"C", 10, 17, 0}}},
      {"A\x7f", 0, 50, 10000, 0, 0, {{"A", 0, 50, 0}}},
      {"A\x7f\x7f" "B", 0, 60, 10000, 0, 0, {{"A", 0, 60, 0}, {"B", 0, 54, 0}}},
      {"Back", 0, 70, -10000, 0, 0, {{"Back", 0, 70, 180}}},
      {"Down", 0, 80, 0, -10000, 0, {{"Down", 0, 80, -90}}},
      {"Clamped", 0, 90, -12000, 0, 0, {{"Clamped", 0, 90, 180}}},
      {"L1\x7fL2", 100, 100, 0, 10000, 500, {{"L1", 100, 100, 90}, {"L2", 103, 98.5, 90}}},
      {"Blank lines\x7f  \x7f" "end", 0, 110, 10000, 0, 0, {{"Blank lines", 0, 110, 0}, {"end", 0, 104, 0}}},
  };
  for (const Case& c : cases) text(c.text, markup, c.x, c.y, 2, 1, 0, c.cosine, c.sine, c.oblique);
  build::symbol(kCodeImage, "photo.bmp", markup);
  text("No height", markup, 5, 5, 0);
  text("Elsewhere", layer("Walls"), 5, 5);
  export_and_read();
  const std::vector<const Record*> e = of_kind(Kind::Text);
  size_t k = 0;
  for (const Case& c : cases)
    for (const Line& l : c.lines) {
      ASSERT_LT(k, e.size()) << l.text;
      const Record& r = *e[k++];
      EXPECT_EQ(r.text(1), l.text) << c.text;
      EXPECT_NEAR(r.point(10).x, l.x, 1e-9) << l.text;
      EXPECT_NEAR(r.point(10).y, l.y, 1e-9) << l.text;
      EXPECT_NEAR(std::remainder(r.real(50) - l.degrees, 360), 0, 1e-9) << l.text;
      EXPECT_EQ(r.real(40), 2) << l.text;
      EXPECT_EQ(r.entity.colour, 5) << l.text;
    }
  EXPECT_EQ(k, e.size());
  EXPECT_TRUE(of_kind(Kind::Insert).size() == 1u) << "the information block only: no image";
}

// An over- or underline that runs on across a line break of a text opens
// again at the start of the next line's TEXT, where each TEXT would end it;
// a text whose code flag is off keeps its lines as they are.
TEST_F(SymbolExportTest, OverAndUnderlinesRunOnAcrossLineBreaks) {
  const int32_t markup = layer("_MARKUP");
  struct Case {
    std::string text;
    int32_t codes;
    std::vector<std::string> lines;
  } const cases[] = {
      {"%%uAB\x7f" "CD%%u\x7f" "EF", 1, {"%%uAB", "%%uCD%%u", "EF"}},
      {"%%oX\x7f%%UY\x7f" "Z", 1, {"%%oX", "%%o%%UY", "%%o%%uZ"}},
      {"100%%%\x7fu", 1, {"100%%%", "u"}},
      {"%%uA\x7f\x7f" "B", 1, {"%%uA", "%%uB"}},
      {"%%uA\x7f" "B", 0, {"%%uA", "B"}},
  };
  double y = 0;
  for (const Case& c : cases) {
    const int32_t n = text(c.text, markup, 0, y += 20);
    XJTEXT.rec.word(symbol_word::kTextCodes) = c.codes;
    int32_t s = n;
    PSTSTR(s);
  }
  export_and_read();
  const std::vector<const Record*> e = of_kind(Kind::Text);
  size_t k = 0;
  for (const Case& c : cases)
    for (const std::string& line : c.lines) {
      ASSERT_LT(k, e.size()) << c.text;
      EXPECT_EQ(e[k++]->text(1), line) << c.text;
    }
  EXPECT_EQ(k, e.size());
}

// A QA number carries its symbol's number and its page, not its own
// attributes; another text its attributes, on its first line only.
TEST_F(SymbolExportTest, AQaNumberCarriesItsOwnerAndPage) {
  const int32_t markup = layer("_MARKUP"), walls = layer("Walls");
  QA.key[5] = attribute_name_key("ID_OWNER");
  XJLAY0.page_number_key = attribute_name_key("V_PAGE");
  const int32_t number = text("12", markup, 0, 0);
  integer_attribute(number, "ID_OWNER", 1004);
  integer_attribute(number, "V_PAGE", 3);
  text_attribute(number, "COLOUR", "red");
  // Left out by the filter, or without a line to write: their values go
  // with no other entity.
  const int32_t hidden = text("hidden", walls, 0, 0);
  text_attribute(hidden, "COLOUR", "blue");
  text("plain", markup, 0, 5);
  const int32_t blank = text("  ", markup, 0, 0);
  text_attribute(blank, "COLOUR", "grey");
  text("plain too", markup, 0, 7);
  const int32_t note = text("Note\x7fsecond", markup, 0, 10);
  text_attribute(note, "COLOUR", "green");
  export_and_read();
  const std::vector<const Record*> e = of_kind(Kind::Text);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(values(*e[0]), (std::vector<std::string>{"ID_OWNER=1004", "V_PAGE=3"}));
  EXPECT_EQ(e[0]->xdata[2].code, 1004) << "the owner as a binary value";
  EXPECT_EQ(e[1]->text(1), "plain");
  EXPECT_TRUE(e[1]->xdata.empty());
  EXPECT_EQ(e[2]->text(1), "plain too");
  EXPECT_TRUE(e[2]->xdata.empty());
  EXPECT_EQ(values(*e[3]), (std::vector<std::string>{"COLOUR=green"}));
  EXPECT_TRUE(e[4]->xdata.empty()) << "the values go with the first line";
  // Without pages in the drawing the number carries its owner alone.
  XJLAY0.page_number_key = 0;
  export_and_read();
  EXPECT_EQ(values(*of_kind(Kind::Text)[0]), (std::vector<std::string>{"ID_OWNER=1004"}));
}

// The fonts that texts use are handed to the style writer under their
// numbers (a font number outside 1..120 is 1); [MapFontsOut] makes styles.
// The mark-up texts, none in the mark-up face, each keep their font: a
// style named after it (with the font number where the name is taken)
// carries the font's name as its BRANNIX group; a text in ARIAL stays in
// the ARIAL style.
TEST_F(SymbolExportTest, OnlyTheFontsTextsUseBecomeStyles) {
  const int32_t markup = layer("_MARKUP");
  const char* fonts[] = {"ROMANS", "ITALIC", "GOTHIC", "SCRIPT", "ARIAL"};
  for (int32_t f = 0; f < 5; ++f) {
    XJFONT.name[f].assign(fonts[f]);
    XJFONT.real_name[f].assign(fonts[f]);
  }
  text("three", markup, 0, 0, 2, 3);
  text("arial", markup, 0, 20, 2, 5);
  text("none", markup, 0, 5, 2, 0, 1);  // font 0 is font 1
  text("beyond", markup, 0, 10, 2, 121);
  int32_t gone = text("deleted", markup, 0, 15, 2, 2);
  XJTEXT.rec.word(symbol_word::kCode) = -XJTEXT.rec.word(symbol_word::kCode);
  PSTSTR(gone);
  tmp_.write("program/dxf6.ini",
             "[MarkupEdits]\nSaveDefaults=0\n[MapFontsOut]\nROMANS=Simplex,simplex.shx\nITALIC=Italic,italic.shx\n"
             "GOTHIC=Gothic,gothice.shx\nSCRIPT=Script,script.shx\n");
  export_and_read();
  std::vector<std::string> styles;
  for (uint32_t i : drawing_->table(dwgkit::TableKind::Style).records) styles.emplace_back(drawing_->at(i).name());
  EXPECT_EQ(styles, (std::vector<std::string>{"Standard", "ARIAL", "Simplex", "Gothic", "GOTHIC_3", "ROMANS"}));
  std::map<std::string, std::string> style_of;
  for (const Record* t : of_kind(Kind::Text)) style_of[std::string(t->text(1))] = t->text(7);
  EXPECT_EQ(style_of, (std::map<std::string, std::string>{
                          {"three", "GOTHIC_3"}, {"none", "ROMANS"}, {"beyond", "ROMANS"}, {"arial", "ARIAL"}}));
  for (uint32_t i : drawing_->table(dwgkit::TableKind::Style).records) {
    const Record& style = drawing_->at(i);
    dwgkit::XDataWalk walk(style, "BRANNIX");
    std::string font;
    while (const dwgkit::Group* g = walk.next())
      if (g->code == 1000) font = std::string(walk.text(*g));
    const std::string name(style.name());
    EXPECT_EQ(font, name == "GOTHIC_3" ? "GOTHIC" : name == "ROMANS" ? "ROMANS" : "") << name;
  }
}

TEST(AcadNameTest, BlockNamesOfReferences) {
  struct Case {
    const char* reference;
    const char* name;
  } const cases[] = {
      {"PUMP|", "PUMP"},           {"VALVE.DF3", "VALVE.DF3"}, {"??ANON|X", "ANON|X"}, {"A|B|", "A$B|"},
      {"A|B", "A$B"},              {"??", ""},                 {"|", ""},              {"", ""},
  };
  for (const Case& c : cases) {
    FixedText<256> reference(c.reference), name;
    int32_t length = -1;
    GET_ACADNAME(reference, name, length);
    EXPECT_EQ(name.str(), c.name) << c.reference;
    EXPECT_EQ(length, int32_t(std::string(c.name).size())) << c.reference;
  }
}

// References become INSERTs of their blocks, each block defined once from
// its block file, nested ones after the outer; a missing block file writes
// no INSERT; the drawing is as before.
TEST_F(SymbolExportTest, ReferencesAreInsertsAndTheirBlocksAreDefinedOnce) {
  block_file("INNER");
  block_file("OUTER", {"INNER"});
  block_file("SELF", {"SELF"});
  block_file("PUMP");
  const int32_t markup = layer("_MARKUP");
  int32_t first = reference(tmp_.file("work/PUMP|"), markup, 5, 5, 2);
  XJTEXT.rec.set_dbl(symbol_word::kSpare40, 0.5);  // as the import keeps an insert of scale 2
  XJTEXT.rec.word(symbol_word::kFlags) = 3;
  PSTSTR(first);
  reference(tmp_.file("work/PUMP|"), markup, 9, 5);
  reference(tmp_.file("work/OUTER|"), markup, 0, 20);
  reference(tmp_.file("work/SELF|"), markup, 0, 30);
  reference(tmp_.file("work/GONE|"), markup, 0, 40);
  reference("??", markup, 0, 50);
  reference("|", markup, 0, 60);
  const std::string traced = export_and_read_traced();
  EXPECT_EQ(inserted_blocks(), (std::vector<std::string>{"PUMP", "PUMP", "OUTER", "SELF"}));
  const Record& pump = *of_kind(Kind::Insert)[1];
  EXPECT_EQ(pump.real(41), 2);
  EXPECT_EQ(pump.real(42), 2);
  EXPECT_EQ(pump.real(43), 2);
  EXPECT_EQ(values(pump), (std::vector<std::string>{"FLAGS=3"}));
  EXPECT_EQ(defined_blocks(), (std::vector<std::string>{"PUMP", "OUTER", "SELF", "INNER"}));
  EXPECT_EQ(of_kind(Kind::Line, "PUMP").size(), 1u);
  EXPECT_EQ(of_kind(Kind::Line, "INNER").size(), 1u);
  ASSERT_EQ(of_kind(Kind::Insert, "OUTER").size(), 1u);
  EXPECT_EQ(of_kind(Kind::Insert, "OUTER")[0]->name(), "INNER");
  EXPECT_TRUE(of_kind(Kind::Insert, "SELF").empty()) << "a block cannot hold itself";
  EXPECT_NE(traced.find("block SELF would hold itself through SELF"), std::string::npos) << traced;
  EXPECT_NE(traced.find("GONE"), std::string::npos) << traced;
  EXPECT_NE(traced.find("reference \"??\""), std::string::npos) << traced;
  EXPECT_NE(traced.find("Error: File does not exist.  .DF3"), std::string::npos) << "a lone \"|\" names no file";
}

// The block phase meets block files it cannot read: a reference inside a
// definition whose block file is missing is left out of that definition with
// 1158 naming the file, and a block file that is damaged leaves its block
// defined empty with a trace line naming it; the rest is written and the save
// succeeds.
TEST_F(SymbolExportTest, BlockFilesMissingOrDamagedAtTheBlockPhase) {
  block_file("OUTER", {"ABSENT"});
  tmp_.write("work/DAMAGED.DF3", std::string(300, '\x5a'));
  block_file("GOOD");
  const int32_t markup = layer("_MARKUP");
  reference(tmp_.file("work/OUTER|"), markup, 0, 0);
  reference(tmp_.file("work/DAMAGED|"), markup, 0, 10);
  reference(tmp_.file("work/GOOD|"), markup, 0, 20);
  const std::string traced = export_and_read_traced();
  EXPECT_EQ(inserted_blocks(), (std::vector<std::string>{"OUTER", "DAMAGED", "GOOD"}));
  EXPECT_EQ(defined_blocks(), (std::vector<std::string>{"OUTER", "DAMAGED", "GOOD"}));
  EXPECT_EQ(of_kind(Kind::Line, "OUTER").size(), 1u);
  EXPECT_TRUE(of_kind(Kind::Insert, "OUTER").empty()) << "no INSERT of a block without its file";
  EXPECT_NE(traced.find("Error: File does not exist."), std::string::npos) << traced;
  EXPECT_NE(traced.find("ABSENT.DF3"), std::string::npos) << traced;
  EXPECT_TRUE(of_kind(Kind::Line, "DAMAGED").empty());
  EXPECT_NE(traced.find("block DAMAGED"), std::string::npos) << traced;
  EXPECT_EQ(of_kind(Kind::Line, "GOOD").size(), 1u) << "the blocks after it are defined";
}

// A chain of 64 blocks, the last inserting the first again: each is
// defined once, the INSERT that would close the cycle is left out, and the
// phase ends.
TEST_F(SymbolExportTest, ADeepChainOfBlocksEndsWithEachDefinedOnce) {
  constexpr int32_t kDepth = 64;
  auto name = [](int32_t k) { return "N" + std::to_string(k); };
  for (int32_t k = 1; k <= kDepth; ++k) block_file(name(k), {name(k == kDepth ? 1 : k + 1)});
  reference(tmp_.file("work/N1|"), layer("_MARKUP"), 0, 0);
  export_and_read();
  std::vector<std::string> expected;
  for (int32_t k = 1; k <= kDepth; ++k) expected.push_back(name(k));
  EXPECT_EQ(defined_blocks(), expected);
  for (int32_t k = 1; k < kDepth; ++k) {
    const std::vector<const Record*> inside = of_kind(Kind::Insert, name(k).c_str());
    ASSERT_EQ(inside.size(), 1u) << k;
    EXPECT_EQ(inside[0]->name(), name(k + 1));
  }
  EXPECT_TRUE(of_kind(Kind::Insert, name(kDepth).c_str()).empty());
}

TEST_F(SymbolExportTest, LongTextsAndControlCharacters) {
  const int32_t markup = layer("_MARKUP");
  // The text store holds texts of up to 255 characters.
  const std::string longest(255, 'x');
  text(longest, markup, 0, 0);
  text("tab\there ^caret", markup, 0, 10);
  export_and_read();
  const std::vector<const Record*> e = of_kind(Kind::Text);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0]->text(1), longest);
  EXPECT_EQ(e[1]->text(1), "tab^Ihere ^ caret") << "a control character in its caret form, a caret followed by a blank";
}

// QA symbols: INSERTs of the QA blocks (whatever the case of the name),
// a numbered one with its own number, the blocks from their fixed geometry;
// a PDF page goes to the reference writer.
TEST_F(SymbolExportTest, QaSymbolsInsertTheFixedQaBlocks) {
  // Block files of a line each: the blocks written hold the fixed geometry.
  block_file("QASYM8");
  block_file("qacirc");
  const int32_t markup = layer("_MARKUP");
  QA.key[5] = attribute_name_key("ID_OWNER");
  const int32_t balloon = reference(tmp_.file("work/QASYM8|"), markup, 10, 10, 2.5);
  text_attribute(balloon, "COLOUR", "red");
  const int32_t number = text("7", markup, 10, 10);
  integer_attribute(number, "ID_OWNER", balloon);
  reference(tmp_.file("work/qacirc|"), markup, 20, 10, 2.5);
  reference("sheet.pdf", markup, 0, 0);
  int32_t page = reference("sheet.pdf", markup, 0, 0);
  XJTEXT.rec.word(symbol_word::kCode) = kCodePdfPage;
  PSTSTR(page);
  export_and_read();
  const std::vector<const Record*> inserts = block_inserts();
  ASSERT_EQ(inserts.size(), 4u);
  EXPECT_EQ(inserts[0]->name(), "QASYM8");
  EXPECT_EQ(values(*inserts[0]), (std::vector<std::string>{"COLOUR=red", "ID_ENT=" + std::to_string(balloon)}));
  EXPECT_EQ(inserts[0]->real(41), 2.5);
  EXPECT_EQ(inserts[1]->name(), "qacirc");
  EXPECT_TRUE(values(*inserts[1]).empty()) << "no number: no identifier";
  EXPECT_EQ(inserts[3]->name(), "sheet$pdf");
  const std::vector<const Record*> hatch = of_kind(Kind::Hatch, "QASYM8");
  ASSERT_EQ(hatch.size(), 1u);
  EXPECT_EQ(hatch[0]->integer(91), 2);
  EXPECT_EQ(of_kind(Kind::Line, "QASYM8").size(), 2u);
  EXPECT_TRUE(of_kind(Kind::Line, "qacirc").empty());
  ASSERT_EQ(of_kind(Kind::LwPolyline, "qacirc").size(), 1u);
  EXPECT_EQ(of_kind(Kind::LwPolyline, "qacirc")[0]->real(43), 0.05);
  const std::vector<const Record*> numbers = of_kind(Kind::Text);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(values(*numbers[0]), (std::vector<std::string>{"ID_OWNER=" + std::to_string(balloon)}));
}

// A line of a block drawn by block comes back in colour 0 (by block); one
// of its own pen keeps its colour.
TEST_F(SymbolExportTest, LinesDrawnByBlockInADefinitionAreWrittenByBlock) {
  open_block_file_at(tmp_.file("work/TAG.DF3"));
  for (const int32_t pen : {4023, 3}) {
    int32_t n = build::line(build::point(0, 0), build::point(pen, 1), 1);
    XJLLAY.pen_word = pen * 65536 + 1;
    XJLLAY.layer_word = 1;
    PNSTLI(n);
  }
  ASSERT_EQ(close_markup_block(), 0);
  reference(tmp_.file("work/TAG|"), layer("_MARKUP"), 0, 0);
  export_and_read();
  const std::vector<const Record*> lines = of_kind(Kind::Line, "TAG");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->entity.colour, 0);
  EXPECT_TRUE(lines[0]->xdata.empty()) << "no pen group for a line by block";
  EXPECT_EQ(lines[1]->entity.colour, 3);
}

}  // namespace
