#pragma once
// Test helper: makes sure a QApplication exists (tests run headless with
// QT_QPA_PLATFORM=offscreen), and answers the next modal dialog or box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "runtime/testing/temp_dir.h"

// Deletes the application when the tests end, before the exit handlers run
// (Qt's own globals may be gone by then).
class QtAppEnvironment : public testing::Environment {
 public:
  explicit QtAppEnvironment(QApplication* app) : app_(app) {}
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_;
};

inline QApplication& ensure_qt_app() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  // Qt keeps its own settings (the file dialogs' history in QtProject.conf)
  // in the configuration folder: the tests' go to a folder of their own.
  static TempDir qt_config;
  ::setenv("XDG_CONFIG_HOME", qt_config.path().c_str(), 1);
  static int argc = 1;
  static char name[] = "vistrane-tests";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  testing::AddGlobalTestEnvironment(new QtAppEnvironment(app));
  return *app;
}

// Calls act with the modal widget once one is shown (polling the event loop).
inline void when_modal_shown(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start(10);
}
