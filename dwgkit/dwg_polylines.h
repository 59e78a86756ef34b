#pragma once
// The numbers the DWG decoder and encoder of polylines share: the object
// types of the polyline and vertex kinds, the bits of an LWPOLYLINE's flags
// in the file, and the bits of group 70 of the records they make.
#include <cstdint>

namespace dwgkit {

// Fixed DWG object types of the polyline and vertex kinds.
enum : int16_t {
  kVertex2dType = 10, kVertex3dType = 11, kVertexMeshType = 12, kVertexFaceType = 13, kFaceRecordType = 14,
  kPolyline2dType = 15, kPolyline3dType = 16, kPolyFaceType = 29, kPolygonMeshType = 30,
};

// An LWPOLYLINE's flags in a DWG file: which of its values follow (one left
// out is 0, the extrusion 0,0,1), and two of group 70's bits
// (kPolylineLinetypeGeneration and kPolylineClosed there).
enum LwPolylineBit : int32_t {
  kLwExtrusion = 0x1, kLwThickness = 0x2, kLwConstantWidth = 0x4, kLwElevation = 0x8, kLwBulges = 0x10,
  kLwWidths = 0x20, kLwLinetypeGeneration = 0x100, kLwClosed = 0x200, kLwVertexIds = 0x400,
};

// Group 70 of POLYLINE and LWPOLYLINE records.
enum PolylineFlag : int32_t {
  kPolylineClosed = 1, kPolylineSplineFit = 4, kPolyline3d = 8, kPolylineMesh = 16, kPolylinePolyFace = 64,
  kPolylineLinetypeGeneration = 128,
};

// Group 70 of VERTEX records.
enum VertexFlag : int32_t { kVertexTangent = 2, kVertex3d = 32, kVertexMesh = 64, kVertexFace = 128 };

}  // namespace dwgkit
