#pragma once
// The measurement settings: how a drawing distance becomes a measured value
// (a fixed scale or the drawing's DIMLFAC), the units system, the length and
// area units with their labels, the precision and the unit label; the
// look of the labels and dimensions (borders, blank backgrounds, extension
// lines, arrowhead). Labels and the units offered come from measure.ini, the
// user's defaults from section "Measurement" of the user ini. Free of Qt.
#include <cstdint>
#include <string>

struct MeasureSettings {
  double scale = 1.0;
  int32_t use_dimlfac = 0;      // 1: the drawing's DIMLFAC instead of scale
  int32_t units_system = 1;     // 1 metric, any other value imperial
  int32_t format = 1;           // 0 architectural, 1 decimal
  int32_t units_type_imp = 1;   // kept and written back only
  int32_t precision = 2;        // decimals, or fraction bits when architectural
  int32_t append_label = 0;
  int32_t length_metric = 0, length_imperial = 0, area_metric = 0, area_imperial = 0;
  int32_t border_dim = 0, border_path = 1, border_area = 1;
  int32_t blank_dim = 1, blank_path = 1, blank_area = 1;
  int32_t extension_lines = 1;
  int32_t own = 0;  // the drawing brought its settings, or the user's were read
};
extern MeasureSettings measure_settings;

// The measuring units system in force is metric.
inline bool measure_units_metric() { return measure_settings.units_system == 1; }
// A drawing-to-real scale outside these bounds is not taken.
inline constexpr double kLeastMeasureScale = 0.00001, kMostMeasureScale = 1000000.0;

// The four unit tables, in the order of measure.ini's list sections.
enum MeasureUnitTable : int32_t { kLengthMetric = 0, kLengthImperial = 1, kAreaMetric = 2, kAreaImperial = 3 };
inline constexpr int32_t kUnitSlots = 6;
inline constexpr int32_t kMostOfferedUnits = 12;

// The key name of a slot ("MM", "FOOT2"; empty for an empty slot) and its
// label (Windows-1252: the metric area labels hold the byte 0xB2).
const char* unit_key_name(int32_t table, int32_t index);
const std::string& unit_label(int32_t table, int32_t index);
// The units a list offers, in measure.ini's order.
struct OfferedUnits {
  int32_t count = 0;
  int32_t units[kMostOfferedUnits] = {};
};
const OfferedUnits& offered_units(int32_t table);

// Labels and lists from measure.ini, then (once, unless a drawing brought
// its own) the user's section "Measurement".
void load_measure_settings_c();
void load_measure_settings();
// The settings a drawing keeps: the units of the current system.
void get_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision);
// Settings a drawing brought (checked before use); the user's defaults are
// then not read over them.
void set_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision);
int32_t& measure_own_settings();
void clear_measure_settings_flag();

// Kind 1 dimension, 2 path, 3 area; any other kind gives 0.
int32_t get_measure_border(int32_t kind);
int32_t get_measure_blank_bg(int32_t kind);
// The arrowhead (0 filled arrow 1, 1 filled arrow 2, 2 oblique, 3 none) and
// the extension lines of dimensions.
int32_t get_arrow_head();
void set_arrow_head(int32_t style);
int32_t get_dim_extension_lines();

// The mark-up text height that sizes measurement texts, arrows and hatches.
void measure_text_size(double& size);
// The drawing's dimension linear factor.
double get_dimlfac();

// Measured values as text in the current units.
std::string format_length(double value);
std::string format_area(double value);
// An area in (length unit) squared in the current area unit.
double convert_area_units(double area);
const std::string& length_unit_label();
const std::string& area_unit_label();

// The text of a dimension, centred at (x, y) turned by angle (radians); side
// is not used. symbol and key as the mark-up text block gives them.
void add_dimension_text(double& dist, int32_t& symbol, double& x, double& y, int32_t& side, double& angle,
                        int32_t& key);
// The label of a path length (iarea 0) or an area (1), placed by the user;
// a key below 4 means it was placed.
void add_measure_label(double& value, int32_t& symbol, int32_t& iarea, int32_t& key);
