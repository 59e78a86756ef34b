// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// The least the rotated view needs of the "Rotated View" dialog,
// until the application frame builds it (it replaces this file): the dialog
// closes without a view.
#include "geometry/upcalls.h"
#include "runtime/trace.h"

void set_rotation_dialog_matrix(double*) {}

void run_rotation_dialog(double&, double&, double&, double*, double*, int32_t& result) {
  result = 0;
  ctrace_printf("run_rotation_dialog: no dialog yet, closed without a view\n");
}
