// Raster images of a drawing as the program saves and prints them. Small
// drawings written here hold IMAGE entities side by side and overlapping,
// the same picture and others (JPEG, PNG with alpha, TIFF), turned,
// mirrored and clipped, with and without the transparency flag. Each saved
// image (and each printed page, rendered by poppler) is compared pixel for
// pixel with the pictures placed by the test's own reading of the file: an
// image pixel (column c, row r from the top) covers insertion + [c, c + 1]
// u + [h - r - 1, h - r] v. A red border around the drawing tells where the
// drawing lies in the output.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/program_process.h"
#include "dwgkit/testing/process.h"
#include "runtime/testing/pdf_tools.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

// The drawing's border: 300 x 200 drawing units, in red (colour 1).
constexpr double kWidth = 300, kHeight = 200;

// One IMAGE entity: its picture file, insertion point, pixel vectors, pixel
// size, display properties (group 70: 1 shown, 2 shown unaligned, 4 clipped,
// 8 transparency) and clip boundary in the file's pixel coordinates (from
// the upper-left pixel's centre): none, two corners of a rectangle, or a
// polygon's vertices.
struct Placed {
  std::string file;
  double at[2], u[2], v[2];
  int pixels[2];
  int display = 7;
  std::vector<QPointF> clip = {};
};

double cosd(double degrees) { return std::cos(degrees * std::numbers::pi / 180); }
double sind(double degrees) { return std::sin(degrees * std::numbers::pi / 180); }

// A picture of four coloured quarters (the upper-left one smaller, so that
// every turn and mirror image differs) in colours that are far from the
// border's red, from black and from each other.
QImage quarters(int w, int h, const QRgb colours[4], bool alpha_column = false) {
  QImage image(w, h, alpha_column ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int q = (y < h / 3 ? 0 : 2) + (x < w / 3 ? 0 : 1);
      QRgb c = colours[q];
      // The right quarter of a picture with alpha: clear above, half seen
      // below.
      if (alpha_column && x >= 3 * w / 4) c = y < h / 2 ? qRgba(0, 0, 0, 0) : qRgba(40, 40, 40, 128);
      image.setPixel(x, y, c);
    }
  return image;
}

// Where drawing point (wx, wy) lies in image p: its pixel coordinates a
// across and b up from the insertion point, in pixels of the file's size.
void image_coordinates(const Placed& p, double wx, double wy, double& a, double& b) {
  const double det = p.u[0] * p.v[1] - p.u[1] * p.v[0];
  const double dx = wx - p.at[0], dy = wy - p.at[1];
  a = (dx * p.v[1] - dy * p.v[0]) / det;
  b = (p.u[0] * dy - p.u[1] * dx) / det;
}

// The colour the images give drawing point (wx, wy): white, then each image
// in drawing order, inside its clip boundary, its alpha blended over what
// lies below.
QRgb colour_at(double wx, double wy, const std::vector<Placed>& images, const std::vector<QImage>& pictures) {
  double rgb[3] = {255, 255, 255};
  for (size_t i = 0; i < images.size(); ++i) {
    const Placed& p = images[i];
    double a = 0, b = 0;
    image_coordinates(p, wx, wy, a, b);
    if (a < 0 || b < 0 || a >= p.pixels[0] || b >= p.pixels[1]) continue;
    // The file's pixel coordinates: from the upper-left pixel's centre.
    const QPointF at(a - 0.5, p.pixels[1] - b - 0.5);
    if (p.clip.size() == 2) {
      const QRectF box = QRectF(p.clip[0], p.clip[1]).normalized();
      if (at.x() < box.left() || at.x() > box.right() || at.y() < box.top() || at.y() > box.bottom()) continue;
    } else if (p.clip.size() > 2 &&
               !QPolygonF(QList<QPointF>(p.clip.begin(), p.clip.end())).containsPoint(at, Qt::OddEvenFill)) {
      continue;
    }
    const QImage& pic = pictures[i];
    const int col = std::clamp(int(a * pic.width() / p.pixels[0]), 0, pic.width() - 1);
    const int row = std::clamp(pic.height() - 1 - int(b * pic.height() / p.pixels[1]), 0, pic.height() - 1);
    const QRgb c = pic.pixel(col, row);
    const double alpha = qAlpha(c) / 255.0;
    const int own[3] = {qRed(c), qGreen(c), qBlue(c)};
    for (int k = 0; k < 3; ++k) rgb[k] = alpha * own[k] + (1 - alpha) * rgb[k];
  }
  return qRgb(int(std::lround(rgb[0])), int(std::lround(rgb[1])), int(std::lround(rgb[2])));
}

class DrawingImages : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_ = private_program_environment(tmp_);
    const QRgb a[4] = {qRgb(0, 90, 230), qRgb(250, 190, 0), qRgb(0, 150, 70), qRgb(120, 50, 190)};
    const QRgb b[4] = {qRgb(0, 160, 160), qRgb(90, 90, 90), qRgb(255, 230, 120), qRgb(160, 80, 40)};
    const QRgb c[4] = {qRgb(40, 180, 220), qRgb(230, 160, 200), qRgb(60, 60, 120), qRgb(150, 200, 60)};
    ASSERT_TRUE(quarters(40, 30, a).save(QString::fromStdString(tmp_.file("a.jpg")), "JPEG", 95));
    ASSERT_TRUE(quarters(40, 30, b, true).save(QString::fromStdString(tmp_.file("b.png")), "PNG"));
    ASSERT_TRUE(quarters(36, 24, c).save(QString::fromStdString(tmp_.file("c.tif")), "TIFF"));
  }

  // The drawing of the images inside the red border (image frames off),
  // beside the pictures.
  std::string drawing(const std::string& name, const std::vector<Placed>& images) {
    std::ostringstream out;
    const auto g = [&](int code, const auto& value) { out << code << "\n" << value << "\n"; };
    g(0, "SECTION"), g(2, "HEADER"), g(9, "$ACADVER"), g(1, "AC1015"), g(0, "ENDSEC");
    g(0, "SECTION"), g(2, "CLASSES");
    for (const char* c : {"IMAGE", "IMAGEDEF"})
      g(0, "CLASS"), g(1, c), g(2, std::string(c) == "IMAGE" ? "AcDbRasterImage" : "AcDbRasterImageDef"),
          g(3, "ISM"), g(90, 0), g(280, 0), g(281, std::string(c) == "IMAGE" ? 1 : 0);
    g(0, "ENDSEC");
    g(0, "SECTION"), g(2, "ENTITIES");
    const double border[4][4] = {{0, 0, kWidth, 0}, {kWidth, 0, kWidth, kHeight}, {kWidth, kHeight, 0, kHeight},
                                 {0, kHeight, 0, 0}};
    int handle = 0x100;
    for (const auto& l : border)
      g(0, "LINE"), g(5, handle++), g(8, "0"), g(62, 1), g(10, l[0]), g(20, l[1]), g(30, 0), g(11, l[2]),
          g(21, l[3]), g(31, 0);
    std::vector<std::string> files;
    for (const Placed& p : images)
      if (std::find(files.begin(), files.end(), p.file) == files.end()) files.push_back(p.file);
    for (const Placed& p : images) {
      const int def = 0x1000 + int(std::find(files.begin(), files.end(), p.file) - files.begin());
      g(0, "IMAGE"), g(5, handle++), g(100, "AcDbEntity"), g(8, "0"), g(100, "AcDbRasterImage");
      g(10, p.at[0]), g(20, p.at[1]), g(30, 0), g(11, p.u[0]), g(21, p.u[1]), g(31, 0);
      g(12, p.v[0]), g(22, p.v[1]), g(32, 0), g(13, p.pixels[0]), g(23, p.pixels[1]);
      out << "340\n" << std::hex << def << std::dec << "\n";
      g(70, p.display), g(280, 0), g(281, 50), g(282, 50), g(283, 0);
      if (p.clip.empty()) {
        g(71, 1), g(91, 2), g(14, -0.5), g(24, -0.5), g(14, p.pixels[0] - 0.5), g(24, p.pixels[1] - 0.5);
      } else {
        g(71, p.clip.size() == 2 ? 1 : 2), g(91, p.clip.size());
        for (const QPointF& c : p.clip) g(14, c.x()), g(24, c.y());
      }
    }
    g(0, "ENDSEC");
    g(0, "SECTION"), g(2, "OBJECTS");
    for (size_t i = 0; i < files.size(); ++i) {
      out << "0\nIMAGEDEF\n5\n" << std::hex << 0x1000 + i << std::dec << "\n";
      g(100, "AcDbRasterImageDef"), g(90, 0), g(1, ".\\" + files[i]), g(10, 100), g(20, 100), g(11, 1), g(21, 1),
          g(280, 1), g(281, 0);
    }
    g(0, "RASTERVARIABLES"), g(5, "2000"), g(100, "AcDbRasterVariables"), g(90, 0), g(70, 0), g(71, 1), g(72, 0);
    g(0, "ENDSEC"), g(0, "EOF");
    std::ofstream(tmp_.file(name)) << out.str();
    return tmp_.file(name);
  }

  // The picture of one image as the file gives it.
  QImage picture(const std::string& file) {
    QImage image(QString::fromStdString(tmp_.file(file)));
    return image.convertToFormat(QImage::Format_ARGB32);
  }

  // How the output draws the border's lines: a saved image draws the
  // engine's pixel lines, which at the point's pixel widen to the left in x
  // and upwards in y (the point lies at the left edge of a vertical line's
  // last column and below a horizontal line's last row); a rendered page
  // centres a line on its point.
  enum class Lines { Engine, Centred };

  // Where the red border lies in the output: the pixel coordinates of its
  // left, right, top and bottom lines' points. False when no border shows.
  static bool find_border(const QImage& out, Lines lines, double& left, double& right, double& top,
                          double& bottom) {
    const auto red = [&](int x, int y) {
      const QRgb c = out.pixel(x, y);
      return qRed(c) >= 200 && qGreen(c) <= 110 && qBlue(c) <= 110;
    };
    std::vector<int> columns(size_t(out.width()), 0), rows(size_t(out.height()), 0);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        if (red(x, y)) ++columns[size_t(x)], ++rows[size_t(y)];
    // The two lines of each direction: the runs of columns (rows) holding
    // at least half the most.
    const auto ends = [lines](const std::vector<int>& counts, bool vertical, double& first, double& last) {
      const int most = *std::max_element(counts.begin(), counts.end());
      if (most < 20) return false;
      std::vector<std::pair<int, int>> runs;
      for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] * 2 < most) continue;
        if (runs.empty() || runs.back().second != int(i) - 1) runs.push_back({int(i), int(i)});
        runs.back().second = int(i);
      }
      if (runs.size() != 2) return false;
      const auto point = [&](std::pair<int, int> run) {
        if (lines == Lines::Centred) return (run.first + run.second + 1) / 2.0;
        return vertical ? double(run.second) : run.second + 1.0;
      };
      first = point(runs.front());
      last = point(runs.back());
      return true;
    };
    return ends(columns, true, left, right) && ends(rows, false, top, bottom);
  }

  // Compares the output with the images placed by their u, v vectors in
  // the border found in it. Each output pixel must have a colour within
  // tolerance of the expected colour at a point up to reach pixels away
  // (the resampling may take a neighbour), or, where the output blends,
  // between the expected colours there. Returns the pixels that do not,
  // and in what the test's own reading shows.
  int mismatches(const QImage& out, const std::vector<Placed>& images, Lines lines, int reach, int tolerance,
                 bool blends, std::string& what) {
    double left = 0, right = 0, top = 0, bottom = 0;
    if (!find_border(out, lines, left, right, top, bottom)) {
      what = "no red border in the output";
      return out.width() * out.height();
    }
    std::vector<QImage> pictures;
    for (const Placed& p : images) pictures.push_back(picture(p.file));
    // The expected colour at output point (x, y).
    const auto expected = [&](double x, double y) {
      return colour_at((x - left) / (right - left) * kWidth, (bottom - y) / (bottom - top) * kHeight, images,
                       pictures);
    };
    const auto near = [tolerance](QRgb a, QRgb b) {
      return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
             std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    };
    // The expected colour of every output pixel's centre.
    QImage want(out.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) want.setPixel(x, y, expected(x + 0.5, y + 0.5));
    int bad = 0, first_x = -1, first_y = -1;
    QRect where;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        // The border itself is not judged.
        const double cx = x + 0.5, cy = y + 0.5;
        if (std::fabs(cx - left) <= reach + 2 || std::fabs(cx - right) <= reach + 2 ||
            std::fabs(cy - top) <= reach + 2 || std::fabs(cy - bottom) <= reach + 2)
          continue;
        bool found = false;
        int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        for (int dy = -reach; dy <= reach && !found; ++dy)
          for (int dx = -reach; dx <= reach && !found; ++dx) {
            const int nx = std::clamp(x + dx, 0, out.width() - 1), ny = std::clamp(y + dy, 0, out.height() - 1);
            const QRgb w = want.pixel(nx, ny);
            found = near(out.pixel(x, y), w);
            const int c[3] = {qRed(w), qGreen(w), qBlue(w)};
            for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], c[k]), high[k] = std::max(high[k], c[k]);
          }
        // A page's renderer blends an image's edge pixels with what lies
        // beside them: such a pixel lies between the colours around it.
        if (!found && blends) {
          const QRgb o = out.pixel(x, y);
          const int c[3] = {qRed(o), qGreen(o), qBlue(o)};
          found = true;
          for (int k = 0; k < 3; ++k) found = found && c[k] >= low[k] - tolerance && c[k] <= high[k] + tolerance;
        }
        if (found) continue;
        if (bad++ == 0) first_x = x, first_y = y;
        where |= QRect(x, y, 1, 1);
      }
    std::ostringstream text;
    text << bad << " pixels differ";
    if (bad > 0) {
      text << " within (" << where.left() << ", " << where.top() << ") - (" << where.right() << ", "
           << where.bottom() << "); the first at (" << first_x << ", " << first_y << "): "
           << QColor(out.pixel(first_x, first_y)).name().toStdString() << " for "
           << QColor(want.pixel(first_x, first_y)).name().toStdString();
    }
    what = text.str();
    return bad;
  }

  // Compares a saved image with the images placed as ezdxf reads them,
  // inside the red border (in drawing units) found in it. The pictures are
  // finer than the output, so the comparison is of means over blocks of
  // 6 x 6 output pixels lying wholly inside one image (lines and texts
  // drawn over an image spoil a few blocks): at least 90 % of each image's
  // blocks must agree.
  void expect_blocks_agree(const QImage& out, const QRectF& border, const std::vector<Placed>& images) {
    double left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(find_border(out, Lines::Engine, left, right, top, bottom));
    std::vector<QImage> loaded;
    for (const Placed& p : images) loaded.push_back(picture(p.file));
    const auto world = [&](double x, double y) {
      return QPointF(border.left() + (x - left) / (right - left) * border.width(),
                     border.top() + (bottom - y) / (bottom - top) * border.height());
    };
    const double pixel = border.width() / (right - left);  // drawing units per output pixel

    constexpr int kBlock = 6, kSub = 3, kTolerance = 32;
    std::vector<int> blocks(images.size(), 0), bad(images.size(), 0);
    for (int by = 0; by + kBlock <= out.height(); by += kBlock)
      for (int bx = 0; bx + kBlock <= out.width(); bx += kBlock) {
        // The topmost image holding the whole block, two pixels more on each
        // side.
        int owner = -1;
        for (size_t i = images.size(); i-- > 0 && owner < 0;) {
          const Placed& p = images[i];
          const double margin_a = 2 * pixel / std::hypot(p.u[0], p.u[1]);
          const double margin_b = 2 * pixel / std::hypot(p.v[0], p.v[1]);
          int inside = 0, touched = 0;
          for (const auto& [cx, cy] : {std::pair{bx, by}, {bx + kBlock, by}, {bx, by + kBlock}, {bx + kBlock, by + kBlock}}) {
            const QPointF w = world(cx, cy);
            double a = 0, b = 0;
            image_coordinates(p, w.x(), w.y(), a, b);
            inside += a >= margin_a && b >= margin_b && a <= p.pixels[0] - margin_a && b <= p.pixels[1] - margin_b;
            touched += a >= -margin_a && b >= -margin_b && a <= p.pixels[0] + margin_a && b <= p.pixels[1] + margin_b;
          }
          if (inside == 4) owner = int(i);
          else if (touched > 0) break;  // an edge of a later image crosses the block
        }
        if (owner < 0) continue;
        // The lines and texts of the drawing are drawn in plain colours
        // (black frames, red and yellow lines) that the pictures hardly hold:
        // the output's pixels of those colours are left out of its mean.
        double want[3] = {0, 0, 0}, got[3] = {0, 0, 0};
        int seen = 0;
        for (int y = by; y < by + kBlock; ++y)
          for (int x = bx; x < bx + kBlock; ++x) {
            const QRgb o = out.pixel(x, y);
            if (o != qRgb(0, 0, 0) && o != qRgb(255, 0, 0) && o != qRgb(255, 255, 0))
              got[0] += qRed(o), got[1] += qGreen(o), got[2] += qBlue(o), ++seen;
            for (int sy = 0; sy < kSub; ++sy)
              for (int sx = 0; sx < kSub; ++sx) {
                const QPointF w = world(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub);
                const QRgb c = colour_at(w.x(), w.y(), images, loaded);
                want[0] += qRed(c), want[1] += qGreen(c), want[2] += qBlue(c);
              }
          }
        if (seen * 2 < kBlock * kBlock) continue;
        bool agree = true;
        for (int k = 0; k < 3; ++k)
          agree = agree && std::fabs(got[k] / seen - want[k] / (kBlock * kBlock * kSub * kSub)) <= kTolerance;
        ++blocks[size_t(owner)];
        bad[size_t(owner)] += !agree;
      }
    for (size_t i = 0; i < images.size(); ++i) {
      const Placed& p = images[i];
      const std::string what = p.file + " at (" + std::to_string(p.at[0]) + ", " + std::to_string(p.at[1]) + ")";
      EXPECT_GE(blocks[i], 4) << what;
      EXPECT_LE(bad[i] * 10, blocks[i]) << what << ": " << bad[i] << " of " << blocks[i] << " blocks differ";
    }
  }

  int run(const QStringList& args) { return run_program_to_end(env_, tmp_.path(), args); }

  // The image save of the drawing at 900 x 600.
  QImage saved(const std::string& dxf) {
    const std::string png = tmp_.file("out.png");
    std::remove(png.c_str());
    EXPECT_EQ(run({"/h", "/ne", "/s=png", "/sz=900x600", QString::fromStdString("/out=" + png),
                   QString::fromStdString(dxf)}),
              0);
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }

  // The drawing printed to PDF by the program, its page rendered by poppler
  // at 150 dots per inch (where it enlarges each image pixel four times or
  // more and so paints them without blending).
  QImage printed(const std::string& dxf) {
    const std::string pdf = dxf.substr(0, dxf.size() - 4) + ".pdf";
    std::remove(pdf.c_str());
    EXPECT_EQ(run({"/ne", "/pdf", QString::fromStdString(dxf)}), 0);
    return pdf_tools::render(pdf, 1, 150, tmp_.file("page")).convertToFormat(QImage::Format_RGB32);
  }

  TempDir tmp_;
  QProcessEnvironment env_;
};

// The cases, each a drawing of its own: the images of one case lie side by
// side or over each other as a user's drawing places them.
struct Case {
  const char* what;
  std::vector<Placed> images;
};

std::vector<Case> cases() {
  const double c30 = cosd(30), s30 = sind(30);
  const std::vector<QPointF> rectangle = {{4.5, 5.5}, {29.5, 19.5}};
  const std::vector<QPointF> triangle = {{-0.5, -0.5}, {39.5, -0.5}, {-0.5, 29.5}};
  const std::vector<QPointF> notch = {{-0.5, -0.5}, {35.5, -0.5}, {35.5, 23.5}, {17.5, 10}, {-0.5, 23.5}};
  return {
      {"one image in the drawing's lines: the drawing is drawn, not the picture file copied",
       {{"a.jpg", {100, 50}, {3, 0}, {0, 3}, {40, 30}}}},
      {"side by side: the same picture twice, then the others",
       {{"a.jpg", {10, 10}, {1, 0}, {0, 1}, {40, 30}},
        {"a.jpg", {60, 10}, {1, 0}, {0, 1}, {40, 30}},
        {"b.png", {110, 10}, {1, 0}, {0, 1}, {40, 30}},
        {"c.tif", {160, 10}, {1.2, 0}, {0, 1.2}, {36, 24}},
        {"a.jpg", {220, 60}, {1.5, 0}, {0, 2}, {40, 30}}}},
      {"overlapping, each later one on top; alpha shows what lies under it",
       {{"c.tif", {20, 20}, {2, 0}, {0, 2}, {36, 24}},
        {"a.jpg", {60, 40}, {2, 0}, {0, 2}, {40, 30}},
        {"b.png", {100, 60}, {2, 0}, {0, 2}, {40, 30}, 15},
        {"a.jpg", {170, 30}, {2, 0}, {0, 2}, {40, 30}, 15}}},
      {"turned by 30, 90 and 180 degrees, no corners painted",
       {{"a.jpg", {40, 20}, {2 * c30, 2 * s30}, {-2 * s30, 2 * c30}, {40, 30}},
        {"b.png", {170, 20}, {2 * c30, 2 * s30}, {-2 * s30, 2 * c30}, {40, 30}, 15},
        {"c.tif", {290, 110}, {0, 2}, {-2, 0}, {36, 24}},
        {"c.tif", {100, 190}, {-2, 0}, {0, -2}, {36, 24}}}},
      {"mirrored: rows going down, and mirror images turned",
       {{"a.jpg", {10, 100}, {2, 0}, {0, -2}, {40, 30}},
        {"b.png", {100, 30}, {0, 2}, {2, 0}, {40, 30}},
        {"a.jpg", {180, 60}, {2 * c30, 2 * s30}, {2 * s30, -2 * c30}, {40, 30}}}},
      {"clipped by a rectangle and by polygons, turned and mirrored too",
       {{"a.jpg", {10, 10}, {2, 0}, {0, 2}, {40, 30}, 7, rectangle},
        {"a.jpg", {100, 10}, {2, 0}, {0, 2}, {40, 30}, 7, triangle},
        {"c.tif", {200, 10}, {2, 0}, {0, 2}, {36, 24}, 7, notch},
        {"a.jpg", {60, 100}, {2 * c30, 2 * s30}, {-2 * s30, 2 * c30}, {40, 30}, 7, triangle},
        {"a.jpg", {190, 190}, {2, 0}, {0, -2}, {40, 30}, 7, rectangle}}},
  };
}

// The image save shows every image where its u, v vectors place it.
TEST_F(DrawingImages, TheImageSaveShowsEveryImageAsTheFilePlacesIt) {
  for (const Case& c : cases()) {
    const QImage out = saved(drawing("images.dxf", c.images));
    ASSERT_EQ(out.size(), QSize(900, 600)) << c.what;
    std::string what;
    EXPECT_LE(mismatches(out, c.images, Lines::Engine, 1, 40, false, what), 900 * 600 / 2000) << c.what << ": " << what;
  }
}


// The printed page shows the same images where the file places them: the
// printer's context paints them as vectors of the page.
TEST_F(DrawingImages, ThePrintedPageShowsEveryImageAsTheFilePlacesIt) {
  for (const Case& c : cases()) {
    const QImage page = printed(drawing("page.dxf", c.images));
    ASSERT_FALSE(page.isNull()) << c.what;
    std::string what;
    EXPECT_LE(mismatches(page, c.images, Lines::Centred, 2, 48, true, what), page.width() * page.height() / 2000)
        << c.what << ": " << what;
  }
}

// ezdxf's reading of every IMAGE a drawing shows, in drawing order, those of
// block references placed by the references, one line each: the picture's
// file name, insertion point, u and v, pixel size, display flags and the clip
// boundary's vertices when the boundary is used. An image in a block is
// carried by the product of its references' transforms (ezdxf's own matrix
// of each INSERT, base point included); ezdxf's virtual entities are not
// used, as they give a reference inside an unequally scaled, turned one an
// unsheared placement.
const char* const kEzdxfImages = R"(
import sys, ezdxf
from ezdxf.math import Matrix44
doc = ezdxf.readfile(sys.argv[1])
def image(e, m):
    d = doc.entitydb.get(e.dxf.image_def_handle)
    if d is None or not (e.dxf.flags & 1):
        return
    name = d.dxf.filename.replace('\\', '/').split('/')[-1].lower()
    clip = [c for v in e.boundary_path for c in (v.x, v.y)] if e.dxf.flags & 4 else []
    i, s = m.transform(e.dxf.insert), e.dxf.image_size
    u, v = m.transform_direction(e.dxf.u_pixel), m.transform_direction(e.dxf.v_pixel)
    print('IMAGE', name, i.x, i.y, u.x, u.y, v.x, v.y, int(s.x), int(s.y), e.dxf.flags, len(clip) // 2, *clip)
def walk(entities, m):
    for e in entities:
        if e.dxftype() == 'IMAGE':
            image(e, m)
        elif e.dxftype() == 'INSERT':
            walk(doc.blocks[e.dxf.name], e.matrix44() * m)
walk(doc.modelspace(), Matrix44())
)";

std::vector<Placed> ezdxf_images(const std::string& dxf) {
  const dwgkit::ProcessResult r = dwgkit::run_process({"/usr/bin/python3", "-c", kEzdxfImages, dxf}, 120);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::vector<Placed> images;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string word;
    Placed p;
    size_t vertices = 0;
    if (!(in >> word) || word != "IMAGE") continue;
    in >> p.file >> p.at[0] >> p.at[1] >> p.u[0] >> p.u[1] >> p.v[0] >> p.v[1] >> p.pixels[0] >> p.pixels[1] >>
        p.display >> vertices;
    for (size_t k = 0; k < vertices; ++k) {
      double x = 0, y = 0;
      in >> x >> y;
      p.clip.emplace_back(x, y);
    }
    if (in) images.push_back(p);
  }
  return images;
}

// The corpus drawing of images (rotated, scaled, stretched, mirrored,
// clipped, transparent, overlapping, in blocks scaled equally and unequally)
// with its pictures beside it under the names it gives them: each image
// shown lies where ezdxf's reading of its insertion, u, v and clip boundary
// places it, compared block by block. A red border drawn around the drawing
// in the test's copy tells where the drawing lies. The
// fourth picture the drawing names is missing: the hidden run draws the
// drawing without it and says so in one line.
TEST_F(DrawingImages, TheCorpusImagesLieWhereEzdxfPlacesThem) {
  const std::string corpus = std::string(VT_TESTDATA) + "/corpus/dxf/";
  const std::pair<const char*, const char*> pictures[] = {
      {"ezdxf__image_image1.jpg", "image1.jpg"},
      {"ezdxf__image_image2.png", "image2.png"},
      {"ezdxf__image_image3.jpg", "image3.jpg"}};
  for (const auto& [from, to] : pictures) std::filesystem::copy_file(corpus + from, tmp_.file(to));
  std::ifstream in(corpus + "ezdxf__image_images.dxf", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The border, 8 units or more outside the drawing's extents, as LINEs at
  // the end of the entities.
  const QRectF border(90, 60, 205, 185);
  const size_t entities = text.find("ENTITIES");
  ASSERT_NE(entities, std::string::npos);
  const size_t end = text.rfind("  0", text.find("ENDSEC", entities));
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::ostringstream lines;
  const double corners[5][2] = {{border.left(), border.top()},
                                {border.right(), border.top()},
                                {border.right(), border.bottom()},
                                {border.left(), border.bottom()},
                                {border.left(), border.top()}};
  for (int k = 0; k < 4; ++k)
    lines << "  0" << eol << "LINE" << eol << "  5" << eol << "FFF" << k << eol << "  8" << eol << "0" << eol
          << " 62" << eol << "1" << eol << " 10" << eol << corners[k][0] << eol << " 20" << eol << corners[k][1]
          << eol << " 30" << eol << "0" << eol << " 11" << eol << corners[k + 1][0] << eol << " 21" << eol
          << corners[k + 1][1] << eol << " 31" << eol << "0" << eol;
  text.insert(end, lines.str());
  const std::string dxf = tmp_.file("images.dxf");
  std::ofstream(dxf, std::ios::binary) << text;

  // ezdxf's images whose picture is there (the drawing names a fourth that
  // is missing).
  std::vector<Placed> images;
  for (const Placed& p : ezdxf_images(corpus + "ezdxf__image_images.dxf"))
    if (std::filesystem::exists(tmp_.file(p.file))) images.push_back(p);
  ASSERT_GE(images.size(), 50u);

  const std::string png = tmp_.file("out.png");
  // The hidden run goes on without the missing picture and says so in one
  // line of its error output.
  QProcess program;
  program.setProcessEnvironment(env_);
  program.setWorkingDirectory(QString::fromStdString(tmp_.path()));
  program.start(VT_PROGRAM, {"/h", "/ne", "/s=png", "/sz=1800x1600", QString::fromStdString("/out=" + png),
                             QString::fromStdString(dxf)});
  ASSERT_TRUE(program.waitForFinished(120000));
  ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QStringList errors = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
  EXPECT_TRUE(errors[0].contains("IMAGE4.JPG", Qt::CaseInsensitive)) << errors[0].toStdString();
  const QImage out = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  expect_blocks_agree(out, border, images);
}

// Images in blocks turned, scaled unequally and mirrored, one of them turned
// inside its block too (its pixels then become parallelograms), and a block
// of such blocks: each image lies where ezdxf's reading places it (ezdxf's
// virtual entities carry the references' placement into u and v), in the
// image save and on the printed page.
TEST_F(DrawingImages, ImagesInTurnedUnequallyScaledAndMirroredBlocksFollowTheirBlocks) {
  const char* const make = R"(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
a = doc.add_image_def(filename='a.jpg', size_in_pixel=(40, 30))
c = doc.add_image_def(filename='c.tif', size_in_pixel=(36, 24))
for p, q in [((0, 0), (300, 0)), ((300, 0), (300, 200)), ((300, 200), (0, 200)), ((0, 200), (0, 0))]:
    msp.add_line(p, q, dxfattribs={'color': 1})
upright = doc.blocks.new('UPRIGHT')
upright.add_image(a, insert=(0, 0), size_in_units=(20, 15))
turned = doc.blocks.new('TURNED')
turned.add_image(c, insert=(2, 1), size_in_units=(18, 12), rotation=30)
both = doc.blocks.new('BOTH')
both.add_blockref('UPRIGHT', (0, 0), dxfattribs={'xscale': 1.5, 'rotation': 15})
both.add_blockref('TURNED', (30, 0), dxfattribs={'yscale': -1})
msp.add_blockref('UPRIGHT', (15, 20), dxfattribs={'xscale': 2, 'yscale': 1, 'rotation': 30})
msp.add_blockref('UPRIGHT', (140, 20), dxfattribs={'xscale': -1.5, 'yscale': 2})
msp.add_blockref('TURNED', (180, 60), dxfattribs={'xscale': 2.5, 'yscale': 1, 'rotation': -20})
msp.add_blockref('TURNED', (40, 150), dxfattribs={'xscale': 1, 'yscale': 2})
msp.add_blockref('BOTH', (150, 120), dxfattribs={'xscale': 2, 'yscale': 1.5, 'rotation': 10})
doc.saveas(sys.argv[1])
)";
  const std::string dxf = tmp_.file("blocks.dxf");
  const dwgkit::ProcessResult made = dwgkit::run_process({"/usr/bin/python3", "-c", make, dxf}, 120);
  ASSERT_EQ(made.exit_code, 0) << made.output;
  const std::vector<Placed> images = ezdxf_images(dxf);
  ASSERT_EQ(images.size(), 6u);
  // Pixel by pixel, as the saves and pages of the other drawings are
  // compared.
  const QImage out = saved(dxf);
  ASSERT_EQ(out.size(), QSize(900, 600));
  std::string what;
  EXPECT_LE(mismatches(out, images, Lines::Engine, 1, 40, false, what), 900 * 600 / 2000) << what;
  const QImage page = printed(dxf);
  ASSERT_FALSE(page.isNull());
  EXPECT_LE(mismatches(page, images, Lines::Centred, 2, 48, true, what), page.width() * page.height() / 2000) << what;
}

}  // namespace
