/*
 * Gives the path the build defines as the macro VT_SOURCE_DIR.
 */
#include "fuzz/source_dir.h"

const char* fuzz_source_dir() { return VT_SOURCE_DIR; }
