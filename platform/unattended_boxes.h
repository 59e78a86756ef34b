#pragma once
// Unattended runs, where nobody can answer a box: while they are set, no
// message box is shown; its text is written to standard error as one line,
// also handed to the report function when there is one (the trace), and the
// box returns its default answer at once.
#include <cstdint>
#include <string>

// The button a box answers with when nobody presses one: its default button
// (the second with kMbDefButton2, else the first).
int32_t default_button_code(int32_t style);

// nullptr as report and false as on ends it.
using UnattendedReport = void (*)(const std::string& line);
void set_unattended_message_boxes(bool on, UnattendedReport report);
bool unattended_message_boxes();
// "vistrane: " and the box's text as one line (line breaks and tabs become
// blanks) on standard error only; how many such lines were written this run.
void write_unattended_line(const std::string& text);
int32_t unattended_lines_written();
