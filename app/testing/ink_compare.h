#pragma once
// Test helper: does a printed page show what the screen shows? A page of a
// PDF (poppler) is rendered so that its ink covers the same extents as the
// ink of a picture (the drawing's image save), and the inked pixels of each
// are looked up in the other: a pixel agrees when the other has ink within
// two pixels of it. Colours do not count (the page prints colour 7 black on
// white, the screen draws it white on black): ink is what differs from the
// picture's background.
#include <QImage>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pdf.h"

struct InkAgreement {
  double picture_in_page = 0.0;  // share of the picture's ink found on the page
  double page_in_picture = 0.0;  // share of the page's ink found in the picture
  int picture_ink = 0, page_ink = 0;
  std::string trouble;  // why no comparison could be made (empty when made)
  QRect picture_extents, page_extents;  // where the ink lies in each
};

namespace ink_compare_detail {

constexpr int kFaintPageInk = 24;

// The colour most of the border shows.
inline QRgb background(const QImage& image) {
  std::vector<std::pair<QRgb, int>> counts;
  auto add = [&](QRgb c) {
    c |= 0xff000000u;
    for (auto& [colour, n] : counts)
      if (colour == c) {
        ++n;
        return;
      }
    counts.push_back({c, 1});
  };
  for (int x = 0; x < image.width(); ++x) add(image.pixel(x, 0)), add(image.pixel(x, image.height() - 1));
  for (int y = 0; y < image.height(); ++y) add(image.pixel(0, y)), add(image.pixel(image.width() - 1, y));
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// Ink: a pixel that stands out from the background by more than least
// (the sum of the three channels' differences). A page's thinnest lines
// come out of the renderer as faint anti-aliased strokes: they count with a
// lower bar than a picture's pixels.
inline std::vector<char> ink(const QImage& image, QRect& extents, int& count, int least = 60) {
  const QRgb bg = background(image);
  std::vector<char> mask(size_t(image.width()) * size_t(image.height()), 0);
  extents = QRect();
  count = 0;
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = row[x];
      const int d = std::abs(qRed(c) - qRed(bg)) + std::abs(qGreen(c) - qGreen(bg)) + std::abs(qBlue(c) - qBlue(bg));
      if (d <= least) continue;
      mask[size_t(y) * size_t(image.width()) + size_t(x)] = 1;
      ++count;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (count > 0) extents = QRect(QPoint(x0, y0), QPoint(x1, y1));
  return mask;
}

// The share of A's ink that has ink of B within reach pixels, B shifted by
// (dx, dy) onto A.
inline double found(const std::vector<char>& a, QSize size_a, const std::vector<char>& b, QSize size_b, int dx,
                    int dy, int reach) {
  long total = 0, hit = 0;
  for (int y = 0; y < size_a.height(); ++y)
    for (int x = 0; x < size_a.width(); ++x) {
      if (!a[size_t(y) * size_t(size_a.width()) + size_t(x)]) continue;
      ++total;
      bool near = false;
      for (int v = -reach; v <= reach && !near; ++v)
        for (int u = -reach; u <= reach && !near; ++u) {
          const int bx = x - dx + u, by = y - dy + v;
          if (bx < 0 || by < 0 || bx >= size_b.width() || by >= size_b.height()) continue;
          near = b[size_t(by) * size_t(size_b.width()) + size_t(bx)] != 0;
        }
      if (near) ++hit;
    }
  return total > 0 ? double(hit) / double(total) : 1.0;
}

}  // namespace ink_compare_detail

// Compares page index of the PDF with the picture (both as ARGB32).
inline InkAgreement compare_page_with_picture(const std::string& pdf_path, int index, const QImage& picture_in) {
  using namespace ink_compare_detail;
  InkAgreement result;
  PdfFile pdf;
  if (!pdf.open(pdf_path) || index >= pdf.page_count()) {
    result.trouble = "the PDF cannot be read";
    return result;
  }
  const QImage picture = picture_in.convertToFormat(QImage::Format_ARGB32);
  QRect picture_extents;
  const std::vector<char> picture_mask = ink(picture, picture_extents, result.picture_ink);
  const QSizeF points = pdf.page_size(index);
  // A first rendering finds where the page's ink lies; the second makes its
  // extents as large as the picture's.
  auto render = [&](double scale) {
    const QSize size(std::max(1, int(std::lround(points.width() * scale))),
                     std::max(1, int(std::lround(points.height() * scale))));
    return pdf.render(index, size, QRect(QPoint(0, 0), size), 0).convertToFormat(QImage::Format_ARGB32);
  };
  double scale = 2.0;
  QImage page = render(scale);
  QRect page_extents;
  std::vector<char> page_mask = ink(page, page_extents, result.page_ink, kFaintPageInk);
  if (result.picture_ink == 0 || result.page_ink == 0) {
    result.picture_in_page = result.page_in_picture = result.picture_ink == result.page_ink ? 1.0 : 0.0;
    if (result.picture_ink != result.page_ink) result.trouble = "one of the two has no ink at all";
    return result;
  }
  // The renderer's own rounding of the resolution makes the size of the
  // ink come out a little off: a few rounds bring it to the picture's.
  // Matched along the longer side, where a pixel weighs least.
  const bool by_width = picture_extents.width() >= picture_extents.height();
  for (int round = 0; round < 4; ++round) {
    const int want = by_width ? picture_extents.width() : picture_extents.height();
    const int have = by_width ? page_extents.width() : page_extents.height();
    if (round > 0 && std::abs(want - have) <= 1) break;
    scale *= double(want) / std::max(1, have);
    page = render(scale);
    page_mask = ink(page, page_extents, result.page_ink, kFaintPageInk);
    if (result.page_ink == 0) break;
  }
  result.picture_extents = picture_extents;
  result.page_extents = page_extents;
  const int dx = picture_extents.left() - page_extents.left(), dy = picture_extents.top() - page_extents.top();
  result.picture_in_page = found(picture_mask, picture.size(), page_mask, page.size(), dx, dy, 2);
  result.page_in_picture = found(page_mask, page.size(), picture_mask, picture.size(), -dx, -dy, 2);
  return result;
}
