#pragma once
// A small device context over an image: the device layer draws every pixel of
// the view window, the background bitmaps and rendered copies through it.
//
// It keeps what the drawing code selects into a context (the image, a pen, a
// brush, the raster operation, background and text colours, a clip region) and
// draws 1-pixel lines, pixels and block operations with its own pixel code, so
// that complement (NOT and XOR) drawing applied twice gives back the image
// byte for byte. Fills, ellipses and text go through QPainter with Qt's
// matching raster operation; wide lines too, but those of the copy operation
// are set from the kept shapes of Qt's own strokes (wide_line_masks.h). Line
// ends follow the GDI rule: a line from a to b leaves out b.
//
// The drawing calls are virtual: a printed page draws through a context of
// the same interface that paints vectors (painter_device_context.h).
#include <QFont>
#include <QImage>
#include <QRegion>
#include <cstdint>

#include "graphics/wide_line_masks.h"

// GDI's binary raster operations used by the device layer.
inline constexpr int32_t kRopNot = 6;       // R2_NOT: invert the destination
inline constexpr int32_t kRopXorPen = 7;    // R2_XORPEN: destination XOR pen
inline constexpr int32_t kRopCopyPen = 13;  // R2_COPYPEN: the pen's colour

// Block operations (the ternary raster operations the layer uses).
enum class BlockOp { Copy, Invert /* SRCINVERT: XOR */, Paint /* SRCPAINT: OR */ };
enum class PatOp { PatCopy, Blackness, DstInvert };

// Brush kinds the layer selects.
struct DeviceBrush {
  enum Kind { Null, Solid, Pattern } kind = Solid;
  QRgb colour = 0xff000000;
  const uint8_t* pattern = nullptr;  // 8 rows, bottom row first, MSB leftmost
};

class QPainter;

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
  // The image drawing goes to (SelectObject of a bitmap); returns the one it
  // replaces. Null selects nothing: drawing is then dropped.
  QImage* select_image(QImage* image);
  QImage* image() const { return image_; }
  // The painter of a context that draws on a page instead of an image (null
  // here); the size that drawing covers, in device pixels.
  virtual QPainter* page_painter() { return nullptr; }
  virtual QSize surface_size() const { return image_ ? image_->size() : QSize(); }

  // Pen: colour, width in pixels and whether it draws (null pen = false).
  void set_pen(QRgb colour, int32_t width, bool visible);
  QRgb pen_colour() const { return pen_colour_; }
  int32_t pen_width() const { return pen_width_; }
  bool pen_visible() const { return pen_visible_; }
  void set_brush(const DeviceBrush& brush) { brush_ = brush; }
  const DeviceBrush& brush() const { return brush_; }
  void set_rop(int32_t rop) { rop_ = rop; }
  int32_t rop() const { return rop_; }
  void set_background_colour(QRgb c) { background_colour_ = c; }
  QRgb background_colour() const { return background_colour_; }
  void set_opaque_background(bool opaque) { opaque_ = opaque; }
  bool opaque_background() const { return opaque_; }
  void set_text_colour(QRgb c) { text_colour_ = c; }
  QRgb text_colour() const { return text_colour_; }
  void set_font(const QFont& font) { font_ = font; }
  const QFont& font() const { return font_; }

  // Clip region (device pixels); cleared means the whole image.
  virtual void set_clip(const QRegion& region);
  virtual void clear_clip();
  bool has_clip() const { return clipped_; }
  const QRegion& clip() const { return clip_; }

  // MoveTo/LineTo: a line in the current pen and raster operation, its last
  // point left out (as GDI does).
  virtual void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Polyline over n points (x, y pairs): each segment leaves out its end
  // point, so shared vertices are drawn once.
  virtual void polyline(const int32_t* xy, int32_t n);
  // SetPixel: a plain pixel of the colour (the raster operation does not apply).
  virtual void set_pixel(int32_t x, int32_t y, QRgb colour);
  // line() and then set_pixel() of its end point in the colour, the pair a
  // pen draw makes, taking the image's bounds and pixels once for both.
  virtual void line_with_end_pixel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb colour);
  // The visible bounds and the pixels of the image, taken once for many pen
  // draws while neither the image, the clip nor the pen changes.
  struct Pixels {
    QRect box;
    uchar* bits = nullptr;
    qsizetype stride = 0;
  };
  // False when line_with_end_pixel() would not go through the pixel code (no
  // image, a wide or null pen, nothing visible). The pixels of the last call
  // are given again while they still hold (see kept_pixels_).
  virtual bool pixels_for_pen(Pixels& p);
  // line_with_end_pixel() in pixels that pixels_for_pen() gave. Inline: the
  // pen draws of curves are mostly steps to a neighbouring pixel.
  inline void line_with_end_pixel_in(const Pixels& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     QRgb colour);
  // pixels_for_pen() of a wide pen: true when line_with_end_pixel() sets the
  // kept shape of each short line's stroke (wide_line_masks.h) in the
  // image's pixels, a visible pen wider than one pixel in the copy operation
  // on a 32-bit image; p gets the pixels, kept as pixels_for_pen() keeps them.
  virtual bool pixels_for_wide_pen(Pixels& p);
  // line_with_end_pixel() of that pen in pixels that pixels_for_wide_pen()
  // gave: the lines of an image render, set without taking the image's
  // pixels again for each.
  // Inline: most lines of curves and texts step a pixel or two.
  inline void wide_line_with_end_pixel_in(const Pixels& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                          QRgb colour);
  // One pixel through the current raster operation in the pen colour.
  virtual void rop_pixel(int32_t x, int32_t y);
  QRgb pixel(int32_t x, int32_t y) const;

  // Polygon over n points, filled with the brush (alternate rule), outlined
  // with the pen when it draws; both through the raster operation.
  virtual void polygon(const int32_t* xy, int32_t n);
  // Ellipse in the box (right and bottom exclusive), brush and pen.
  virtual void ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Text with its baseline at y, in the text colour, on the background colour
  // when the background mode is opaque.
  virtual void text(int32_t x, int32_t y, const QString& text);

  // PatBlt over the rectangle with the current brush (clipped).
  virtual void pat_blt(int32_t x, int32_t y, int32_t w, int32_t h, PatOp op);
  // BitBlt of a w x h block from source (sx, sy) to (x, y) of this context;
  // clipped to this context's clip region and both images.
  virtual void bit_blt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& source, int32_t sx,
               int32_t sy, BlockOp op);

 private:
  // Pixel of the raster operation at a known-inside position.
  void apply(QRgb* p) const;
  // Brush pixel at (x, y) through the raster operation.
  void apply_brush(QRgb* p, int32_t x, int32_t y) const;
  // Even-odd scanline fill of the polygon with the brush: pixels whose
  // centres lie inside.
  void fill_polygon_spans(const int32_t* xy, int32_t n);
  bool inside_clip(int32_t x, int32_t y) const;
  // The visible bounds: the image intersected with the clip's bounds.
  QRect bounds() const;
  void raster_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool last);
  // raster_line() within the visible bounds b of the image's pixels.
  void raster_line_in(const QRect& b, uchar* bits, qsizetype stride, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, bool last);
  void painter_shape(int kind, const int32_t* xy, int32_t n);
  // The kept shape of a wide line's stroke from (x1, y1) and then its end
  // pixel (x2, y2) in the colour, each where visible.
  void stamp_with_end_pixel(const WideLineMask& mask, const Pixels& p, int32_t x1, int32_t y1, int32_t x2,
                            int32_t y2, QRgb colour);
  // wide_line_with_end_pixel_in() of a line that its inline part leaves:
  // one whose shape is not kept yet or reaches outside the box, or a clip
  // of more than one rectangle.
  void wide_line_with_end_pixel_out_of_line(const Pixels& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                            QRgb colour);
  // The visible bounds and the pixels of the image whatever the pen, kept
  // as pixels_for_pen() keeps them; false when nothing is visible.
  bool image_pixels(Pixels& p);
  // Forgets the kept pixels (the image or the clip changes).
  void forget_pixels() { kept_image_ = nullptr; }

  QImage* image_ = nullptr;
  QRgb pen_colour_ = 0xff000000;
  int32_t pen_width_ = 1;
  bool pen_visible_ = true;
  DeviceBrush brush_;
  int32_t rop_ = kRopCopyPen;
  QRgb background_colour_ = 0xffffffff;
  bool opaque_ = true;
  QRgb text_colour_ = 0xff000000;
  QFont font_;
  QRegion clip_;
  bool clipped_ = false;
  bool clip_is_rect_ = true;  // the clip region is one rectangle
  // What pixels_for_pen() gave last: the visible bounds and the pixels of
  // kept_image_ when its cache key was kept_key_. The key changes whenever
  // the image's data is replaced or detached (every non-const access to its
  // pixels detaches, by whoever makes it), so the same image object with the
  // same key, not shared with another image, holds the same pixels at the
  // same place; select_image(), set_clip() and clear_clip() forget them.
  Pixels kept_pixels_;
  const QImage* kept_image_ = nullptr;
  qint64 kept_key_ = 0;
};

inline void DeviceContext::apply(QRgb* p) const {
  if (rop_ == kRopNot)
    *p = ~*p | 0xff000000u;
  else if (rop_ == kRopXorPen)
    *p = (*p ^ pen_colour_) | 0xff000000u;
  else
    *p = pen_colour_;
}

// The end pixel's test is set_pixel()'s: inside the image and the clip
// region (the bounds already hold the region's bounding rectangle). A line
// that starts where it ends sets no pixel but its end pixel.
inline void DeviceContext::line_with_end_pixel_in(const Pixels& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                  QRgb colour) {
  const QRect& b = p.box;
  const auto visible = [&](int32_t x, int32_t y) {
    return x >= b.left() && x <= b.right() && y >= b.top() && y <= b.bottom() &&
           (clip_is_rect_ || clip_.contains(QPoint(x, y)));
  };
  if (x1 != x2 || y1 != y2) {
    // A step to a neighbouring pixel: raster_line_in() would set its first
    // pixel alone (the line leaves out its end).
    if (uint64_t(int64_t(x2) - x1 + 1) <= 2 && uint64_t(int64_t(y2) - y1 + 1) <= 2) {
      if (visible(x1, y1)) apply(reinterpret_cast<QRgb*>(p.bits + y1 * p.stride) + x1);
    } else {
      raster_line_in(b, p.bits, p.stride, x1, y1, x2, y2, false);
    }
  }
  if (visible(x2, y2)) reinterpret_cast<QRgb*>(p.bits + y2 * p.stride)[x2] = colour | 0xff000000u;
}

// The kept shape is set through its byte offsets for the image's stride,
// once they are made for it; the end pixel then, in its own colour, as
// stamp_with_end_pixel() sets them.
inline void DeviceContext::wide_line_with_end_pixel_in(const Pixels& p, int32_t x1, int32_t y1, int32_t x2,
                                                      int32_t y2, QRgb colour) {
  const WideLineMask* mask = kept_wide_line_mask(int64_t(x2) - x1, int64_t(y2) - y1, pen_width_);
  const QRect& b = p.box;
  if (mask != nullptr && clip_is_rect_ && mask->offsets_stride == p.stride && x1 + mask->left >= b.left() &&
      x1 + mask->right <= b.right() && y1 + mask->top >= b.top() && y1 + mask->bottom <= b.bottom()) {
    uchar* start = p.bits + y1 * p.stride + x1 * int64_t(sizeof(QRgb));
    const int32_t* offsets = mask->offsets.data();
    const QRgb pen = pen_colour_ | 0xff000000u;
    for (size_t i = 0, n = mask->pixels.size(); i < n; ++i) *reinterpret_cast<QRgb*>(start + offsets[i]) = pen;
    if (x2 >= b.left() && x2 <= b.right() && y2 >= b.top() && y2 <= b.bottom())
      reinterpret_cast<QRgb*>(p.bits + y2 * p.stride)[x2] = colour | 0xff000000u;
    return;
  }
  wide_line_with_end_pixel_out_of_line(p, x1, y1, x2, y2, colour);
}

// The pattern brush of 8 rows (bottom row first, most significant bit left)
// at device pixel (x, y): true where the bit is 1 (background colour).
inline bool pattern_bit(const uint8_t* rows, int32_t x, int32_t y) {
  return (rows[7 - (y & 7)] >> (7 - (x & 7))) & 1;
}

// The 8 x 8 pattern as a texture: 0 bits in the colour zero, 1 bits in the
// colour one; textures tile from device pixel (0, 0).
QImage pattern_texture(const uint8_t* rows, QRgb zero, QRgb one);
