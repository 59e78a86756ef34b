/*
 * Gives windows integer indices in one global table. init_window_table must run first, as it puts
 * the screen in entry 0; allocation and search start at 1. The count is a high-water mark: freed
 * slots below it are reused before it rises.
 */
#include "app/window_table.h"

WindowTable window_table;

void init_window_table(int32_t screen_width, int32_t screen_height) {
  window_table.entries.assign(kWindowTableStep, WindowEntry{});
  WindowEntry& screen = window_table.entries[0];
  screen.parent = 0;
  screen.width = screen_width;
  screen.height = screen_height;
  screen.colour = 0;
  screen.in_use = 1;
  screen.shown = 1;
  window_table.count = 1;
}

void free_window_table() {
  window_table.entries.clear();
  window_table.entries.shrink_to_fit();
  window_table.count = 0;
}

int32_t alloc_window_slot() {
  for (int32_t i = 1; i < window_table.count; ++i) {
    if (!window_table.entries[i].in_use) {
      window_table.entries[i] = WindowEntry{};
      return i;
    }
  }
  // Growing may move the entries, so references into the table do not outlive this call.
  if (window_table.count >= static_cast<int32_t>(window_table.entries.size()))
    window_table.entries.resize(window_table.entries.size() + kWindowTableStep);
  int32_t index = window_table.count++;
  window_table.entries[index] = WindowEntry{};
  return index;
}

bool window_index_valid(int32_t index) {
  return index >= 0 && index < window_table.count && window_table.entries[index].in_use;
}

int32_t find_window_index(const QWidget* w) {
  // -12 fails window_index_valid, so passing it on to window_widget gives null.
  if (!w) return -12;
  for (int32_t i = 1; i < window_table.count; ++i) {
    const WindowEntry& e = window_table.entries[i];
    if (e.in_use && e.handle == w) return i;
  }
  return -12;
}

QWidget* window_widget(int32_t index) {
  return window_index_valid(index) ? window_table.entries[index].handle.data() : nullptr;
}
