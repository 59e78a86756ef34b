/*
 * Formats in two passes: the first measures, on a copy because a va_list cannot be reused, and the
 * second writes.
 */
#include "runtime/text_format.h"

#include <cstdarg>
#include <cstdio>

std::string str_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    // The extra character takes the closing NUL.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}
