#pragma once
// The frame's bars: toolbars, status bar and the window that holds the
// drawing view, their layout, the saved placement, and the menus.
#include <cstdint>
#include <string>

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
// The status bar's panel: 1 hints, 2 messages.
void set_status_bar_mode(int32_t mode);
int32_t status_bar_mode();
// Shows a hint text in the status bar's hint panel.
void show_hint_text(const std::string& text);
// Empties the view's key and event rings.
void flush_input_events();
// Runs the toolbar command of the path's next code (the button's window).
void dispatch_toolbar_command(int32_t window_code);

class QWidget;

// Run-time dialogs: the frame and the toolboxes lose (and get back) their
// input while a modal dialog is shown; one window by its window-table index.
void disable_frame_input();
void enable_frame_input();
void disable_window(int32_t index);
void enable_window(int32_t index);
// Screen position and outer size of the drawing view window.
void get_frame_pos(int32_t& x, int32_t& y);
void get_frame_size(int32_t& width, int32_t& height);
// The system icon size.
void get_icon_size(int32_t& width, int32_t& height);
// The view pixels under a window (its window-table index) are kept while it
// is shown and put back afterwards; the rectangle kept is returned.
void save_view_area(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void restore_view_area(int32_t x, int32_t y, int32_t width, int32_t height);
// 1 when the window is a toolbox button; its hint in the status bar.
int32_t is_toolbox_button(const QWidget* window);
void show_button_hint(QWidget* button);
