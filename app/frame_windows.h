#pragma once
// The frame window and the windows the frame makes at run time, addressed by
// window-table index (0 the screen, 1 the frame): creation by class, showing,
// hiding, moving, drawing into a window's surface, and the frame's placement.
#include <QFont>
#include <cstdint>
#include <string>

class QWidget;

// Window style bits as the callers pass them.
inline constexpr uint32_t kWsPopup = 0x80000000u;
inline constexpr uint32_t kWsChild = 0x40000000u;
inline constexpr uint32_t kWsClipChildren = 0x02000000u;
inline constexpr uint32_t kWsCaption = 0x00C00000u;  // border + dialog frame
inline constexpr uint32_t kWsBorder = 0x00800000u;
inline constexpr uint32_t kWsSysMenu = 0x00080000u;
inline constexpr uint32_t kWsThickFrame = 0x00040000u;
inline constexpr uint32_t kWsMinimizeBox = 0x00020000u;
inline constexpr uint32_t kWsMaximizeBox = 0x00010000u;

// The frame placement read from [display options] of the user ini.
struct FramePlacement {
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t normal = 2;  // 1 normal, 0 maximized, 2 nothing saved
  int32_t nomove = 0, noquit = 0, ontop = 0;
};
extern FramePlacement frame_placement;

// Title-band height for "nomove": top + caption + sizing frame of the last
// top-level window with a caption.
int32_t title_band_height();

// Fills frame_placement for the primary screen (or the given screen size).
void read_window_placement();
void read_window_placement_for(int32_t screen_width, int32_t screen_height);

// 1 when the frame exists (also on a repeated call), 0 on failure.
int32_t create_frame_window();
// Set once create_frame_window has finished.
int32_t windows_created();

// A window of class "VT" (index or -1). The parent must be an entry in use;
// sizes below 4 become 4.
int32_t create_child_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value);
int32_t create_dialog_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value);
int32_t create_toolbox_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value);
int32_t create_mstoolbox_window(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t colour, uint32_t style, void (*callback)(int32_t), int32_t user_value);
int32_t create_gwindow(int32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t border);
// The drawing view, a child of the frame; its index.
int32_t create_view_window(int32_t x, int32_t y, int32_t width, int32_t height);
// The view's entry, -1 before it exists.
int32_t view_window_index();

void destroy_window_entry(int32_t index);
// At exit: the frame and every window, the classes, the table.
void destroy_frame_windows();

void show_window_entry(int32_t index);
void show_frame_window();
void maximize_if_saved(int32_t index);
void hide_window_entry(int32_t index);
void bring_window_to_top(int32_t index);
void move_window_entry(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
void move_window_entry_bordered(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
void focus_window_entry(int32_t index);
QImage* window_dc(int32_t index);
void get_window_size(int32_t index, int32_t& width, int32_t& height);
void get_frame_client_size(int32_t& width, int32_t& height);
void clear_window(int32_t index);
// A line, and a full ellipse in the square of corner (x, y) and the diameter,
// in black on the window's surface (the circle filled white, as a fresh
// device context draws it); while output goes to the printer, on the
// printer's page instead.
void draw_window_line(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void draw_window_circle(int32_t index, int32_t x, int32_t y, int32_t diameter);
void set_window_text(int32_t index, const std::string& text);
int32_t text_width(const QFont& font, const std::string& text);
void get_cursor_screen_pos(int32_t& x, int32_t& y);
void set_cursor_screen_pos(int32_t x, int32_t y);

int32_t is_frame_minimized();
int32_t is_frame_visible();
int32_t is_frame_foreground();
// Restores a minimized frame (not in hidden mode).
void restore_frame_window();
// Raises and activates the frame (not in hidden mode).
void raise_frame_window();

// Remembered at entry for the window code: the show command of the start.
void set_start_show_command(int32_t show);
