#pragma once
// Test helper: the line pipeline over the kernel fixture (a 64 x 48 view at
// one pixel per drawing unit, drawing red), the line-type table as a
// clear leaves it, and the draws of the pattern driver recorded as the
// segments that an export writes.
#include <QImage>
#include <algorithm>
#include <array>
#include <vector>

#include "geometry/view_matrices.h"

#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/fakes/print_fakes.h"
#include "text/dash_state.h"
#include "text/fakes/text_services_fakes.h"
#include "text/font_loader.h"
#include "text/font_store.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/line_types.h"
#include "text/pattern_driver.h"
#include "text/stroke_text.h"
#include "text/testing/line_fixture.h"
#include "text/testing/stroke_text_calls.h"
#include "text/text_state.h"
#include "text/upcalls.h"

struct Segment {
  double x1, y1, x2, y2;
  double length() const { return std::hypot(x2 - x1, y2 - y1); }
};

class PipelineTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    inside_window_flag() = 0;
    entity_inside_flag() = entity_inside_saved() = 0;
    out_of_limit_flag() = 0;
    drag_capture() = DragCapture{};
    fake_text_services() = FakeTextServices{};
    g_print_running = 0;
    XJFCIR = XjFcirBlock{};
    text_switches = TextDrawSwitches{};
    stroke_text_calls().clear();
    text_draw_observer = record_stroke_text_call;
    // No stroke font in memory, as at the start: a case that loaded one
    // would otherwise have its glyphs drawn for the next case's texts.
    forget_loaded_font();
    clear_font_store();
    start_line_types();
    XJCONT.coord_limit = 9.9e13;
    XJCML.pen = 1;
    colour(1);  // red
  }
  void TearDown() override {
    text_draw_observer = nullptr;
    g_print_running = 0;  // a case that printed leaves no print run to the next suite
    end_line_types();
    KernelTest::TearDown();
  }

  // Selects the target under a varied picture (so that a complement pen shows
  // every pixel), in the view (plan rotation, view mode 1 a 3-D view) given.
  static void prepare_target(int32_t target, double rotation, int32_t view_mode) {
    SELVP(target);
    QImage& img = *graphics_device.output_dc->image();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 7 & 255, y * 13 & 255, (x ^ y) & 255));
    rotate(rotation);
    XJM11.view_mode = view_mode;
    const double m[16] = {0.9, -0.3, 0.1, 2.5, 0.2, 1.1, 0.4, -1.5, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(m, m + 16, XJM11.view_matrix);
  }
  // Back to drawing, the normal pen and the unrotated plan view after a case.
  static void leave_target() {
    graphics_device.no_draw = 0;
    g_print_running = 0;
    int32_t normal = 0;
    LINMOD(normal);
    XJM11.view_mode = 0;
    rotate(0.0);
  }
  static int32_t differing_pixels(const QImage& a, const QImage& b) {
    int32_t n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }

  static void set_ltype(int32_t t) { XJCML.ltype = t; }
  static void line(double x1, double y1, double x2, double y2, double z1 = 0.0, double z2 = 0.0) {
    LINTDR(x1, y1, z1, x2, y2, z2);
  }
  static bool red(int32_t x, int32_t y) { return at(x, y) == 0xff0000u; }
  static int32_t red_in_row(int32_t y) {
    int32_t n = 0;
    for (int32_t x = 0; x < 64; ++x) n += red(x, y) ? 1 : 0;
    return n;
  }

  // The draws of fn, as the segments the kernel hands to the writer.
  template <class Fn>
  static std::vector<Segment> draws(Fn fn) {
    fake_device_world().dxf_lines.clear();
    fake_device_world().dxf_writer = 1;
    no_clipping_flag() = 1;
    fn();
    fake_device_world().dxf_writer = 0;
    no_clipping_flag() = 0;
    std::vector<Segment> out;
    for (const std::array<double, 6>& l : fake_device_world().dxf_lines) out.push_back({l[0], l[1], l[3], l[4]});
    return out;
  }
  // A polyline through the points in view coordinates, dashed.
  static std::vector<Segment> polyline(std::initializer_list<std::array<double, 2>> points) {
    return draws([&] {
      bool first = true;
      for (std::array<double, 2> p : points) {
        if (first)
          LINSTA(p[0], p[1]);
        else
          DRAWLN(p[0], p[1]);
        first = false;
      }
    });
  }
};
