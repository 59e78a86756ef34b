#pragma once
// The run-time dialog toolkit: dialogs built without templates, laid out in
// units of the toolkit font, shown modal by disabling the frame (and the
// dialog that was active), widgets addressed by caller-chosen ids, and one
// event ring from which a dialog's loop takes what its widgets reported.
//
// Dialogs are indexes into the dialog table; their windows are window-table
// entries. Every control the toolkit makes gets the control id 10000 + slot
// of the shared control-id table.
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

// The height of a window's caption bar, as the style draws it.
int32_t caption_height();

// Results of the toolkit's operations.
inline constexpr int32_t kRtdlgNotFound = -2;     // no widget of that id
inline constexpr int32_t kRtdlgBadKind = -3;      // a widget kind the operation does not serve
inline constexpr int32_t kRtdlgBadDialog = -4;    // dialog index outside the table
inline constexpr int32_t kRtdlgNoFonts = -5;      // the toolkit fonts are not set up
inline constexpr int32_t kRtdlgNotInChain = -6;   // the window is in no focus chain (or group)
inline constexpr int32_t kRtdlgTooSmall = -16;    // a size below one pixel
inline constexpr int32_t kRtdlgNoDefault = -100;  // no button carries the default mark

inline constexpr int32_t kRtdlgCancel = 1001;  // the Cancel / Close button
inline constexpr int32_t kControlIdBase = 10000;

// Widget kinds.
inline constexpr int32_t kWidgetEdit = 1;
inline constexpr int32_t kWidgetList = 2;
inline constexpr int32_t kWidgetButton = 3;
inline constexpr int32_t kWidgetText = 9;
inline constexpr int32_t kWidgetBox = 10;
inline constexpr int32_t kWidgetIcon = 11;
inline constexpr int32_t kWidgetGroupBox = 12;
inline constexpr int32_t kWidgetGwindow = 17;

// Button flags.
inline constexpr int32_t kButtonDefault = 1;
inline constexpr int32_t kButtonNoTab = 4;
inline constexpr int32_t kButtonDisabled = 8;

// One event of a widget. Pointer events of graphic windows carry the kind
// (1 left down, 2 left up, 3 move) as value and the client position as
// extra (x) and y, both signed.
struct DialogEvent {
  int32_t widget = 0, value = 0, extra = 0, y = 0;
};

// A dialog's callback: (dialog, widget id, value, extra, y).
using DialogCallback = void (*)(int32_t dialog, int32_t widget, int32_t value, int32_t extra, int32_t y);
// A graphic window's paint function, called with its window-table index.
using GwindowPaint = void (*)(int32_t window);

struct WidgetRecord {
  int32_t id = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;  // pixels in the dialog
  QPointer<QWidget> window;
};
struct EditRecord : WidgetRecord {
  int32_t type = 0;
};
struct ListRecord : WidgetRecord {
  int32_t style = 0;
};
struct ButtonRecord : WidgetRecord {
  int32_t flags = 0;
  int32_t auto_repeat = 0;
  std::string caption;
  char mnemonic = 0;
};
struct TextRecord : WidgetRecord {
  int32_t align = 0;
  std::string text;
};
struct BoxRecord : WidgetRecord {
  int32_t black = 0, value = 0;
};
struct GroupBoxRecord : WidgetRecord {
  std::string caption;
};
struct GwindowRecord : WidgetRecord {
  int32_t window_index = -1;
  GwindowPaint paint = nullptr;
};
struct BitmapRecord : WidgetRecord {
  int32_t value = 0;
  std::string text;
};

// An entry of a dialog's focus chain: kind 1 edit box, 2 list box, 3 button.
struct FocusEntry {
  int32_t kind = 0;
  QPointer<QWidget> window;
  int32_t widget = 0;
};

struct DialogRecord {
  int32_t window = -1;    // window-table entry of the dialog (or the host)
  int32_t identity = -1;  // the same; looks the dialog up by its window
  int32_t previous = -1;  // the dialog active before this one (-1 the frame)
  int32_t saved_x = 0, saved_y = 0, saved_width = 0, saved_height = 0;
  std::vector<EditRecord> edits;
  std::vector<ListRecord> lists;
  std::vector<ButtonRecord> buttons;
  std::vector<TextRecord> texts;
  std::vector<BoxRecord> boxes;
  std::vector<WidgetRecord> icons;
  std::vector<GroupBoxRecord> group_boxes;
  std::vector<GwindowRecord> gwindows;
  std::vector<BitmapRecord> bitmaps;
  DialogCallback callback = nullptr;
  uint8_t attached = 0;
  uint8_t free = 0;
  std::vector<std::vector<QPointer<QWidget>>> groups;  // for the arrow keys
  std::vector<FocusEntry> focus_chain;
  int32_t default_button = -1;  // position among the buttons, -1 none
  int32_t char_width = 0, char_height = 0;
  int32_t width_base = 0, height_base = 0, width_divisor = 4, height_divisor = 8;
  QFont font;  // for the next widgets
};

struct DialogTable {
  std::vector<DialogRecord> records;  // count = records.size()
  int32_t active = -1;                // the active modal dialog
  uint8_t restore_cursor = 0;
  int32_t cursor_x = 0, cursor_y = 0;
};
extern DialogTable dialog_table;

// The toolkit fonts and the dialog font's metrics.
struct ToolkitFonts {
  QFont dialog;  // "MS Sans Serif", bold, 8 points
  QFont fixed;   // "Courier", 8 points
  int32_t char_width = 0, char_height = 0;  // average width and height
  uint8_t ready = 0;
};
extern ToolkitFonts toolkit_fonts;

// --- Set-up and release (start-up and exit) ---
// Makes the fonts (through the substitutes of section "Font substitutes" of
// the program ini, keys "MS Sans Serif" and "Courier"), records the metrics
// and the display resolution, empties the event ring; 1 (also when done).
int32_t init_dialog_fonts();
// Loads the string-table text id as a format for the values, writes
// "errPrint> buffer = %s\n" to the trace and, with the fatal flag 1, ends the
// program through the fatal-error exit.
void errPrint(int32_t fatal, int32_t text_id, ...);
// At exit: every record, the tables and the fonts.
void rtdlg_shutdown();
void free_runtime_dialogs();
// At exit: the control-id table.
void free_toolkit_list();
// Loads string-table text id (at most size - 1 characters); 1 when it exists.
int32_t load_text_id(int32_t id, char* buffer, int32_t size);

// --- Layout units ---
int32_t char_width_units(int32_t base, int32_t n);
int32_t pixels_to_height_units(int32_t base, int32_t p);
int32_t pixels_to_width_units(int32_t base, int32_t p);
int32_t width_units_to_pixels(int32_t base, int32_t n);

// --- Control ids ---
int32_t alloc_control_id(int32_t widget);
int32_t control_id_value(int32_t control_id);
void clear_control_ids();
// Makes a control of a toolkit class as a child of the dialog window with
// control id alloc_control_id(widget); null when the class is unknown.
QWidget* create_widget_window(const std::string& cls, const std::string& text, uint32_t style, int32_t x,
                              int32_t y, int32_t width, int32_t height, int32_t dialog_window, int32_t widget);
void destroy_widget_window(QWidget* window);
// The control id a window was made with, 0 for none.
int32_t control_id_of(const QWidget* window);

// --- Dialogs ---
int32_t rtdlg_create(const std::string* title, int32_t x, int32_t y, int32_t width, int32_t height);
int32_t rtdlg_create_id(int32_t title_id, int32_t x, int32_t y, int32_t width, int32_t height);
int32_t rtdlg_attach(int32_t window, DialogCallback callback);
void rtdlg_set_units(int32_t dialog, int32_t width_base, int32_t height_base);
void rtdlg_set_font(int32_t dialog, const QFont* font);
void rtdlg_select_font(int32_t dialog, int32_t which);
void rtdlg_show(int32_t dialog, int32_t flag);
// One pump without accelerators, then the oldest event's widget id (0 when
// none); 1001 at once while a command interrupt is pending.
int32_t rtdlg_wait_event(int32_t dialog, int32_t& value, int32_t& extra, int32_t& y);
int32_t rtdlg_wait_event(int32_t dialog, int32_t& value, int32_t& extra);
void rtdlg_close(int32_t dialog);
void rtdlg_close_attached(int32_t dialog);
int32_t rtdlg_active();
int32_t rtdlg_window(int32_t dialog);
int32_t rtdlg_find_by_window(int32_t window);
void rtdlg_font_metrics(int32_t& width, int32_t& height);
// The record of a dialog index, or null.
DialogRecord* rtdlg_record(int32_t dialog);

// --- Event ring ---
int32_t rtdlg_post_event(int32_t widget, int32_t value, int32_t extra, int32_t y = 0);
void rtdlg_take_event(DialogEvent& event);
bool rtdlg_no_events();
void rtdlg_reset_events();
void rtdlg_drain_events();
