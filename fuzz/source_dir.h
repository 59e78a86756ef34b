#pragma once

// The checkout the fuzz targets were built from (its data files are copied
// from there). Only source_dir.cpp is compiled with the path, so the
// targets' other objects compile alike in every checkout and a compiler
// cache shared by clones serves them.
const char* fuzz_source_dir();
