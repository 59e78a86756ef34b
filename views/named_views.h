#pragma once
// The named views of the current drawing, as the frame's menus ask.
#include <cstdint>

int32_t NUM_NAMED_VIEWS();
