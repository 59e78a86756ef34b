#include "database/fakes/graphics_fakes.h"

#include "database/upcalls.h"

GraphicsFake graphics_fake;

int32_t IGETVP() { return graphics_fake.viewport; }
void GCHEC3(double*, int32_t& result) { result = graphics_fake.gchec3_result; }
void PXFIL2(int32_t& opcode, double& x, double& y, double& z) {
  if (graphics_fake.recording) graphics_fake.list_records.push_back({double(opcode), x, y, z});
}
void LINSTY(int32_t& style) { graphics_fake.styles.push_back(style); }
void GLINWD(int32_t& width) { graphics_fake.widths.push_back(width); }
int32_t block_list_recording() { return graphics_fake.recording; }
int32_t line_width_of_index(int32_t index) {
  static constexpr int32_t kWidths[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3,
                                          3, 4, 4, 5, 5, 6, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1};
  return index >= 0 && index < 32 ? kWidths[index] : 1;
}
int32_t& inside_window_flag() { return graphics_fake.inside_window; }
int32_t& no_clipping_flag() { return graphics_fake.no_clipping; }
int32_t& out_of_limit_flag() { return graphics_fake.out_of_limit; }
