// PROVISIONAL: dwgread/ stand-in: no converter runs here, so the status is always 0.
// Replaced when the reader interface is built.
#include "dwgread/converter_status.h"

int32_t converter_exit_status() { return 0; }
