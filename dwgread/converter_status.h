#pragma once
#include <cstdint>

// The status word of the converter runs, the program's exit code (0 when no
// conversion ran).
int32_t converter_exit_status();
