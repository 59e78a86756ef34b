// PDF documents over poppler (platform/pdf.h): opening, page counts and
// sizes, and drawing the current page at the world origin into the current
// target, sized to the page in millimetres.
#include "documents/pdf_documents.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "display/upcalls.h"
#include "documents/document_readers.h"
#include "documents/frame_queries.h"
#include "documents/markup_edit_files.h"
#include "documents/open_file_name.h"
#include "documents/zoom_switches.h"
#include "files/drawing_stream.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/painter_device_context.h"
#include "graphics/upcalls.h"
#include "geometry/upcalls.h"
#include "import/import_driver.h"
#include "import/reader_builders.h"
#include "import/upcalls.h"
#include "platform/imaging.h"
#include "platform/pdf.h"
#include "runtime/message_box.h"
#include "runtime/res_strings.h"
#include "runtime/pixel_size.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/view_commands.h"

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

struct PdfDocumentState {
  PdfFile file;
  int32_t page_count = 0;
  int32_t current_page = 0;
  double first_width_mm = 0.0, first_height_mm = 0.0;
  QRect page_rect;  // the page in target pixels at its last drawing
  int32_t drawn = 0;
};
PdfDocumentState& pdf() {
  static PdfDocumentState state;
  return state;
}

void pdf_wait_cursor(int32_t on) { HOURGLASS(on); }

// The size of page (from 1) in millimetres, as the page is shown: a page
// that the symbol turns by an odd number of quarter turns lies across.
void page_size_mm(int32_t page, double& width, double& height) {
  QSizeF points = pdf().file.page_size(page - 1);
  if ((pdf_rotation() & 1) != 0) points.transpose();
  width = points.width() * kMmPerPoint;
  height = points.height() * kMmPerPoint;
}

// Box 1501 naming the file that could not be read as a PDF document.
void could_not_open(const std::string& path) {
  char text[1400];
  std::snprintf(text, sizeof text, get_res_string(1501), path.c_str());
  msg_box(nullptr, text, "Error", kMbOk | kMbIconExclamation);
}

}  // namespace

int32_t open_pdf_document(const std::string& path) {
  int32_t on = 1, off = 0;
  pdf_wait_cursor(on);
  int32_t mode = 2;
  XJCLR(mode);
  set_open_file_name(path);
  XJCLR_NGAS();
  reset_markup_qa_state();
  // The document's mark-up edits (named in string slot 9) are read into the
  // empty drawing first; the page goes over them.
  if (find_markup_edits() > 0) {
    int32_t status = 1, options = kImportEditsOnly | kImportNameGiven, error = 0;
    const std::string edits = get_cstring(9);
    XJRDXF(status, options, error);
    if (error != 0) {
      ctrace_printf("open_pdf_document: mark-up edits not read (%d)\n", error);
      note_unreadable_markup_edits(edits);
    }
  }
  if (pdf_open_document(path, 0) != 0) {
    pdf_wait_cursor(off);
    could_not_open(path);
    return -1;
  }
  XJVWHD.pdf_document = 1;
  if (is_zq_switch() != 0) {
    ZOOM_INITIAL_VIEW();
  } else {
    int32_t fit = -1;
    XJZOOM(fit);
  }
  pdf_wait_cursor(off);
  return 0;
}

void set_pdf_page(int32_t page) {
  PdfDocumentState& d = pdf();
  if (!d.file.is_open()) {
    // Closed by the clear that swapped the document back in: the page
    // symbol names the file.
    int32_t n = 0, rotation = 0, orientation = 0;
    GET_BASE_PDF(n, rotation, orientation);
    if (n == 0 || pdf_open_document(get_cstring(1), 1) != 0) return;
  }
  if (page < 1 || page > d.page_count) return;
  d.current_page = page;
  UPDATE_CUR_PDF_PAGE(page);
  update_window_title();
  double width = 0.0, height = 0.0;
  page_size_mm(page, width, height);
  UPDATE_PDF_PAGE_SIZE(width, height);
  ZOOM_ALL();
}

void select_pdf_page(int32_t& page) { set_pdf_page(page); }

int32_t pdf_open_document(const std::string& path, int32_t count_only) {
  PdfDocumentState& d = pdf();
  pdf_close();
  if (!d.file.open(path)) return -1;
  d.page_count = d.file.page_count();
  const QSizeF first = d.file.page_size(0);
  d.first_width_mm = first.width() * kMmPerPoint;
  d.first_height_mm = first.height() * kMmPerPoint;
  if (count_only != 0) return 0;
  put_cstring(1, path.c_str());
  // The page symbol takes the current layer, pen, line type and width.
  const int32_t highest = XJCONT.highest[kSymbol - 1];
  int32_t keep = -1, keep_width = -5;
  SYMBOL_SET_PROPS(keep, keep, keep, keep_width);
  if (XJCONT.highest[kSymbol - 1] == highest) return -1;  // no symbol number left
  double x = 0.0, y = 0.0;
  int32_t page = 1;
  d.current_page = 1;
  STORE_PDF(x, y, d.first_width_mm, d.first_height_mm, page, d.page_count);
  update_window_title();
  return 0;
}

int32_t draw_pdf_page(int32_t& page, int32_t&, int32_t&) {
  PdfDocumentState& d = pdf();
  if (!d.file.is_open()) {
    if (pdf_open_document(get_cstring(1), 1) != 0) return -1;
  }
  d.current_page = page;
  d.drawn = 1;
  return draw_pdf_page_c();
}

namespace {

// The part of the current page that lies in part (printer units) as an
// image on the printed page, whose units are finer than the page needs:
// one image pixel per printed pixel, and never more pixels than a page
// image may have (an image too large to be made would leave the page
// blank), in which case the page goes in coarser with a trace line.
int32_t print_pdf_page(QPainter& painter, QSize page, const QRect& part, int32_t rotation) {
  PdfDocumentState& d = pdf();
  double f = 1.0 / std::max(print_output_settings().pixel_units, 1);
  const double pixels = part.width() * f * part.height() * f;
  if (pixels > double(kMostPageImagePixels)) {
    f *= std::sqrt(double(kMostPageImagePixels) / pixels);
    ctrace_printf("PDF page printed coarser: %.0f of its pixels would be too large an image\n", pixels);
  }
  const QSize size(std::max(1, int(std::lround(page.width() * f))), std::max(1, int(std::lround(page.height() * f))));
  const double fx = double(size.width()) / page.width(), fy = double(size.height()) / page.height();
  const QRectF wanted = QRectF(part.translated(-d.page_rect.topLeft()));
  const QRect pixels_part =
      QRectF(wanted.x() * fx, wanted.y() * fy, wanted.width() * fx, wanted.height() * fy).toAlignedRect() &
      QRect(QPoint(0, 0), size);
  if (pixels_part.isEmpty()) return 0;
  const QImage rendered = d.file.render(d.current_page - 1, size, pixels_part, rotation);
  if (rendered.isNull()) {
    ctrace_printf("PXCV_DrawPageToDC:(IS_DS_FAILED)\n");
    return -1;
  }
  const QRectF target(d.page_rect.x() + pixels_part.x() / fx, d.page_rect.y() + pixels_part.y() / fy,
                      pixels_part.width() / fx, pixels_part.height() / fy);
  painter.drawImage(target, rendered);
  return 0;
}

}  // namespace

int32_t draw_pdf_page_c() {
  PdfDocumentState& d = pdf();
  // The printer's page while printing, else the current drawing target.
  const bool printing = is_printing() != 0;
  DeviceContext* dc = printing ? get_printer_dc() : graphics_device.output_dc;
  if (!d.file.is_open() || dc == nullptr || dc->surface_size().isEmpty()) return -1;
  const int32_t rotation = pdf_rotation();
  const QRect surface(QPoint(0, 0), dc->surface_size());
  QRect clip = surface;
  int32_t height = 0;
  if (!printing) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    get_viewport_rect_c(1, x, y, w, h);
    clip = QRect(x, y, w, h);
    height = y + h;
  }
  double px = 1.0, py = 1.0;
  GET_PIXEL_SIZE(px, py);
  QSizeF points = d.file.page_size(d.current_page - 1);
  if (points.isEmpty()) return -1;
  if (rotation == 1 || rotation == 3) points.transpose();
  const int32_t pw = static_cast<int32_t>(points.width() * kMmPerPoint / px + 0.5);
  const int32_t ph = static_cast<int32_t>(points.height() * kMmPerPoint / py + 0.5);
  if (pw < 1 || ph < 1) return -1;
  double ox = 0.0, oy = 0.0;
  int32_t ix = 0, iy = 0;
  ZCONXY(ox, oy, ix, iy);
  // On the printer's page the pixel (ix, iy) counts up from the page origin.
  const int32_t left = (printing ? print_page_x_offset() : clip.left()) + ix;
  const int32_t bottom = (printing ? print_page_height() : height) - iy;
  d.page_rect = QRect(left, bottom - ph, pw, ph);
  const QRect part = d.page_rect & clip & surface;
  if (part.isEmpty()) return 0;
  ContextPainter painter(*dc);
  if (!painter.active()) return -1;
  if (dc->has_clip()) painter->setClipRegion(dc->clip());
  painter->fillRect(part, Qt::white);
  if (painter.on_page()) return print_pdf_page(*painter, QSize(pw, ph), part, rotation);
  const QImage rendered =
      d.file.render(d.current_page - 1, QSize(pw, ph), part.translated(-d.page_rect.topLeft()), rotation);
  if (rendered.isNull()) {
    ctrace_printf("PXCV_DrawPageToDC:(IS_DS_FAILED)\n");
    return -1;
  }
  painter->drawImage(part.topLeft(), rendered);
  // Drawn straight onto the view: the window shows it at its next paint.
  if (dc == &graphics_device.screen) view_changed();
  return 0;
}

int32_t pdf_rotation() {
  int32_t n = 0, rotation = 0, orientation = 0;
  GET_BASE_PDF(n, rotation, orientation);
  if (n == 0 || rotation < 0 || rotation > 3) return 0;
  return rotation;
}

int32_t pdf_close() {
  PdfDocumentState& d = pdf();
  if (!d.file.is_open()) return 0;
  d.file.close();
  d.current_page = 0;
  d.page_count = 0;
  return 1;
}

void close_pdf_document() { pdf_close(); }

int32_t INQ_HAS_BASE_PDF() { return IS_PDF_DOCUMENT(); }

int32_t pdf_page_count() { return pdf().page_count; }
int32_t pdf_current_page() { return pdf().current_page; }
void pdf_first_page_size_mm(double& width, double& height) {
  width = pdf().first_width_mm;
  height = pdf().first_height_mm;
}
