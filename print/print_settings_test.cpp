// The stored print settings: defaults of a fresh ini, values outside their
// tables, the command settings' own file, and the range checked against
// the print list.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "documents/session_list.h"
#include "graphics/upcalls.h"
#include "documents/zoom_switches.h"
#include "print/print_job.h"
#include "print/print_options_dialogs.h"
#include "print/print_run.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "print/printcmd_ini.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/temp_dir.h"

namespace {

class PrintSettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_settings_ = print_settings();
    kept_options_ = print_options();
    kept_flags_ = print_run_flags;
    kept_prefs_ = viewer_prefs;
    print_settings() = PrintSettings{};
    print_options() = PrintOptions{};
    print_run_flags = PrintRunFlags{};
    set_user_ini_path(user_ini());
    set_printcmd_ini_path(command_ini());
    print_list().clear();
  }
  void TearDown() override {
    print_list().clear();
    set_printcmd_ini_path("");
    set_user_ini_path("");
    print_settings() = kept_settings_;
    print_options() = kept_options_;
    print_run_flags = kept_flags_;
    viewer_prefs = kept_prefs_;
  }
  std::string user_ini() const { return tmp_.file("vtuser.ini"); }
  std::string command_ini() const { return tmp_.file("printcmd.ini"); }
  static std::string read(const std::string& file, const char* key) {
    ini_set_file(file.c_str());
    ini_set_section("Print");
    char text[64] = {};
    ini_get_string(key, "<none>", text, sizeof text);
    return text;
  }

  TempDir tmp_;
  PrintSettings kept_settings_;
  PrintOptions kept_options_;
  PrintRunFlags kept_flags_;
  ViewerPrefs kept_prefs_;
};

TEST_F(PrintSettingsStore, AFreshIniPrintsFittedInColourWithWeightsTimesOne) {
  print_options().fit_to_page = 0;
  print_options().print_colour = 0;
  load_print_settings();
  const PrintOptions& o = print_options();
  const PrintSettings& s = print_settings();
  EXPECT_EQ(o.fit_to_page, 1);
  EXPECT_EQ(o.print_colour, 1);
  EXPECT_EQ(o.drawcons, 1);
  EXPECT_EQ(o.min_line_px, 2);
  EXPECT_DOUBLE_EQ(o.print_scale, 1.0);
  EXPECT_EQ(s.line_weight_index, 2);
  EXPECT_DOUBLE_EQ(s.line_weight_factor, 1.0);
  EXPECT_EQ(s.map_pens, 1);
  EXPECT_EQ(s.darken_fill, 1);
  EXPECT_EQ(ini_current_file(), user_ini());
  save_print_settings(0);
  EXPECT_EQ(read(user_ini(), "lineweight"), "1");
  EXPECT_EQ(read(user_ini(), "fittopage"), "1");
  EXPECT_EQ(read(user_ini(), "color"), "1");
  EXPECT_EQ(read(user_ini(), "printrange"), "0");
  EXPECT_EQ(read(command_ini(), "lineweight"), "<none>");
  // The settings read back are the ones written.
  load_print_settings();
  EXPECT_DOUBLE_EQ(print_settings().line_weight_factor, 1.0);
}

// Stored values read back, those outside their tables as the defaults.
TEST_F(PrintSettingsStore, StoredValuesOutsideTheirTablesReadAsDefaults) {
  struct Case {
    const char* key;
    const char* stored;
    std::function<double()> value;
    double expected;
  };
  const auto weight = [] { return print_settings().line_weight_factor; };
  const Case cases[] = {
      {"lineweight", "-1", weight, 0.25},
      {"lineweight", "0", weight, 0.5},
      {"lineweight", "3", weight, 4.0},
      {"lineweight", "4", weight, 1.0},
      {"lineweight", "-2", weight, 1.0},
      {"scale", "0", [] { return print_options().print_scale; }, 1.0},
      {"scale", "2.5", [] { return print_options().print_scale; }, 2.5},
      {"minpix", "8", [] { return print_options().min_line_px; }, 8},
      {"minpix", "9", [] { return print_options().min_line_px; }, 2},
      {"minpix", "0", [] { return print_options().min_line_px; }, 2},
      {"idxScale", "31", [] { return print_settings().scale_index; }, 31},
      {"idxScale", "32", [] { return print_settings().scale_index; }, 0},
      {"Overlap", "9", [] { return print_settings().overlap; }, 9},
      {"Overlap", "10", [] { return print_settings().overlap; }, 0},
      {"PrnGridX", "10", [] { return print_settings().grid_across; }, 0},
      {"PrnGridY", "-1", [] { return print_settings().grid_down; }, 0},
      {"PrnGridY", "9", [] { return print_settings().grid_down; }, 9},
      {"color", "0", [] { return print_options().print_colour; }, 0},
      {"inches", "1", [] { return print_options().paper_units; }, 1},
      {"paperunits", "25.4", [] { return print_settings().paper_units_value; }, 25.4},
      {"paperunits", "wide", [] { return print_settings().paper_units_value; }, 1.0},
  };
  for (const Case& c : cases) {
    print_settings() = PrintSettings{};
    print_options() = PrintOptions{};
    std::remove(user_ini().c_str());
    write_ini(user_ini(), "Print", c.key, c.stored);
    load_print_settings();
    EXPECT_DOUBLE_EQ(c.value(), c.expected) << c.key << "=" << c.stored;
  }
}

// Command-line and batch prints read printcmd.ini and write nothing back;
// the administrator's store writes it with the orientation keys.
TEST_F(PrintSettingsStore, TheCommandSettingsComeFromPrintcmdIni) {
  write_ini(user_ini(), "Print", "lineweight", "-1");
  write_ini(command_ini(), "Print", "lineweight", "3");
  print_run_flags.option1 = 1;
  load_print_settings();
  EXPECT_DOUBLE_EQ(print_settings().line_weight_factor, 4.0);
  EXPECT_EQ(ini_current_file(), user_ini()) << "the user ini is current again";
  print_settings().line_weight_index = 0;
  save_print_settings(0);
  EXPECT_EQ(read(command_ini(), "lineweight"), "3");
  EXPECT_EQ(read(user_ini(), "lineweight"), "-1");

  viewer_prefs.page_orientation = 2;
  print_options().layouts_mode = 1;
  save_print_settings(1);
  EXPECT_EQ(read(command_ini(), "lineweight"), "-1");
  EXPECT_EQ(read(command_ini(), "initPageOrient"), "2");
  EXPECT_EQ(read(command_ini(), "PrintAllLayouts"), "1");
  EXPECT_EQ(read(user_ini(), "initPageOrient"), "<none>");
  EXPECT_EQ(ini_current_file(), user_ini());
}

// Save as PDF with a line weight of its own leaves the stored one alone.
TEST_F(PrintSettingsStore, AFixedPdfLineWeightIsNeitherReadNorWritten) {
  write_ini(user_ini(), "Print", "lineweight", "3");
  print_run_flags.pdf_output = 1;
  viewer_prefs.pdf_lineweight = 4;
  load_print_settings();
  EXPECT_DOUBLE_EQ(print_settings().line_weight_factor, 1.0);
  save_print_settings(0);
  EXPECT_EQ(read(user_ini(), "lineweight"), "3");
}

// The stored range, checked: a window or named view only for the current
// drawing alone, a named view only where there are views; a value outside
// the table is the whole drawing. A shaded print stores no range.
TEST_F(PrintSettingsStore, TheStoredRangeIsCheckedAgainstThePrintList) {
  const int32_t kept_current = session_list.hist_current;
  session_list.hist_current = 1;
  struct Case {
    const char* stored;
    std::vector<int32_t> listed;
    int32_t expected;
  };
  const Case cases[] = {
      {"1", {}, 1}, {"3", {1, 2}, 3}, {"2", {}, 2}, {"2", {1, 2}, 0}, {"2", {2}, 0},
      {"4", {}, 0},  // no named views
      {"7", {}, 0}, {"-1", {}, 0},
  };
  for (const Case& c : cases) {
    write_ini(user_ini(), "Print", "printrange", c.stored);
    print_list() = c.listed;
    EXPECT_EQ(load_print_range(), c.expected) << c.stored << " with " << c.listed.size() << " listed";
    EXPECT_EQ(print_settings().range_locked, 1) << "no named views";
    EXPECT_EQ(ini_current_file(), user_ini());
  }
  print_list().clear();
  print_settings().shaded_print = 1;
  write_ini(user_ini(), "Print", "printrange", "1");
  EXPECT_EQ(load_print_range(), 0);
  print_settings().range_type = 3;
  save_print_settings(0);
  EXPECT_EQ(read(user_ini(), "printrange"), "1");
  session_list.hist_current = kept_current;
}


// The options step of a print without its dialogs: the settings are read,
// the least printed line width is the one handed in (1 for none), and the
// range is decided only by the command settings: a zoom switch prints the
// display, option 16 takes the stored range; otherwise it stays as given.
TEST_F(PrintSettingsStore, TheOptionsStepWithoutDialogsDecidesTheRangeByTheCommandSettings) {
  const ZoomSwitch kept_zoom = zoom_switch;
  const int32_t kept_current = session_list.hist_current;
  session_list.hist_current = 1;
  write_ini(user_ini(), "Print", "color", "0");
  write_ini(user_ini(), "Print", "printrange", "3");
  write_ini(command_ini(), "Print", "printrange", "3");
  write_ini(command_ini(), "Print", "color", "0");
  struct Case {
    const char* what;
    int32_t command, option16, zoom, min_px;
    int32_t range, least_px;
  };
  const Case cases[] = {
      {"a print as given", 0, 0, 0, 5, 4, 5},
      {"no least width handed in", 0, 0, 0, 0, 4, 1},
      {"the command settings alone", 1, 0, 0, 2, 4, 2},
      {"a zoom switch prints the display", 1, 0, 2, 2, 1, 2},
      {"option 16 takes the stored range", 1, 1, 0, 2, 3, 2},
      {"the stored range after a zoom switch", 1, 1, 4, 2, 3, 2},
      {"a zoom switch without the command settings", 0, 0, 1, 2, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    print_settings() = PrintSettings{};
    print_options() = PrintOptions{};
    print_options().min_line_px = c.min_px;
    print_run_flags.option1 = c.command;
    print_run_flags.option16 = c.option16;
    zoom_switch.previous_mode = c.zoom;
    int32_t range = 4, kind = 0, view = 7, status = 9;
    print_options_dialog(0, range, kind, view, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(range, c.range);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(view, 0);
    EXPECT_EQ(print_settings().print_min_line_px, c.least_px);
    EXPECT_EQ(print_options().print_colour, 0) << "the settings were read";
    int32_t outline = -1;
    get_print_range_type(outline);
    if (c.range != 4) {
      EXPECT_EQ(outline, c.range);
    }
  }
  zoom_switch = kept_zoom;
  session_list.hist_current = kept_current;
}
}  // namespace

namespace {

// Every listed drawing must be shown shaded (bit 2 of its flags in
// SettingsHist); the current drawing stands for an empty list.
TEST_F(PrintSettingsStore, AShadedPrintNeedsEveryListedDrawingShaded) {
  const SessionList kept = session_list;
  session_list = SessionList{};
  session_list.hist_count = 3;
  session_list.hist_current = 2;
  const int32_t slots[] = {0, 7, 8, 9};
  for (int32_t p = 1; p <= 3; ++p) session_list.hist_slot[p] = slots[p];
  write_ini(user_ini(), "SettingsHist", "7", "2");
  write_ini(user_ini(), "SettingsHist", "8", "11");
  write_ini(user_ini(), "SettingsHist", "9", "1");
  struct Case {
    std::vector<int32_t> listed;
    int32_t expected;
  };
  const Case cases[] = {{{}, 1}, {{1, 2}, 1}, {{1, 3}, 0}, {{3}, 0}};
  for (const Case& c : cases) {
    print_list() = c.listed;
    EXPECT_EQ(all_listed_shaded(), c.expected) << c.listed.size();
  }
  session_list = kept;
}

// Single pixels and line end pixels print on every printer, whether or not
// it prints through a palette: without them the dots of dotted lines and
// one-pixel points would vanish from the paper.
TEST_F(PrintSettingsStore, EndPixelsPrintWithOrWithoutAPalette) {
  const int32_t kept = print_job.palette_printing;
  for (int32_t palette : {0, 1}) {
    print_job.palette_printing = palette;
    EXPECT_EQ(print_output_settings().end_pixel, 1) << palette;
    EXPECT_EQ(print_job.palette_printing, palette) << "left as it is";
  }
  print_job.palette_printing = kept;
}

}  // namespace
