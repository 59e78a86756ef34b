// PROVISIONAL: inquiry/ stand-in: the circle, surface, symbol, curve and
// drawing information inquiries record their call in the trace, and their
// entity reports name the entity's kind and number on one line, until those
// reports are built (which replace this file).
#include "inquiry/entity_reports.h"

#include "inquiry/report_format.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

void one_line_report(const char* kind, int32_t n) {
  POPTXS();
  ReportLine().blanks(1).text(kind).integer(n, 6).print();
  int32_t mode = 0;
  DISPLAY_INFO(mode);
}

}  // namespace

void INQCIR() { ctrace_printf("INQCIR\n"); }
void INQPLA() { ctrace_printf("INQPLA\n"); }
void INQSYM(int32_t& kind) { ctrace_printf("INQSYM: %d\n", kind); }
void INQCUR() { ctrace_printf("INQCUR\n"); }
void INQLMT() { ctrace_printf("INQLMT\n"); }

void INFOC1(int32_t& circle) { one_line_report("Circle #", circle); }
void INFOP1(int32_t& surface) { one_line_report("Surface #", surface); }
void INFOS1(int32_t& symbol) { one_line_report("Symbol #", symbol); }
void INFOV1(int32_t& curve) { one_line_report("Curve #", curve); }
