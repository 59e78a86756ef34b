#pragma once
// The vertex list that the line, surface and curve reports leave behind for
// the report window's "Export Vertices": a count and up to 48,000 vertices
// (stored coordinates, without the local origin).
#include <cstdint>

inline constexpr int32_t kMaxListVertices = 48000;

struct XjTmpBlock {
  int32_t count = 0;
  double xyz[kMaxListVertices][3] = {};
};
extern XjTmpBlock XJTMP;
