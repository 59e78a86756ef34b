/*
 * Prepares the loaded main menu once and then keeps its items in step with what is open.
 * build_menus removes and completes items and ends in update_menu_states, which can be called
 * again after each change. Items are found by the number stored as their action's data, and a
 * number with no item is skipped, so the lists here may name items that were deleted. The
 * recent-file functions share g_recent_count and g_recent_separator and mirror the user ini into
 * the File menu. The ini calls work on a currently selected file and section, so both are selected
 * before reading or writing.
 */
#include "app/menu_states.h"
#include "display/upcalls.h"
#include "markup/upcalls.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <strings.h>

#include "app/frame_bars.h"
#include "app/frame_menu.h"
#include "app/frame_windows.h"
#include "app/help_dde.h"
#include "app/side_toolbar.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "documents/frame_queries.h"
#include "documents/frame_services.h"
#include "documents/menu_commands.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "markup/menu_state_queries.h"
#include "platform/qt_text.h"
#include "resources/toolbar_bitmaps.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"
#include "views/named_views.h"

namespace {
// The position in this table is the index callers pass, and it also indexes g_waiting_checks, so
// reordering it would move check marks to other items. Index 3, for example, is item 162.
constexpr int32_t kCheckIds[8] = {161, 163, 164, 162, 183, 165, 166, 176};
// The slots use ids 113 to 122. An eleventh would collide with 123, which is an item of its own.
constexpr int32_t kFirstRecent = 113, kRecentSlots = 10;
// The edition menu's own action carries 500 and its entries 501, 502 and so on.
constexpr int32_t kEditionMenu = 500;

bool g_first_call = true;
int32_t g_menu_failed = 0;
int32_t g_recent_count = 0;
// A QPointer turns null when Qt deletes the action, so the null tests below stay valid after the
// separator or its menu is gone.
QPointer<QAction> g_recent_separator;
QPointer<QMenu> g_custom_menu;
int32_t g_custom_count = 0;
bool g_menu_shown = false;
// A hidden run's menu bar waits until the frame is first shown: nobody sees
// it, and nothing in the run reads it. The check marks given meanwhile are
// kept for it (-1: none given).
bool g_menu_waits = false;
int32_t g_waiting_checks[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
int32_t g_waiting_quality = -1;

// Searches depth first. Separators and submenu titles are not matched themselves, so the number
// 500 on the edition menu's title is not found this way.
QAction* find_in(QMenu* menu, int32_t id) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator() && !a->menu() && a->data().toInt() == id) return a;
    if (QAction* found = find_in(a->menu(), id)) return found;
  }
  return nullptr;
}

void enable(int32_t id, bool on) {
  if (QAction* a = menu_item(id)) a->setEnabled(on);
}
void grey(int32_t id) { enable(id, false); }
void enable_all(std::initializer_list<int32_t> ids, bool on) {
  for (int32_t id : ids) enable(id, on);
}

// The submenu of a menu whose title reads `title` (without its "&").
QMenu* submenu(QMenu* menu, const char* title) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->menu() && a->text().remove('&') == QLatin1String(title)) return a->menu();
  }
  return nullptr;
}

// Returns the top-level popup even when the item sits deeper, in one of its submenus.
QMenu* popup_holding(int32_t id) {
  QMenuBar* bar = main_menu();
  if (!bar) return nullptr;
  for (QAction* a : bar->actions()) {
    if (a->menu() && find_in(a->menu(), id)) return a->menu();
  }
  return nullptr;
}

// The File menu's position of the item after "Close All" (112).
int32_t recent_separator_position(QMenu* file) {
  // Without an item 112 the result is the item count, which is no valid index, so callers compare
  // it with the size before using it.
  const QList<QAction*> items = file->actions();
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i]->data().toInt() == 112 && !items[i]->isSeparator()) return static_cast<int32_t>(i) + 1;
  return static_cast<int32_t>(items.size());
}

// Deleting a QAction also takes it out of its menu, and deleting null does nothing, so a missing
// id is fine.
void delete_item(int32_t id) { delete menu_item(id); }

void redraw_menu_bar() {
  if (QMenuBar* bar = main_menu()) bar->update();
}

QString menu_label(const std::string& label) { return from_cp1252(label); }

void build_custom_menu() {
  if (side_toolbar_mode < 1 || side_toolbar_mode > 6) return;
  if (!main_menu()) show_main_menu(1);
  QMenuBar* bar = main_menu();
  // An edition menu that already exists is kept, so a repeated build_menus does not add a second
  // one.
  if (!bar || g_custom_menu) return;
  ini_set_file(edition_ini_path().c_str());
  ini_set_section("menu");
  // A missing count gives 3 entries and a negative one gives none. Key "0" holds the title, keys
  // "1" up to the count the entries.
  g_custom_count = std::max(ini_get_int("count", 3), 0);
  char title[129] = {};
  ini_get_string("0", "custom", title, sizeof title);
  auto* menu = new QMenu(menu_label(title), bar);
  for (int32_t i = 1; i <= g_custom_count; ++i) {
    char text[129] = {};
    ini_get_string(std::to_string(i).c_str(), "menu", text, sizeof text);
    QAction* a = menu->addAction(menu_label(text));
    a->setData(kEditionMenu + i);
  }
  menu->menuAction()->setData(kEditionMenu);
  const QList<QAction*> tops = bar->actions();
  // With five top menus the new one goes in front of index 3, leaving the last two behind it. With
  // fewer than two, the null position makes insertMenu append.
  QAction* before = tops.size() >= 2 ? tops[tops.size() - 2] : nullptr;
  bar->insertMenu(before, menu);
  g_custom_menu = menu;
  redraw_menu_bar();
}

// The rotation items show their turn as the item's picture, at the size of
// a check mark.
void set_rotate_menu_bitmaps() {
  const int32_t size = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
  // Each pair is a menu item id and the number of the toolbar bitmap shown on it. A pair lacking
  // either is skipped.
  const int32_t pictures[3][2] = {{147, 352}, {148, 351}, {149, 350}};
  for (const auto& p : pictures) {
    QAction* a = menu_item(p[0]);
    const QImage image = toolbar_bitmap(p[1]);
    if (!a || image.isNull()) continue;
    a->setIcon(QIcon(QPixmap::fromImage(image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
  }
}

// The check-table items are checkable; the quality items 156-159 one
// exclusive group.
void make_checkable() {
  // Qt ignores setChecked on an action that is not checkable.
  for (int32_t id : kCheckIds)
    if (QAction* a = menu_item(id)) a->setCheckable(true);
  QAction* first = menu_item(156);
  if (!first) return;
  // The group shares the item's parent, so it is destroyed with that parent. Being exclusive, it
  // clears the old quality mark when another is set.
  auto* group = new QActionGroup(first->parent());
  group->setExclusive(true);
  for (int32_t id = 156; id <= 159; ++id) {
    if (QAction* a = menu_item(id)) {
      a->setCheckable(true);
      group->addAction(a);
    }
  }
}

void first_call_states() {
  // A nonzero result means refused. update_menu_states skips item 109 and the save items while
  // their check still refuses, so greying done here is not undone there.
  if (check_print_permission(0)) grey(109);
  if (check_file_open_permission(0)) grey(100);
  if (is_prefs_locked()) grey(132);
  if (frame_placement.noquit) grey(123);
  check_menu_item(7, wipeout_frames_shown() ? 1 : 0);
  if (side_toolbar_mode == 3) grey(503);
  if (side_toolbar_mode == 4) grey(502);
  if (side_toolbar_mode == 3 || side_toolbar_mode == 4) show_grey_level_buttons();
  if (is_save_locked(0)) enable_all({101, 102, 110, 103, 130, 104, 105}, false);
  if (is_touchup_locked()) {
    QMenu* edit = popup_holding(124);
    if (!edit) {
      ctrace_printf("hsubm1==NULL :\n");
    } else if (QMenu* touchup = submenu(edit, "Text Touch up")) {
      touchup->menuAction()->setEnabled(false);
    } else {
      // Only a missing submenu counts as a failure. A missing popup is merely traced, and the flag
      // is not reset afterwards.
      g_menu_failed = 1;
    }
  }
  grey(152);
  setup_user_help_menu();
  g_first_call = false;
}
}  // namespace

// Walks the whole menu on each call and keeps nothing, so a returned pointer holds only until that
// item is deleted.
QAction* menu_item(int32_t id) {
  QMenuBar* bar = main_menu();
  if (!bar) return nullptr;
  for (QAction* a : bar->actions()) {
    if (QAction* found = find_in(a->menu(), id)) return found;
  }
  return nullptr;
}

// The File menu is recognised by holding item 100, not by its title.
QMenu* file_menu() { return popup_holding(100); }

int32_t menu_update_failed() { return g_menu_failed; }

void build_menus() {
  QMenuBar* bar = main_menu();
  if (!bar) return;
  g_menu_shown = !bar->isHidden();
  for (int32_t id : {153, 154, 220, 221}) delete_item(id);
  if (save_pdf_setting() == 0) delete_item(102);
  QMenu* file = file_menu();
  if (file) {
    const int32_t position = recent_separator_position(file);
    const QList<QAction*> items = file->actions();
    // The action after item 112 is taken as the list's separator only if it really is one.
    // Otherwise build_recent_files_menu inserts one when it needs it.
    g_recent_separator = position < items.size() && items[position]->isSeparator() ? items[position] : nullptr;
    // The resource's recent items stand there until the list fills them.
    g_recent_count = 0;
    for (int32_t id = kFirstRecent; id < kFirstRecent + kRecentSlots; ++id)
      if (menu_item(id)) ++g_recent_count;
    const int32_t shown = build_recent_files_menu(recent_files_mru());
    // Filling reuses the existing items, so the surplus must go: with 3 files shown, 116 to 122
    // are deleted. The count is then set outright, because filling only ever raises it.
    for (int32_t i = shown; i < kRecentSlots; ++i) delete_item(kFirstRecent + i);
    g_recent_count = shown;
    if (shown == 0) delete g_recent_separator.data();
  }
  // Items removed from a menu leave no two separators in a row.
  for (QMenu* menu : main_menu()->findChildren<QMenu*>()) {
    bool after_separator = false;
    // actions() returns a copy of the list, so deleting inside the loop is possible. The flag
    // stays set after a deletion, which reduces a run of three separators to one.
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() && after_separator) delete a;
      else after_separator = a->isSeparator();
    }
  }
  make_checkable();
  // Must come before update_menu_states, whose first pass may grey items 502 or 503.
  build_custom_menu();
  set_rotate_menu_bitmaps();
  g_first_call = true;
  update_menu_states();
}

void update_menu_states() {
  if (!main_menu()) return;
  if (g_first_call) first_call_states();
  // Receives the number of open documents by reference.
  int32_t n = 0;
  IHIST_COUNT(n);
  if (check_paper_space_msg(0)) {
    enable_all({151, 164, 152}, false);
  } else {
    enable_all({151, 164}, true);
    enable(152, NUM_NAMED_VIEWS() >= 1);
  }
  // While saving or printing is refused, the branches below leave those items untouched instead of
  // greying them again.
  const bool save_allowed = !is_save_locked(0);
  const bool print_allowed = !check_print_permission(0);
  if (n < 1) {
    enable_all({111, 112, 167}, false);
    for (int32_t id = 170; id <= 183; ++id) grey(id);
    grey(186);
    for (int32_t id = 195; id <= 201; ++id) grey(id);
    if (save_allowed) enable_all({101, 103, 102, 110, 130, 104, 105}, false);
    if (print_allowed) grey(109);
  } else {
    enable_all({111, 112, 167, 180, 174, 175, 176, 170, 171, 185}, true);
    const bool markup = IHAS_MARKUP_ENTS() != 0;
    enable_all({178, 179, 186, 177, 181, 182, 200}, markup);
    enable(195, true);
    enable_all({199, 198, 196, 197, 201}, INQ_HAS_QA_SYMS() != 0);
    enable_all({172, 173, 183, 184}, true);
    const bool bitmaps = INQ_HAS_BITMAPS() != 0;
    // The same four bitmap commands' ids start at 503 in mode 3 and at 502 in mode 4.
    if (side_toolbar_mode == 3) enable_all({503, 504, 505, 506}, bitmaps);
    if (side_toolbar_mode == 4) enable_all({502, 503, 504, 505}, bitmaps);
    const bool shaded = inq_cur_hist_shaded() != 0;
    const bool shaded_print = shaded_print_allowed() != 0;
    if (save_allowed) {
      // A shaded view without permission for shaded printing blocks these four and item 109, while
      // 130, 104 and 105 stay enabled. An unshaded view blocks none of them.
      enable_all({101, 103, 102, 110}, !(shaded && !shaded_print));
      enable_all({130, 104, 105}, true);
    }
    if (print_allowed) enable(109, shaded_print || !shaded);
  }
  int32_t state = -1;
  SET_MARKLAY_BUTTON_STATE(state);
  enable_all({107, 106}, n > 1 || INQ_HAS_BASE_BITMAP());
}

void enable_page_menu_items() { enable_all({133, 134, 135, 136, 137}, true); }
void disable_page_menu_items() { enable_all({133, 134, 135, 136, 137}, false); }

int32_t menu_check_id(int32_t index) { return index >= 0 && index < 8 ? kCheckIds[index] : 0; }

void check_menu_item(int32_t index, int32_t on) {
  // Stored as 0 or 1 because -1 means no mark was given. A later call for the same index replaces
  // the earlier one.
  if (g_menu_waits && index >= 0 && index < 8) g_waiting_checks[index] = on != 0 ? 1 : 0;
  if (QAction* a = menu_item(menu_check_id(index))) {
    a->setCheckable(true);
    a->setChecked(on != 0);
  }
}
void check_menu_item_f(int32_t& index, int32_t& on) { check_menu_item(index, on); }

void check_rotation_menu_item(int32_t index) {
  if (index < 0 || index > 3) return;
  if (g_menu_waits) g_waiting_quality = index;
  // Only the new mark is set; the exclusive group from make_checkable clears the previous one.
  // Index 2 marks item 158.
  if (QAction* a = menu_item(156 + index)) a->setChecked(true);
}

void check_custom_menu_item(int32_t first, int32_t last, int32_t check) {
  if (!g_custom_menu || g_custom_count == 0) return;
  auto item = [](int32_t id) -> QAction* {
    for (QAction* a : g_custom_menu->actions())
      if (a->data().toInt() == id) return a;
    return nullptr;
  };
  // The two forms number items differently. (0, 0, 1) checks item 501, whereas (501, 502, 502)
  // takes full ids, checks 502 and unchecks 501. A range of one full id cannot be given, since 501
  // twice would look for 1002.
  if (first == last) {
    if (QAction* a = item(first + 501)) {
      a->setCheckable(true);
      a->setChecked(check != 0);
    }
    return;
  }
  for (int32_t id = first; id <= last; ++id) {
    if (QAction* a = item(id)) {
      a->setCheckable(true);
      a->setChecked(id == check);
    }
  }
}

int32_t custom_menu_count() { return g_custom_menu ? g_custom_count : 0; }

int32_t recent_files_mru() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  // The main ini's value, or 5, serves as the default for the user's own. With 8 in the main ini
  // and none in the user's the result is 8; a user value of 12 is cut to 10.
  const int32_t program = ini_get_int("MRU", 5);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  return std::clamp(ini_get_int("MRU", program), 0, kRecentSlots);
}

int32_t recent_items_in_menu() { return g_recent_count; }

// n is the number of entries to keep, not to remove: 2 deletes items 115 to 122.
void remove_recent_files_from_menu(int32_t n) {
  n = std::clamp(n, 0, kRecentSlots);
  for (int32_t i = n; i < kRecentSlots; ++i) delete_item(kFirstRecent + i);
  g_recent_count = std::min(g_recent_count, n);
  if (n == 0 && g_recent_separator) delete g_recent_separator.data();
}

std::string format_recent_file_label(int32_t index, const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);  // N
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);  // D
  const size_t dot = name.find_last_of('.');
  const std::string title = dot == std::string::npos ? name : name.substr(0, dot);     // T
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);  // E
  // The number of leading characters kept at the least: 8 for a path starting with "//", otherwise
  // 3.
  const size_t k = path.rfind("//", 0) == 0 ? 8 : 3;
  char label[600];
  if (name.size() + folder.size() <= 35) {
    snprintf(label, sizeof label, "&%d %s", index, path.c_str());
  } else if (name.size() < 40) {
    // A name of 12 characters leaves 33 - 12 = 21 for the start of the path; one of 35 gives -2,
    // so k applies. The subtraction is signed because an unsigned one would wrap to a huge length.
    const size_t keep = std::max<ptrdiff_t>(static_cast<ptrdiff_t>(k), 33 - static_cast<ptrdiff_t>(name.size()));
    snprintf(label, sizeof label, "&%d %s.../%s", index, path.substr(0, keep).c_str(), name.c_str());
  } else {
    // With a four-character extension such as ".dwg", 40 characters of the title stay. The two
    // dots here and the extension's own dot read as "...dwg".
    const std::string head = path.substr(0, k) + ".../" + title.substr(0, ext.size() + 36) + "..";
    snprintf(label, sizeof label, "&%d %s%s", index, head.c_str(), ext.c_str());
  }
  return label;
}

// Sets the texts of the first n entries, creating items where they are missing, and returns how
// many it filled. It removes nothing, so a shorter list needs remove_recent_files_from_menu or
// build_menus.
int32_t build_recent_files_menu(int32_t n) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  QMenu* file = file_menu();
  int32_t shown = 0;
  for (int32_t i = 0; i < n && i < kRecentSlots; ++i) {
    char path[261] = {};
    ini_get_string(std::to_string(i).c_str(), "", path, sizeof path);
    // The list has no gaps, so the first empty key ends it.
    if (path[0] == '\0') break;
    if (!file) break;
    const int32_t id = kFirstRecent + i;
    QAction* item = menu_item(id);
    if (!item) {
      if (!g_recent_separator) {
        const int32_t position = recent_separator_position(file);
        const QList<QAction*> items = file->actions();
        g_recent_separator = file->insertSeparator(position < items.size() ? items[position] : nullptr);
      }
      // Fetched again because a separator may just have been inserted. With the separator at index
      // 7, entry 2 belongs at 7 + 1 + 2 = 10; a position past the end appends.
      const QList<QAction*> items = file->actions();
      const qsizetype at = items.indexOf(g_recent_separator.data()) + 1 + i;
      item = new QAction(file);
      item->setData(id);
      file->insertAction(at < items.size() ? items[at] : nullptr, item);
      g_recent_count = std::max(g_recent_count, i + 1);
    }
    // An "&" of the path is shown, not taken as the item's mnemonic.
    QString label = from_cp1252(format_recent_file_label(i, path));
    // The first three characters are "&", one digit and a space, which holds because the index
    // stays below 10. They keep their mnemonic, while "R&D" in the rest becomes "R&&D".
    label = label.left(3) + label.mid(3).replace("&", "&&");
    item->setText(label);
    item->setEnabled(true);
    ++shown;
  }
  return shown;
}

void add_recent_file(const std::string& path) {
  if (user_ini_path().empty() || path.empty()) return;  // no user settings to keep the list in
  ini_set_file(user_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  char first[261] = {};
  ini_get_string("0", "", first, sizeof first);
  // A file already on top, compared without regard to case, leaves both the ini and the menu as
  // they are.
  if (strcasecmp(first, path.c_str()) == 0) return;
  ini_write_string("0", path.c_str());
  int32_t entries = 1;
  if (first[0] != '\0') {
    std::string carried = first;  // the old value of key i - 1
    entries = kRecentSlots;
    // Moves each entry down one key until an empty key or the file's old place absorbs the shift.
    // Adding c to a, b, c writes c, a, b and stops at key 2 with 3 entries. If neither turns up,
    // the value of key "9" drops out.
    for (int32_t i = 1; i < kRecentSlots; ++i) {
      char old[261] = {};
      ini_get_string(std::to_string(i).c_str(), "", old, sizeof old);
      // The old value was read first, since this write overwrites it and the next key needs it.
      ini_write_string(std::to_string(i).c_str(), carried.c_str());
      if (old[0] == '\0' || strcasecmp(old, path.c_str()) == 0) {
        entries = i + 1;
        break;
      }
      carried = old;
    }
  }
  // The ini may keep ten files while the menu shows only as many as MRU allows.
  build_recent_files_menu(std::min(entries, recent_files_mru()));
}

void show_main_menu(int32_t on) {
  if (on) {
    // Loaded once: the start loads it before the bars are laid out.
    if (!main_menu()) load_menu_resource(1, "viewer");
    if (QMenuBar* bar = main_menu()) bar->show();
  } else if (QMenuBar* bar = main_menu()) {
    bar->hide();
  }
  // Records the request even when no bar exists; is_main_menu_shown therefore checks the bar as
  // well.
  g_menu_shown = on != 0;
  // The bars below the menu bar move with it.
  layout_frame_bars();
}

void let_menu_wait() {
  g_menu_waits = true;
  std::fill(std::begin(g_waiting_checks), std::end(g_waiting_checks), -1);
  g_waiting_quality = -1;
}

int32_t menu_waits() { return g_menu_waits ? 1 : 0; }

void load_waiting_menu() {
  if (!g_menu_waits) return;
  // Cleared first, so a second call returns at once and the marks below are not recorded again.
  g_menu_waits = false;
  show_main_menu(1);
  build_menus();
  // Replayed after build_menus, because its first pass sets the mark of index 7 itself and one
  // given while waiting has to win.
  for (int32_t index = 0; index < 8; ++index)
    if (g_waiting_checks[index] >= 0) check_menu_item(index, g_waiting_checks[index]);
  if (g_waiting_quality >= 0) check_rotation_menu_item(g_waiting_quality);
}

int32_t is_main_menu_shown() { return g_menu_shown && main_menu() && !main_menu()->isHidden() ? 1 : 0; }

void free_check_bitmaps() {
  g_menu_waits = false;
  // The pointers are only dropped, not deleted. Setting g_first_call again makes the next menu go
  // through the one-time greying.
  g_recent_separator = nullptr;
  g_custom_menu = nullptr;
  g_custom_count = 0;
  g_recent_count = 0;
  g_first_call = true;
}
