// PROVISIONAL: the dimension pen is pen 1 and the page number of a new entity
// is not stored, until the mark-up and measuring settings (INIT_DIM_PENS) and
// the page attributes are built; they replace this file.
#include "database/upcalls.h"
#include "runtime/trace.h"

int32_t dimension_pen() { return 1; }

void STO_PAGENUM(int32_t& n, int32_t& kind) {
  ctrace_printf("STO_PAGENUM: no page attributes yet (entity %d of kind %d)\n", n, kind);
}
