// Character strokes reach the device as one polyline per character.
#include <gtest/gtest.h>

#include "graphics/testing/kernel_fixture.h"
#include "text/character_strokes.h"
#include "text/fakes/text_services_fakes.h"
#include "text/testing/font_fixture.h"

namespace {

// The kernel over the fixture's 64 x 48 view at one pixel per world unit.
class CharacterStrokesOnTheDevice : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    fake_text_services() = FakeTextServices{};
    set_test_text_state();
  }
};

TEST_F(CharacterStrokesOnTheDevice, EachCharacterIsFlushedWhenItIsDrawn) {
  // Inside a viewport clip draws go through the device's polyline buffer. A
  // stroke that ends where the next character starts: the final pen move
  // stays on the polyline's last point, so only the flush draws it.
  viewport_clip_flag() = 1;
  TestFont font(3);
  font.glyph('_', 2200, 0, 0, {{16777216 + 100, 0}, {100, 1000}, {2000, 1000}, {2000, 0}});
  int32_t k = '_' - 31, transform = 1;
  double x = 10.0, y = 10.0, z = 0.0;
  SYMDR1(k, x, y, z, transform);
  EXPECT_DOUBLE_EQ(x, 30.0);
  EXPECT_EQ(at(11, 15), 0xff0000u);
  EXPECT_EQ(at(20, 20), 0xff0000u);
  EXPECT_EQ(at(30, 12), 0xff0000u) << "the last stroke is on the picture";
  EXPECT_EQ(at(20, 15), white());
  viewport_clip_flag() = 0;
}

}  // namespace
