#pragma once
// Fake mark-up state for the database tests.
#include <cstdint>

struct MarkupFake {
  int32_t drawing_markups = 0;
  int32_t list_building = 0;
  int32_t layer_only = 0;
  int32_t text_move = 0;
  int32_t current_page = 1;
  int32_t clear_sym_vars_calls = 0;
};
extern MarkupFake markup_fake;
