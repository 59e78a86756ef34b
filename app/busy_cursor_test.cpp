#include "app/busy_cursor.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "runtime/testing/qt_app.h"
#include "runtime/upcalls.h"

namespace {

// The busy cursor is the application's override cursor: on for a nonzero low
// byte of the flag, off again for zero, and every call hands back the flag it
// replaced so that a nested bracket can put the outer state back.
TEST(BusyCursorTest, FlagSwitchesTheOverrideCursorAndReturnsThePreviousFlag) {
  ensure_qt_app();
  EXPECT_EQ(set_busy_cursor(0), 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  EXPECT_EQ(set_busy_cursor(1), 0);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(busy_cursor_on(), 1);

  // Only the low byte counts: 256 is "off".
  EXPECT_EQ(set_busy_cursor(256), 1);
  EXPECT_EQ(busy_cursor_on(), 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // A nested bracket restores what it found.
  set_busy_cursor(1);
  const int32_t outer = set_busy_cursor(1);
  set_busy_cursor(outer);
  EXPECT_EQ(busy_cursor_on(), 1);
  EXPECT_EQ(set_busy_cursor(0), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
