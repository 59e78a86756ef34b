#include "print/printer_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <chrono>
#include <QDialog>
#include <QLabel>
#include <QPageLayout>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "graphics/device.h"
#include "graphics/painter_device_context.h"
#include "graphics/upcalls.h"
#include "graphics/view_output.h"
#include "display/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "platform/pdf_compression.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "print/page_geometry.h"
#include "print/pdf_output.h"
#include "print/printer_setups.h"
#include "print/queue_submission.h"
#include "print/pdf_resolution.h"
#include "print/print_job.h"
#include "print/print_job_info.h"
#include "print/print_run.h"
#include "print/print_state.h"
#include "print/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// PDF output's printer units are those of its setup's resolution (the PDF
// "dpi"), within these bounds (a finer grid would overflow the page's
// coordinates, a coarser one would no longer hold a drawing's detail); a
// setting of no resolution means the default.
constexpr int32_t kLeastPdfDpi = 72, kMostPdfDpi = 9600, kDefaultPdfDpi = 2400;
// What the engine gives in printed pixels (the thinnest line, pen widths in
// pixels, single pixels, pattern fills, images) keeps the size it has on a
// 600-dpi printer, so that a finer grid changes no line's width on the page.
constexpr int32_t kPrintedPixelDpi = 600;

struct JobPrinter {
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  PainterDeviceContext dc;
  bool pdf = false;
  bool document_begun = false;  // the painter paints the printer's document
  bool page_fresh = false;      // the page begun has nothing on it yet (the document's first)
  bool failed = false;          // a page or the document could not be finished
  std::string target, temporary;  // PDF output: the file and its temporary beside it
  // A print queue's job: the queue, and what lp is told besides the
  // document (the printer's page layout and resolution are the document's).
  QueueJob queue_job;
  std::string failure;  // why the output failed, for the line that says so
  int32_t cancel = 0;
  int32_t engine_dpi = 0;
  // PDF output of a raster or PDF document: the resolution set for the item
  // and the one it replaced (both 0 while none is set).
  int32_t dpi_override = 0, dpi_replaced = 0;
  int32_t orientation_setting = 3;
  QPointer<QDialog> progress;
  // What output to the printer replaced.
  ViewportRecord saved_target;
  int32_t saved_width = 0, saved_height = 0;
  int32_t switched = 0;
} J;

void (*g_progress_hook)(QWidget*) = nullptr;

QLabel* field(int32_t id) { return J.progress ? qobject_cast<QLabel*>(dialog_item(J.progress, id)) : nullptr; }

void set_field(int32_t id, const std::string& text) {
  if (QLabel* l = field(id)) l->setText(QString::fromLocal8Bit(text.c_str()));
}

bool hidden() { return hidden_mode() != 0; }

void update_progress_texts();

// The modeless "Printing ..." dialog: its Cancel stops the run. It shows
// with the texts of the item being printed.
void create_progress_dialog() {
  if (hidden() || J.progress) return;
  QDialog* d = create_dialog(5215, frame_window());
  if (!d) return;
  J.progress = d;
  d->setAttribute(Qt::WA_DeleteOnClose, false);
  d->setModal(false);
  d->setWindowTitle(res_text(5215));
  for (int32_t id : {5216, 5217, 5218, 5219, 5220, 5281})
    if (QLabel* l = qobject_cast<QLabel*>(dialog_item(d, id))) l->setText(res_text(id));
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(d, 2))) {
    cancel->setText("Cancel");
    QObject::connect(cancel, &QPushButton::clicked, [] { J.cancel = 1; });
    cancel->setFocus();
  }
  QObject::connect(d, &QDialog::rejected, [] { J.cancel = 1; });
  set_field(404, J.printer ? J.queue_job.queue : "");
  set_field(406, J.pdf ? J.target : "");
  update_progress_texts();
  d->show();
  if (g_progress_hook) g_progress_hook(d);
}

void destroy_progress_dialog() {
  if (J.progress) delete J.progress.data();
  J.progress = nullptr;
}

void update_progress_texts() {
  if (!J.progress) return;
  std::string drawing, layout, view;
  print_item_texts(drawing, layout, view);
  set_field(408, drawing);
  set_field(410, layout);
  set_field(5282, view);
}

void set_frame_enabled(bool on) {
  if (QWidget* f = frame_window()) f->setEnabled(on);
}

// The line of a PDF output that failed: the file and the reason.
std::string pdf_failure_text(const std::string& target, const std::string& why) {
  return "The PDF file " + target + " could not be written: " + why + ".";
}

// Whether the PDF painted into path reached the disk whole: its data
// synced and its end-of-file mark written (Qt's PDF writer goes on past a
// write that failed, leaving a truncated file). When not, why: the error of
// the sync or of one more write, as the system gives it.
bool pdf_file_complete(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool whole = ::fsync(fd) == 0;
  if (!whole) why = std::strerror(errno);
  if (whole) {
    char tail[64] = {};
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const off_t from = std::max<off_t>(0, size - off_t(sizeof tail - 1));
    const ssize_t n = size > 0 ? ::pread(fd, tail, sizeof tail - 1, from) : 0;
    whole = n > 0 && std::string(tail, size_t(n)).find("%%EOF") != std::string::npos;
    if (!whole) {
      // What stopped the writer stops a write of ours too.
      static const char block[65536] = {};
      errno = 0;
      const ssize_t wrote = ::write(fd, block, sizeof block);
      const bool synced = wrote == ssize_t(sizeof block) && ::fsync(fd) == 0;
      why = !synced && errno != 0 ? std::strerror(errno) : "the file was left incomplete";
    }
  }
  ::close(fd);
  return whole;
}

// A file its owner made read-only is not replaced by the rename.
// errno tells why when the system refuses the write (0 for a file without
// write permission that the system would still let root write).
bool read_only_file(const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return false;
  if (::access(path.c_str(), W_OK) != 0) return true;
  errno = 0;
  return (target.st_mode & 0222) == 0;
}

// A print queue's document, painted as PDF into a temporary file, goes to
// the scheduler when it ended well and was not cancelled; the temporary
// goes in any case. A refusal fails the output with lp's reason.
void send_to_queue() {
  if (!J.failed && J.cancel == 0) {
    std::string job_id, reason;
    J.queue_job.file = J.temporary;
    J.queue_job.title = print_job_info().document_name;
    if (submit_to_queue(J.queue_job, job_id, reason)) {
      ctrace_printf("Print job %s sent to %s\n", job_id.c_str(), J.queue_job.queue.c_str());
    } else {
      J.failed = true;
      J.failure = "The print job for the printer " + J.queue_job.queue + " was refused: " + reason;
    }
  }
  std::remove(J.temporary.c_str());
}

// The line that says why the output failed: a box, or in an unattended
// run the line on the error output.
void report_output_failure() {
  if (J.failure.empty()) return;
  ctrace_printf("%s\n", J.failure.c_str());
  msg_box(frame_window(), J.failure, res_text(3155), kMbIconStop);
}

// Ends the document: the painter's end finishes the last page; PDF output is
// renamed over its target only when all went well and the run was not
// cancelled, else the temporary goes and an old file stays.
void end_document() {
  if (!J.document_begun) return;
  J.document_begun = false;
  J.dc.attach(nullptr, 1.0, QSize());
  if (!J.painter.end()) J.failed = true;
  set_fast_pdf_compression(false);
  if (!J.pdf) {
    send_to_queue();
    report_output_failure();
    return;
  }
  std::string why;
  if (J.failed) {
    J.failure = pdf_failure_text(J.target, "the document could not be finished");
  } else if (J.cancel == 0 && !pdf_file_complete(J.temporary, why)) {
    J.failed = true;
    J.failure = pdf_failure_text(J.target, why);
  }
  if (!J.failed && J.cancel == 0) {
    if (std::rename(J.temporary.c_str(), J.target.c_str()) != 0) {
      ctrace_printf("PDF output: %s could not be renamed over %s\n", J.temporary.c_str(), J.target.c_str());
      J.failed = true;
      J.failure = pdf_failure_text(J.target, std::strerror(errno));
    } else if (pdf_opened_afterwards() != 0 && open_with_desktop(J.target) != OpenResult::opened) {
      ctrace_printf("PDF output: %s could not be opened\n", J.target.c_str());
    }
  }
  if (J.failed || J.cancel != 0) std::remove(J.temporary.c_str());
  report_output_failure();
}

// The printer's own resolution back after an item's own.
void restore_pdf_resolution() {
  if (J.dpi_override == 0) return;
  J.engine_dpi = J.dpi_replaced;
  J.dpi_override = J.dpi_replaced = 0;
  ctrace_printf("PDF output back at %d dpi\n", J.engine_dpi);
}

// PDF output of a raster or PDF document prints it at the resolution its
// own pixels need rather than the printer's finest, and the engine sizes
// the page anew for it. A PDF document printed fitted and whole keeps the
// printer's resolution.
void adjust_pdf_resolution() {
  if (!J.pdf) return;
  if (J.dpi_override != 0) {
    restore_pdf_resolution();
    UPDATE_PRN_DPI_PARAMS();
  }
  const bool raster = INQ_HAS_BASE_BITMAP() != 0;
  const bool pdf_document =
      !raster && IS_PDF_DOCUMENT() != 0 && !(print_options().fit_to_page == 1 && XJPRNT.print_range == 0);
  if (!raster && !pdf_document) return;
  int32_t image_w = 0, image_h = 0, image_dpi = 0, page_w = 0, page_h = 0;
  if (raster) {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    GET_BASE_BITMAP_SIZE(x, y, width, height, image_w, image_h, image_dpi);
  }
  get_page_size_px(page_w, page_h);
  const int32_t dpi = pdf_item_resolution(J.engine_dpi, viewer_prefs.max_dpi_pdf_raster, pdf_document, image_w,
                                          image_h, page_w, page_h);
  if (dpi < 1) return;
  J.dpi_replaced = J.engine_dpi;
  J.dpi_override = J.engine_dpi = dpi;
  ctrace_printf("PDF output at %d dpi\n", dpi);
  UPDATE_PRN_DPI_PARAMS();
}

// Pumps the progress dialog's events (not while hidden).
void pump() {
  if (!hidden() && J.progress) QApplication::processEvents();
}

}  // namespace

int32_t make_job_printer(bool pdf, const std::string& printer_name, const std::string& pdf_path,
                         std::string& reason) {
  close_printer_dc();
  J.failed = false;
  J.cancel = 0;
  J.pdf = pdf;
  J.target.clear();
  J.temporary.clear();
  J.failure.clear();
  J.queue_job = QueueJob{};
  J.dpi_override = J.dpi_replaced = 0;
  if (pdf) {
    if (pdf_path.empty()) {
      reason = "No file name for the PDF output.";
      return 0;
    }
    if (read_only_file(pdf_path)) {
      reason = pdf_failure_text(pdf_path, errno != 0 ? std::strerror(errno) : "the file is read-only");
      return 0;
    }
    J.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    J.printer->setOutputFormat(QPrinter::PdfFormat);
    J.printer->setPageSize(QPageSize(QPageSize::A4));
    // The PDF page is all printable: the page measurement gives it a
    // margin of its own.
    J.printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (print_job.current_setup == kPdfPrinterKind && print_job.pdf_setup.valid != 0)
      apply_current_setup(*J.printer);
    else if (J.orientation_setting == 1 || J.orientation_setting == 2)
      J.printer->setPageOrientation(J.orientation_setting == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The PDF's resolution is the setup's (the PDF "dpi"), and the engine
    // draws in printer units of that resolution.
    const PrinterSetup& setup = print_job.pdf_setup;
    const int32_t asked = setup.valid != 0 && setup.resolution > 0 ? setup.resolution : viewer_prefs.pdf_dpi;
    const int32_t pdf_dpi = pdf_printer_resolution(asked);
    ctrace_printf("make_job_printer: PDF at %d dpi (setting %d)\n", pdf_dpi, asked);
    J.printer->setResolution(pdf_dpi);
    J.engine_dpi = pdf_dpi;
    J.printer->setCreator("Vistrane");
    J.target = pdf_path;
    // The temporary beside the target is made here, so that a folder that
    // cannot take it is refused with the system's reason before anything
    // is painted.
    J.temporary = pdf_path + ".tmp" + std::to_string(getpid());
    const int fd = ::open(J.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      reason = pdf_failure_text(pdf_path, std::strerror(errno));
      J.temporary.clear();
      J.printer.reset();
      return 0;
    }
    ::close(fd);
    J.printer->setOutputFileName(QString::fromLocal8Bit(J.temporary.c_str()));
  } else {
    // Qt falls back to another printer, or to PDF output, for a name it does
    // not know: the name is checked first.
    const QPrinterInfo info =
        printer_name.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(QString::fromStdString(printer_name));
    if (info.isNull()) {
      reason = missing_printer_reason();
      return 0;
    }
    // The queue's own page layout, resolution, copies, sides and colour
    // come from its setup; the pages are painted as PDF into a temporary
    // file that lp hands to the scheduler once the document is complete
    // (Qt's own CUPS output cannot tell whether the scheduler took it).
    QPrinter native(info, QPrinter::HighResolution);
    native.setOutputFormat(QPrinter::NativeFormat);
    if (print_job.current_setup != kPdfPrinterKind) apply_current_setup(native);
    J.queue_job = QueueJob{};
    J.queue_job.queue = info.printerName().toStdString();
    J.queue_job.copies = std::max(native.copyCount(), 1);
    J.queue_job.sides = native.duplex() == QPrinter::DuplexLongSide    ? 1
                        : native.duplex() == QPrinter::DuplexShortSide ? 2
                                                                        : 0;
    J.queue_job.grey = native.colorMode() == QPrinter::GrayScale;
    std::string temporary = (QDir::tempPath() + QStringLiteral("/vistrane-print-XXXXXX.pdf")).toLocal8Bit().toStdString();
    const int fd = ::mkstemps(temporary.data(), 4);
    if (fd < 0) {
      reason = "No temporary file can be made for the print job (" + QDir::tempPath().toStdString() +
               "): " + std::strerror(errno) + ".";
      return 0;
    }
    ::close(fd);
    J.temporary = temporary;
    J.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    J.printer->setOutputFormat(QPrinter::PdfFormat);
    J.printer->setPageLayout(native.pageLayout());
    J.printer->setResolution(native.resolution());
    J.printer->setCreator("Vistrane");
    J.printer->setOutputFileName(QString::fromLocal8Bit(J.temporary.c_str()));
    J.engine_dpi = J.printer->resolution();
  }
  print_job.printer_dc = &J.dc;
  print_job.dc_open = 1;
  print_job.pdf_printer = pdf ? 1 : 0;
  print_job_info().printer_name = pdf ? "PDF" : J.queue_job.queue;
  return 1;
}

QPrinter* job_printer() { return J.printer.get(); }
const std::string& job_pdf_target() { return J.target; }
const std::string& job_queue_name() { return J.queue_job.queue; }
const std::string& job_output_failure() { return J.failure; }
int32_t job_output_failed() { return J.failed ? 1 : 0; }
int32_t print_cancelled() { return J.cancel; }
void set_print_progress_hook(void (*hook)(QWidget*)) { g_progress_hook = hook; }
void set_page_orientation_setting(int32_t setting) { J.orientation_setting = setting >= 0 && setting <= 3 ? setting : 3; }
int32_t print_orientation_setting() { return J.orientation_setting; }

void SET_OUTPUT_TO_PRINTER(int32_t& first, int32_t& error) {
  ctrace_printf("SET_OUTPUT_TO_PRINTER :\n");
  error = 0;
  if (!J.printer) {
    error = 1;
    return;
  }
  if (first == 1 || !J.document_begun) {
    J.cancel = 0;
    J.failed = false;
    // A PDF document printed to PDF is named as its copy beside it would
    // be: the first free numbered name (title001 ...), never its own.
    std::string& doc = print_job_info().document_name;
    std::string own;
    if (J.pdf && IS_PDF_DOCUMENT() != 0 && get_current_drawing_name(own) != 0 && !own.empty() && !doc.empty()) {
      std::string base = get_drive_dir(own) + doc;
      unique_numbered_name(base, "pdf");
      doc = get_file_title(base);
    }
    J.printer->setDocName(QString::fromLocal8Bit(doc.c_str()));
    if (!J.painter.begin(J.printer.get())) {
      ctrace_printf("SET_OUTPUT_TO_PRINTER: the document could not be started\n");
      error = 1;
      close_printer_dc();
      return;
    }
    J.document_begun = true;
    // Every printer output here is a PDF document (a queue's too): its
    // pages are compressed at zlib's fastest level.
    set_fast_pdf_compression(true);
    J.page_fresh = true;
    create_progress_dialog();
  } else if (!J.page_fresh) {
    // The page layout set since the last page (an orientation change) takes
    // effect with the new page.
    J.dc.flush();
    if (!J.printer->newPage()) ctrace_printf("1:StartPage FAILED\n");
  }
  J.page_fresh = false;
  // The item's own resolution: the page is sized and scaled by it.
  adjust_pdf_resolution();
  update_progress_texts();
  set_frame_enabled(false);

  int32_t w = 0, h = 0;
  get_page_size_px(w, h);
  J.dc.clear_clip();
  clear_page_clip();
  // The page context covers the printable area, its origin the area's
  // top-left corner.
  J.dc.attach(&J.painter, double(J.printer->resolution()) / J.engine_dpi,
              QSize(print_job.printable_w, print_job.printable_h), printed_pixel_units());
  // Output goes to the page: the view becomes the usable area inside the
  // margin, target pixel (x, y) the printer pixel (margin + x, printable
  // height - margin - y).
  J.saved_target = viewport_table[current_viewport];
  set_output_dc(&J.dc, w, h, J.saved_width, J.saved_height);
  set_viewport_rect(J.dc, 1, print_job.margin, print_job.margin + 1, w, h);
  J.switched = 1;
  int32_t mapped = 0;
  set_printer_mapping(mapped);
  print_job.to_printer = 1;
}

void next_print_page(int32_t& status) {
  status = 0;
  if (J.cancel != 0) {
    status = 1;
    return;
  }
  if (!J.document_begun) return;
  J.dc.flush();
  if (!J.printer->newPage()) {
    ctrace_printf("2:StartPage FAILED\n");
    J.failed = true;
    status = -2;
  }
}

void OUTPUT_IS_SCREEN(int32_t& status) {
  ctrace_printf("OUTPUT_IS_SCREEN\n");
  status = 0;
  ++print_job_info().pages_printed;
  dde_advise_print_end();
  pump();
  const bool more = more_to_print() != 0;
  if (!more || J.cancel != 0) end_document();
  if (J.failed) status = -77;
  set_frame_enabled(true);
  restore_pdf_resolution();
  if (J.switched) {
    J.switched = 0;
    restore_screen_target(J.saved_width, J.saved_height);
    viewport_table[current_viewport] = J.saved_target;
  }
  print_job.to_printer = 0;
  // The command-line printer is forgotten after any other print.
  if (print_run_flags.option4 == 0) print_job.cmdline_printer = 0;
  if (!more || J.cancel != 0) {
    destroy_progress_dialog();
    close_printer_dc();
  }
}

void abandon_print() { close_printer_dc(); }

void close_printer_dc() {
  if (J.document_begun) {
    // A document abandoned half way: no file is left.
    const int32_t kept = J.cancel;
    J.cancel = 1;
    end_document();
    J.cancel = kept;
  }
  destroy_progress_dialog();
  J.dc.attach(nullptr, 1.0, QSize());
  J.printer.reset();
  // A print queue's temporary document that never began or was sent.
  if (!J.pdf && !J.temporary.empty()) std::remove(J.temporary.c_str());
  J.temporary.clear();
  clear_page_clip();
  print_job.printer_dc = nullptr;
  print_job.dc_open = 0;
  print_job.to_printer = 0;
  print_job.pdf_printer = 0;
}

void inq_print_abort(int32_t& flag) {
  static auto last = std::chrono::steady_clock::time_point{};
  const auto now = std::chrono::steady_clock::now();
  // The dialog's Cancel is seen during a long redraw: events are pumped at
  // most every 2 ms, as the redraw poll does.
  if (now - last >= std::chrono::milliseconds(2)) {
    last = now;
    pump();
  }
  flag = J.cancel;
}

void show_print_progress(int16_t percent) {
  if (hidden() || !J.progress) return;
  char text[16];
  std::snprintf(text, sizeof text, "%3d%%", percent);
  set_field(412, text);
}

void set_print_orientation(int32_t&, int32_t& landscape) {
  if (!J.printer) return;
  const bool automatic = J.orientation_setting == 3;
  if (J.pdf && !automatic) return;
  // PDF output of a PDF document keeps the paper its page chose as it lies.
  if (J.pdf && print_job.current_setup == kPdfPrinterKind && print_job.pdf_setup.paper_from_page != 0) return;
  const QPageLayout::Orientation now = J.printer->pageLayout().orientation();
  QPageLayout::Orientation wanted = now;
  if (automatic)
    wanted = landscape == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
  else
    wanted = now == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (wanted != now) J.printer->setPageOrientation(wanted);
}

int32_t is_auto_rotate() { return J.orientation_setting == 3 ? 1 : 0; }
int32_t inq_pdf_printer() { return print_job.pdf_printer; }

void get_printer_dpi(int32_t& dpi_x, int32_t& dpi_y) { dpi_x = dpi_y = J.printer ? J.engine_dpi : 0; }

int32_t pdf_printer_resolution(int32_t dpi) {
  return dpi < 1 ? kDefaultPdfDpi : std::clamp(dpi, kLeastPdfDpi, kMostPdfDpi);
}

int32_t printed_pixel_units() {
  // An item's own resolution is the one its pixels need: a pixel is a unit.
  if (!J.printer || !J.pdf || J.dpi_override != 0 || J.engine_dpi <= kPrintedPixelDpi) return 1;
  return static_cast<int32_t>(std::lround(double(J.engine_dpi) / kPrintedPixelDpi));
}
