#pragma once
// The frame's bars: the side toolbar, the status bar and the window that
// holds the drawing view, their layout over the frame's client area, the
// saved placement, the administrator's permissions and a few frame-wide
// helpers.
#include <cstdint>
#include <string>

#include "app/status_bar.h"

class QWidget;

// Permissions read at start from section "Run" (1 = allowed).
struct ToolbarPermissions {
  int32_t file_save = 1, touchup = 1, prefs = 1;
};
extern ToolbarPermissions toolbar_permissions;
// Reads them: program ini, then the user ini over it (Touchup, Prefs).
void read_toolbar_permissions();

// Start-up: permissions, menu, side toolbar, status bar, view window; 1.
int32_t create_toolbars();
void free_toolbars();
// The frame is going: the bars' windows go and their state is forgotten.
void forget_frame_bars();
// Lays the bars and the view out over the frame's client area.
void layout_frame_bars();
// At exit: the bars go and the frame placement is written.
void save_window_placement();
// Writes a key of section "display options" of the user ini.
void write_display_option(const char* key, const char* value);
// The view window beside the side toolbar; the frame is shown with it.
void create_view_host();
void resize_view_host();
void destroy_view_host();

// 1 when saving is not allowed ("FileSave" of the user ini, read each time);
// with flag set the refusal is shown.
int32_t is_save_locked(int32_t flag);
int32_t is_clipboard_copy_locked();
int32_t is_touchup_locked();
int32_t is_prefs_locked();

// Empties the view's key and event rings.
void flush_input_events();
// Runs the toolbar command of a toolbox button (its window code); 0.
int32_t dispatch_toolbar_command(int32_t window_code);

// Run-time dialogs: the frame and the toolboxes lose (and get back) their
// input while a modal dialog is shown; one window by its window-table index.
void disable_frame_input();
void enable_frame_input();
void disable_window(int32_t index);
void enable_window(int32_t index);
// Screen position and outer size of the drawing view window.
void get_frame_pos(int32_t& x, int32_t& y);
void get_frame_size(int32_t& width, int32_t& height);
// The frame's client area: its screen origin and its size.
void get_frame_client_origin(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
// The system icon size.
void get_icon_size(int32_t& width, int32_t& height);
// The view pixels under a window (its window-table index) are kept while it
// is shown and put back afterwards; the rectangle kept is returned.
void save_view_area(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void restore_view_area(int32_t x, int32_t y, int32_t width, int32_t height);
// 1 when the window is a toolbox button; its hint in the status bar.
int32_t is_toolbox_button(const QWidget* window);
void show_button_hint(QWidget* button);
