#include "graphics/painter_device_context.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "runtime/testing/pdf_tools.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

constexpr int kPrinterDpi = 600;  // the engine's printer units
constexpr int kDeviceDpi = 1200;  // the PDF's own units

// An A4 PDF without margins whose one page the drawing paints through a
// painter context in printer units (dots per inch), whose printed pixel is
// pixel units.
void write_page(const std::string& path, const std::function<void(PainterDeviceContext&)>& draw,
                int units = kPrinterDpi, int32_t pixel = 1) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(kDeviceDpi);
  QPainter painter(&writer);
  PainterDeviceContext dc;
  dc.attach(&painter, double(kDeviceDpi) / units, QSize(4960 * units / kPrinterDpi, 7016 * units / kPrinterDpi),
            pixel);
  draw(dc);
  dc.attach(nullptr, 1.0, QSize());
  painter.end();
}

bool dark(QRgb c) { return qGray(c) < 64; }
bool white(QRgb c) { return qGray(c) > 240; }

// Lines, polylines, polygons and ellipses become vector paths in the PDF (no
// picture of the page), in printer units: a line drawn at printer pixel row
// 600 lies one inch down the page, one dot thick, with sharp edges.
TEST(PainterDeviceContext, ShapesAreVectorsInPrinterUnits) {
  ensure_qt_app();
  TempDir tmp;
  const std::string pdf = tmp.file("shapes.pdf");
  write_page(pdf, [](PainterDeviceContext& dc) {
    dc.set_pen(qRgb(0, 0, 0), 1, true);
    dc.line_with_end_pixel(600, 600, 3000, 600, qRgb(0, 0, 0));
    dc.set_pen(qRgb(0, 0, 255), 12, true);
    const int32_t zigzag[] = {600, 1200, 1200, 1800, 1800, 1200, 2400, 1800};
    dc.polyline(zigzag, 4);
    dc.set_pen(qRgb(0, 0, 0), 1, false);
    DeviceBrush red;
    red.colour = qRgb(255, 0, 0);
    dc.set_brush(red);
    const int32_t square[] = {600, 2400, 1800, 2400, 1800, 3600, 600, 3600};
    dc.polygon(square, 4);
    DeviceBrush green;
    green.colour = qRgb(0, 160, 0);
    dc.set_brush(green);
    dc.ellipse(2400, 2400, 3600, 3600);
  });
  ASSERT_EQ(pdf_tools::pages(pdf), 1);
  const std::string svg = pdf_tools::svg(pdf, 1);
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos) << "the page holds a picture";

  // At 1200 dpi one printer dot is two pixels: the line's rows are dark, two
  // rows off it white, at most one grey row on each side.
  const QImage fine = pdf_tools::render(pdf, 1, 1200, tmp.file("fine"), QRect(1000, 1150, 5200, 100));
  ASSERT_FALSE(fine.isNull());
  for (const int x : {300, 2600, 4900}) {
    int dark_rows = 0, grey_rows = 0;
    for (int y = 40; y <= 62; ++y) {
      const QRgb c = fine.pixel(x, y);
      if (dark(c)) ++dark_rows;
      else if (!white(c)) ++grey_rows;
    }
    EXPECT_GE(dark_rows, 1) << x;
    EXPECT_LE(dark_rows + grey_rows, 4) << x;
    EXPECT_LE(grey_rows, 2) << x;
  }

  const QImage page = pdf_tools::render(pdf, 1, 100, tmp.file("page"));
  ASSERT_FALSE(page.isNull());
  auto at = [&](int px, int py) { return page.pixel(px * 100 / kPrinterDpi, py * 100 / kPrinterDpi); };
  EXPECT_TRUE(qRed(at(1200, 3000)) > 200 && qGreen(at(1200, 3000)) < 60) << "polygon fill";
  EXPECT_TRUE(qGreen(at(3000, 3000)) > 120 && qRed(at(3000, 3000)) < 60) << "ellipse fill";
  EXPECT_TRUE(white(at(2450, 2450))) << "outside the ellipse, inside its box";
  EXPECT_TRUE(qBlue(at(900, 1500)) > 200 && qRed(at(900, 1500)) < 60) << "wide polyline";
  EXPECT_TRUE(white(at(3000, 900)));
}

// Segments that join end to start with one pen are one path on the page:
// the outline of a square sent as 200 short segments, each followed by one
// of no length, is one path with all four sides, closed where it began (a
// segment on from there starts a path of its own); a segment of no length
// on its own still prints as a dot; another pen starts another path.
TEST(PainterDeviceContext, JoinedSegmentsAreOnePath) {
  ensure_qt_app();
  TempDir tmp;
  const std::string pdf = tmp.file("runs.pdf");
  write_page(pdf, [](PainterDeviceContext& dc) {
    dc.set_pen(qRgb(0, 0, 0), 12, true);
    const int32_t corners[][2] = {{600, 600}, {1800, 600}, {1800, 1800}, {600, 1800}, {600, 600}};
    for (int side = 0; side < 4; ++side) {
      const int32_t* a = corners[side];
      const int32_t* b = corners[side + 1];
      for (int k = 0; k < 50; ++k) {
        const int32_t x1 = a[0] + (b[0] - a[0]) * k / 50, y1 = a[1] + (b[1] - a[1]) * k / 50;
        const int32_t x2 = a[0] + (b[0] - a[0]) * (k + 1) / 50, y2 = a[1] + (b[1] - a[1]) * (k + 1) / 50;
        dc.line(x1, y1, x2, y2);
        dc.line(x2, y2, x2, y2);
      }
    }
    // Back at its start the square is closed: going on starts a new path.
    dc.line(600, 600, 1000, 1000);
    dc.line(3000, 3000, 3000, 3000);
    dc.set_pen(qRgb(0, 0, 255), 12, true);
    dc.line(3000, 3000, 3600, 3000);
  });
  const std::string svg = pdf_tools::svg(pdf, 1);
  size_t paths = 0;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
  EXPECT_EQ(paths, 4u);
  // 100 dpi: six printer dots a pixel.
  const QImage page = pdf_tools::render(pdf, 1, 100, tmp.file("page"));
  ASSERT_FALSE(page.isNull());
  const struct {
    int x, y;
    bool ink;
  } probes[] = {{200, 100, true}, {300, 200, true}, {200, 300, true}, {100, 200, true},
                {200, 200, false}, {140, 140, true}, {500, 500, true}, {550, 500, true}, {450, 500, false}};
  for (const auto& p : probes) {
    bool any = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) any = any || qGray(page.pixel(p.x + dx, p.y + dy)) < 160;
    EXPECT_EQ(any, p.ink) << p.x << "," << p.y;
  }
}

// The clip region holds on the page; complement drawing (XOR) draws as the
// plain pen, since paper has nothing to combine with; a copy of an image
// context's block lands as that image.
TEST(PainterDeviceContext, ClipComplementPenAndBlockCopy) {
  ensure_qt_app();
  TempDir tmp;
  const std::string pdf = tmp.file("clip.pdf");
  QImage picture(60, 60, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 200));
  DeviceContext source;
  source.select_image(&picture);
  write_page(pdf, [&](PainterDeviceContext& dc) {
    dc.set_clip(QRegion(0, 0, 1800, 7000));
    dc.set_pen(qRgb(0, 0, 0), 30, true);
    dc.line(600, 600, 3000, 600);
    dc.clear_clip();
    dc.set_rop(kRopXorPen);
    dc.line(600, 1200, 3000, 1200);
    dc.set_rop(kRopCopyPen);
    dc.bit_blt(600, 1800, 60, 60, source, 0, 0, BlockOp::Copy);
    dc.bit_blt(1200, 1800, 60, 60, source, 0, 0, BlockOp::Invert);
  });
  const QImage page = pdf_tools::render(pdf, 1, 100, tmp.file("page"));
  ASSERT_FALSE(page.isNull());
  auto at = [&](int px, int py) { return page.pixel(px * 100 / kPrinterDpi, py * 100 / kPrinterDpi); };
  EXPECT_TRUE(dark(at(1200, 600))) << "inside the clip";
  EXPECT_TRUE(white(at(2400, 600))) << "outside the clip";
  EXPECT_TRUE(dark(at(2400, 1200))) << "XOR line";
  EXPECT_GT(qBlue(at(630, 1830)), 150);
  EXPECT_TRUE(white(at(1230, 1830))) << "an XOR block leaves paper alone";
  EXPECT_EQ(pdf_tools::image_count(pdf), 1);
}

// The ink of a rendered strip across its rows (a line's width in pixels of
// the rendering: 1.0 for a row of full black).
double ink_across_rows(const QImage& strip, int x) {
  double ink = 0.0;
  for (int y = 0; y < strip.height(); ++y) ink += (255 - qGray(strip.pixel(x, y))) / 255.0;
  return ink;
}

// At a finer printer resolution a printed pixel keeps its size: the
// thinnest pen, a single pixel and the cells of a pattern fill come out as
// on a 600-dpi page when the context is told how many units a printed pixel
// has; told nothing, each shrinks with the units.
TEST(PainterDeviceContext, APrintedPixelKeepsItsSizeInFinerUnits) {
  ensure_qt_app();
  TempDir tmp;
  // One column of ink in each row of eight: vertical lines a cell apart.
  static const uint8_t kColumns[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  // At a 1200-dpi rendering a 600-dpi pixel is two: the line is 2 pixels
  // wide, the dot's ink 4, and the square's middle row crosses 150 stripes.
  constexpr double kLine = 2.0, kDot = 4.0;
  constexpr int kStripes = 150;
  struct Case {
    const char* what;
    int units;
    int32_t pixel;
    bool kept;  // the sizes of the 600-dpi page
  } cases[] = {
      {"600 dpi", 600, 1, true},
      {"2400 dpi, pixel of 4 units", 2400, 4, true},
      {"2400 dpi, pixel of one unit", 2400, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pdf = tmp.file("pixel.pdf");
    const int k = c.units / kPrinterDpi;  // units in a 600-dpi dot
    write_page(
        pdf,
        [&](PainterDeviceContext& dc) {
          dc.set_pen(qRgb(0, 0, 0), 1, true);
          dc.line_with_end_pixel(600 * k, 600 * k, 3000 * k, 600 * k, qRgb(0, 0, 0));
          dc.set_pixel(1200 * k, 1200 * k, qRgb(0, 0, 0));
          DeviceBrush stripes;
          stripes.kind = DeviceBrush::Pattern;
          stripes.pattern = kColumns;
          dc.set_text_colour(qRgb(0, 0, 0));
          dc.set_background_colour(qRgb(255, 255, 255));
          dc.set_brush(stripes);
          dc.set_pen(qRgb(0, 0, 0), 1, false);
          const int32_t square[] = {600 * k, 2400 * k, 1800 * k, 2400 * k, 1800 * k, 3600 * k, 600 * k, 3600 * k};
          dc.polygon(square, 4);
        },
        c.units, c.pixel);
    // The line at 1200 dpi: rows 1200 +- 20 of columns 1200 to 6000.
    const QImage line = pdf_tools::render(pdf, 1, 1200, tmp.file("line"), QRect(1000, 1180, 5200, 40));
    ASSERT_FALSE(line.isNull());
    for (const int x : {300, 2600, 4900}) {
      if (c.kept)
        EXPECT_NEAR(ink_across_rows(line, x), kLine, 0.3) << x;
      else
        EXPECT_LT(ink_across_rows(line, x), kLine - 0.5) << x;
    }
    const QImage dot = pdf_tools::render(pdf, 1, 1200, tmp.file("dot"), QRect(2380, 2380, 40, 40));
    ASSERT_FALSE(dot.isNull());
    double ink = 0.0;
    for (int x = 0; x < dot.width(); ++x) ink += ink_across_rows(dot, x);
    if (c.kept)
      EXPECT_NEAR(ink, kDot, 1.0);
    else
      EXPECT_LT(ink, kDot / 2);
    // The stripes along the square's middle row, at 1200 dpi.
    const QImage row = pdf_tools::render(pdf, 1, 1200, tmp.file("row"), QRect(1200, 6000, 2400, 1));
    ASSERT_FALSE(row.isNull());
    const auto inked = [&](int x) { return qGray(row.pixel(x, 0)) < 200; };
    int stripes = 0;
    for (int x = 0; x < row.width(); ++x) stripes += inked(x) && (x == 0 || !inked(x - 1)) ? 1 : 0;
    if (c.kept)
      EXPECT_NEAR(stripes, kStripes, 2);
    else
      EXPECT_FALSE(std::abs(stripes - kStripes) <= 15) << stripes;
  }
}

// A circle walked dot by dot at 2400 dpi (a staircase of one-unit steps,
// as the redraw sends a curve at a fine resolution) is one path of a few
// hundred points, not one point per step: every step lies within a quarter
// of a 600-dpi dot of the path, so the page shows the same circle.
TEST(PainterDeviceContext, AStaircaseRunBecomesAShortPathThatKeepsItsShape) {
  ensure_qt_app();
  TempDir tmp;
  const std::string pdf = tmp.file("stairs.pdf");
  constexpr int kUnits = 2400, kCentre = 4800, kRadius = 1200;
  // The pixels of the circle in order round it, each one step from the last.
  std::vector<QPoint> steps;
  for (int i = 0; i <= 40000; ++i) {
    const double t = 2 * M_PI * i / 40000;
    const QPoint p(kCentre + int(std::lround(kRadius * std::cos(t))), kCentre + int(std::lround(kRadius * std::sin(t))));
    if (steps.empty() || steps.back() != p) steps.push_back(p);
  }
  write_page(
      pdf,
      [&](PainterDeviceContext& dc) {
        dc.set_pen(qRgb(0, 0, 0), 4, true);
        for (size_t i = 1; i < steps.size(); ++i)
          dc.line(steps[i - 1].x(), steps[i - 1].y(), steps[i].x(), steps[i].y());
      },
      kUnits, 4);
  ASSERT_GT(steps.size(), 4000u);
  const std::string svg = pdf_tools::svg(pdf, 1);
  size_t paths = 0, points = 0;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
  for (size_t at = svg.find(" L "); at != std::string::npos; at = svg.find(" L ", at + 1)) ++points;
  EXPECT_EQ(paths, 1u);
  EXPECT_LT(points, steps.size() / 4) << "points of " << steps.size() << " steps";
  // At 300 dpi (8 units a pixel): ink on the circle all round it, none a
  // few pixels inside or outside it.
  const QImage page = pdf_tools::render(pdf, 1, 300, tmp.file("page"));
  ASSERT_FALSE(page.isNull());
  for (int k = 0; k < 360; k += 5) {
    const double t = k * M_PI / 180;
    // The darkest grey within a pixel of the point at radius r.
    const auto darkest = [&](double r) {
      const int x = int(std::lround((kCentre + r * std::cos(t)) / 8)), y = int(std::lround((kCentre + r * std::sin(t)) / 8));
      int grey = 255;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) grey = std::min(grey, qGray(page.pixel(x + dx, y + dy)));
      return grey;
    };
    EXPECT_LT(darkest(kRadius), 200) << k;
    EXPECT_GT(darkest(kRadius - 40), 240) << k;
    EXPECT_GT(darkest(kRadius + 40), 240) << k;
  }
}

// A painter on a context: the image's own (with the context's clip), or the
// page's with its state given back afterwards.
TEST(ContextPainter, PaintsOnTheImageOrThePage) {
  ensure_qt_app();
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  DeviceContext dc;
  dc.select_image(&image);
  dc.set_clip(QRegion(0, 0, 10, 20));
  {
    ContextPainter p(dc);
    ASSERT_TRUE(p.active());
    EXPECT_FALSE(p.on_page());
    p->fillRect(QRect(0, 0, 20, 20), Qt::black);
  }
  EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(15, 5), qRgb(255, 255, 255));

  DeviceContext nowhere;
  EXPECT_FALSE(ContextPainter(nowhere).active());

  TempDir tmp;
  write_page(tmp.file("page.pdf"), [](PainterDeviceContext& page) {
    const QTransform before = page.page_painter()->transform();
    {
      ContextPainter p(page);
      ASSERT_TRUE(p.on_page());
      p->translate(100, 100);
    }
    EXPECT_EQ(page.page_painter()->transform(), before);
  });
}

}  // namespace
