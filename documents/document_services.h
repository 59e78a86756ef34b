#pragma once
// Small Windows-layer services of the document layer: the printer pen
// mapping, the colour-scheme setting, path helpers and the support page.
#include <cstdint>
#include <string>

// Reads the pen mapping table ("MapPrintPens" of the shared ini, keys "1" to
// "300"; a missing key maps the pen to itself).
void load_map_print_pens();
// The printer pen of a drawing pen when mapping is on and the pen is below
// 301, else the pen itself. Mapping is on by the print setting, or, while an
// image of the view is saved, by its "MapPens" option.
int32_t map_print_pen(int32_t pen);

// The colour-scheme number ("color" of section "system colours" of the main
// ini): operation 0 writes value and returns 0; 2 steps the stored number
// down by one when it lies from 2 to 11; any other reads it.
int32_t system_colour_setting(int32_t operation, int32_t value);

// path without one trailing "\" or "/".
std::string strip_trailing_slash(const std::string& path);
// The size in bytes of the first file matching path (which may hold "*" and
// "?"), -1 when none.
int64_t get_file_size(const std::string& path);

// The support forum's address: "ForumPage" of section "Run" of the main ini.
std::string forum_page_address();
