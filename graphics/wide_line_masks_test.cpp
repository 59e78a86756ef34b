#include "graphics/wide_line_masks.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int32_t, int32_t>;  // (y, x) from the line's start

// What Qt's painter fills for the line from (0, 0) to (dx, dy) of that
// width, drawn as the device layer draws a wide polyline (aliased, round
// ends and joins), on an image with room around the line for its ends.
std::set<Pixel> painters_stroke(int32_t dx, int32_t dy, int32_t width) {
  const int32_t margin = width + 4;
  const int32_t ox = margin + (dx < 0 ? -dx : 0), oy = margin + (dy < 0 ? -dy : 0);
  QImage image(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1, QImage::Format_RGB32);
  image.fill(0xff000000u);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(QPen(QColor::fromRgb(0xffffffffu), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygon({QPoint(ox, oy), QPoint(ox + dx, oy + dy)}));
  }
  std::set<Pixel> lit;
  for (int32_t y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int32_t x = 0; x < image.width(); ++x)
      if ((row[x] & 0xffffffu) != 0) lit.insert({y - oy, x - ox});
  }
  return lit;
}

// The kept shape of every width, the narrow ones found by walking the rows
// and the wide ones taken from the painter, is the painter's stroke: lines
// of every direction a few pixels long (as curves and texts draw them),
// steep and shallow ones up to the longest kept, the line of no length (the
// painter draws nothing for it), and lines where the walk's round ends would
// differ from the painter's at widths over 9. The box kept with the shape
// holds its pixels exactly.
TEST(WideLineMasks, KeptShapesAreThePaintersStroke) {
  std::vector<std::pair<int32_t, int32_t>> lines;
  for (int32_t dx = -4; dx <= 4; ++dx)
    for (int32_t dy = -4; dy <= 4; ++dy) lines.push_back({dx, dy});
  for (int32_t k = -128; k <= 128; k += 17) {
    lines.push_back({128, k});
    lines.push_back({k, -128});
    lines.push_back({-128, -k});
    lines.push_back({-k, 128});
  }
  for (int32_t dy = -70; dy <= -35; ++dy) lines.push_back({-3, dy});
  for (const auto& d : {std::pair{37, 36}, {-100, 99}, {1, 127}, {-127, 1}, {64, -64}, {5, 90}, {-90, -5}})
    lines.push_back(d);
  int32_t mismatches = 0;
  for (int32_t width = 1; width <= 16 && mismatches < 5; ++width) {
    for (const auto& [dx, dy] : lines) {
      const WideLineMask* mask = wide_line_mask(dx, dy, width);
      ASSERT_NE(mask, nullptr) << dx << " " << dy << " width " << width;
      std::set<Pixel> kept;
      for (const PixelOffset& o : mask->pixels) kept.insert({o.y, o.x});
      const std::set<Pixel> want = painters_stroke(dx, dy, width);
      if (kept != want || kept.size() != mask->pixels.size()) {
        ++mismatches;
        ADD_FAILURE() << "line " << dx << " " << dy << " width " << width << ": " << kept.size() << " pixels kept, "
                      << want.size() << " stroked";
        continue;
      }
      if (kept.empty()) continue;
      int32_t left = kept.begin()->second, right = left;
      for (const Pixel& p : kept) {
        left = std::min(left, p.second);
        right = std::max(right, p.second);
      }
      EXPECT_EQ(mask->top, kept.begin()->first) << dx << " " << dy << " width " << width;
      EXPECT_EQ(mask->bottom, kept.rbegin()->first) << dx << " " << dy << " width " << width;
      EXPECT_EQ(mask->left, left) << dx << " " << dy << " width " << width;
      EXPECT_EQ(mask->right, right) << dx << " " << dy << " width " << width;
    }
  }
  EXPECT_EQ(wide_line_mask(129, 0, 2), nullptr) << "too long to keep";
  EXPECT_EQ(wide_line_mask(0, 0, 17), nullptr) << "too wide to keep";
}

}  // namespace
