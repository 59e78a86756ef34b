/*
 * Exercises the absence tests on small drawings: the builders store entities, the tests then
 * change a status, a layer state or a page, and ask the same question again. Most of this state is
 * global, so each fixture test starts from a fresh database, and fakes supply the mark-up
 * switches, the block name and the graphics calls. The queries take their numbers by non-const
 * reference, which is why constants are first copied into locals. Later tests compare the extents'
 * point test with the slower pair of calls it replaces, and the last ones cover pen words, line
 * widths and text packed into words.
 */
#include "database/entity_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/line_widths.h"
#include "database/link_cells.h"
#include "database/name_words.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/testing/fresh_database.h"

namespace {

// Gives entity n of the kind the page attribute.
void on_page(int32_t kind, int32_t n, int32_t page) {
  // The page key is stored 10000 above the number that the page test looks up: with
  // page_number_key 3 the cell gets key 10003. The key is read here, so a test has to set
  // page_number_key before it calls this.
  int32_t cell = (kind - 1) * kKindSpan + n, key = XJLAY0.page_number_key + 10000, aux = 0,
          next = 120000001;
  PUTLNG(cell, key, page, aux, next);
}

}  // namespace

class EntityState : public FreshDatabase {
 protected:
  // The layer states go in after the base set-up. The array is indexed by layer number minus one,
  // and G_LAYER_OFF takes 1 as on and any other state as off.
  void SetUp() override {
    FreshDatabase::SetUp();
    XJLAY0.state_array[kLayerOn - 1] = 1;
    XJLAY0.state_array[kLayerOff - 1] = 0;
  }
};

TEST_F(EntityState, PointsAreActiveUntilTheirHeadIsNegative) {
  int32_t p = build::point();
  EXPECT_FALSE(G_PTINAC(p));  // head value 0: no users yet
  int32_t zero = 0, above = kMaxPerKind + 1;
  EXPECT_TRUE(G_PTINAC(zero));
  EXPECT_TRUE(G_PTINAC(above));
  LPTDEL(p);
  EXPECT_TRUE(G_PTINAC(p));
}

TEST_F(EntityState, EachKindByStatusAndLayer) {
  int32_t p1 = build::point(), p2 = build::point();
  int32_t line = build::line(p1, p2, kLayerOn);
  int32_t off_line = build::line(p1, p2, kLayerOff);
  EXPECT_FALSE(G_LN_INACT(line));
  EXPECT_TRUE(G_LN_INACT(off_line));
  DISABLE_LINE(line);
  EXPECT_TRUE(G_LN_INACT(line));

  int32_t cu0 = build::curve({p1}, 0, kLayerOn);  // pen word 0 is an active curve
  // Pen word 65536 is pen 1 with thickness 0, so this curve is active by status and is absent
  // through its layer alone.
  int32_t cu_off = build::curve({p1}, 65536, kLayerOff);
  int32_t cu_inactive = build::curve({p1}, -9998, kLayerOn);
  EXPECT_FALSE(G_CU_INACT(cu0));
  EXPECT_TRUE(G_CU_INACT(cu_off));
  EXPECT_TRUE(G_CU_INACT(cu_inactive));

  int32_t ci = build::circle(p1, p2, kLayerOn);
  EXPECT_FALSE(G_CI_INACT(ci));
  GSTCIR(ci);
  CIRDEC(ci);
  EXPECT_TRUE(G_CI_INACT(ci));

  int32_t pl = build::plane(65536, kLayerOn);
  int32_t pl_removed = build::plane(-9999, kLayerOn);
  EXPECT_FALSE(G_PL_INACT(pl));
  EXPECT_TRUE(G_PL_INACT(pl_removed));

  // Numbers beyond the highest stored are absent and allocate nothing.
  int32_t beyond = 50;
  EXPECT_TRUE(G_CU_INACT(beyond));
  EXPECT_TRUE(G_PL_INACT(beyond));
  // Three curves and two planes were built, so a test that loaded number 50 instead of refusing it
  // would show here as a raised highest.
  EXPECT_EQ(XJCURV.highest, 3);
  EXPECT_EQ(XJPLAN.highest, 2);
}

TEST_F(EntityState, SymbolsByKindMask) {
  int32_t text = build::symbol(0x10003, "", kLayerOn);  // font 1, justification 3
  int32_t insert = build::symbol(kCodeInsert, "", kLayerOn);
  int32_t image = build::symbol(kCodeImage, "", kLayerOn);
  int32_t pdf = build::symbol(kCodePdfPage, "", kLayerOn);
  int32_t removed = build::symbol(0, "", kLayerOn);
  int32_t inactive_insert = build::symbol(-kCodeInsert, "", kLayerOn);
  int32_t off_text = build::symbol(12, "", kLayerOff);
  struct Case {
    int32_t mask, n;
    bool absent;
  };
  // The mask is applied before the layer and after the status. Mask 4 against the PDF page's bit 8
  // gives 0, so the symbol is absent; mask 1 lets off_text through and its layer then hides it.
  // The negated insert code is absent even under mask 15, because a code of 0 or less is refused
  // before the mask is looked at.
  const Case cases[] = {
      {1, text, false},    {1, insert, true},  {2, insert, false},  {4, image, false}, {2, image, true},
      {8, pdf, false},     {4, pdf, true},     {15, insert, false}, {15, removed, true},
      {15, inactive_insert, true},             {15, off_text, true}, {1, off_text, true},
  };
  for (const Case& c : cases) {
    int32_t mask = c.mask, n = c.n, mode = 0;
    EXPECT_EQ(G_SY_INACT(mask, n, mode), c.absent) << "mask " << c.mask << " symbol " << c.n;
  }
}

TEST_F(EntityState, OnlyMarkupTextBlocksWhileAMarkupTextMoves) {
  int32_t insert = build::symbol(kCodeInsert, "", kLayerOn);
  int32_t text = build::symbol(5, "", kLayerOn);
  // The name filter needs both switches on. "DOOR" is then hidden, while "_V_W_T12" matches in its
  // first six characters and stays; with text_move back at 0 the name is no longer looked at.
  markup_fake.layer_only = 1;
  markup_fake.text_move = 1;
  int32_t mask = 15, mode = 0;
  inquiry_fake_block_name = "DOOR";
  EXPECT_TRUE(G_SY_INACT(mask, insert, mode));
  EXPECT_FALSE(G_SY_INACT(mask, text, mode));  // texts are not block references
  inquiry_fake_block_name = "_V_W_T12";
  EXPECT_FALSE(G_SY_INACT(mask, insert, mode));
  markup_fake.text_move = 0;
  inquiry_fake_block_name = "DOOR";
  EXPECT_FALSE(G_SY_INACT(mask, insert, mode));
}

TEST_F(EntityState, MarkupsOfAnotherPageAreHidden) {
  // With a key of 0 the page test passes everything, so a non-zero key has to be in place before a
  // page can hide anything.
  XJLAY0.page_number_key = 3;
  int32_t p1 = build::point(), p2 = build::point(), p3 = build::point(), p4 = build::point();
  int32_t line = build::line(p1, p2, kLayerOn);
  int32_t plain = build::line(p3, p4, kLayerOn);
  on_page(kLine, line, 2);
  int32_t kind = kLine;

  markup_fake.current_page = 1;
  EXPECT_FALSE(G_MU_ON_CURRENT_PAGE(line, kind));
  EXPECT_TRUE(G_MU_ON_CURRENT_PAGE(plain, kind));  // no page attribute: every page
  EXPECT_TRUE(G_ON_CURRENT_PAGE(line, kind));      // only while mark-ups are drawn
  markup_fake.drawing_markups = 1;
  EXPECT_FALSE(G_ON_CURRENT_PAGE(line, kind));
  markup_fake.current_page = 2;
  EXPECT_TRUE(G_ON_CURRENT_PAGE(line, kind));
  EXPECT_TRUE(G_MU_ON_CURRENT_PAGE(line, kind));

  // The point goes by its first user; page-aware tests of the other kinds.
  markup_fake.current_page = 1;
  // The head of p1 names the line on page 2, so the point goes with it while page 1 is current.
  // The user of p3 has no page, and the lone point below has no user at all, so both stay.
  EXPECT_TRUE(G_PTINAC_MU(p1));
  EXPECT_FALSE(G_PTINAC_MU(p3));
  int32_t lone = build::point();
  EXPECT_FALSE(G_PTINAC_MU(lone));
  int32_t cu = build::curve({lone}, 65536, kLayerOn);
  on_page(kCurve, cu, 2);
  EXPECT_TRUE(G_CU_INACT_MU(cu));
  markup_fake.current_page = 2;
  EXPECT_FALSE(G_CU_INACT_MU(cu));
  int32_t sy = build::symbol(5, "", kLayerOn), mask = 15, mode = 0;
  on_page(kSymbol, sy, 3);
  // While page 2 is current, page 3 hides the symbol and page 1 hides the plane further down: the
  // pages must be equal, their order does not matter.
  EXPECT_TRUE(G_SY_INACT_MU(mask, sy, mode));
  int32_t ci = build::circle(lone, lone, kLayerOn), pl = build::plane(65536, kLayerOn);
  EXPECT_FALSE(G_CI_INACT_MU(ci));
  EXPECT_FALSE(G_PL_INACT_MU(pl));
  on_page(kPlane, pl, 1);
  EXPECT_TRUE(G_PL_INACT_MU(pl));
}

TEST_F(EntityState, PointUseTellsActiveAndAbsentUsers) {
  int32_t p1 = build::point(), p2 = build::point();
  // Starting from -1 shows that CKPTLK itself writes the 0 for a point without users.
  int32_t result = -1;
  CKPTLK(p1, result);
  EXPECT_EQ(result, 0);
  int32_t zero = 0;
  CKPTLK(zero, result);
  EXPECT_EQ(result, 0);

  build::line(p1, p2, kLayerOn);
  CKPTLK(p1, result);
  // The results add up: 2 for a present user and 1 for an absent one. The line alone gives 2, the
  // curve made inactive next brings it to 3, and a point whose one line is on a layer that is off
  // gives 1.
  EXPECT_EQ(result, 2);
  int32_t cu = build::curve({p1}, 65536, kLayerOn);
  GSTCUR(cu);
  CURDEC(cu);
  CKPTLK(p1, result);
  EXPECT_EQ(result, 3);

  int32_t p3 = build::point(), p4 = build::point();
  build::line(p3, p4, kLayerOff);
  CKPTLK(p3, result);
  EXPECT_EQ(result, 1);

  // A circle defined by the point: CKPTLK_1 stops at once with 1.
  int32_t centre = build::point(), start = build::point();
  build::circle(centre, start, kLayerOn);
  build::line(centre, start, kLayerOn);
  CKPTLK(centre, result);
  EXPECT_EQ(result, 2);
  CKPTLK_1(centre, result);
  EXPECT_EQ(result, 1);
  CKPTLK_1(p1, result);
  EXPECT_EQ(result, 3);
}

// The extents' point test against G_PTINAC and CKPTLK_1, which it stands for,
// over users in every order it may stop at.
TEST_F(EntityState, PointCountsInExtentsAsItsUsersTell) {
  // Each maker is a lambda without captures, so it converts to a plain function pointer and runs
  // in the loop below, not while the table is built. The drawings pile up in one database, but
  // each case builds its own points.
  struct Case {
    const char* what;
    int32_t (*make)();
    bool counts;
  };
  const Case cases[] = {
      {"no users", [] { return build::point(); }, true},
      {"a present line", [] {
         int32_t p = build::point();
         build::line(p, build::point(), kLayerOn);
         return p;
       }, true},
      {"an absent line", [] {
         int32_t p = build::point();
         build::line(p, build::point(), kLayerOff);
         return p;
       }, false},
      {"absent then present", [] {
         int32_t p = build::point();
         build::line(p, build::point(), kLayerOff);
         build::line(p, build::point(), kLayerOn);
         return p;
       }, true},
      {"present then absent", [] {
         int32_t p = build::point();
         build::line(p, build::point(), kLayerOn);
         build::line(p, build::point(), kLayerOff);
         return p;
       }, true},
      {"the centre of a circle first", [] {
         int32_t p = build::point();
         build::circle(p, build::point(), kLayerOn);
         build::line(p, build::point(), kLayerOn);
         return p;
       }, false},
      {"the start of a circle first", [] {
         int32_t p = build::point();
         build::circle(build::point(), p, kLayerOn);
         return p;
       }, true},
      {"a line, then the centre of a circle", [] {
         // The order of the users decides. With the circle first its centre does not count, even
         // though a present line follows; here an absent line comes before the circle and the
         // point counts.
         int32_t p = build::point();
         build::line(p, build::point(), kLayerOff);
         build::circle(p, build::point(), kLayerOn);
         return p;
       }, true},
      {"a deleted point", [] {
         int32_t p = build::point();
         build::line(p, build::point(), kLayerOn);
         LPTDEL(p);
         return p;
       }, false},
      {"a looping list of absent users", [] {
         int32_t p = build::point();
         build::line(p, build::point(), kLayerOff);
         build::line(p, build::point(), kLayerOff);
         // The terminator's cell holds the first user again and leads back
         // to the head.
         int32_t first = 0, cell = p, value = 0, next = 0;
         LPTBRK(cell, first, next);
         // The loop ends with cell at the terminator, the cell whose value is 0. Once that is
         // overwritten, a walk along the list meets no 0 any more, so both point tests have to
         // notice by themselves that they are back at the start.
         for (LPTBRK(cell, value, next); value != 0; LPTBRK(cell, value, next)) cell = next;
         int32_t head = p;
         LPTPCK(cell, first, head);
         return p;
       }, false},
      {"no point", [] { return 0; }, false},
      {"beyond the points", [] { return XJLIMT.limit[kPoint - 1] + 1; }, false},
  };
  for (const Case& c : cases) {
    int32_t p = c.make(), result = 0;
    EXPECT_EQ(point_counts_in_extents(p), c.counts) << c.what;
    int32_t n = p;
    const bool inactive = G_PTINAC(n);
    // CKPTLK_1 is asked about active points alone, so deleted and out-of-range numbers never reach
    // it. Of its results 1 means the point does not count; 0, no users, counts just as 2 and 3 do.
    if (!inactive) CKPTLK_1(n, result);
    EXPECT_EQ(!inactive && result != 1, c.counts) << c.what;
  }
}

// A walk over the points in turn keeps the user it tested last and does not
// test it again for the next point. Its answers, and the working records it
// leaves behind (the line attribute words, the circle and polyline loaded
// last, read by whatever runs next), must be those of testing every user.
TEST_F(EntityState, AWalkThatSkipsARepeatedUserTestAnswersAndLeavesAsOneWithout) {
  // A third layer, also on, makes the layer words differ between users, so the word left behind
  // tells which user was loaded last.
  constexpr int32_t kOtherShownLayer = 5;
  struct Drawing {
    const char* what;
    void (*make)();
  };
  const Drawing drawings[] = {
      {"lines end to end, one on a layer that is off", [] {
         // Points are walked in the order they are built. Point b meets line a-b straight after a
         // has tested it, which is the repeat the memory can save, and c meets the absent line
         // b-c.
         int32_t a = build::point(), b = build::point(), c = build::point(), d = build::point();
         build::line(a, b, kLayerOn);
         build::line(b, c, kLayerOff);
         build::line(c, d, kOtherShownLayer);
       }},
      {"a polyline's vertices, then lines sharing its last vertex", [] {
         int32_t p[5];
         for (int32_t& v : p) v = build::point();
         // Four points in a row have the polyline as their first user, which gives three repeats
         // one after the other.
         build::curve({p[0], p[1], p[2], p[3]}, 65536, kOtherShownLayer);
         build::line(p[3], p[4], kLayerOff);
         build::line(p[4], p[3], kLayerOn);
       }},
      // The circle's centre between the two ends of a line: the circle is
      // loaded for the centre (its layer word taken), so the line must be
      // tested again for its second end, as the walk without the memory does.
      {"a circle's centre between a line's ends", [] {
         int32_t a = build::point(), centre = build::point(), b = build::point(), start = build::point();
         build::line(a, b, kLayerOn);
         build::circle(centre, start, kOtherShownLayer);
       }},
      {"a circle's start and a line through its centre", [] {
         // Both points meet the same circle first, one after the other, yet it stops the test for
         // the centre and not for the start. An answer remembered for the circle must therefore
         // not be carried over blindly to the next point.
         int32_t centre = build::point(), start = build::point(), far = build::point();
         build::circle(centre, start, kLayerOn);
         build::line(start, far, kOtherShownLayer);
         build::line(centre, far, kLayerOff);
       }},
      {"absent users before present ones", [] {
         // Line b-c is a user of both b and c, but c meets the absent line a-c before it, so the
         // repeat is not an immediate one.
         int32_t a = build::point(), b = build::point(), c = build::point();
         build::line(a, b, kLayerOff);
         build::line(a, c, kLayerOff);
         build::line(b, c, kOtherShownLayer);
         build::curve({a, b, c}, 65536, kLayerOn);
       }},
  };
  struct After {
    std::vector<bool> counts;
    int32_t pen_word, layer_word, circle, curve;
    bool operator==(const After&) const = default;
  };
  auto walk = [](bool remember) {
    // Both walks have to start from the same state, or the second would find the records of the
    // first still loaded. Current numbers of 0 force a load, and a -7 that survives shows that no
    // layer or pen word was taken.
    XJLLAY.pen_word = XJLLAY.layer_word = -7;
    XJCIRC.current = XJCURV.current = 0;
    LastUserTest last;
    After after{};
    for (int32_t p = 1; p <= XJCONT.highest[kPoint - 1]; ++p)
      after.counts.push_back(point_counts_in_extents(p, remember ? &last : nullptr));
    after.pen_word = XJLLAY.pen_word;
    after.layer_word = XJLLAY.layer_word;
    after.circle = XJCIRC.current;
    after.curve = XJCURV.current;
    return after;
  };
  for (const Drawing& d : drawings) {
    // Each drawing gets a database of its own, so the walk from point 1 meets its points and no
    // others. The layer states are set again after the new start.
    end_database();
    start_fresh_database();
    XJLAY0.state_array[kLayerOn - 1] = XJLAY0.state_array[kOtherShownLayer - 1] = 1;
    XJLAY0.state_array[kLayerOff - 1] = 0;
    d.make();
    const After each = walk(false), remembered = walk(true);
    EXPECT_EQ(remembered.counts, each.counts) << d.what;
    EXPECT_EQ(remembered.layer_word, each.layer_word) << d.what;
    EXPECT_EQ(remembered.pen_word, each.pen_word) << d.what;
    EXPECT_EQ(remembered.circle, each.circle) << d.what;
    EXPECT_EQ(remembered.curve, each.curve) << d.what;
  }
}

TEST(PenWords, PenAndThicknessHalves) {
  int32_t word = 0, pen = 4022, thick = 5;
  PENTH_PCK(word, pen, thick);
  // The pen is the upper half of the word and the thickness the lower: 4022 * 65536 + 5 =
  // 263585797.
  EXPECT_EQ(word, 4022 * 65536 + 5);
  int32_t p = 0, t = 0;
  PENTH_UPK(word, p, t);
  EXPECT_EQ(p, 4022);
  EXPECT_EQ(t, 5);
  EXPECT_EQ(NNNPEN(word), 4022);
  EXPECT_EQ(NNNLTH(word), 5);
}

class LineWidths : public FreshDatabase {};

TEST_F(LineWidths, SelectsStyleAndWidthFromTheIndex) {
  struct Case {
    int32_t index, line_ref, style, width, stored;
  };
  // Indices 40 and -3 are out of range and fall back to index 0 with width 1. Index 24 selects
  // style 2, but style 0 while line_ref is 1; 24 is stored in both cases.
  const Case cases[] = {{22, 0, 0, 8, 22}, {40, 0, 0, 1, 0}, {-3, 0, 0, 1, 0},
                        {24, 0, 2, 1, 24}, {24, 1, 0, 1, 24}, {17, 0, 0, 4, 17}};
  for (const Case& c : cases) {
    // The fakes collect calls, so they are emptied for each case; otherwise the count of one style
    // would fail and element 0 would belong to an earlier case.
    graphics_fake = GraphicsFake{};
    view_graphics_fakes = ViewGraphicsFakes{};
    text_fake.line_ref = c.line_ref;
    int32_t w = c.index;
    LINWDS(w);
    ASSERT_EQ(view_graphics_fakes.styles.size(), 1u);
    EXPECT_EQ(view_graphics_fakes.styles[0], c.style) << c.index;
    EXPECT_EQ(graphics_fake.widths[0], c.width) << c.index;
    EXPECT_EQ(text_fake.pen_width_index, c.stored) << c.index;
  }
  graphics_fake = GraphicsFake{};
  view_graphics_fakes.recording = 1;
  int32_t w = 3;
  LINWDS(w);
  ASSERT_EQ(view_graphics_fakes.list_records.size(), 1u);
  EXPECT_EQ(view_graphics_fakes.list_records[0], (std::vector<double>{330, 3, 0, 0}));
}

TEST_F(LineWidths, PenTestSkipsLayersThatAreOffAndReferenceLines) {
  XJLAY0.state_array[1] = 0;  // layer 2 off
  // Pen 7 with thickness index 8. PENCHK returns true for what is to be skipped.
  int32_t word = 7 * 65536 + 8, on = 1, off = 2;
  EXPECT_FALSE(PENCHK(word, on));
  EXPECT_TRUE(PENCHK(word, off));
  text_fake.line_ref = 1;
  EXPECT_TRUE(PENCHK(word, on));  // thickness index 8 while references are drawn
  word = 7 * 65536 + 9;
  EXPECT_FALSE(PENCHK(word, on));

  view_graphics_fakes.recording = 1;
  // This matches neither layer used here, so the first call has to write a record. Three calls
  // leave two records, and layer 2 is recorded although it is off and its line is skipped.
  XJLLAY.list_layer = -99999;
  PENCHK(word, on);
  PENCHK(word, on);  // the same layer is recorded once
  PENCHK(word, off);
  ASSERT_EQ(view_graphics_fakes.list_records.size(), 2u);
  EXPECT_EQ(view_graphics_fakes.list_records[0], (std::vector<double>{360, 1, 0, 0}));
  EXPECT_EQ(view_graphics_fakes.list_records[1], (std::vector<double>{360, 2, 0, 0}));
  EXPECT_EQ(XJLLAY.list_layer, 2);
}

TEST(NameWords, WordsTextsAndRotation) {
  FixedText<8> name("AB");
  FixedText<5> field;
  FixedText<2> src("AB");
  int32_t five = 5, two = 2;
  PUTSTR(field, five, src, two);
  EXPECT_EQ(field.view(), "AB   ");
  FixedText<3> small("xyz");
  PUTSTR(small, five, src, two);  // the field is no wider than its buffer
  EXPECT_EQ(small.view(), "AB ");

  FixedText<8> layer("LAYER-1 ");
  int32_t words[2] = {0, 0}, n = 2;
  CHAINT(n, words, layer);
  // The first character goes into the lowest byte: "LAYE" becomes 0x4559414C. Eight characters
  // thus fill two words.
  EXPECT_EQ(words[0], 'L' | ('A' << 8) | ('Y' << 16) | ('E' << 24));
  FixedText<8> back;
  INTCHA(n, words, back);
  EXPECT_EQ(back.view(), "LAYER-1 ");
  int32_t three = 3;
  INTCHA(three, words, name);  // a third word does not fit: left out
  EXPECT_EQ(name.view(), "LAYER-1 ");

  double x = 1, y = 0, a = 1, b = 0;
  // Here a acts as the sine and b as the cosine, and x and y are replaced in place. With a = 1, b
  // = 0 the point (1, 0) makes a quarter turn to (0, 1); with a = 0, b = -1 the point (2, 3) makes
  // a half turn to (-2, -3).
  UTRAN(x, y, a, b);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  x = 2, y = 3, a = 0, b = -1;
  UTRAN(x, y, a, b);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, -3);
}

TEST(StringWorkArea, ClearsToBlanks) {
  // Text goes in first, so the empty trimmed view has to come from the clearing.
  XJTMPC.stx.assign("some text");
  CLR_STX256();
  EXPECT_EQ(XJTMPC.stx.ref().trimmed().size(), 0u);
}
