#pragma once
// Where raster images referenced by drawings are looked for: the reader's own
// search, then the user-grown folder list of section "SearchPaths" of
// dxfbitmap.ini in the work folder; and the images already reported missing
// in this run.
#include <cstdint>
#include <string>

#include "dwgread/upcalls.h"

// The path of dxfbitmap.ini, built once; on that first build a "Bitmaps"
// count above 500 clears the search paths.
const std::string& init_dxfbitmap_ini();
// Deletes section "SearchPaths".
void clear_raster_search_paths();
// The image's file name and extension looked for in each non-empty search
// folder in turn; 1 and the full path of the first hit, else 0.
int32_t search_raster_paths(const std::string& name, std::string& found);
// Appends the folder (as key num + 1, "num" grown by one).
void add_raster_search_path(const std::string& folder);
// Releases the missing-images list (at exit).
void free_missing_images();
// Forgets the path of dxfbitmap.ini (a new work folder, or a test).
void reset_dxfbitmap_ini();
