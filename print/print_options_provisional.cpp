// PROVISIONAL: print/ stand-in: the print options dialogs replace it.
// The options step without its dialogs: the stored settings are read, and a
// print with the command settings that asks for the stored range takes it.
// Until the dialogs come, a print that would show them keeps the range it
// was given and stores nothing (only the dialog's OK stores).
#include "documents/print_entries.h"
#include "print/print_settings.h"
#include "print/print_state.h"

void print_options_dialog(int32_t, int32_t& status) {
  PrintSettings& s = print_settings();
  status = -1;
  s.print_min_line_px = 1;
  s.shaded_print = all_listed_shaded();
  load_print_settings();
  status = 0;
  if (print_command_settings() == 1 && print_run_flags.option16 != 0) {
    s.range_type = load_print_range();
    print_options().print_range = s.range_type;
  }
}
