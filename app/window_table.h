#pragma once
// The window table: one entry per window the Windows layer makes at run time;
// code passes window-table indexes around instead of widgets. Entry 0 is the
// screen, entry 1 the frame.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QImage;

using WindowCallback = void (*)(int32_t index);

struct WindowEntry {
  QPointer<QWidget> handle;  // the window (null for the screen and free entries)
  int32_t parent = 0;        // window-table index of the parent
  int32_t width = 0, height = 0;
  int32_t colour = 0;        // clearing colour, 0x00bbggrr
  uint8_t in_use = 0;
  uint8_t shown = 0;
  QImage* dc = nullptr;      // the window's drawing surface, for windows that own one
  WindowCallback callback = nullptr;  // called for a toolkit click (kind -10)
  int32_t user_value = 0;
};

struct WindowTable {
  std::vector<WindowEntry> entries;  // capacity = entries.size()
  int32_t count = 0;                 // entries handed out so far (0 .. count-1)
};
extern WindowTable window_table;

inline constexpr int32_t kWindowTableStep = 30;

// A fresh table of 30 entries whose entry 0 is the screen (of the given size);
// the count is 1.
void init_window_table(int32_t screen_width, int32_t screen_height);
void free_window_table();

// The first entry from 1 whose in-use flag is clear; else the next index
// (the count, the table growing by 30 when full), and the count grows by one.
// The caller sets the in-use flag.
int32_t alloc_window_slot();

// 1 when index names an entry of the table that is in use.
bool window_index_valid(int32_t index);

// The first in-use entry from 1 whose window is w, else -12.
int32_t find_window_index(const QWidget* w);

// The widget of an entry, or null.
QWidget* window_widget(int32_t index);
