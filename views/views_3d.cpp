// The 3-D views command of the View menu: the plan view, a predefined view
// chosen from a list, the rotated view of the view dialog or the arrow-key
// view, each followed by a fit of the drawing.
#include <cstdint>

#include "database/interactive_state.h"
#include "display/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/locate.h"
#include "runtime/trace.h"
#include "views/upcalls.h"
#include "views/view_commands.h"
#include "views/view_history.h"
#include "views/view_state.h"

namespace {

constexpr int32_t kPredefinedViewsTitle = 2221;  // "Predefined Views"
constexpr int32_t kFirstViewName = 2222;         // "Top (Plan View)" .. "[ Arrow Key ]"
constexpr int32_t kViewNames = 16;

int32_t g_running = 0;

// The view mode for the menu's code: 2 the rotated view, 3 the arrow keys,
// 4..17 a predefined view; 0 when the list was cancelled.
int32_t chosen_mode(int32_t code) {
  if (code == 3) return 3;
  if (code == 5) return 2;
  if (code == 21) {
    int32_t ierr = 0, plan = 4;
    SETMAT1(ierr, plan);
    return 4;
  }
  int32_t choice = 0, first = kFirstViewName, count = kViewNames, status = 0, title = kPredefinedViewsTitle;
  MENLOC(choice, first, count, status, title);
  if (status > 2 || choice < 1 || choice > kViewNames) return 0;
  return choice < 15 ? choice + 3 : choice - 13;
}

}  // namespace

int32_t views_command_active() { return g_running; }

void XJ_VIEWS(int32_t& code) {
  ctrace_printf("XJ_VIEWS: %d\n", code);
  set_subdrawing_stale(1);
  SET_NOLOCK();
  XJZPAR.zoomed_all = 1;
  int32_t mode = chosen_mode(code);
  if (mode == 0) {
    LOCKOF();
    return;
  }
  g_running = 1;
  for (;;) {
    int32_t suppress_next = -1;
    GLEVEL(suppress_next);
    XJZPAR.background_redraw = 1;
    int32_t ierr = 0;
    if (mode == 3) {
      SETMAT3(ierr);
    } else if (mode == 2) {
      SETMAT2(ierr, mode);
    } else {
      SETMAT1(ierr, mode);
    }
    if (ierr != 0) break;
    int32_t fit = -1;
    XJZOOM(fit);
    if (mode != -2) break;
    mode = 2;
  }
  g_running = 0;
  XJZPAR.background_redraw = 0;
  LOCKOF();
}
