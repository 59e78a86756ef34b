// PROVISIONAL: markup/ stand-in: the QA and mark-up settings replace it.
// Least form of the start-up read of the QA and mark-up settings: a trace
// line each, the settings keep their built-in values; the dimension pens
// and the arrowhead are read.
#include "documents/upcalls.h"
#include "markup/dimension_pens.h"
#include "runtime/trace.h"

void load_qa_settings() { ctrace_printf("load_qa_settings\n"); }
void load_markup_settings() {
  ctrace_printf("load_markup_settings\n");
  load_dimension_pens();
}
