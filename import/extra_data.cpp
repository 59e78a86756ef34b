#include "import/extra_data.h"

#include "files/upcalls.h"

XdataPlaneMarks xdata_plane_marks;

void attach_extra_data(int32_t flags, int32_t kind, int32_t n) {
  int32_t ierr = 0, value = 0, hyperlink = 0;
  READ_XDATA(flags, kind, n, ierr, value, hyperlink);
  if (hyperlink != 0) STORE_HYPER_ENT(kind, n);
  APPEND_V_PAGE(kind, n);
}
