// The shapefile plug-in: shapelib's routines (platform/shapefile_library.h).
#include "platform/shapefile_library.h"

// Exposes shapelib's shape and attribute table routines as one table of function pointers, found
// through a single unmangled, exported name.
extern "C" __attribute__((visibility("default"))) const ShapefileLibrary* vistrane_shapefile_library() {
  // Designated initialisers must follow the struct's declaration order, so a new routine goes here
  // at the same position as in ShapefileLibrary.
  static const ShapefileLibrary table{.SHPOpen = &::SHPOpen,
                                      .SHPClose = &::SHPClose,
                                      .SHPGetInfo = &::SHPGetInfo,
                                      .SHPReadObject = &::SHPReadObject,
                                      .SHPDestroyObject = &::SHPDestroyObject,
                                      .DBFOpen = &::DBFOpen,
                                      .DBFClose = &::DBFClose,
                                      .DBFGetRecordCount = &::DBFGetRecordCount,
                                      .DBFGetFieldCount = &::DBFGetFieldCount,
                                      .DBFGetFieldInfo = &::DBFGetFieldInfo,
                                      .DBFIsAttributeNULL = &::DBFIsAttributeNULL,
                                      .DBFReadStringAttribute = &::DBFReadStringAttribute};
  // Static storage keeps the pointer valid for as long as this library stays loaded.
  return &table;
}
