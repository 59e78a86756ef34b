#pragma once
// Window classes: a factory of widgets keyed by class name ("VT", "vwwindow",
// "DialogBoxClass", ...), registered at start-up and unregistered at exit,
// and the program's own window widget, which keeps a drawing surface (an
// image of its size) and records what happens to it as frame events.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

using WindowFactory = QWidget* (*)(QWidget* parent);

// Registers the program's classes in order and loads the cursors; reads key
// "canvas" of [system colours] of the user ini ("white", any case, gives the
// frame class a white background and clears the black-canvas flag). Returns
// 1, or 0 after the box "RegisterClass() failed:  Cannot register window
// class." when the drawing view's class cannot be registered.
int32_t register_window_classes();
void unregister_window_classes();

// Adds or replaces one class; false when the factory is null.
bool register_window_class(const std::string& name, WindowFactory factory, const QColor& background);
bool window_class_registered(const std::string& name);
// A new widget of the class (null for an unknown class), its background set.
QWidget* create_class_window(const std::string& name, QWidget* parent);

// The black-canvas flag (1: the view background is black).
int32_t is_black_canvas();
void set_black_canvas(int32_t flag);

// How a window widget reports its input.
enum class WindowProcedure {
  kFrame,    // buttons -6/-5/-4, moves -7, close -15, characters -17
  kToolkit,  // a left click is -10
};

// The widget of the program's own classes: paints its drawing surface, which
// follows the widget's size (new parts in the background colour).
class ProgramWindow : public QWidget {
 public:
  ProgramWindow(QWidget* parent, WindowProcedure procedure, const QColor& background);
  QImage* surface() { return &surface_; }
  // Grows the surface to the widget's size (new parts in the background).
  void fit_surface();
  const QColor& background() const { return background_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  WindowProcedure procedure_;
  QColor background_;
  QImage surface_;
};
