/*
 * Picks the customer edition from the ini and keeps one toolbar of command buttons docked at the
 * frame's left edge. set_edition_from_ini() has to run before the toolbar is built, because
 * side_toolbar_contents() turns the edition and the permissions into the button list.
 * build_side_toolbar() makes the host window and the toolbox from that list, and the show, resize
 * and remove functions work on the handles kept in g_side. A changed edition or permission reaches
 * the buttons only through a removal and a new build, as refresh_side_toolbar() does for a shown
 * toolbar.
 */
#include "app/side_toolbar.h"

#include <strings.h>

#include "app/frame_bars.h"
#include "app/frame_windows.h"
#include "app/status_bar.h"
#include "app/toolbar_commands.h"
#include "app/toolboxes.h"
#include "app/window_table.h"
#include "documents/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

int32_t side_toolbar_mode = 0;

namespace {
// The position plus 1 is the edition number, so the order is fixed: index 1, GPS, is edition 2.
constexpr const char* kEditionNames[] = {"PELTAN", "GPS", "MURDAX", "MURDAX_FILL", "MURDAX_COORDS", "TOSVELA"};

std::string g_edition_ini;

// The default values mean that nothing is built; remove_side_toolbar() assigns a fresh object to
// come back to them.
struct SideToolbar {
  int32_t host = -1;
  int32_t set = -1;
  uint8_t built = 0, shown = 0;
} g_side;

int32_t host_height() {
  int32_t width = 0, height = 0;
  get_frame_client_size(width, height);
  if (status_bar_shown()) height -= status_bar_height();
  // A frame lower than the status bar would give a negative height: 20 less 24 is -4, and 4 is
  // returned.
  return std::max(height, 4);
}
}  // namespace

int32_t edition_of_name(const std::string& name) {
  for (int32_t i = 0; i < 6; ++i)
    if (strcasecmp(name.c_str(), kEditionNames[i]) == 0) return i + 1;
  return 0;
}

void set_edition_from_ini() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  char value[32] = {};
  ini_get_string("custom", "", value, sizeof value);
  const int32_t edition = edition_of_name(value);
  if (edition == 0) return;
  side_toolbar_mode = edition;
  std::string folder = get_program_dir();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // The file name takes the value as spelled in the ini, not as in the table: "gps" selects
  // edition 2 and gives "gps.ini".
  g_edition_ini = folder + value + ".ini";
}

const std::string& edition_ini_path() { return g_edition_ini; }
int32_t customer_edition() { return side_toolbar_mode; }

// A button's position in the result is also its index in the toolbox. Edition 1 ignores prefs and
// touchup; without file_save it gets 15 buttons, any other edition 20, or 21 with prefs.
std::vector<SideButton> side_toolbar_contents(int32_t edition, bool file_save, bool prefs, bool touchup) {
  const bool first = edition == 1;
  std::vector<SideButton> b;
  b.push_back({"OPEN DXF", {"RECOVER", "PASTE FROM CLIPBD"}});
  if (file_save)
    b.push_back({"SAVE BMP", {"SAVE PDF", "EMAIL PDF", "SAVE COPY", "SAVE EDITS", "COPY TO CLIPBD", "PASTE FROM CLIPBD"}});
  b.push_back({"FORWARD DXF", {}});
  b.push_back({"BACK DXF", {}});
  if (!first) b.push_back({"PRINT", {"EMAIL PDF"}});
  b.push_back({"FIT TO SCREEN", {"ZOOM LIMITS", "ZOOM 1 TO 1", "INVERT", "REDRAW"}});
  for (const char* word : {"ZOOM IN", "ZOOM IN FACTOR", "ZOOM OUT FACTOR", "REVERT LAST VIEW", "PAN"}) b.push_back({word, {}});
  if (first) {
    b.push_back({"PRINT", {"EMAIL PDF"}});
    b.push_back({"ROTATE 90", {}});
    for (const char* word : {"ROTATE 180", "ROTATE 270", "INQ PTP"}) b.push_back({word, {}});
  } else {
    b.push_back({"ROTATE 90", {"ROTATE 180", "ROTATE 270"}});
    b.push_back({"VIEW", {"NAMED VIEW", "TRACKBALL", "ARROW KEY"}});
    b.push_back({"SKETCH", {"LINE", "ARR", "BOX", "BLOT OUT", "BLANK OUT", "BMOVE", "DELMARK", "MARKSET"}});
    b.push_back({"TEXT", {"TEXTMED", "TEXTMOV", "DELMARK", "MARKSET"}});
    b.push_back({"DIMTOOL", {"DIMHORZ", "DIMVERT", "DISTOOL", "ARETOOL", "AREAPOL", "MEASSTY", "MEASSET"}});
    b.push_back({"QASYMN", {"RENUM", "BMOVE", "QAMOV", "QA_ATTEDIT", "QAEXP", "QASET"}});
    if (prefs) b.push_back({"PREFERENCES", {"UNPACK REFSYM", "LAYERS", "DISPLAY SCALE"}});
    if (touchup)
      b.push_back({"INQUIRE", {"INQ POINT", "INQ ATTRIBS", "INQ PTP", "FIND TEXT", "SYMBOL EDIT", "SYMBOL MOVE",
                               "SYMBOL COPY", "SYMBOL DEL", "COPY PROPS"}});
    else
      b.push_back({"INQUIRE", {"INQ POINT", "INQ ATTRIBS", "INQ PTP", "FIND TEXT"}});
    b.push_back({"HELP", {}});
    b.push_back({"ABOUT", {}});
  }
  b.push_back({"EXIT", {}});
  return b;
}

void build_side_toolbar() {
  if (g_side.built) return;
  g_side.host = create_toolbox_window(1, 0, 0, kSideToolbarWidth, host_height(), 0, kWsChild | kWsBorder, nullptr, 0);
  // built stays 0 here, so a later call tries again.
  if (g_side.host < 0) return;
  move_window_entry(g_side.host, 0, 0, kSideToolbarWidth, host_height());
  g_side.set = create_toolbox("Side Toolbar", 0, 0, 2);
  const std::vector<SideButton> contents = side_toolbar_contents(side_toolbar_mode, toolbar_permissions.file_save != 0,
                                                                 toolbar_permissions.prefs != 0,
                                                                 toolbar_permissions.touchup != 0);
  std::vector<ToolboxButtonPlace> list;
  for (size_t i = 0; i < contents.size(); ++i)
    list.push_back({contents[i].word, find_toolbar_command(contents[i].word), 0, static_cast<int32_t>(i)});
  toolbox_add_buttons(g_side.set, list, 0, 0);
  // The lists are attached by the index each button was given above, so both loops must walk
  // contents in the same order.
  for (size_t i = 0; i < contents.size(); ++i) {
    const auto& entries = contents[i].entries;
    if (entries.empty()) continue;
    const int32_t n = static_cast<int32_t>(entries.size());
    toolbox_add_dropdown(g_side.set, static_cast<int32_t>(i), entries, n, 1);
  }
  dock_toolbox(g_side.host, g_side.set, 0, -1, 2);
  g_side.built = 1;
}

void show_side_toolbar() {
  if (g_side.shown) return;
  build_side_toolbar();
  if (!g_side.built) return;
  show_window_entry(g_side.host);
  show_toolbox(g_side.set, 1);
  g_side.shown = 1;
}

void remove_side_toolbar() {
  if (!g_side.built) return;
  clear_toolbox(g_side.set);
  destroy_window_entry(g_side.host);
  // Clearing built and shown lets the next build start afresh with new handles.
  g_side = SideToolbar{};
}

void resize_side_toolbar() {
  if (!g_side.built) return;
  move_window_entry(g_side.host, 0, 0, kSideToolbarWidth, host_height());
}

void refresh_side_toolbar() {
  // Done first, because host_height() subtracts the status bar's height.
  layout_status_bar();
  if (g_side.shown) remove_side_toolbar();
  build_side_toolbar();
  show_side_toolbar();
}

int32_t side_toolbar_built() { return g_side.built; }
int32_t side_toolbar_shown() { return g_side.shown; }
int32_t side_toolbar_set() { return g_side.set; }
int32_t side_toolbar_host() { return g_side.host; }
