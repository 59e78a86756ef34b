#pragma once
// Test fixture of the pickers: the locate fixture's 64 x 48 view at one
// pixel per drawing unit over an empty drawing, pick tolerance T = 1, and
// helpers that build lines, circles, curves, surfaces and symbols at view
// positions.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/testing/locate_fixture.h"
#include "inquiry/entity_pick.h"
#include "inquiry/fakes/pick_fakes.h"
#include "runtime/testing/trace_capture.h"
#include "views/view_state.h"

inline constexpr int32_t kAccept = 1, kReject = 2, kEnd = 4, kOtherEnd = 5;

class PickTest : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    start_empty_database();
    reset_text_store();
    XJTOLE = XjToleBlock{};
    fake_pick_world() = FakePickWorld{};
    fake_input_world().pick_abort = 0;
    trace_ = std::make_unique<ScopedTraceCapture>();
  }
  void TearDown() override {
    trace_.reset();
    fake_input_world().pick_abort = 0;
    XJTOLE = XjToleBlock{};
    free_text_store();
    end_empty_database();
    LocateTest::TearDown();
  }

  static int32_t line_at(double x1, double y1, double x2, double y2) {
    return build::line(build::point(x1, y1), build::point(x2, y2));
  }
  // A full circle about (x, y).
  static int32_t circle_at(double x, double y, double r) {
    return test_circle(test_point(x, y), test_point(x + r, y));
  }
  // A polyline (type 6) through the points (x, y pairs), its extents those
  // of the points.
  static int32_t curve_through(std::initializer_list<double> xy) {
    int32_t n = build::curve({});
    GSTCUR(n);
    XJCURV.rec.word(curve_word::kType) = 6;
    PSTCUR(n);
    double ext[6] = {-1e30, 1e30, -1e30, 1e30, 0.0, 0.0};
    const double* v = xy.begin();
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      const int32_t p = build::point(v[i], v[i + 1]);
      build::append(NSHIFT.curve_base + n, p);
      build::use(p, kCurveIdBase + n);
      ext[0] = std::max(ext[0], v[i]), ext[1] = std::min(ext[1], v[i]);
      ext[2] = std::max(ext[2], v[i + 1]), ext[3] = std::min(ext[3], v[i + 1]);
    }
    set_extents(kCurve, n, ext);
    return n;
  }
  // A block reference whose extents are the box.
  static int32_t reference_box(double x1, double y1, double x2, double y2, int32_t code = kCodeInsert) {
    int32_t n = build::symbol(code, "nofile");
    GSTSTR(n);
    XJTEXT.rec.set_dbl(symbol_word::kInsertion, x1);
    XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, y1);
    PSTSTR(n);
    const double ext[6] = {x2, x1, y2, y1, 0.0, 0.0};
    set_extents(kSymbol, n, ext);
    return n;
  }
  // A surface over the corners (x, y pairs), its extents those of the corners.
  static int32_t surface(std::initializer_list<double> xy) {
    std::vector<int32_t> words;
    double ext[6] = {-1e30, 1e30, -1e30, 1e30, 0.0, 0.0};
    const double* v = xy.begin();
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      words.push_back(build::point(v[i], v[i + 1]));
      ext[0] = std::max(ext[0], v[i]), ext[1] = std::min(ext[1], v[i]);
      ext[2] = std::max(ext[2], v[i + 1]), ext[3] = std::min(ext[3], v[i + 1]);
    }
    int32_t n = build::plane_over(words);
    GSTPLA(n);
    for (int32_t i = 0; i < 6; ++i) XJPLAN.rec.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
    PSTPLA(n);
    return n;
  }
  static void set_extents(int32_t kind, int32_t n, const double* ext) {
    int32_t m = n;
    if (kind == kCurve) {
      GSTCUR(m);
      for (int32_t i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, ext[i]);
      PSTCUR(m);
    } else {
      GSTSTR(m);
      for (int32_t i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, ext[i]);
      PSTSTR(m);
    }
  }

  // The generic pick of one located position.
  struct Picked {
    int32_t key = 0, kind = -1, entity = -1;
    double x = 0, y = 0, z = 0;
  };
  static Picked senti1(int32_t symflag = 0) {
    Picked p;
    SENTI1(p.key, symflag, p.kind, p.entity, p.x, p.y, p.z);
    return p;
  }
  // How often the text was shown on the message or error line since the
  // last look.
  int32_t shown(const std::string& text) {
    log_ += trace_->take();
    int32_t n = 0;
    for (size_t at = log_.find(text); at != std::string::npos; at = log_.find(text, at + 1)) ++n;
    return n;
  }
  void forget_shown() {
    trace_->take();
    log_.clear();
  }
  static constexpr const char* kFlashPrompt = "Left Button to accept. Middle Button or SHIFT Left Button to reject";

  std::unique_ptr<ScopedTraceCapture> trace_;
  std::string log_;
};
