// The run-time dialog toolkit's fonts, layout units, control ids, dialog
// records (create, attach, show, wait, close) and its event ring.
#include "app/dialog_toolkit.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "app/command_state.h"
#include "app/dialog_controls.h"
#include "app/frame_bars.h"
#include "app/frame_windows.h"
#include "app/pumps.h"
#include "app/window_table.h"
#include "app/window_timers.h"
#include "graphics/device.h"
#include "platform/qt_text.h"
#include "resources/string_table.h"
#include "runtime/checked_alloc.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

// Builds dialogs at run time and runs them from one shared event ring. Once init_dialog_fonts has
// run, rtdlg_create or rtdlg_attach takes a record in dialog_table; rtdlg_show links it to the
// dialog active before and shifts input to it; rtdlg_wait_event pumps messages and hands out one
// posted event; rtdlg_close unwinds the link and frees the record. Callers hold record indexes,
// which stay fixed while a dialog lives. Ring and control ids belong to no single dialog, so
// creating and closing discard events still waiting.
DialogTable dialog_table;
ToolkitFonts toolkit_fonts;

int32_t caption_height() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

namespace {
// --- Event ring: a read and a write position over slots that start as four
// and double when a posting would make the ring read as empty.
std::vector<DialogEvent> g_ring(4);
// Equal positions mean an empty ring, so one slot has to stay unused: four slots hold at most
// three events.
size_t g_read = 0, g_write = 0;

// --- Control ids: slot k holds the widget id of control 10000 + k, -1 free.
std::vector<int32_t> g_control_ids;

constexpr char kFontSection[] = "Font substitutes";
constexpr char kDialogFace[] = "MS Sans Serif";
constexpr char kFixedFace[] = "Courier";
// The substitutes the program's tests install; the program ini may name others.
constexpr char kDialogSubstitutes[] = "Liberation Sans,DejaVu Sans";
constexpr char kFixedSubstitutes[] = "Liberation Mono,DejaVu Sans Mono";

// A configured value replaces the default list as a whole; the two are not merged. Old
// substitutions are removed first, so repeated calls do not pile up families.
void set_substitutes(const char* face, const char* defaults) {
  std::string value = defaults;
  if (!main_ini_path().empty()) {
    // A key that is present but empty counts as not configured and keeps the defaults.
    if (auto configured = profile_read(main_ini_path(), kFontSection, face); configured && !configured->empty())
      value = *configured;
  }
  QStringList families;
  for (const QString& f : QString::fromStdString(value).split(',', Qt::SkipEmptyParts))
    families << f.trimmed();
  QFont::removeSubstitutions(face);
  QFont::insertSubstitutions(face, families);
}

// The frame's own resolution comes first, then the primary screen's, and 96 when there is neither.
int32_t display_dpi() {
  if (QWidget* frame = window_widget(1)) return frame->logicalDpiY();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? static_cast<int32_t>(std::lround(s->logicalDotsPerInchY())) : 96;
}

// A toolkit font of 8 points at the display's resolution.
QFont make_font(const char* face, QFont::Weight weight) {
  QFont font(face);
  // A point is 1/72 inch, so at 96 dpi 8 * 96 / 72 = 10.67 gives 11 pixels.
  font.setPixelSize(static_cast<int32_t>(std::lround(8.0 * display_dpi() / 72.0)));
  font.setWeight(weight);
  return font;
}

bool valid(int32_t dialog) {
  return dialog >= 0 && dialog < static_cast<int32_t>(dialog_table.records.size());
}

// A record for a new dialog: the first free one, else a new one at the end.
int32_t take_record() {
  auto& records = dialog_table.records;
  // Reusing a free slot leaves the indexes of the live dialogs as they are.
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].free) return static_cast<int32_t>(i);
  // Growing the vector can move the records, so a DialogRecord pointer or reference obtained
  // earlier must not be used after this.
  records.emplace_back();
  return static_cast<int32_t>(records.size() - 1);
}

// Assigning a fresh record also clears the free mark and the widgets, links and callback of the
// slot's former dialog. The width base is one pixel more than the average character width, as in
// rtdlg_create.
void reset_record(DialogRecord& r, int32_t window) {
  r = DialogRecord{};
  r.window = r.identity = window;
  r.char_width = toolkit_fonts.char_width;
  r.char_height = toolkit_fonts.char_height;
  r.width_base = toolkit_fonts.char_width + 1;
  r.height_base = toolkit_fonts.char_height;
  r.font = toolkit_fonts.dialog;
}

int32_t dialog_frame_width() { return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth); }

// The screen position of a dialog of outer size W x H from its position codes.
void place_dialog(int32_t& x, int32_t& y, int32_t W, int32_t H) {
  int32_t sw = 0, sh = 0;
  get_window_size(0, sw, sh);
  int32_t vx = 0, vy = 0, vw = 0, vh = 0;
  get_frame_pos(vx, vy);
  get_frame_size(vw, vh);
  int32_t cx = 0, cy = 0;
  get_cursor_screen_pos(cx, cy);
  const int32_t h = toolkit_fonts.char_height;
  int32_t px = x, py = y;
  // Negative codes choose a rule instead of a coordinate: -1 centres on the frame, -2 follows the
  // cursor, -3 and -4 take the near and far screen edge, -5 centres on the screen, -6 picks a side
  // of the frame. In y, -3 means the frame's top instead.
  switch (x) {
    // Takes the side away from the cursor. With the frame at 100, 800 wide, and W = 200, a cursor
    // at 150 is below 200 and gives 690; a cursor at 300 gives 110.
    case -6: px = cx < vx + W / 2 ? vx + vw - W - 10 : vx + 10; break;
    case -5: px = std::max((sw - W) / 2, 10); break;
    case -4: px = sw - W - 10; break;
    case -3: px = 10; break;
    case -2:
      // Centred on the cursor but kept 10 pixels inside the screen: with sw = 1000 and W = 200, a
      // cursor at 50 gives 10 and one at 950 gives 790.
      px = cx < sw / 2 ? std::max(cx - W / 2, 10) : std::min(sw - W - 10, cx - W / 2);
      if (px < vx && vx + W < sw) px = vx + 10;
      break;
    case -1: px = std::min(std::max(vx + (vw - W) / 2, 10), sw - W - 10); break;
    default:
      // A plain coordinate is kept unless the dialog would cross the right edge: with sw = 1000
      // and W = 200, x = 900 becomes 790.
      if (px + W > sw) px = sw - W - 10;
  }
  switch (y) {
    case -6:
      // The code -6 works in y only together with -6 in x; otherwise py stays -6 and the final
      // limit turns it into 10.
      py = y;
      if (x == -6) py = cy < vy + H / 2 ? vy + vh - H - 10 : vy + 10;
      break;
    case -5: py = std::max((sh - H) / 2, 10); break;
    case -4: py = sh - H - 10; break;
    case -3:
      py = vy + 10;
      // The cursor position is kept in the table so that rtdlg_close can put the pointer back.
      dialog_table.cursor_x = cx;
      dialog_table.cursor_y = cy;
      dialog_table.restore_cursor = 1;
      break;
    case -2: {
      // The dialog's lower edge lands d pixels below the cursor, which puts the pointer near the
      // bottom of the dialog. With h = 16 and a frame width of 4, d = 26 + 4 = 30.
      const int32_t d = h * 13 / 8 + dialog_frame_width();
      py = cy < sh / 2 ? std::max(cy - H + d, 10) : std::min(sh - H - 10, cy - H + d);
      if (py < vy && vy + H < sh) py = vy + 10;
      break;
    }
    case -1: py = std::min(std::max(vy + (vh - H) / 2, 10), sh - H - 10); break;
    default:
      if (py + H > sh) py = sh - H - 10;
  }
  // This limit comes last and so wins over the others: a dialog 700 wide on a 640 screen with code
  // -4 gets -70 and ends at 10, running off the far side instead of the near one.
  x = std::max(px, 10);
  y = std::max(py, 10);
}

// Gives the frame (or the previous dialog) back its input.
void give_back(const DialogRecord& r) {
  // The active index moves back first; a previous index of -1 means that the frame itself was
  // waiting for its input.
  dialog_table.active = r.previous;
  if (r.previous >= 0 && valid(r.previous)) enable_window(dialog_table.records[r.previous].window);
  else enable_frame_input();
}

void destroy_widgets(DialogRecord& r) {
  auto destroy = [](auto& records) {
    for (auto& w : records)
      if (w.window) destroy_widget_window(w.window);
  };
  destroy(r.boxes);
  destroy(r.bitmaps);
  destroy(r.icons);
  destroy(r.texts);
  destroy(r.buttons);
  // Graphic windows are entries of the window table, so they are released by index and not through
  // destroy_widget_window.
  for (GwindowRecord& g : r.gwindows) destroy_window_entry(g.window_index);
  destroy(r.edits);
  destroy(r.lists);
  destroy(r.group_boxes);
}

// A closed record: the last one leaves the table, others stay free for reuse.
void release_record(int32_t dialog) {
  // Only records at the end may be removed, because erasing one in the middle would shift the
  // indexes callers hold. With 0 live, 1 free and 2 closing, both 2 and 1 go and the size becomes
  // 1.
  auto& records = dialog_table.records;
  if (dialog == static_cast<int32_t>(records.size()) - 1) {
    records.pop_back();
    while (!records.empty() && records.back().free) records.pop_back();
    return;
  }
  DialogRecord& r = records[static_cast<size_t>(dialog)];
  r = DialogRecord{};
  r.free = 1;
  r.font = QFont();
}
}  // namespace

// --- Set-up and release ---

int32_t init_dialog_fonts() {
  if (toolkit_fonts.ready) return 1;
  // Substitutes have to be in place before the fonts are measured, or the metrics could come from
  // another family.
  set_substitutes(kDialogFace, kDialogSubstitutes);
  set_substitutes(kFixedFace, kFixedSubstitutes);
  const int32_t dpi = display_dpi();
  const QFont dialog = make_font(kDialogFace, QFont::Bold);
  QFont fixed = make_font(kFixedFace, QFont::Normal);
  fixed.setStyleHint(QFont::TypeWriter);
  toolkit_fonts.dialog = dialog;
  toolkit_fonts.fixed = fixed;
  const QFontMetrics metrics(dialog);
  toolkit_fonts.char_width = metrics.averageCharWidth();
  toolkit_fonts.char_height = metrics.height();
  set_display_dpi(dpi);
  rtdlg_reset_events();
  // From here on rtdlg_create and rtdlg_attach accept calls; rtdlg_shutdown clears the mark again.
  toolkit_fonts.ready = 1;
  ctrace_printf("init_dialog_fonts: %s %d x %d\n", QFontInfo(dialog).family().toUtf8().constData(),
                toolkit_fonts.char_width, toolkit_fonts.char_height);
  return 1;
}

int32_t load_text_id(int32_t id, char* buffer, int32_t size) {
  const char* text = find_res_string(id);
  // The buffer is emptied before the lookup result is checked, so a missing text leaves an empty
  // string and not old contents. With size 0 the buffer is not touched and the result only tells
  // whether the text exists.
  if (size > 0) buffer[0] = '\0';
  if (!text) return 0;
  if (size > 0) std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
  return 1;
}

// The loaded string is itself the printf format, so the number and types of the values must match
// its conversions. The message is cut at 511 characters.
void errPrint(int32_t fatal, int32_t text_id, ...) {
  char format[256];
  load_text_id(text_id, format, sizeof format);
  char buffer[512];
  va_list values;
  va_start(values, text_id);
  std::vsnprintf(buffer, sizeof buffer, format, values);
  va_end(values);
  ctrace_printf("errPrint> buffer = %s\n", buffer);
  if (fatal == 1) fatal_error_exit();
}

void rtdlg_shutdown() {
  auto& records = dialog_table.records;
  for (int32_t d = static_cast<int32_t>(records.size()) - 1; d >= 0; --d) {
    DialogRecord& r = records[static_cast<size_t>(d)];
    if (r.free) continue;
    if (r.attached) rtdlg_close_attached(d);
    else rtdlg_close(d);
  }
  dialog_table = DialogTable{};
  clear_control_ids();
  // Dropping the ready mark makes a later init_dialog_fonts build and measure the fonts again.
  toolkit_fonts = ToolkitFonts{};
}

void free_runtime_dialogs() {
  ctrace_printf("free_runtime_dialogs\n");
  rtdlg_shutdown();
}
void free_toolkit_list() { clear_control_ids(); }

// --- Layout units ---

void dialog_base_units(int32_t& bx, int32_t& by) {
  if (toolkit_fonts.ready) {
    bx = toolkit_fonts.char_width + 1;
    by = toolkit_fonts.char_height;
    return;
  }
  // Before the set-up: the metrics the dialog font will have.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // Font metrics need a running GUI application, so fixed units stand in until there is one.
    bx = 8;
    by = 16;
    return;
  }
  // The result is computed on each call and not stored: toolkit_fonts stays unset until
  // init_dialog_fonts.
  set_substitutes(kDialogFace, kDialogSubstitutes);
  const QFontMetrics metrics(make_font(kDialogFace, QFont::Bold));
  bx = metrics.averageCharWidth() + 1;
  by = metrics.height();
}

// Scales by eighths of the base, rounding down: base 16 and n = 14 give 28. A base of 0 stands for
// the dialog font's height.
int32_t char_width_units(int32_t base, int32_t n) {
  if (base == 0) base = toolkit_fonts.char_height;
  return n * base / 8;
}
int32_t pixels_to_height_units(int32_t base, int32_t p) {
  if (p == 0) return 0;
  if (base == 0) base = toolkit_fonts.char_height;
  // The added 1 makes the units cover at least p pixels: base 16 and p = 30 give 15 + 1 = 16
  // units, which is 32 pixels. The check avoids dividing by zero while no font height is known.
  return base > 0 ? p * 8 / base + 1 : 0;
}
int32_t pixels_to_width_units(int32_t base, int32_t p) {
  if (p == 0) return 0;
  if (base == 0) base = toolkit_fonts.char_width;
  // The base is the bare average width, since the extra pixel is added here; a record's width_base
  // already contains it. Base 7 and p = 30 give 120 / 8 + 1 = 16.
  return p * 4 / (base + 1) + 1;
}
int32_t width_units_to_pixels(int32_t base, int32_t n) {
  if (base == 0) base = toolkit_fonts.char_width;
  // Base 7 and n = 50 give 50 * 8 / 4 = 100 pixels.
  return n * (base + 1) / 4;
}

// --- Control ids ---

int32_t alloc_control_id(int32_t widget) {
  // The lowest free slot is used again, so a control id can pass to a new control once its old one
  // is destroyed. A widget id of -1 would leave its slot looking free.
  for (size_t k = 0; k < g_control_ids.size(); ++k) {
    if (g_control_ids[k] == -1) {
      g_control_ids[k] = widget;
      return kControlIdBase + static_cast<int32_t>(k);
    }
  }
  g_control_ids.push_back(widget);
  return kControlIdBase + static_cast<int32_t>(g_control_ids.size() - 1);
}

int32_t control_id_value(int32_t control_id) {
  // The 64-bit difference cannot overflow for very low ids. An id of 0, meaning no control, gives
  // slot -10000 and so -1, the same answer as a freed slot.
  const int64_t slot = int64_t{control_id} - kControlIdBase;
  if (slot < 0 || slot >= static_cast<int64_t>(g_control_ids.size())) return -1;
  return g_control_ids[static_cast<size_t>(slot)];
}

// Controls that still exist keep their old id property, and those ids may soon name other widgets;
// hence the closing functions call this only when a single record is left.
void clear_control_ids() {
  g_control_ids.clear();
  g_control_ids.shrink_to_fit();
  g_control_ids.reserve(10);
}

int32_t control_id_of(const QWidget* window) {
  return window ? window->property(kControlIdProperty).toInt() : 0;
}

QWidget* create_widget_window(const std::string& cls, const std::string& text, uint32_t style, int32_t x,
                              int32_t y, int32_t width, int32_t height, int32_t dialog_window, int32_t widget) {
  QWidget* parent = window_widget(dialog_window);
  QWidget* w = create_toolkit_control(cls, style, parent);
  if (!w) return nullptr;
  // The id is allocated only once the control exists, so an unknown class uses up no slot.
  w->setProperty(kControlIdProperty, alloc_control_id(widget));
  set_control_text(w, from_cp1252(text));
  w->setGeometry(x, y, width, height);
  if (style & 0x10000000u) w->show();
  if (style & 0x08000000u) w->setEnabled(false);
  return w;
}

void destroy_widget_window(QWidget* window) {
  if (!window) return;
  // The slot number is read from the widget's own property, so it has to be freed before the
  // delete. A slot beyond the table, as after clear_control_ids, is skipped.
  const int64_t slot = int64_t{control_id_of(window)} - kControlIdBase;
  if (slot >= 0 && slot < static_cast<int64_t>(g_control_ids.size())) g_control_ids[static_cast<size_t>(slot)] = -1;
  forget_control(window);
  delete window;
}

// --- Dialogs ---

DialogRecord* rtdlg_record(int32_t dialog) {
  // The pointer holds only until the table next grows or shrinks; keep the index across calls that
  // create or close dialogs.
  return valid(dialog) && !dialog_table.records[static_cast<size_t>(dialog)].free
             ? &dialog_table.records[static_cast<size_t>(dialog)]
             : nullptr;
}

int32_t rtdlg_create(const std::string* title, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!toolkit_fonts.ready) return kRtdlgNoFonts;
  // Events carry no dialog index, so leftovers from an earlier dialog could be taken for this
  // one's widgets.
  rtdlg_drain_events();
  // Codes below -6 have no rule of their own and are treated as the cursor position.
  if (x < -6) x = -2;
  if (y < -6) y = -2;
  // Sizes arrive in quarters of the width base and eighths of the character height: with a
  // character of 7 x 16, 200 x 120 units become 400 x 240 pixels.
  const int32_t client_width = width * (toolkit_fonts.char_width + 1) / 4;
  const int32_t client_height = height * toolkit_fonts.char_height / 8;
  const int32_t W = client_width + 2 * dialog_frame_width();
  // The outer size serves only to place the dialog; the window is created with the client size.
  const int32_t H = client_height + 2 * dialog_frame_width() + (title ? caption_height() : 0);
  place_dialog(x, y, W, H);
  const uint32_t style = title ? 0x80C80080u : 0x80400080u;
  const int32_t window = create_dialog_window(1, x, y, client_width, client_height, 251, style, nullptr, 0);
  if (window < 0) return -1;
  QWidget* w = window_widget(window);
  if (!title) w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  w->setFixedSize(std::max(client_width, 4), std::max(client_height, 4));
  w->move(x, y);
  if (title) set_window_text(window, *title);
  set_window_timer_proc(window, toolkit_timer_tick);
  // A record is taken only after the window exists, so a failed creation leaves the table
  // unchanged.
  const int32_t dialog = take_record();
  reset_record(dialog_table.records[static_cast<size_t>(dialog)], window);
  return dialog;
}

int32_t rtdlg_create_id(int32_t title_id, int32_t x, int32_t y, int32_t width, int32_t height) {
  char text[257];
  load_text_id(title_id, text, sizeof text);
  // A missing text gives an empty title, not a null one, so the dialog still gets its caption bar.
  const std::string title = text;
  return rtdlg_create(&title, x, y, width, height);
}

int32_t rtdlg_attach(int32_t window, DialogCallback callback) {
  // Entry 1 is the frame window, which cannot act as a host.
  if (window == 1) return -1;
  if (!toolkit_fonts.ready) return kRtdlgNoFonts;
  const int32_t dialog = take_record();
  DialogRecord& r = dialog_table.records[static_cast<size_t>(dialog)];
  reset_record(r, window);
  r.callback = callback;
  r.attached = 1;
  return dialog;
}

void rtdlg_set_units(int32_t dialog, int32_t width_base, int32_t height_base) {
  if (DialogRecord* r = rtdlg_record(dialog)) {
    r->width_base = width_base;
    r->height_base = height_base;
  }
}

void rtdlg_set_font(int32_t dialog, const QFont* font) {
  // Null goes back to the toolkit's dialog font.
  if (DialogRecord* r = rtdlg_record(dialog)) r->font = font ? *font : toolkit_fonts.dialog;
}

void rtdlg_select_font(int32_t dialog, int32_t which) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return;
  if (which == 1) r->font = toolkit_fonts.dialog;
  else if (which == 2) r->font = toolkit_fonts.fixed;
}

void rtdlg_show(int32_t dialog, int32_t flag) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r || r->attached) return;
  if (flag == 1) {
    // With an interrupt pending the dialog is neither shown nor made active. A loop on
    // rtdlg_wait_event then gets kRtdlgCancel at once, for as long as the interrupt lasts.
    if (get_command_interrupt()) {
      r->previous = -1;
      return;
    }
    if (!r->callback) {
      // The view area is saved before the dialog appears, since hiding or closing it restores from
      // these values.
      save_view_area(r->window, r->saved_x, r->saved_y, r->saved_width, r->saved_height);
      disable_frame_input();
      const int32_t previous = dialog_table.active;
      if (previous >= 0 && valid(previous)) disable_window(dialog_table.records[previous].window);
      r->previous = previous;
      dialog_table.active = dialog;
      // The frame's windows follow the frame when it is disabled: this
      // dialog takes its input back.
      enable_window(r->window);
    }
    show_window_entry(r->window);
    if (QWidget* w = window_widget(r->window)) w->activateWindow();
    return;
  }
  // This moves the active index off the dialog, so a later rtdlg_close does not give the input
  // back a second time.
  if (!r->callback) give_back(*r);
  hide_window_entry(r->window);
  if (!r->callback) restore_view_area(r->saved_x, r->saved_y, r->saved_width, r->saved_height);
}

// The dialog index does not filter anything: the oldest event in the ring is returned whichever
// dialog's widget posted it.
int32_t rtdlg_wait_event(int32_t dialog, int32_t& value, int32_t& extra, int32_t& y) {
  (void)dialog;
  value = extra = y = 0;
  if (get_command_interrupt()) return kRtdlgCancel;
  QWidget* window = nullptr;
  int32_t kind = 0, x0 = 0, y0 = 0;
  // One Qt batch may post several events: while some wait in the ring the
  // pump must not block waiting for the next window-system event.
  if (rtdlg_no_events()) pump_main_message_plain(window, kind, x0, y0);
  else QCoreApplication::processEvents();
  // The pump may have handled messages that posted nothing; 0 lets the caller's loop go round
  // again.
  if (rtdlg_no_events()) return 0;
  DialogEvent e;
  rtdlg_take_event(e);
  value = e.value;
  extra = e.extra;
  y = e.y;
  return e.widget;
}

int32_t rtdlg_wait_event(int32_t dialog, int32_t& value, int32_t& extra) {
  int32_t y = 0;
  return rtdlg_wait_event(dialog, value, extra, y);
}

void rtdlg_close(int32_t dialog) {
  if (dialog_table.records.empty()) return;
  DialogRecord* r = rtdlg_record(dialog);
  if (!r) return;
  if (r->attached) return rtdlg_close_attached(dialog);
  // Widgets go before their window, because deleting the window would delete its child widgets
  // without freeing their control-id slots.
  destroy_widgets(*r);
  if (r->callback) ctrace_printf("_DialogBox[idxDlg].callback_f != NULL\n");
  else if (dialog_table.active == dialog) give_back(*r);
  destroy_window_entry(r->window);
  // A dialog closed out of order: the dialogs shown after it go back to the
  // one it went back to, never to its record (which the next dialog reuses).
  for (DialogRecord& other : dialog_table.records)
    if (!other.free && other.previous == dialog) other.previous = r->previous;
  // Drained after the widgets and the window are gone, so that nothing posted while they were
  // destroyed stays behind.
  rtdlg_drain_events();
  // Free records at the end are always trimmed, so a size of 1 means that this dialog is the only
  // one left.
  if (dialog_table.records.size() == 1) clear_control_ids();
  if (!r->callback) restore_view_area(r->saved_x, r->saved_y, r->saved_width, r->saved_height);
  // Kept after the last use of r, which points into the table this call shrinks or resets.
  release_record(dialog);
  if (dialog_table.restore_cursor) {
    // The flag is cleared before the move, so one request from the y code -3 restores the pointer
    // once.
    dialog_table.restore_cursor = 0;
    set_cursor_screen_pos(dialog_table.cursor_x, dialog_table.cursor_y);
  }
}

void rtdlg_close_attached(int32_t dialog) {
  DialogRecord* r = rtdlg_record(dialog);
  if (!r || !r->attached) return;
  // Graphic windows and boxes are taken down here because the host window outlives its record.
  for (GwindowRecord& g : r->gwindows) destroy_window_entry(g.window_index);
  for (BoxRecord& b : r->boxes)
    if (b.window) destroy_widget_window(b.window);
  // The host's other widgets go with the host window.
  rtdlg_drain_events();
  if (dialog_table.records.size() == 1) clear_control_ids();
  release_record(dialog);
}

int32_t rtdlg_active() { return dialog_table.active; }

int32_t rtdlg_window(int32_t dialog) {
  DialogRecord* r = rtdlg_record(dialog);
  return r ? r->identity : kRtdlgBadDialog;
}

int32_t rtdlg_find_by_window(int32_t window) {
  const auto& records = dialog_table.records;
  // Free records have identity -1, so without the check a search for window -1 could return one of
  // them.
  for (size_t i = 0; i < records.size(); ++i)
    if (!records[i].free && records[i].identity == window) return static_cast<int32_t>(i);
  return -1;
}

void rtdlg_font_metrics(int32_t& width, int32_t& height) {
  width = toolkit_fonts.char_width;
  height = toolkit_fonts.char_height;
}

// --- Event ring ---

int32_t rtdlg_post_event(int32_t widget, int32_t value, int32_t extra, int32_t y) {
  const size_t n = g_ring.size();
  // With four slots, read = 1 and write = 0, the next write position would equal read. The events
  // in slots 1, 2 and 3 then move to 0, 1 and 2 of eight slots, and the new one goes to slot 3.
  if ((g_write + 1) % n == g_read) {
    // Full: the pending events move to the front of a ring twice the size.
    std::vector<DialogEvent> grown(n * 2);
    size_t k = 0;
    for (size_t i = g_read; i != g_write; i = (i + 1) % n) grown[k++] = g_ring[i];
    g_ring.swap(grown);
    g_read = 0;
    g_write = k;
  }
  g_ring[g_write] = DialogEvent{widget, value, extra, y};
  g_write = (g_write + 1) % g_ring.size();
  // Returns the new write position, which is not the number of waiting events.
  return static_cast<int32_t>(g_write);
}

void rtdlg_take_event(DialogEvent& event) {
  // Check rtdlg_no_events first: on an empty ring this still copies the slot at the read position,
  // which may hold an old event after rtdlg_reset_events.
  event = g_ring[g_read];
  g_ring[g_read] = DialogEvent{};
  if (g_read != g_write) g_read = (g_read + 1) % g_ring.size();
}

bool rtdlg_no_events() { return g_read == g_write; }

// Only the positions are reset; the slots keep their contents and a grown ring keeps its size.
// rtdlg_drain_events clears the slots it passes as well.
void rtdlg_reset_events() { g_read = g_write = 0; }

void rtdlg_drain_events() {
  DialogEvent e;
  while (!rtdlg_no_events()) rtdlg_take_event(e);
}
