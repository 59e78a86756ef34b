#pragma once
// Fake print services of the views: they count their calls.
#include <cstdint>

struct ViewsPrintFake {
  int32_t stored = 0, restored = 0;
};
extern ViewsPrintFake views_print_fake;
