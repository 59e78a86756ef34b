#pragma once
// The command state of the main loop: whether a command runs, a command that
// arrived meanwhile (the interrupt, posted again when the running one ends),
// the pick abort that the engine's pick loops read, and the mouse-leave
// tracking of a rubber box on the view.
#include <cstdint>

class QWidget;

struct CommandState {
  int32_t running = 0;
  int32_t interrupt = 0;
  int32_t interrupt_id = 0;  // the interrupting command's identifier
  int32_t pick_abort = 0;
  int32_t leave_requested = 0;
  int32_t leave_active = 0;  // a rubber box is wiped when the pointer leaves the view
  int32_t box_drawn = 0;
};
extern CommandState command_state;

// Ending a command (0) wipes the rubber box and shows prompt 1034 "Select an
// Option" (unless leave tracking was only requested); starting one (1) wipes
// a box that leave tracking keeps.
void set_command_running(int32_t flag);
int32_t is_command_running();
// A nonzero flag also sets the pick abort.
void set_command_interrupt(int32_t flag);
int32_t get_command_interrupt();
// Remembers the command that interrupts the running one.
void remember_interrupting_command(int32_t id, QWidget* window);
// Posts the remembered command to its window again and clears the interrupt.
void repost_interrupting_command();
// Engine-callable (the pick loops and the view window read and set it).
int32_t get_pick_abort();
void set_pick_abort(int32_t& flag);

// Leave tracking (engine-callable): mode 1 also wipes the box when the
// pointer leaves the view.
void track_mouse_leave(int32_t& mode);
// Restores the view when a box is drawn (or, with mode -2, when leave
// tracking is active) and clears both flags.
void wipe_rubber_box(int32_t mode);
void cancel_mouse_tracking();
