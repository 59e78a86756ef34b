// The measurement settings and unit tables, read from measure.ini and the
// user's section "Measurement", and the settings a drawing brings. Every
// value from a file or a drawing is checked before it indexes a table.
#include "inquiry/measure_settings.h"

#include <cstring>
#include <strings.h>

#include "database/upcalls.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "graphics/upcalls.h"
#include "inquiry/measure_ini.h"
#include "inquiry/measure_links.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

// Holds the settings that turn drawing distances into measured values, with the unit labels and
// the lists of units offered. A load reads labels and lists from measure.ini on each call, then
// the user's section only while measure_settings.own is not 1. A drawing's values come in through
// set_measure_settings, which sets that flag so that a later load leaves them alone. Both ways end
// in check_units, because the unit indexes are used directly on tables. Reads depend on the file
// and section selected just before them, so those calls must keep their order.
MeasureSettings measure_settings;

namespace {

constexpr int32_t kLabelSize = 32;  // at most 31 characters
constexpr int32_t kListNameSize = 64;
// A list's "num" beyond this is not scanned further (each entry is a read
// of the file).
constexpr int32_t kMostListEntries = 100;
constexpr int32_t kMostDecimals = 12, kMostFractionBits = 8;

// The key is the name looked up in measure.ini, for labels and list entries alike; built_in is the
// label until the file gives another. The loops over a table stop at the first empty key, so named
// slots must come before empty ones. Settings store the slot's index, so reordering a table
// changes the meaning of stored values.
struct UnitSlot {
  const char* key;
  const char* built_in;
};

// Empty slots have no key name and are never offered.
constexpr UnitSlot kSlots[4][kUnitSlots] = {
    {{"MM", "mm"}, {"CM", "cm"}, {"M", "m"}, {"KM", "km"}, {"", ""}, {"", ""}},
    {{"INCH", "\""}, {"FOOT", "'"}, {"YARD", "yards"}, {"MILE", "miles"}, {"", ""}, {"", ""}},
    {{"MM2", "mm\xB2"}, {"CM2", "cm\xB2"}, {"M2", "m\xB2"}, {"HECT", "hect"}, {"KM2", "km\xB2"}, {"", ""}},
    {{"INCH2", "sq.in"}, {"FOOT2", "sq.ft"}, {"YARD2", "sq.yards"}, {"ACRE", "acres"}, {"MILE2", "sq.miles"},
     {"", ""}},
};

struct UnitTables {
  std::string labels[4][kUnitSlots];
  OfferedUnits offered[4];
  // Six slots at most go into a list that has room for twelve, so this fill needs no bound check.
  UnitTables() {
    for (int t = 0; t < 4; ++t) {
      for (int i = 0; i < kUnitSlots; ++i) labels[t][i] = kSlots[t][i].built_in;
      // Until measure.ini is read every unit is offered in table order.
      for (int i = 0; i < kUnitSlots && kSlots[t][i].key[0] != '\0'; ++i) offered[t].units[offered[t].count++] = i;
    }
  }
};
UnitTables tables;

constexpr const char* kListSections[4] = {"units_list_length_metric", "units_list_length_imp",
                                          "units_list_area_metric", "units_list_area_imp"};
// Entries read when a section has no "num"; each number equals the count of named slots in that
// table.
constexpr int32_t kListDefaults[4] = {4, 4, 5, 5};

// Only the index is checked, so the caller must pass a table from 0 to 3. An empty slot is refused
// too: index 4 is KM2 in the metric area table but no unit in the metric length table.
bool unit_in_table(int32_t table, int32_t index) {
  return index >= 0 && index < kUnitSlots && kSlots[table][index].key[0] != '\0';
}

// One section serves a metric table and the imperial one after it, so first_table must be 0 or 2.
void read_labels(const char* section, int32_t first_table) {
  ini_set_section(section);
  for (int32_t t = first_table; t < first_table + 2; ++t) {
    for (int32_t i = 0; i < kUnitSlots && kSlots[t][i].key[0] != '\0'; ++i) {
      char label[kLabelSize] = {};
      // The present label is passed as the default, so a key absent from the file keeps it.
      ini_get_string(kSlots[t][i].key, tables.labels[t][i].c_str(), label, kLabelSize);
      tables.labels[t][i] = label;
    }
  }
}

void read_list(int32_t table) {
  OfferedUnits& list = tables.offered[table];
  // Emptied first, so that a second load does not append to the units of the earlier one.
  list = OfferedUnits{};
  ini_set_section(kListSections[table]);
  int32_t n = ini_get_int("num", kListDefaults[table]);
  if (n > kMostListEntries) {
    ctrace_printf("measure.ini: [%s] num %d read as %d\n", kListSections[table], n, kMostListEntries);
    n = kMostListEntries;
  }
  // With a num of 0 or less nothing is read and the list stays empty.
  for (int32_t i = 0; i < n; ++i) {
    char name[kListNameSize] = {};
    ini_get_string_n(i, "", name, kListNameSize);
    if (name[0] == '\0') continue;
    int32_t found = -1;
    for (int32_t s = 0; s < kUnitSlots && found < 0; ++s)
      if (kSlots[table][s].key[0] != '\0' && strcasecmp(kSlots[table][s].key, name) == 0) found = s;
    // An unknown name is skipped and takes no place in the list.
    if (found < 0) continue;
    // Repeated names are kept, so a list can outgrow the table's six slots. The test comes before
    // the store: twelve units fit, and a thirteenth recognised name ends the scan.
    if (list.count == kMostOfferedUnits) {
      ctrace_printf("measure.ini: [%s] lists more than %d units; the first %d are offered\n", kListSections[table],
                    kMostOfferedUnits, kMostOfferedUnits);
      break;
    }
    list.units[list.count++] = found;
  }
}

// A unit index that its table cannot take becomes 0.
void check_unit(int32_t table, int32_t& index, const char* what) {
  if (unit_in_table(table, index)) return;
  ctrace_printf("measurement settings: %s %d is no unit, 0 taken\n", what, index);
  // Slot 0 is named in all four tables, so 0 is a valid index whichever table is checked.
  index = 0;
}

// The limit depends on the format, which must be set first: a precision of 15 becomes 12 in
// decimal format and 8 in architectural, and -1 becomes 0.
void check_precision(MeasureSettings& s) {
  const int32_t most = s.format == 0 ? kMostFractionBits : kMostDecimals;
  const int32_t held = s.precision < 0 ? 0 : s.precision > most ? most : s.precision;
  if (held == s.precision) return;
  ctrace_printf("measurement settings: precision %d held to %d\n", s.precision, held);
  s.precision = held;
}

// Units of both systems are checked, not just those in force, since the user can switch systems
// later without another check.
void check_units(MeasureSettings& s) {
  check_unit(kLengthMetric, s.length_metric, "metric length unit");
  check_unit(kLengthImperial, s.length_imperial, "imperial length unit");
  check_unit(kAreaMetric, s.area_metric, "metric area unit");
  check_unit(kAreaImperial, s.area_imperial, "imperial area unit");
  check_precision(s);
}

// The scale when it lies in the accepted range, else the one kept.
double checked_scale(double scale, double kept) {
  // The bounds themselves are accepted. A NaN fails both comparisons, so the kept scale stands.
  if (scale >= kLeastMeasureScale && scale <= kMostMeasureScale) return scale;
  ctrace_printf("measurement settings: scale %g out of range, %g kept\n", scale, kept);
  return kept;
}

void read_user_section() {
  MeasureSettings& s = measure_settings;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Measurement");
  // Here and below the current value is the default, so a key absent from the section changes
  // nothing.
  s.use_dimlfac = ini_get_int("UseDIMLFAC", s.use_dimlfac);
  s.scale = checked_scale(ini_get_double("Scale", s.scale), s.scale);
  s.units_system = ini_get_int("UnitsSystem", s.units_system);
  s.format = ini_get_int("Format", s.format);
  s.units_type_imp = ini_get_int("UnitsTypeImp", s.units_type_imp);
  s.border_dim = ini_get_int("TextBorderDim", s.border_dim);
  s.border_path = ini_get_int("TextBorderPath", s.border_path);
  s.border_area = ini_get_int("TextBorderArea", s.border_area);
  s.blank_dim = ini_get_int("TextBlankBgDim", s.blank_dim);
  s.blank_path = ini_get_int("TextBlankBgPath", s.blank_path);
  s.blank_area = ini_get_int("TextBlankBgArea", s.blank_area);
  s.extension_lines = ini_get_int("DimExtensionLines", s.extension_lines);
  // The format is not offered in the dialogs: measured values are decimal.
  s.format = 1;
  s.precision = ini_get_int("UnitsPrecision", s.precision);
  s.append_label = ini_get_int("AppendUnitsLabel", s.append_label);
  s.length_metric = ini_get_int("UnitsLenMetric", s.length_metric);
  s.length_imperial = ini_get_int("UnitsLenImp", s.length_imperial);
  s.area_metric = ini_get_int("UnitsAreaMetric", s.area_metric);
  s.area_imperial = ini_get_int("UnitsAreaImp", s.area_imperial);
  // Comes after the format is fixed at 1, so the precision may go up to 12.
  check_units(s);
}

// Kept apart from measure_settings, so loading settings or taking a drawing's leaves it as it is.
int32_t arrow_head = 1;

}  // namespace

const char* unit_key_name(int32_t table, int32_t index) {
  return table >= 0 && table < 4 && index >= 0 && index < kUnitSlots ? kSlots[table][index].key : "";
}

// The reference stays valid after the call, but a later load rewrites the text behind it.
const std::string& unit_label(int32_t table, int32_t index) {
  static const std::string none;
  return table >= 0 && table < 4 && index >= 0 && index < kUnitSlots ? tables.labels[table][index] : none;
}

const OfferedUnits& offered_units(int32_t table) { return tables.offered[table < 0 || table > 3 ? 0 : table]; }

void load_measure_settings_c() {
  ini_set_file(measure_ini_path().c_str());
  read_labels("length_labels", kLengthMetric);
  read_labels("area_labels", kAreaMetric);
  for (int32_t t = 0; t < 4; ++t) read_list(t);
  // Labels and lists above are refreshed on every call; the user's section is not read again over
  // settings already held.
  if (measure_settings.own == 1) return;
  read_user_section();
  measure_settings.own = 1;
}

void load_measure_settings() { load_measure_settings_c(); }

void get_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision) {
  const MeasureSettings& s = measure_settings;
  scale = s.scale;
  use_dimlfac = s.use_dimlfac;
  append_label = s.append_label;
  system = s.units_system;
  length_units = s.units_system == 1 ? s.length_metric : s.length_imperial;
  area_units = s.units_system == 1 ? s.area_metric : s.area_imperial;
  precision = s.precision;
}

// Only the units of the given system are replaced; those of the other system stay as they were.
void set_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision) {
  MeasureSettings& s = measure_settings;
  s.scale = checked_scale(scale, s.scale);
  s.use_dimlfac = use_dimlfac;
  s.append_label = append_label;
  s.units_system = system;
  (system == 1 ? s.length_metric : s.length_imperial) = length_units;
  (system == 1 ? s.area_metric : s.area_imperial) = area_units;
  // The format does not come with the drawing, so this precision is held to the limit of the
  // format in force.
  s.precision = precision;
  check_units(s);
  s.own = 1;
}

int32_t& measure_own_settings() { return measure_settings.own; }
// The values themselves stay; the next load reads the user's section over them.
void clear_measure_settings_flag() { measure_settings.own = 0; }

int32_t get_measure_border(int32_t kind) {
  const MeasureSettings& s = measure_settings;
  return kind == 1 ? s.border_dim : kind == 2 ? s.border_path : kind == 3 ? s.border_area : 0;
}

int32_t get_measure_blank_bg(int32_t kind) {
  const MeasureSettings& s = measure_settings;
  return kind == 1 ? s.blank_dim : kind == 2 ? s.blank_path : kind == 3 ? s.blank_area : 0;
}

int32_t get_arrow_head() { return arrow_head; }
void set_arrow_head(int32_t style) { arrow_head = style; }
int32_t get_dim_extension_lines() { return measure_settings.extension_lines; }

void measure_text_size(double& size) { size = get_markup_text_height(); }

double get_dimlfac() {
  double value = 1.0;
  FGET_DIMLFAC(value);
  return value;
}
