#pragma once
// The controls of the run-time dialog toolkit's window classes: standard Qt
// controls that take the toolkit's keys (Tab, Enter, Esc, F1, mnemonics,
// arrows on buttons) instead of Qt's focus moves, report their
// notifications through one adapter, and the timers that serve held buttons
// and button hints, with the hint table of a toolbar.
#include <QString>
#include <cstdint>
#include <string>

class QToolBar;
class QWidget;

// The property that carries a control's control id.
inline constexpr char kControlIdProperty[] = "vt_control_id";

// Timer ids.
inline constexpr int32_t kTimerButtonRepeat = 1000;
inline constexpr int32_t kTimerButtonHint = 2000;
inline constexpr int32_t kTimerToolboxHint = 2001;

// Notification codes the controls report (as the dialog window receives them).
inline constexpr int32_t kNotifyClicked = 0;
inline constexpr int32_t kNotifySelChange = 1;
inline constexpr int32_t kNotifyKillFocus = 0x200;
inline constexpr int32_t kNotifyChange = 0x300;
inline constexpr int32_t kNotifyUpdate = 0x400;
inline constexpr int32_t kNotifyEnter = 258;

// Graphic-window pointer messages passed to rtdlg_gwindow_mouse.
inline constexpr int32_t kMouseMove = 0x200;
inline constexpr int32_t kLeftDown = 0x201;
inline constexpr int32_t kLeftUp = 0x202;

// Window-class factories of the toolkit's classes.
QWidget* new_edit_box(QWidget* parent);
QWidget* new_list_box(QWidget* parent);
QWidget* new_static(QWidget* parent);
QWidget* new_push_button(QWidget* parent);
QWidget* new_owner_button(QWidget* parent);
QWidget* new_toolbox_button(QWidget* parent);
QWidget* new_bitmap_button(QWidget* parent);
QWidget* new_icon_window(QWidget* parent);
QWidget* new_gwindow(QWidget* parent);

// A control of a toolkit class with the window style bits applied (a
// "PushButtonClass" control of the group-box style is a group box).
QWidget* create_toolkit_control(const std::string& cls, uint32_t style, QWidget* parent);
// Sets a control's text (a button's "&" marks its mnemonic without making a
// Qt shortcut: the toolkit handles mnemonics itself).
void set_control_text(QWidget* control, const QString& text);
// A control about to be destroyed: a held button is let go.
void forget_control(QWidget* control);
// The adapter through which every control reports a notification to its
// dialog window: only controls with a known control id produce an event.
void report_notification(QWidget* control, int32_t code);
bool is_toolbox_button_control(const QWidget* window);

// Timer procedure of the toolkit's windows (ids 1000, 2000, 2001).
void toolkit_timer_tick(int32_t index, int32_t id);

// The default look (1), the disabled look (8) or the plain look of a button.
void set_button_look(QWidget* button, int32_t look);

// Toolbar hints: entries {toolbar, hint id, button rectangle}, 20 at most.
int32_t register_toolbar_tips(QToolBar* toolbar, const int32_t* hint_ids, int32_t count);
int32_t count_toolbar_tips(QToolBar* toolbar, const int32_t* hint_ids, int32_t count);
int32_t register_button_tips(QWidget* window, const int32_t* hint_ids, int32_t count);
// The hint id of the tip rectangle under the pointer (relative to the
// window's outer rectangle; right and bottom exclusive), -1 for none.
int32_t toolbar_tip_at_cursor(const QWidget* window);
void reset_button_hint();
// The host window (window-table index) of the hinted toolbar: a pointer over
// one of its buttons starts timer 2001 there.
void toolbar_hint_over(int32_t host_index);
void clear_toolbar_tips();
