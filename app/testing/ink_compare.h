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
// (dx, dy) onto A; with step n, only every n-th inked pixel of A is looked up.
inline double found(const std::vector<char>& a, QSize size_a, const std::vector<char>& b, QSize size_b, int dx,
                    int dy, int reach, int step = 1) {
  long total = 0, hit = 0, seen = 0;
  for (int y = 0; y < size_a.height(); ++y)
    for (int x = 0; x < size_a.width(); ++x) {
      if (!a[size_t(y) * size_t(size_a.width()) + size_t(x)]) continue;
      if (seen++ % step != 0) continue;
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
  // The extents' corners meet first. Strokes drawn thicker in one of the
  // two (the picture's lines are whole pixels wide) move an edge of its
  // extents by a pixel or two: where that placement falls short, the page
  // is placed where the ink of both agrees best within three pixels of it
  // (judged on a sample of the ink; the corner placement stays when it
  // does as well).
  const int corner_dx = picture_extents.left() - page_extents.left(), corner_dy = picture_extents.top() - page_extents.top();
  result.picture_in_page = found(picture_mask, picture.size(), page_mask, page.size(), corner_dx, corner_dy, 2);
  result.page_in_picture = found(page_mask, page.size(), picture_mask, picture.size(), -corner_dx, -corner_dy, 2);
  if (std::min(result.picture_in_page, result.page_in_picture) >= 0.97) return result;
  const auto both = [&](int dx, int dy, int step) {
    return std::min(found(picture_mask, picture.size(), page_mask, page.size(), dx, dy, 2, step),
                    found(page_mask, page.size(), picture_mask, picture.size(), -dx, -dy, 2, step));
  };
  const int step = std::max(1, std::max(result.picture_ink, result.page_ink) / 4000);
  int dx = corner_dx, dy = corner_dy;
  double best = both(dx, dy, step);
  for (int v = -3; v <= 3; ++v)
    for (int u = -3; u <= 3; ++u) {
      const double share = both(corner_dx + u, corner_dy + v, step);
      if (share > best + 1e-9) best = share, dx = corner_dx + u, dy = corner_dy + v;
    }
  result.picture_in_page = found(picture_mask, picture.size(), page_mask, page.size(), dx, dy, 2);
  result.page_in_picture = found(page_mask, page.size(), picture_mask, picture.size(), -dx, -dy, 2);
  return result;
}

// A picture (a photograph, a raster document's image save) against a page
// by colour: the page is rendered so that its content (what is not white
// paper) covers as many pixels as the picture's content along the longer
// side, the two contents are laid onto each other, and a pixel agrees when
// its colour is within `near` (the sum of the three channels' differences)
// of the picture's. A photograph has no ink in the drawing sense: every pixel is
// its own colour.
struct ColourAgreement {
  double agreeing = 0.0;      // share of the content's pixels whose colours agree
  double mean_difference = 0.0;  // mean of the channels' summed differences
  std::string trouble;
  QRect picture_extents, page_extents;
};

inline ColourAgreement compare_page_colours_with_picture(const std::string& pdf_path, int index,
                                                         const QImage& picture_in, int near = 60) {
  ColourAgreement result;
  PdfFile pdf;
  if (!pdf.open(pdf_path) || index >= pdf.page_count()) {
    result.trouble = "the PDF cannot be read";
    return result;
  }
  const QImage picture = picture_in.convertToFormat(QImage::Format_RGB32);
  // Content: anything not (nearly) white.
  auto content = [](const QImage& image) {
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (765 - qRed(row[x]) - qGreen(row[x]) - qBlue(row[x]) > 24)
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
  };
  result.picture_extents = content(picture);
  const QSizeF points = pdf.page_size(index);
  auto render = [&](double scale) {
    const QSize size(std::max(1, int(std::lround(points.width() * scale))),
                     std::max(1, int(std::lround(points.height() * scale))));
    return pdf.render(index, size, QRect(QPoint(0, 0), size), 0).convertToFormat(QImage::Format_RGB32);
  };
  double scale = 2.0;
  QImage page = render(scale);
  result.page_extents = content(page);
  if (result.picture_extents.isEmpty() || result.page_extents.isEmpty()) {
    result.trouble = "one of the two is blank";
    return result;
  }
  const bool by_width = result.picture_extents.width() >= result.picture_extents.height();
  for (int round = 0; round < 4; ++round) {
    const int want = by_width ? result.picture_extents.width() : result.picture_extents.height();
    const int have = by_width ? result.page_extents.width() : result.page_extents.height();
    if (round > 0 && std::abs(want - have) <= 1) break;
    scale *= double(want) / std::max(1, have);
    page = render(scale);
    result.page_extents = content(page);
    if (result.page_extents.isEmpty()) break;
  }
  // The page is at the picture's scale now (along the longer side). Its
  // content is laid onto the picture's two ways: stretched to the
  // picture's content box (a photograph's edges lie within a pixel of each
  // other), or corner on corner unstretched (faint edges of what the
  // picture leaves see-through may reach a little further on one of the
  // two); the better agreement counts.
  const QImage mine = picture.copy(result.picture_extents);
  const QImage stretched = page.copy(result.page_extents)
                               .scaled(mine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
  const QImage laid = page.copy(QRect(result.page_extents.topLeft(), mine.size())).convertToFormat(QImage::Format_RGB32);
  for (const QImage* theirs : {&stretched, &laid}) {
    long agree = 0, total = 0;
    double sum = 0.0;
    for (int y = 0; y < mine.height(); ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(mine.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(theirs->constScanLine(y));
      for (int x = 0; x < mine.width(); ++x) {
        const int d = std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x])) +
                      std::abs(qBlue(a[x]) - qBlue(b[x]));
        sum += d;
        ++total;
        if (d <= near) ++agree;
      }
    }
    const double share = total > 0 ? double(agree) / double(total) : 0.0;
    if (share < result.agreeing) continue;
    result.agreeing = share;
    result.mean_difference = total > 0 ? sum / double(total) : 0.0;
  }
  return result;
}
