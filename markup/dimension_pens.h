// PROVISIONAL: markup/ stand-in: the mark-up settings and pens replace it.
#pragma once
// The active dimension pens (read once from the user ini on first use or at
// start-up) and the dimension-text flag.
#include <cstdint>

void load_dimension_pens();
int32_t dimension_text_pen();
int32_t dimension_text_background();
int32_t dimension_text_flag();
