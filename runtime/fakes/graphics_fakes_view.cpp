/*
 * Collects cursor and flush calls in one string, so their order can be compared, as in "a1 f a0 ".
 */
#include "runtime/fakes/graphics_fakes_view.h"

ViewPalette g_fake_palette;
std::string g_fake_view_calls;

const ViewPalette& view_palette() { return g_fake_palette; }
void set_arrow_cursor(int32_t flag) { g_fake_view_calls += flag ? "a1 " : "a0 "; }
int32_t flush_drawing_c() {
  g_fake_view_calls += "f ";
  return 0;
}
