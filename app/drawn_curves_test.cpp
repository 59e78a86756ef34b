// Splines drawn by the program lie on their true shape at every size: a
// drawing of splines of degree 2 and 3, with uniform and uneven knots, a
// rational one (a circle) and a closed periodic one, saved as a picture with
// the splines 20, 200 and 2,000 pixels across. Every pixel of a spline's
// colour lies within 1.5 pixels of the curves computed here by de Boor's
// algorithm from the file's own numbers (and, for a pen more than a pixel
// wide, within its extra width more: a pen w pixels wide reaches up to w - 1
// pixels further on one side), and every part of each curve has a drawn
// pixel within 1.5 pixels. A red frame round the drawing gives the picture's
// scale and place, and the pen's width. Hatches with pattern lines of their
// own are held the same way against the dashes ezdxf's hatching computes
// from the file, and a drawing whose picture hangs on its draw order shows
// what the file draws last on top.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <utility>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/program_process.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

constexpr double kFrameWidth = 160, kFrameHeight = 120;

struct Xy {
  double x, y;
};

struct SplineCase {
  const char* what;
  int32_t degree;
  std::vector<double> knots;
  std::vector<Xy> control;  // within the unit square, placed and scaled by the drawing
  std::vector<double> weights;
  int32_t flags;  // 1 closed, 2 periodic
  Xy centre;      // where it sits when small
};

std::vector<SplineCase> cases() {
  const double r = std::sqrt(0.5);
  std::vector<Xy> ring = {{0.5, 0}, {1, 0.3}, {0.8, 1}, {0.2, 0.9}, {0, 0.2}};
  ring.insert(ring.end(), ring.begin(), ring.begin() + 3);
  return {
      {"degree 2, uniform knots", 2, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {0.2, 1}, {0.5, 0.1}, {0.8, 1}, {1, 0.3}}, {}, 0,
       {40, 30}},
      {"degree 3, uneven knots",
       3,
       {0, 0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1, 1},
       {{0, 0.5}, {0.1, 1}, {0.3, 0}, {0.5, 1}, {0.7, 0}, {0.9, 1}, {1, 0.5}},
       {},
       0,
       {120, 30}},
      {"rational circle",
       2,
       {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
       {{1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}, {0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}},
       {1, r, 1, r, 1, r, 1, r, 1},
       0,
       {40, 90}},
      {"closed periodic cubic", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, ring, {}, 3, {120, 90}},
  };
}

// The case's control points in the drawing: the unit square scaled by size
// about the centre.
std::vector<Xy> placed(const SplineCase& c, double size, Xy centre) {
  std::vector<Xy> out;
  for (Xy p : c.control) out.push_back({centre.x + size * (p.x - 0.5), centre.y + size * (p.y - 0.5)});
  return out;
}

// The point at u by de Boor's algorithm in homogeneous coordinates.
Xy de_boor(const SplineCase& c, const std::vector<Xy>& control, double u) {
  const int32_t p = c.degree, n = int32_t(control.size());
  int32_t span = p;
  while (span + 1 < n && u >= c.knots[size_t(span) + 1]) ++span;
  struct H {
    double x, y, w;
  };
  std::vector<H> d;
  for (int32_t j = 0; j <= p; ++j) {
    const size_t i = size_t(span - p + j);
    const double w = c.weights.empty() ? 1.0 : c.weights[i];
    d.push_back({w * control[i].x, w * control[i].y, w});
  }
  for (int32_t r = 1; r <= p; ++r)
    for (int32_t j = p; j >= r; --j) {
      const double lo = c.knots[size_t(span - p + j)], hi = c.knots[size_t(span + 1 + j - r)];
      const double a = (u - lo) / (hi - lo);
      H& e = d[size_t(j)];
      const H& f = d[size_t(j) - 1];
      e = {(1 - a) * f.x + a * e.x, (1 - a) * f.y + a * e.y, (1 - a) * f.w + a * e.w};
    }
  return {d[size_t(p)].x / d[size_t(p)].w, d[size_t(p)].y / d[size_t(p)].w};
}

std::string spline_entity(const SplineCase& c, const std::vector<Xy>& control) {
  std::ostringstream out;
  out.precision(17);
  const int32_t flags = 8 | c.flags | (c.weights.empty() ? 0 : 4);
  out << "0\nSPLINE\n8\n0\n62\n5\n210\n0\n220\n0\n230\n1\n70\n" << flags << "\n71\n" << c.degree << "\n72\n"
      << c.knots.size() << "\n73\n" << control.size() << "\n74\n0\n";
  for (double k : c.knots) out << "40\n" << k << "\n";
  for (double w : c.weights) out << "41\n" << w << "\n";
  for (Xy p : control) out << "10\n" << p.x << "\n20\n" << p.y << "\n30\n0\n";
  return out.str();
}

std::string frame_lines() {
  const Xy corners[] = {{0, 0}, {kFrameWidth, 0}, {kFrameWidth, kFrameHeight}, {0, kFrameHeight}};
  std::ostringstream out;
  for (int32_t i = 0; i < 4; ++i) {
    const Xy a = corners[i], b = corners[(i + 1) % 4];
    out << "0\nLINE\n8\n0\n62\n1\n10\n" << a.x << "\n20\n" << a.y << "\n30\n0\n11\n" << b.x << "\n21\n" << b.y
        << "\n31\n0\n";
  }
  return out.str();
}

bool is_frame(QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; }
bool is_curve(QRgb c) { return qBlue(c) - qRed(c) > 60; }

class DrawnCurves : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_ = private_program_environment(tmp_);
  }
  TempDir tmp_;
  QProcessEnvironment env_;
};

TEST_F(DrawnCurves, SplinesLieOnTheirTrueShapeAtEverySize) {
  struct Size {
    double units;  // the splines' size in drawing units
    int width, height;
    bool apart;  // each at its own centre, or all at the frame's
  };
  // The frame is about 3.6 pixels a unit at 640 x 480 and 16.9 at 3000 x
  // 2250: splines of about 20, 200 and 2,000 pixels.
  const std::vector<SplineCase> all = cases();
  for (const Size& size : {Size{5.5, 640, 480, true}, Size{55, 640, 480, true}, Size{118, 3000, 2250, false}}) {
    SCOPED_TRACE(size.units);
    std::vector<std::vector<Xy>> controls;
    std::string entities = frame_lines();
    for (const SplineCase& c : all) {
      controls.push_back(placed(c, size.units, size.apart ? c.centre : Xy{80, 60}));
      entities += spline_entity(c, controls.back());
    }
    const std::string dxf = tmp_.file("splines.dxf"), png = tmp_.file("splines.png");
    std::ofstream(dxf) << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                       << entities << "0\nENDSEC\n0\nEOF\n";
    const QString sz = QString("/sz=%1x%2").arg(size.width).arg(size.height);
    ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                                 {"/h", "/ne", "/s=png", sz, QString::fromStdString("/out=" + png),
                                  QString::fromStdString(dxf)}),
              0);
    const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(size.width, size.height));
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (is_frame(image.pixel(x, y))) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(right - left, image.width() / 2) << "the frame is drawn";
    int pen = 0;
    while (top + pen < image.height() && is_frame(image.pixel((left + right) / 2, top + pen))) ++pen;
    ASSERT_GE(pen, 1);
    const double reach = 1.5 + (pen - 1);
    const double sx = (right - left) / kFrameWidth, sy = (bottom - top) / kFrameHeight;
    auto to_pixel = [&](Xy p) { return Xy{left + p.x * sx, bottom - p.y * sy}; };
    // Pixels within reach of any curve, from samples a tenth of a pixel
    // apart at most.
    std::vector<char> near(size_t(image.width()) * size_t(image.height()), 0);
    std::vector<std::vector<Xy>> samples(all.size());
    for (size_t k = 0; k < all.size(); ++k) {
      const SplineCase& c = all[k];
      const double from = c.knots[size_t(c.degree)], to = c.knots[controls[k].size()];
      const int32_t steps = int32_t(size.units * sx * 40);
      for (int32_t i = 0; i <= steps; ++i) samples[k].push_back(to_pixel(de_boor(c, controls[k], from + (to - from) * i / steps)));
      for (Xy s : samples[k])
        for (int y = int(std::floor(s.y - reach)); y <= int(std::ceil(s.y + reach)); ++y)
          for (int x = int(std::floor(s.x - reach)); x <= int(std::ceil(s.x + reach)); ++x)
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && std::hypot(x - s.x, y - s.y) <= reach)
              near[size_t(y) * size_t(image.width()) + size_t(x)] = 1;
    }
    int drawn = 0, astray = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (is_curve(image.pixel(x, y))) {
          ++drawn;
          if (near[size_t(y) * size_t(image.width()) + size_t(x)] == 0) {
            if (astray++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " lies off every curve";
          }
        }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(astray, 0);
    for (size_t k = 0; k < all.size(); ++k) {
      int uncovered = 0;
      for (size_t i = 0; i < samples[k].size(); i += 10) {
        const Xy s = samples[k][i];
        bool covered = false;
        for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)) && !covered; ++y)
          for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)) && !covered; ++x)
            covered = x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                      std::hypot(x - s.x, y - s.y) <= 1.5 && is_curve(image.pixel(x, y));
        if (!covered) ++uncovered;
      }
      EXPECT_EQ(uncovered, 0) << all[k].what;
    }
  }
}

// ezdxf__VP4.dxf ($FILLMODE 1) holds a polyline whose half-circle segment
// (radius 30) is 4 units wide: the saved picture shows it as a filled band,
// a run of its colour across the band about 4/60 of the arc's height, where
// its outline alone gave two thin lines with white between.
TEST_F(DrawnCurves, AWidePolylineArcIsFilledAsSolidsAre) {
  const std::string dxf = tmp_.file("vp4.dxf"), png = tmp_.file("vp4.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__VP4.dxf", dxf);
  ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                               {"/h", "/ne", "/s=png", "/sz=800x600", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0);
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  const auto cyan = [&](int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qRed(c) < 100 && qGreen(c) > 150 && qBlue(c) > 150;
  };
  // The arc is the rightmost thing of its colour; its band's top and bottom
  // rows are found in the columns near its far side.
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (cyan(x, y)) right = std::max(right, x);
  ASSERT_GT(right, 0);
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x <= right; ++x)
      if (cyan(x, y) && x > right - 120) top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(bottom - top, 40) << "the arc spans rows";
  const int middle = (top + bottom) / 2;
  int run = 0;
  for (int x = right; x >= 0 && cyan(x, middle); --x) ++run;
  EXPECT_GE(run, int(0.05 * (bottom - top))) << "a band, not an outline";
}

// The place in a picture of a frame of width x height units: its left and
// bottom pixel, pixels per unit, and the pen's width; false when no frame is
// drawn.
struct Frame {
  int left = 0, bottom = 0, pen = 0;
  double sx = 0, sy = 0;
};
bool find_frame(const QImage& image, double width, double height, Frame& f) {
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (is_frame(image.pixel(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right - left < image.width() / 2) return false;
  while (top + f.pen < image.height() && is_frame(image.pixel((left + right) / 2, top + f.pen))) ++f.pen;
  f.left = left;
  f.bottom = bottom;
  f.sx = (right - left) / width;
  f.sy = (bottom - top) / height;
  return f.pen >= 1;
}

// ezdxf's hatching of every HATCH of a drawing: one line per dash, "x1 y1 x2
// y2 spacing" (a dot as a dash of no length; spacing is the distance between
// the lines of the dash's family), and one per boundary edge, "edge x1 y1 x2
// y2".
constexpr const char* kEzdxfHatching = R"(
import sys
try:
    import ezdxf
    from ezdxf.render import hatching
except ImportError:
    print("MISSING python3-ezdxf")
    sys.exit(3)
doc = ezdxf.readfile(sys.argv[1])
for h in doc.modelspace().query("HATCH"):
    paths = hatching.hatch_boundary_paths(h)
    for path in paths:
        v = list(path.flattening(0.001))
        for a, b in zip(v, v[1:] + v[:1]):
            print("edge", a.x, a.y, b.x, b.y)
    for base in hatching.pattern_baselines(h):
        for line in hatching.hatch_paths(base, paths):
            for s, e in base.pattern_renderer(line.distance).render(line.start, line.end):
                print(s.x, s.y, e.x, e.y, abs(base.normal_distance))
)";

struct Dash {
  Xy a, b;
  double spacing;
};

struct Hatching {
  std::vector<Dash> dashes;
  std::vector<std::pair<Xy, Xy>> edges;
};

Hatching ezdxf_hatching(const std::string& dxf) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c", kEzdxfHatching, QString::fromStdString(dxf)});
  python.waitForFinished(120000);
  const QByteArray out = python.readAllStandardOutput();
  EXPECT_NE(python.exitCode(), 3) << "Debian package python3-ezdxf is missing (scripts/deps.sh installs it)";
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  Hatching hatching;
  std::istringstream in(out.toStdString());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Dash d{};
    if (line.rfind("edge ", 0) == 0) {
      std::string word;
      if (fields >> word >> d.a.x >> d.a.y >> d.b.x >> d.b.y) hatching.edges.push_back({d.a, d.b});
    } else if (fields >> d.a.x >> d.a.y >> d.b.x >> d.b.y >> d.spacing) {
      hatching.dashes.push_back(d);
    }
  }
  return hatching;
}

// The distance from p to the segment from a to b.
double to_segment(Xy p, Xy a, Xy b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

}  // namespace

// The six patterned hatches of ACadSharp's sample drawing (ANSI31, AR-PARQ1
// and four patterns of 55 to 232 lines), each with its pattern lines
// stored: every pixel drawn in the hatches' colour lies on a dash ezdxf
// computes from those lines (within 1.5 pixels and the pen's extra width),
// and every dash of a family whose lines lie at least three pixels apart is
// covered along its length. Before, ANSI31 came out as a dense fill of the
// engine's own spacing and the others as the engine's grid or diagonals.
TEST_F(DrawnCurves, HatchPatternsAreDrawnFromTheLinesTheHatchStores) {
  const std::string dxf = tmp_.file("patterns.dxf"), png = tmp_.file("patterns.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/hatch/acadsharp_patterns.dxf", dxf);
  ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                               {"/h", "/ne", "/s=png", "/sz=2000x1000", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0);
  const Hatching hatching = ezdxf_hatching(dxf);
  const std::vector<Dash>& dashes = hatching.dashes;
  ASSERT_GT(dashes.size(), 1000u);
  ASSERT_GE(hatching.edges.size(), 6u);
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const double reach = 1.5 + (f.pen - 1);
  auto to_pixel = [&](Xy p) { return Xy{f.left + p.x * f.sx, f.bottom - p.y * f.sy}; };
  const int w = image.width(), h = image.height();
  // A pattern line that runs along the boundary is drawn or left out by
  // where the two hatchers put a crossing exactly at an edge's end: the
  // pixels within reach of the boundary are not judged.
  std::vector<char> on_boundary(size_t(w) * size_t(h), 0);
  for (const auto& [ea, eb] : hatching.edges) {
    const Xy a = to_pixel(ea), b = to_pixel(eb);
    for (int y = int(std::floor(std::min(a.y, b.y) - reach)); y <= int(std::ceil(std::max(a.y, b.y) + reach)); ++y)
      for (int x = int(std::floor(std::min(a.x, b.x) - reach)); x <= int(std::ceil(std::max(a.x, b.x) + reach)); ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && to_segment(Xy{double(x), double(y)}, a, b) <= reach)
          on_boundary[size_t(y) * size_t(w) + size_t(x)] = 1;
  }
  auto judged = [&](double x, double y) {
    const int ix = int(std::lround(x)), iy = int(std::lround(y));
    return ix < 0 || iy < 0 || ix >= w || iy >= h || on_boundary[size_t(iy) * size_t(w) + size_t(ix)] == 0;
  };
  std::vector<char> near(size_t(w) * size_t(h), 0);
  for (const Dash& d : dashes) {
    const Xy a = to_pixel(d.a), b = to_pixel(d.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = std::max(1, int(length * 4));
    for (int i = 0; i <= steps; ++i) {
      const Xy s{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
      for (int y = int(std::floor(s.y - reach)); y <= int(std::ceil(s.y + reach)); ++y)
        for (int x = int(std::floor(s.x - reach)); x <= int(std::ceil(s.x + reach)); ++x)
          if (x >= 0 && y >= 0 && x < w && y < h && std::hypot(x - s.x, y - s.y) <= reach)
            near[size_t(y) * size_t(w) + size_t(x)] = 1;
    }
  }
  int drawn = 0, astray = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (is_curve(image.pixel(x, y))) {
        ++drawn;
        if (near[size_t(y) * size_t(w) + size_t(x)] == 0 && judged(x, y) && astray++ < 5)
          ADD_FAILURE() << "pixel " << x << ", " << y << " lies on no dash of the patterns";
      }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(astray, 0);
  // Coverage: points a pixel apart along each dash, leaving a pixel and a
  // half at its ends (where it meets the boundary or the next gap).
  int samples = 0, uncovered = 0;
  for (const Dash& d : dashes) {
    if (d.spacing * f.sx < 3.0) continue;
    const Xy a = to_pixel(d.a), b = to_pixel(d.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    for (double t = 1.5; t <= length - 1.5; t += 1.0) {
      const Xy s{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length};
      if (!judged(s.x, s.y)) continue;
      bool covered = false;
      for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)) && !covered; ++y)
        for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)) && !covered; ++x)
          covered = x >= 0 && y >= 0 && x < w && y < h && std::hypot(x - s.x, y - s.y) <= 1.5 &&
                    is_curve(image.pixel(x, y));
      ++samples;
      if (!covered && uncovered++ < 5) ADD_FAILURE() << "dash point " << s.x << ", " << s.y << " is not drawn";
    }
  }
  EXPECT_GT(samples, 10000);
  EXPECT_EQ(uncovered, 0);
}

// testdata/draw_order/draw_order.dxf (see make_draw_order.py beside it): a
// block draws its wipe-out first and its blue line and circle after it, a
// table cell's block its cyan fill first and its blue text after it, and the
// sort table puts the first of two such doors beneath the green wall. What
// the file draws after a wipe-out or fill shows: the doors' lines and the
// cell's text are drawn, the wall shows across the first door and is wiped
// out across the second. Before, every plane was painted again over
// everything (no blue at all) and the wall crossed both doors.
TEST_F(DrawnCurves, WipeOutsAndFillsHideOnlyWhatTheFileDrawsBeforeThem) {
  const std::string dxf = tmp_.file("order.dxf"), png = tmp_.file("order.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/draw_order/draw_order.dxf", dxf);
  ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                               {"/h", "/ne", "/s=png", "/sz=1200x600", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0);
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
  const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100; };
  // Pixels of a colour inside the drawing's box from (x0, y0) to (x1, y1).
  const auto count = [&](auto is, double x0, double y0, double x1, double y1) {
    int n = 0;
    for (int y = int(f.bottom - y1 * f.sy); y <= int(f.bottom - y0 * f.sy); ++y)
      for (int x = int(f.left + x0 * f.sx); x <= int(f.left + x1 * f.sx); ++x)
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && is(image.pixel(x, y))) ++n;
    return n;
  };
  const double line_pixels = 16 * f.sx;  // the door's line, 16 units long
  EXPECT_GT(count(blue, 10, 30, 30, 40), line_pixels) << "the first door's line and circle";
  EXPECT_GT(count(blue, 40, 30, 60, 40), line_pixels) << "the second door's line and circle";
  EXPECT_GT(count(blue, 80, 30, 110, 40), 20) << "the cell's text on its fill";
  EXPECT_GT(count(green, 12, 33, 28, 37), 0.8 * line_pixels) << "the wall across the door beneath it";
  EXPECT_EQ(count(green, 43, 33, 57, 37), 0) << "the wall wiped out across the door above it";
  EXPECT_GT(count(green, 31, 33, 39, 37), 0.8 * 8 * f.sx) << "the wall between the doors";
}

// testdata/mline/mlines.dxf (see make_mlines.py beside it): a multi-line of
// a three-element style (blue, green, blue) with a corner, and one of the
// standard style scaled by 8. Every pixel drawn in the multi-lines' colours
// lies on a line of ezdxf's exploding of them (within 1.5 pixels and the
// pen's extra width), each of those lines is drawn along its length, and
// the middle element is drawn in its own colour. Before, only the reference
// line was drawn.
TEST_F(DrawnCurves, MultiLinesDrawTheElementsOfTheirStyle) {
  const std::string dxf = tmp_.file("mlines.dxf"), png = tmp_.file("mlines.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/mline/mlines.dxf", dxf);
  ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                               {"/h", "/ne", "/s=png", "/sz=1200x600", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0);
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, ezdxf\n"
                "for m in ezdxf.readfile(sys.argv[1]).modelspace().query('MLINE'):\n"
                "    for v in m.virtual_entities():\n"
                "        if v.dxftype() == 'LINE':\n"
                "            print(v.dxf.start.x, v.dxf.start.y, v.dxf.end.x, v.dxf.end.y, v.dxf.color)\n",
                QString::fromStdString(dxf)});
  ASSERT_TRUE(python.waitForFinished(120000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  struct Element {
    Xy a, b;
    int colour;
  };
  std::vector<Element> lines;
  std::istringstream in(python.readAllStandardOutput().toStdString());
  Element e{};
  while (in >> e.a.x >> e.a.y >> e.b.x >> e.b.y >> e.colour) lines.push_back(e);
  ASSERT_EQ(lines.size(), 8u) << "three elements over two segments, two over one";
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const double reach = 1.5 + (f.pen - 1);
  auto to_pixel = [&](Xy p) { return Xy{f.left + p.x * f.sx, f.bottom - p.y * f.sy}; };
  const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
  const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100; };
  int drawn = 0, astray = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (!blue(c) && !green(c)) continue;
      ++drawn;
      double nearest = 1e9;
      for (const Element& l : lines) nearest = std::min(nearest, to_segment(Xy{double(x), double(y)}, to_pixel(l.a), to_pixel(l.b)));
      if (nearest > reach && astray++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " lies on no element";
    }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(astray, 0);
  for (const Element& l : lines) {
    const Xy a = to_pixel(l.a), b = to_pixel(l.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    int uncovered = 0, wrong_colour = 0;
    for (double t = 2; t <= length - 2; t += 1) {
      const Xy s{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length};
      bool covered = false, in_green = false;
      for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)); ++y)
        for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)); ++x) {
          if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || std::hypot(x - s.x, y - s.y) > 1.5) continue;
          const QRgb c = image.pixel(x, y);
          covered = covered || blue(c) || green(c);
          in_green = in_green || green(c);
        }
      if (!covered) ++uncovered;
      if ((l.colour == 3) != in_green) ++wrong_colour;
    }
    EXPECT_EQ(uncovered, 0) << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
    EXPECT_EQ(wrong_colour, 0) << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
  }
}

// A multi-line draws what its style adds to the elements' lines, as ezdxf
// explodes it: the fill beneath the lines (in the style's fill colour), the
// miter lines, a square start cap, a round end cap with its inner arc, and
// round caps that turn half in one element's colour and half in the
// other's. Every pixel in a line colour lies on one of ezdxf's lines or
// arcs, each of those is drawn along its length in its element's colour,
// and the yellow fill covers the inside of ezdxf's fill outline and nothing
// outside it. Before, only the elements' lines were drawn.
TEST_F(DrawnCurves, MultiLinesDrawTheirCapsMitersAndFill) {
  const std::string dxf = tmp_.file("caps.dxf"), png = tmp_.file("caps.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/mline/mline_caps.dxf", dxf);
  ASSERT_EQ(run_program_to_end(env_, tmp_.path(),
                               {"/h", "/ne", "/s=png", "/sz=1200x600", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0);
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, math, ezdxf\n"
                "from ezdxf import path\n"
                "for m in ezdxf.readfile(sys.argv[1]).modelspace().query('MLINE'):\n"
                "    for v in m.virtual_entities():\n"
                "        t = v.dxftype()\n"
                "        if t == 'LINE':\n"
                "            print('L', v.dxf.start.x, v.dxf.start.y, v.dxf.end.x, v.dxf.end.y, v.dxf.color)\n"
                "        elif t == 'ARC':\n"
                "            print('A', v.dxf.center.x, v.dxf.center.y, v.dxf.radius, v.dxf.start_angle,\n"
                "                  v.dxf.end_angle, v.dxf.color)\n"
                "        elif t == 'HATCH':\n"
                "            for p in path.make_path(v).flattening(0.01):\n"
                "                print('F', p.x, p.y, 0, 0, v.dxf.color)\n",
                QString::fromStdString(dxf)});
  ASSERT_TRUE(python.waitForFinished(120000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  struct Line {
    Xy a, b;
    int colour;
  };
  struct Arc {
    Xy centre;
    double radius, from, to;  // degrees, counter-clockwise
    int colour;
  };
  std::vector<Line> lines;
  std::vector<Arc> arcs;
  std::vector<Xy> fill;
  std::istringstream in(python.readAllStandardOutput().toStdString());
  std::string kind;
  while (in >> kind) {
    if (kind == "A") {
      Arc a{};
      in >> a.centre.x >> a.centre.y >> a.radius >> a.from >> a.to >> a.colour;
      arcs.push_back(a);
    } else {
      Line l{};
      in >> l.a.x >> l.a.y >> l.b.x >> l.b.y >> l.colour;
      if (kind == "L") lines.push_back(l);
      if (kind == "F") fill.push_back(l.a);
    }
  }
  ASSERT_EQ(lines.size(), 14u);
  ASSERT_EQ(arcs.size(), 6u);
  ASSERT_GT(fill.size(), 20u);
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  Frame f;
  ASSERT_TRUE(find_frame(image, 120, 60, f)) << "the frame is drawn";
  const double reach = 1.5 + (f.pen - 1);
  auto to_pixel = [&](Xy p) { return Xy{f.left + p.x * f.sx, f.bottom - p.y * f.sy}; };
  auto from_pixel = [&](double x, double y) { return Xy{(x - f.left) / f.sx, (f.bottom - y) / f.sy}; };
  // The colours by number: 3 green, 4 cyan, 5 blue, 6 magenta, 2 yellow.
  auto colour_of = [](QRgb c) {
    const bool r = qRed(c) > 150, g = qGreen(c) > 150, b = qBlue(c) > 150;
    const bool r0 = qRed(c) < 100, g0 = qGreen(c) < 100, b0 = qBlue(c) < 100;
    if (r0 && g && b0) return 3;
    if (r0 && g && b) return 4;
    if (r0 && g0 && b) return 5;
    if (r && g0 && b) return 6;
    if (r && g && b0) return 2;
    return 0;
  };
  auto arc_point = [&](const Arc& a, double degrees) {
    const double t = degrees * M_PI / 180;
    return to_pixel(Xy{a.centre.x + a.radius * std::cos(t), a.centre.y + a.radius * std::sin(t)});
  };
  auto to_arc = [&](Xy p, const Arc& a) {
    double nearest = 1e9;
    for (double d = a.from; d <= a.to; d += 0.25) {
      const Xy q = arc_point(a, d);
      nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
    }
    return nearest;
  };
  int drawn = 0, astray = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int c = colour_of(image.pixel(x, y));
      if (c == 0 || c == 2) continue;
      ++drawn;
      double nearest = 1e9;
      const Xy p{double(x), double(y)};
      for (const Line& l : lines) nearest = std::min(nearest, to_segment(p, to_pixel(l.a), to_pixel(l.b)));
      for (const Arc& a : arcs) nearest = std::min(nearest, to_arc(p, a));
      if (nearest > reach && astray++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " lies on no line or arc";
    }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(astray, 0);
  // Along each line and arc, its own colour within 1.5 pixels.
  auto covered_in = [&](Xy s, int colour) {
    for (int y = int(std::floor(s.y - 1.5)); y <= int(std::ceil(s.y + 1.5)); ++y)
      for (int x = int(std::floor(s.x - 1.5)); x <= int(std::ceil(s.x + 1.5)); ++x)
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && std::hypot(x - s.x, y - s.y) <= 1.5 &&
            colour_of(image.pixel(x, y)) == colour)
          return true;
    return false;
  };
  for (const Line& l : lines) {
    const Xy a = to_pixel(l.a), b = to_pixel(l.b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    int missing = 0;
    for (double t = 3; t <= length - 3; t += 1)
      if (!covered_in(Xy{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length}, l.colour)) ++missing;
    EXPECT_EQ(missing, 0) << "line " << l.a.x << "," << l.a.y << " to " << l.b.x << "," << l.b.y;
  }
  for (const Arc& a : arcs) {
    const double step = 180 / (M_PI * a.radius * f.sx);  // about a pixel
    int missing = 0;
    for (double d = a.from + 8; d <= a.to - 8; d += step)
      if (!covered_in(arc_point(a, d), a.colour)) ++missing;
    EXPECT_EQ(missing, 0) << "arc round " << a.centre.x << "," << a.centre.y << " radius " << a.radius;
  }
  // The fill: yellow inside ezdxf's outline away from its lines, nowhere
  // outside it.
  auto inside = [&](Xy p) {
    bool in = false;
    for (size_t i = 0, j = fill.size() - 1; i < fill.size(); j = i++)
      if ((fill[i].y > p.y) != (fill[j].y > p.y) &&
          p.x < (fill[j].x - fill[i].x) * (p.y - fill[i].y) / (fill[j].y - fill[i].y) + fill[i].x)
        in = !in;
    return in;
  };
  auto to_outline = [&](Xy p) {
    double nearest = 1e9;
    for (size_t i = 0, j = fill.size() - 1; i < fill.size(); j = i++)
      nearest = std::min(nearest, to_segment(to_pixel(p), to_pixel(fill[j]), to_pixel(fill[i])));
    return nearest;
  };
  int yellow_outside = 0, yellow = 0, unfilled = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Xy p = from_pixel(x, y);
      const int c = colour_of(image.pixel(x, y));
      if (c == 2) ++yellow;
      if (to_outline(p) <= reach) continue;
      if (c == 2 && !inside(p)) ++yellow_outside;
      if (c == 0 && inside(p)) {
        double nearest = 1e9;
        for (const Line& l : lines) nearest = std::min(nearest, to_segment(Xy{double(x), double(y)}, to_pixel(l.a), to_pixel(l.b)));
        for (const Arc& a : arcs) nearest = std::min(nearest, to_arc(Xy{double(x), double(y)}, a));
        if (nearest > reach) ++unfilled;
      }
    }
  EXPECT_GT(yellow, 1000);
  EXPECT_EQ(yellow_outside, 0);
  EXPECT_EQ(unfilled, 0);
}
