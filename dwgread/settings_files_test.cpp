/*
 * These tests check that the ini files on disk reach the reader's global state. The fixture's
 * tests first place a file in its temporary folder, then run init() or init_reader(), and last
 * compare what was filled in: dxfin_settings, pen_map, the font name in staged_text, or the option
 * bits. Because that state is shared, the styles and the user ini path that a test sets are put
 * back at its end. The last test needs no fixture and starts real programs to check exit codes and
 * argument passing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "dwgread/run_and_wait.h"
#include "dwgread/staged_entities.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/text_fonts.h"
#include "runtime/ini.h"
#include "testing/test_paths.h"

namespace {

using SettingsFiles = ReaderTest;

// The dxf6.ini that ships beside the program holds the defaults the reader
// takes when the file is missing.
TEST_F(SettingsFiles, TheShippedDxfIniHoldsTheDefaults) {
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", tmp_.file("program/dxf6.ini"));
  ASSERT_EQ(init(), 0);
  // A missing file would give the same defaults and pass the comparisons below, so the empty log
  // and the path are what show that the file was found.
  EXPECT_TRUE(reader_fakes.log.empty());  // found: no message 1217
  EXPECT_EQ(dxf_ini_path(), tmp_.file("program/dxf6.ini"));
  const DxfInSettings defaults;
  const DxfInSettings& s = dxfin_settings;
  EXPECT_EQ(s.delete_points, defaults.delete_points);
  EXPECT_EQ(s.use_offset, defaults.use_offset);
  EXPECT_EQ(s.store1_subd_each_vport, defaults.store1_subd_each_vport);
  EXPECT_EQ(s.dont_trans_frozen_ents, defaults.dont_trans_frozen_ents);
  EXPECT_EQ(s.need_laystates, defaults.need_laystates);
  EXPECT_EQ(s.check_double_points, defaults.check_double_points);
  EXPECT_EQ(s.create_ngas_from_attribs, defaults.create_ngas_from_attribs);
  EXPECT_EQ(s.create_text_from_attribs, defaults.create_text_from_attribs);
  EXPECT_EQ(s.ignore_blank_text, defaults.ignore_blank_text);
  EXPECT_EQ(s.ignore_blank_attrib, defaults.ignore_blank_attrib);
  EXPECT_EQ(s.trans_xrefs, defaults.trans_xrefs);
  EXPECT_EQ(s.bulge_min_val, defaults.bulge_min_val);
  EXPECT_EQ(s.use_spec_poly_widths, defaults.use_spec_poly_widths);
  EXPECT_EQ(s.map_hat_sym, defaults.map_hat_sym);
  EXPECT_EQ(s.match_fonts_first, defaults.match_fonts_first);
  EXPECT_EQ(s.max_spline_segs, defaults.max_spline_segs);
  EXPECT_EQ(s.use_code_page, defaults.use_code_page);
  EXPECT_EQ(s.acis_max_file_size_faces, defaults.acis_max_file_size_faces);
  EXPECT_EQ(s.use_weights_2000, defaults.use_weights_2000);
  EXPECT_EQ(s.dont_use_mapped_widths_in_blocks, defaults.dont_use_mapped_widths_in_blocks);
  EXPECT_EQ(s.thick_polys, defaults.thick_polys);
  // The pen map is the identity: colour 7, for example, has pen 7, and every width is 25.
  for (int32_t c = 0; c < kPenMapColours; ++c) {
    EXPECT_EQ(pen_map[c].pen, c);
    EXPECT_EQ(pen_map[c].width, 25);
  }
}

// The shipped dxf6.ini maps drawing fonts only to the stroke fonts that ship
// beside the program.
TEST_F(SettingsFiles, TheShippedFontSectionsNameShippedFonts) {
  // The lookup below is exact, so a value in lower case, with an extension or with a trailing
  // blank counts as not shipped.
  const std::set<std::string> shipped = {"SIMPLEX_UF", "SIMPLEX", "ROMANS", "ISOCP",   "TXT",     "MONOTXT",
                                         "ROMANC",     "COMPLEX", "ROMANT", "ITALIC",  "ITALICT", "SCRIPTS",
                                         "SCRIPTC",    "GDT",     "AS_SYM", "GREEKS",  "TECHNO_M_UF",
                                         "LTYPESHP"};
  const std::string ini = std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini";
  std::filesystem::copy_file(ini, tmp_.file("program/dxf6.ini"));
  ASSERT_EQ(init(), 0);
  // Every value of the three sections.
  std::ifstream in(ini);
  std::string line, section;
  int values = 0;
  while (std::getline(in, line)) {
    // The whole line is kept, brackets included, and stays in force until the next header.
    if (!line.empty() && line[0] == '[') section = line;
    const size_t eq = line.find('=');
    // Headers and empty lines have no '=' and are skipped here. In a line such as "romans=ROMANS"
    // eq is 6, and the value starts at 7.
    if (eq == std::string::npos || line[0] == ';') continue;
    if (section == "[MapFontsIn]" || section == "[DefaultFont]" || section == "[BackwardsFonts]") {
      EXPECT_EQ(shipped.count(line.substr(eq + 1)), 1u) << section << " " << line;
      ++values;
    }
  }
  // Without this count the loop would pass even if no section name matched and nothing had been
  // compared.
  EXPECT_GT(values, 20);
  // Through the mapping: a shipped font by its own name, an unknown one by
  // the default, a backwards style by its own font.
  TextStyle s;
  for (const char* font : {"romans.shx", "Isocp.SHX", "unknown.shx", "txt"}) {
    s.name = std::string("style ") + font;
    s.font_file = font;
    style_table.records.push_back(s);
  }
  std::string font, face;
  int32_t truetype = 0;
  map_text_font("style romans.shx", font, 0, 0, truetype, face);
  EXPECT_EQ(staged_text.font_name, "ROMANS");
  map_text_font("style Isocp.SHX", font, 0, 0, truetype, face);
  EXPECT_EQ(staged_text.font_name, "ISOCP");
  map_text_font("style unknown.shx", font, 0, 0, truetype, face);
  EXPECT_EQ(staged_text.font_name, "SIMPLEX_UF");
  // The 2 marks the text as backwards, which takes precedence over the style's own font file.
  map_text_font("style txt", font, 2, 0, truetype, face);
  EXPECT_EQ(staged_text.font_name, "TECHNO_M_UF");
  // The styles were pushed into the shared table, so they are released before another test runs.
  free_style_table();
}

TEST_F(SettingsFiles, UserPreferencesOfTheReader) {
  // The checks below are not fatal, so the line that restores this path is reached even when one
  // of them fails.
  const std::string old_user = user_ini_path();
  set_user_ini_path(tmp_.write("work/vtuser.ini", "[Prefs]\nXrefsCache=0\nZoomCad=0\n"));
  EXPECT_EQ(get_xrefs_cache_flag(), 0);
  double tolerance = 0.0001;
  int32_t check = 0, ngas = 0, options = 0, mode = 0, bytes = 0, quiet = 0, status = 0, explode = 0;
  init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
  // Only bit 8 follows ZoomCad; the other option bits are left unchecked.
  EXPECT_EQ(options & 8, 0);
  // A print run from the command line zooms to the drawing whatever the user chose.
  reader_fakes.print_run = 1;
  init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
  EXPECT_EQ(options & 8, 8);
  set_user_ini_path(tmp_.write("work/vtuser.ini", "[Prefs]\n"));
  // With the key absent the flag is 1, so only an explicit 0 has turned it off above.
  EXPECT_EQ(get_xrefs_cache_flag(), 1);
  set_user_ini_path(old_user);
}

TEST(RunAndWait, RunsAnArgumentVectorAndGivesItsExitCode) {
  // Neither a normal exit nor the -1 of a crash gives -9, so a code that was never written would
  // show.
  int32_t code = -9;
  EXPECT_EQ(run_and_wait("/bin/sh", {"-c", "exit 3"}, code), 0);
  EXPECT_EQ(code, 3);
  // Arguments reach the program as they are: no shell splits or expands them.
  EXPECT_EQ(run_and_wait("/bin/test", {"a b;c", "=", "a b;c"}, code), 0);
  EXPECT_EQ(code, 0);
  // A failed start returns before the exit code is written, so only the result is checked.
  EXPECT_NE(run_and_wait("/nonexistent/program", {}, code), 0);
}

}  // namespace
