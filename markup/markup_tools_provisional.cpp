// PROVISIONAL: markup/ stand-in: the mark-up text edit and move and the delete tool replace it.
// Until they are built each tool leaves a trace line and adds nothing, and
// the Enter Markup Text dialog answers as if cancelled.
#include "markup/markup_tools.h"
#include "runtime/trace.h"

void TEXT_MARKUP_EDIT(int32_t& nothing_added) { ctrace_printf("TEXT_MARKUP_EDIT %d\n", nothing_added); }
void TEXT_MARKUP_MOVE(int32_t& nothing_added) { ctrace_printf("TEXT_MARKUP_MOVE %d\n", nothing_added); }
void DEL_MARKUP_ENTS(int32_t& nothing_added) { ctrace_printf("DEL_MARKUP_ENTS %d\n", nothing_added); }
int32_t enter_markup_text(int32_t flags, int32_t pass) {
  ctrace_printf("enter_markup_text %d %d\n", flags, pass);
  return 4;
}
int32_t take_text_dialog_moved() { return 0; }
