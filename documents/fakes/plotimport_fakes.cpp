// Fakes of the plot and point-file readers for tests below them: both fail.
#include "documents/upcalls.h"

void RDPLT(int32_t&, int32_t&, int32_t& error) { error = 1; }
void RDXYZ(int32_t&, int32_t& status) { status = 1; }
void INIT_NEW() {}
