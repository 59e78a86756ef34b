// PROVISIONAL: documents/ stand-in: the documents layer's settings replace it.
// Automatic GPS centring is a flag that the position marker reads.
#include "documents/editions.h"

#include "documents/upcalls.h"
#include "graphics/upcalls.h"

namespace {
int32_t g_autocentre = 0;
}

void set_gps_autocentre(int32_t mode) { g_autocentre = mode == 2 ? !g_autocentre : mode != 0; }
int32_t gps_auto_centring() { return g_autocentre; }

void gps_edition_command(int32_t command) {
  switch (command) {
    case 501: gps_connect(); break;
    case 502: gps_disconnect(); break;
    case 503: set_gps_autocentre(2); break;
    default: break;
  }
}
