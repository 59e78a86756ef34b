// PROVISIONAL: plotimport/ the plot reader's labels and PCL layer replace this file.
// Least forms of the interpreter's later parts: commands without a handler
// yet read nothing (the command reader skips their numbers), except that a
// label's text is passed over so that its bytes are not taken for commands;
// symbol mode draws nothing; HP-RTL data is skipped like a PCL job up to the next
// ESC%#B, and ESC%#A and ESC%#B only switch the language.
#include "plotimport/hpgl_interpreter.h"

namespace {

// Bytes dropped up to and including stop, or to the end of the input.
void pass_over(int32_t stop) {
  for (int32_t c = read_byte(); c != -1 && c != stop; c = read_byte()) {
  }
}

}  // namespace

void hpgl_later_command(int32_t code) {
  switch (code) {
    case 19: pass_over(S.label_terminator); break;  // LB: the label's text
    default: break;
  }
}

void draw_label(int32_t) {}
void reset_later_tables(int32_t) {}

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

