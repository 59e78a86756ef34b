#include "text/font_loader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "database/counters.h"
#include "database/upcalls.h"
#include "database/font_table.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"
#include "text/font_store.h"
#include "text/kept_fonts.h"
#include "text/text_state.h"
#include "tools/symfont/glyph.h"
#include "tools/symfont/test_font.h"

namespace {

using symfont::FileKind;

constexpr int32_t kOriginWord = (100 << 16) | 100;
constexpr int32_t kEuroIndex = 8364 - 31;

void set_folder(FixedText<256>& folder, int32_t& len, const std::string& path) {
  folder.assign(path + "/");
  len = static_cast<int32_t>(path.size()) + 1;
}

class FontLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    XJPAWD = XjPawdBlock{};
    set_folder(XJPAWD.work_dir, XJPAWD.work_dir_len, work_.path());
    set_folder(XJPAWD.program_dir, XJPAWD.program_dir_len, VT_FONT_DIR);
    set_folder(XJPAWD.data_dir, XJPAWD.data_dir_len, VT_TEST_FONT_DIR);
    XJCONT.font_count = 0;
    XJFONT = XjFontBlock{};
    reset_text_state();
    XJTMP1.error_text.ref().fill_blank();
  }
  void TearDown() override { XJPAWD = XjPawdBlock{}; }

  // Loads name by name; returns the font number and sets error_.
  int32_t load(const std::string& name) {
    FixedText<256> text(name);
    int32_t font = 0;
    SYMLDF(text, error_, font);
    return font;
  }
  // Puts a file into the data folder that the search tries first.
  void use_data_folder(const TempDir& dir) { set_folder(XJPAWD.data_dir, XJPAWD.data_dir_len, dir.path()); }
  bool holds_default_font() const {
    return XJCMS1.font_file_kind == 3 && XJCMS1.pointer(kEuroIndex) > XJCMS1.char_count && XJCMS1.width('A' - 31) > 0;
  }
  std::string message() const { return XJTMP1.error_text.str(); }

  TempDir work_;
  int32_t error_ = -7;
};

// Waits until files written so far count as settled (their change lies
// more than two ticks of the coarse clock before the next read).
void wait_until_settled() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// The stroke entries of character index k as the store holds them, up to and
// including the end entry.
std::vector<std::pair<int32_t, int32_t>> stored_entries(int32_t k) {
  const int32_t p = XJCMS1.font_file_kind == 0 ? static_cast<int16_t>(XJCMS1.pointer_word(k) & 0xFFFF)
                                                : XJCMS1.pointer(k);
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t e = p - XJCMS1.char_count;; ++e) {
    int32_t x = 0, y = 0;
    XJCMS1.entry(e, x, y);
    out.emplace_back(x, y);
    if (x == 0 || out.size() > 100) break;
  }
  return out;
}

TEST_F(FontLoader, EachKindReadsBackWhatTheAuthorWrote) {
  struct Case {
    const char* name;
    bool with_150;
    FileKind kind;
    int32_t store_kind, table_length;
  };
  const Case cases[] = {{"TESTXJSQ", false, FileKind::kSequential, 0, 384},
                        {"TESTXJSQ128", true, FileKind::kSequential, 0, 512},
                        {"TESTVTUF", true, FileKind::kIndexedSwapped, 2, 0},
                        {"TESTVTUC", true, FileKind::kIndexedPairs, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XJCMS.height = 2.1;
    const int32_t font = load(c.name);
    ASSERT_EQ(error_, 0);
    EXPECT_GE(font, 1);
    EXPECT_EQ(XJCMS.font_number, font);
    EXPECT_EQ(XJFONT.used[font - 1], 1);
    EXPECT_EQ(XJCMS1.font_file_kind, c.store_kind);
    EXPECT_EQ(XJCMS1.table_length, c.table_length);
    EXPECT_EQ(XJCMS.font_units, 22);
    EXPECT_DOUBLE_EQ(XJCMS.unit, 0.1);
    EXPECT_DOUBLE_EQ(XJCMS.y_step, 0.001);
    const symfont::Font model = symfont::test_font(c.with_150);
    for (const auto& [code, glyph] : model.glyphs) {
      SCOPED_TRACE(code);
      const int32_t k = code - 31;
      EXPECT_EQ(XJCMS1.width(k), glyph.advance + 200);
      EXPECT_EQ(XJCMS1.origin(k), kOriginWord);
      EXPECT_EQ(stored_entries(k), symfont::stroke_entries(glyph, c.kind));
    }
    // A code the file does not give is not defined.
    EXPECT_EQ(XJCMS1.width('B' - 31), 0);
    if (c.store_kind != 0) {
      EXPECT_EQ(XJCMS1.pointer('B' - 31), -1);
    }
  }
}

TEST_F(FontLoader, NamesGetTheEndingAndTheSameFontIsNotReadAgain) {
  const int32_t font = load("TESTVTUC");
  ASSERT_EQ(error_, 0);
  const int32_t k = 'A' - 31;
  const int32_t width = XJCMS1.width(k);
  ASSERT_NE(width, 0);
  XJCMS1.width(k) = 777;  // a mark that a new read would overwrite
  EXPECT_EQ(load("TESTVTUC.SYM"), font);
  EXPECT_EQ(XJCMS1.width(k), 777);
  EXPECT_EQ(load("testvtuc"), font) << "the font table and the comparison ignore the letter case";
  EXPECT_EQ(XJCMS1.width(k), 777);

  SYMFST();
  EXPECT_EQ(XJCMS.font_number, 0);
  EXPECT_EQ(load("TESTVTUC"), font);
  EXPECT_EQ(XJCMS1.width(k), width);

  // A name of four characters or fewer gets ".SYM": "A" opens A.SYM.
  TempDir dir;
  dir.write("A.SYM", symfont::encode_font(symfont::test_font(false), FileKind::kIndexedPairs));
  use_data_folder(dir);
  load("A");
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(XJCMS1.font_file_kind, 3);
  EXPECT_FALSE(holds_default_font());
}

std::string with_word(std::string bytes, size_t at, int32_t value) {
  std::memcpy(bytes.data() + at, &value, 4);
  return bytes;
}

// What the engine sees of a font: the whole store and the text state's font
// units with the scale taken from them.
struct FontView {
  std::unique_ptr<XjCms1Block> store = std::make_unique<XjCms1Block>(XJCMS1);
  int32_t font_units = XJCMS.font_units;
  double unit = XJCMS.unit, y_step = XJCMS.y_step, x_step = XJCMS.x_step;
};

::testing::AssertionResult SameView(const FontView& want) {
  const FontView now;
  if (std::memcmp(now.store.get(), want.store.get(), sizeof(XjCms1Block)) != 0)
    return ::testing::AssertionFailure() << "the font store differs";
  if (now.font_units != want.font_units || now.unit != want.unit || now.y_step != want.y_step ||
      now.x_step != want.x_step)
    return ::testing::AssertionFailure() << "the font units differ";
  return ::testing::AssertionSuccess();
}

// The font read from its file into a store emptied whole, nothing kept from
// an earlier read: as the first font of a new process.
FontView read_alone(const std::function<void()>& load) {
  start_font_store(0);  // the tables count as filled by hand: the clear empties them whole
  clear_font_store();
  forget_kept_fonts();
  forget_loaded_font();
  load();
  return FontView{};
}

// A name that carries a folder is taken apart against the folders of the
// time: the data folder's font asked for by its full name is the font of its
// bare name while that folder is the data folder, and a font of its own once
// another folder is.
TEST_F(FontLoader, ANameWithAFolderIsTakenApartAgainstTheFoldersOfTheTime) {
  TempDir first, second;
  first.write("X.SYM", symfont::encode_font(symfont::test_font(true), FileKind::kIndexedPairs));
  second.write("X.SYM", symfont::encode_font(symfont::test_font(true), FileKind::kIndexedPairs));
  use_data_folder(first);
  const std::string full = first.file("X");
  const int32_t k = 'A' - 31;
  load("X");
  ASSERT_EQ(error_, 0);
  const int32_t width = XJCMS1.width(k);
  XJCMS1.width(k) = 777;  // a mark that a new read would overwrite
  load(full);
  EXPECT_EQ(XJCMS1.width(k), 777) << "the same font as X";
  use_data_folder(second);
  load(full);
  ASSERT_EQ(error_, 0);
  EXPECT_EQ(XJCMS1.width(k), width) << "another font than the second folder's X";
}

// A font made current after another leaves the store exactly as the same
// font read into an emptied store: every table entry and stroke word of the
// font before is gone, whichever kinds follow each other (sequential of 96
// and 128 characters, indexed by words and by pairs, the shipped font with
// its thousands of codes, a font whose characters have reserved words), a
// damaged file between them included, whether the font is read from its file
// or taken from memory (each font comes back nine times), and across the
// drawing clears that empty the store.
TEST_F(FontLoader, AFontReadAfterAnotherLeavesTheStoreAsIfReadAlone) {
  // The pairs font with a reserved word of its own for each character (the
  // others leave them 0).
  std::string reserved = symfont::encode_font(symfont::test_font(true), FileKind::kIndexedPairs);
  const int32_t n = 6;
  for (int32_t i = 0; i < n; ++i) reserved = with_word(reserved, 16 + 8 * n + 8 * i + 4, 1000 + i);
  work_.write("RESERVED.SYM", reserved);
  const std::vector<std::string> fonts = {"TESTXJSQ", "TESTXJSQ128", "TESTVTUF", "TESTVTUC", "SIMPLEX_UF", "RESERVED"};
  const int32_t kinds[] = {0, 0, 2, 3, 3, 3}, table_lengths[] = {384, 512, 0, 0, 0, 0};
  std::vector<FontView> alone;
  for (size_t f = 0; f < fonts.size(); ++f) {
    alone.push_back(read_alone([&] { load(fonts[f]); }));
    ASSERT_EQ(error_, 0) << fonts[f];
    ASSERT_EQ(XJCMS1.font_file_kind, kinds[f]) << fonts[f];
    ASSERT_EQ(XJCMS1.table_length, table_lengths[f]) << fonts[f];
    if (f > 0) {
      ASSERT_FALSE(SameView(alone[f - 1])) << fonts[f];
    }
  }
  forget_kept_fonts();
  work_.write("BAD.SYM", "VTUC");
  // Every ordered pair of the fonts follows each other once.
  std::vector<int> order;
  for (int a = 0; a < static_cast<int>(fonts.size()); ++a)
    for (int b = 0; b < static_cast<int>(fonts.size()); ++b)
      if (a != b) order.insert(order.end(), {a, b});
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 7 || i == 30) {
      load("BAD");
      ASSERT_NE(error_, 0);
    }
    // The drawing clear (the text state started afresh) now and then.
    if (i % 5 == 3) reset_text_state();
    const int f = order[i];
    load(fonts[f]);
    ASSERT_EQ(error_, 0) << fonts[f];
    EXPECT_TRUE(SameView(alone[f])) << fonts[f] << " read after " << (i > 0 ? fonts[order[i - 1]] : "nothing");
  }
}

// A font file changed on disk between two uses of its font is read again,
// however it changed: rewritten in place with as many bytes and a time a
// nanosecond later, replaced by another file, damaged, or another file of the
// same name in the folder searched first.
TEST_F(FontLoader, AFontFileChangedOnDiskIsReadAgain) {
  TempDir dir, other;
  use_data_folder(dir);
  const std::string path = dir.file("SWAP.SYM");
  const std::string pairs = symfont::encode_font(symfont::test_font(true), FileKind::kIndexedPairs);
  // The same font with the width of 'A' changed: as long as the first.
  std::string wider = pairs;
  const size_t a_width = 16 + 2 * 6 + 2;  // header, six codes, then the widths ('A' second)
  ASSERT_EQ(wider.substr(16 + 2, 2), std::string("A\0", 2));
  wider[a_width] = static_cast<char>(wider[a_width] + 1);
  const std::string sequential = symfont::encode_font(symfont::test_font(false), FileKind::kSequential);
  const auto write_at = [&](const std::string& bytes, long nanoseconds) {
    dir.write("SWAP.SYM", bytes);
    const struct timespec times[2] = {{1700000000, nanoseconds}, {1700000000, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  const auto replace = [&](const std::string& bytes) {
    dir.write("SWAP.NEW", bytes);
    ASSERT_EQ(std::rename(dir.file("SWAP.NEW").c_str(), path.c_str()), 0);
  };
  const auto load_swap = [&] { load("SWAP"); };

  write_at(pairs, 500);
  const FontView first = read_alone(load_swap);
  write_at(wider, 501);
  const FontView widened = read_alone(load_swap);
  ASSERT_NE(widened.store->width('A' - 31), first.store->width('A' - 31));
  replace(sequential);
  const FontView replaced = read_alone(load_swap);
  const FontView other_font = read_alone([&] { load("TESTVTUF"); });
  other.write("SWAP.SYM", wider);
  use_data_folder(other);
  const FontView elsewhere = read_alone(load_swap);
  use_data_folder(dir);

  forget_kept_fonts();
  struct Step {
    const char* what;
    std::function<void()> change;
    const FontView* want;
  };
  const Step steps[] = {
      {"first read", [&] { write_at(pairs, 500); }, &first},
      {"taken from memory", [] {}, &first},
      {"rewritten in place a nanosecond later", [&] { write_at(wider, 501); }, &widened},
      {"after a drawing clear", [] { reset_text_state(); }, &widened},
      {"replaced by another file", [&] { replace(sequential); }, &replaced},
      {"back as it was", [&] { replace(pairs); }, &first},
      {"another folder searched first", [&] { use_data_folder(other); }, &elsewhere},
      {"the first folder again", [&] { use_data_folder(dir); }, &first},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    load("TESTVTUF");  // another font between: the same name would read nothing
    ASSERT_EQ(error_, 0);
    ASSERT_TRUE(SameView(other_font));
    step.change();
    load("SWAP");
    ASSERT_EQ(error_, 0);
    EXPECT_TRUE(SameView(*step.want));
    EXPECT_EQ(message(), "");
  }
  // Damaged on disk: reported and replaced by the default font, each time it
  // is made current, as any damaged file.
  const FontView fallback = read_alone([&] { load(kDefaultFontFile); });
  replace("VTUC");
  for (int time = 0; time < 2; ++time) {
    load("TESTVTUF");
    load("SWAP");
    EXPECT_NE(error_, 0);
    EXPECT_NE(message().find("File is not a Symbol file:"), std::string::npos) << message();
    XJTMP1.error_text.ref().fill_blank();
    EXPECT_TRUE(SameView(fallback));
  }
  replace(pairs);
  load("TESTVTUF");
  load("SWAP");
  EXPECT_EQ(error_, 0);
  EXPECT_TRUE(SameView(first));
}

// The fonts kept in memory stay within their bound: fonts of 3.2 MB each
// (a thousand characters of 400 strokes) push out the one used longest ago,
// and each is still what its file holds when it comes back.
TEST_F(FontLoader, KeptFontsStayWithinTheirBound) {
  TempDir dir;
  use_data_folder(dir);
  const auto big_font = [](int32_t seed) {
    symfont::Font font;
    for (int32_t code = 33; code < 1033; ++code) {
      symfont::Glyph& glyph = font.glyphs[code];
      glyph.advance = 1000 + code;
      for (int32_t e = 0; e < 400; ++e)
        glyph.entries.push_back({e % 2 == 0 ? symfont::Entry::kMove : symfont::Entry::kDraw,
                                 {(code * 7 + e * seed) % 2000, (e * 13) % 2000}, {}, {}});
    }
    return symfont::encode_font(font, FileKind::kIndexedPairs);
  };
  const std::vector<std::string> names = {"BIG1", "BIG2", "BIG3"};
  std::vector<FontView> alone;
  for (size_t i = 0; i < names.size(); ++i) {
    dir.write(names[i] + ".SYM", big_font(static_cast<int32_t>(i) + 1));
    alone.push_back(read_alone([&] { load(names[i]); }));
    ASSERT_EQ(error_, 0);
    ASSERT_GT(XJCMS1.stroke_words, 700000);
  }
  wait_until_settled();
  forget_kept_fonts();
  for (const int i : {0, 1, 2, 0, 2, 1, 0}) {
    load(names[i]);
    ASSERT_EQ(error_, 0);
    EXPECT_TRUE(SameView(alone[i])) << names[i];
    EXPECT_GT(kept_font_bytes(), 3000000u);
    EXPECT_LE(kept_font_bytes(), kKeptFontBytes);
  }
}

// A font whose file was changed within the clock's last ticks before its read
// is not kept (a rewrite in the same tick could leave the file's stamps as
// they were): it is read from the file again at its next use, and kept once
// the file has settled.
TEST_F(FontLoader, AFontFileJustWrittenIsReadAgainUntilItSettles) {
  using Clock = std::chrono::steady_clock;
  TempDir dir;
  use_data_folder(dir);
  const std::string bytes = symfont::encode_font(symfont::test_font(true), FileKind::kIndexedPairs);
  dir.write("FRESH.SYM", bytes);
  const FontView fresh = read_alone([&] { load("FRESH"); });
  ASSERT_EQ(error_, 0);
  // Written and read within a few milliseconds: read, not kept. A machine
  // too busy to do both that quickly tries again.
  bool checked = false;
  for (int attempt = 0; attempt < 20 && !checked; ++attempt) {
    forget_kept_fonts();
    load("TESTVTUF");
    const size_t other_bytes = kept_font_bytes();
    const Clock::time_point written = Clock::now();
    dir.write("FRESH.SYM", bytes);
    load("FRESH");
    if (Clock::now() - written > std::chrono::milliseconds(3)) continue;
    checked = true;
    ASSERT_EQ(error_, 0);
    EXPECT_TRUE(SameView(fresh));
    EXPECT_EQ(kept_font_bytes(), other_bytes);
  }
  EXPECT_TRUE(checked);
  // Settled: kept.
  wait_until_settled();
  load("TESTVTUF");
  const size_t before = kept_font_bytes();
  load("FRESH");
  ASSERT_EQ(error_, 0);
  EXPECT_GT(kept_font_bytes(), before);
  EXPECT_TRUE(SameView(fresh));
}

// Clearing the text state leaves no word of a loaded font's strokes behind,
// and a smaller font read next has nothing of the larger one after its own.
TEST_F(FontLoader, ClearingTheStoreLeavesNoStrokesOfTheLastFont) {
  load("TESTVTUC");
  ASSERT_EQ(error_, 0);
  const int32_t used = XJCMS1.stroke_words;
  ASSERT_GT(used, 0);
  const auto nonzero_words = [] {
    int32_t n = 0;
    for (int32_t w : XJCMS1.strokes) n += w != 0 ? 1 : 0;
    return n;
  };
  ASSERT_GT(nonzero_words(), 0);
  reset_text_state();
  EXPECT_EQ(XJCMS1.stroke_words, 0);
  EXPECT_EQ(nonzero_words(), 0);

  load("TESTVTUC");
  TempDir dir;
  dir.write("A.SYM", symfont::encode_font(symfont::test_font(false), FileKind::kIndexedPairs));
  use_data_folder(dir);
  SYMFST();
  load("A");
  ASSERT_EQ(error_, 0);
  for (int32_t w = XJCMS1.stroke_words; w < used; ++w)
    ASSERT_EQ(XJCMS1.strokes[w], 0) << "word " << w << " of the font read before";
}

TEST_F(FontLoader, MissingFontFallsBackOnceToTheDefault) {
  const int32_t font = load("NO_SUCH_FONT");
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(font, 1);
  EXPECT_TRUE(holds_default_font());
  EXPECT_EQ(message(), "");
  XJCMS1.width(2) = 777;
  EXPECT_EQ(load("NO_SUCH_FONT"), font);
  EXPECT_EQ(XJCMS1.width(2), 777) << "the missing font is served from memory";
}

TEST_F(FontLoader, TrueTypeFontsAreStrokedWithTheDefaultFont) {
  load("TESTVTUC");
  FixedText<256> name("ARIAL");
  int32_t font = IDX_FONT(name);
  XJFONT.kind[font - 1] = kFontKindTrueType;
  const int32_t asked = font;
  SYMLDF(name, error_, font);
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(font, asked);
  EXPECT_TRUE(holds_default_font());
}

TEST_F(FontLoader, NothingToOpenLeavesTheStoreAlone) {
  load("TESTVTUC");
  XJPAWD.program_dir.ref().fill_blank();
  XJPAWD.program_dir_len = 0;
  const int32_t k = 'A' - 31;  // a mark that a new read would overwrite
  XJCMS1.width(k) = 777;
  EXPECT_EQ(load("NO_SUCH_FONT"), 0);
  EXPECT_NE(error_, 0);
  EXPECT_EQ(XJCMS1.width(k), 777);
  EXPECT_EQ(message(), "");
  load("TESTVTUC");
  EXPECT_EQ(XJCMS1.width(k), 777) << "the font in memory is still remembered";
}

TEST_F(FontLoader, AFontMissingWithTheDefaultIsLookedForOncePerDrawing) {
  TempDir empty;
  use_data_folder(empty);
  XJPAWD.program_dir.ref().fill_blank();
  XJPAWD.program_dir_len = 0;
  load("LATE");
  EXPECT_NE(error_, 0);
  // The font comes after the first text asked for it: the texts of this
  // drawing go on without it, the next drawing finds it.
  empty.write("LATE.SYM", symfont::encode_font(symfont::test_font(false), FileKind::kIndexedPairs));
  EXPECT_EQ(load("LATE"), 0);
  EXPECT_NE(error_, 0);
  reset_text_state();
  load("LATE");
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(XJCMS1.font_file_kind, 3);
  // Other folders are another search.
  reset_text_state();
  load("GONE");
  EXPECT_NE(error_, 0);
  TempDir other;
  other.write("GONE.SYM", symfont::encode_font(symfont::test_font(false), FileKind::kIndexedPairs));
  use_data_folder(other);
  load("GONE");
  EXPECT_EQ(error_, 0);
}

// Damaged font files: each is reported, and the default font takes its place.

std::string with_be_word(std::string bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
  return bytes;
}

TEST_F(FontLoader, DamagedFilesAreReportedAndReplacedByTheDefault) {
  const std::string vtuc = symfont::encode_font(symfont::test_font(true), FileKind::kIndexedPairs);
  const std::string xjsq = symfont::encode_font(symfont::test_font(false), FileKind::kSequential);
  const int32_t n = 6;                  // characters of the VTUC test font
  const size_t pointers = 16 + 8 * n;   // first stroke pointer of the VTUC file
  const size_t codes = 16;
  int32_t w = 0;
  std::memcpy(&w, vtuc.data() + 12, 4);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"unknown tag", "ABCD" + vtuc.substr(4)},
      {"shorter than its tag", "VT"},
      {"header cut short", vtuc.substr(0, 10)},
      {"stroke area cut short", vtuc.substr(0, vtuc.size() - 4)},
      {"negative count", with_word(vtuc, 4, -1)},
      {"too many characters", with_word(vtuc, 4, 65505)},
      {"one font unit", with_word(vtuc, 8, 1)},
      {"stroke area too large", with_word(vtuc, 12, n + 524289 + 1)},
      {"code below 32", vtuc.substr(0, codes) + std::string("\x1F\x00", 2) + vtuc.substr(codes + 2)},
      {"pointer equal to the count", with_word(vtuc, pointers, n)},
      {"pointer beyond the area", with_word(vtuc, pointers, w)},
      {"kind 0 with 129 characters", with_be_word(xjsq, 12, 129 * 256 + 22)},
      {"kind 0 with a stroke size below its tables", with_be_word(xjsq, 16, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    TempDir dir;
    dir.write("BAD.SYM", c.bytes);
    use_data_folder(dir);
    const int32_t font = load("BAD");
    EXPECT_NE(error_, 0);
    EXPECT_GE(font, 1);
    EXPECT_NE(message().find("File is not a Symbol file:"), std::string::npos) << message();
    EXPECT_NE(message().find("BAD"), std::string::npos) << message();
    EXPECT_TRUE(holds_default_font());
    XJTMP1.error_text.ref().fill_blank();
    XJCMS1.width(2) = 777;
    EXPECT_EQ(load("BAD"), font);
    EXPECT_EQ(error_, 0);
    EXPECT_EQ(XJCMS1.width(2), 777) << "the damaged font is not read again";
    EXPECT_EQ(message(), "");
  }
}

TEST_F(FontLoader, SequentialFilesTaggedVdatReadAsXjsq) {
  TempDir dir;
  std::string bytes = symfont::encode_font(symfont::test_font(false), FileKind::kSequential);
  bytes.replace(0, 4, "VDAT");
  dir.write("OLD.SYM", bytes);
  use_data_folder(dir);
  load("OLD");
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(XJCMS1.font_file_kind, 0);
  EXPECT_EQ(XJCMS1.width('A' - 31), 1800 + 200);
}

TEST_F(FontLoader, ADamagedDefaultFontIsNotReadTwice) {
  TempDir dir;
  dir.write("SIMPLEX_UF.SYM", "VTUC");
  use_data_folder(dir);
  load("TESTVTUC_MISSING");
  EXPECT_NE(error_, 0);
  EXPECT_NE(message().find("File is not a Symbol file:"), std::string::npos);
  EXPECT_EQ(XJCMS1.char_count, 0);
  EXPECT_EQ(XJCMS1.width('A' - 31), 0) << "no half-read font stays in memory";
}

// The line-type shapes stand at 32..36 in a font whose capital is one unit
// high (one shape unit is the element's scale).
TEST_F(FontLoader, TheShippedLineTypeShapeFontHoldsItsFiveShapes) {
  SYMFST();
  load("LTYPESHP");
  ASSERT_EQ(error_, 0);
  EXPECT_EQ(XJCMS.font_units, 2);
  for (int32_t code = 32; code <= 36; ++code) EXPECT_GT(XJCMS1.pointer(code - 31), XJCMS1.char_count) << code;
  EXPECT_LT(XJCMS1.pointer('A' - 31), 1) << "no letters";
}

TEST_F(FontLoader, TheShippedFontsCoverTheirCharacters) {
  const char* fonts[] = {"SIMPLEX_UF", "SIMPLEX", "ROMANS", "ISOCP",   "TXT",    "MONOTXT",
                         "ROMANC",     "COMPLEX", "ROMANT", "ITALIC",  "ITALICT", "SCRIPTS",
                         "SCRIPTC",    "GDT",     "AS_SYM", "GREEKS",  "TECHNO_M_UF"};
  for (const char* name : fonts) {
    SCOPED_TRACE(name);
    SYMFST();
    load(name);
    ASSERT_EQ(error_, 0);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(XJCMS1.font_file_kind, 3);
    EXPECT_EQ(XJCMS.font_units, 22);
    for (int32_t code = 32; code <= 126; ++code) EXPECT_GT(XJCMS1.width(code - 31), 200) << code;
    for (int32_t code = 160; code <= 255; ++code) EXPECT_GT(XJCMS1.width(code - 31), 200) << code;
    for (int32_t code : {176, 177, 216, 8364}) EXPECT_GT(XJCMS1.pointer(code - 31), XJCMS1.char_count) << code;
    // The start offset of a string is 0 and the baseline lies at y = 0.
    EXPECT_EQ(XJCMS1.origin('A' - 31), kOriginWord);
  }
  SYMFST();
  load("SIMPLEX_UF");
  for (int32_t code : {0x391, 0x3A9, 0x3B1, 0x3C9}) EXPECT_GT(XJCMS1.pointer(code - 31), XJCMS1.char_count) << code;
  // Cyrillic: А..я, Ё and ё.
  for (int32_t code = 0x410; code <= 0x44F; ++code) {
    EXPECT_GT(XJCMS1.pointer(code - 31), XJCMS1.char_count) << code;
    EXPECT_GT(XJCMS1.width(code - 31), 200) << code;
  }
  for (int32_t code : {0x401, 0x451}) EXPECT_GT(XJCMS1.pointer(code - 31), XJCMS1.char_count) << code;
  // The other shipped fonts hold no Cyrillic.
  SYMFST();
  load("SIMPLEX");
  EXPECT_EQ(XJCMS1.pointer(0x416 - 31), -1);
}

}  // namespace
