#pragma once
// The engine trace ("ftrace"): lines of fixed-format text and numbers written
// by engine routines into the file ftrace of the engine's work-file folder
// (the engine's file channel 23) when key "ftrace" of the main ini is nonzero.
#include <cstdint>
#include <string_view>

#include "runtime/fixed_text.h"

// The engine trace level: 0 = off, else the value of key "ftrace".
struct TraceBlock {
  int32_t i_trace = 0;
};
extern TraceBlock TRACE;

// The engine's own trace-to-file switch (set by the engine start-up from key
// "FTRACE"), which a few engine routines test for diagnostics of their own.
struct XjTronBlock {
  int32_t trace_to_file = 0;
};
extern XjTronBlock XJTRON;

// Reads the level and, when nonzero, (re)writes ftrace in the work-file
// folder of XJPAWD with its two first lines.
void INIT_TRACE();
int32_t INQ_TRACE();

// The writers: one line each while the trace is on. Texts are trimmed (at
// least one character) and cut at 48 characters (30 for each text of WRT_SIS);
// WRT_SS and WRT_SSS write a blank and their texts unchanged. I10, I5, I8 and
// F12.4 fields are right-aligned; a number too wide for its field fills it
// with asterisks. WRT_SRR and WRT_SIRR write the engine's unset pair
// (-1e19, -1e19) as "    -0.1000E+20 -0.1000E+20".
void WRT_S(TextRef text);
void WRT_SS(TextRef text1, TextRef text2);
void WRT_SSS(TextRef text1, TextRef text2, TextRef text3);
void WRT_SI(TextRef text, int32_t& i);
void WRT_ISI(int32_t& i1, TextRef text, int32_t& i2);
void WRT_SIS(TextRef text1, int32_t& i, TextRef text2);
void WRT_SII(TextRef text, int32_t& i1, int32_t& i2);
void WRT_SIII(TextRef text, int32_t& i1, int32_t& i2, int32_t& i3);
void WRT_SRR(TextRef text, double& x, double& y);
void WRT_SIRR(TextRef text, int32_t& i, double& x, double& y);

// Writes line as it is (no leading blank, not cut) while the trace is on.
void engine_trace_line(std::string_view line);

// Closes the trace file (the process end closes it otherwise; tests use this
// to start afresh).
void close_engine_trace();
