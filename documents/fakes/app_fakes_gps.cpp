// Fakes of the GPS link for tests below the frame: the GPS edition's commands
// reach a link that never connects.
#include "documents/upcalls.h"

void gps_connect() {}
void gps_disconnect() {}
