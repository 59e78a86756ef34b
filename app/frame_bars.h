#pragma once
// The frame's bars: toolbars, status bar and the window that holds the
// drawing view, their layout, the saved placement, and the menus.
#include <cstdint>

// The toolbars, status bar and view window; 0 on failure.
int32_t create_toolbars();
void free_toolbars();
// Lays the bars and the view out over the frame's client area.
void layout_frame_bars();
// Saves the frame placement and the toolbar state.
void save_window_placement();
// Builds the menus.
void build_menus();
// 1 when the menu-state update reported a failure.
int32_t menu_update_failed();
