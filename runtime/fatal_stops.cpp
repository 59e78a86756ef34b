/*
 * Both stops trace their argument, call POPTXS, put out the messages that give the reason and then
 * share one ending in end_after_dialog. The trace comes first, so the code is noted before any
 * message work starts.
 */
#include "runtime/fatal_stops.h"

#include <string>

#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/exit_hook.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

void print_blank_line() {
  FixedText<kMessageLine> blank;
  CPRINT256(blank);
}

void print_message(int32_t id) { C_PRNTZ(id); }

// Message dialog, engine closed without a final save, program ended.
[[noreturn]] void end_after_dialog(int32_t dialog_mode) {
  INTRF0(dialog_mode);
  // FINITT takes its flag by reference, so the 0 needs a variable.
  int32_t no_save = 0;
  FINITT(no_save);
  exit_program_f();
  program_exit(1);  // exit_program_f does not return; this is the backstop
}

}  // namespace

void XABORT(int32_t& code) {
  ctrace_printf("XABORT(%d): Vistrane terminating (code = 1)\n", code);
  POPTXS();
  int32_t corrupt = 1094;
  CERRZ(corrupt);
  // The text fills the 24 characters exactly; a longer one needs a larger FixedText.
  FixedText<24> line("XABORT CALL CERRZ (1094)");
  WRT_S(line);
  print_message(1122);
  end_after_dialog(1);
}

void QABORT(int32_t& mode) {
  ctrace_printf("QABORT(%d)\n", mode);
  POPTXS();
  if (mode > 1) {
    CPRINT256(XJCPST.line);
    print_message(1311);
    print_blank_line();
  } else if (mode == 1) {
    print_blank_line();
    print_message(1302);
    print_blank_line();
    // The name travels through string slot 1, so nothing that writes that slot may come between
    // this call and RETRIEVE_C_STRING.
    get_login_name();
    int32_t slot = 1, size = kMessageLine;
    FixedText<kMessageLine> user;
    RETRIEVE_C_STRING(slot, user, size);
    std::string text = get_res_string(1303);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // With the trailing blanks gone, one is put back so that a single blank parts the message from
    // the name.
    text += ' ';
    text += user.ref().trimmed();
    FixedText<kMessageLine> line(text);
    CPRINT256(line);
    print_blank_line();
    print_message(1304);
  }
  end_after_dialog(0);
}
