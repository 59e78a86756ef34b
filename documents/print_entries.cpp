// File > Print, Save as PDF, Email PDF and command-line printing: the
// permission checks and the flags of the run, then the print code's run.
#include "documents/print_entries.h"

#include "display/upcalls.h"
#include "documents/frame_queries.h"
#include "documents/preferences.h"
#include "documents/upcalls.h"
#include "runtime/trace.h"

PrintRunFlags print_run_flags;

namespace {

constexpr int32_t kPdfPen = 8;
constexpr int32_t kPrintedWeight = -99;  // "lineweight": pen 8 as the print settings have it

// PDF output draws pen 8 with the PDF line weight (plus extra) for one run;
// the caller puts the width it had back afterwards.
void set_pdf_pen_width(int32_t extra) {
  if (viewer_prefs.pdf_lineweight != kPrintedWeight) print_pen_width(kPdfPen) = viewer_prefs.pdf_lineweight + extra;
}

}  // namespace

int32_t run_print(int32_t options, int32_t value) {
  ctrace_printf("run_print: %d %d\n", options, value);
  PrintRunFlags& f = print_run_flags;
  if ((options & (1 | 8)) == 0 && check_print_permission(1) != 0) return 0;
  if (refuse_shaded_print() != 0) return 0;
  f.option16 = (options & 16) != 0 ? 1 : 0;
  if ((options & 8) != 0) {
    f.pdf_output = 1;
    f.pdf_print = 1;
    options &= ~8;
  } else {
    f.pdf_output = 0;
  }
  if ((options & 1) != 0) {
    f.option1 = 1;
    f.value = value;
  }
  int32_t operation = 1;
  if (options != 0) {
    operation = 11;
    if ((options & 4) != 0) f.option4 = 1;
  }
  int32_t error = 0;
  const int32_t kept_width = print_pen_width(kPdfPen);
  // Save as PDF draws pen 8 one step heavier than the setting.
  if (f.pdf_output != 0) set_pdf_pen_width(1);
  XJ10X_VW(operation, error);
  print_pen_width(kPdfPen) = kept_width;
  f.option1 = 0;
  f.option4 = 0;
  // The run tells printed (0), cancelled (2) or failed.
  return error == 0 ? 1 : error == 2 ? 0 : -1;
}

int32_t run_email_pdf() {
  ctrace_printf("run_email_pdf\n");
  if (is_save_locked(1) != 0) return 0;
  PrintRunFlags& f = print_run_flags;
  f.pdf_output = 1;
  f.pdf_print = 1;
  f.email = 1;
  const int32_t kept_width = print_pen_width(kPdfPen);
  set_pdf_pen_width(0);
  int32_t operation = 11, error = 0;
  XJ10X_VW(operation, error);
  print_pen_width(kPdfPen) = kept_width;
  f.option4 = 0;
  f.email = 0;
  return 0;
}
