#pragma once
// libtiff and giflib, reached through the raster plug-in
// (libvistrane_raster.so, platform/plugins.h) loaded when the first TIFF page
// is looked into or the first PackBits/G4 TIFF, CALS or GIF file written:
// most runs read and write neither, and libtiff alone brings seven libraries
// (WebP, LERC, JBIG, JPEG, deflate, zstd, LZMA). The plug-in gives the
// library routines the program calls, each typed as the library declares it;
// plug-in and program are built together from the same headers.
#include <gif_lib.h>
#include <tiffio.h>

struct RasterLibraries {
  decltype(&::TIFFOpen) TIFFOpen;
  decltype(&::TIFFClose) TIFFClose;
  decltype(&::TIFFNumberOfDirectories) TIFFNumberOfDirectories;
  decltype(&::TIFFSetDirectory) TIFFSetDirectory;
  decltype(&::TIFFGetField) TIFFGetField;
  decltype(&::TIFFGetFieldDefaulted) TIFFGetFieldDefaulted;
  decltype(&::TIFFSetField) TIFFSetField;
  decltype(&::TIFFDefaultStripSize) TIFFDefaultStripSize;
  decltype(&::TIFFWriteScanline) TIFFWriteScanline;
  decltype(&::TIFFRawStripSize) TIFFRawStripSize;
  decltype(&::TIFFReadRawStrip) TIFFReadRawStrip;
  decltype(&::EGifOpenFileName) EGifOpenFileName;
  decltype(&::EGifPutScreenDesc) EGifPutScreenDesc;
  decltype(&::EGifPutImageDesc) EGifPutImageDesc;
  decltype(&::EGifPutLine) EGifPutLine;
  decltype(&::EGifCloseFile) EGifCloseFile;
  decltype(&::GifMakeMapObject) GifMakeMapObject;
  decltype(&::GifFreeMapObject) GifFreeMapObject;
};

inline constexpr const char* kRasterPluginFile = "libvistrane_raster.so";
// The plug-in's entry: its routines (libtiff's warnings and errors silenced:
// damaged files are reported by the callers' results, not on standard error).
inline constexpr const char* kRasterPluginEntry = "vistrane_raster_libraries";
using RasterPluginEntry = const RasterLibraries* (*)();

// The routines, loaded on the first call; null when the plug-in cannot be
// loaded (said once on standard error), and the TIFF/GIF work then fails as
// for a file that cannot be read or written.
const RasterLibraries* raster_libraries();
