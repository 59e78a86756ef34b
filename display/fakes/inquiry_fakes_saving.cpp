/*
 * Hands out the picked symbol and the image placement a test has stored, the same placement
 * whatever symbol is asked about.
 */
#include "display/fakes/image_saving_fakes.h"

void SYMSL1(int32_t& symbol, double&, double&, double&, int32_t&, int32_t&, int32_t&, int32_t& cancel) {
  symbol = image_saving_fakes().picked_symbol;
  // Cancel is cleared on each call; the remaining arguments stay untouched.
  cancel = 0;
}
void IMAGE_INFO(int32_t&, double& x, double& y, double& width, double& height, int32_t& pixel_width,
                int32_t& pixel_height, int32_t& slot) {
  const ImageSavingFakes& f = image_saving_fakes();
  x = f.image_x;
  y = f.image_y;
  width = f.image_w;
  height = f.image_h;
  pixel_width = f.image_pw;
  pixel_height = f.image_ph;
  slot = f.image_slot;
}
