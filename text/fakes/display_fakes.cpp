/*
 * Answers the display services from the fields of fake_text_services(), which a test sets before
 * the code under test calls in. The entity flags and the point buffer are globals handed out by
 * reference; nothing here resets them, so a value written stays for later callers. PTIN reads the
 * points that callers left in that buffer.
 */
#include <algorithm>

#include "text/fakes/text_services_fakes.h"

namespace {
int32_t g_entity_inside = 0, g_entity_inside_default = 0;
}  // namespace

int32_t& entity_inside_flag() { return g_entity_inside; }
int32_t& entity_inside_saved() { return g_entity_inside_default; }

int32_t explode_running() { return fake_text_services().explode; }
double reference_scale() { return fake_text_services().reference_scale; }
int32_t IUSE_TTF(int32_t&, double&) { return fake_text_services().use_ttf; }
int32_t IACTUAL_IFONT(int32_t& font, double&) {
  return fake_text_services().actual_font != 0 ? fake_text_services().actual_font : font;
}
int32_t IS_HARD_TTF_FONT() { return fake_text_services().hard_ttf; }
int32_t IGET_TTFWID(int32_t&, TextRef, int32_t&, double& width, double&) {
  width = fake_text_services().ttf_width;
  return 1;
}

void INTSC0(int32_t&, const double*, double&, double&, double&, double&, double* hits, int32_t& capacity,
            int32_t& nhits) {
  FakeTextServices& f = fake_text_services();
  f.capacities.push_back(capacity);
  nhits = 0;
  if (f.crossings.empty()) return;
  const std::vector<double> next = f.crossings.front();
  f.crossings.erase(f.crossings.begin());
  // Only whole pairs that fit are given: 6 numbers with capacity 2 yield nhits 2 and 4 numbers
  // copied. The third pair is lost, since its list has already left the queue.
  nhits = std::min(static_cast<int32_t>(next.size() / 2), capacity);
  std::copy(next.begin(), next.begin() + 2 * nhits, hits);
}

namespace {
double g_points[3 * kSharedPointEntries];
}

double* shared_point_buffer() { return g_points; }

// Inside the box of the first n buffer points (closed polygons of the tests
// are rectangles).
int32_t PTIN(int32_t& n, double& x, double& y, int32_t& crossings) {
  // Starting inverted makes n = 0 answer 0; the strict comparisons below put a point on an edge
  // outside.
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (int32_t i = 0; i < n; ++i) {
    x0 = std::min(x0, g_points[3 * i]);
    x1 = std::max(x1, g_points[3 * i]);
    y0 = std::min(y0, g_points[3 * i + 1]);
    y1 = std::max(y1, g_points[3 * i + 1]);
  }
  const int32_t inside = x > x0 && x < x1 && y > y0 && y < y1 ? 1 : 0;
  crossings = inside;
  return inside;
}
