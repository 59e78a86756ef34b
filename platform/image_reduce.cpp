// Reduction of images by blocks: ink kept for bi-level images, colours
// averaged for the others. The source is read row by row where it lies, so
// that a large image is never copied whole.
#include "platform/image_reduce.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The blocks of a side of length source reduced to count pixels: pixel j
// covers source pixels [begin[j], begin[j + 1]), each block at least one.
std::vector<int> blocks(int source, int count) {
  std::vector<int> begin(static_cast<size_t>(count) + 1);
  for (int j = 0; j <= count; ++j) begin[j] = static_cast<int>(int64_t(j) * source / count);
  return begin;
}

// Bits set in a word, by halves, nibbles and bytes: the program runs on
// processors without a counting instruction.
int bits_set(uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555ull;
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

bool bilevel(const QImage& image) {
  return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// Bits of a bi-level row in [a, b) of one byte (0 <= a < b <= 8), as the
// format orders them.
uint8_t byte_mask(int a, int b, bool msb_first) {
  const unsigned m = (0xFFu >> (8 - (b - a))) & 0xFFu;  // b - a low bits
  return static_cast<uint8_t>(msb_first ? m << (8 - b) : m << a);
}

// The bits of columns [a, b) of a bi-level row: bytes first..last, the
// first and the last only in part.
struct BitSpan {
  int first = 0, last = 0;
  uint8_t first_mask = 0, last_mask = 0;
  BitSpan(int a, int b, bool msb_first) : first(a >> 3), last((b - 1) >> 3) {
    if (first == last) {
      first_mask = last_mask = byte_mask(a & 7, b - first * 8, msb_first);
      return;
    }
    first_mask = byte_mask(a & 7, 8, msb_first);
    last_mask = byte_mask(0, b - last * 8, msb_first);
  }
  bool any(const uint8_t* bits) const {
    if (bits[first] & first_mask) return true;
    if (first == last) return false;
    for (int k = first + 1; k < last; ++k)
      if (bits[k]) return true;
    return (bits[last] & last_mask) != 0;
  }
};

QImage reduce_bilevel(const QImage& image, const QRect& source, const QSize& size) {
  const bool msb = image.format() == QImage::Format_Mono;
  const int ink = bilevel_ink_index(image);
  QImage out(size, image.format());
  if (out.isNull()) return out;
  out.setColorTable(image.colorTable());
  // Ink bits as ones: rows whose ink is 0 are read complemented.
  const uint8_t flip = ink == 1 ? 0x00 : 0xFF;
  const int first_byte = source.left() >> 3, last_byte = source.right() >> 3;
  const int shift = first_byte * 8;  // column of the first bit of the row read
  std::vector<uint8_t> ink_bits(static_cast<size_t>(last_byte - first_byte) + 1);
  const std::vector<int> cols = blocks(source.width(), size.width());
  const std::vector<int> rows = blocks(source.height(), size.height());
  std::vector<BitSpan> spans;
  spans.reserve(static_cast<size_t>(size.width()));
  for (int j = 0; j < size.width(); ++j)
    spans.emplace_back(source.left() + cols[j] - shift, source.left() + cols[j + 1] - shift, msb);
  for (int i = 0; i < size.height(); ++i) {
    std::fill(ink_bits.begin(), ink_bits.end(), uint8_t{0});
    for (int r = rows[i]; r < rows[i + 1]; ++r) {
      const uint8_t* line = image.constScanLine(source.top() + r) + first_byte;
      for (size_t k = 0; k < ink_bits.size(); ++k) ink_bits[k] |= static_cast<uint8_t>(line[k] ^ flip);
    }
    uint8_t* row = out.scanLine(i);
    std::fill(row, row + (size.width() + 7) / 8, flip);  // paper
    for (int j = 0; j < size.width(); ++j) {
      if (!spans[j].any(ink_bits.data())) continue;
      const uint8_t bit = static_cast<uint8_t>(msb ? 0x80 >> (j & 7) : 1 << (j & 7));
      if (ink == 1) row[j >> 3] |= bit;
      else row[j >> 3] &= static_cast<uint8_t>(~bit);
    }
  }
  return out;
}

QImage reduce_grey(const QImage& image, const QRect& source, const QSize& size) {
  QImage out(size, QImage::Format_Grayscale8);
  if (out.isNull()) return out;
  std::vector<uint32_t> sums(static_cast<size_t>(source.width()));
  const std::vector<int> cols = blocks(source.width(), size.width());
  const std::vector<int> rows = blocks(source.height(), size.height());
  for (int i = 0; i < size.height(); ++i) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (int r = rows[i]; r < rows[i + 1]; ++r) {
      const uint8_t* line = image.constScanLine(source.top() + r) + source.left();
      for (size_t x = 0; x < sums.size(); ++x) sums[x] += line[x];
    }
    uint8_t* row = out.scanLine(i);
    const uint64_t height = static_cast<uint64_t>(rows[i + 1] - rows[i]);
    for (int j = 0; j < size.width(); ++j) {
      uint64_t sum = 0;
      for (int x = cols[j]; x < cols[j + 1]; ++x) sum += sums[x];
      const uint64_t n = height * static_cast<uint64_t>(cols[j + 1] - cols[j]);
      row[j] = static_cast<uint8_t>((sum + n / 2) / n);
    }
  }
  return out;
}

// Colours averaged channel by channel over 32-bit pixels (premultiplied
// where there is alpha, so that transparent pixels lend no colour); rows of
// other formats are converted a block's rows at a time.
QImage reduce_colour(const QImage& image, const QRect& source, const QSize& size) {
  const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage out(size, format);
  if (out.isNull()) return out;
  const bool direct = image.format() == format;
  std::vector<uint32_t> sums(static_cast<size_t>(source.width()) * 4);
  const std::vector<int> cols = blocks(source.width(), size.width());
  const std::vector<int> rows = blocks(source.height(), size.height());
  QImage band;
  for (int i = 0; i < size.height(); ++i) {
    std::fill(sums.begin(), sums.end(), 0u);
    if (!direct) {
      band = image.copy(QRect(source.left(), source.top() + rows[i], source.width(), rows[i + 1] - rows[i]));
      band.convertTo(format);
      if (band.isNull()) return QImage();
    }
    for (int r = rows[i]; r < rows[i + 1]; ++r) {
      const auto* line = reinterpret_cast<const uint32_t*>(
          direct ? image.constScanLine(source.top() + r) + size_t(source.left()) * 4 : band.constScanLine(r - rows[i]));
      for (int x = 0; x < source.width(); ++x) {
        const uint32_t p = line[x];
        uint32_t* s = &sums[size_t(x) * 4];
        s[0] += p & 0xFF;
        s[1] += (p >> 8) & 0xFF;
        s[2] += (p >> 16) & 0xFF;
        s[3] += p >> 24;
      }
    }
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(i));
    const uint64_t height = static_cast<uint64_t>(rows[i + 1] - rows[i]);
    for (int j = 0; j < size.width(); ++j) {
      uint64_t c[4] = {0, 0, 0, 0};
      for (int x = cols[j]; x < cols[j + 1]; ++x)
        for (int k = 0; k < 4; ++k) c[k] += sums[size_t(x) * 4 + k];
      const uint64_t n = height * static_cast<uint64_t>(cols[j + 1] - cols[j]);
      uint32_t p = 0;
      for (int k = 0; k < 4; ++k) p |= static_cast<uint32_t>((c[k] + n / 2) / n) << (8 * k);
      row[j] = p;
    }
  }
  return out;
}

}  // namespace

int bilevel_ink_index(const QImage& image) {
  if (!bilevel(image) || image.colorCount() < 2) return 1;
  // The count of a picture shown again is remembered: a redraw reduces the
  // same bitmap over and over.
  struct Counted {
    qint64 key = 0;
    int ink = 1;
  };
  static Counted counted[8];
  static size_t next = 0;
  for (const Counted& c : counted)
    if (c.key != 0 && c.key == image.cacheKey()) return c.ink;
  // Pixels of index 1, counted by whole bytes; the bits past the last column
  // of a row are left out.
  const int full = image.width() / 8, rest = image.width() % 8;
  const bool msb = image.format() == QImage::Format_Mono;
  const uint8_t tail = rest == 0 ? 0 : byte_mask(0, rest, msb);
  int64_t ones = 0;
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* line = image.constScanLine(y);
    int x = 0;
    for (; x + 8 <= full; x += 8) {
      uint64_t word = 0;
      std::memcpy(&word, line + x, 8);
      ones += bits_set(word);
    }
    for (; x < full; ++x) ones += bits_set(line[x]);
    if (rest) ones += bits_set(static_cast<uint8_t>(line[full] & tail));
  }
  const int64_t zeros = int64_t(image.width()) * image.height() - ones;
  int ink = ones < zeros ? 1 : 0;
  if (ones == zeros) ink = qGray(image.color(1)) <= qGray(image.color(0)) ? 1 : 0;
  counted[next] = {image.cacheKey(), ink};
  next = (next + 1) % std::size(counted);
  return ink;
}

QImage reduce_image(const QImage& image, const QRect& source, const QSize& size) {
  const QRect part = source & image.rect();
  if (part.isEmpty() || size.isEmpty() || image.isNull()) return QImage();
  const QSize to(std::min(size.width(), part.width()), std::min(size.height(), part.height()));
  if (bilevel(image)) return reduce_bilevel(image, part, to);
  if (image.format() == QImage::Format_Grayscale8) return reduce_grey(image, part, to);
  return reduce_colour(image, part, to);
}
