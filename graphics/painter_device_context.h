#pragma once
// The device context of a printed page: the same calls as the image context
// of the screen (device_context.h), drawn as QPainter primitives on a page
// that a QPainter paints (a QPrinter's page, PDF or paper), so that lines,
// polygons, fills, ellipses and texts stay vectors at any resolution.
//
// The engine draws in printer units (its printer's dots per inch); the
// painter is scaled from those units to the page device's own, which Qt
// fixes when the painter begins. No pixel is ever read back from a page:
// the complement raster operations (NOT, XOR) draw as the plain pen, and
// block copies from an image context draw that image.
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSize>
#include <vector>

#include "graphics/device_context.h"

class PainterDeviceContext : public DeviceContext {
 public:
  // The painter drawing goes to (begun on its device, not owned); units is
  // the number of page device units per printer unit and size the page's
  // size in printer units; pixel is the size in printer units of a printed
  // pixel: the thinnest pen, a single pixel and the cells of pattern fills.
  // Null detaches: drawing is then dropped.
  void attach(QPainter* painter, double units, QSize size, int32_t pixel = 1);
  // The page's painter, with every segment still held drawn first.
  QPainter* page_painter() override {
    flush();
    return painter_;
  }
  // Draws the segments held back: before a new page starts, before anything
  // else is drawn, and before the pen or the clip changes.
  void flush();
  QSize surface_size() const override { return size_; }
  double units() const { return units_; }
  int32_t pixel() const { return pixel_; }

  void set_clip(const QRegion& region) override;
  void clear_clip() override;
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void polyline(const int32_t* xy, int32_t n) override;
  void set_pixel(int32_t x, int32_t y, QRgb colour) override;
  void line_with_end_pixel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb colour) override;
  bool pixels_for_pen(Pixels&) override { return false; }
  bool pixels_for_wide_pen(Pixels&) override { return false; }
  void rop_pixel(int32_t x, int32_t y) override;
  void polygon(const int32_t* xy, int32_t n) override;
  void ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void text(int32_t x, int32_t y, const QString& text) override;
  void pat_blt(int32_t x, int32_t y, int32_t w, int32_t h, PatOp op) override;
  void bit_blt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& source, int32_t sx, int32_t sy,
               BlockOp op) override;

 private:
  // The current pen as a QPen in printer units (no pen when it does not draw).
  QPen pen() const;
  QBrush brush_of() const;
  // Fills the mark of the run's pen at one point.
  void dot(QPointF at);
  // Adds the next point to the run, in place of the last one when that one
  // can be left out (see dropped_).
  void extend_run(QPointF next);
  // Draws the run (of two points or more) with the run's pen.
  void draw_run();

  QPainter* painter_ = nullptr;
  double units_ = 1.0;
  int32_t pixel_ = 1;
  QSize size_;
  // Line segments joined end to start with one pen, drawn as one polyline:
  // the redraw sends curves and stroke texts as runs of short segments, most
  // of which collapse onto one printer dot when a large drawing fits a page.
  // A segment of no length inside a run adds nothing and is dropped; one
  // alone is drawn as the dot it is.
  // A point of a run that lies within a quarter of a printed pixel of the
  // straight way from the point before it to the point after it is left
  // out (the walk of a curve steps from dot to dot, in a staircase at a fine
  // resolution): the page looks the same, and its paths are a third as long.
  // dropped_ holds the points left out since the run's last kept corner,
  // each of which must stay that close to the segment that replaces them.
  std::vector<QPointF> run_;
  std::vector<QPointF> dropped_;
  QPainterPath path_;
  QPen run_pen_;
  // What run_pen_ was made from (a visible pen's colour and width, and the
  // printed pixel), so that a segment's pen is compared without making it.
  bool run_pen_made_ = false;
  QRgb run_pen_colour_ = 0;
  int32_t run_pen_width_ = 0;
  int32_t run_pen_pixel_ = 0;
};

// A painter on whatever a context draws: a painter of its own on the image
// (with the context's clip), or the page's painter, its state saved and put
// back around the use. Not active when the context draws nowhere.
class ContextPainter {
 public:
  explicit ContextPainter(DeviceContext& dc);
  ~ContextPainter();
  ContextPainter(const ContextPainter&) = delete;
  ContextPainter& operator=(const ContextPainter&) = delete;
  bool active() const { return painter_ != nullptr; }
  // Whether it paints on a page rather than an image.
  bool on_page() const { return page_; }
  QPainter* operator->() { return painter_; }
  QPainter& operator*() { return *painter_; }

 private:
  QPainter own_;
  QPainter* painter_ = nullptr;
  bool page_ = false;
};
