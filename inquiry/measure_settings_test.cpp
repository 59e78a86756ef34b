// The measurement settings: measure.ini's labels and offered units, the
// user's section read once and checked, the texts of measured values, and
// the dimension text and label handed to the mark-up text blocks.
#include "inquiry/measure_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/value_format.h"
#include "dwgread/entity_props.h"
#include "dwgread/fakes/reader_fakes.h"
#include "files/upcalls.h"
#include "graphics/fakes/input_fakes.h"
#include "inquiry/fakes/markup_fakes.h"
#include "inquiry/measure_ini.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

// Runs the measurement settings against small ini files written into a temporary folder. The
// fixture first loads a known set of unit lists and then resets the settings, so a case can write
// its own user section or measure.ini and load again. The settings, unit tables, DIMLFAC,
// arrowhead and fake mark-up recorder are global, so values left by one case would reach the next
// unless they are put back. The later cases skip the files, set the fields directly and check the
// formatted text or the label that the fakes recorded.
class MeasureSettingsTest : public testing::Test {
 protected:
  // The load fills the unit lists from the shipped text, but it also marks the settings as already
  // read. The second reset clears that mark; without it a case's own load would skip the user
  // section it has just written.
  void SetUp() override {
    measure_settings = MeasureSettings{};
    measure_dimlfac() = 1.0;
    set_arrow_head(1);
    inquiry_markup_fakes.reset();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_measure_ini_path(tmp_.write("measure.ini", kShippedLists));
    load_measure_settings_c();
    measure_settings = MeasureSettings{};
  }
  void TearDown() override {
    // A file read later keeps the labels it does not name, so the labels a
    // case renamed are put back to the built-in ones here.
    set_measure_ini_path(tmp_.write("measure.ini", std::string(kShippedLists) + kBuiltInUnitLabels));
    // Has to run while the path still names the restored file. The load touches the settings too,
    // so they are reset after it, not before.
    load_measure_settings_c();
    measure_settings = MeasureSettings{};
    measure_dimlfac() = 1.0;
    set_user_ini_path("");
    set_measure_ini_path("");
  }
  void write_user(const std::string& text) { tmp_.write("vtuser.ini", text); }
  // Points the path at the new file but loads nothing; a case must call load_measure_settings_c
  // before the unit tables change.
  void write_measure_ini(const std::string& text) { set_measure_ini_path(tmp_.write("measure.ini", text)); }

  // The names stand in the order of the unit numbers, so here the position in a list equals the
  // unit: MM is 0 and KM is 3, ACRE is 3 and MILE2 is 4.
  static constexpr const char* kShippedLists =
      "[units_list_length_metric]\nnum=4\n0=MM\n1=CM\n2=M\n3=KM\n"
      "[units_list_length_imp]\nnum=4\n0=INCH\n1=FOOT\n2=YARD\n3=MILE\n"
      "[units_list_area_metric]\nnum=5\n0=MM2\n1=CM2\n2=M2\n3=HECT\n4=KM2\n"
      "[units_list_area_imp]\nnum=5\n0=INCH2\n1=FOOT2\n2=YARD2\n3=ACRE\n4=MILE2\n";
  // A hex escape takes in every hex digit that follows it, so the byte 0xB2 must be followed by
  // something else, here the escaped line end. A letter from A to F straight after it would change
  // the byte.
  static constexpr const char* kBuiltInUnitLabels =
      "[length_labels]\nMM=mm\nCM=cm\nM=m\nKM=km\nINCH=\"\nFOOT='\nYARD=yards\nMILE=miles\n"
      "[area_labels]\nMM2=mm\xB2\nCM2=cm\xB2\nM2=m\xB2\nHECT=hect\nKM2=km\xB2\n"
      "INCH2=sq.in\nFOOT2=sq.ft\nYARD2=sq.yards\nACRE=acres\nMILE2=sq.miles\n";
  TempDir tmp_;
};

// Copies just the first count entries, so a comparison checks the length and the order together
// and ignores what lies in the slots behind them.
std::vector<int32_t> offered(int32_t table) {
  const OfferedUnits& list = offered_units(table);
  return std::vector<int32_t>(list.units, list.units + list.count);
}

TEST_F(MeasureSettingsTest, ListsAndLabelsComeFromMeasureIni) {
  write_measure_ini(
      "[length_labels]\nMM=millimetres\nFOOT=ft\n[area_labels]\nACRE=ac\n"
      "[units_list_length_metric]\nnum=4\n0=cm\n1=Mm\n2=furlong\n3=\n"
      "[units_list_area_imp]\nnum=2\n0=acre\n1=mile2\n");
  // Unit names match whatever their case, and names that are unknown or blank take no slot. Of the
  // four metric entries cm gives 1 and Mm gives 0, while furlong and the blank one drop out,
  // leaving {1, 0} although num says 4.
  load_measure_settings_c();
  EXPECT_EQ(offered(kLengthMetric), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(offered(kAreaImperial), (std::vector<int32_t>{3, 4}));
  // Sections without entries leave their lists empty.
  EXPECT_TRUE(offered(kLengthImperial).empty());
  EXPECT_EQ(unit_label(kLengthMetric, 0), "millimetres");
  EXPECT_EQ(unit_label(kLengthImperial, 1), "ft");
  EXPECT_EQ(unit_label(kAreaImperial, 3), "ac");
  // Labels the file does not name stay built in, the metric area ones with
  // the byte 0xB2.
  EXPECT_EQ(unit_label(kLengthMetric, 2), "m");
  EXPECT_EQ(unit_label(kAreaMetric, 2), "m\xB2");
  EXPECT_EQ(unit_label(kLengthImperial, 0), "\"");
}

TEST_F(MeasureSettingsTest, ListsKeepTheirFirstTwelveUnits) {
  std::string list = "[units_list_area_metric]\nnum=14\n";
  // Entry 12, the thirteenth, is the one KM2 among HECTs. Had the cut kept a later entry in place
  // of an earlier one, a 4 would show up among the twelve 3s.
  for (int i = 0; i < 14; ++i) list += std::to_string(i) + "=" + (i == 12 ? "KM2" : "HECT") + "\n";
  write_measure_ini(list);
  ScopedTraceCapture trace;
  load_measure_settings_c();
  EXPECT_EQ(offered(kAreaMetric), std::vector<int32_t>(12, 3));
  EXPECT_NE(trace.take().find("first 12"), std::string::npos);
}

TEST_F(MeasureSettingsTest, AMissingFileKeepsTheBuiltInLabels) {
  // The rename comes first so that the two outcomes differ: after the failed read KM still reads
  // "kilometres", which shows that labels stay as they were and are not set back to "km".
  write_measure_ini("[length_labels]\nKM=kilometres\n");
  load_measure_settings_c();
  ASSERT_EQ(unit_label(kLengthMetric, 3), "kilometres");
  set_measure_ini_path(tmp_.file("none/measure.ini"));
  load_measure_settings_c();
  EXPECT_EQ(unit_label(kLengthMetric, 3), "kilometres");
  EXPECT_EQ(unit_label(kAreaImperial, 4), "sq.miles");
}

TEST_F(MeasureSettingsTest, TheUsersSectionIsReadOnceAndNeverOverADrawingsSettings) {
  // Format=0 is there to be ignored: the load leaves format at 1, while the other values of the
  // section are taken over.
  write_user("[Measurement]\nUnitsPrecision=3\nFormat=0\nScale=2.5\nTextBorderDim=1\nDimExtensionLines=0\n");
  load_measure_settings_c();
  EXPECT_EQ(measure_settings.precision, 3);
  EXPECT_EQ(measure_settings.format, 1);
  EXPECT_EQ(measure_settings.scale, 2.5);
  EXPECT_EQ(get_measure_border(1), 1);
  EXPECT_EQ(get_dim_extension_lines(), 0);
  EXPECT_EQ(measure_own_settings(), 1);

  // The changed file has no effect while the settings count as read, so precision stays 3. Only
  // after clear_measure_settings_flag does the next load bring in the 5.
  write_user("[Measurement]\nUnitsPrecision=5\n");
  load_measure_settings_c();
  EXPECT_EQ(measure_settings.precision, 3);
  clear_measure_settings_flag();
  load_measure_settings_c();
  EXPECT_EQ(measure_settings.precision, 5);

  // A drawing's settings: the user's are not read over them.
  clear_measure_settings_flag();
  double scale = 4.0;
  // With system 0 the length and area units land in the imperial fields, 1 and 3. The user file
  // still says precision 5, so the 6 that survives the load shows that the file was not read over
  // the drawing's values.
  int32_t use_dimlfac = 1, label = 1, system = 0, length = 1, area = 3, precision = 6;
  set_measure_settings(scale, use_dimlfac, label, system, length, area, precision);
  load_measure_settings_c();
  EXPECT_EQ(measure_settings.precision, 6);
  EXPECT_EQ(measure_settings.length_imperial, 1);
  EXPECT_EQ(measure_settings.area_imperial, 3);
  // Apart from sys, each start value differs from the one expected, so an output left unwritten
  // would be noticed.
  double s = 0;
  int32_t d = 0, l = 0, sys = 0, len = 0, ar = 0, p = 0;
  get_measure_settings(s, d, l, sys, len, ar, p);
  EXPECT_EQ(s, 4.0);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(l, 1);
  EXPECT_EQ(sys, 0);
  EXPECT_EQ(len, 1);
  EXPECT_EQ(ar, 3);
  EXPECT_EQ(p, 6);
}

// Values from the user's section that the tables or ranges cannot take.
TEST_F(MeasureSettingsTest, OutOfRangeValuesAreCorrected) {
  struct Case {
    const char* section;
    int32_t MeasureSettings::*field;
    double scale;  // the scale expected (1.0: kept)
    int32_t expected;
  };
  // A unit without a table entry falls back to 0, but precision moves to the nearer end of 0 to
  // 12: 13 becomes 12 and -2 becomes 0. The Scale rows name precision merely to fill the field; it
  // keeps its default of 2.
  const Case cases[] = {
      {"UnitsLenMetric=4\n", &MeasureSettings::length_metric, 1.0, 0},   // an empty slot
      {"UnitsLenImp=-1\n", &MeasureSettings::length_imperial, 1.0, 0},
      {"UnitsAreaMetric=5\n", &MeasureSettings::area_metric, 1.0, 0},
      {"UnitsAreaImp=4\n", &MeasureSettings::area_imperial, 1.0, 4},     // the last unit stays
      {"UnitsAreaImp=70\n", &MeasureSettings::area_imperial, 1.0, 0},
      {"UnitsPrecision=13\n", &MeasureSettings::precision, 1.0, 12},
      {"UnitsPrecision=-2\n", &MeasureSettings::precision, 1.0, 0},
      {"Scale=0\n", &MeasureSettings::precision, 1.0, 2},
      {"Scale=2000000\n", &MeasureSettings::precision, 1.0, 2},
      {"Scale=0.00001\n", &MeasureSettings::precision, 0.00001, 2},
  };
  for (const Case& c : cases) {
    // Also clears the mark that the section was read; otherwise only the first case would be
    // loaded.
    measure_settings = MeasureSettings{};
    write_user(std::string("[Measurement]\n") + c.section);
    ScopedTraceCapture trace;
    load_measure_settings_c();
    EXPECT_EQ(measure_settings.*c.field, c.expected) << c.section;
    EXPECT_EQ(measure_settings.scale, c.scale) << c.section;
    // These two rows hold values at or inside the limits. They must leave the trace empty, and
    // every other row must write something to it.
    const bool corrected = std::string(c.section) != "UnitsAreaImp=4\n" && std::string(c.section) != "Scale=0.00001\n";
    EXPECT_EQ(trace.take().empty(), !corrected) << c.section;
  }
  // A drawing's settings are checked as well; its scale out of range keeps
  // the one in force.
  measure_settings = MeasureSettings{};
  // A value other than the default 1.0, so that keeping the scale in force can be told from
  // resetting it.
  measure_settings.scale = 3.0;
  double scale = -1.0;
  int32_t use_dimlfac = 0, label = 0, system = 1, length = 6, area = 2, precision = 40;
  set_measure_settings(scale, use_dimlfac, label, system, length, area, precision);
  EXPECT_EQ(measure_settings.scale, 3.0);
  EXPECT_EQ(measure_settings.length_metric, 0);
  EXPECT_EQ(measure_settings.area_metric, 2);
  EXPECT_EQ(measure_settings.precision, 12);
}

TEST_F(MeasureSettingsTest, MeasuredValuesAsText) {
  struct Case {
    int32_t system, length, area, append;
    bool is_area;
    double value;
    std::string text;
  };
  // The value is in the square of the length unit and is converted to the area unit. 1000000
  // square mm make 1.00 square m, and 43560 square feet make 1.00 acre. One square mile comes to
  // about 640.005 acres with these factors, so that text is built from them.
  const Case cases[] = {
      {1, 2, 2, 0, true, 12.5, "12.50"},
      {1, 2, 2, 1, true, 12.5, "12.50 m\xB2"},
      {1, 0, 2, 0, true, 1000000.0, "1.00"},
      {0, 1, 3, 0, true, 43560.0, "1.00"},
      {0, 3, 4, 0, true, 7.25, "7.25"},                               // no conversion
      {0, 3, 3, 0, true, 1.0, format_real(3097600.0 / 4839.96253307, 1, 2)},
      {1, 2, 2, 1, false, 3.14159, "3.14 m"},
      {0, 0, 0, 1, false, 2.0, "2.00 \""},
  };
  for (const Case& c : cases) {
    // Only the units and the label flag change per row; precision 2 and the decimal format come
    // from the reset in SetUp.
    MeasureSettings& s = measure_settings;
    s.units_system = c.system;
    (c.system == 1 ? s.length_metric : s.length_imperial) = c.length;
    (c.system == 1 ? s.area_metric : s.area_imperial) = c.area;
    s.append_label = c.append;
    EXPECT_EQ(c.is_area ? format_area(c.value) : format_length(c.value), c.text) << c.value;
  }
  // Miles to acres, exactly by the two factors.
  measure_settings.units_system = 0;
  measure_settings.length_imperial = 3;
  measure_settings.area_imperial = 3;
  EXPECT_EQ(convert_area_units(1.0), 3097600.0 / 4839.96253307);

  // Architectural: feet and inches in sixteenths, never a label.
  measure_settings = MeasureSettings{};
  measure_settings.format = 0;
  measure_settings.precision = 4;
  measure_settings.append_label = 1;
  EXPECT_EQ(format_length(30.5), format_feet_inch(30.5, 4));
  // 30.5 inches are 2 feet (24) and 6.5 inches. The label flag is on, yet the text equals the
  // plain feet and inches; format 3 then yields an empty text.
  EXPECT_NE(format_length(30.5).find("2'-6 1/2"), std::string::npos);
  measure_settings.format = 3;
  EXPECT_EQ(format_length(30.5), "");
}

TEST_F(MeasureSettingsTest, LabelsAndDimensionTextsAreStagedForTheMarkupTextBlock) {
  reader_fakes.markup_text_height = 3.0;
  reader_fakes.log.clear();
  fake_input_world().calls.clear();
  measure_settings.units_system = 1;
  measure_settings.length_metric = 2;
  measure_settings.area_metric = 2;
  measure_settings.scale = 2.0;
  inquiry_markup_fakes.key = 5;
  // Symbol and key start at values the call must replace: symbol goes from -1 to 0, and key takes
  // the 5 that the fake hands out. The text is 2.5 times the scale 2, so "5.00".
  double dist = 2.5, x = 3, y = 4, angle = 0.5;
  int32_t symbol = -1, side = 0, key = 0;
  add_dimension_text(dist, symbol, x, y, side, angle, key);
  ASSERT_EQ(inquiry_markup_fakes.labels.size(), 1u);
  const auto& dim = inquiry_markup_fakes.labels[0];
  EXPECT_EQ(dim.text, "5.00");
  EXPECT_EQ(dim.kind, 1);
  EXPECT_EQ(dim.centred, 1);
  EXPECT_EQ(dim.horizontal, 1);
  EXPECT_EQ(dim.vertical, 2);
  EXPECT_EQ(dim.height, 3.0);
  EXPECT_EQ(dim.width_factor, 1.0);
  EXPECT_EQ(dim.x, 3.0);
  EXPECT_EQ(dim.y, 4.0);
  EXPECT_EQ(dim.angle, 0.5);
  EXPECT_EQ(dim.dimension_flag, 1);
  EXPECT_EQ(dim.lineweight, 53);
  // The recorded label carries the flag as 1, but it is back at 0 once the call has returned, so
  // the next label does not count as a dimension.
  EXPECT_EQ(inquiry_markup_fakes.dimension_flag, 0);
  EXPECT_EQ(key, 5);
  EXPECT_EQ(symbol, 0);
  EXPECT_EQ(reader_fakes.log.back(), "select_dim_text_pen");
  EXPECT_EQ(fake_input_world().calls.back(), "use_markup_layer");

  // The drawing's DIMLFAC in place of the scale: squared for areas.
  measure_settings.use_dimlfac = 1;
  // The scale of 2 stays set, so its use would show as 5.00 or 4.00. With the factor 48 the length
  // is 2.5 * 48 = 120, and the area 1 * 48 * 48 = 2304.
  measure_dimlfac() = 48.0;
  inquiry_markup_fakes.key = 1;
  for (const auto& [iarea, value, text, kind] :
       {std::tuple{0, 2.5, "120.00", 2}, std::tuple{1, 1.0, "2304.00", 3}}) {
    double v = value;
    int32_t a = iarea;
    add_measure_label(v, symbol, a, key);
    const auto& label = inquiry_markup_fakes.labels.back();
    EXPECT_EQ(label.text, text);
    EXPECT_EQ(label.kind, kind);
    EXPECT_EQ(label.centred, 0);
    EXPECT_EQ(label.horizontal, 0);
    EXPECT_EQ(label.vertical, 3);
    EXPECT_EQ(label.angle, 0.0);
    EXPECT_EQ(label.dimension_flag, 0);
    EXPECT_EQ(label.lineweight, 53);
    EXPECT_EQ(key, 1);
    EXPECT_GT(symbol, 0);
  }
}

TEST_F(MeasureSettingsTest, BordersAndBackgroundsByLabelKind) {
  measure_settings.border_dim = 1, measure_settings.border_path = 0, measure_settings.border_area = 1;
  measure_settings.blank_dim = 0, measure_settings.blank_path = 1, measure_settings.blank_area = 0;
  // Indexed by label kind: 1 is the dimension, 2 the path and 3 the area. The two rows are
  // opposite for those kinds, so mixing up borders and backgrounds would fail; kinds outside 1 to
  // 3 give 0.
  const int32_t borders[] = {0, 1, 0, 1, 0}, blanks[] = {0, 0, 1, 0, 0};
  for (int32_t kind = 0; kind <= 4; ++kind) {
    EXPECT_EQ(get_measure_border(kind), borders[kind]) << kind;
    EXPECT_EQ(get_measure_blank_bg(kind), blanks[kind]) << kind;
  }
  EXPECT_EQ(get_measure_border(-1), 0);
}

}  // namespace
