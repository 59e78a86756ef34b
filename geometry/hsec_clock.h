#pragma once
// The centisecond clock: time stamps for load times, progress and interrupt
// checks, input waits and delayed view refreshes. Readings come from a
// monotonic clock, so changing the system time never makes time run backwards.
// A reading is the count of hundredths of a second kept to its low 31 bits
// (0..2147483647); it starts again at 0 every 2^31 hundredths (about 248.5
// days), so callers take elapsed time with clock_hsec_diff, never by plain
// subtraction.
#include <cstdint>

// Engine entry: t = the current time in hundredths of a second.
void clock_hsec(int32_t& t);
// The same for Windows-layer callers; a null pointer is ignored.
void clock_hsec_c(int32_t* t);
// Hundredths of a second from reading `earlier` to reading `later`, correct
// across the wrap from 2147483647 to 0 (0..2147483647).
int32_t clock_hsec_diff(int32_t& earlier, int32_t& later);
// The 31-bit reading for a monotonic time in milliseconds.
int32_t hsec_of_milliseconds(int64_t milliseconds);
