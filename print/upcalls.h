#pragma once
// Routines that the print folder calls in folders above it, defined by their
// owners (which include this header, so the signatures stay one).

#include <cstdint>

// ---- application frame (app/) ----
// The print-monitoring hot links: a job's start (StartPrintjob, NumCopies,
// PageSize), its pages (NumPages, EndPrintjob) and its end (EndPrintjob).
void dde_advise_print_start();
void dde_advise_print_pages();
void dde_advise_print_end();
// Hidden mode of the command line ("/h", "/pdf" with options): 0 shown.
int32_t hidden_mode();
// 1 once after a command line handed over by a later start ran, else 0.
int32_t take_remote_command_flag();
// The command line's "/pc=" copies (2..999, 0 none) and "/po=" page
// orientation (0..3 as "initPageOrient", -1 none).
int32_t cmdline_copies();
int32_t cmdline_orientation();
// The option bits of the command line's "/pdf" switch (0 without one): 8
// an existing file is replaced, 16 the file is left closed, 32 always.
int32_t cmdline_pdf_options();
// 1 when the command line held "/pconfig": the compact print options
// dialog offers to store its settings into printcmd.ini.
int32_t print_config_switch();
