// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// The import's reading flags come with the drawing import; until
// then no file is ever being read, so a mark-up layer never registers the
// page-number attribute from here. Replace this file when the import is built.
#include "database/upcalls.h"

int32_t import_reading_entities() { return 0; }

int32_t import_met_extra_data_point() { return 0; }
