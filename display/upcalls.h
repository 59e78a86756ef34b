#pragma once
// Routines that the display folder calls in folders above it. Each is defined
// by the folder that owns it (which includes this header, so the signatures
// stay one); tests of the display folder link fakes from display/fakes/.
//
// One section per owner folder, in layer order; what the lower upcall
// headers declare (G_DRAWING_MARKUPS, drawing_tolerance, print_running, …) is
// not repeated here.
#include <cstdint>

// ---- Drawing import (import/) ----

// The import's state word: 2 while the circles read are converted into
// points and lines.
int32_t import_state_word();

// ---- Documents and settings (documents/) ----

// 1 when the current document is a point shapefile.
int32_t IS_POINTS_SHAPEFILE();
// The shapefile type of the current document: -1 for a drawing made by the
// shapefile converter, 0 for none.
int32_t shapefile_type();
