#pragma once
// Test helper: a base for tests that drive the program's dialogs headless,
// addressing their controls by control id.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <cstdint>
#include <functional>

#include "resources/dialogs.h"
#include "runtime/testing/qt_app.h"

class DialogTest : public testing::Test {
 protected:
  // The control ID of dialog d as a T, or null (a test failure) when it has
  // none of that kind.
  template <typename T>
  static T* get(QDialog* d, int32_t id) {
    auto* c = qobject_cast<T*>(dialog_item(d, id));
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  static void click(QDialog* d, int32_t id) {
    if (auto* b = get<QAbstractButton>(d, id)) b->click();
  }
  // Picks entry INDEX of a combo box as the user does.
  static void choose(QDialog* d, int32_t id, int index) {
    if (auto* c = get<QComboBox>(d, id)) {
      c->setCurrentIndex(index);
      emit c->activated(index);
    }
  }
  // Runs a modal dialog and returns what it returns; act gets it once it is
  // shown and must end it.
  static int32_t run(const std::function<int32_t()>& dialog, const std::function<void(QDialog*)>& act) {
    when_modal_shown([act](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      act(d);
    });
    return dialog();
  }
};
