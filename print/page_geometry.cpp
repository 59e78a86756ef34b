// The page measurement, page mapping and sheet clip of the print job's
// printer.
#include "print/page_geometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegion>
#include <algorithm>
#include <cstdio>

#include "documents/document_kinds.h"
#include "geometry/upcalls.h"
#include "graphics/device_context.h"
#include "graphics/painter_device_context.h"
#include "graphics/upcalls.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/printer_output.h"
#include "print/upcalls.h"
#include "runtime/trace.h"
#include "views/upcalls.h"

namespace {

// Works out where on the printer's page the engine may draw and limits drawing to the current
// sheet. get_page_size_px must come first: it measures the page into print_job, and
// set_printer_mapping derives the page origin from the margin and height stored there.
// set_page_clip then uses both to record the sheet, draw its decorations and build its clip. The
// clip is remembered here as well as set on the printer context, so that select_print_clip can put
// it back later.
QRegion g_page_clip;
bool g_has_clip = false;

// The job printer's printable and physical page in the engine's printer
// units (dots per inch of get_printer_dpi).
bool printer_page(int32_t& printable_w, int32_t& printable_h, int32_t& physical_w, int32_t& physical_h) {
  QPrinter* printer = job_printer();
  int32_t dpi_x = 0, dpi_y = 0;
  get_printer_dpi(dpi_x, dpi_y);
  if (!printer || dpi_x < 1 || dpi_y < 1) {
    ctrace_printf("??? hdcPrn == NULL\n");
    // Zero sizes pass through measure_page as a zero margin and a zero usable area, so callers
    // need no separate error path.
    printable_w = printable_h = physical_w = physical_h = 0;
    return false;
  }
  const QPageLayout layout = printer->pageLayout();
  const QRectF paint = layout.paintRect(QPageLayout::Inch), full = layout.fullRect(QPageLayout::Inch);
  // Sizes are taken in inches and scaled by the engine's own resolution, not by QPrinter's. The
  // cast drops the fraction: 4960.6 becomes 4960.
  printable_w = static_cast<int32_t>(paint.width() * dpi_x);
  printable_h = static_cast<int32_t>(paint.height() * dpi_y);
  physical_w = static_cast<int32_t>(full.width() * dpi_x);
  physical_h = static_cast<int32_t>(full.height() * dpi_y);
  return true;
}

int32_t overlap_percent() {
  const PrintSettings& s = print_settings();
  return s.grid_on != 0 ? grid_overlap_percent(s.overlap) : 0;
}

// A line of the sheet decorations in device pixels.
void sheet_line(QPainter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) { p.drawLine(x1, y1, x2, y2); }

// The decorations of a sheet of a multi-page grid: the border on its outer
// edges, the full grid lines, the corner ticks and the sheet number. a..d
// are the sheet's corners in page units (y downwards from the page origin).
void draw_sheet_decorations(int32_t a, int32_t b, int32_t c, int32_t d, int32_t left, int32_t right,
                            int32_t bottom, int32_t top) {
  const PrintSettings& s = print_settings();
  DeviceContext* dc = print_job.printer_dc;
  if (!dc) return;
  ContextPainter painter(*dc);
  if (!painter.active()) return;
  QPainter& p = *painter;
  // Page units to device pixels: the page origin is the usable area's
  // bottom-left corner.
  p.translate(print_job.page_origin_x, print_job.page_origin_y);
  p.setPen(QPen(Qt::black, printed_pixel_units()));
  p.setBrush(Qt::NoBrush);
  if (s.grid_border != 0) {
    // Only a flag of 1 draws a border line, so edges between neighbouring sheets get none.
    if (left == 1) sheet_line(p, a, b, a, d);
    if (right == 1) sheet_line(p, c, b, c, d);
    if (bottom == 1) sheet_line(p, a, b, c, b);
    if (top == 1) sheet_line(p, a, d, c, d);
  }
  // y grows downwards here, so the top edge d is normally the smaller value; min and max put the
  // corners in the order QRect expects.
  if (s.full_grid != 0) p.drawRect(QRect(QPoint(std::min(a, c), std::min(b, d)), QPoint(std::max(a, c), std::max(b, d))));
  if (s.grid_corners != 0) {
    const int32_t m = print_job.margin;
    // A tick starts one margin outside the corner and is g long. At least two margins of length
    // make it reach as far inside: printable width 4960 and margin 31 give 248, of which 217 lie
    // inside.
    const int32_t g = std::max(2 * m, print_job.printable_w / 20);
    sheet_line(p, a - m, b, a + g - m, b);
    sheet_line(p, c + m, b, c + m - g, b);
    sheet_line(p, a - m, d, a + g - m, d);
    sheet_line(p, c + m, d, c + m - g, d);
    sheet_line(p, a, b + m, a, b + m - g);
    sheet_line(p, a, d - m, a, d + g - m);
    sheet_line(p, c, b + m, c, b + m - g);
    sheet_line(p, c, d - m, c, d + g - m);
  }
  if (s.sheet_numbers != 0) {
    int32_t first = 1, second = 1, third = 1;
    GET_GRID_PAGE_NUM(first, second, third);
    char text[64];
    std::snprintf(text, sizeof text, "%ld-%ld (%ld)", long(second), long(first), long(third));
    // A ten-point label at the printer's resolution.
    int32_t dpi_x = 0, dpi_y = 0;
    get_printer_dpi(dpi_x, dpi_y);
    QFont font("Helvetica");
    // A point is 1/72 inch, so 600 dpi gives 83 pixels. The lower bound of 1 is there because Qt
    // needs a positive pixel size.
    font.setPixelSize(std::max(1, dpi_y * 10 / 72));
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QString label = QString::fromLatin1(text);
    int32_t h = metrics.height();
    // Normally the label ends at the bottom of the printable area. With a tag there it moves up by
    // one and a half line heights, which leaves that strip free.
    if (print_tag_at_bottom() != 0) h = h * 5 / 2;
    // Centred on the printable width; the margin is taken off because the painter's origin already
    // lies one margin in.
    const int32_t x = (print_job.printable_w - metrics.horizontalAdvance(label)) / 2 - print_job.margin;
    const int32_t y = print_job.margin - h;
    p.setPen(Qt::black);
    p.drawText(QRect(x, y, metrics.horizontalAdvance(label) + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
               label);
  }
}

}  // namespace

PageArea measure_page(const PageMeasure& m) {
  PageArea area;
  int32_t uw = 0, uh = 0;
  // The overlap is tested first, so a PDF document on a multi-page grid gets the overlap's margin,
  // not the whole paper.
  if (m.overlap_percent > 0) {
    uw = static_cast<int32_t>(m.printable_w * (100 - m.overlap_percent) * 0.01);
    uh = static_cast<int32_t>(m.printable_h * (100 - m.overlap_percent) * 0.01);
  } else if (m.pdf_document) {
    uw = m.physical_w;
    uh = m.physical_h;
  } else if (0.9875 * m.physical_w <= 0.99 * m.printable_w && 0.9875 * m.physical_h <= 0.99 * m.printable_h) {
    // No hard margins: a margin of its own of 1.25 % of the paper.
    uw = static_cast<int32_t>(0.9875 * m.physical_w);
    uh = static_cast<int32_t>(0.9875 * m.physical_h);
  } else {
    // Taken when hard margins make 99 % of the printable size the smaller one on at least one
    // side: 4800 of 5100 gives 4752 against 5036.
    uw = static_cast<int32_t>(0.99 * m.printable_w);
    uh = static_cast<int32_t>(0.99 * m.printable_h);
  }
  // The shorter side sets the margin for all four, and the usable size is worked out again from
  // it. 4800 x 6600 with targets 4752 x 6534 gives margin 24 and a usable height of 6552, not
  // 6534.
  area.margin = uw >= uh ? (m.printable_h - uh) / 2 : (m.printable_w - uw) / 2;
  area.overlap_margin = m.overlap_percent > 0 ? area.margin : 0;
  area.usable_w = m.printable_w - 2 * area.margin;
  area.usable_h = m.printable_h - 2 * area.margin;
  return area;
}

void get_page_size_px(int32_t& width, int32_t& height) {
  PageMeasure m;
  const bool known = printer_page(m.printable_w, m.printable_h, m.physical_w, m.physical_h);
  m.overlap_percent = overlap_percent();
  m.pdf_document = known && IS_PDF_DOCUMENT() != 0;
  const PageArea area = measure_page(m);
  // Stored even when no printer is found, so zeros then replace the last measured page.
  print_job.printable_w = m.printable_w;
  print_job.printable_h = m.printable_h;
  print_job.margin = area.margin;
  print_job.overlap_margin = area.overlap_margin;
  print_job.usable_w = area.usable_w;
  print_job.usable_h = area.usable_h;
  width = area.usable_w;
  height = area.usable_h;
}

void set_printer_mapping(int32_t& status) {
  status = 0;
  print_job.page_origin_x = print_job.margin;
  // With a printable height of 7015 and a margin of 31 the origin is at y 6984.
  print_job.page_origin_y = print_job.printable_h - print_job.margin;
}

void get_paper_size_mm(double& width, double& height) {
  int32_t pw = 0, ph = 0, fw = 0, fh = 0, dpi_x = 0, dpi_y = 0;
  printer_page(pw, ph, fw, fh);
  get_printer_dpi(dpi_x, dpi_y);
  // The float 25.4 is about 25.3999996 as a double; writing 25.4 would shift the results slightly.
  const double inch = double(25.4f);
  width = dpi_x > 0 ? double(fw) / dpi_x * inch : 0.0;
  height = dpi_y > 0 ? double(fh) / dpi_y * inch : 0.0;
}

void get_printable_area_mm(double& width, double& height) {
  width = height = 0.0;
  QPrinter* printer = job_printer();
  if (!printer) return;
  // Whole millimetres, as the device reports its printable size.
  const QRectF paint = printer->pageLayout().paintRect(QPageLayout::Millimeter);
  // The fraction is dropped before the 2 mm are taken off: 205.9 gives 203.
  width = static_cast<int32_t>(paint.width()) - 2.0;
  height = static_cast<int32_t>(paint.height()) - 2.0;
}

void set_page_clip(double x1, double y1, double x2, double y2, int32_t left, int32_t right, int32_t bottom,
                   int32_t top) {
  const int32_t a = static_cast<int32_t>(x1), b = static_cast<int32_t>(-y1);
  const int32_t c = static_cast<int32_t>(x2), d = static_cast<int32_t>(-y2);
  const int32_t m = print_job.margin;
  // The recorded sheet counts from the printable area's corner, hence the added margin, and its y
  // still runs upwards, unlike b and d.
  print_job.sheet_x = static_cast<int32_t>(x1) + m;
  print_job.sheet_y = static_cast<int32_t>(y1) + m;
  // The difference is cut, not the corners: 0.6 to 10.4 gives 9, although a and c are 10 apart.
  print_job.sheet_w = static_cast<int32_t>(x2 - x1);
  print_job.sheet_h = static_cast<int32_t>(y2 - y1);
  DeviceContext* dc = print_job.printer_dc;
  // The old clip goes before the decorations are drawn and the new one is set after them, because
  // ticks and sheet number reach outside the sheet.
  if (dc) dc->clear_clip();
  g_has_clip = false;
  g_page_clip = QRegion();
  if (print_settings().grid_on != 0) draw_sheet_decorations(a, b, c, d, left, right, bottom, top);
  // The clip reaches over the inner edges by the overlap margin, so that
  // neighbouring sheets share a strip.
  const int32_t e = print_job.overlap_margin;
  // With overlap 124 an inner left edge at 0 moves to -124, while an outer edge stays. The top
  // edge subtracts because y grows downwards.
  const int32_t cl = a - (left == 0 ? e : 0), cr = c + (right == 0 ? e : 0);
  const int32_t cb = b + (bottom == 0 ? e : 0), ct = d - (top == 0 ? e : 0);
  // The clip is in device pixels, so the origin is added by hand; the decorations get it from the
  // painter's translation.
  const int32_t ox = print_job.page_origin_x, oy = print_job.page_origin_y;
  // Four printed pixels more on every side: lines on the sheet's edge stay
  // whole.
  const int32_t more = 4 * printed_pixel_units();
  const QRect rect =
      QRect(QPoint(cl + ox - more, ct + oy - more), QPoint(cr + ox + more, cb + oy + more)).normalized();
  if (rect.isEmpty()) {
    ctrace_printf("case NULLREGION: :\n");
    // The context's clip is already cleared and none is remembered, so the sheet prints unclipped.
    return;
  }
  g_page_clip = QRegion(rect);
  g_has_clip = true;
  if (dc) dc->set_clip(g_page_clip);
}

void clear_page_clip() {
  // Only the remembered clip is dropped. The printer context keeps its own until select_print_clip
  // or set_page_clip is called.
  g_has_clip = false;
  g_page_clip = QRegion();
  // Until a sheet is set the sheet is the whole usable area.
  print_job.sheet_x = print_job.sheet_y = print_job.margin;
  print_job.sheet_w = print_job.usable_w;
  print_job.sheet_h = print_job.usable_h;
}

void select_print_clip() {
  DeviceContext* dc = print_job.printer_dc;
  if (!dc) return;
  if (g_has_clip)
    dc->set_clip(g_page_clip);
  else
    dc->clear_clip();
}

void get_print_page_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = print_job.sheet_x;
  y = print_job.sheet_y;
  width = print_job.sheet_w;
  height = print_job.sheet_h;
}

void get_print_page_corners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  x1 = print_job.sheet_x;
  y1 = print_job.sheet_y;
  // The far corner comes from the cut width and height, so it can lie a unit short of the corner
  // given to set_page_clip.
  x2 = print_job.sheet_x + print_job.sheet_w;
  y2 = print_job.sheet_y + print_job.sheet_h;
}
