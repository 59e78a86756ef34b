#pragma once
// Toolbox sets: named groups of owner-drawn command buttons (class
// "ToolBoxButtonClass") in a pop-up window or docked into a host strip. A
// button may carry a drop-down list of further commands that opens when the
// button is held for 250 ms. Pressing a button (or a list entry) records its
// toolbar command for the main loop, which dispatches it through the menu
// group dispatcher with the row's menu path.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QPushButton;

// A button of a set, or an entry of a button's drop-down list.
struct ToolboxButtonRecord {
  int32_t set = 0;
  int32_t row = 0;  // toolbar command table row
  int32_t code = 0;  // the button's window code (see toolbox_window_code)
  int32_t width = 0, height = 0;
  int32_t state = 0;
  QPointer<QWidget> window;  // for an entry: while its list is open
  std::vector<ToolboxButtonRecord> entries;
  int32_t list_width = 0, list_height = 0;
  int32_t column = 0, grid_row = 0;
  int32_t list_window = -1;  // window-table index of the open list
};

struct ToolboxSet {
  std::string name;
  int32_t window = 0;  // window-table index; 0: a free entry
  int32_t columns = 0, rows = 0;
  std::vector<ToolboxButtonRecord> buttons;
  uint8_t active = 0;
  uint8_t bordered = 0;
  uint8_t kind = 0;
};

struct ToolboxTable {
  std::vector<ToolboxSet> sets;
  bool allocated = false;
};
extern ToolboxTable toolbox_table;

// One record of a button list: the command word's row and the grid place.
struct ToolboxButtonPlace {
  std::string name;
  int32_t row = 0;
  int32_t column = 0, grid_row = 0;
};

// The table, with room for 10 sets (at frame creation); freed at exit.
void init_toolbox_table();
void free_toolbox_table();

// A new set in a pop-up window of the frame at (x, y); its index.
int32_t create_toolbox(const std::string& name, int32_t x, int32_t y, int32_t kind);
void toolbox_add_buttons(int32_t set, const std::vector<ToolboxButtonPlace>& list, int32_t x, int32_t y);
// Attaches a drop-down list to button number `button` of the set.
void toolbox_add_dropdown(int32_t set, int32_t button, const std::vector<std::string>& words, int32_t per_row,
                          int32_t rows);
// Moves the set's buttons into a new child strip of window `host`
// (orientation 1 horizontal, 2 vertical).
void dock_toolbox(int32_t host, int32_t set, int32_t x, int32_t y, int32_t orientation);
void show_toolbox(int32_t set, int32_t show);
void clear_toolbox(int32_t set);
void enable_toolboxes();
void disable_toolboxes();
void free_toolboxes();

// The drop-down list of a button window, opened at the screen point (x, y).
void open_toolbox_dropdown(QWidget* button, int32_t x, int32_t y);
void close_toolbox_dropdown();
// 1 while a drop-down list is open.
int32_t toolbox_dropdown_open();

int32_t button_has_dropdown(const QWidget* window);
int32_t is_open_dropdown_button(const QWidget* window);
int32_t is_floating_toolbox(const QWidget* window);

// The code by which a toolbox button's window travels through the command
// path (the main loop hands it to dispatch_toolbar_command); 0 for a window
// that is no toolbox button.
int32_t toolbox_window_code(const QWidget* window);
// The record of a window code, null when none.
ToolboxButtonRecord* find_toolbox_button(int32_t code);

// Size of bitmap 4000, every toolbox button's size.
void get_button_size(int32_t& width, int32_t& height);

// A toolbox button's window events: pressed and released (the drop-down
// hold timer), clicked (the command), and its picture.
void on_toolbox_button_pressed(QPushButton* button);
void on_toolbox_button_released(QPushButton* button);
void on_toolbox_button_clicked(QWidget* button);
void draw_toolbox_button(QPainter& painter, const QPushButton* button);
// 1 while the hold timer of a pressed button with a list runs.
int32_t toolbox_hold_timer_running();

// The hint of a command id in the status bar's hint field (nothing for an id
// without a row).
void show_command_hint(int32_t id);
