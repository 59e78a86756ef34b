// Tolerance frames: rows of framed cells 2h high, filled with text runs and
// GD&T symbols; two rows sharing their first cell; the view from below; the
// dimension style's height, scale, colours and overrides; the cutting of the
// text into rows and cells; the tolerances of the corpus drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dwgread/dimensions.h"
#include "dwgread/entity_props.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/kit_session.h"
#include "dwgread/shx_metrics.h"
#include "dwgread/testing/dxf_groups.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

constexpr int32_t kRomans = 4, kGdt = 12;

const char* kTolerancesDxfIni = "[MapFontsIn]\nromans=ROMANS\ngdt=GDT\n";

// Styles "Dim" (romans) and "Odd" (a font the metrics table does not know).
const std::string kStyles = groups({{0, "TABLE"},     {2, "STYLE"},  {70, "2"},  {0, "STYLE"},  {5, "C1"},
                                    {2, "Dim"},       {70, "0"},     {40, "0"},  {41, "1"},     {3, "romans.shx"},
                                    {0, "STYLE"},     {5, "C2"},     {2, "Odd"}, {70, "0"},     {40, "0"},
                                    {41, "1"},        {3, "odd.shx"}, {0, "ENDTAB"}});

// Dimension styles: "Tol" (DIMTXT 1, DIMSCALE 2, DIMCLRD 3, DIMCLRT 5, text
// style Dim), "Zero" (DIMTXT 0.5, DIMSCALE 0), "Oddly" (DIMTXT 1, style Odd),
// "NoHeight" (DIMTXT 0).
const std::string kDimStyles =
    groups({{0, "TABLE"},    {2, "DIMSTYLE"}, {70, "4"},    {0, "DIMSTYLE"}, {105, "B1"},      {2, "Tol"},
            {70, "0"},       {40, "2"},       {140, "1"},   {176, "3"},      {178, "5"},       {340, "C1"},
            {0, "DIMSTYLE"}, {105, "B2"},     {2, "Zero"},  {70, "0"},       {40, "0"},        {140, "0.5"},
            {340, "C1"},     {0, "DIMSTYLE"}, {105, "B3"},  {2, "Oddly"},    {70, "0"},        {140, "1"},
            {340, "C2"},     {0, "DIMSTYLE"}, {105, "B4"},  {2, "NoHeight"}, {70, "0"},        {140, "0"},
            {340, "C1"},     {0, "ENDTAB"}});
const std::string kHeader = groups({{9, "$DIMTXT"}, {40, "0.25"}, {9, "$DIMSCALE"}, {40, "4"}, {9, "$DIMTXSTY"},
                                    {7, "Dim"}});

std::string tolerance(const std::string& text, const char* style = "Tol", const std::string& more = "") {
  return groups({{0, "TOLERANCE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbFcf"}, {3, style}, {10, "10"},
                 {20, "20"}, {30, "0"}, {1, text}}) +
         more;
}
std::string dstyle(int code, const char* type, const char* value) {
  return groups({{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, std::to_string(code)}, {std::stoi(type), value},
                 {1002, "}"}});
}

struct Line {
  double x1, y1, x2, y2;
  bool vertical() const { return std::fabs(x1 - x2) < 1e-9; }
};

class Tolerances : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    tmp_.write("program/dxf6.ini", kTolerancesDxfIni);
  }
  std::vector<WalkedItem> walk_path(const std::string& path) {
    reader_fakes = ReaderFakes{};
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    auto items = walk_entities();
    staged_text.width_factor = 1.0;  // the factor the widths below measure with
    return items;
  }
  std::vector<WalkedItem> walk(const std::string& entities) {
    return walk_path(tmp_.write("tolerance.dxf", dxf_drawing(kHeader, kStyles + kDimStyles, "", entities)));
  }
  static std::vector<Line> lines() {
    std::vector<Line> out;
    for (const auto& l : reader_fakes.lines) out.push_back({l.xyz[0], l.xyz[1], l.xyz[3], l.xyz[4]});
    return out;
  }
  // The x positions of the vertical lines, in order and without repeats.
  static std::vector<double> verticals() {
    std::vector<double> xs;
    for (const Line& l : lines())
      if (l.vertical()) xs.push_back(l.x1);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }), xs.end());
    return xs;
  }
  static const std::vector<ReaderFakes::BuiltText>& texts() { return reader_fakes.tolerance_texts; }
};

// One row of three cells (a symbol, a value, a datum letter): each 2h high
// and h wider than its text, the texts with their baseline h/2 below the
// middle line, each in its font, the frame and texts in their pens.
TEST_F(Tolerances, OneRowOfThreeCells) {
  const auto items = walk(tolerance("{\\Fgdt;j}%%v0.5%%vA"));
  EXPECT_EQ(items.end(),
            std::find_if(items.begin(), items.end(), [](const WalkedItem& w) { return w.item == ITYPE_TOLERANCE; }))
      << "built by the reader, nothing left for the import";
  const double h = 2.0, m = 1.0;
  ASSERT_EQ(texts().size(), 3u);
  const double w1 = shx_text_width("j", kGdt, h), w2 = shx_text_width("0.5", kRomans, h),
               w3 = shx_text_width("A", kRomans, h);
  const std::vector<double> xs = verticals();
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_NEAR(xs[0], 10, 1e-9);
  EXPECT_NEAR(xs[1] - xs[0], h + w1, 1e-9);
  EXPECT_NEAR(xs[2] - xs[1], h + w2, 1e-9);
  EXPECT_NEAR(xs[3] - xs[2], h + w3, 1e-9);
  ASSERT_EQ(lines().size(), 12u);
  for (const Line& l : lines()) {
    if (l.vertical()) {
      EXPECT_NEAR(std::max(l.y1, l.y2), 20 + h, 1e-9);
      EXPECT_NEAR(std::min(l.y1, l.y2), 20 - h, 1e-9);
    } else {
      EXPECT_NEAR(std::fabs(l.y1 - 20), h, 1e-9);
    }
  }
  const char* expected[] = {"j", "0.5", "A"};
  const char* fonts[] = {"GDT", "ROMANS", "ROMANS"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& t = texts()[i];
    EXPECT_EQ(t.text, expected[i]);
    EXPECT_EQ(t.font, fonts[i]);
    const int32_t font = i == 0 ? kGdt : kRomans;
    EXPECT_NEAR(t.point[0], xs[i] + m - shx_left_bearing(expected[i][0], font, h), 1e-9);
    EXPECT_NEAR(t.point[1], 20 - m, 1e-9);
    EXPECT_EQ(t.height, h);
    EXPECT_EQ(t.width_factor, 1.0);
    EXPECT_EQ(t.angle, 0.0);
    EXPECT_EQ(t.pen, 5);
  }
  for (const auto& l : reader_fakes.lines) EXPECT_EQ(l.pen, 3);
}

// Two rows whose first cells are equal share that cell: 4h high, no line
// between its halves, its symbol once, across both rows; both rows' next
// cells start at the same place.
TEST_F(Tolerances, TwoRowsShareTheirFirstCell) {
  walk(tolerance("{\\Fgdt;j}%%v0.1^J{\\Fgdt;j}%%v0.2"));
  const double h = 2.0, m = 1.0, shared = h + shx_text_width("j", kGdt, h);
  ASSERT_EQ(texts().size(), 3u);
  EXPECT_EQ(texts()[0].text, "j");
  EXPECT_NEAR(texts()[0].point[1], 20 - h - m, 1e-9) << "centred across both rows";
  EXPECT_EQ(texts()[1].text, "0.1");
  EXPECT_EQ(texts()[2].text, "0.2");
  EXPECT_NEAR(texts()[1].point[0], texts()[2].point[0], 1e-9);
  EXPECT_NEAR(texts()[2].point[1], 20 - 2 * h - m, 1e-9);
  double left_side = 0;
  for (const Line& l : lines()) {
    if (l.vertical() && std::fabs(l.x1 - 10) < 1e-9) left_side += std::fabs(l.y1 - l.y2);
    const bool inside_shared = std::min(l.x1, l.x2) < 10 + shared - 1e-9;
    if (!l.vertical() && inside_shared) {
      EXPECT_GT(std::fabs(l.y1 - (20 - h)), 1e-9) << "a line across the shared cell";
    }
  }
  EXPECT_NEAR(left_side, 4 * h, 1e-9);
  ASSERT_GE(verticals().size(), 3u);
  EXPECT_NEAR(verticals()[1], 10 + shared, 1e-9);

  // A shared cell of a value (no symbol): both rows' halves keep its width,
  // so the next cells of both rows start at the same place.
  walk(tolerance("A1%%v0.1^JA1%%v0.2"));
  ASSERT_EQ(texts().size(), 3u);
  EXPECT_EQ(texts()[0].text, "A1");
  EXPECT_NEAR(texts()[1].point[0], texts()[2].point[0], 1e-9);
  EXPECT_NEAR(texts()[1].point[0] - 10, h + shx_text_width("A1", kRomans, h) + m - shx_left_bearing('0', kRomans, h),
              1e-9);
}

// Seen from below (extrusion 0, 0, -1) the frame is mirrored about the
// insertion point, its texts turned half round with their height negated
// (the width factor kept), so that each reads backwards inside its cell: the
// mirror image of the frame seen from above.
TEST_F(Tolerances, SeenFromBelowIsMirrored) {
  const std::string text = "{\\Fgdt;j}%%v0.5%%vA";
  walk(tolerance(text));
  const std::vector<Line> plain = lines();
  const auto plain_texts = texts();
  walk(tolerance(text, "Tol", groups({{210, "0"}, {220, "0"}, {230, "-1"}})));
  const std::vector<Line> mirrored = lines();
  ASSERT_EQ(mirrored.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_NEAR(mirrored[i].x1, 20 - plain[i].x1, 1e-9);
    EXPECT_NEAR(mirrored[i].x2, 20 - plain[i].x2, 1e-9);
    EXPECT_NEAR(mirrored[i].y1, plain[i].y1, 1e-9);
    EXPECT_NEAR(mirrored[i].y2, plain[i].y2, 1e-9);
  }
  ASSERT_EQ(texts().size(), plain_texts.size());
  for (size_t i = 0; i < texts().size(); ++i) {
    EXPECT_NEAR(texts()[i].point[0], 20 - plain_texts[i].point[0], 1e-9);
    EXPECT_NEAR(texts()[i].point[1], plain_texts[i].point[1], 1e-9);
    EXPECT_EQ(texts()[i].height, -plain_texts[i].height);
    EXPECT_EQ(texts()[i].width_factor, 1.0);
    EXPECT_NEAR(texts()[i].angle, 180.0, 1e-9);
  }
}

// A cell of a run, a symbol and a run: h + the three widths + the right gaps
// of the run and the symbol + the left bearings of the symbol and the run
// after it; each piece placed where the one before ended.
TEST_F(Tolerances, CellWidthOfRunSymbolRun) {
  walk(tolerance("A{\\Fgdt;n}B"));
  const double h = 2.0, m = 1.0;
  const double wa = shx_text_width("A", kRomans, h), wn = shx_text_width("n", kGdt, h),
               wb = shx_text_width("B", kRomans, h);
  const double gap_a = shx_right_gap('A', kRomans, h), gap_n = shx_right_gap('n', kGdt, h);
  const double lb_a = shx_left_bearing('A', kRomans, h), lb_n = shx_left_bearing('n', kGdt, h),
               lb_b = shx_left_bearing('B', kRomans, h);
  const std::vector<double> xs = verticals();
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[1] - xs[0], h + wa + wn + wb + gap_a + gap_n + lb_n + lb_b, 1e-9);
  ASSERT_EQ(texts().size(), 3u);
  EXPECT_NEAR(texts()[0].point[0], 10 + m - lb_a, 1e-9);
  EXPECT_NEAR(texts()[1].point[0], 10 + m + wa + gap_a, 1e-9);
  EXPECT_NEAR(texts()[2].point[0], 10 + m + wa + gap_a + wn + lb_n + gap_n, 1e-9);
  EXPECT_EQ(texts()[1].font, "GDT");
  EXPECT_EQ(texts()[2].font, "ROMANS") << "the style's font again after the symbol";
}

// The text height: DIMTXT × DIMSCALE of the style, of the header's DIM
// values when the style is missing, with the DSTYLE overrides; a DIMSCALE
// of 0 (style or override) counts as 1; no DIMTXT takes the frame's own
// height, else the header's. The pens from DIMCLRD and DIMCLRT and their
// overrides; by block, they take the frame's own colour.
TEST_F(Tolerances, HeightScaleAndColoursFromTheStyle) {
  struct Case {
    const char* name;
    const char* style;
    std::string xdata;
    double height;
    int32_t frame_pen, text_pen;
  } cases[] = {
      {"style", "Tol", "", 2.0, 3, 5},
      {"DIMSCALE 0 override", "Tol", dstyle(40, "1040", "0"), 1.0, 3, 5},
      {"DIMSCALE 0 in the style", "Zero", "", 0.5, kPenByLayer, kPenByLayer},
      {"missing style", "Nope", "", 1.0, kPenByLayer, kPenByLayer},
      {"DIMTXT override", "Tol", dstyle(140, "1040", "3"), 6.0, 3, 5},
      {"tiny DIMTXT override ignored", "Tol", dstyle(140, "1040", "0.0000001"), 2.0, 3, 5},
      {"no DIMTXT", "NoHeight", "", 0.25, kPenByLayer, kPenByLayer},
      {"no DIMTXT, the frame's own height", "NoHeight", groups({{40, "0.75"}}), 0.75, kPenByLayer, kPenByLayer},
      {"DIMCLRD override", "Tol", dstyle(176, "1070", "1"), 2.0, 1, 5},
      {"DIMCLRT by layer", "Tol", dstyle(178, "1070", "256"), 2.0, 3, kPenByLayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walk(tolerance("X", c.style, c.xdata));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_DOUBLE_EQ(texts()[0].height, c.height);
    EXPECT_EQ(texts()[0].font, "ROMANS");
    const std::vector<double> xs = verticals();
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[1] - xs[0], c.height + shx_text_width("X", kRomans, c.height), 1e-9);
    EXPECT_EQ(reader_fakes.lines[0].pen, c.frame_pen);
    EXPECT_EQ(texts()[0].pen, c.text_pen);
  }
  // A red frame of a style whose colours are by block.
  walk(groups({{0, "TOLERANCE"}, {8, "0"}, {62, "1"}, {100, "AcDbEntity"}, {100, "AcDbFcf"}, {3, "Zero"},
               {10, "10"}, {20, "20"}, {30, "0"}, {1, "X"}}));
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(reader_fakes.lines[0].pen, 1);
  EXPECT_EQ(texts()[0].pen, 1);
}

// Rows and cells: at most four rows; empty cells take no room; a trailing
// "%%v" adds no cell; the text is cut at
// 259 characters; a cell of blanks keeps its frame and builds no text; a
// text of a font the metrics do not know is measured by the engine; the
// turned direction turns the frame.
TEST_F(Tolerances, RowsCellsAndCuts) {
  const double h = 2.0;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> texts;
    size_t lines;
    double first_width;  // of the first cell; 0: not checked
    const char* style = "Tol";
  } cases[] = {
      {"five rows", "1^J2^J3^J4^J5", {"1", "2", "3", "4"}, 16, 0},
      {"empty cells", "A%%v%%vB%%v", {"A", "B"}, 8, 0},
      {"long text", std::string(300, 'W'), {std::string(255, 'W')}, 4, h + shx_text_width(std::string(259, 'W'), kRomans, h)},
      {"blank cell", "   %%vB", {"B"}, 8, h},
      {"engine font", "AB", {"AB"}, 4, 1.0 + 2 * 1.0, "Oddly"},
      {"diameter", "%%c0.5", {"\xD8" "0.5"}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walk(tolerance(c.text, c.style));
    std::vector<std::string> built;
    for (const auto& t : texts()) built.push_back(t.text);
    EXPECT_EQ(built, c.texts);
    EXPECT_EQ(reader_fakes.lines.size(), c.lines);
    if (c.first_width > 0) {
      ASSERT_GE(verticals().size(), 2u);
      EXPECT_NEAR(verticals()[1] - verticals()[0], c.first_width, 1e-9);
    }
  }
  // A font switch without its ";" is text like any other.
  walk(tolerance("{\\Fgdt"));
  EXPECT_EQ(texts().size(), 1u);
  EXPECT_EQ(reader_fakes.lines.size(), 4u);
  // Two cells of "A%%vB" follow each other without a gap for the empty one.
  walk(tolerance("A%%v%%vB"));
  EXPECT_EQ(verticals().size(), 3u);
  // Turned by the X-axis direction: the cells run up the drawing.
  walk(tolerance("A%%vB", "Tol", groups({{11, "0"}, {21, "1"}, {31, "0"}})));
  for (const auto& t : texts()) EXPECT_NEAR(t.angle, 90.0, 1e-9);
  EXPECT_LT(texts()[0].point[1], texts()[1].point[1]);
  EXPECT_NEAR(texts()[0].point[0], texts()[1].point[0], 1e-9);
}

TEST(TrimTrailingBlanks, RemovesOnlyTrailingBlanks) {
  const std::pair<std::string, std::string> cases[] = {{"AB  ", "AB"}, {"   ", ""}, {"", ""}, {" A", " A"}, {"A B", "A B"}};
  for (const auto& [in, out] : cases) {
    std::string text = in;
    trim_trailing_blanks(text);
    EXPECT_EQ(text, out) << "'" << in << "'";
  }
}

// The three tolerances of the sample drawings arrive in the DWG and the DXF
// alike: 8 cells (5, 2 and 1) with their texts, 4 frame lines a cell.
TEST_F(Tolerances, CorpusTolerancesArrive) {
  for (const char* path : {"dwg/acadsharp__sample_AC1015.dwg", "dxf/acadsharp__sample_AC1015_ascii.dxf",
                           "dwg/acadsharp__sample_AC1018.dwg", "dxf/acadsharp__sample_AC1032_ascii.dxf",
                           "dwg/acadsharp__sample_AC1014.dwg"}) {
    SCOPED_TRACE(path);
    walk_path(corpus_file(path));
    // The kit's records counted in a read of their own (the walk gives model
    // space back as it goes).
    const dwgkit::LoadResult kit = dwgkit::load(corpus_file(path));
    ASSERT_TRUE(kit.drawing);
    int tolerances = 0;
    for (const dwgkit::Record& r : kit.drawing->records) tolerances += r.kind == dwgkit::Kind::Tolerance;
    EXPECT_EQ(tolerances, 3);
    std::vector<std::string> built;
    for (const auto& t : texts()) built.push_back(t.text);
    EXPECT_EQ(built, (std::vector<std::string>{"j", "n", "d", ".5", "5", "99", "a", "p"}));
    EXPECT_EQ(reader_fakes.lines.size(), 32u);
    for (const auto& t : texts()) {
      EXPECT_TRUE(std::isfinite(t.point[0]) && std::isfinite(t.point[1]));
      EXPECT_GT(t.height, 0.0);
    }
    rwdg_close();
  }
}

}  // namespace
