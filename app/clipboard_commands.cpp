#include "app/clipboard_commands.h"

#include <algorithm>
#include <cstdlib>

#include "app/command_state.h"
#include "app/frame_bars.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/rubber_boxes.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"

ClipbdBlock CLIPBD_STATE;

namespace {
void message(int32_t id) { C_PRNTZ(id); }

void copy_box() {
  ClipbdBlock& c = CLIPBD_STATE;
  message(1203);
  int32_t prompt = 0, dialog = 3;
  VBOX1(c.x1, c.y1, c.x2, c.y2, c.box_result, prompt, dialog, c.box_cancelled);
  if (c.box_result != 0) return;
  ZCONXY(c.x1, c.y1, c.ix1, c.iy1);
  ZCONXY(c.x2, c.y2, c.ix2, c.iy2);
  // The box's own outline stays outside the copied pixels.
  c.left = std::min(c.ix1, c.ix2) + 1;
  c.top = std::max(c.iy1, c.iy2) - 1;
  c.width = std::abs(c.ix2 - c.ix1) - 1;
  c.height = std::abs(c.iy2 - c.iy1) - 1;
  c.status = 1;
  // Corners one pixel apart leave nothing inside the outline: nothing is
  // copied and the clipboard keeps what it held.
  if (c.width > 0 && c.height > 0) {
    copy_view_to_clipboard(c.left, c.top, c.width, c.height, c.status);
    if (c.status == 0) message(1267);
  }
  int32_t track = 1;
  track_mouse_leave(track);
  int32_t kind = 1;
  beep(kind);
}
}  // namespace

void CLIPBD(int32_t& option) {
  double x = -1.0e19, y = 0.0, z = 0.0;
  DISTRA(x, y, z);
  XJMODX.readout_suppressed = 1;
  if (option != 1) return PASTE();
  if (is_clipboard_copy_locked()) return;
  copy_box();
}

void PASTE() { paste_clipboard_image(2); }
