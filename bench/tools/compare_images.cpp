// Compares two saved images pixel for pixel (decoded, so two encodings of the
// same pixels are equal): prints nothing and exits 0 when they are equal, else
// one line with the sizes or the count of differing pixels and the box round
// them, and exits 1. Exit 2 when an image cannot be read. Used by
// bench/image_references.sh to check that a change draws nothing otherwise.
#include <QImage>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BEFORE AFTER\n", argv[0]);
    return 2;
  }
  const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
  const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
  if (a.isNull() || b.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", a.isNull() ? argv[1] : argv[2]);
    return 2;
  }
  if (a.size() != b.size()) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
    return 1;
  }
  long long differing = 0;
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (pa[x] == pb[x]) continue;
      ++differing;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (differing == 0) return 0;
  std::printf("%lld pixels differ, within x %d-%d, y %d-%d\n", differing, left, right, top, bottom);
  return 1;
}
