// Test fakes of the frame's routines that the reader calls.
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"

void show_status_text(const char* text) { reader_fakes.status_texts.emplace_back(text); }
void suppress_next_status_message() { reader_fakes.log.push_back("suppress_next_status_message"); }
void set_progress(int32_t low, int32_t high, int32_t step, int32_t steps) {
  reader_fakes.log.push_back("set_progress " + std::to_string(low) + " " + std::to_string(high) + " " +
                             std::to_string(step) + " " + std::to_string(steps));
}
int32_t command_line_print_active() { return reader_fakes.print_run; }
