// PROVISIONAL: documents/ stand-in: the documents subsystem's own routines replace it.
// The least of the document state the DWG/DXF reader asks for: no
// command-line image save run.
#include <string>

#include "dwgread/upcalls.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/trace.h"

int32_t image_save_run_active() { return 0; }
