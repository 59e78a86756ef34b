#pragma once
// The walkers of lines, circles and points: each draws the entities of a
// number range (inactive ones, those on layers that are off and, while the
// mark-ups are drawn, those on other pages left out), setting pens only when
// they change and polling for a user break at its own pace; stop = 1 when the
// walk was broken off. One entity is drawn by passing it as first and last.
#include <cstdint>

#include "text/upcalls.h"

// Points stored in the shared point buffer beyond this count are refused; at
// this count the buffer's limit is reported once.
inline constexpr int32_t kLastSilentCount = kSharedPointEntries - 4;  // 47,996

void XJWLN(int32_t& first, int32_t& last, int32_t& stop);
void XJWCR(int32_t& first, int32_t& last, int32_t& stop);
// One line with its own pen and line type, whatever its layer or page.
void XJWL1(int32_t& line);
// The points of the range as pixel markers in the raster mode.
void XJWPT(int32_t& first, int32_t& last, int32_t& raster);
// Appends (x, y, z) to the shared point buffer behind count entries; the
// 47,997th shows "Exceeded limit : " and every later one is refused (full = 1).
void STOREP(int32_t& count, double& x, double& y, double& z, int32_t& full);
