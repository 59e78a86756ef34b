/*
 * Answers the frame's questions from one shared record and logs each ok/cancel box as text and
 * caption.
 */
#include "runtime/fakes/app_fakes.h"

#include "runtime/upcalls.h"

AppFakes app_fakes;

int32_t frame_quit_on_error() { return app_fakes.quit_on_error; }
int32_t frame_no_error_boxes() { return app_fakes.no_error_boxes; }

int32_t ask_ok_cancel(const char* text, const char* caption) {
  app_fakes.ask_ok_cancel_calls.emplace_back(text, caption);
  return app_fakes.ask_ok_cancel_answer;
}
