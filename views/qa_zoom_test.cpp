// The start-up zoom to a QA symbol: the symbol found by its number text, the
// square about its middle or about the point it refers to, and the extents
// when no symbol shows the number.
#include "views/qa_zoom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "database/layer_states.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "runtime/string_slots.h"
#include "views/fakes/markup_fakes.h"
#include "views/testing/view_fixture.h"
#include "views/zoom_switches.h"

namespace {

class QaZoom : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    reset_text_store();
    views_markup_fake = ViewsMarkupFake{};
    qa_symbol_not_found = 0;
  }
  void TearDown() override {
    free_text_store();
    ViewTest::TearDown();
  }
  // A QA symbol of the size at (x, y) turned by the angle (degrees), whose
  // number text (an entity of its own) reads number.
  static int32_t qa_symbol(const std::string& number, double size, double x, double y, double angle,
                           const std::string& first_point = "", int32_t layer = 1) {
    const int32_t n = build::placed_symbol("QASYM8|", {.code = kCodeInsert, .layer = layer, .height = size,
                                                       .width = size, .x = x, .y = y});
    int32_t m = n;
    GSTSTR(m);
    XJTEXT.rec.set_dbl(symbol_word::kAngles, angle);
    PSTSTR(m);
    const int32_t text = build::placed_symbol(number, {.x = x, .y = y});
    views_markup_fake.symbols[n] = {text, number, first_point};
    return n;
  }
  static void ask(const std::string& number) { put_cstring(1, number.c_str()); }
  static void params(double& x, double& y, double& size) {
    x = y = -1.0;
    GET_ZOOM_TO_QS_PARAMS(x, y, size);
  }
  static std::array<double, 4> view() {
    std::array<double, 4> w{};
    int32_t mode = 0;
    OPWIN(w[0], w[1], w[2], w[3], mode);
    return w;
  }
};

TEST_F(QaZoom, ASymbolWithoutItsPointIsShownAboutItsMiddle) {
  qa_symbol("11", 1.0, 0.0, 0.0, 0.0);
  qa_symbol("12", 2.5, 100.0, 20.0, 90.0);
  ask("12");
  double x = 0, y = 0, size = 0;
  params(x, y, size);
  EXPECT_DOUBLE_EQ(size, 25.0);
  EXPECT_NEAR(x, 100.0, 1e-12) << "a cosine below 0.0001 counts as 0";
  EXPECT_NEAR(y, 20.0 + 2.5 * double(1.106f), 1e-12);
  EXPECT_NEAR(std::hypot(x - 100.0, y - 20.0), 2.765, 1e-6);

  qa_symbol_not_found = 1;  // left from an earlier start-up
  ZOOM_TO_QS_SYM();
  EXPECT_EQ(qa_symbol_not_found, 0);
  const auto w = view();
  EXPECT_NEAR((w[0] + w[2]) / 2.0, x, 25.0 / kHeight);
  EXPECT_NEAR((w[1] + w[3]) / 2.0, y, 25.0 / kHeight);
  EXPECT_NEAR(w[3] - w[1], 25.0, 0.3) << "the square's side fits the view's height";

  // A drawing read with an offset: the symbol's coordinates are the drawing's
  // own, so the view still centres on it.
  XJOFF.x = 1000.0;
  XJOFF.y = -500.0;
  ZOOM_TO_QS_SYM();
  const auto moved = view();
  XJOFF = XjOffBlock{};
  EXPECT_NEAR((moved[0] + moved[2]) / 2.0, x, 25.0 / kHeight);
  EXPECT_NEAR((moved[1] + moved[3]) / 2.0, y, 25.0 / kHeight);
}

TEST_F(QaZoom, TheReferredPointIsTheCentreAndTheSquareTakesInTheSymbol) {
  // The point (100, 50) lies 40 from the symbol: 2 x (40 + 1.25) = 82.5.
  qa_symbol("12", 2.5, 140.0, 50.0, 0.0, "100,50");
  ask("12");
  double x = 0, y = 0, size = 0;
  params(x, y, size);
  EXPECT_DOUBLE_EQ(x, 100.0);
  EXPECT_DOUBLE_EQ(y, 50.0);
  EXPECT_DOUBLE_EQ(size, 82.5);
  // A near point leaves the square at the symbol size times the factor.
  views_markup_fake.symbols.begin()->second.first_point = " 139.5, 50";
  params(x, y, size);
  EXPECT_DOUBLE_EQ(x, 139.5);
  EXPECT_DOUBLE_EQ(size, 25.0);
  // A point that does not read as two numbers counts as none.
  views_markup_fake.symbols.begin()->second.first_point = "100;50";
  params(x, y, size);
  EXPECT_NEAR(x, 140.0 + 2.765, 1e-6);
  EXPECT_DOUBLE_EQ(size, 25.0);
}

TEST_F(QaZoom, AnUnknownNumberFitsTheExtentsAndSetsTheNotFoundFlag) {
  qa_symbol("012", 2.5, 100.0, 20.0, 0.0);
  build::point(-500.0, -500.0);
  build::point(500.0, 500.0);
  XJCONT.extents[0] = 500.0, XJCONT.extents[1] = -500.0, XJCONT.extents[2] = 500.0, XJCONT.extents[3] = -500.0;
  ask("12");
  double x = 0, y = 0, size = 7;
  params(x, y, size);
  EXPECT_EQ(size, 0.0) << "012 is not 12";
  EXPECT_EQ(x, -1.0) << "the centre is left alone";
  ZOOM_TO_QS_SYM();
  EXPECT_EQ(qa_symbol_not_found, 1);
  const auto w = view();
  EXPECT_GT(w[2] - w[0], 1000.0) << "the extents are shown";
}

TEST_F(QaZoom, ASymbolOnALayerThatIsOffOrInactiveIsNotFound) {
  const int32_t hidden = qa_symbol("12", 2.5, 100.0, 20.0, 0.0);
  ask("12");
  int32_t layer = 1, off = 0, on = 1;
  IDX_ACTIVATE_LAY(layer, off);
  double x = 0, y = 0, size = 0;
  params(x, y, size);
  EXPECT_EQ(size, 0.0);
  IDX_ACTIVATE_LAY(layer, on);
  params(x, y, size);
  EXPECT_EQ(size, 25.0);
  int32_t n = hidden;
  GSTSTR(n);
  XJTEXT.rec.word(symbol_word::kCode) = -kCodeInsert;
  PSTSTR(n);
  params(x, y, size);
  EXPECT_EQ(size, 0.0);
  // No QA symbol in the drawing at all.
  views_markup_fake.symbols.clear();
  params(x, y, size);
  EXPECT_EQ(size, 0.0);
}

}  // namespace
