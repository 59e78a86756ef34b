#pragma once
// The status bar along the frame's bottom edge: one area shared by the
// message panel (engine messages, mode 2), the hint panel (button and menu
// hints, mode 1) and the progress panel (mode 3); then the page toolbar
// (previous and next page), the page-number field and the toggle toolbar
// with the display toggles. Its windows are entries of the window table,
// laid out from the bar font's metrics.
#include <cstdint>
#include <string>

class QAction;
class QLineEdit;
class QToolBar;
class QWidget;

inline constexpr int32_t kSideToolbarWidth = 26;
inline constexpr int32_t kToggleHostWidth = 165;
inline constexpr int32_t kToggleToolbarId = 777;
inline constexpr int32_t kPageToolbarId = 778;

// The bar font's average character width and height, measured once.
void init_bar_fonts();
int32_t get_bar_font_height();
int32_t get_bar_font_width();
// The status bar's height for the bar font: 14/8 of the font height less 1,
// or, when that is below 26 pixels, the unit count that reaches 26 (and the
// units it takes through height_units).
int32_t status_bar_height_for(int32_t font_height, int32_t* height_units = nullptr);
int32_t status_bar_height();

// Creates the status bar once (hidden); 1 when it exists.
int32_t create_status_bar();
void show_status_bar();
void destroy_status_bar();
int32_t status_bar_created();
int32_t status_bar_shown();
// Moves the bar's windows to the frame's current size.
void layout_status_bar();

// 1 hint panel, 2 message panel, 3 progress panel.
void set_status_bar_mode(int32_t mode);
int32_t status_bar_mode();
// While locked, mode changes are ignored.
void lock_status_bar_mode(int32_t flag);
// An engine message: dropped while a progress display runs, else shown in
// the message panel.
void show_status_text(const char* text);
// A hint: written only while the hint panel shows.
void show_hint_text(const std::string& text);
// The texts the panels show (for the frame and its tests).
std::string status_message_text();
std::string status_hint_text();
std::string progress_text();
// The filled part of the progress bar, in pixels from the bar area's left,
// and the bar area itself.
int32_t progress_fill_end();
QWidget* progress_area();

// Progress: on shows the progress panel and locks the mode; off unlocks it
// and shows the message panel again.
void show_progress_bar(int32_t on);
void show_progress_bar_f(int32_t& on);
// value = low + (high - low) * step / steps, shown only when it grows.
void set_progress(int32_t low, int32_t high, int32_t step, int32_t steps);
void set_progress_f(int32_t& low, int32_t& high, int32_t& step, int32_t& steps);

// The page-number field (edit 205 and " / %d" text 206) and the page
// toolbar's buttons: shown with the numbers for a document with pages,
// hidden otherwise.
void show_page_field(int32_t page, int32_t pages);
void hide_page_field();
QLineEdit* page_field_edit();
// The page field's Enter: opens the typed page of the current document, or
// writes the current page back for a number out of range.
void on_page_field_enter();

// The toolbars in the status bar and their buttons by command id.
QToolBar* toggle_toolbar();
QToolBar* page_toolbar();
QAction* toolbar_action(int32_t id);
// The toggle toolbar image a button shows (for 4096 and 4098 it follows the
// state), -1 for an unknown id.
int32_t toggle_button_image(int32_t id);
// A click of a status-bar toolbar button: runs its toggle or page action.
void run_toolbar_click(int32_t id, int32_t shift);
// Serves the clicks and page-field entries the handlers recorded; how many.
int32_t serve_status_bar_requests();

// The toggle toolbar's command ids by toggle index 0-6.
int32_t toggle_command_id(int32_t index);
