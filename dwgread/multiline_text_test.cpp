// Multi-line text: format codes parsed into paragraph texts and change lists,
// the lines and runs of the layout (the fake width measure makes every
// character as wide as the text is high), the runs delivered to the builder,
// the RTEXT field pre-pass and mark-up texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dwgread/entity_props.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/multiline_text.h"
#include "dwgread/reader_settings.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"
#include "text/ttf_fonts.h"
#include "graphics/upcalls.h"

namespace {

class MultilineText : public ReaderTest {
 protected:
  void TearDown() override {
    free_mtext_buffers();
    free_mtext_font_lists();
    staged_text = StagedText{};
    ReaderTest::TearDown();
  }
  // The text parsed at the attachment, reference width and height (colour
  // 7, style STANDARD in txt.shx or the font file given).
  void parse(const std::string& text, int32_t attachment = 1, double width = 0, double height = 1.0,
             const std::string& font_file = "txt.shx") {
    ASSERT_EQ(alloc_mtext_buffers(), 0);
    mtext.text = text;
    mtext.attachment = attachment;
    mtext.width = width;
    mtext.height = height;
    mtext.colour = 7;
    mtext.style = "STANDARD";
    mtext.font_file = font_file;
    mtext.face_spec.clear();
    mtext.backwards = 0;
    mtext.line_spacing = 1.0;
    mtext.width_factor = staged_text.width_factor = 1.0;
    for (double& b : mtext.base) b = 0;
    prepare_mtext(mtext.text);
    split_mtext_paragraphs();
    parse_mtext_paragraphs();
  }
  // Parsed, laid out and placed (rotation in degrees).
  void lay_out(const std::string& text, int32_t attachment = 1, double width = 0, double height = 1.0,
               double rotation = 0, const std::string& font_file = "txt.shx") {
    parse(text, attachment, width, height, font_file);
    mtext_para_heights();
    layout_mtext();
    place_mtext(rotation, 1);
    mtext.rotation = rotation / 57.29577951308232;
    mtext.line = mtext.run = 0;
    mtext.selected_font = -1;
  }
  std::vector<std::string> paragraphs() const {
    std::vector<std::string> out;
    for (const MtextPara& p : mtext.runs->paras) out.push_back(p.text);
    return out;
  }
  // The run texts of each line.
  std::vector<std::vector<std::string>> lines() const {
    std::vector<std::vector<std::string>> out;
    for (const MtextLine& l : mtext.runs->lines) {
      out.emplace_back();
      for (const MtextRun& r : l.runs) out.back().push_back(r.text);
    }
    return out;
  }
  // Every run delivered to the builder.
  std::vector<ReaderFakes::TextRun> deliver() {
    reader_fakes.text_runs.clear();
    int32_t status = 0;
    DXFIN_MTEXT(status);
    return reader_fakes.text_runs;
  }
};

TEST_F(MultilineText, FormatCodesBecomeParagraphTexts) {
  const struct {
    const char* input;
    std::vector<std::string> paragraphs;
  } cases[] = {
      {"A\\PB", {"A", "B"}},
      {"\\LAB\\lC", {"%%UAB%%UC"}},
      {"\\Ox\\o", {"%%Ox%%O"}},
      {"\\S1/2;", {"\x1b\\S0:1/2;"}},
      {"\\S1/;", {"\x1b\\S0:1/;"}},
      {"\\A2;\\S1#2;", {"\x1b\\S2:1/2;"}},
      {"x\\~y\\{z\\}", {"x\x02y{z}"}},
      {"a\tb", {"a b"}},
      {"  ab", {"\x01\x01" "ab"}},
      {"{\\Lab} c", {"%%Uab%%U\x01" "c"}},
      {"\\U+00B0C \\U+2205", {"\xB0" "C \xD8"}},
      {"\\U+2022x", {"\\U+2022x"}},
      {"\\Kstrike\\k", {"%%Kstrike%%K"}},
      {"{\\Ka} b", {"%%Ka%%K\x01" "b"}},
      {"\\H2;{\\K\\H3;a}", {"%%Ka%%K"}},
      // A column break: the text has one column, so a new line.
      {"a\\Nb\\Pc", {"a", "b", "c"}},
      {"\\W2;\\Q15;\\T1.5;\\c255;w", {"w"}},
      {"\\H2;a\\Pb", {"a", "b"}},
      {"a\\\\Pb", {"a\\\\Pb"}},
      {"\\pxqc;A\\P\\pi0;B", {"A", "B"}},
      {"\\Xq", {"\\Xq"}},
      {"line\nfeed", {"linefeed"}},
  };
  for (const auto& c : cases) {
    parse(c.input);
    EXPECT_EQ(paragraphs(), c.paragraphs) << c.input;
  }
}

TEST_F(MultilineText, DamagedCodesGiveFiniteRuns) {
  const std::string cases[] = {
      "\\", "{", "}}}{{{a", "\\H", "\\H1e308x;\\H1e308x;a\\H-1;b\\H0;c", "\\S", "\\S1/2", "\\f", "\\F;x",
      "\\U+", "\\U+zzzz", "\\p", "Z_P_X", "\\A99;\\S1/2;", "\\C;\\C-5;x", std::string(600, 'w') + " v",
      std::string(300, ' '), "a\\P\\P\\P", "\\pxq", "%%", "a%%U",
  };
  for (const std::string& text : cases) {
    for (const double width : {0.0, 3.0}) {
      lay_out(text, 5, width, 1.0);
      for (const auto& r : deliver()) {
        EXPECT_TRUE(std::isfinite(r.insertion[0]) && std::isfinite(r.insertion[1])) << text;
        EXPECT_TRUE(r.height > 0 && r.height < 1e10) << text;
      }
    }
  }
}

TEST_F(MultilineText, FirstParagraphAlignmentMovesTheAttachment) {
  const struct {
    const char* input;
    int32_t attachment, alignment, effective;
    double offset;
  } cases[] = {
      {"\\pxqc;A", 1, 2, 2, 5}, {"\\pxql;A", 3, 1, 1, -10}, {"\\pxql;A", 8, 1, 7, -5}, {"\\pxqr;A", 4, 3, 6, 10},
      {"\\pxqj;A", 5, 0, 5, 0}, {"Z_P_Xqr;A", 2, 3, 3, 5}, {"A", 9, 0, 9, 0},
  };
  for (const auto& c : cases) {
    parse(c.input, c.attachment, 10);
    EXPECT_EQ(mtext.runs->paras[0].alignment, c.alignment) << c.input;
    EXPECT_EQ(mtext.effective_attachment, c.effective) << c.input;
    EXPECT_DOUBLE_EQ(mtext.offset, c.offset) << c.input;
  }
  // A later paragraph inherits the alignment; a right column loses the
  // trailing blanks.
  parse("\\pxqr;ab  \\Pc \\P\\pq*;d", 1, 10);
  EXPECT_EQ(mtext.runs->paras[1].alignment, 3);
  EXPECT_EQ(mtext.runs->paras[2].alignment, 0);
  EXPECT_EQ(paragraphs(), (std::vector<std::string>{"ab", "c", "d"}));
}

TEST_F(MultilineText, HeightsOfAGroupEndWithIt) {
  parse("{\\H2x;A}B\\H0.5;C", 1, 0, 1.5);
  const auto& h = mtext.runs->paras[0].heights;
  EXPECT_EQ(mtext.runs->paras[0].text, "ABC");
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[0], (std::pair<int32_t, double>{0, 1.5}));
  EXPECT_EQ(h[1], (std::pair<int32_t, double>{0, 3.0}));
  EXPECT_EQ(h[2], (std::pair<int32_t, double>{1, 1.5}));
  EXPECT_EQ(h[3], (std::pair<int32_t, double>{2, 0.5}));
}

TEST_F(MultilineText, EightGroupLevelsAreKept) {
  // Nine groups, each setting its own height; the ninth is not saved, so
  // closing it keeps its height until the eighth closes.
  std::string text;
  for (int k = 1; k <= 9; ++k) text += "{\\H" + std::to_string(k) + ";";
  text += "X";
  for (char c : std::string("abcdefghi")) text += std::string("}") + c;
  parse(text, 1, 0, 0.5);
  const MtextPara& p = mtext.runs->paras[0];
  EXPECT_EQ(p.text, "Xabcdefghi");
  auto height_at = [&](int32_t pos) {
    double h = 0;
    for (const auto& [at, value] : p.heights)
      if (at <= pos) h = value;
    return h;
  };
  const double expected[] = {9, 9, 7, 6, 5, 4, 3, 2, 1, 0.5};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(height_at(i), expected[i]) << p.text[size_t(i)];
  // A closing brace at level 0 changes nothing.
  parse("}A\\H2;", 1, 0, 1.0);
  EXPECT_EQ(paragraphs(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(mtext.runs->paras[0].colours.size(), 1u);
  EXPECT_EQ(mtext.runs->paras[0].heights.back().second, 2.0);
}

TEST_F(MultilineText, GroupsSpanParagraphs) {
  parse("{\\C1;a\\Pb}c");
  const auto& colours = mtext.runs->paras[1].colours;
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], (std::pair<int32_t, int32_t>{0, 1}));
  EXPECT_EQ(colours[1], (std::pair<int32_t, int32_t>{1, 7}));
}

TEST_F(MultilineText, ColourChangesAtTheirPositions) {
  parse("\\C1;A{\\C2;B}C\\C256;D");
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 1}, {1, 2}, {2, 1}, {3, -1}};
  EXPECT_EQ(mtext.runs->paras[0].colours, expected);
}

TEST_F(MultilineText, FontCodesRegisterRunFonts) {
  parse("\\fArial|b1;A\\Fromans.shx;B{\\fArial|b1;C}D");
  ASSERT_EQ(mtext.fonts.size(), 3u);
  EXPECT_EQ(mtext.fonts[0].base_name, "txt");
  EXPECT_EQ(mtext.fonts[0].shx_index, 1);
  EXPECT_EQ(mtext.fonts[1].style, "Arial");
  EXPECT_EQ(mtext.fonts[1].face_spec, "Arial|b1");
  EXPECT_EQ(mtext.fonts[1].shx_index, -1);
  EXPECT_EQ(mtext.fonts[2].style, "STANDARD");
  EXPECT_EQ(mtext.fonts[2].shx_index, 4);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {0, 1}, {1, 2}, {2, 1}, {3, 2}};
  EXPECT_EQ(mtext.runs->paras[0].fonts, expected);

  // Fonts beyond the table's 120 are drawn in the first.
  std::string many;
  for (int k = 0; k < 130; ++k) many += "\\Ffont" + std::to_string(k) + ".shx;x";
  parse(many);
  EXPECT_EQ(mtext.fonts.size(), kMaxRunFonts);
  EXPECT_EQ(mtext.runs->paras[0].fonts.back().second, 0);
  // Arguments are bounded: a face name of 31 characters at most.
  parse("\\f" + std::string(300, 'F') + ";x");
  EXPECT_EQ(mtext.fonts[1].style.size(), 31u);
  EXPECT_LE(mtext.fonts[1].face_spec.size(), 63u);
}

TEST_F(MultilineText, WithoutAWidthEachParagraphIsALine) {
  lay_out("ab\\Pabcd", 1, 0, 1.0);
  EXPECT_EQ(lines(), (std::vector<std::vector<std::string>>{{"ab"}, {"abcd"}}));
  EXPECT_DOUBLE_EQ(mtext.width, 1.01 * 4);
  EXPECT_NEAR(mtext.runs->lines[1].y, -5.0 / 3.0, 1e-12);
  EXPECT_NEAR(mtext.total_height, 1.0 + 5.0 / 3.0, 1e-12);
}

TEST_F(MultilineText, LinesBreakAtWordEnds) {
  const struct {
    const char* text;
    double width;
    std::vector<std::vector<std::string>> lines;
  } cases[] = {
      {"a b c", 3.5, {{"a b"}, {"c"}}},
      {"abcdefghij kl", 5, {{"abcdefghij"}, {"kl"}}},
      {"ab cd", 1.9, {{"ab"}, {"cd"}}},
      {"a {\\C1;b} c", 10, {{"a ", "b", " c"}}},
      // Over- and underline go on in the next line's run.
      {"\\Oab cd\\o", 3.9, {{"%%Oab"}, {"%%Ocd%%O"}}},
      {"\\Lab cd", 3.9, {{"%%Uab"}, {"%%Ucd"}}},
      {"\\Kab cd\\k", 3.9, {{"%%Kab"}, {"%%Kcd%%K"}}},
      // Blanks after a wrapped paragraph's last word take no line; a word
      // wider than the line stands on the next one.
      {"abc  \\Pabcabcabc\\Pa", 3.6, {{"abc"}, {"abcabcabc"}, {"a"}}},
      {"a abcabcabc  ", 3.6, {{"a"}, {"abcabcabc"}}},
      // Blanks at a line's end are dropped.
      {"ab \\Pcd", 0, {{"ab"}, {"cd"}}},
  };
  for (const auto& c : cases) {
    lay_out(c.text, 1, c.width);
    EXPECT_EQ(lines(), c.lines) << c.text;
  }
  EXPECT_EQ(mtext.runs->lines[0].runs[0].width, 2.0);
  EXPECT_DOUBLE_EQ(mtext.width, 1.01 * 2);
}

TEST_F(MultilineText, AnEmptyParagraphKeepsItsLine) {
  lay_out("a\\P\\Pb", 1, 0, 2.0);
  const std::vector<MtextLine>& l = mtext.runs->lines;
  ASSERT_EQ(l.size(), 3u);
  EXPECT_TRUE(l[1].runs.empty());
  EXPECT_EQ(l[1].tallest, 2.0);
  EXPECT_EQ(l[1].para, 1);
  EXPECT_NEAR(l[1].y, -10.0 / 3.0, 1e-12);
  EXPECT_NEAR(l[2].y, -20.0 / 3.0, 1e-12);
}

TEST_F(MultilineText, BottomAttachmentLiftsDescenders) {
  lay_out("ab", 7, 0, 3.0);
  const double plain = mtext.base[1];
  lay_out("ag", 7, 0, 3.0);
  EXPECT_NEAR(mtext.base[1] - plain, 1.0, 1e-12);
  // Stacked fraction codes hold no descender; a "/" outside one does.
  EXPECT_EQ(mtext_has_descender("1\x1b\\S1/2;"), 0);
  EXPECT_EQ(mtext_has_descender("a/b"), 1);
  EXPECT_EQ(mtext_has_descender("x(y"), 1);
}

TEST_F(MultilineText, TallCharactersRaiseTheirLine) {
  lay_out("a(", 1, 0, 2.0, 0, "simplex.shx");
  const MtextRun& r = mtext.runs->lines[0].runs[0];
  EXPECT_NEAR(r.extra_height, (1.1905 - 1.0) * 2.0, 1e-6);
  EXPECT_NEAR(mtext.runs->lines[0].tallest, 2.0 * 1.1905, 1e-6);
  EXPECT_NEAR(shx_char_top(0, 'g'), 0.6667, 1e-6);
  EXPECT_NEAR(shx_char_top(12, 'g'), 1.2381, 1e-6);
  EXPECT_NEAR(shx_char_top(10, 'A'), 0.95, 1e-6);
  EXPECT_EQ(shx_char_top(1, '('), 1.0);  // TXT
}

TEST_F(MultilineText, RunsArriveWithTheirHeightsColoursAndPlaces) {
  lay_out("{\\C1;\\H2;A}B\\PC", 1, 0, 1.0);
  const auto runs = deliver();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "A");
  EXPECT_EQ(runs[0].height, 2.0);
  EXPECT_EQ(runs[0].colour, 1);
  EXPECT_EQ(runs[1].text, "B");
  EXPECT_EQ(runs[1].height, 1.0);
  EXPECT_EQ(runs[1].colour, 7);
  // Top left: the first line hangs below the point by its tallest run.
  EXPECT_EQ(runs[0].insertion[0], 0.0);
  EXPECT_EQ(runs[0].insertion[1], -2.0);
  EXPECT_EQ(runs[1].insertion[0], 2.0);
  EXPECT_EQ(runs[2].insertion[0], 0.0);
  EXPECT_NEAR(runs[2].insertion[1], -2.0 - ((2.0 + 2.0) / 3 + 1.0), 1e-12);
  // The run list went with the last run.
  EXPECT_EQ(mtext.runs, nullptr);
}

TEST_F(MultilineText, CentredAndMirroredRunsArePlacedAlongTheirBaseline) {
  lay_out("\\pxqc;ab", 1, 10, 1.0);
  auto runs = deliver();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].horizontal, 1);
  EXPECT_DOUBLE_EQ(runs[0].alignment[0], 5.0);
  EXPECT_DOUBLE_EQ(runs[0].insertion[0], 4.0);

  // Later paragraphs stand at their own alignment within the reference
  // width.
  lay_out("a\\P\\pxqr;bb\\P\\pxqc;cc\\P\\pxql;d", 1, 10, 1.0);
  runs = deliver();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_DOUBLE_EQ(runs[0].insertion[0], 0.0);
  EXPECT_DOUBLE_EQ(runs[1].insertion[0], 8.0);
  EXPECT_DOUBLE_EQ(runs[2].insertion[0], 4.0);
  EXPECT_DOUBLE_EQ(runs[3].insertion[0], 0.0);

  lay_out("abc", 3, 0, 1.0);
  runs = deliver();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0].insertion[0], -3.0);
  EXPECT_DOUBLE_EQ(runs[0].insertion[1], -1.0);
  // A mirrored text runs the other way from its attachment point.
  staged_text.width_factor = -1.0;
  parse("abc", 3, 0, 1.0);
  mtext.width_factor = staged_text.width_factor = -1.0;
  mtext_para_heights();
  layout_mtext();
  place_mtext(0, 1);
  mtext.rotation = 0;
  mtext.line = mtext.run = 0;
  runs = deliver();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0].insertion[0], 3.0);
  EXPECT_DOUBLE_EQ(runs[0].insertion[1], -1.0);

  // Turned a quarter: the lines go down along -x.
  lay_out("a\\Pb", 1, 0, 1.0, 90);
  runs = deliver();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].insertion[0], 1.0, 1e-12);
  EXPECT_NEAR(runs[1].insertion[0], 1.0 + 5.0 / 3.0, 1e-12);
  EXPECT_NEAR(runs[1].insertion[1], 0.0, 1e-12);
}

TEST_F(MultilineText, RtextFieldsKeptForTheDisplayOrEvaluated) {
  const struct {
    const char* contents;
    const char* expected;
  } cases[] = {
      {"$(+,1,2)", "3"},
      {"$(edtime,0,DD)", "$$:$(edtime,0,DD)"},
      {"$( EDTIME,0,DD)", "$$:$( EDTIME,0,DD)"},
      {"$(getvar,date)", "$$:$(getvar,date)"},
      {"$(getvar, \"DATE\")", "$$:$(getvar, DATE)"},
      {"a $(+,1,2) $(edtime,0,DD)", "$$:a 3 $(edtime,0,DD)"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    std::string text = c.contents;
    rtext_field_prepass(text);
    EXPECT_EQ(text, c.expected) << c.contents;
  }
}

TEST_F(MultilineText, FieldTextsOfTheDisplayAreEvaluatedInTheirSlot) {
  int32_t status = -1;
  put_cstring(1, "$(+,2,3) mm");
  diesel_eval_slot(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_cstring(1), "5 mm");
  // A text that does not evaluate is kept; a long result spills into slot 2.
  put_cstring(1, "$(+,2");
  diesel_eval_slot(status);
  EXPECT_EQ(get_cstring(1), "$(+,2");
  const std::string long_text(200, 'x');
  put_cstring(1, long_text.c_str());
  diesel_eval_slot(status);
  EXPECT_EQ(get_cstring(2), long_text.substr(128));
  EXPECT_FALSE(mtext.allocated);
}

TEST_F(MultilineText, MarkupTextsPlaceTopLeftUnlessMiddle) {
  for (const int32_t attachment : {3, 5}) {
    reader_fakes.text_runs.clear();
    ASSERT_EQ(alloc_mtext_buffers(), 0);
    mtext.text = "ab";
    const double point[3] = {10, 20, 0};
    int32_t markup = 4, flag = 0;
    EXPECT_EQ(place_markup_text(markup, point, 0, 0, 2.0, attachment, flag), 1);
    EXPECT_EQ(last_markup_text_height(), 2.0);
    ASSERT_EQ(reader_fakes.text_runs.size(), 1u);
    const ReaderFakes::TextRun& r = reader_fakes.text_runs[0];
    EXPECT_EQ(r.text, "ab");
    if (attachment == 3) {
      EXPECT_EQ(r.horizontal, 0);
      EXPECT_DOUBLE_EQ(r.insertion[0], 10.0);
      EXPECT_DOUBLE_EQ(r.insertion[1], 18.0);
    } else {
      EXPECT_EQ(r.horizontal, 1);
      EXPECT_EQ(r.vertical, 2);
    }
    EXPECT_EQ(mtext.runs, nullptr);
  }
  EXPECT_EQ(reader_fakes.markup_texts, 2);
}

}  // namespace

namespace {

// MTEXT entities of real drawings and of small ones read through the walk.
class MtextEntities : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  void TearDown() override {
    free_reader_tables();
    ReaderTest::TearDown();
  }
  // The MTEXT items of the drawing (their runs in reader_fakes.text_runs).
  std::vector<WalkedItem> mtexts(const std::string& path) {
    reader_fakes.text_runs.clear();
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    std::vector<WalkedItem> out;
    for (WalkedItem& w : walk_entities())
      if (w.item == ITYPE_MTEXT) out.push_back(std::move(w));
    rwdg_close();
    return out;
  }
};

// The runs of one MTEXT item (the n-th, from 0) of the last read.
std::vector<ReaderFakes::TextRun> runs_of(const std::vector<WalkedItem>& items, size_t n) {
  size_t first = 0;
  for (size_t i = 0; i < n; ++i) first += size_t(items[i].values[0]);
  const auto begin = reader_fakes.text_runs.begin() + long(first);
  return {begin, begin + long(items[n].values[0])};
}

const ReaderFakes::TextRun* find_run(const std::vector<ReaderFakes::TextRun>& runs, const std::string& text) {
  for (const auto& r : runs)
    if (r.text == text) return &r;
  return nullptr;
}

TEST_F(MtextEntities, InlineCodesArriveAsRunsWithFontsHeightsColoursAndStacks) {
  ttf_family_list.family_names = {"Times New Roman", "Arial"};
  const auto items = mtexts(corpus_file("dxf/ezdxf__mtext_complex_inline_codes.dxf"));
  ASSERT_EQ(items.size(), 8u);
  const auto runs = runs_of(items, 0);
  ASSERT_GT(runs.size(), 80u);
  EXPECT_EQ(runs[0].text, "Complex MTEXT content:");
  EXPECT_EQ(runs[0].height, 2.5);
  EXPECT_EQ(runs[0].colour, -1);
  // Hanging from its point (140.38, 294.19) by its first line's height.
  EXPECT_NEAR(runs[0].insertion[0], 140.384228047865, 1e-9);
  EXPECT_NEAR(runs[0].insertion[1], 294.188335304255 - 2.5, 1e-9);

  const ReaderFakes::TextRun* headline = find_run(runs, "HEADLINE");
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->font, "Times New Roman|b0|i0");
  EXPECT_EQ(headline->height, 2.5 * 1.4);
  EXPECT_EQ(headline->colour, 1);
  const ReaderFakes::TextRun* dolor = find_run(runs, "dolor");
  ASSERT_NE(dolor, nullptr);
  EXPECT_EQ(dolor->height, 5.0);
  EXPECT_EQ(dolor->colour, 1);
  const ReaderFakes::TextRun* underlined = find_run(runs, "%%Utest test");
  ASSERT_NE(underlined, nullptr);
  EXPECT_EQ(underlined->colour, 5);
  EXPECT_NE(find_run(runs, "width factor: wide narrow"), nullptr);
  const ReaderFakes::TextRun* fraction = find_run(runs, "\x1b\\S1:1/2;");
  ASSERT_NE(fraction, nullptr);
  EXPECT_EQ(fraction->height, 2.5 * 0.7);
  EXPECT_NE(find_run(runs, "\x1b\\S1:1^2;"), nullptr);
  // Paragraphs and wrapped lines go down the page.
  std::vector<double> ys;
  for (const auto& r : runs)
    if (ys.empty() || std::fabs(r.insertion[1] - ys.back()) > 1e-9) ys.push_back(r.insertion[1]);
  EXPECT_GT(ys.size(), 60u);
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_LT(ys[i], ys[i - 1]);
  // Seen from below (extrusion 0, 0, -1), the text is mirrored.
  EXPECT_EQ(runs_of(items, 1)[0].width_factor, -1.0);
  EXPECT_EQ(runs[0].width_factor, 1.0);
}

TEST_F(MtextEntities, LineBreaksAndLineSpacing) {
  const auto items = mtexts(corpus_file("dxf/ezdxf__text.dxf"));
  ASSERT_EQ(items.size(), 30u);
  // "Xxp^JXxp^JXxp" at spacing 1.0 and 1.5: three lines 5/3 heights apart
  // (2.5 heights at 1.5).
  int found = 0;
  for (size_t n = 0; n < items.size(); ++n) {
    if (items[n].text != "Xxp|Xxp|Xxp") continue;
    const auto runs = runs_of(items, n);
    const double step = runs[0].insertion[1] - runs[1].insertion[1];
    EXPECT_TRUE(std::fabs(step - 500.0 / 3.0) < 1e-6 || std::fabs(step - 250.0) < 1e-6) << step;
    EXPECT_NEAR(runs[1].insertion[1] - runs[2].insertion[1], step, 1e-6);
    ++found;
  }
  EXPECT_EQ(found, 2);
}

TEST_F(MtextEntities, AWrappedParagraphEndsWithoutABlankLine) {
  // "\Pabc  \Pabcabcabc\Pa\P\Pb" at height 100 in a column 360 wide: the
  // blanks after "abc" do not fit, yet they make no line of their own, so
  // the lines (one empty, "abc", "abcabcabc", "a", one empty, "b") are each
  // one line step below the one before.
  const auto items = mtexts(corpus_file("dxf/ezdxf__text.dxf"));
  int found = 0;
  for (size_t n = 0; n < items.size(); ++n) {
    if (items[n].text.find("abcabcabc") == std::string::npos) continue;
    const auto runs = runs_of(items, n);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "abc");
    EXPECT_EQ(runs[1].text, "abcabcabc");
    EXPECT_EQ(runs[2].text, "a");
    EXPECT_EQ(runs[3].text, "b");
    const double step = 500.0 / 3.0;
    EXPECT_NEAR(runs[0].insertion[1] - runs[1].insertion[1], step, 1e-6);
    EXPECT_NEAR(runs[1].insertion[1] - runs[2].insertion[1], step, 1e-6);
    EXPECT_NEAR(runs[2].insertion[1] - runs[3].insertion[1], 2 * step, 1e-6);
    ++found;
  }
  EXPECT_EQ(found, 1);
}

TEST_F(MtextEntities, RtextsEvaluateTheirFieldsOrKeepThemForTheDisplay) {
  const std::string dxf =
      dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION", "2",
                "ENTITIES"}) +
      dxf_text({"0", "RTEXT", "8", "0", "10", "5", "20", "6", "30", "0", "40", "2", "50", "30", "70", "0", "1",
                "$(+,1,2) mm"}) +
      dxf_text({"0", "RTEXT", "8", "0", "10", "0", "20", "0", "30", "0", "40", "1", "70", "1", "1",
                "{\\H2;$(edtime,0,DD)}"}) +
      dxf_text({"0", "RTEXT", "8", "0", "10", "0", "20", "0", "30", "0", "40", "1", "1", " "}) +
      dxf_text({"0", "ENDSEC", "0", "EOF"});
  EXPECT_EQ(init(), 0);
  ASSERT_EQ(open(tmp_.write("rtext.dxf", dxf)), 0);
  EXPECT_EQ(read_header_and_tables(), 0);
  std::vector<WalkedItem> rtexts;
  for (WalkedItem& w : walk_entities())
    if (w.item == ITYPE_RTEXT) rtexts.push_back(std::move(w));
  rwdg_close();
  ASSERT_EQ(rtexts.size(), 2u);  // the blank one gives no item
  EXPECT_EQ(rtexts[0].text, "3 mm");
  EXPECT_EQ(rtexts[0].values[0], 5.0);
  EXPECT_EQ(rtexts[0].values[1], 6.0);
  EXPECT_NEAR(rtexts[0].values[4], 30.0, 1e-12);
  EXPECT_EQ(rtexts[0].values[8], 2.0);
  EXPECT_EQ(rtexts[1].text, "$$:{\\H2;$(edtime,0,DD)}");
  EXPECT_EQ(mtext.runs, nullptr);
}

TEST_F(MtextEntities, TextsInAPlaneOfTheirOwnStandInIt) {
  // Extrusion +X, lines along +Y: up is +Z. A normal three units long
  // stands for the same plane (before, it stretched the line spacing).
  for (const char* nx : {"1", "3"}) {
    SCOPED_TRACE(nx);
    const std::string dxf =
        dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION", "2",
                  "ENTITIES", "0", "MTEXT", "8", "0", "10", "0", "20", "0", "30", "0", "40", "1", "41", "0", "71",
                  "1", "1", "a\\Pb", "210", nx, "220", "0", "230", "0", "11", "0", "21", "1", "31", "0", "0",
                  "ENDSEC", "0", "EOF"});
    const auto items = mtexts(tmp_.write("tilted.dxf", dxf));
    ASSERT_EQ(items.size(), 1u);
    const auto& runs = reader_fakes.text_runs;
    ASSERT_EQ(runs.size(), 2u);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(runs[0].insertion[k], 0.0, 1e-12);
    EXPECT_NEAR(runs[0].insertion[2], -1.0, 1e-12);
    EXPECT_NEAR(runs[1].insertion[1], 0.0, 1e-12);
    EXPECT_NEAR(runs[1].insertion[2], -1.0 - 5.0 / 3.0, 1e-12);
  }
}

TEST_F(MtextEntities, BlankTextsAreSkippedWhenAsked) {
  auto drawing = [](const std::string& entities) {
    return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION",
                     "2", "ENTITIES"}) +
           entities + dxf_text({"0", "ENDSEC", "0", "EOF"});
  };
  auto mtext_entity = [](const char* contents) {
    return dxf_text({"0", "MTEXT", "8", "0", "10", "0", "20", "0", "30", "0", "40", "1", "41", "0", "71", "1", "1",
                     contents});
  };
  const std::string path =
      tmp_.write("blank.dxf", drawing(mtext_entity("   ") + mtext_entity("{\\H2;}") + mtext_entity("x")));
  for (const char* ignore : {"1", "0"}) {
    reset_reader_settings();  // the setting is read once a program run
    tmp_.write("program/dxf6.ini", std::string("[DefaultsIn]\nIgnoreBlankText=") + ignore + "\n");
    const auto items = mtexts(path);
    EXPECT_EQ(items.size(), ignore[0] == '1' ? 1u : 3u) << ignore;
    EXPECT_EQ(reader_fakes.text_runs.size(), 1u);
    free_reader_tables();
  }
}

}  // namespace

namespace {

// The 15 MULTILEADERs of the sample drawing bring their text content as
// multi-line texts, in the DWG and the DXF alike.
TEST_F(MtextEntities, MultileaderTextsArrive) {
  for (const char* path : {"dwg/acadsharp__sample_AC1015.dwg", "dxf/acadsharp__sample_AC1015_ascii.dxf"}) {
    SCOPED_TRACE(path);
    int leaders = 0;
    for (const WalkedItem& w : mtexts(corpus_file(path)))
      if (w.text.rfind("MULTILEADER", 0) == 0 || w.text.rfind("MLeader", 0) == 0) ++leaders;
    EXPECT_EQ(leaders, 15);
    EXPECT_NE(find_run(reader_fakes.text_runs, "MLeader"), nullptr);
    free_reader_tables();
  }
}

}  // namespace
