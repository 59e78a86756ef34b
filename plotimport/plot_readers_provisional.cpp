// PROVISIONAL: plotimport/ stand-in: the point-file reader replaces it. Until then it
// refuses: the opener shows that the kind is not read yet and takes the
// entry added for the file out again.
#include "documents/upcalls.h"
#include "runtime/trace.h"

void RDXYZ(int32_t&, int32_t& status) { status = 1; }
void INIT_NEW() {}
// The point import into the current drawing refuses too.
void XYZ_IMPORT(int32_t&, int32_t& status) {
  ctrace_printf("XYZ_IMPORT: point files are not read yet\n");
  status = 1;
}
