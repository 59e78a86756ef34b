// The line-type and font sections and the font numbering of a write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/name_words.h"
#include "files/font_sections.h"
#include "files/line_type_sections.h"
#include "files/record_layer.h"
#include "files/save_numbering.h"
#include "files/table_maps.h"
#include "files/testing/file_fixture.h"
#include "files/testing/line_type_builder.h"
#include "text/line_types.h"

namespace {

// Written after the section under test, so a reader that took one word too many or too few finds
// some other value where this one is expected.
constexpr int32_t kSentinel = 4242;

// A typical case fills the tables, calls start_write, a store routine and end_write, then
// start_read and a read routine, and checks the maps and the sentinel. file_ carries the path from
// start_write to start_read. Both sides use channel 13, and the block flag given to the helpers
// has to match the routine family under test: the V calls for block files, the U calls for
// drawings.
class TableSections : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    reset_tables();
  }
  // Also called in the middle of a case, to read a file into a drawing with other tables. It
  // assigns nothing to READWRT or UWRITE_COM itself, so a case sets the map entries it needs.
  static void reset_tables() {
    LINB00();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    XJFONT = XjFontBlock{};
    XJCONT.font_count = 0;
  }

  static LineTypeRecord record_of(int32_t slot) {
    // No slot has the number -99, so the record an earlier step left in XJLTYP.current cannot pass
    // for the one asked for. The fetch overwrites XJLTYP.current, and with it any edit not yet put
    // back.
    XJLTYP.cached = -99;
    GET_LINTYP_DEFINITION(slot);
    return XJLTYP.current;
  }
  static std::string name_of(int32_t slot) {
    // Called for its side effect: the fetch also fills current_name. The returned copy is dropped.
    record_of(slot);
    return XJLTYP.current_name.str();
  }
  static void set_font(int32_t f, const std::string& name, int32_t kind = 0) {
    XJFONT.name[f - 1].assign(name);
    XJFONT.real_name[f - 1].assign(name);
    XJFONT.kind[f - 1] = kind;
    // The count only grows, so fonts may be set in any order; setting font 5 alone leaves fonts 1
    // to 4 blank but counted.
    if (XJCONT.font_count < f) XJCONT.font_count = f;
  }
  static void add_text(int32_t font, double height = 2.5) {
    int32_t ierr = 0, n = 0;
    SYMINC(ierr, n);
    ASSERT_EQ(ierr, 0);
    XJTEXT.rec.clear();
    // The font goes in the upper 16 bits and 1 in the lower: font 3 gives 3 * 65536 + 1 = 196609.
    // The shift is done unsigned to keep it clear of the sign bit.
    XJTEXT.rec.word(symbol_word::kCode) = static_cast<int32_t>(static_cast<uint32_t>(font) << 16 | 1u);
    XJTEXT.rec.set_dbl(symbol_word::kSize1, height);
    PSTSTR(n);
  }

  void start_write(const std::string& name) {
    file_ = path(name);
    // A failed ASSERT in a helper leaves only the helper; the test body goes on.
    ASSERT_EQ(open_channel_replacing(13, file_), 0);
    int32_t p = 0;
    UBEGIN(p);
  }
  // Ends the written stream with a sentinel word, so a read shows whether it
  // stayed aligned.
  void end_write(bool block) {
    // The sentinel goes through the same buffer as the section, so it lands directly behind the
    // section's last word. The flush has to come before the close, while the channel is still
    // open.
    int32_t w = kSentinel;
    if (block) {
      VFILBF(w);
      VFLBUF();
    } else {
      UFILBF(w);
      UFLBUF();
    }
    close_channel(13, 0);
  }
  // Cases call this a second time to read the same file again from its start, with no close in
  // between.
  void start_read() {
    ASSERT_EQ(open_channel_existing(13, file_), 0);
    int32_t p = 999;
    UBEGIN(p);
  }
  static int32_t next_word(bool block) {
    int32_t w = 0;
    if (block)
      VGETBF(w);
    else
      UGETBF(w);
    return w;
  }
  // One 256-word record of the line-type section as read back.
  static LineTypeRecord next_record(bool block) {
    LineTypeRecord rec;
    for (int32_t w = 1; w <= 256; ++w) rec.word(w) = next_word(block);
    return rec;
  }
  static std::string name_in(LineTypeRecord& rec) {
    FixedText<64> name;
    int32_t words = 16;
    // The name fills the first 16 words of a record, four characters to a word, hence the 64
    // characters.
    INTCHA(words, &rec.word(1), name);
    return name.str();
  }

  std::string file_;
};

// Slot 18 is made of two components (slot 19 and the built-in 3); slot 19 is
// simple; slot 20 is a user line type that no entity uses.
class LineTypeSections : public TableSections {
 protected:
  void SetUp() override {
    TableSections::SetUp();
    // PAIR is added before the slot 19 it names, so writing in plain slot order would put it ahead
    // of its component. The asserted slot numbers are used as literals in the cases below.
    ASSERT_EQ(add_line_type("PAIR", 0, {19, 3}), 18);
    ASSERT_EQ(add_line_type("DASHY", 3), 19);
    ASSERT_EQ(add_line_type("UNUSED", 1), 20);
  }
};

// File numbers start at 18, after the 17 built-in types. The simple types take 18 (DASHY, slot 19)
// and 19 (UNUSED, slot 20), then PAIR from slot 18 gets 20. By then its component's file number is
// known, so 19 can be written as 18.
TEST_F(LineTypeSections, SimpleTypesComeFirstAndComponentsBecomeFileNumbers) {
  start_write("types.DTA");
  int32_t nall = 3, nused = 0;
  STORE_LINTYPS(nall, nused);
  end_write(false);
  EXPECT_EQ(READWRT.line_type_map[19 - 1], 18);
  EXPECT_EQ(READWRT.line_type_map[20 - 1], 19);
  EXPECT_EQ(READWRT.line_type_map[18 - 1], 20);
  // The table keeps the drawing's numbers.
  EXPECT_EQ(record_of(18).word(kComponentWord), 19);

  start_read();
  EXPECT_EQ(next_word(false), 3);  // the unused user line type is written too
  LineTypeRecord first = next_record(false), second = next_record(false), third = next_record(false);
  EXPECT_EQ(name_in(first), "DASHY");
  EXPECT_EQ(name_in(second), "UNUSED");
  EXPECT_EQ(name_in(third), "PAIR");
  EXPECT_EQ(third.word(kComponentWord), 18);     // DASHY's file number
  EXPECT_EQ(third.word(kComponentWord + 1), 3);  // built-in types keep their number
  EXPECT_EQ(next_word(false), kSentinel);
}

// Slot 20 has no use mark and is left out although nall counts it. DASHY therefore becomes file
// type 18 and PAIR 19. The case marks component slot 19 itself, as well as the type that refers to
// it.
TEST_F(LineTypeSections, ABlockFileCarriesOnlyTheLineTypesItsEntitiesUse) {
  XJLTYP.use_of(18) = 1;
  XJLTYP.use_of(19) = 1;
  start_write("types.DF3");
  int32_t nall = 3, nused = 2;
  STORE_LINE_TYPES_DF3(nall, nused);
  end_write(true);
  start_read();
  EXPECT_EQ(next_word(true), 2);
  LineTypeRecord first = next_record(true), second = next_record(true);
  EXPECT_EQ(name_in(first), "DASHY");
  EXPECT_EQ(name_in(second), "PAIR");
  EXPECT_EQ(second.word(kComponentWord), 18);
  EXPECT_EQ(next_word(true), kSentinel);
}

TEST_F(LineTypeSections, ReadingFindsExistingTypesByNameAndMapsComponentsToTheirSlots) {
  start_write("types.DTA");
  int32_t nall = 3, nused = 0;
  STORE_LINTYPS(nall, nused);
  end_write(false);

  reset_tables();
  // OTHER takes slot 18 so that file numbers and slots differ; a reader that kept the file's
  // numbers would fail the checks below.
  ASSERT_EQ(add_line_type("OTHER", 1), 18);
  ASSERT_EQ(add_line_type("DASHY", 5), 19);  // same name, its own definition
  start_read();
  int32_t n = 0;
  READ_LINTYPS(n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(READWRT.line_type_map[18 - 1], 19);  // file 18 (DASHY) -> the existing slot
  EXPECT_EQ(READWRT.line_type_map[19 - 1], 20);  // UNUSED added
  EXPECT_EQ(READWRT.line_type_map[20 - 1], 21);  // PAIR added
  // The components are checked only after this second pass. PAIR's file component 18 goes through
  // the map to slot 19, and the built-in 3 stays as it is.
  UPDATE_LINTYP_FONTS(n);
  LineTypeRecord pair = record_of(21);
  EXPECT_EQ(name_of(21), "PAIR");
  EXPECT_EQ(pair.word(kComponentWord), 19);
  EXPECT_EQ(pair.word(kComponentWord + 1), 3);
  EXPECT_EQ(record_of(19).count(), 5);  // the existing definition is kept
  EXPECT_EQ(next_word(false), kSentinel);

  // Reading the same file again finds every type and changes nothing.
  reset_tables();
  // This PAIR has component 7, unlike the one in the file. The 7 must survive both calls, so the
  // second pass may not rewrite a type that was found by name instead of added.
  ASSERT_EQ(add_line_type("PAIR", 0, {7}), 18);
  start_read();
  READ_LINTYPS(n);
  UPDATE_LINTYP_FONTS(n);
  EXPECT_EQ(record_of(18).word(kComponentWord), 7);
}

TEST_F(LineTypeSections, ABlockFileKeepsItsLineTypesInLaterUseLists) {
  start_write("types.DF3");
  XJLTYP.use_of(19) = 1;
  int32_t nall = 3, nused = 1;
  STORE_LINE_TYPES_DF3(nall, nused);
  end_write(true);
  reset_tables();
  start_read();
  int32_t n = 0;
  READ_LINE_TYPES_DF3(n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(READWRT.line_type_map[18 - 1], 18);
  // The read leaves 2 here, not the 1 with which the cases mark a type as used.
  EXPECT_EQ(XJLTYP.use_of(18), 2);
}

TEST_F(TableSections, ShapeFontsAreWrittenAsFileFontsAndReadAsDrawingFonts) {
  int32_t slot = add_line_type("SHAPES", 2);
  {
    // Edits the record add_line_type left in XJLTYP.current; the table has the changes only after
    // PUT_LINTYP_DEFINITION.
    LineTypeRecord& rec = XJLTYP.current;
    rec.complex() = 1;
    rec.text_length(1) = 1;  // element 1 draws a shape of font 3
    rec.font(1) = 3;
    rec.font(2) = 2;  // element 2 draws nothing: its font is left alone
    PUT_LINTYP_DEFINITION(slot);
  }
  // Drawing font 3 becomes file font 2, while font 2 gets no file number. If the font of element 2
  // were mapped as well, it would not come back as the 2 expected below.
  READWRT.font_map[0] = 1;
  READWRT.font_map[2] = 2;
  int32_t nfonts = 3;
  MAP_FONTS_OUT(nfonts);
  start_write("shapes.DTA");
  int32_t nall = 1, nused = 0;
  STORE_LINTYPS(nall, nused);
  end_write(false);
  EXPECT_EQ(record_of(slot).font(1), 3);

  start_read();
  EXPECT_EQ(next_word(false), 1);
  LineTypeRecord written = next_record(false);
  EXPECT_EQ(written.font(1), 2);
  EXPECT_EQ(written.font(2), 2);

  reset_tables();
  set_font(5, "ROMAN");
  XJFONT.used[4] = 1;  // loaded already
  // File font 2 is font 5 of this drawing, so the shape font goes from 3 to 2 on writing and from
  // 2 to 5 on reading.
  UWRITE_COM.font_map[1] = 5;
  start_read();
  int32_t n = 0;
  READ_LINTYPS(n);
  UPDATE_LINTYP_FONTS(n);
  EXPECT_EQ(record_of(18).font(1), 5);

  // A block file writes the drawing's font numbers.
  reset_tables();
  int32_t again = add_line_type("SHAPES", 2);
  XJLTYP.current.complex() = 1;
  XJLTYP.current.text_length(1) = 1;
  XJLTYP.current.font(1) = 3;
  PUT_LINTYP_DEFINITION(again);
  XJLTYP.use_of(again) = 1;
  start_write("shapes.DF3");
  // One line type is in the table and it is marked used, so the same variable serves as both
  // counts.
  STORE_LINE_TYPES_DF3(nall, nall);
  end_write(true);
  start_read();
  EXPECT_EQ(next_word(true), 1);
  EXPECT_EQ(next_record(true).font(1), 3);
}

TEST_F(TableSections, LineTypesBeyondTheTableAreReadAndDroppedKeepingTheStreamAligned) {
  // 2033 records: file numbers 18..2050, the last two beyond the map.
  start_write("many.DTA");
  const int32_t count = kMapLineTypes - kBuiltInLineTypes + 2;
  int32_t w = count;
  UFILBF(w);
  // The records are written by hand because the table cannot hold this many types: its slots end
  // at 1023.
  for (int32_t k = 1; k <= count; ++k) {
    LineTypeRecord rec;
    FixedText<64> name("T" + std::to_string(k));
    int32_t words = 16;
    CHAINT(words, &rec.word(1), name);
    for (int32_t i = 1; i <= 256; ++i) UFILBF(rec.word(i));
  }
  end_write(false);
  start_read();
  int32_t n = 0;
  READ_LINTYPS(n);
  // The count stays at 2033 although only slots 18 to 1023, 1006 types, were filled.
  // UPDATE_LINTYP_FONTS gets this full count below and so has to cope with file numbers beyond the
  // map.
  EXPECT_EQ(n, count);
  EXPECT_EQ(READWRT.line_type_map[18 - 1], 18);
  // Slots end where an attribute word can no longer name them: those
  // entities are drawn continuous.
  EXPECT_EQ(READWRT.line_type_map[1023 - 1], 1023);
  EXPECT_EQ(READWRT.line_type_map[1024 - 1], 0);
  const std::string trace = messages();
  EXPECT_NE(trace.find("drawn continuous"), std::string::npos);
  EXPECT_NE(trace.find("dropped"), std::string::npos);
  UPDATE_LINTYP_FONTS(n);
  EXPECT_EQ(next_word(false), kSentinel);
}

TEST_F(TableSections, ADamagedComponentCountIsCutToTheRecord) {
  const int32_t base = add_line_type("BASE", 1);
  int32_t many = add_line_type("MANY", 0, {base});
  // A count of 4000 components is far more than a record of 256 words can hold. The one real
  // component must still be mapped.
  XJLTYP.current.word(ltype_word::kMultiLine) = 4000;
  PUT_LINTYP_DEFINITION(many);
  start_write("damaged.DTA");
  int32_t nall = 2, nused = 0;
  STORE_LINTYPS(nall, nused);
  end_write(false);
  reset_tables();
  start_read();
  int32_t n = 0;
  READ_LINTYPS(n);
  UPDATE_LINTYP_FONTS(n);
  EXPECT_EQ(record_of(19).word(kComponentWord), 18);
  // Nothing took the messages earlier, so this text covers the write as well as the read.
  EXPECT_NE(messages().find("components"), std::string::npos);
  EXPECT_EQ(next_word(false), kSentinel);
}

// ---- fonts ----

TEST_F(TableSections, FontsDifferingInFolderCaseOrExtensionBecomeOneFileFont) {
  // Font 2 lies in the program folder and font 3 in the work folder; without folder, case and
  // extension both are ROMAN. Font 3 gets -2 and no number of its own, which leaves n at 2.
  // SIMPLEX is numbered although nothing here uses it, as it is font 1. The name is stored in
  // capitals, while real_name keeps the case.
  set_folder(XJPAWD.program_dir, XJPAWD.program_dir_len, "/opt/vistrane/");
  set_font(1, "SIMPLEX");
  set_font(2, "/opt/vistrane/Roman.SYM");
  set_font(3, folder_ + "roman.shx");
  set_font(4, "ITALIC");  // neither loaded nor used by a text
  set_font(5, "");
  set_font(6, "GOTHIC");
  XJFONT.used[1] = 1;  // loaded by a line type
  add_text(3);
  add_text(6, 0.0);  // a text without height does not count
  int32_t n = 6;
  XJNFON(n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(std::vector<int32_t>(READWRT.font_map, READWRT.font_map + 6),
            (std::vector<int32_t>{1, 2, -2, 0, 0, 0}));
  EXPECT_EQ(XJFONT.name[1].str(), "ROMAN");
  EXPECT_EQ(XJFONT.name[2].str(), "ROMAN");
  EXPECT_EQ(XJFONT.real_name[1].str(), "Roman");
  EXPECT_EQ(XJFONT.ttf_index[0], kTtfIndexNew);

  // A duplicate's line-type shapes use the font it duplicates.
  MAP_FONTS_OUT(n = 6);
  EXPECT_EQ(std::vector<int32_t>(READWRT.font_out_map, READWRT.font_out_map + 6),
            (std::vector<int32_t>{1, 2, 2, 0, 0, 0}));
}

TEST_F(TableSections, ABlockFileNumbersOnlyTheFontsOfItsTexts) {
  set_font(1, "SIMPLEX");
  set_font(2, "ROMAN");
  set_font(3, "GOTHIC");
  XJFONT.used[1] = 1;
  add_text(2);  // before the block's addition
  int32_t mode = 1;
  // Texts added from here on belong to the block. Font 2 has an earlier text and is marked loaded,
  // yet gets no number, and neither does font 1; only font 3 is numbered, as 1.
  CHANGB(mode);
  add_text(3);
  int32_t n = 3;
  XJNFON_DF3(n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(std::vector<int32_t>(READWRT.font_map, READWRT.font_map + 3), (std::vector<int32_t>{0, 0, 1}));
  // A blank first font is never written.
  set_font(1, "");
  // The call above left n at 1, and the whole table has to be looked at again. Font 2 now counts
  // as well, since XJNFON is not limited to the block's texts.
  n = 3;
  XJNFON(n);
  EXPECT_EQ(std::vector<int32_t>(READWRT.font_map, READWRT.font_map + 3), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(TableSections, FontsReadFindTheDrawingsFontsByNameAndKeepTheirKind) {
  set_font(1, "SIMPLEX");
  set_font(2, "GOTHIC", kFontKindTrueType);
  set_font(3, "SIMPLEX");
  READWRT.font_map[0] = 1;
  READWRT.font_map[1] = 2;
  // A negative entry marks a duplicate, so font 3 is not written and the file holds two fonts.
  READWRT.font_map[2] = -1;
  start_write("fonts.DTA");
  int32_t nfonts = 3;
  STORE_FONTS(nfonts);
  end_write(false);

  start_read();
  // All names come first, each behind its length in words, and the kind words follow together
  // after the last name. Seven characters at four to a word round up to 2 words.
  EXPECT_EQ(next_word(false), 2);  // "SIMPLEX": 7 characters, 2 words
  next_word(false);
  next_word(false);
  EXPECT_EQ(next_word(false), 2);
  next_word(false);
  next_word(false);
  EXPECT_EQ(next_word(false), 0);
  EXPECT_EQ(next_word(false), kFontKindTrueType);
  EXPECT_EQ(next_word(false), kSentinel);

  XJFONT = XjFontBlock{};
  XJCONT.font_count = 0;
  set_font(1, "GOTHIC");  // stroked here
  start_read();
  int32_t carried = 2;
  READ_FONTS(carried);
  EXPECT_EQ(XJCONT.font_count, 2);
  // SIMPLEX, file font 1, is new here and goes to slot 2 behind GOTHIC. GOTHIC, file font 2, is
  // found in slot 1.
  EXPECT_EQ(UWRITE_COM.font_map[0], 2);
  EXPECT_EQ(UWRITE_COM.font_map[1], 1);
  EXPECT_EQ(UWRITE_COM.fonts_renumbered, 1);
  EXPECT_EQ(XJFONT.name[1].str(), "SIMPLEX");
  EXPECT_EQ(XJFONT.ttf_index[1], kTtfIndexNew);
  EXPECT_EQ(XJFONT.kind[0], 0);  // the drawing's kind is kept
  EXPECT_EQ(next_word(false), kSentinel);
}

TEST_F(TableSections, OldBlockFilesHaveNoKindWords) {
  set_font(1, "ROMAN");
  READWRT.font_map[0] = 1;
  start_write("old.DF3");
  int32_t nfonts = 1;
  // The old layout is written by hand: a length of 2 words, then the five characters of ROMAN, and
  // no kind word. Read as version 747 the sentinel must come next; a reader expecting a kind would
  // swallow it.
  int32_t words = 2;
  VFILBF(words);
  FixedText<8> name("ROMAN");
  CHINVL(words, name);
  end_write(true);
  XJFONT = XjFontBlock{};
  XJCONT.font_count = 0;
  start_read();
  int32_t version = 747;
  READ_FONTS_DF3(nfonts, version);
  EXPECT_EQ(UWRITE_COM.font_map[0], 1);
  EXPECT_EQ(UWRITE_COM.fonts_renumbered, 0);
  EXPECT_EQ(next_word(true), kSentinel);

  start_write("new.DF3");
  // Writes the ROMAN that the read above put into slot 1; font_map[0] is still 1.
  STORE_FONTS_DF3(nfonts);
  end_write(true);
  XJFONT = XjFontBlock{};
  XJCONT.font_count = 0;
  // OTHER holds slot 1, so ROMAN has to be added in slot 2 and is flagged as new.
  set_font(1, "OTHER");
  start_read();
  version = 748;
  READ_FONTS_DF3(nfonts, version);
  EXPECT_EQ(UWRITE_COM.font_map[0], 2);
  EXPECT_EQ(UWRITE_COM.new_font[0], 1);
  EXPECT_EQ(next_word(true), kSentinel);
}

TEST_F(TableSections, FontsBeyondTheTableAreDroppedKeepingTheStreamAligned) {
  start_write("fonts.DTA");
  // 121 fonts, one more than the map holds. The first takes the last free slot, 120; the second
  // finds the table full and falls back to font 1.
  const int32_t count = kMapFonts + 1;
  for (int32_t i = 1; i <= count; ++i) {
    int32_t words = 1;
    UFILBF(words);
    FixedText<4> name(std::to_string(i));
    CHINFL(words, name);
  }
  // The kind words of all 121 fonts follow the names, so the reader must also step over the kind
  // of the font it dropped.
  for (int32_t i = 1; i <= count; ++i) {
    int32_t kind = 0;
    UFILBF(kind);
  }
  end_write(false);
  // A table already holding 119 fonts: the second new font finds it full.
  for (int32_t f = 1; f <= kMaxFonts - 1; ++f) set_font(f, "F" + std::to_string(f));
  start_read();
  int32_t nfonts = count;
  READ_FONTS(nfonts);
  EXPECT_EQ(XJCONT.font_count, kMaxFonts);
  EXPECT_EQ(UWRITE_COM.font_map[0], kMaxFonts);
  EXPECT_EQ(UWRITE_COM.font_map[1], 1);
  const std::string trace = messages();
  EXPECT_NE(trace.find("full"), std::string::npos);
  EXPECT_NE(trace.find("dropped"), std::string::npos);
  EXPECT_EQ(next_word(false), kSentinel);  // the sentinel after the kind words
}

TEST_F(TableSections, AFailedReadEndsTheFontAndLineTypeLoops) {
  // 512 bytes are a single record of 128 words, so the data runs out very early.
  write_bytes(path("short.DTA"), std::string(512, '\0'));
  file_ = path("short.DTA");
  start_read();
  // A record of zeros: a count of 0 name words each, then record 0 fails.
  int32_t nfonts = 1000000000;
  READ_FONTS(nfonts);
  EXPECT_TRUE(record_read_failed());
  int32_t n = 0;
  READ_LINTYPS(n);
  EXPECT_EQ(n, 0);
}

}  // namespace
