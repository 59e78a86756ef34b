// PROVISIONAL: plotimport/ the plot reader's PCL layer replaces this file.
// Least forms of the interpreter's later parts: commands without a handler
// yet read nothing (the command reader skips their numbers); HP-RTL data is
// skipped like a PCL job up to the next ESC%#B, and ESC%#A and ESC%#B only
// switch the language.
#include "plotimport/hpgl_interpreter.h"

void hpgl_later_command(int32_t) {}

void rtl_step() { skip_to_hpgl(); }

void pcl_escape_event(int32_t code) {
  if (code == -2 || code == -3) {
    S.lang_mode = 2;
    note_language();
  } else if (code == -7 || code == -8) {
    skip_to_hpgl();
  } else {
    S.lang_mode = 1;
  }
}

