// Text styles and font mapping: the style table of a drawing, the face name
// of a TrueType file, the mapping chain through dxf6.ini and STYLES.INI, its
// cache, and the font table that hands the fonts to the engine.
#include "dwgread/text_fonts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "database/counters.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/testing/reader_fixture.h"
#include "platform/font_folders.h"
#include "runtime/string_slots.h"
#include "text/ttf_fonts.h"

namespace {

// The settings of the mapping tests: every step of the chain has an entry
// that names the step.
const char* kDxfIni =
    "[DefaultsIn]\nMatchFontsFirst=1\nUseCodePage=0\n"
    "[MapFontsIn]\nromans=ROMANS_MAPPED\nneg=NEG_SOURCE\nas_sym=AS_SYM\nspec_sym=SPEC_SYM\nzero=0\n"
    "[MapSymbolsIn]\nNO_MATCH=NOMATCH_FONT\nsymstyle=SYM_BY_STYLE\nsymfont=SYM_BY_FONT\narial=ARIAL_STROKE\n"
    "[BackwardsFonts]\nback=BACK_FONT\nbackstyle=BACK_BY_STYLE\n"
    "[DefaultFont]\n29=CYRILLIC_FONT\n";
const char* kStylesIni =
    "[UserFonts]\nnum=2\n1=userfont,USER_FONT\n2=userstyle,USER_BY_STYLE\n"
    "[StyleOverride]\nnum=1\n1=OverStyle,OVERRIDE_FONT\n"
    "[FontsNegative]\nnum=2\n1=neg_source,NEG_FONT\n2=nocomma\n";

class FontMapping : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    saved_families_ = ttf_family_list.family_names;
    ttf_family_list.family_names = {"Liberation Sans", "DejaVu Serif"};
    tmp_.write("program/dxf6.ini", kDxfIni);
    tmp_.write("program/STYLES.INI", kStylesIni);
    ASSERT_EQ(init(), 0);
  }
  void TearDown() override {
    ttf_family_list.family_names = saved_families_;
    free_style_table();
    clear_staged_text();
    ReaderTest::TearDown();
  }
  static void add_style(const char* name, const char* font, const char* face = "", int32_t kind = 0) {
    TextStyle s;
    s.name = name;
    s.font_file = font;
    s.face_spec = face;
    s.special_kind = kind;
    if (kind == kStyleSymbolFont) style_table.has_symbol_font = true;
    style_table.records.push_back(s);
  }
  // Maps a text of the style as the TEXT reader does; the font registered.
  std::string map(const char* style, const char* font, int32_t backwards = 0) {
    clear_text_modes();
    std::string font_file = font, face;
    truetype_ = 0;
    arial_ = map_text_font(style, font_file, backwards, 0, truetype_, face);
    face_ = face;
    return staged_text.font_name;
  }
  std::vector<std::string> saved_families_;
  int32_t truetype_ = 0, arial_ = 0;
  std::string face_;
};

TEST_F(FontMapping, TheChainInItsOrder) {
  add_style("plain", "romans.shx", "Liberation Sans");
  add_style("backplain", "romans.shx");
  add_style("faced", "face.ttf", "liberation sans|b1|i0|p34|");
  add_style("uninstalled", "other.ttf", "No Such Face");
  add_style("OVERSTYLE", "symfont.shx");
  add_style("symstyle", "symfont.shx");
  add_style("byuser", "userfont.shx");
  add_style("userstyle", "unknown.shx");
  add_style("nothing", "unknown.shx");
  add_style("arialstyle", "arial.ttf", "Arial");
  add_style("backstyle", "unknown.shx");
  add_style("negative", "neg.shx");
  add_style("zero", "zero.shx");
  struct Case {
    const char* style;
    int32_t backwards;
    const char* font;
    int32_t truetype, arial;
  };
  const Case cases[] = {
      {"backstyle", 2, "BACK_BY_STYLE", 0, 0},   // backwards: by the style when the font has no entry
      {"backplain", 2, "TECHNO_M_UF", 0, 0},     // backwards, nothing listed
      {"plain", 0, "ROMANS_MAPPED", 0, 0},       // [MapFontsIn] before an installed face
      {"faced", 0, "liberation sans|b1|i0|p34|", 1, 0},  // an installed face
      {"OverStyle", 0, "OVERRIDE_FONT", 0, 0},   // [StyleOverride] before the symbol maps
      {"symstyle", 0, "SYM_BY_FONT", 0, 0},      // font first (MatchFontsFirst 1)
      {"byuser", 0, "USER_FONT", 0, 0},          // [UserFonts] by the font
      {"userstyle", 0, "USER_BY_STYLE", 0, 0},   // [UserFonts] by the style
      {"uninstalled", 0, "NOMATCH_FONT", 0, 0},  // a face not installed falls through
      {"nothing", 0, "NOMATCH_FONT", 0, 0},
      {"zero", 0, "NOMATCH_FONT", 0, 0},         // a value of "0" is no entry
      {"arialstyle", 0, "Arial", 1, 0},          // Arial drawn by its installed twin: the face
      {"negative", 0, "NEG_FONT", 0, 0},         // [FontsNegative] replaces the result
      {"unlisted", 0, "NOMATCH_FONT", 0, 0},     // a style not in the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(map(c.style, "", c.backwards), c.font);
    EXPECT_EQ(truetype_, c.truetype);
    EXPECT_EQ(arial_, c.arial);
    EXPECT_EQ(staged_text.font_flags, c.truetype != 0 ? kFontKindTrueType : kFontKindStroke);
  }
  map("negative", "");
  EXPECT_EQ(text_modes.negative_font, 1);
  map("back", "", 2);  // the font's own entry
  add_style("back", "back.shx");
  EXPECT_EQ(map("back", "", 2), "BACK_FONT");
}

// A read that ended inside a symbol-font text leaves its modes set; the next
// read starts with them off, so its styles map by their own fonts.
TEST_F(FontMapping, AReadStartsWithTheTextModesOff) {
  add_style("plain", "romans.shx");
  text_modes.symbol_font = 1;
  text_modes.special_font = 1;
  text_modes.greek = 1;
  text_modes.negative_font = 1;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(text_modes.symbol_font, 0);
  EXPECT_EQ(text_modes.special_font, 0);
  EXPECT_EQ(text_modes.greek, 0);
  EXPECT_EQ(text_modes.negative_font, 0);
  std::string font_file, face;
  int32_t truetype = 0;
  map_text_font("plain", font_file, 0, 0, truetype, face);
  EXPECT_EQ(staged_text.font_name, "ROMANS_MAPPED");
}

TEST_F(FontMapping, StyleKeysFirstWithoutMatchFontsFirst) {
  add_style("symstyle", "symfont.shx");
  add_style("arialstyle", "arial.ttf");
  dxfin_settings.match_fonts_first = 0;
  EXPECT_EQ(map("symstyle", ""), "SYM_BY_STYLE");
  // Arial always tries its font first.
  EXPECT_EQ(map("arialstyle", ""), "ARIAL_STROKE");
  EXPECT_EQ(arial_, 1);
}

TEST_F(FontMapping, DefaultFontByCodePage) {
  add_style("nothing", "unknown.shx");
  dxfin_settings.use_code_page = 1;
  drawing_marks.codepage = 29;
  EXPECT_EQ(map("nothing", ""), "CYRILLIC_FONT");
  drawing_marks.codepage = 30;
  add_style("other", "unknown.shx");
  EXPECT_EQ(map("other", ""), "SIMPLEX_UF");
}

TEST_F(FontMapping, SymbolAndSpecialStyles) {
  add_style("sym", "txt.shx", "", kStyleSymbolFont);
  add_style("spec", "txt.shx", "", kStyleSpecialFont);
  EXPECT_EQ(map("sym", ""), "AS_SYM");
  EXPECT_EQ(text_modes.symbol_font, 1);
  EXPECT_EQ(map("spec", ""), "SPEC_SYM");
  EXPECT_EQ(text_modes.special_font, 1);
  EXPECT_EQ(text_modes.symbol_font, 0);
}

TEST_F(FontMapping, OneMappingForTheSameStyleAndWidth) {
  add_style("nothing", "unknown.shx");
  staged_text.width_factor = 1.0;
  EXPECT_EQ(map("nothing", ""), "NOMATCH_FONT");
  // The list of negative fonts changed now is not looked at again for the
  // same style and width.
  tmp_.write("program/STYLES.INI", "[FontsNegative]\nnum=1\n1=NOMATCH_FONT,CHANGED\n");
  load_fonts_negative();
  EXPECT_EQ(map("NOTHING", ""), "NOMATCH_FONT");
  staged_text.width_factor = 0.8;
  EXPECT_EQ(map("nothing", ""), "CHANGED");
}

TEST_F(FontMapping, GreekStylesSetGreekMode) {
  add_style("greekstyle", "txt.shx");
  add_style("gr", "greekc.shx");
  map("greekstyle", "");
  EXPECT_EQ(text_modes.greek, 1);
  map("gr", "");
  EXPECT_EQ(text_modes.greek, 1);
  add_style("plain", "txt.shx");
  map("plain", "");
  EXPECT_EQ(text_modes.greek, 0);
}

TEST_F(FontMapping, RunFontsTakeAnInstalledFaceDirectly) {
  select_text_font("any", "x.shx", "DejaVu Serif|b1", 0);
  EXPECT_EQ(staged_text.font_name, "DejaVu Serif|b1");
  EXPECT_EQ(staged_text.font_flags, kFontKindTrueType);
  EXPECT_EQ(reader_fakes.log.back(), "LOAD_FONTNAME 1");
  select_text_font("any", "romans.shx", "Missing Face", 0);
  EXPECT_EQ(staged_text.font_name, "ROMANS_MAPPED");
  EXPECT_EQ(staged_text.font_slot, 2);
}

TEST_F(FontMapping, InstalledFacesComparedWithoutCase) {
  EXPECT_EQ(truetype_face_exists("liberation SANS"), 1);
  EXPECT_EQ(truetype_face_exists("DejaVu Serif|b1|i0|p34|"), 1);
  EXPECT_EQ(truetype_face_exists("DejaVu"), 0);
  EXPECT_EQ(truetype_face_exists(""), 0);
  EXPECT_EQ(truetype_face_exists("|b1"), 0);
}

// Arial counts as installed where its metric-compatible twin is, as the
// TrueType output draws it; without the twin it maps to its stroke font and
// is reported as Arial.
TEST_F(FontMapping, ArialIsItsFaceWhereItsTwinIsInstalledElseItsStrokeFont) {
  add_style("arialstyle", "arial.ttf", "Arial");
  struct Case {
    std::vector<std::string> families;
    const char* font;
    int32_t truetype, arial;
  } cases[] = {
      {{"DejaVu Serif", "Liberation Sans"}, "Arial", 1, 0},
      {{"DejaVu Serif", "Liberation Serif"}, "ARIAL_STROKE", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    ttf_family_list.family_names = c.families;
    reset_text_fonts();  // no mapping remembered from the case before
    EXPECT_EQ(truetype_face_exists("ARIAL|b1"), c.truetype);
    EXPECT_EQ(map("arialstyle", ""), c.font);
    EXPECT_EQ(truetype_, c.truetype);
    EXPECT_EQ(arial_, c.arial);
  }
}

TEST_F(FontMapping, FontTableSlotsAndAFullTable) {
  int32_t slot = 0, flags = 0;
  EXPECT_EQ(register_text_font("A", 0), 1);
  dxfin_get_font_slot(slot, flags);
  EXPECT_EQ(get_cstring(1), "A");
  EXPECT_EQ(register_text_font("a", 0), 1);  // the register cache, case ignored
  EXPECT_EQ(register_text_font("B", 1), 2);
  EXPECT_EQ(staged_text.font_flags, kFontKindTrueType);
  // Not fetched yet: the next new font takes the same slot.
  EXPECT_EQ(register_text_font("C", 0), 2);
  dxfin_get_font_slot(slot, flags);
  EXPECT_EQ(get_cstring(1), "C");
  EXPECT_EQ(register_text_font("A", 0), 1);  // found in the table
  for (int32_t i = 3; i <= kFontSlots; ++i) {
    EXPECT_EQ(register_text_font("F" + std::to_string(i), 0), i);
    dxfin_get_font_slot(slot, flags);
  }
  EXPECT_EQ(font_slots_handed, kFontSlots);
  EXPECT_EQ(register_text_font("ONE MORE", 0), 1);
  EXPECT_EQ(register_text_font("F77", 0), 77);
  reset_text_fonts();
  EXPECT_EQ(register_text_font("F77", 0), 1);
}

TEST_F(FontMapping, AMarkupImportStartsFromTheEnginesFonts) {
  const XjContBlock saved = XJCONT;
  const XjFontBlock saved_fonts = XJFONT;
  XJCONT.font_count = 2;
  XJFONT.real_name[0] = FixedText<256>("TXT");
  XJFONT.real_name[1] = FixedText<256>("Romans");
  reader_fakes.markup_import = 1;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(font_slots_handed, 2);
  EXPECT_EQ(register_text_font("ROMANS", 0), 2);
  EXPECT_EQ(register_text_font("NEW", 0), 3);
  reader_fakes.markup_import = 0;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(font_slots_handed, 0);
  XJCONT = saved;
  XJFONT = saved_fonts;
}

// The style table of a drawing.
std::string style_record(const std::string& name, const std::string& font, const std::string& big_font,
                         const std::string& extra = "") {
  return dxf_text({"0", "STYLE", "2", name.c_str(), "70", "0", "40", "0", "41", "0.8", "50", "0", "71", "0", "42",
                   "2.5", "3", font.c_str(), "4", big_font.c_str()}) +
         extra;
}

std::string drawing_with_styles(const std::string& styles) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION",
                   "2", "TABLES", "0", "TABLE", "2", "STYLE", "70", "1"}) +
         styles + dxf_text({"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"});
}

class StyleTable : public ReaderTest {
 protected:
  void read(const std::string& styles) {
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(open(tmp_.write("styles.dxf", drawing_with_styles(styles))), 0) << trace_.take();
    int32_t status = -1;
    read_style_table(status);
    EXPECT_EQ(status, 0);
  }
  void TearDown() override {
    free_style_table();
    ReaderTest::TearDown();
  }
};

TEST_F(StyleTable, BigFontsFacesAndTheDefaultFont) {
  read(style_record("Standard", "C:\\fonts\\romans.shx", "") +
       style_record("Sym", "txt.shx", "ASD_BKAP.SHX") + style_record("Spec", "txt", "special.shx") +
       style_record("Ext", "txt", "extfont") + style_record("Big", "txt", "d:\\x\\bigfont.shx") +
       style_record("Face", "arial.ttf", "", dxf_text({"1001", "ACAD", "1000", "Arial", "1071", "50331682"})) +
       style_record("Back", "txt", "") +
       style_record("Long", "a_font_file_name_of_forty_characters.shx", "",
                    dxf_text({"1001", "ACAD", "1000", "A face name that is longer than forty-seven characters"})));
  const auto& r = style_table.records;
  ASSERT_EQ(r.size(), 8u);
  // Names, font files and faces cut at 31, 31 and 47 characters.
  EXPECT_EQ(r[7].font_file, "a_font_file_name_of_forty_chara");
  EXPECT_EQ(r[7].face_spec, "A face name that is longer than forty-seven cha");
  EXPECT_EQ(style_table.default_font, "romans.shx");
  EXPECT_EQ(style_index_by_name("SYM"), 1);
  EXPECT_EQ(r[1].special_kind, kStyleSymbolFont);
  EXPECT_EQ(r[2].special_kind, kStyleSpecialFont);
  EXPECT_EQ(r[3].special_kind, kStyleExtendedFont);
  EXPECT_EQ(r[4].special_kind, kStyleBigFont);
  EXPECT_EQ(r[4].big_font, "bigfont.shx");
  EXPECT_TRUE(style_table.has_symbol_font && style_table.has_special_font && style_table.has_extended_font);
  // 1071 = 0x03000022: bold (bit 25), italic (bit 24), pitch and family 0x22.
  EXPECT_EQ(r[5].face_spec, "Arial|b1|i1|p34|");
  EXPECT_DOUBLE_EQ(r[0].width_factor, 0.8);
  std::string name, font, face;
  int32_t backwards = -1;
  EXPECT_EQ(style_by_handle(r[5].handle, name, font, face, backwards), 5);
  EXPECT_EQ(name, "Face");
  EXPECT_EQ(face, "Arial|b1|i1|p34|");
  EXPECT_EQ(style_by_handle(0, name, font, face, backwards), 0);
  EXPECT_EQ(name, "Standard");
  EXPECT_EQ(style_by_handle(0xFFFFFF, name, font, face, backwards), 0);
  font = "keep";
  style_font_by_name("face", font, face);
  EXPECT_EQ(font, "arial.ttf");
  EXPECT_EQ(face, "Arial|b1|i1|p34|");
  style_font_by_name("none", font, face);
  EXPECT_EQ(font, "arial.ttf");
  EXPECT_EQ(face, "");
}

// A style naming a Windows TrueType file that this system lacks takes the
// file's face when the face's twin is installed; other missing files, or no
// twin, leave the face empty.
TEST_F(StyleTable, MissingWindowsFontFilesNameTheirFaceWhenItsTwinIsInstalled) {
  if (!find_system_font_file("arial.ttf").empty()) GTEST_SKIP() << "this system has arial.ttf itself";
  const std::vector<std::string> saved = ttf_family_list.family_names;
  const std::string styles = style_record("A", "ARIAL.TTF", "") + style_record("B", "nosuchfile.ttf", "");
  ttf_family_list.family_names = {"Liberation Sans"};
  read(styles);
  ASSERT_EQ(style_table.records.size(), 2u);
  EXPECT_EQ(style_table.records[0].face_spec, "Arial");
  EXPECT_EQ(style_table.records[1].face_spec, "");
  free_style_table();
  ttf_family_list.family_names = {"DejaVu Sans"};
  read(styles);
  ASSERT_EQ(style_table.records.size(), 2u);
  EXPECT_EQ(style_table.records[0].face_spec, "");
  ttf_family_list.family_names = saved;
}

TEST_F(StyleTable, AHundredStylesAreKept) {
  std::string styles;
  for (int i = 0; i < 150; ++i) styles += style_record("S" + std::to_string(i), "txt", "");
  read(styles);
  EXPECT_EQ(style_table.records.size(), kMaxTextStyles);
  EXPECT_EQ(style_table.default_font, "txt");  // no STANDARD among the first hundred
}

// A TrueType file of one "name" table with the given records (platform,
// name id, bytes).
struct NameRecord {
  uint16_t platform, name_id;
  std::string bytes;
};
std::string ttf_with_names(const std::vector<NameRecord>& names) {
  auto be16 = [](std::string& s, uint32_t v) {
    s += char(v >> 8);
    s += char(v & 0xFF);
  };
  std::string f;
  be16(f, 1), be16(f, 0), be16(f, 1), be16(f, 0), be16(f, 0), be16(f, 0);  // version, 1 table
  f += "name";
  be16(f, 0), be16(f, 0), be16(f, 0), be16(f, 28), be16(f, 0), be16(f, 0);  // checksum, offset 28, length
  std::string table, strings;
  be16(table, 0), be16(table, uint32_t(names.size())), be16(table, uint32_t(6 + 12 * names.size()));
  for (const NameRecord& n : names) {
    be16(table, n.platform), be16(table, 0), be16(table, 0), be16(table, n.name_id);
    be16(table, uint32_t(n.bytes.size())), be16(table, uint32_t(strings.size()));
    strings += n.bytes;
  }
  return f + table + strings;
}

std::string utf16be(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += char(c >> 8);
    out += char(c & 0xFF);
  }
  return out;
}

TEST_F(StyleTable, FaceNamesOfTrueTypeFiles) {
  auto name_of = [&](const std::vector<NameRecord>& names) {
    return read_ttf_full_name(tmp_.write("font.ttf", ttf_with_names(names)));
  };
  EXPECT_EQ(name_of({{1, 1, "Fam"}, {1, 4, "First"}, {3, 4, utf16be(u"Win")}, {1, 4, "Mac Full"}}), "Mac Full");
  EXPECT_EQ(name_of({{3, 1, utf16be(u"Family")}, {3, 4, utf16be(u"T\u00e9st Face")}}), "T\xe9st Face");
  EXPECT_EQ(name_of({{1, 1, "Family only"}}), "");
  EXPECT_EQ(read_ttf_full_name(tmp_.file("missing.ttf")), "");
  // A damaged table: records past the end of the file.
  std::string damaged = ttf_with_names({{1, 4, "Cut"}});
  EXPECT_EQ(read_ttf_full_name(tmp_.write("cut.ttf", damaged.substr(0, 40))), "");
}

TEST_F(StyleTable, SystemFontFilesAreFoundWhateverTheirCase) {
  // The folders are fontconfig's; the test machine's fonts may vary, so a
  // file found by its own name is looked for again in upper case.
  const std::string missing = find_system_font_file("no-such-font-file.ttf");
  EXPECT_EQ(missing, "");
  for (const std::string& folder : system_font_folders()) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".ttf") continue;
      std::string upper = name;
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_FALSE(find_system_font_file(upper).empty()) << upper;
      EXPECT_FALSE(read_ttf_full_name(find_system_font_file(upper)).empty()) << upper;
      return;
    }
  }
}

}  // namespace
