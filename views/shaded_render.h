#pragma once
// The shaded view's render pass. XJSHAD (declared with the geometry's
// upcalls) is its entry; XJSHA2 the pass itself: status 0 drawn, -1 nothing
// to render, 1 the image buffers could not be had.
#include <cstdint>

void XJSHA2(int32_t& status);
