// PROVISIONAL: documents/ stand-in: the documents' shapefile handling replaces it.
// No shapefile is opened yet, so no document is one.
#include "display/upcalls.h"

int32_t IS_POINTS_SHAPEFILE() { return 0; }
int32_t shapefile_type() { return 0; }
