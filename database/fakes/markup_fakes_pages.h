#pragma once
// The shown document's pages as the fake mark-up state received them.
#include <cstdint>

struct MarkupPagesFake {
  int32_t page_count = 1;
  int32_t current_page = 1;
  int32_t calls = 0;
};
extern MarkupPagesFake markup_pages_fake;
