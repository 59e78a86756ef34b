#pragma once
// The main menu kept in step with the program: items greyed, enabled and
// checked after loads, closes, layout changes and toggles; the recently used
// files in the File menu; the customer edition's own menu; the rotation
// items' check-mark pictures; showing and hiding the menu bar.
#include <cstdint>
#include <string>

class QAction;
class QMenu;

// Start-up preparation of the loaded main menu.
void build_menus();
// Engine-callable; nothing before the menu exists.
void update_menu_states();
// 1 when the menu-state update missed the "Text Touch up" popup.
int32_t menu_update_failed();

// The main menu's item of an id (null when none).
QAction* menu_item(int32_t id);
// The File menu (null before the menu exists).
QMenu* file_menu();

void enable_page_menu_items();
void disable_page_menu_items();
// The check table: index 0-7 -> 161, 163, 164, 162, 183, 165, 166, 176.
int32_t menu_check_id(int32_t index);
void check_menu_item(int32_t index, int32_t on);
void check_menu_item_f(int32_t& index, int32_t& on);
// The radio mark on one of the quality items 156-159 (index 0-3).
void check_rotation_menu_item(int32_t index);
// The edition menu: first = last checks (or unchecks) item first + 501,
// else the radio mark goes to item `check` within first..last.
void check_custom_menu_item(int32_t first, int32_t last, int32_t check);
// The edition menu's item count (0 without one).
int32_t custom_menu_count();

// The recently used files: section "RecentlyUsed" of the user ini, keys
// "0" (the newest) to "9"; the File menu shows the first MRU of them.
int32_t recent_files_mru();
int32_t build_recent_files_menu(int32_t n);
void add_recent_file(const std::string& path);
// Removes the recent entries from index n on, and with n = 0 also the
// separator in front of the list.
void remove_recent_files_from_menu(int32_t n);
// The number of recent items now in the File menu.
int32_t recent_items_in_menu();
// The label of recent entry i: "&i path", a long path shortened with "...".
std::string format_recent_file_label(int32_t index, const std::string& path);

// The menu bar: on loads "viewer" when there is none.
void show_main_menu(int32_t on);
// A hidden run's menu bar waits for the frame's first showing (nobody sees
// it, and nothing in the run reads it): let_menu_wait at the start instead
// of loading it, load_waiting_menu when the frame is shown, which loads and
// prepares it as the start would and gives it the check marks set meanwhile.
void let_menu_wait();
void load_waiting_menu();
// 1 while the menu bar waits.
int32_t menu_waits();
int32_t is_main_menu_shown();

// Forgets the menu's state at exit (the menu goes with the frame).
void free_check_bitmaps();
