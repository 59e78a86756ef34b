// The customer editions' commands: every command from 501 up runs through
// edition_command, which hands it to the edition's action.
#include "documents/editions.h"

#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/image_saving.h"
#include "display/upcalls.h"
#include "documents/menu_commands.h"
#include "documents/upcalls.h"
#include "dwgread/upcalls.h"
#include "graphics/frame_input.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/gps_centring.h"

namespace {

struct EditionState {
  int32_t linetypes_on = 1;   // 0: every line drawn solid
  int32_t import_active = 0;  // an edition point import runs
  int32_t autocentre = 0;     // follow the GPS position
  int32_t hold = 0;           // a menu is browsed: automatic panning waits
  std::string import_path;    // the point file the Open dialog chose
};
EditionState g_edition;

// The edition menu item of the line-types switch: 502 in MURDAX and
// MURDAX_COORDS, 501 in MURDAX_FILL; 0 in the other editions.
int32_t linetypes_item(int32_t edition) {
  if (edition == kEditionMurdax || edition == kEditionMurdaxCoords) return 502;
  if (edition == kEditionMurdaxFill) return 501;
  return 0;
}

void check_item(int32_t item, int32_t on) { check_custom_menu_item(item - 501, item - 501, on); }

void toggle_linetypes(int32_t item) {
  g_edition.linetypes_on = g_edition.linetypes_on ? 0 : 1;
  check_item(item, g_edition.linetypes_on == 0 ? 1 : 0);
  REDRAW();
}

// Grey level 0..2 (the item `first` + level of the levels' first item
// `first`): kept as "last" of section "Grays" of the edition ini, marked,
// then the fill runs with it.
void choose_grey_level(int32_t first, int32_t level) {
  fill_greys().chosen = level;
  ini_set_file(edition_ini_path().c_str());
  ini_set_section("Grays");
  ini_write_int("last", level);
  check_custom_menu_item(first, first + 2, first + level);
  image_flood_fill();
}

// Command c of the MURDAX editions; `toggle`, `fill` and `greys` are their
// items of the line-types switch, the fill and the first grey level.
void murdax_command(int32_t c, int32_t toggle, int32_t fill, int32_t greys) {
  if (c == toggle) toggle_linetypes(c);
  else if (c == fill) image_flood_fill();
  else if (c >= greys && c <= greys + 2) choose_grey_level(greys, c - greys);
}

// A point file imported into the current drawing as mark-ups, with the
// mark-up line pen (text 0) or text pen (text 1).
void import_points_as_markups(int32_t text) {
  g_edition.import_active = 1;
  if (!markup_layer_exists() || XJLAY0.current_layer != markup_layer_index()) {
    int32_t layer = 0;
    ADD_MARKUP_LAYER(layer);
  }
  use_markup_layer();
  if (text) select_markup_text_pen();
  else select_markup_pen();
  int32_t weight = 1;
  set_entity_lineweight(weight);
  if (open_dialog(4) == 0 && !g_edition.import_path.empty()) {
    put_cstring(1, g_edition.import_path.c_str());
    int32_t kind = 0, status = 0;
    XYZ_IMPORT(kind, status);
    FLAG_MARKUPS_NEED_SAVE();
    REDRAW();
  }
  g_edition.import_active = 0;
}

void peltan_command(int32_t id) {
  ini_set_file(edition_ini_path().c_str());
  ini_set_section("printers");
  char port[261] = {};
  ini_get_string_n(id - 500, "", port, 260);
  send_print_files(port);
}

}  // namespace

void edition_command(int32_t id) {
  set_command_running(1);
  switch (customer_edition()) {
    case kEditionPeltan:
      if (id > 500) peltan_command(id);
      break;
    case kEditionGps: gps_edition_command(id); break;
    case kEditionMurdax:
    case kEditionMurdaxCoords:
      if (id == 501) export_qa_coords();
      else murdax_command(id, 502, 503, 504);
      break;
    case kEditionMurdaxFill: murdax_command(id, 501, 502, 503); break;
    case kEditionTosvela:
      if (id == 501 || id == 502) import_points_as_markups(id - 501);
      else if (id == 503) export_qa_coords();
      break;
    default: break;
  }
  set_command_running(0);
  restore_arrow_cursor();
  if (get_command_interrupt()) repost_interrupting_command();
}

int32_t is_tosvela_edition() { return customer_edition() == kEditionTosvela ? 1 : 0; }

void gps_edition_command(int32_t command) {
  int32_t status = 0;
  switch (command) {
    case 501:
      gps_connect();
      check_custom_menu_item(501, 502, 501);
      status = 1;
      F_GPS_STATUS(status);
      break;
    case 502:
      gps_disconnect();
      check_custom_menu_item(501, 502, 502);
      F_GPS_STATUS(status);
      break;
    case 503: set_gps_autocentre(2); break;
    default: break;
  }
}

void set_gps_autocentre(int32_t mode) {
  g_edition.autocentre = mode == 2 ? !g_edition.autocentre : mode != 0;
  if (!g_edition.autocentre) g_edition.hold = 0;
  check_item(503, g_edition.autocentre);
  int32_t flag = g_edition.autocentre;
  F_GPS_AUTOCEN(flag);
}
int32_t gps_auto_centring() { return g_edition.autocentre; }
void set_gps_hold(int32_t flag) { g_edition.hold = flag; }
int32_t gps_hold() { return g_edition.hold; }

void show_grey_level_buttons() {
  const int32_t edition = customer_edition();
  if (edition != kEditionMurdax && edition != kEditionMurdaxFill) return;
  const int32_t first = edition == kEditionMurdax ? 504 : 503;
  const int32_t last = fill_greys().chosen;
  if (last >= 0 && last <= 2) check_custom_menu_item(first, first + 2, first + last);
}

void set_linetypes_on(int32_t& flag) {
  g_edition.linetypes_on = flag;
  // The edition's line-types item is checked while lines are drawn solid.
  if (const int32_t item = linetypes_item(customer_edition())) check_item(item, flag == 0 ? 1 : 0);
}
int32_t inq_linetypes_on() { return g_edition.linetypes_on; }

int32_t inq_edition_import_active() { return g_edition.import_active; }
std::string& edition_import_path() { return g_edition.import_path; }
