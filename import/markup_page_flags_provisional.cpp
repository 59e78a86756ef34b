// PROVISIONAL: import/ stand-in: the folder's own routines replace it.
// Until the point builder is built no point with the extra-data flag 0x2000
// is ever met, so a mark-up layer never registers the page-number attribute
// from here.
#include "database/upcalls.h"

int32_t import_met_extra_data_point() { return 0; }
