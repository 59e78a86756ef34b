#pragma once
// The mark-up layer as the Windows layer knows it.
#include <cstdint>

// The layer index last recorded by mark_markup_layer (-1 = none yet).
int32_t windows_markup_layer();

// Switches the model-space layer "_MODEL_SPACE" on (1) or off (0).
void ACTIVATE_MSPACE_LAYER(int32_t& on);
