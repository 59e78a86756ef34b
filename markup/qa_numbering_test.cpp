// QA numbering: the start field, the next number texts, the alphanumeric
// steps, the number text's fit in its symbol, the automatic symbol size and
// the renumbering of a drawing's QA numbers.
#include "markup/qa_numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/counters.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "graphics/kernel.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "database/upcalls.h"
#include "markup/testing/markup_fixture.h"
#include "runtime/string_slots.h"
#include "text/text_entities.h"

namespace {

// Checks the numbering code through its global blocks: a test fills qa_settings, qa_numbering and
// qa_renumbering, calls the code and reads back the same blocks or the text entities it made.
// SetUp puts the three blocks back to their defaults, so a test states just the settings it needs
// and relies on the defaults for the rest. The view scale and rotation belong to the kernel, so
// they are saved and restored rather than reset. The helpers stand in for the dialogs and the
// drawing, and the renumbering fixture adds a list of number texts built from strings.
class QaNumberingTest : public MarkupTest {
 protected:
  void SetUp() override {
    MarkupTest::SetUp();
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    qa_renumbering = QaRenumbering{};
    saved_scale_ = XJGSCA;
    saved_rotation_ = XJGROT;
  }
  void TearDown() override {
    free_qa_number_list();
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    qa_renumbering = QaRenumbering{};
    XJGSCA = saved_scale_;
    XJGROT = saved_rotation_;
    set_user_ini_path("");
    MarkupTest::TearDown();
  }
  // The start field typed into a numbering dialog.
  static void start_with(const std::string& field, int32_t increment) {
    // Does what a numbering dialog does on OK. An alphanumeric start keeps no prefix, since the
    // whole field is then the running text. The running text itself is not set here: the tests
    // expect parse_start_text to have stored it in qa_numbering.
    std::string prefix;
    int32_t alpha = 0;
    qa_numbering.next = parse_start_text(field, prefix, alpha);
    qa_numbering.prefix = alpha != 0 ? std::string() : prefix;
    qa_settings.alpha = alpha;
    qa_settings.increment = increment;
  }
  // The texts of the next n number texts made.
  static std::vector<std::string> made(int n) {
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) {
      int32_t entity = 0, reuse = 0;
      double x = 10, y = 20, z = 0, size = 8;
      add_qa_number_text(entity, x, y, z, size, reuse);
      if (entity <= 0) {
        texts.push_back("<none>");
        continue;
      }
      FixedText<256> text;
      IGET_TEXTVAL(entity, text.ref());
      texts.push_back(text.str());
    }
    return texts;
  }
  static void pixels_per_unit(double scale) {
    XJGSCA.SX = scale;
    XJGSCA.SY = scale;
  }
  static void drawing_height(double height) {
    // The array runs xmax, xmin, ymax, ymin, zmax, zmin, so the height stands third and the lower
    // edge is 0. The valid flag has to be set for these values to be taken as they stand.
    XJCONT.extents_valid = 1;
    const double ext[6] = {500.0, 0.0, height, 0.0, 0.0, 0.0};
    std::copy(ext, ext + 6, XJCONT.extents);
  }
  XjGscaBlock saved_scale_;
  XjGrotBlock saved_rotation_;
};

using Texts = std::vector<std::string>;

TEST_F(QaNumberingTest, TheStartFieldGivesTheNextNumberTexts) {
  // Prefix "P", number 10, step 5. After 10, 15 and 20 the counter holds 25: it is the number to
  // be given next, not the last one given.
  start_with("P10", 5);
  EXPECT_EQ(made(3), (Texts{"P10", "P15", "P20"}));
  EXPECT_EQ(qa_numbering.next, 25);

  // Letters alone turn the numbering alphanumeric. alpha_start keeps the "B" that was typed while
  // the running text moves on past "D".
  start_with("B", 1);
  EXPECT_EQ(made(3), (Texts{"B", "C", "D"}));
  EXPECT_EQ(qa_settings.alpha_start, "B");
  start_with("Z", 1);
  EXPECT_EQ(made(2), (Texts{"Z", "AA"}));

  // A field of blanks counts as number 0 without prefix, and it also turns off the alphanumeric
  // numbering left on by the start before it.
  start_with("   ", 1);
  EXPECT_EQ(qa_numbering.next, 0);
  EXPECT_EQ(qa_numbering.prefix, "");
  EXPECT_EQ(qa_settings.alpha, 0);

  start_with("ABCDEFGHIJKLMNOPQRST", 1);
  EXPECT_EQ(qa_numbering.alpha_text, "ABCDEFGHIJKLMNO") << "a long start is cut to 15 characters";
  EXPECT_EQ(made(1), (Texts{"ABCDEFGHIJKLMNO"}));
  EXPECT_EQ(qa_numbering.alpha_text, "ABCDEFGHIJKLMNP");
}

TEST_F(QaNumberingTest, AlphanumericSteps) {
  // The last character steps and carries to the left: "AZ" gives "BA", and in "Q7Z" the carry
  // raises the digit to "Q8A". A single "Z" grows to "AA", but "ZZ" goes to "AA" and not to three
  // letters. Lower case stays lower case; an empty text and one of 16 characters start at "A".
  const std::pair<const char*, const char*> steps[] = {
      {"A", "B"}, {"Z", "AA"}, {"AZ", "BA"}, {"ZZ", "AA"}, {"z", "aa"}, {"az", "ba"},
      {"ABCDEFGHIJKLMNOP", "A"}, {"", "A"}, {"Q7Z", "Q8A"}};
  for (const auto& [from, to] : steps) EXPECT_EQ(next_alpha_text(from), to) << from;
}

TEST_F(QaNumberingTest, TheNumberTextFitsItsSymbol) {
  struct Case {
    int32_t length;
    double ratio, size, height, width;
  };
  // The height is the ratio times the size, held under a limit that falls with the length: two
  // characters at ratio 0.5 and size 8 are cut to 0.44, so 3.52. Three characters also have a
  // lower limit, 0.1 being raised to 0.25, while six keep 0.1. The width factor depends on the
  // length alone, from 1.0 for one character down to 0.32 for twelve.
  const Case cases[] = {
      {2, 0.5, 8.0, 3.52, 0.9},  {5, 0.2, 8.0, 1.6, 0.65},  {1, 0.8, 10.0, 6.5, 1.0},
      {3, 0.1, 10.0, 2.5, 0.8},  {4, 0.5, 10.0, 3.3, 0.7},   {7, 0.5, 10.0, 3.3, 0.48},
      {10, 0.3, 10.0, 3.0, 0.36}, {12, 0.3, 10.0, 3.0, 0.32}, {6, 0.1, 10.0, 1.0, 0.54},
  };
  for (const Case& c : cases) {
    qa_settings.text_ratio = c.ratio;
    int32_t n = c.length;
    double s = c.size, h = 0, w = 0;
    fit_qa_number_text(n, s, h, w);
    EXPECT_NEAR(h, c.height, 1e-12) << c.length << " " << c.ratio;
    EXPECT_DOUBLE_EQ(w, c.width) << c.length;
  }
}

TEST_F(QaNumberingTest, NumberTextsReadUprightInATurnedView) {
  // The text turns against the view, and the result stays within -180 to 180 degrees: a view at
  // 270 gives 90, the same as a view at -90.
  const std::pair<double, double> turns[] = {{0.0, 0.0}, {90.0, -90.0}, {180.0, 180.0}, {270.0, 90.0}, {-90.0, 90.0}};
  for (const auto& [view, text] : turns) {
    XJGROT.ROTANG = view;
    EXPECT_DOUBLE_EQ(qa_number_text_angle(), text) << view;
  }
  // The same rule seen in a stored entity: the record must carry the cosine and sine of -90
  // degrees, not just the helper's result.
  XJGROT.ROTANG = 90.0;
  int32_t entity = 0, reuse = 0;
  double x = 10, y = 20, z = 0, size = 8;
  add_qa_number_text(entity, x, y, z, size, reuse);
  ASSERT_GT(entity, 0);
  double height = 0, width = 0, oblique = 0, cosine = 0, sine = 0;
  int32_t font = 0, justification = 0;
  SYM_PROPS(entity, height, width, oblique, cosine, sine, font, justification);
  EXPECT_NEAR(cosine, 0.0, 1e-6);
  EXPECT_NEAR(sine, -1.0, 1e-6) << "the number text turned by -90 degrees";
  EXPECT_DOUBLE_EQ(height, 8.0 * 0.5) << "one character: the ratio";
}

TEST_F(QaNumberingTest, AutomaticSizeFollowsTheDrawingHeightOrThePixels) {
  drawing_height(1000.0);
  struct Case {
    double pixels_per_unit;
    int32_t choice;
    double size;
  };
  // Medium is 2 percent of the height, here 20 units, with small half and large twice that. The
  // size on screen then decides: at 0.05 pixels per unit those 20 units would be 1 pixel, so 40
  // pixels are taken instead, 40 / 0.05 = 800 units.
  const Case cases[] = {
      {1.0, 1, 20.0},            // 20 units are 20 pixels
      {1.0, 0, 10.0},  {1.0, 2, 40.0}, {1.0, 7, 20.0},  // an unknown choice counts as medium
      {0.05, 1, 800.0},          // 20 units are 1 pixel: 40 pixels' worth
      {30.0, 1, 40.0 / 30.0},    // 20 units are 600 pixels
  };
  for (const Case& c : cases) {
    // The size is worked out once and then kept, so without this reset each case would get the
    // size of the case before it.
    reset_qa_numbering();
    pixels_per_unit(c.pixels_per_unit);
    qa_settings.size_adjust = c.choice;
    EXPECT_NEAR(get_qa_symbol_size(), c.size, 1e-9) << c.pixels_per_unit << " " << c.choice;
    double last = 0;
    get_last_qa_symbol_size(last);
    EXPECT_NEAR(last, c.size, 1e-9);
  }

  reset_qa_numbering();
  pixels_per_unit(1.0);
  qa_settings.size_adjust = 1;
  EXPECT_DOUBLE_EQ(get_qa_symbol_size(), 20.0);
  pixels_per_unit(0.05);
  EXPECT_DOUBLE_EQ(get_qa_symbol_size(), 20.0) << "kept until the numbering is reset";
  // The kept size is scaled by the ratio of the two choices' pixel sizes, 20 * 60 / 40 = 30, and
  // not worked out anew. The reset after it brings the view scale of 0.05 back into play, hence
  // 800.
  rescale_qa_auto_size(1, 2);
  EXPECT_DOUBLE_EQ(get_qa_symbol_size(), 30.0) << "medium to large: times 60 over 40";
  reset_qa_numbering();
  EXPECT_DOUBLE_EQ(get_qa_symbol_size(), 800.0);

  qa_settings.size_auto = 0;
  qa_settings.size = 3.25;
  EXPECT_DOUBLE_EQ(get_qa_symbol_size(), 3.25);
  // An override changes the last size only while it is on. Switched off, the last size is the
  // fixed 3.25 again, whatever size is passed along.
  int32_t on = 1, off = 0;
  double moved = 7.5, last = 0;
  override_qa_symbol_size(on, moved);
  get_last_qa_symbol_size(last);
  EXPECT_DOUBLE_EQ(last, 7.5);
  override_qa_symbol_size(off, moved);
  get_last_qa_symbol_size(last);
  EXPECT_DOUBLE_EQ(last, 3.25);
}

// Renumbering: the drawing's number texts listed, sorted and rewritten.
class QaRenumberTest : public QaNumberingTest {
 protected:
  // Returns the entities in the order of the strings, not in sorted order, so the expected texts
  // below line up with the input. add_qa_number is handed no text, so GET_QANUM_STRING runs for
  // the same entity just before it.
  std::vector<int32_t> numbers(const std::vector<std::string>& texts) {
    std::vector<int32_t> made;
    clear_qa_number_list();
    for (const std::string& t : texts) {
      int32_t n = build::symbol(kCodeText, t);
      made.push_back(n);
      GET_QANUM_STRING(n);
      double size = 8.0;
      add_qa_number(n, size);
    }
    return made;
  }
  static Texts texts_of(const std::vector<int32_t>& entities) {
    Texts texts;
    for (int32_t n : entities) {
      FixedText<256> text;
      IGET_TEXTVAL(n, text.ref());
      texts.push_back(text.str());
    }
    return texts;
  }
  static void renumber() {
    // The subitem flag is taken from the list as it was read, before the sort and before the
    // numbers are rewritten.
    qa_renumbering.subitems = qa_list_has_subitems();
    sort_qa_number_list();
    renumber_qa_list();
  }
};

TEST_F(QaRenumberTest, SubitemsAreKeptOrNumberedThrough) {
  // With method 1 the subitems stay under their main number: 4.1 and 4.2 become 2.1 and 2.2, and
  // the next number is 3. With method 0 each entry takes a number of its own, so the same list
  // ends at 3 and the next is 4.
  const auto entities = numbers({"1", "4.1", "4.2"});
  qa_settings.renum_method = 1;
  renumber();
  EXPECT_EQ(texts_of(entities), (Texts{"1", "2.1", "2.2"}));
  EXPECT_EQ(qa_numbering.next, 3);

  const auto again = numbers({"1", "4.1", "4.2"});
  qa_settings.renum_method = 0;
  renumber();
  EXPECT_EQ(texts_of(again), (Texts{"1", "2", "3"}));
  EXPECT_EQ(qa_numbering.next, 4);
}

TEST_F(QaRenumberTest, NumbersSortByPrefixAndValueAndTakeTheNewStart) {
  // Sorted by value the order is P2, P9, P10; sorted as text P10 would come first. P10 was built
  // second, so the second text expected is P3.
  const auto entities = numbers({"P2", "P10", "P9"});
  qa_numbering.prefix = "P";
  renumber();
  EXPECT_EQ(texts_of(entities), (Texts{"P1", "P3", "P2"}));
  int32_t n = entities[1];
  // The record is loaded again because renumbering also refits the text. For a text the kSize2
  // word holds the width factor, 0.9 for two characters.
  GSTSTR(n);
  EXPECT_DOUBLE_EQ(SYM_HEIGHT(n), 8.0 * 0.44) << "two characters in a symbol of size 8";
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), 0.9);
}

TEST_F(QaRenumberTest, ASuffixStaysUnlessTheNumberingTurnsPlain) {
  const auto entities = numbers({"12A"});
  renumber();
  EXPECT_EQ(texts_of(entities), (Texts{"1A"}));

  // "B" is all prefix and sorts after "12A", whose prefix is empty, so it takes 15. The switch to
  // plain numbers holds for one renumbering, which clears the flag.
  const auto plain = numbers({"12A", "B"});
  qa_renumbering.switched_to_plain = 1;
  qa_renumbering.start = 5;
  qa_renumbering.increment = 10;
  renumber();
  EXPECT_EQ(texts_of(plain), (Texts{"5", "15"}));
  EXPECT_EQ(qa_numbering.next, 25);
  EXPECT_EQ(qa_renumbering.switched_to_plain, 0);

  // The sort ignores case: "a" comes before "B" and "C" and takes the start "X". By character
  // codes it would come last.
  const auto alpha = numbers({"C", "a", "B"});
  qa_settings.alpha = 1;
  qa_settings.alpha_start = "X";
  renumber();
  EXPECT_EQ(texts_of(alpha), (Texts{"Z", "X", "Y"}));
  EXPECT_EQ(qa_numbering.alpha_text, "AA");
}

TEST_F(QaRenumberTest, NumberTextsSplitIntoPrefixNumberAndSuffix) {
  struct Case {
    const char* text;
    const char* prefix;
    double value;
    int32_t integer;
    const char* suffix;
  };
  // Blanks around the text are dropped. The hyphen in "QA-3.1b" belongs to the prefix and is no
  // minus sign, and a point without digits, as in "X.", is in neither the prefix nor the suffix.
  const Case cases[] = {
      {"P10", "P", 10.0, 10, ""},   {" 4.25 ", "", 4.25, 4, ""}, {"12A", "", 12.0, 12, "A"},
      {"QA-3.1b", "QA-", 3.1, 3, "b"}, {"ABC", "ABC", 0.0, 0, ""},  {"X.", "X", 0.0, 0, ""},
  };
  for (const Case& c : cases) {
    const QaNumberEntry e = split_qa_number(c.text);
    EXPECT_EQ(e.prefix, c.prefix) << c.text;
    EXPECT_DOUBLE_EQ(e.value, c.value) << c.text;
    EXPECT_EQ(e.integer_part, c.integer) << c.text;
    EXPECT_EQ(e.suffix, c.suffix) << c.text;
  }
}

TEST_F(QaNumberingTest, ANewDrawingStartsTheNumberingAndThePensAgain) {
  // Each value is set away from what the reset must give, so a field left out of the reset shows
  // up. The sizes go to 0, which makes the automatic size be worked out again for the new drawing.
  qa_settings.num_start = 3;
  qa_settings.alpha_start = "K";
  qa_numbering.next = 40;
  qa_numbering.prefix = "P";
  qa_numbering.alpha_text = "Q";
  qa_numbering.auto_size = 12.0;
  qa_numbering.last_size = 12.0;
  qa_settings.pen = 1;
  qa_settings.working_pen = 6;
  reset_markup_qa_state();
  EXPECT_EQ(qa_numbering.next, 3);
  EXPECT_EQ(qa_numbering.prefix, "");
  EXPECT_EQ(qa_numbering.alpha_text, "K");
  EXPECT_EQ(qa_numbering.restart, 1);
  EXPECT_EQ(qa_numbering.auto_size, 0.0);
  EXPECT_EQ(qa_numbering.last_size, 0.0);
  // The working pen wins over the pen in use, and both the setting and the engine's copy must
  // follow it.
  EXPECT_EQ(get_qa_pen(), 6);
  EXPECT_EQ(QA.pen, 6) << "the engine has the pen";
  step_back_qa_number();
  EXPECT_EQ(qa_numbering.next, 2);
}

TEST_F(QaNumberingTest, TheNumberingIsSavedAsTheStateAsks) {
  set_user_ini_path(tmp_.write("vtuser.ini", "[QA]\n"));
  qa_numbering.next = 40;
  qa_numbering.restart = 0;
  qa_settings.increment = 5;
  qa_settings.num_start = 1;
  save_qa_numbering();
  std::string ini = tmp_.read("vtuser.ini");
  // The search cannot be met by QAAlphaNumStart by mistake, as that name does not contain this
  // one.
  EXPECT_EQ(ini.find("QANumStart"), std::string::npos) << "a number in the middle of a run is no start";
  EXPECT_NE(ini.find("QANumIncr=5"), std::string::npos);
  EXPECT_NE(ini.find("QAAlphaNum=0"), std::string::npos);

  // At a restart the next number is the start, so 40 is written and also goes into num_start in
  // memory. The alphanumeric start is saved beside it.
  qa_numbering.restart = 1;
  qa_settings.alpha = 1;
  qa_settings.alpha_start = "K";
  save_qa_numbering();
  ini = tmp_.read("vtuser.ini");
  EXPECT_NE(ini.find("QANumStart=40"), std::string::npos);
  EXPECT_NE(ini.find("QAAlphaNumStart=K"), std::string::npos);
  EXPECT_EQ(qa_settings.num_start, 40);
}

}  // namespace
