// The frame's services that the print folder calls, for the tests below the
// frame: no print monitor, the window shown (not hidden).
#include "print/upcalls.h"

void dde_advise_print_start() {}
void dde_advise_print_pages() {}
void dde_advise_print_end() {}
int32_t hidden_mode() { return 0; }
int32_t take_remote_command_flag() { return 0; }
int32_t cmdline_copies() { return 0; }
int32_t cmdline_orientation() { return -1; }
int32_t cmdline_pdf_options() { return 0; }
int32_t print_config_switch() { return 0; }
