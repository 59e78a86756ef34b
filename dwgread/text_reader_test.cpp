// TEXT entities read through the entity walk: what the text builder
// receives (reference point, justification, angles, size, the decoded text
// and the mapped font) for styles, code pages, GD&T marks and mirrored
// texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dwgread/entity_props.h"
#include "dwgread/reader_settings.h"
#include "dwgread/staged_entities.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "dwgread/text_fonts.h"
#include "text/line_types.h"
#include "text/ttf_fonts.h"

namespace {

const char* kTextDxfIni =
    "[DefaultsIn]\nIgnoreBlankText=1\n"
    "[MapFontsIn]\ntxt=TXT\nromans=ROMANS\nneg=NEGSRC\ngreeks=GREEKS\nas_sym=AS_SYM\nspec_sym=SPEC_SYM\n"
    "[MapSymbolsIn]\nNO_MATCH=SIMPLEX_UF\n";
const char* kTextStylesIni = "[FontsNegative]\nnum=1\n1=negsrc,NEG_FONT\n";

std::string style(const char* name, const char* font, const char* big_font = "", const char* flags = "0") {
  return dxf_text({"0", "STYLE", "2", name, "70", "0", "40", "0", "41", "1", "50", "0", "71", flags, "42", "2.5", "3",
                   font, "4", big_font});
}

std::string drawing(const std::string& styles, const std::string& entities, const char* codepage = "ANSI_1252") {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$DWGCODEPAGE", "3", codepage,
                   "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "STYLE", "70", "1"}) +
         style("STANDARD", "txt.shx") + styles +
         dxf_text({"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) + entities +
         dxf_text({"0", "ENDSEC", "0", "EOF"});
}

// A TEXT at (x, 2, 0), height 2.5; extra groups appended.
std::string text(const char* content, const char* style_name = "STANDARD", const std::string& extra = "",
                 const char* x = "1") {
  return dxf_text({"0", "TEXT", "8", "0", "10", x, "20", "2", "30", "0", "40", "2.5", "1", content, "7", style_name}) +
         extra;
}

class TextReader : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    saved_families_ = ttf_family_list.family_names;
    ttf_family_list.family_names = {"Liberation Sans"};
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    tmp_.write("program/dxf6.ini", kTextDxfIni);
    tmp_.write("program/STYLES.INI", kTextStylesIni);
    reset_last_text_size();
  }
  void TearDown() override {
    ttf_family_list.family_names = saved_families_;
    free_reader_tables();
    ReaderTest::TearDown();
  }
  // The text items of the drawing.
  std::vector<WalkedItem> texts(const std::string& dxf) {
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(tmp_.write("text.dxf", dxf)), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    std::vector<WalkedItem> out;
    for (WalkedItem& w : walk_entities())
      if (w.item == ITYPE_SYMBOL) out.push_back(std::move(w));
    return out;
  }
  std::vector<std::string> saved_families_;
};

// values: reference point (3), justification, angles about Z, X, Y, tan of
// the oblique angle, height, width factor.
TEST_F(TextReader, PlainTextWithItsStyleAndCodes) {
  const auto items = texts(drawing(
      style("Notes", "romans.shx"),
      text("%%d%%p%%c %%UA%%U", "Notes", dxf_text({"50", "30", "41", "0.8", "51", "15"})) + text("   ") +
          text("")));
  ASSERT_EQ(items.size(), 1u);  // blank texts give no item
  const WalkedItem& t = items[0];
  EXPECT_EQ(t.text, "\xB0\xB1\xD8 %%UA%%U");
  EXPECT_EQ(t.font, "ROMANS");
  EXPECT_EQ(t.values[0], 1.0);
  EXPECT_EQ(t.values[3], 0.0);
  EXPECT_NEAR(t.values[4], 30.0, 1e-12);
  EXPECT_NEAR(t.values[7], std::tan(15.0 / 57.29577951308232), 1e-12);
  EXPECT_EQ(t.values[8], 2.5);
  EXPECT_NEAR(t.values[9], 0.8, 1e-12);
}

// Carets: "^ " is a caret, a caret and a character from "A" to "_" the
// control character it stands for ("^[" the escape, shown as "?").
TEST_F(TextReader, CaretFormsGiveCaretsAndControlCharacters) {
  const auto items = texts(drawing("", text("a^Ib^ c^Jd^[e^")));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "a\tb^c\nd?e^");
}

TEST_F(TextReader, UnknownStyleKeepsStandardWithTheDefaultFont) {
  const auto items = texts(drawing("", text("x", "missing")));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].font, "TXT");
}

TEST_F(TextReader, BackwardsStylesMirrorTheText) {
  const auto items = texts(drawing(style("Back", "txt.shx", "", "2"), text("b", "Back")));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].values[9], -1.0);  // width factor negated
  EXPECT_EQ(items[0].font, "TECHNO_M_UF");
}

// Arial, and its metric-compatible twin that draws it here, not installed:
// the text takes a stroke font and is thinned. With the twin installed the
// text keeps the Arial face and its own line weight.
TEST_F(TextReader, ArialNotInstalledThinsTheText) {
  struct Case {
    std::vector<std::string> families;
    const char* font;
    bool thinned;
  } cases[] = {{{"DejaVu Sans"}, "SIMPLEX_UF", true}, {{"Liberation Sans"}, "Arial", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    ttf_family_list.family_names = c.families;
    const auto items = texts(drawing(style("Ar", "arial.ttf") + style("Lib", "LiberationSans-Regular.ttf"),
                                     text("a", "Ar") + text("b", "STANDARD")));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].lineweight == 5, c.thinned);
    EXPECT_EQ(items[0].font, c.font);
    EXPECT_NE(items[1].lineweight, 5);
  }
}

TEST_F(TextReader, SymbolStyleMapsThroughTheSymbolFont) {
  const auto items = texts(drawing(style("Sym", "txt.shx", "asd_bkap.shx") + style("Spec", "txt.shx", "special.shx"),
                                   text("~A~~~a", "Sym") + text("`!``", "Spec")));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "\xE1~a");
  EXPECT_EQ(items[0].font, "AS_SYM");
  EXPECT_EQ(items[1].text, "(CTR'D.)`");
  EXPECT_EQ(items[1].font, "SPEC_SYM");
}

TEST_F(TextReader, GdtTextsGoTheMultiLineWay) {
  const auto items = texts(drawing("", text("\\U+2316A|B\\C")));
  EXPECT_TRUE(items.empty());
  // The mark in the gdt font, then the rest in the text's own; the text
  // hangs from its top (height 2.5 above its point).
  const auto& runs = reader_fakes.text_runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "j");
  EXPECT_EQ(runs[1].text, "A\xAD" "BC");
  EXPECT_DOUBLE_EQ(runs[0].insertion[0], 1.0);
  EXPECT_DOUBLE_EQ(runs[0].insertion[1], 2.0);
  EXPECT_DOUBLE_EQ(runs[1].insertion[0], 1.0 + 2.5);
  EXPECT_EQ(runs[0].height, 2.5);
}

TEST_F(TextReader, NegativeFontsArePlacedLeftJustified) {
  const auto items =
      texts(drawing(style("Neg", "neg.shx"),
                    text("right", "Neg", dxf_text({"72", "2", "11", "9", "21", "2", "31", "0"})) +
                        text("aligned", "Neg", dxf_text({"72", "3", "41", "5", "11", "9", "21", "2", "31", "0"}))));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].font, "NEG_FONT");
  EXPECT_EQ(items[0].values[3], 0.0);  // left on the baseline ...
  EXPECT_EQ(items[0].values[0], 9.0);  // ... at the alignment point
  EXPECT_EQ(items[1].values[3], 0.0);
  EXPECT_EQ(items[1].values[0], 1.0);
  EXPECT_EQ(items[1].values[9], 1.0);  // a width factor outside 0.33..3 is the last text's
}

TEST_F(TextReader, AlignedTextOnOneLevelReachesFurther) {
  const auto items = texts(drawing("", text("fit", "STANDARD", dxf_text({"72", "5", "11", "9", "21", "2", "31", "0"}))));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(staged_text.alignment[0], 9.0 + 0.25 * 2.5, 1e-12);
}

TEST_F(TextReader, GreekCodePageTexts) {
  const auto items = texts(drawing("", text("\xE1" "b") + text("ab"), "ANSI_1253"));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "\\U+03B1\xE2");
  EXPECT_EQ(items[0].font, "GREEKS");
  EXPECT_EQ(items[1].text, "ab");  // no Greek character: no Greek mode
  EXPECT_EQ(items[1].font, "TXT");
}

TEST_F(TextReader, TextsSeenFromBelowAreMirroredInThePlane) {
  const auto items = texts(drawing(
      "", text("m", "STANDARD", dxf_text({"50", "30", "210", "0", "220", "0", "230", "-1"}), "4")));
  ASSERT_EQ(items.size(), 1u);
  const WalkedItem& t = items[0];
  EXPECT_NEAR(t.values[0], -4.0, 1e-12);  // the entity's x axis is -X
  EXPECT_NEAR(t.values[4], 330.0, 1e-9);
  EXPECT_NEAR(t.values[6], 0.0, 1e-9);    // no flip about Y ...
  EXPECT_NEAR(t.values[9], -1.0, 1e-12);  // ... the width factor mirrors instead
}

}  // namespace
