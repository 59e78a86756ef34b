// Settings > Scale: asked, and the picture rebuilt only when the scale changed.
#include <gtest/gtest.h>

#include "views/testing/view_fixture.h"
#include "views/view_commands.h"

namespace {

// Takes a copy of the window after scribble(), so that a test can tell a picture left alone from
// one drawn again.
class ScaleCommand : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    scribble();
    before_ = graphics_device.front.copy();
  }
  bool picture_kept() const { return graphics_device.front == before_; }
  QImage before_;
};

TEST_F(ScaleCommand, CancelOrTheSameValueRedrawsNothing) {
  struct Case {
    int32_t cancel;
    double typed;
  };
  // The first row cancels although 5.0 would change the scale; the second accepts 1.0, the scale
  // already set, so XJ10X returns at its comparison.
  const Case cases[] = {{1, 5.0}, {0, 1.0}};
  for (const Case& c : cases) {
    views_documents_fake.value_cancel = c.cancel;
    views_documents_fake.value_typed = c.typed;
    XJ10X();
    EXPECT_EQ(views_documents_fake.value_prompt, 1126) << "Set Display Scale was asked";
    EXPECT_EQ(XJDSCL.SC, 1.0);
    EXPECT_EQ(XJDSCL.B, 1.0);
    EXPECT_TRUE(picture_kept()) << c.cancel << " " << c.typed;
  }
}

TEST_F(ScaleCommand, ANewScaleRebuildsThePictureAtIt) {
  views_documents_fake.value_cancel = 0;
  views_documents_fake.value_typed = 2.5;
  XJ10X();
  // XJ10X asks with k = 1, the case in which XJSSC sets B along with SC; with k = 0 B would stay.
  EXPECT_EQ(XJDSCL.SC, 2.5);
  EXPECT_EQ(XJDSCL.B, 2.5);
  EXPECT_EQ(XJCONT.coord_limit, 2.5 * static_cast<double>(9.9e13f));
  EXPECT_FALSE(picture_kept()) << "the page was started again and redrawn";
  EXPECT_EQ(at(kWidth / 2, kHeight / 2), white()) << "an empty drawing leaves a blank page";
}

}  // namespace
