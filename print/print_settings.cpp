// The print settings' ini keys, their defaults and the checks that keep a
// damaged or hand-edited value inside its table.
#include "print/print_settings.h"

#include <vector>

#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "documents/session_list.h"
#include "database/upcalls.h"
#include "print/print_run.h"
#include "print/print_state.h"
#include "print/printcmd_ini.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "views/named_views.h"

namespace {

constexpr double kLineWeightFactors[] = {0.25, 0.5, 1.0, 2.0, 4.0};
// Indexed by the stored "Overlap" choice. The limits 0 and 9 in read_grid_keys and
// grid_overlap_percent follow from these ten entries, so they change together.
constexpr int32_t kOverlapPercent[] = {0, 1, 2, 3, 5, 8, 10, 15, 20, 25};
constexpr int32_t kSavePdfWeightNone = -99;  // "SavePDF"/"lineweight": no fixed weight

// A stored value outside lo..hi is taken as the default, never as an index.
int32_t read_int_in(const char* key, int32_t def, int32_t lo, int32_t hi, int32_t fallback) {
  // def stands in for a missing key and fallback for a value out of range. def goes through the
  // same check, so an out-of-range def also ends as fallback.
  const int32_t v = ini_get_int(key, def);
  return v >= lo && v <= hi ? v : fallback;
}

int32_t read_flag(const char* key, int32_t def) { return ini_get_int(key, def) != 0 ? 1 : 0; }

// The ini file and section are shared current state. Each load and save here ends with this call,
// or later ini calls could land in printcmd.ini.
void back_to_user_ini() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Print");
}

// Save as PDF with a line weight of its own leaves the stored one alone.
bool pdf_weight_fixed() {
  return print_run_flags.pdf_output != 0 && viewer_prefs.pdf_lineweight != kSavePdfWeightNone;
}

void read_grid_keys() {
  // The values in memory serve as defaults, so a missing key leaves its setting unchanged, while a
  // number outside 0..9 becomes 0.
  PrintSettings& s = print_settings();
  s.grid_border = read_flag("PrnGridBorder", s.grid_border);
  s.overlap = read_int_in("Overlap", s.overlap, 0, 9, 0);
  s.grid_across = read_int_in("PrnGridX", s.grid_across, 0, 9, 0);
  s.grid_down = read_int_in("PrnGridY", s.grid_down, 0, 9, 0);
  s.key_page = read_flag("PrnKeyPage", s.key_page);
  s.full_grid = read_flag("PrnFullGrid", s.full_grid);
  s.grid_corners = read_flag("PrnGridCorners", s.grid_corners);
  s.sheet_numbers = read_flag("PrnGridSheetNumbers", s.sheet_numbers);
  s.reverse_sheets = read_flag("PrnGridReverse", s.reverse_sheets);
}

void write_grid_keys() {
  const PrintSettings& s = print_settings();
  ini_write_int("PrnGridBorder", s.grid_border);
  ini_write_int("Overlap", s.overlap);
  ini_write_int("PrnGridX", s.grid_across);
  ini_write_int("PrnGridY", s.grid_down);
  ini_write_int("PrnKeyPage", s.key_page);
  ini_write_int("PrnFullGrid", s.full_grid);
  ini_write_int("PrnGridCorners", s.grid_corners);
  ini_write_int("PrnGridSheetNumbers", s.sheet_numbers);
  ini_write_int("PrnGridReverse", s.reverse_sheets);
}

// The session positions to print: the print list, or the current drawing.
std::vector<int32_t> listed_positions() {
  if (!print_list().empty()) return print_list();
  if (session_list.hist_current >= 1) return {session_list.hist_current};
  return {};
}

// The list holds more than one drawing, or one that is not the current one.
bool other_drawings_listed() {
  const std::vector<int32_t>& list = print_list();
  // Size alone decides for two or more entries, so even the current drawing listed twice counts as
  // other drawings.
  return list.size() > 1 || (list.size() == 1 && list.front() != session_list.hist_current);
}

}  // namespace

PrintSettings& print_settings() {
  static PrintSettings settings;
  return settings;
}

// Choice 6 gives 10 per cent; a choice outside the table gives no overlap.
int32_t grid_overlap_percent(int32_t choice) { return choice >= 0 && choice <= 9 ? kOverlapPercent[choice] : 0; }

int32_t print_command_settings() { return print_run_flags.option1 != 0 ? 1 : 0; }

void select_print_ini(int32_t flag) {
  if (flag == 1 || print_command_settings() == 1)
    ini_set_file(printcmd_ini_path().c_str());
  else
    ini_set_file(user_ini_path().c_str());
  ini_set_section("Print");
}

void load_print_settings() {
  PrintSettings& s = print_settings();
  PrintOptions& o = print_options();
  // Every read up to back_to_user_ini depends on the file and section chosen here.
  select_print_ini(0);
  o.paper_units = read_flag("inches", o.paper_units);
  if (!pdf_weight_fixed()) {
    // Stored as the index less 1; a value outside the table is the factor 1.0.
    s.line_weight_index = read_int_in("lineweight", s.line_weight_index - 1, -1, 3, 1) + 1;
    // The factor is derived from the index and never stored. A stored 3 becomes index 4 and factor
    // 4.0; a stored 4 fails the check, falls back to 1, and gives index 2 and factor 1.0.
    s.line_weight_factor = kLineWeightFactors[s.line_weight_index];
  }
  s.map_pens = read_flag("PrnMapPens", s.map_pens);
  s.darken_fill = read_flag("DarkenFill", s.darken_fill);
  s.keep_markup_colour = read_flag("KeepMarkupPensColored", s.keep_markup_colour);
  s.scale_index = read_int_in("idxScale", s.scale_index, 0, 31, 0);
  s.paper_units_value = ini_get_double("paperunits", s.paper_units_value);
  s.drawing_units_value = ini_get_double("drawingunits", s.drawing_units_value);
  // From here to the scale the defaults are constants, so a missing key resets the option instead
  // of keeping the value in memory.
  o.fit_to_page = read_flag("fittopage", 1);
  o.print_colour = read_flag("color", 1);
  o.drawcons = read_flag("drawcons", 1);
  o.min_line_px = read_int_in("minpix", 2, 1, 8, 2);
  o.print_scale = ini_get_double("scale", 1.0);
  // Written as a negated comparison so that a NaN is replaced too, along with zero, negative and
  // tiny scales.
  if (!(o.print_scale >= 1e-6)) o.print_scale = 1.0;
  read_grid_keys();
  back_to_user_ini();
}

void save_print_settings(int32_t flag) {
  // A run under the command settings leaves printcmd.ini as it was; only flag 1 gets past this to
  // write it.
  if (flag == 0 && print_command_settings() == 1) return;
  const PrintSettings& s = print_settings();
  const PrintOptions& o = print_options();
  select_print_ini(flag);
  ini_write_int("inches", o.paper_units);
  if (flag == 1) {
    ini_write_int("initPageOrient", viewer_prefs.page_orientation);
    ini_write_int("PrintAllLayouts", o.layouts_mode);
  }
  if (!pdf_weight_fixed()) ini_write_int("lineweight", s.line_weight_index - 1);
  ini_write_int("PrnMapPens", s.map_pens);
  ini_write_int("DarkenFill", s.darken_fill);
  ini_write_int("KeepMarkupPensColored", s.keep_markup_colour);
  ini_write_int("idxScale", s.scale_index);
  ini_write_double("paperunits", s.paper_units_value);
  ini_write_double("drawingunits", s.drawing_units_value);
  // A shaded print does not take its range from the ini, so the range stored for ordinary prints
  // must survive this save.
  if (s.shaded_print == 0) {
    ini_write_int("printrange", s.range_type);
    ini_write_int("AllViews", s.all_views);
  }
  ini_write_int("fittopage", o.fit_to_page);
  ini_write_int("color", o.print_colour);
  ini_write_int("drawcons", o.drawcons);
  ini_write_int("minpix", o.min_line_px);
  ini_write_double("scale", o.print_scale);
  write_grid_keys();
  back_to_user_ini();
}

void load_grid_settings() {
  select_print_ini(0);
  read_grid_keys();
  back_to_user_ini();
}

void save_grid_settings() {
  select_print_ini(0);
  write_grid_keys();
  back_to_user_ini();
}

int32_t load_print_range() {
  PrintSettings& s = print_settings();
  const bool views = NUM_NAMED_VIEWS() >= 1;
  const bool others = other_drawings_listed();
  // Set ahead of the shaded return, so the lock is up to date for shaded prints as well.
  s.range_locked = !views || others ? 1 : 0;
  if (s.shaded_print != 0) return 0;
  select_print_ini(0);
  int32_t r = read_int_in("printrange", 0, 0, 4, 0);
  // A window or a named view belongs to the current drawing alone, so with others listed both
  // become 0, the extents. Display and limits stay: a stored 3 with drawings 1 and 2 listed is
  // still 3.
  if ((r == 2 || r == 4) && others) r = 0;
  if (r == 4 && !views) r = 0;
  s.all_views = read_flag("AllViews", s.all_views);
  back_to_user_ini();
  return r;
}

int32_t all_listed_shaded() {
  const std::vector<int32_t> positions = listed_positions();
  // Without this test an empty list would skip the loop and be reported as all shaded.
  if (positions.empty()) return 0;
  for (int32_t position : positions) {
    int32_t n = position;
    if (IMODE_RENDER(n) != 1) return 0;
  }
  return 1;
}
