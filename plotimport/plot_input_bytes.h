#pragma once
// The byte classes of the plot reader's input, shared by its files: the
// detection, byte readers and command fetch (plot_input.cpp), the numbers
// and parameters (plot_numbers.cpp) and the PJL lines (plot_pjl.cpp).
#include <cstdint>

namespace plot_input {

inline constexpr int32_t kEsc = 27, kFormFeed = 12;

inline bool is_letter(int32_t c) { return c >= 'A' && c <= 'Z'; }
inline bool is_digit(int32_t c) { return c >= '0' && c <= '9'; }
// Commands are ASCII: only a to z are raised, whatever the locale says of
// the other bytes (and without a library call for every byte read).
inline int32_t ascii_upper(int32_t c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

}  // namespace plot_input
