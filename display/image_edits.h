#pragma once
// The edited state of a raster document's image (changed by the flood fill).
#include <cstdint>

// 1 after the image was changed and not saved since.
int32_t get_image_edited();
// Saves the edited image over its file and clears the edited state.
void save_edited_image();
