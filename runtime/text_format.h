#pragma once
// printf-style formatting into a string of whatever length the result needs,
// so that no message is cut or overflows a fixed buffer.
#include <string>

std::string str_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
