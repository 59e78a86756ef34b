// PROVISIONAL: the line raster mode is only remembered (with its one level of
// save for -99) until the device layer draws; replace this file then.
#include "database/upcalls.h"

namespace {
int32_t g_line_mode = 0;
int32_t g_previous_line_mode = 0;
}  // namespace

void LINMOD(int32_t& code) {
  if (code == -99) {
    g_line_mode = g_previous_line_mode;
    return;
  }
  g_previous_line_mode = g_line_mode;
  g_line_mode = code;
}
