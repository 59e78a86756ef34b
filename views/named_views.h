#pragma once
// The named views of the current drawing (numbered from 1; the callers ask
// only for 1 to the count).
#include <cstdint>

int32_t NUM_NAMED_VIEWS();
// View n's name without trailing blanks into string slot 1.
void NEXT_NAMED_VIEW(int32_t& n);
// Shows view n filling the window without margin: its height, or its width
// when it is wider than the window.
void ZOOM_NAMED_VIEW(int32_t& n);
// View n's rectangle widened by a thousandth of its size on every side.
void VIEW_SIZE(int32_t& n, double& x1, double& y1, double& x2, double& y2);
