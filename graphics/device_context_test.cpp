#include "graphics/device_context.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pen draw's pair in one call gives the pixels of line() then
// set_pixel() of the end point, whatever the pen, raster operation and clip.
TEST(DeviceContextLines, TheLineWithItsEndPixelIsTheLineThenTheEndPixel) {
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2;
    int32_t width = 1;
    bool visible = true;
    int32_t rop = kRopCopyPen;
    bool clipped = false;
    QRegion clip = QRegion();
  };
  const QRegion two_boxes = QRegion(0, 0, 8, 8) + QRegion(12, 12, 8, 8);
  const Case cases[] = {
      {"inside", 2, 3, 17, 9},
      {"steep, backwards", 15, 18, 4, 1},
      {"a point", 5, 5, 5, 5},
      {"end outside the image", 3, 3, 30, 12},
      {"start outside the image", -6, -2, 10, 10},
      {"wholly outside", -9, -9, -2, -4},
      {"clipped to a box", 0, 0, 19, 19, 1, true, kRopCopyPen, true, QRegion(4, 4, 10, 10)},
      {"end outside the clip box", 0, 0, 19, 19, 1, true, kRopCopyPen, true, QRegion(0, 0, 10, 10)},
      {"clipped to two boxes", 0, 0, 19, 19, 1, true, kRopCopyPen, true, two_boxes},
      {"empty clip", 0, 0, 19, 19, 1, true, kRopCopyPen, true, QRegion()},
      {"XOR pen", 1, 18, 18, 2, 1, true, kRopXorPen},
      {"wide pen", 2, 2, 16, 12, 3},
      {"invisible pen", 2, 2, 16, 12, 1, false},
      // Steps to a neighbouring pixel (a line of its first pixel alone).
      {"a step right", 5, 5, 6, 5},
      {"a step down", 7, 7, 7, 8},
      {"a step diagonally back", 5, 5, 4, 4},
      {"a step into the image", -1, 3, 0, 4},
      {"a step out of the image", 19, 4, 20, 4},
      {"a step out of a clip box", 7, 7, 8, 8, 1, true, kRopCopyPen, true, two_boxes},
      {"a step into a clip box", 11, 11, 12, 12, 1, true, kRopCopyPen, true, two_boxes},
      {"an XOR step", 3, 3, 4, 2, 1, true, kRopXorPen},
  };
  for (const Case& c : cases) {
    QImage a(20, 20, QImage::Format_RGB32), b(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) a.setPixel(x, y, qRgb(x * 12, y * 12, 40));
    b = a.copy();
    DeviceContext one, two;
    one.select_image(&a);
    two.select_image(&b);
    for (DeviceContext* dc : {&one, &two}) {
      dc->set_pen(qRgb(200, 10, 90), c.width, c.visible);
      dc->set_rop(c.rop);
      if (c.clipped) dc->set_clip(c.clip);
    }
    const QRgb end = qRgb(1, 250, 3);
    one.line(c.x1, c.y1, c.x2, c.y2);
    one.set_pixel(c.x2, c.y2, end);
    two.line_with_end_pixel(c.x1, c.y1, c.x2, c.y2, end);
    EXPECT_EQ(a, b) << c.what;
  }
}

// A line's pixels, worked out here from their rule: with n steps along the
// longer axis and d along the shorter, step i of 0 .. n - 1 (the end left out)
// lies at i along the longer axis and at i * d / n rounded half up along the
// shorter, each set through the raster operation where it lies in the image
// and the clip. Lines of every direction and slope, inside, across the
// image's edges and beyond them, in each raster operation and clip.
TEST(DeviceContextLines, LinePixelsFollowTheirRule) {
  const int32_t w = 23, h = 17;
  const QRgb pen = qRgb(200, 10, 90);
  const QRegion two_boxes = QRegion(0, 0, 9, 8) + QRegion(12, 10, 8, 7);
  struct Clip {
    const char* what;
    bool on;
    QRegion region;
  };
  const Clip clips[] = {{"no clip", false, {}}, {"a box", true, QRegion(3, 2, 15, 11)}, {"two boxes", true, two_boxes}};
  const int32_t rops[] = {kRopCopyPen, kRopXorPen, kRopNot};
  // Ends about a centre and about corners beyond the image: all octants,
  // steep and shallow, a point, lines entering and leaving the image.
  std::vector<std::pair<QPoint, QPoint>> lines;
  const QPoint starts[] = {{11, 8}, {-5, -4}, {27, 20}, {0, 16}};
  const QPoint offsets[] = {{9, 0},  {9, 2},   {9, 9},  {2, 9},  {0, 9},   {-3, 8}, {-9, 4}, {-9, 0},
                            {-8, -5}, {-7, -7}, {-1, -9}, {0, -9}, {5, -9}, {9, -6}, {0, 0},  {31, 13},
                            {1, 0},  {1, 1},   {-1, 1}, {20, -3}, {-4, 25}};
  for (const QPoint& a : starts)
    for (const QPoint& d : offsets) lines.push_back({a, a + d});
  lines.push_back({{-40, 3}, {60, 9}});   // across the whole image, both ends outside
  lines.push_back({{4, -30}, {9, 50}});   // steep across
  lines.push_back({{-9, -9}, {-2, -4}});  // wholly outside
  QImage start(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) start.setPixel(x, y, qRgb(x * 11, y * 15, 40));
  for (const Clip& clip : clips) {
    for (int32_t rop : rops) {
      for (const auto& [p1, p2] : lines) {
        QImage drawn = start.copy(), expected = start.copy();
        DeviceContext dc;
        dc.select_image(&drawn);
        dc.set_pen(pen, 1, true);
        dc.set_rop(rop);
        if (clip.on) dc.set_clip(clip.region);
        dc.line(p1.x(), p1.y(), p2.x(), p2.y());
        const int64_t dx = p2.x() - p1.x(), dy = p2.y() - p1.y();
        const bool x_major = std::llabs(dx) >= std::llabs(dy);
        const int64_t n = x_major ? std::llabs(dx) : std::llabs(dy), d = x_major ? std::llabs(dy) : std::llabs(dx);
        const int64_t smaj = (x_major ? dx : dy) >= 0 ? 1 : -1, smin = (x_major ? dy : dx) >= 0 ? 1 : -1;
        for (int64_t i = 0; i < n; ++i) {
          const int64_t minor = (2 * i * d + n) / (2 * n);
          const int64_t x = x_major ? p1.x() + smaj * i : p1.x() + smin * minor;
          const int64_t y = x_major ? p1.y() + smin * minor : p1.y() + smaj * i;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          if (clip.on && !clip.region.contains(QPoint(int(x), int(y)))) continue;
          QRgb& q = reinterpret_cast<QRgb*>(expected.scanLine(int(y)))[x];
          q = rop == kRopNot ? ~q | 0xff000000u : rop == kRopXorPen ? (q ^ pen) | 0xff000000u : pen;
        }
        EXPECT_TRUE(drawn == expected) << clip.what << ", raster operation " << rop << ", line (" << p1.x() << ", "
                                       << p1.y() << ") to (" << p2.x() << ", " << p2.y() << ")";
      }
    }
  }
}

// The image the block tests start from: every pixel different, some with an
// alpha byte of 0 (a copy must still write opaque pixels).
QImage block_test_image() {
  QImage img(20, 16, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgb(x * 12, y * 15, 7 * (x + y)) & ((x + y) % 3 ? ~0u : 0xffffffu);
  return img;
}

// Every byte of the pixels alike (QImage's == ignores the alpha byte of RGB32).
bool same_bits(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), a.width() * sizeof(QRgb)) != 0) return false;
  return true;
}

// A pixel inside the image and the clip (none, one box or two boxes).
bool block_test_visible(const QImage& img, const QRegion* clip, int x, int y) {
  return img.rect().contains(x, y) && (!clip || clip->contains(QPoint(x, y)));
}

// Pen draws in the pixels that pixels_for_pen() gives, as the device layer
// makes them: the pixels a context keeps from one draw to the next follow
// whatever happened to its image and its clip in between, so that the second
// draw sets the pixels that a context taking them afresh sets, and an image
// sharing the pixels (a copy kept by someone) is left alone. Lines of a pen
// three pixels wide (an image render's) keep the pixels too.
TEST(DeviceContextLines, KeptPixelsFollowTheImageAndTheClip) {
  struct World {
    QImage image, held, other;
    DeviceContext dc;
  };
  struct Case {
    const char* what;
    void (*between)(World&);
  };
  const Case cases[] = {
      {"nothing", [](World&) {}},
      {"the image copied and the copy kept", [](World& w) { w.held = w.image; }},
      {"a copy kept, then dropped", [](World& w) { QImage copy = w.image; }},
      {"the image replaced by a smaller one", [](World& w) { w.image = QImage(9, 7, QImage::Format_RGB32); w.image.fill(qRgb(9, 9, 9)); }},
      {"the image replaced by one of its size", [](World& w) { w.image = QImage(20, 20, QImage::Format_RGB32); w.image.fill(qRgb(1, 2, 3)); }},
      {"the image filled", [](World& w) { w.image.fill(qRgb(40, 50, 60)); }},
      {"another image selected", [](World& w) { w.dc.select_image(&w.other); }},
      {"a clip set", [](World& w) { w.dc.set_clip(QRegion(0, 0, 9, 20)); }},
      {"a clip of two boxes set", [](World& w) { w.dc.set_clip(QRegion(0, 0, 6, 6) + QRegion(10, 10, 9, 9)); }},
      {"the clip cleared", [](World& w) { w.dc.clear_clip(); }},
      {"nothing selected", [](World& w) { w.dc.select_image(nullptr); }},
      {"a pen two pixels wide", [](World& w) { w.dc.set_pen(qRgb(0, 90, 200), 2, true); }},
      {"a null pen", [](World& w) { w.dc.set_pen(qRgb(0, 90, 200), 1, false); }},
  };
  int32_t pen_width = 1;
  const auto draw = [&pen_width](DeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DeviceContext::Pixels p;
    if (pen_width > 1 && dc.pixels_for_wide_pen(p)) {
      // A run of a wide pen's lines: the line, then a step of one pixel
      // from its end (its kept shape then set through its byte offsets).
      dc.wide_line_with_end_pixel_in(p, x1, y1, x2, y2, qRgb(250, 250, 0));
      return dc.wide_line_with_end_pixel_in(p, x2, y2, x2 + 1, y2, qRgb(250, 250, 0));
    }
    if (pen_width > 1) {
      dc.line_with_end_pixel(x1, y1, x2, y2, qRgb(250, 250, 0));
      return dc.line_with_end_pixel(x2, y2, x2 + 1, y2, qRgb(250, 250, 0));
    }
    if (dc.pixels_for_pen(p)) dc.line_with_end_pixel_in(p, x1, y1, x2, y2, qRgb(250, 250, 0));
  };
  for (const Case& c : cases) {
    for (const auto& [rop, width] : {std::pair{kRopCopyPen, 1}, {kRopXorPen, 1}, {kRopCopyPen, 3}}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(width);
      pen_width = width;
      World kept, fresh;
      for (World* w : {&kept, &fresh}) {
        w->image = QImage(20, 20, QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
          for (int x = 0; x < 20; ++x) w->image.setPixel(x, y, qRgb(x * 12, y * 12, 40));
        w->other = w->image.mirrored(true, false);
        w->dc.select_image(&w->image);
        w->dc.set_pen(qRgb(200, 10, 90), width, true);
        w->dc.set_rop(rop);
        w->dc.set_clip(QRegion(2, 2, 16, 16));
        draw(w->dc, 0, 0, 19, 12);
        c.between(*w);
      }
      // The fresh context takes the pixels again, as a new run's would be.
      fresh.dc.select_image(fresh.dc.image());
      draw(kept.dc, 19, 0, 1, 19);
      draw(fresh.dc, 19, 0, 1, 19);
      draw(kept.dc, 6, 6, 7, 7);
      draw(fresh.dc, 6, 6, 7, 7);
      EXPECT_TRUE(same_bits(kept.image, fresh.image));
      EXPECT_TRUE(same_bits(kept.held, fresh.held));
      EXPECT_TRUE(same_bits(kept.other, fresh.other));
    }
  }
}

// Block copies and pattern fills set exactly the pixels one pixel at a time
// would (the meaning of the operations written out plainly), whatever the
// clip, the overlap of a copy within one image and the parts outside.
TEST(DeviceContextBlocks, CopiesAndFillsSetThePixelsOfTheirOperation) {
  const QRegion box(3, 2, 12, 9), two_boxes = QRegion(0, 0, 7, 7) + QRegion(9, 8, 8, 6);
  const QRegion* clips[] = {nullptr, &box, &two_boxes};
  struct Blit {
    const char* what;
    int x, y, w, h, sx, sy;
    bool same_image;
  };
  const Blit blits[] = {
      {"whole image from another", 0, 0, 20, 16, 0, 0, false},
      {"shifted, partly outside", 5, -3, 20, 16, -2, 4, false},
      {"within one image, right and down", 3, 2, 14, 11, 0, 0, true},
      {"within one image, left and up", 0, 0, 15, 12, 4, 3, true},
      {"within one image, along its row", 1, 5, 17, 4, 0, 5, true},
      {"within one image, back along its row", 0, 5, 17, 4, 2, 5, true},
      {"nothing", 4, 4, 0, 5, 0, 0, false},
  };
  const uint8_t pattern[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  for (const QRegion* clip : clips) {
    for (const Blit& b : blits) {
      for (BlockOp op : {BlockOp::Copy, BlockOp::Invert, BlockOp::Paint}) {
        QImage img = block_test_image(), other = block_test_image().mirrored(true, true);
        const QImage before = img;
        const QImage& src = b.same_image ? before : other;
        QImage want = before;
        for (int y = b.y; y < b.y + b.h; ++y)
          for (int x = b.x; x < b.x + b.w; ++x) {
            const int u = x - b.x + b.sx, v = y - b.y + b.sy;
            if (!block_test_visible(want, clip, x, y) || !src.rect().contains(u, v)) continue;
            const QRgb s = reinterpret_cast<const QRgb*>(src.constScanLine(v))[u];
            QRgb& d = reinterpret_cast<QRgb*>(want.scanLine(y))[x];
            d = (op == BlockOp::Copy ? s : op == BlockOp::Invert ? d ^ s : d | s) | 0xff000000u;
          }
        DeviceContext dc, source;
        dc.select_image(&img);
        source.select_image(b.same_image ? &img : &other);
        if (clip) dc.set_clip(*clip);
        dc.bit_blt(b.x, b.y, b.w, b.h, source, b.sx, b.sy, op);
        EXPECT_TRUE(same_bits(img, want)) << b.what << ", op " << static_cast<int>(op) << ", clip rects "
                             << (clip ? clip->rectCount() : 0);
      }
    }
    struct Fill {
      const char* what;
      PatOp op;
      DeviceBrush::Kind kind;
      bool with_pattern;
    };
    const Fill fills[] = {
        {"solid brush", PatOp::PatCopy, DeviceBrush::Solid, false},
        {"null brush", PatOp::PatCopy, DeviceBrush::Null, false},
        {"pattern brush", PatOp::PatCopy, DeviceBrush::Pattern, true},
        {"pattern brush without its rows", PatOp::PatCopy, DeviceBrush::Pattern, false},
        {"blackness, null brush", PatOp::Blackness, DeviceBrush::Null, false},
        {"inverting, pattern brush", PatOp::DstInvert, DeviceBrush::Pattern, true},
    };
    for (const Fill& f : fills) {
      QImage img = block_test_image(), want = img;
      const QRgb colour = qRgba(10, 20, 30, 0), text = qRgb(200, 0, 0), back = qRgb(0, 0, 200);
      for (int y = -2; y < 12; ++y)
        for (int x = 4; x < 25; ++x) {
          if (!block_test_visible(want, clip, x, y)) continue;
          QRgb& d = reinterpret_cast<QRgb*>(want.scanLine(y))[x];
          if (f.op == PatOp::Blackness) d = 0xff000000u;
          else if (f.op == PatOp::DstInvert) d = ~d | 0xff000000u;
          else if (f.with_pattern) d = pattern_bit(pattern, x, y) ? back : text;
          else if (f.kind != DeviceBrush::Null) d = colour | 0xff000000u;
        }
      DeviceContext dc;
      dc.select_image(&img);
      if (clip) dc.set_clip(*clip);
      dc.set_brush({f.kind, colour, f.with_pattern ? pattern : nullptr});
      dc.set_text_colour(text);
      dc.set_background_colour(back);
      dc.pat_blt(4, -2, 21, 14, f.op);
      EXPECT_TRUE(same_bits(img, want)) << f.what << ", clip rects " << (clip ? clip->rectCount() : 0);
    }
  }
}

// Wide solid lines (an image render's least line width is two pixels) and
// polylines set exactly the pixels Qt's painter fills for them, whatever
// their direction, length, repeated or turned-back points, image edge and
// clip: random polylines of widths 2 to 5 against the painter's own stroke
// of each, in the copy operation and (through the painter) XOR. A line with
// its end pixel (a pen draw of the view's drawing code) sets the stroke's
// pixels and then that pixel, where visible, in its own colour, drawn alone
// or as one of a run of the pen's lines in pixels taken once.
TEST(DeviceContextWideLines, PixelsAreThoseOfThePaintersStroke) {
  std::mt19937 random(80);
  const auto coordinate = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
  };
  const QRegion two_boxes = QRegion(0, 0, 30, 25) + QRegion(35, 30, 25, 30);
  const QRegion* clips[] = {nullptr, nullptr, &two_boxes};
  const QRegion box(6, 4, 40, 44);
  clips[1] = &box;
  int32_t mismatches = 0;
  for (int32_t round = 0; round < 1000 && mismatches < 5; ++round) {
    const int32_t width = 2 + round % 4, n = 2 + coordinate(0, 5);
    std::vector<int32_t> xy;
    for (int32_t i = 0; i < n; ++i) {
      if (i > 0 && coordinate(0, 7) == 0) {
        xy.push_back(xy[xy.size() - 2]);  // the point before again
        xy.push_back(xy[xy.size() - 2]);
      } else if (i > 1 && coordinate(0, 7) == 0) {
        xy.push_back(xy[xy.size() - 4]);  // back to the point before that
        xy.push_back(xy[xy.size() - 4]);
      } else if (round % 50 == 0) {
        xy.push_back(coordinate(-300, 360));  // long segments
        xy.push_back(coordinate(-300, 360));
      } else {
        xy.push_back(coordinate(-8, 68));
        xy.push_back(coordinate(-8, 68));
      }
    }
    const QRegion* clip = clips[round % 3];
    const int32_t rop = round % 7 == 6 ? kRopXorPen : kRopCopyPen;
    QImage mine(60, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) mine.setPixel(x, y, qRgb(x * 4, y * 4, 90));
    QImage want = mine.copy();
    const QRgb colour = qRgb(250, 40, 10);
    {
      QPainter p(&want);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setCompositionMode(rop == kRopXorPen ? QPainter::RasterOp_SourceXorDestination
                                             : QPainter::CompositionMode_Source);
      if (clip) p.setClipRegion(*clip);
      p.setPen(QPen(QColor::fromRgb(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPolygon poly(n);
      for (int32_t i = 0; i < n; ++i) poly.setPoint(i, xy[2 * i], xy[2 * i + 1]);
      p.drawPolyline(poly);
    }
    DeviceContext dc;
    dc.select_image(&mine);
    if (clip) dc.set_clip(*clip);
    dc.set_pen(colour, width, true);
    dc.set_rop(rop);
    if (n == 2)
      dc.line(xy[0], xy[1], xy[2], xy[3]);
    else
      dc.polyline(xy.data(), n);
    if (n == 2) {
      // The same line with its end pixel, on the image as it was: drawn
      // alone, and as the lines of a run of the pen are drawn (twice: the
      // second draw sets the kept shape through its byte offsets), on images
      // of two widths in turn (the offsets follow the rows' length).
      const QRgb end_colour = qRgb(20, 250, 30);
      for (const auto& [image_width, in_run] : {std::pair{60, false}, {60, true}, {67, true}, {60, true}}) {
        QImage want_end(image_width, 60, QImage::Format_RGB32);
        for (int y = 0; y < 60; ++y)
          for (int x = 0; x < image_width; ++x) want_end.setPixel(x, y, qRgb(x * 4, y * 4, 90));
        {
          QPainter p(&want_end);
          p.setRenderHint(QPainter::Antialiasing, false);
          p.setCompositionMode(rop == kRopXorPen ? QPainter::RasterOp_SourceXorDestination
                                                 : QPainter::CompositionMode_Source);
          if (clip) p.setClipRegion(*clip);
          p.setPen(QPen(QColor::fromRgb(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
          p.drawPolyline(QPolygon({QPoint(xy[0], xy[1]), QPoint(xy[2], xy[3])}));
        }
        if (block_test_visible(want_end, clip, xy[2], xy[3])) want_end.setPixel(xy[2], xy[3], end_colour);
        QImage with_end(image_width, 60, QImage::Format_RGB32);
        for (int y = 0; y < 60; ++y)
          for (int x = 0; x < image_width; ++x) with_end.setPixel(x, y, qRgb(x * 4, y * 4, 90));
        DeviceContext end_dc;
        end_dc.select_image(&with_end);
        if (clip) end_dc.set_clip(*clip);
        end_dc.set_pen(colour, width, true);
        end_dc.set_rop(rop);
        DeviceContext::Pixels pixels;
        const bool run = in_run && end_dc.pixels_for_wide_pen(pixels);
        EXPECT_EQ(run, in_run && rop == kRopCopyPen);
        for (int32_t times = run ? 2 : 1; times > 0; --times) {
          if (run)
            end_dc.wide_line_with_end_pixel_in(pixels, xy[0], xy[1], xy[2], xy[3], end_colour);
          else
            end_dc.line_with_end_pixel(xy[0], xy[1], xy[2], xy[3], end_colour);
        }
        if (!same_bits(with_end, want_end)) {
          ++mismatches;
          ADD_FAILURE() << "with its end pixel" << (run ? ", in a run" : "") << ", image width " << image_width
                        << ": width " << width << ", rop " << rop
                        << ", clip rects " << (clip ? clip->rectCount() : 0) << ", points " << xy[0] << " " << xy[1]
                        << " " << xy[2] << " " << xy[3];
        }
      }
    }
    if (!same_bits(mine, want)) {
      ++mismatches;
      std::string points;
      for (int32_t v : xy) points += std::to_string(v) + " ";
      ADD_FAILURE() << "width " << width << ", rop " << rop << ", clip rects " << (clip ? clip->rectCount() : 0)
                    << ", points " << points;
    }
  }
}

// Lines too long for a kept shape are set row by row with the painter's
// own rounding: for each width from 2 to 8, random long lines (steep,
// shallow, level, upright, at 45 degrees, ending off the image) on a
// 420 x 300 image, unclipped and in a rectangular clip, set exactly the
// pixels of the painter's stroke of each.
TEST(DeviceContextWideLines, LongLinesSetThePaintersPixels) {
  std::mt19937 random(134);
  const auto coordinate = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
  };
  const QRegion inner(17, 9, 380, 270);
  int32_t mismatches = 0;
  for (int32_t round = 0; round < 280 && mismatches < 5; ++round) {
    const int32_t width = 2 + round % 7;
    int32_t x1 = coordinate(-40, 460), y1 = coordinate(-40, 340), x2 = coordinate(-40, 460), y2 = coordinate(-40, 340);
    switch (round / 7 % 5) {
      case 1: y2 = y1; break;
      case 2: x2 = x1; break;
      case 3: y2 = y1 + (x2 - x1); break;
      case 4: y2 = y1 - (x2 - x1); break;
      default: break;
    }
    if (std::abs(x2 - x1) + std::abs(y2 - y1) < 200) x2 = x1 + (x2 >= x1 ? 200 : -200);
    const bool clipped = round % 2 == 1;
    QImage mine(420, 300, QImage::Format_RGB32);
    mine.fill(qRgb(90, 120, 150));
    QImage want = mine.copy();
    const QRgb colour = qRgb(250, 40, 10);
    {
      QPainter p(&want);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      if (clipped) p.setClipRegion(inner);
      p.setPen(QPen(QColor::fromRgb(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygon({QPoint(x1, y1), QPoint(x2, y2)}));
    }
    DeviceContext dc;
    dc.select_image(&mine);
    if (clipped) dc.set_clip(inner);
    dc.set_pen(colour, width, true);
    dc.line(x1, y1, x2, y2);
    if (!same_bits(mine, want)) {
      ++mismatches;
      ADD_FAILURE() << "width " << width << (clipped ? ", clipped" : "") << ", from " << x1 << " " << y1 << " to " << x2
                    << " " << y2;
    }
  }
}

}  // namespace
