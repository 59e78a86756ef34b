// Fakes of the print run for tests below the printing folder: no print run
// is ever under way; a print records its operation and answers the scripted
// error.
#include "documents/fakes/print_fakes.h"
#include "documents/upcalls.h"

#include <QComboBox>

#include "resources/dialogs.h"

DocumentsPrintFakes documents_print_fakes;

int32_t print_run_active() { return 0; }
int32_t print_draw_suppressed() { return 0; }
void clear_print_page_counter() {}
void XJ10X_VW(int32_t& operation, int32_t& error) {
  documents_print_fakes.operations.push_back(operation);
  documents_print_fakes.flags.push_back(print_run_flags);
  documents_print_fakes.pen8_widths.push_back(documents_print_fakes.pen_widths[8]);
  error = documents_print_fakes.error;
}
void GET_SAVE_IMAGE_RANGE(int32_t& range, int32_t&, double& x1, double& y1, double& x2, double& y2,
                          int32_t& turned) {
  const DocumentsPrintFakes::Window& w = documents_print_fakes.ranges[range == 1 ? 1 : range == 2 ? 2 : 0];
  x1 = w.x1, y1 = w.y1, x2 = w.x2, y2 = w.y2;
  turned = documents_print_fakes.turned;
}
void SET_SAVE_IMAGE_RANGE(double& x1, double& y1, double& x2, double& y2) {
  documents_print_fakes.ranges[2] = {x1, y1, x2, y2};
}
void set_pdf_file_name(const std::string& path) { documents_print_fakes.pdf_file_name = path; }
int32_t print_maps_pens() { return documents_print_fakes.maps_pens; }
int32_t& print_pen_width(int32_t pen) { return documents_print_fakes.pen_widths[pen >= 1 && pen <= 300 ? pen : 0]; }
// The print settings' line-weight scale as the print code has it.
double get_lineweight_factor(int32_t index) {
  static const double factors[] = {0.25, 0.5, 1.0, 2.0, 4.0};
  return index >= 0 && index < 5 ? factors[index] : 1.0;
}
void fill_lineweight_combo(QWidget* dialog) {
  if (auto* combo = qobject_cast<QComboBox*>(dialog_item(dialog, 824)))
    combo->addItems({"0.25", "0.5", "1.0", "2.0", "4.0"});
}
