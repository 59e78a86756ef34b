/*
 * Adds each stored display scale to the shared call list.
 */
#include "display/fakes/image_saving_fakes.h"
#include "runtime/text_format.h"

void STORE_DISPLAY_SCALE(int32_t& dpi) { image_saving_fakes().calls.push_back(str_printf("STORE_DISPLAY_SCALE %d", dpi)); }
