/*
 * Logs the print calls to the trace and answers the printer inquiries from fields a test sets;
 * resetting the line width factor leaves no trace.
 */
#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "runtime/trace.h"

void END_PRINTJOB() { ctrace_printf("END_PRINTJOB\n"); }
void SET_PRN_LNWIDS() { ctrace_printf("SET_PRN_LNWIDS\n"); }
void PROGRESSMSG(int32_t& percent) { ctrace_printf("PROGRESSMSG %d\n", percent); }
void set_print_range_code(int32_t code) { ctrace_printf("print range %d\n", code); }
void reset_print_line_width_factor() {}
int32_t is_pdf_printer() { return fake_display_services().pdf_printer; }
DeviceContext* get_printer_dc() { return fake_display_services().printer_dc; }
