#pragma once
// shapelib, reached through the shapefile plug-in (libvistrane_shp.so,
// platform/plugins.h) loaded when the first shapefile is read: few runs read
// one. The plug-in gives the library routines the program calls, each typed
// as the library declares it.
#include <shapefil.h>

struct ShapefileLibrary {
  decltype(&::SHPOpen) SHPOpen;
  decltype(&::SHPClose) SHPClose;
  decltype(&::SHPGetInfo) SHPGetInfo;
  decltype(&::SHPReadObject) SHPReadObject;
  decltype(&::SHPDestroyObject) SHPDestroyObject;
  decltype(&::DBFOpen) DBFOpen;
  decltype(&::DBFClose) DBFClose;
  decltype(&::DBFGetRecordCount) DBFGetRecordCount;
  decltype(&::DBFGetFieldCount) DBFGetFieldCount;
  decltype(&::DBFGetFieldInfo) DBFGetFieldInfo;
  decltype(&::DBFIsAttributeNULL) DBFIsAttributeNULL;
  decltype(&::DBFReadStringAttribute) DBFReadStringAttribute;
};

inline constexpr const char* kShapefilePluginFile = "libvistrane_shp.so";
inline constexpr const char* kShapefilePluginEntry = "vistrane_shapefile_library";
using ShapefilePluginEntry = const ShapefileLibrary* (*)();

// The routines, loaded on the first call; null when the plug-in cannot be
// loaded (said once on standard error; the shapefile then cannot be read).
const ShapefileLibrary* shapefile_library();
