// The library plug-ins' routines, each plug-in loaded on its first use and
// kept loaded until the program ends.
#include "platform/plugins.h"
#include "platform/raster_libraries.h"
#include "platform/shapefile_library.h"
#include "platform/zip_library.h"

namespace {

// The table the plug-in's entry gives, or null when it cannot be loaded.
template <class Table>
const Table* plugin_table(const char* file, const char* entry, const char* what) {
  using Entry = const Table* (*)();
  const auto get = reinterpret_cast<Entry>(plugin_entry(file, entry, what));
  return get != nullptr ? get() : nullptr;
}

}  // namespace

const RasterLibraries* raster_libraries() {
  static const RasterLibraries* const table = plugin_table<RasterLibraries>(
      kRasterPluginFile, kRasterPluginEntry, "TIFF pages, CALS and GIF files cannot be read or written");
  return table;
}

const ZipLibrary* zip_library() {
  static const ZipLibrary* const table =
      plugin_table<ZipLibrary>(kZipPluginFile, kZipPluginEntry, "zip archives cannot be read");
  return table;
}

const ShapefileLibrary* shapefile_library() {
  static const ShapefileLibrary* const table =
      plugin_table<ShapefileLibrary>(kShapefilePluginFile, kShapefilePluginEntry, "shapefiles cannot be read");
  return table;
}
