#pragma once
// The print job's printer: a QPrinter (a CUPS queue or PDF output), the
// painter that paints its pages and the page device context the device layer
// draws into while output goes to the printer; the document and its pages,
// the "Printing ..." progress dialog with its Cancel, and the orientation.
//
// One print document per run: the first item begins the painter on the
// printer (its first page), every further item and sheet starts a new page,
// and the painter ends after the last item. PDF output goes to a temporary
// file beside the target, renamed over it only when the document ended well.
// A CUPS queue's pages are painted as PDF too, into a temporary file that
// `lp` hands to the scheduler when the document ended well.
#include <cstdint>
#include <string>

#include "print/page_geometry.h"

class QPrinter;

// Makes the job's printer: PDF output into pdf_path when pdf is set, else
// the CUPS printer named (the system's default printer for ""). 0 with the
// reason when no such printer can be had (no CUPS queue of that name, none
// at all, a read-only PDF target).
int32_t make_job_printer(bool pdf, const std::string& printer_name, const std::string& pdf_path,
                         std::string& reason);
QPrinter* job_printer();
// The file name the PDF output will be given (empty for a printer).
const std::string& job_pdf_target();
// The print queue of the job (empty for PDF output).
const std::string& job_queue_name();
// 1 when a page, the document or the PDF file could not be finished, or the
// print queue refused the job; the failure's line (naming the output and
// the reason), empty when none was said.
int32_t job_output_failed();
const std::string& job_output_failure();

// Engine entries.
void SET_OUTPUT_TO_PRINTER(int32_t& first, int32_t& error);
void OUTPUT_IS_SCREEN(int32_t& status);
void next_print_page(int32_t& status);
void abandon_print();
void close_printer_dc();
void show_print_progress(int16_t percent);
// Orientation: with the automatic setting landscape follows the request,
// with a fixed one each call switches it over (PDF output: only automatic).
void set_print_orientation(int32_t& ignored, int32_t& landscape);
int32_t is_auto_rotate();
int32_t inq_pdf_printer();
// The page setting "initPageOrient": 0 the printer's own, 1 portrait, 2
// landscape, 3 automatic.
void set_page_orientation_setting(int32_t setting);
int32_t print_orientation_setting();
// The engine's printer units (dots per inch): a printer's own resolution;
// for PDF output the resolution of its setup (the PDF "dpi"), or an item's
// own while a raster or PDF document prints.
void get_printer_dpi(int32_t& dpi_x, int32_t& dpi_y);
// The resolution PDF output takes for a PDF "dpi" setting: the setting
// within 72..9600, 2400 for none (0 or less).
int32_t pdf_printer_resolution(int32_t dpi);
// Printer units of one printed pixel: for PDF output finer than 600 dpi
// the units of 1/600 inch, the size the thinnest line, pen widths in
// pixels, single pixels, pattern fills and page images keep on the page;
// else (and while an item prints at its own resolution) 1.
int32_t printed_pixel_units();
// The cancel flag of the progress dialog.
int32_t print_cancelled();
// The answer hook of tests: called with the progress dialog once it shows.
class QWidget;
void set_print_progress_hook(void (*hook)(QWidget* dialog));
