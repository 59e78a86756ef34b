/*
 * Keeps the flags through which a running command, a command that interrupts it and the rubber box
 * affect one another, all in the shared command_state. Raising the interrupt also raises the pick
 * abort, but clearing it leaves the abort to set_pick_abort. An interrupting command has to be
 * remembered before it is reposted.
 */
#include "app/command_state.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/frame_events.h"
#include "app/frame_windows.h"
#include "graphics/rubber_boxes.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "inquiry/upcalls.h"
#include "runtime/engine_messages.h"
#include "views/upcalls.h"

CommandState command_state;

namespace {
// Becomes null when the window is destroyed; the repost then goes to the frame window.
QPointer<QWidget> g_interrupt_window;
constexpr int32_t kSelectAnOption = 1034;
}  // namespace

void set_command_running(int32_t flag) {
  CommandState& s = command_state;
  s.running = flag;
  if (flag == 0) {
    // The request counts for one command end only: it is used up here, and box and prompt stay
    // untouched.
    if (s.leave_requested) {
      s.leave_requested = 0;
    } else {
      wipe_rubber_box(-1);
      int32_t prompt = kSelectAnOption;
      C_PRNTZ(prompt);
    }
  } else if (s.leave_active) {
    s.leave_active = 0;
    // Lets wipe_rubber_box(0) pass its test, since mode 0 looks at box_drawn alone.
    s.box_drawn = 1;
    wipe_rubber_box(0);
  }
}

int32_t is_command_running() { return command_state.running; }

void set_command_interrupt(int32_t flag) {
  command_state.interrupt = flag;
  if (flag) command_state.pick_abort = 1;
}

int32_t get_command_interrupt() { return command_state.interrupt; }

void remember_interrupting_command(int32_t id, QWidget* window) {
  command_state.interrupt_id = id;
  g_interrupt_window = window;
}

void repost_interrupting_command() {
  QWidget* window = g_interrupt_window.data();
  if (!window) window = frame_window();
  // Qt's event queue takes ownership of the event.
  if (window) QCoreApplication::postEvent(window, new FrameCommandEvent(command_state.interrupt_id));
  set_command_interrupt(0);
}

int32_t get_pick_abort() { return command_state.pick_abort; }
void set_pick_abort(int32_t& flag) { command_state.pick_abort = flag; }

void track_mouse_leave(int32_t& mode) {
  command_state.leave_requested = 1;
  if (mode == 1) command_state.leave_active = 1;
}

void wipe_rubber_box(int32_t mode) {
  CommandState& s = command_state;
  if (s.box_drawn || (mode == -2 && s.leave_active)) {
    int32_t restore = 0;
    WIPE_BOX(restore);
    s.box_drawn = 0;
    s.leave_active = 0;
  }
}

void cancel_mouse_tracking() {
  command_state.leave_active = 0;
  command_state.box_drawn = 0;
  int32_t keep = 1;
  WIPE_BOX(keep);
}
