#pragma once
// Asking the user for a drawing point or a line.
#include <cstdint>

// A drawing point, or with Shift held a free position: point := its number
// (0 or below for a free position); key := the locate's key (above 2 ends).
void GSELP1(int32_t& point, double& x, double& y, double& z, int32_t& key);
// A line, located and picked until one is found; on a key other than 1 at
// the locate, line is left as the caller set it. No prompt of its own.
void GSELLN(int32_t& line, int32_t& key);
