// PROVISIONAL: dwgread/ stand-in: the SHX metrics table of the dimension and
// tolerance reader replaces it. Until the table exists every character has no
// left margin and no right gap, except that codes below 32 keep the gap of
// 0.2 heights that the table gives them.
#include "text/upcalls.h"

void stacked_text_offsets(int32_t&, int32_t& code, double& height, double& factor, double& left, double& right) {
  left = 0.0;
  right = code < 32 ? 0.2 * height * factor : 0.0;
}
