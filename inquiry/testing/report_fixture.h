#pragma once
// Test fixture of the entity reports: the pickers' fixture with the units
// preference set per test (decimal, two places unless changed), no local
// origin, an empty vertex list and fresh report fakes; the lines of the
// report window (also as printed, trailing blanks kept), whether it offered
// Export Vertices, and the view's pixels while the window was up.
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "documents/preferences.h"
#include "graphics/device.h"
#include "import/header_section.h"
#include "inquiry/fakes/report_fakes.h"
#include "inquiry/measure_links.h"
#include "inquiry/testing/pick_fixture.h"
#include "inquiry/vertex_list.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/fakes/app_fakes_messages.h"

class ReportTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    kept_prefs_ = viewer_prefs;
    units(1, 2);
    XJAXE0 = XjAxe0Block{};
    XJTMP.count = 0;
    MEASURE_COM = MeasureComBlock{};
    inquiry_report_fakes().reset();
    reset_fake_dialogs();
    before_ = graphics_device.front.copy();
    g_fake_dialogs.while_text_list = [this] { while_window(); };
  }
  void TearDown() override {
    reset_fake_dialogs();
    inquiry_report_fakes().reset();
    MEASURE_COM = MeasureComBlock{};
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    XJAXE0 = XjAxe0Block{};
    XJTMP.count = 0;
    viewer_prefs = kept_prefs_;
    PickTest::TearDown();
  }
  static void units(int32_t type, int32_t precision) {
    viewer_prefs.units_type = type;
    viewer_prefs.units_precision = precision;
    viewer_prefs.arch_coords = 0;
  }
  // The report window's lines (they stay until the next report begins).
  static std::vector<std::string> lines() { return g_fake_dialogs.text_lines; }
  static bool has_line(const std::string& line) {
    const std::vector<std::string>& l = g_fake_dialogs.text_lines;
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  // Whether a line begins with the text.
  static bool has_line_starting(const std::string& start) {
    for (const std::string& l : g_fake_dialogs.text_lines)
      if (l.rfind(start, 0) == 0) return true;
    return false;
  }
  // The window offered Export Vertices (list mode 2).
  static bool export_offered() {
    for (const std::string& call : g_fake_dialogs.calls)
      if (call.rfind("text list", 0) == 0 && call.back() == '2') return true;
    return false;
  }
  static int32_t windows() {
    int32_t n = 0;
    for (const std::string& call : g_fake_dialogs.calls) n += call.rfind("text list", 0) == 0 ? 1 : 0;
    return n;
  }
  // A message shown in a message window.
  static bool said(const std::string& text) {
    for (const std::string& call : g_fake_dialogs.calls)
      if (call.find(text) != std::string::npos) return true;
    return false;
  }
  // A value right-aligned in 16 columns.
  static std::string f(const std::string& v) { return std::string(16 - v.size(), ' ') + v; }
  // Pixels changed near drawing position (x, y) while the window was up.
  int32_t marked_near(double x, double y) const {
    if (during_.isNull()) return 0;
    const int32_t cx = static_cast<int32_t>(std::lround(x)), cy = client_y(static_cast<int32_t>(std::lround(y)));
    int32_t n = 0;
    for (int32_t py = cy - 4; py <= cy + 4; ++py)
      for (int32_t px = cx - 4; px <= cx + 4; ++px)
        if (before_.valid(px, py) && before_.pixel(px, py) != during_.pixel(px, py)) ++n;
    return n;
  }
  // What the window shows, taken while it is up: the view's pixels and the
  // collected lines as printed (with the blanks a line keeps).
  void while_window() {
    during_ = graphics_device.front.copy();
    raw_lines_.clear();
    for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
      const std::string_view all = XJMENU.line(k).view();
      raw_lines_.emplace_back(all.substr(0, std::min(all.find('\0'), all.size())));
    }
  }
  // The view looks as it did before the report.
  bool view_as_before() const { return graphics_device.front == before_; }
  static std::vector<std::vector<double>> vertex_list() {
    std::vector<std::vector<double>> v;
    for (int32_t i = 0; i < XJTMP.count; ++i) v.push_back({XJTMP.xyz[i][0], XJTMP.xyz[i][1], XJTMP.xyz[i][2]});
    return v;
  }

  ViewerPrefs kept_prefs_;
  QImage before_, during_;
  std::vector<std::string> raw_lines_;
};
