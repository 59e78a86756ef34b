/*
 * Exercises how a text's font number becomes a TrueType face: the choice of face, its refusal, its
 * suspension, its storage in the user ini and its measurement. The inputs are global blocks, which
 * the fixture refills before each test: the font table, the symbol record whose code word holds
 * the font, and the mode flag. A test writes a TTF.INI, asks through the fixture's helper and then
 * reads the face and index left in the font table. That result is kept per font, so a test that
 * changes the mapping must first put the index back to kTtfIndexNew.
 */
#include "display/ttf_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/upcalls.h"
#include "display/display_commands.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/temp_dir.h"
#include "text/testing/pipeline_fixture.h"
#include "text/ttf_fonts.h"
#include "text/upcalls.h"

namespace {

// Font 1 is the stroke font ROMANS, font 2 the TrueType font "DejaVu Sans";
// the view is one drawing unit per pixel.
class TtfMode : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    XJFONT = XjFontBlock{};
    for (int32_t& i : XJFONT.ttf_index) i = kTtfIndexNew;
    XJFONT.name[0].assign("ROMANS");
    XJFONT.name[1].assign("DejaVu Sans");
    XJFONT.kind[1] = kFontKindTrueType;
    XJCONT.font_count = 2;
    XJTEXT = XjTextBlock{};
    // The font number sits above the low 16 bits of the code word: 1 << 16 is font 1, 2 << 16 font
    // 2.
    XJTEXT.rec.word(symbol_word::kCode) = 1 << 16;
    XJMODX.ttf_mode = 1;
    fake_text_services().current_scale_unit = 1.0;
    init_ttf_table();
    // The suspension state is not part of the blocks reset above; 2 drops one that an earlier test
    // may have left.
    int32_t clear = 2;
    SUSPEND_TTF(clear);
  }
  void TearDown() override {
    XJMODX.ttf_mode = 0;
    XJM11.view_mode = 0;
    XJFONT = XjFontBlock{};
    PipelineTest::TearDown();
  }
  void ini(const std::string& text) {
    dir_.write("TTF.INI", text);
    XJFONT.ttf_ini_path.assign(dir_.file("TTF.INI"));
  }
  // Takes the font by value, so a font number that IUSE_TTF rewrites is lost here; a test that
  // needs it calls IUSE_TTF with its own variable.
  static int32_t use(int32_t font, double height) { return IUSE_TTF(font, height); }
  static std::string face(int32_t font) { return XJFONT.ttf_face[font - 1].str(); }
  TempDir dir_;
};

TEST_F(TtfMode, StrokeFontsTakeTheFaceTheIniMapsThemTo) {
  ini("[TrueTypeMappings]\nROMANS=Times New Roman\n");
  EXPECT_EQ(use(1, 10.0), 1);
  EXPECT_EQ(face(1), "Times New Roman");
  const int32_t index = XJFONT.ttf_index[0];
  ASSERT_GE(index, 0);
  EXPECT_EQ(ttf_font_table.entries[index].key, "Times New Roman");
  EXPECT_EQ(use(1, 10.0), 1) << "asked once, kept";
}

TEST_F(TtfMode, UnmappedFontsTakeArialUnlessTheIniSaysNot) {
  ini("[TrueTypeMappings]\nSIMPLEX=Liberation Sans\n");
  EXPECT_EQ(use(1, 10.0), 1);
  EXPECT_EQ(face(1), "Arial");

  XJFONT.ttf_index[0] = kTtfIndexNew;
  XJFONT.ttf_face[0].assign("");
  ini("[TrueTypeMappings]\nUNMAPPED=DejaVu Serif\n");
  EXPECT_EQ(use(1, 10.0), 1);
  EXPECT_EQ(face(1), "DejaVu Serif");

  // The face is left at "DejaVu Serif" on purpose: the empty face expected below shows that a
  // refusal clears it.
  XJFONT.ttf_index[0] = kTtfIndexNew;
  ini("[TrueTypeMappings]\nUNMAPPED=DejaVu Serif\n[TTF]\nMapUnmapped=0\n");
  EXPECT_EQ(use(1, 10.0), 0);
  EXPECT_EQ(face(1), "");
  EXPECT_EQ(XJFONT.ttf_index[0], kTtfIndexNew) << "the file is read again for the next text";
  // No index reset is needed, as the refusal left it at kTtfIndexNew. A font mapped by name gets
  // its face even with MapUnmapped=0.
  ini("[TrueTypeMappings]\nROMANS=DejaVu Serif\n[TTF]\nMapUnmapped=0\n");
  EXPECT_EQ(use(1, 10.0), 1);

  // Without TTF.INI only TrueType fonts use faces.
  XJFONT.ttf_index[0] = kTtfIndexNew;
  XJFONT.ttf_ini_path.assign("");
  EXPECT_EQ(use(1, 10.0), 0);
}

TEST_F(TtfMode, TrueTypeFontsKeepTheirFaceWhenTheModeIsOffAndAtAnySize) {
  ini("[TrueTypeMappings]\nROMANS=DejaVu Serif\n");
  XJMODX.ttf_mode = 0;
  EXPECT_EQ(use(1, 10.0), 0);
  XJTEXT.rec.word(symbol_word::kCode) = 2 << 16;
  int32_t font = 2;
  double tiny = 0.01;
  EXPECT_EQ(IUSE_TTF(font, tiny), 1);
  EXPECT_EQ(face(2), "DejaVu Sans");
  EXPECT_EQ(IS_HARD_TTF_FONT(), 1);
  // The record's font is the one a text of another font number actually uses.
  font = 1;
  double ten = 10.0;
  EXPECT_EQ(IUSE_TTF(font, ten), 1);
  EXPECT_EQ(font, 2);
}

TEST_F(TtfMode, SmallTextIsStrokedOnScreenAndDrawnWithItsFaceWhenPrinting) {
  ini("[TrueTypeMappings]\nROMANS=DejaVu Serif\n");
  // The limit is a float widened to double, which differs from the double 0.099; a height equal to
  // it is still stroked.
  const double at_most = static_cast<double>(0.099f);
  EXPECT_EQ(use(1, at_most), 0);
  EXPECT_EQ(use(1, 0.1), 1);
  g_print_running = 1;
  EXPECT_EQ(use(1, 0.05), 1);
  // TearDown does not reset this flag, so it must be cleared here.
  g_print_running = 0;
}

TEST_F(TtfMode, TheActualFontIsTheGivenOneInA3DViewOrForLineTypeTexts) {
  XJTEXT.rec.word(symbol_word::kCode) = 2 << 16;
  int32_t font = 1;
  double h = 10.0;
  EXPECT_EQ(IACTUAL_IFONT(font, h), 2);
  XJM11.view_mode = 1;
  EXPECT_EQ(IACTUAL_IFONT(font, h), 1);
  XJM11.view_mode = 0;
  XJMODX.line_pass = 1;
  EXPECT_EQ(IACTUAL_IFONT(font, h), 1);
  // Goes by the record's font 2 and ignores line_pass, unlike IACTUAL_IFONT.
  EXPECT_EQ(IS_HARD_TTF_FONT(), 1);
  XJMODX.line_pass = 0;
  XJTEXT.rec.word(symbol_word::kCode) = 0;  // font 0 counts as font 1
  EXPECT_EQ(IACTUAL_IFONT(font, h), 1);
  EXPECT_EQ(IS_HARD_TTF_FONT(), 0);
}

TEST_F(TtfMode, SuspensionsNestOnceAndAreUndoneByTheFirstResume) {
  int32_t one = 1, zero = 0, clear = 2;
  SUSPEND_TTF(one);
  SUSPEND_TTF(one);
  EXPECT_EQ(XJMODX.ttf_mode, 0);
  SUSPEND_TTF(zero);
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  // Set by hand so that a second resume putting back the saved 1 would show.
  XJMODX.ttf_mode = 0;
  SUSPEND_TTF(zero);
  EXPECT_EQ(XJMODX.ttf_mode, 0) << "a further resume changes nothing";
  // The shaded view's pair is its own.
  XJMODX.ttf_mode = 1;
  // This call saves mode 1 and the next saves 0, so the resumes give 1 and then 0, each from its
  // own saved value.
  SUSPEND_TTF_HIDE(one);
  SUSPEND_TTF(one);
  SUSPEND_TTF_HIDE(zero);
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  SUSPEND_TTF(zero);
  EXPECT_EQ(XJMODX.ttf_mode, 0);
  SUSPEND_TTF(clear);
  SUSPEND_TTF(zero);
  EXPECT_EQ(XJMODX.ttf_mode, 0);
}

TEST_F(TtfMode, TheToggleStoresTheModeInTheUserIniAndRedraws) {
  dir_.write("user.ini", "[Miscellaneous]\nTTF=1\n");
  set_user_ini_path(dir_.file("user.ini"));
  XJMODX.ttf_mode = 0;
  READ_TTF_MODE();
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  TTF_TOGGLE();
  EXPECT_EQ(XJMODX.ttf_mode, 0);
  EXPECT_NE(dir_.read("user.ini").find("TTF=0"), std::string::npos) << dir_.read("user.ini");
  EXPECT_EQ(XJCPST.line.str(), "Select an Option");
  TTF_ON();
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  EXPECT_NE(dir_.read("user.ini").find("TTF=1"), std::string::npos);
}

TEST_F(TtfMode, TheFaceNameForDisplayDoublesItsAmpersands) {
  XJFONT.ttf_face[0].assign("Black & White");
  int32_t font = 1;
  FixedText<256> name("old");
  GET_TTFFNM(font, name);
  EXPECT_EQ(name.str(), "Black && White");
}

TEST_F(TtfMode, WidthsAreMeasuredInTheFace) {
  XJCMS.height = 10.0;
  XJCMS.width_factor = 1.0;
  int32_t font = 2, n = 4;
  FixedText<8> text("WWWW");
  double width = 0.0, extent = 0.0;
  EXPECT_EQ(IGET_TTFWID0(font, text, n, width, extent), 1);
  // The bounds allow 5 to 15 units for each of the four letters at height 10.
  EXPECT_GT(width, 20.0);
  EXPECT_LT(width, 60.0);
  // Width still holds the earlier result above 20, so the 1.0 below proves that a failed
  // measurement overwrites it.
  n = 0;
  EXPECT_EQ(IGET_TTFWID0(font, text, n, width, extent), 0);
  EXPECT_DOUBLE_EQ(width, 1.0);
}

}  // namespace
