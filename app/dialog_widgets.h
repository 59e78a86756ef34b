/*
 * Creates the controls of a dialog, finds and changes them later, and turns their events and keys
 * into dialog events and focus moves. The add functions enter a new widget in its dialog's record,
 * in a table for its kind, and the operations look it up there again by dialog, kind and id, so a
 * widget has to be added before it can be named. Lookups answer with a position in that table,
 * where 0 is a valid hit, or with a kRtdlg failure code. Graphic windows differ from the rest:
 * they are known by a window number as well as by their widget id.
 */
#pragma once
// The widgets of the run-time dialog toolkit, placed in the dialog's layout
// units and addressed by widget id, and the events and keys through which
// they report: notifications, Tab and Shift+Tab along the focus chain, Enter,
// Esc, mnemonics and arrows.
#include <QFont>
#include <cstdint>
#include <string>

#include "app/dialog_toolkit.h"

class QWidget;

// --- Creation (positions and sizes in the dialog's units) ---
QWidget* rtdlg_add_edit(int32_t dialog, const std::string& text, int32_t type, int32_t widget, int32_t x, int32_t y,
                        int32_t width, int32_t height);
// Flag 1 makes the button the dialog's default, and flag 8 adds it disabled.
QWidget* rtdlg_add_button(int32_t dialog, const std::string& caption, int32_t flags, int32_t widget, int32_t x,
                          int32_t y, int32_t width, int32_t height);
QWidget* rtdlg_add_button_id(int32_t dialog, int32_t caption_id, int32_t flags, int32_t widget, int32_t x,
                             int32_t y, int32_t width, int32_t height);
// The text may be null. A width of -1 is worked out from the text's length: ten characters at a
// width base of 8 give 10 * 8 / 4 = 20 pixels.
QWidget* rtdlg_add_text(int32_t dialog, const std::string* text, int32_t align, int32_t widget, int32_t x,
                        int32_t y, int32_t width, int32_t height);
QWidget* rtdlg_add_box(int32_t dialog, int32_t widget, int32_t value, int32_t black, int32_t x, int32_t y,
                       int32_t width, int32_t height);
QWidget* rtdlg_add_box_px(int32_t dialog, int32_t widget, int32_t value, int32_t black, int32_t x, int32_t y,
                          int32_t width, int32_t height);
QWidget* rtdlg_add_icon(int32_t dialog, int32_t widget, int32_t x, int32_t y, int32_t width, int32_t height);
// Takes no widget id, so a group box is found through find_widget_by_window; find_widget answers
// kRtdlgBadKind for this kind.
QWidget* rtdlg_add_group_box(int32_t dialog, const std::string& caption, int32_t x, int32_t y, int32_t width,
                             int32_t height);
// Returns the window number, which the drawing and mouse functions take, not the widget.
int32_t rtdlg_add_gwindow(int32_t dialog, int32_t widget, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t border, GwindowPaint paint);
int32_t rtdlg_add_square_gwindow(int32_t dialog, int32_t widget, int32_t x, int32_t y, int32_t width,
                                 int32_t height, int32_t border, GwindowPaint paint);
// The height is cut to whole rows plus two pixels unless style 256 is given. A negative id is
// stored without its sign.
QWidget* rtdlg_add_list(int32_t dialog, uint32_t style, int32_t widget, int32_t x, int32_t y, int32_t width,
                        int32_t height);
QWidget* rtdlg_add_bitmap(int32_t dialog, int32_t widget, int32_t value, const std::string& text, int32_t x,
                          int32_t y, int32_t width, int32_t height);
void rtdlg_add_focus_entry(int32_t dialog, int32_t kind, QWidget* window, int32_t widget);
// The pixel width of the last box added in units (the status bar's progress).
int32_t last_box_pixel_width();

// --- Operations ---
int32_t find_widget(int32_t dialog, int32_t kind, int32_t widget);
// Returns the dialog's number and sets the position; -1 means that the window is not among the
// widgets of this kind.
int32_t find_widget_by_window(int32_t& dialog, int32_t& position, const QWidget* window, int32_t kind);
int32_t set_widget_text(int32_t dialog, int32_t widget, const std::string& text);
int32_t set_static_text(int32_t dialog, int32_t widget, const std::string& text);
// The maximum leaves out the closing zero, so the buffer needs one byte more than it.
int32_t rtdlg_get_edit_text(int32_t dialog, int32_t widget, char* buffer, int32_t maximum);
// The last position is excluded: 2 to 5 selects three characters.
int32_t rtdlg_select_edit_text(int32_t dialog, int32_t widget, int32_t first, int32_t last);
int32_t rtdlg_add_list_text(int32_t dialog, int32_t widget, const std::string& text, int32_t scroll);
int32_t show_widget(int32_t dialog, int32_t kind, int32_t widget, int32_t show);
int32_t rtdlg_move_widget(int32_t dialog, int32_t kind, int32_t widget, int32_t x, int32_t y, int32_t width,
                          int32_t height);
int32_t rtdlg_set_focus(int32_t dialog, int32_t kind, int32_t widget);
void rtdlg_point_at_widget(int32_t dialog, int32_t kind, int32_t widget, int32_t x, int32_t y);
QWidget* rtdlg_box_window(int32_t dialog, int32_t widget);
int32_t rtdlg_set_auto_repeat(int32_t dialog, int32_t widget, int32_t value);
int32_t auto_repeat_of_window(const QWidget* button);
int32_t icon_id_of_window(const QWidget* window);
// Dialog -2 measures in the dialog font without needing an open dialog; an unknown dialog gives 0.
int32_t rtdlg_text_width(int32_t dialog, const std::string& text);
int32_t rtdlg_fixed_text_width(const std::string& text);
QWidget* rtdlg_default_button(int32_t& widget);
int32_t rtdlg_delete_box(int32_t dialog, int32_t widget);
int32_t rtdlg_delete_bitmaps(int32_t dialog);

// --- Events and keys ---
bool rtdlg_control_event(QWidget* control, int32_t code, int32_t extra);
bool rtdlg_gwindow_mouse(int32_t window, int32_t message, int32_t x, int32_t y);
void rtdlg_gwindow_paint(int32_t window);
// The window that got the focus, as a focus-chain position; -6 when the
// window is in no focus chain.
int32_t rtdlg_tab(QWidget* window, int32_t direction);
int32_t rtdlg_enter(QWidget* window);
void rtdlg_escape(int32_t dialog);
QWidget* rtdlg_mnemonic(int32_t dialog, QWidget* window, int32_t character);
int32_t rtdlg_arrow(QWidget* window, int32_t direction);
