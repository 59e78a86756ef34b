#pragma once
// Test helper: what an image the program wrote or printed holds, read by
// its dark pixels (grey below 128 of 255), as the output tests judge pages
// and saved images.
#include <QImage>
#include <QRect>
#include <vector>

// The dark pixels of the image, or of the part of it given.
inline int dark_pixels(const QImage& image, QRect part = QRect()) {
  if (part.isNull()) part = image.rect();
  int dark = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  return dark;
}

// The lengths of the runs of dark pixels down column x, from the top (a run
// that reaches the bottom edge is not counted): the widths of the
// horizontal lines the column crosses.
inline std::vector<int> dark_runs_down(const QImage& image, int x) {
  std::vector<int> runs;
  int run = 0;
  for (int y = 0; y < image.height(); ++y) {
    if (qGray(image.pixel(x, y)) < 128) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}
