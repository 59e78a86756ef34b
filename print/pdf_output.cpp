// The print run until the printer output is built: a run for PDF output (Save
// as PDF, or a command-line print on the PDF printer) renders the view into a
// picture and places it, fitted and centred, on one page of a PDF file;
// printing on paper is not available yet and fails.
#include "print/pdf_output.h"

#include <strings.h>
#include <unistd.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>

#include "display/image_files.h"
#include "display/image_saving.h"
#include "display/upcalls.h"
#include "documents/print_entries.h"
#include "documents/upcalls.h"
#include "print/command_line_printer.h"
#include "views/view_commands.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

namespace {

std::string g_pdf_file_name;

constexpr int32_t kPageDpi = 200;        // resolution of the picture on the page
constexpr double kPageMarginMm = 10.0;   // blank border of the page

}  // namespace

void set_pdf_file_name(const std::string& path) { g_pdf_file_name = path; }

std::string pdf_output_name_for(const std::string& set_name, const std::string& own, const std::string& folder) {
  std::string name = set_name;
  if (name.empty()) {
    if (own.empty()) return "";
    name = folder.empty() ? own : folder + get_name_ext(own);
    replace_ext(name, "pdf");
  }
  if (!own.empty() && strcasecmp(abs_path(name).c_str(), abs_path(own).c_str()) == 0) {
    std::string base = get_drive_dir(name) + get_file_title(name);
    unique_numbered_name(base, "pdf");
    name = base;
  }
  return name;
}

std::string pdf_output_name() {
  std::string own;
  get_current_drawing_name(own);
  return pdf_output_name_for(g_pdf_file_name, own, image_save_state.output_folder);
}

int32_t write_view_pdf(const std::string& path) {
  if (path.empty()) return 0;
  // The world window under the view decides the page's orientation.
  int32_t display = 1, unused = 0, turned = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  GET_SAVE_IMAGE_RANGE(display, unused, x1, y1, x2, y2, turned);
  const bool landscape = (x2 - x1) >= (y2 - y1);
  const double page_w_mm = landscape ? 297.0 : 210.0, page_h_mm = landscape ? 210.0 : 297.0;
  const double inch = 25.4;
  const int32_t width = static_cast<int32_t>((page_w_mm - 2 * kPageMarginMm) / inch * kPageDpi);
  const int32_t height = static_cast<int32_t>((page_h_mm - 2 * kPageMarginMm) / inch * kPageDpi);

  // The render takes its area, size and background from the Save Image
  // settings: the view, white, no margin, at the page's resolution.
  SaveImageSettings& s = save_image_settings();
  const SaveImageSettings kept = s;
  s.range = 1;
  s.background = 1;
  s.margin_pixels = 0;
  s.dpi = kPageDpi;
  s.fit_active = 0;
  GET_STO_DISPLAY_RANGE();
  int32_t bpp = 0;
  const int32_t rendered = render_view_to_image(width, height, 0, 0, 0, 0, bpp);
  s = kept;
  if (rendered == 0 || save_bitmap.image.isNull()) {
    save_bitmap = SaveBitmap{};
    return 0;
  }
  const QImage picture = save_bitmap.image;
  save_bitmap = SaveBitmap{};

  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  bool written = false;
  {
    QPdfWriter writer(QString::fromLocal8Bit(temporary.c_str()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                          QPageLayout::Millimeter);
    writer.setResolution(kPageDpi);
    writer.setTitle(QString::fromLocal8Bit(get_file_title(path).c_str()));
    writer.setCreator("Vistrane");
    QPainter painter;
    if (painter.begin(&writer)) {
      const QRect area = painter.viewport();
      const QSize fitted = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
      const QRect target(area.x() + (area.width() - fitted.width()) / 2,
                         area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
      painter.drawImage(target, picture);
      written = painter.end();
    }
  }
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    ctrace_printf("write_view_pdf: %s not written\n", path.c_str());
    return 0;
  }
  return 1;
}

void XJ10X_VW(int32_t& operation, int32_t& error) {
  const PrintRunFlags& f = print_run_flags;
  // E-mail goes through the printer output, which is not built yet.
  const bool pdf = f.email == 0 && (f.pdf_output != 0 || (f.option4 != 0 && is_pdf_printer_name(cmdline_printer()) != 0));
  if (!pdf) {
    ctrace_printf("XJ10X_VW %d: printing is not available yet\n", operation);
    error = 1;
    return;
  }
  const std::string name = pdf_output_name();
  error = write_view_pdf(name) == 1 ? 0 : 1;
  ctrace_printf("XJ10X_VW %d: PDF %s %s\n", operation, name.c_str(), error == 0 ? "written" : "not written");
  g_pdf_file_name.clear();
}
