#pragma once
// Time stamps of the program's milestones (started, whole view drawn, view
// painted, drawing opened, image saved, exiting), written for timing the program as a process:
// when the environment variable VISTRANE_TIMES names a file, each stamp
// appends a line "<seconds since the epoch> <seconds since the first stamp>
// <event>" to it and flushes it, so that a script that started the program
// reads how long it took to each milestone. Without the variable nothing is
// written and a stamp costs one test.
void time_stamp(const char* event);
