// The raster plug-in: libtiff's and giflib's routines (platform/raster_libraries.h).
#include "platform/raster_libraries.h"

// Gives out a table of pointers to libtiff's and giflib's functions through one exported function,
// whose C linkage keeps its name unmangled so that it can be looked up by name.
extern "C" __attribute__((visibility("default"))) const RasterLibraries* vistrane_raster_libraries() {
  // Filled on the first call only; concurrent first callers wait for it, so none gets the table
  // before libtiff's handlers are set.
  static const RasterLibraries table = [] {
    // Damaged files are reported by the callers' results, not on standard error.
    TIFFSetWarningHandler(nullptr);
    // Both handlers are global to libtiff, so this affects all users of the same loaded copy, not
    // only calls made through the table.
    TIFFSetErrorHandler(nullptr);
    return RasterLibraries{.TIFFOpen = &::TIFFOpen,
                           .TIFFClose = &::TIFFClose,
                           .TIFFNumberOfDirectories = &::TIFFNumberOfDirectories,
                           .TIFFSetDirectory = &::TIFFSetDirectory,
                           .TIFFGetField = &::TIFFGetField,
                           .TIFFGetFieldDefaulted = &::TIFFGetFieldDefaulted,
                           .TIFFSetField = &::TIFFSetField,
                           .TIFFDefaultStripSize = &::TIFFDefaultStripSize,
                           .TIFFWriteScanline = &::TIFFWriteScanline,
                           .TIFFRawStripSize = &::TIFFRawStripSize,
                           .TIFFReadRawStrip = &::TIFFReadRawStrip,
                           .EGifOpenFileName = &::EGifOpenFileName,
                           .EGifPutScreenDesc = &::EGifPutScreenDesc,
                           .EGifPutImageDesc = &::EGifPutImageDesc,
                           .EGifPutLine = &::EGifPutLine,
                           .EGifCloseFile = &::EGifCloseFile,
                           .GifMakeMapObject = &::GifMakeMapObject,
                           .GifFreeMapObject = &::GifFreeMapObject};
  }();
  return &table;
}
