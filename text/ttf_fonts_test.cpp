// The TrueType font table over the fonts the tests install (DejaVu and
// Liberation families).
#include "text/ttf_fonts.h"

#include <gtest/gtest.h>

#include "database/font_table.h"
#include "runtime/string_slots.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

class TtfFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    XJFONT.ttf_ini_path.assign("");
    init_ttf_table();
  }
  void TearDown() override { XJFONT.ttf_ini_path.assign(""); }
  // get_ttf_font for the spec: the index, or the status when not 0.
  static int32_t add(const std::string& spec, int32_t* status_out = nullptr) {
    put_cstring(1, spec.c_str());
    int32_t index = -99, status = -99;
    get_ttf_font(index, status);
    if (status_out) *status_out = status;
    return status == 0 ? index : status;
  }
  static const TtfFontEntry& entry(int32_t i) { return ttf_font_table.entries[i]; }
  static std::string family(int32_t i) {
    return ttf_family_list.family_names[static_cast<size_t>(ttf_font_table.entries[i].family_index)];
  }
  void use_ini(const std::string& text) { XJFONT.ttf_ini_path.assign(dir_.write("TTF.INI", text)); }

  TempDir dir_;
};

TEST(TtfFontSpec, SplitsTheOptionsInAnyOrder) {
  struct Case {
    const char* spec;
    const char* face;
    int32_t bold, charset, italic;
  } cases[] = {
      {"Arial", "Arial", 0, 0, 0},
      {"Arial|B1", "Arial", 1, 0, 0},
      {"Arial|b1i1", "Arial", 1, 0, 1},
      {"Arial Narrow|C0", "Arial Narrow", 0, 0, 0},
      {"Arial|I1C161B1", "Arial", 1, 161, 1},
      {"Arial|B0I2x", "Arial", 0, 0, 0},
      {"|B1", "", 1, 0, 0},
      {"Arial B1", "Arial B1", 0, 0, 0},  // options only after the bar
  };
  for (const Case& c : cases) {
    std::string face;
    int32_t bold = -1, charset = -1, italic = -1;
    split_font_spec(c.spec, face, bold, charset, italic);
    EXPECT_EQ(face, c.face) << c.spec;
    EXPECT_EQ(bold, c.bold) << c.spec;
    EXPECT_EQ(charset, c.charset) << c.spec;
    EXPECT_EQ(italic, c.italic) << c.spec;
  }
}

TEST(TtfFontSpec, StripsTheFirstWeightWordAndAllAfterIt) {
  struct Case {
    const char* name;
    const char* left;
    int32_t cut;
  } cases[] = {
      {"arial extra bold", "arial", 11},
      {"arial semibold", "arial", 9},  // " semibold", not " bold"
      {"arial black italic", "arial", 13},
      {"arial bold", "arial", 5},
      {"arial", "arial", 0},
      {"arialbold", "arialbold", 0},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(strip_weight_suffix(name), c.cut) << c.name;
    EXPECT_EQ(name, c.left) << c.name;
  }
}

TEST_F(TtfFonts, ListsTheScalableFamiliesWithADefault) {
  ASSERT_FALSE(ttf_family_list.family_names.empty());
  EXPECT_EQ(ttf_family_list.family_names.size(), ttf_family_list.full_names.size());
  // "Arial", the default's default, is found through its substitute.
  EXPECT_EQ(ttf_family_list.family_names[static_cast<size_t>(ttf_family_list.default_index)], "Liberation Sans");

  use_ini("[TTF]\nDefaultFont=DejaVu Serif\n");
  init_ttf_table();
  EXPECT_EQ(ttf_family_list.family_names[static_cast<size_t>(ttf_family_list.default_index)], "DejaVu Serif");
  free_ttf_buffers();
  EXPECT_TRUE(ttf_family_list.family_names.empty());
}

TEST_F(TtfFonts, TheSameSpecInAnotherCaseIsTheSameEntry) {
  const int32_t first = add("Arial|B1");
  ASSERT_EQ(first, 0);
  EXPECT_EQ(add("ARIAL|b1"), 0);
  EXPECT_EQ(ttf_font_table.count, 1);
  EXPECT_EQ(add("Arial"), 1);
  EXPECT_EQ(entry(0).key, "Arial|B1");
  // Arial is found through its metric twin, in the bold style the spec asks for.
  EXPECT_EQ(entry(0).face_name, "Liberation Sans");
  EXPECT_EQ(ttf_font_table.styles[0].weight, 700);
  EXPECT_EQ(ttf_font_table.styles[1].weight, 400);
  EXPECT_DOUBLE_EQ(entry(0).width_factor, 1.0);
}

TEST_F(TtfFonts, MatchesFacesAndDerivesTheWidthFactor) {
  struct Case {
    const char* spec;
    const char* family;
    double width_factor;
    int32_t weight, italic;
  } cases[] = {
      {"DejaVu Sans Mono", "DejaVu Sans Mono", 1.0, 400, 0},
      {"dejavu serif|I1", "DejaVu Serif", 1.0, 400, 1},
      {"DejaVu Serif|B1I1", "DejaVu Serif", 1.0, 700, 1},
      {"Liberation Serif Bold", "Liberation Serif", 1.0, 400, 0},  // stripped, the plain style
      {"Arial Black Italic|I1", "Liberation Sans", 1.0, 400, 1},   // stripped, then substituted
      {"Times New Roman", "Liberation Serif", 1.0, 400, 0},
      {"Courier New", "Liberation Mono", 1.0, 400, 0},
      {"Arial Narrow", "Liberation Sans", 0.8, 400, 0},  // the default, narrowed
      {"Foo Wide", "Liberation Sans", 1.2, 400, 0},
      {"Foo Widest", "Liberation Sans", 1.0, 400, 0},
      {"Foo Narrowish Wide", "Liberation Sans", 1.0, 400, 0},  // " narrow" not a word: no wide either
      {"Mono", "DejaVu Sans Mono", 1.0, 400, 0},                // the first family containing the name
  };
  for (const Case& c : cases) {
    const int32_t i = add(c.spec);
    ASSERT_GE(i, 0) << c.spec;
    EXPECT_EQ(family(i), c.family) << c.spec;
    EXPECT_EQ(entry(i).face_name, c.family) << c.spec;
    EXPECT_DOUBLE_EQ(entry(i).width_factor, c.width_factor) << c.spec;
    EXPECT_EQ(ttf_font_table.styles[i].weight, c.weight) << c.spec;
    EXPECT_EQ(ttf_font_table.styles[i].italic, c.italic) << c.spec;
  }
  // Options without a face name: every family contains the empty name.
  EXPECT_EQ(family(add("|B1")), ttf_family_list.family_names[0]);
}

// The family of a face name alone, matched as the table's entries are, adds
// no entry; without a family list there is none.
TEST_F(TtfFonts, AFaceNameAloneFindsTheFamilyTheTableWouldTake) {
  const struct {
    const char* face;
    const char* family;
  } cases[] = {
      {"Courier New", "Liberation Mono"},          {"courier new bold", "Liberation Mono"},
      {"DejaVu Serif", "DejaVu Serif"},            {"No Such Face Anywhere", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
  };
  for (const auto& c : cases) EXPECT_EQ(ttf_family_for_face(c.face), c.family) << c.face;
  EXPECT_EQ(ttf_font_table.count, 0);
  free_ttf_buffers();
  EXPECT_EQ(ttf_family_for_face("Courier New"), "");
}

TEST_F(TtfFonts, HeightScaleComesFromTheCapHeightOfA) {
  const int32_t i = add("Liberation Sans");
  ASSERT_GE(i, 0);
  // Liberation Sans: capitals 1409 of 2048 units, so "A" stands 138 high at 200.
  EXPECT_NEAR(entry(i).height_scale, 200.0 / 138.0, 1e-9);
  double factor = 2.0;
  apply_face_width_factor(add("Arial Narrow"), factor);
  EXPECT_DOUBLE_EQ(factor, 1.6);
  apply_face_width_factor(57, factor);  // no such entry: unchanged
  EXPECT_DOUBLE_EQ(factor, 1.6);
}

TEST_F(TtfFonts, ExactMatchRejectsASubstituteAndAddsNothing) {
  use_ini("[ExactMatch]\nFoo=1\nDejaVu Serif|B1=1\n");
  int32_t status = 0;
  add("Foo", &status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(ttf_font_table.count, 0);
  // The face part decides, so an exact face with options is accepted.
  EXPECT_EQ(add("DejaVu Serif|B1"), 0);
  // Without the key the substitute is accepted, from a cleared entry.
  EXPECT_EQ(add("Bar"), 1);
  EXPECT_EQ(ttf_font_table.styles[1].weight, 400);
}

TEST_F(TtfFonts, AFullTableAddsNothingMore) {
  for (int32_t i = 0; i < kTtfTableSize; ++i) ASSERT_EQ(add("Foo" + std::to_string(i)), i);
  int32_t status = 0;
  add("One too many", &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ttf_font_table.count, kTtfTableSize);
  EXPECT_EQ(add("Foo7"), 7);  // existing specs are still found
}

TEST_F(TtfFonts, LongFaceNamesAreCutAndNoFamiliesGiveNoFont) {
  const int32_t i = add(std::string(40, 'x') + "|B1");
  ASSERT_GE(i, 0);
  EXPECT_LE(entry(i).face_name.size(), kTtfFaceLength);
  free_ttf_buffers();
  int32_t status = 0;
  add("DejaVu Sans", &status);
  EXPECT_EQ(status, -1);
}

}  // namespace
