#pragma once
// Plug-ins: shared libraries of ours, each over a library that few runs of
// the program need (poppler for PDF documents, libtiff and giflib for some
// raster files, libzip for zipped bundles, shapelib for shapefiles), loaded
// when the first file that needs one is read or written, so that a run that
// needs none maps and relocates none of them. They are written beside the
// program in the build tree and installed in lib/vistrane; they are opened by
// full path from the program's own folder, never through the library search
// path or from the current folder.
#include <string>
#include <vector>

// The folders a plug-in is looked for in, in order: the program's own folder
// (the build tree), the installed plug-in folder seen from it
// (bin/../lib/vistrane), and the program's folder of the build tree seen
// from a neighbour folder (the tests and benchmarks).
std::vector<std::string> plugin_folders();

// The address of entry in the plug-in file, searched in folders in turn:
// the first file that loads is the one used. Null when none loads or the one
// that loads lacks the entry; why then says what the loader reported.
void* plugin_entry_in(const std::vector<std::string>& folders, const char* file, const char* entry,
                      std::string& why);

// entry of the plug-in file from plugin_folders(). When it cannot be had,
// "vistrane: <what>: <why>" is written on standard error (what says which
// files cannot be read, "PDF documents cannot be read") and null returned; the caller keeps the answer, so that this is said
// once a run, and its feature then fails as for a file it cannot read.
void* plugin_entry(const char* file, const char* entry, const char* what);
