/*
 * Replaces the device layer with calls that write to the shared log, keep their arguments in one
 * global record, or answer from values a test has put there. A test calls reset_view_fakes first,
 * then scripts the answers, runs the view code and checks the log and the record.
 */
#include "geometry/fakes/graphics_fakes_view.h"

#include "geometry/upcalls.h"
#include "runtime/fakes/graphics_fakes_messages.h"

ViewGraphicsFakes view_graphics_fakes;

namespace {
void log_call(const std::string& line) { view_fake_log().push_back(line); }
}  // namespace

int32_t block_list_recording() { return view_graphics_fakes.recording; }

void PXFIL2(int32_t& opcode, double& x, double& y, double& z) {
  // The log shows x cut to a whole number (2.9 as 2); the full values go to list_records, and only
  // while recording is nonzero.
  log_call("PXFIL2 " + std::to_string(opcode) + " " + std::to_string(static_cast<int>(x)));
  if (view_graphics_fakes.recording != 0) {
    view_graphics_fakes.list_records.push_back({double(opcode), x, y, z});
  }
}

void PAUSPK(int32_t& code, int32_t& flag) {
  auto& codes = view_graphics_fakes.pauspk_codes;
  // Scripted codes are handed out front first; once the queue is empty each call gives 3. The flag
  // is left untouched.
  code = 3;
  if (!codes.empty()) {
    code = codes.front();
    codes.pop_front();
  }
  log_call("PAUSPK " + std::to_string(code));
}

void set_rotate_flag(int32_t& flag) { log_call("set_rotate_flag " + std::to_string(flag)); }

void set_cursor_matrix(double* matrix, int32_t& flag) {
  for (int i = 0; i < 16; ++i) view_graphics_fakes.cursor_matrix[i] = matrix[i];
  view_graphics_fakes.cursor_flag = flag;
}

void set_cursor_style(int32_t& style) { view_graphics_fakes.cursor_style = style; }

// SELVP is the runtime fake (g_fake_graphics_messages.selected_targets).
int32_t IGETVP() { return view_graphics_fakes.selected_target; }

void CLRVP(int32_t& target) { log_call("CLRVP " + std::to_string(target)); }

void LINSTY(int32_t& style) {
  view_graphics_fakes.styles.push_back(style);
  log_call("LINSTY " + std::to_string(style));
}

void MAPALL(int32_t& code) { log_call("MAPALL " + std::to_string(code)); }

void flush_drawing() { log_call("flush_drawing"); }

void ZCNXY2(double& x, double& y, double& wx, double& wy) {
  wx = x / view_graphics_fakes.pixels_per_unit;
  wy = y / view_graphics_fakes.pixels_per_unit;
}

#include "geometry/fakes/app_fakes_view.h"
#include "geometry/fakes/views_fakes_view.h"

// The database fake is not reset here, so its extents and call count carry over between tests.
void reset_view_fakes() {
  view_fake_log().clear();
  view_graphics_fakes = ViewGraphicsFakes{};
  view_views_fakes = ViewViewsFakes{};
  view_app_fakes = ViewAppFakes{};
  reset_fake_graphics_messages();
}
