// The start-up load of the preferences: each key from its file and section
// with its default, which file wins, the page-orientation migration and the
// rotation codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "display/imaging_settings.h"
#include "documents/editions.h"
#include "documents/fakes/app_fakes.h"
#include "documents/fakes/plotimport_fakes.h"
#include "documents/frame_services.h"
#include "documents/preferences.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"

namespace {

// Runs the load against real ini files in a temporary folder, with the main, user and installation
// ini as three separate files so that a test can tell which one a value came from. Tests also call
// SetUp themselves to start a further case from nothing.
class Preferences : public testing::Test {
 protected:
  // Fresh settings: no ini file, every preference at its built-in value.
  void SetUp() override {
    // Needed for the repeated SetUp calls within one test, where the files of the previous case
    // are still in the folder.
    for (const char* name : {"vistrane.ini", "server/vistrane.ini", "vtuser.ini"}) std::filesystem::remove(tmp_.file(name));
    reset_folder_state();
    // The installation's program ini, then the main ini redirected to
    // another copy as a server set-up does.
    std::string user;
    network_user_setup(tmp_.path(), user);
    // The main ini lies in this subfolder, which must exist before a test writes the file; a
    // repeated call finds it there and does nothing.
    std::filesystem::create_directories(tmp_.file("server"));
    set_main_ini_path(tmp_.file("server/vistrane.ini"));
    set_user_ini_path(tmp_.file("vtuser.ini"));
    // The load keeps the held value of many missing keys, so without this reset a value from an
    // earlier case would pass for a default.
    viewer_prefs = ViewerPrefs{};
    imaging_settings = ImagingSettings{};
  }
  // The settings are globals shared by the whole test program, so they are put back for the tests
  // that run afterwards.
  void TearDown() override {
    reset_folder_state();
    viewer_prefs = ViewerPrefs{};
    imaging_settings = ImagingSettings{};
  }
  std::string main_ini() const { return tmp_.file("server/vistrane.ini"); }
  std::string user_ini() const { return tmp_.file("vtuser.ini"); }
  std::string install_ini() const { return tmp_.file("vistrane.ini"); }
  // ASSERT_TRUE needs a function returning void, and its failure leaves only this helper: the
  // calling test goes on, but is marked as failed.
  static void put(const std::string& path, const char* section, const char* key, const char* value) {
    ASSERT_TRUE(profile_write(path, section, key, value));
  }
  TempDir tmp_;
};

TEST_F(Preferences, EachKeyHasItsDefaultWhenNoFileHoldsIt) {
  // Must come before the table, which copies the values at the moment it is built.
  load_preferences();
  const ViewerPrefs& p = viewer_prefs;
  const struct {
    const char* name;
    int32_t value, expected;
  } cases[] = {
      {"SavePDF", p.save_pdf, 1},           {"lineweight", p.pdf_lineweight, -99},
      {"MRU", p.recent_files, 5},           {"initPageOrient", p.page_orientation, 3},
      {"UseStyleSheet", p.use_style_sheet, 1}, {"SearchBitmaps", p.search_bitmaps, 1},
      {"IgnoreNotFoundXrefs", p.ignore_not_found_xrefs, 0}, {"XrefsCache", p.xrefs_cache, 1},
      {"Draworder", p.draw_order, 0},       {"LaunchWithoutAsking", p.launch_without_asking, 0},
      {"GrayScaleImages", imaging_settings.greyscale_images, 1}, {"ConfirmQuit", p.confirm_quit, 0},
      {"ExplodeAll", p.explode_all, 0},     {"ZoomBmp", p.zoom_bmp, 0},
      {"ZoomCad", p.zoom_cad, 1},           {"Axes", p.axes, 0},
      {"Tracking", p.tracking, 1},          {"RotateAllPages", p.rotate_all_pages, 1},
      {"UnzipLimitMB", p.unzip_limit_mb, 2048},
      {"Dark", imaging_settings.level, 1},  {"Displaymode", imaging_settings.smoothing, 0},
      {"gamma0", imaging_settings.paint_levels[0], 200}, {"gamma2", imaging_settings.paint_levels[2], 50},
      {"PrnSetPixel", p.prn_set_pixel, 1},  {"dpi", p.pdf_dpi, 2400},
      {"maxDpiForPdfRaster", p.max_dpi_pdf_raster, 300}, {"distrib", p.distrib, 0},
      {"vectordrawings", p.vector_drawings, 1}, {"rasterimages", p.vector_raster_images, 0},
      {"pdfdocuments", p.vector_pdf_documents, 1}, {"Tif", p.rotate_tif, 0},
      {"Hpg", p.rotate_hpg, 0},             {"Type", p.units_type, 1},
      {"Precision", p.units_precision, 4},  {"ArchCoords", p.arch_coords, 0},
  };
  // The key's name is added to the message because the failing line is the same for the whole
  // table.
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
  // Checked outside the table, whose values are int32_t; the folders below are strings and stay
  // out for the same reason.
  EXPECT_DOUBLE_EQ(imaging_settings.paint_darkness, 1.0);
  EXPECT_EQ(p.export_dir, "");
  EXPECT_EQ(p.save_copy_folder, "");
  EXPECT_EQ(get_draworder_pref(), 0);
  EXPECT_EQ(get_units_type(), 1);
  EXPECT_EQ(confirm_quit_pref(), 0);
}

TEST_F(Preferences, EachKeyIsReadFromItsOwnFileAndSection) {
  const struct {
    int which;  // 0 main, 1 user, 2 installation
    const char* section;
    const char* key;
    const char* value;
    // A function rather than a value, because the table is built before any load: each row has to
    // look at the setting after its own file was read.
    std::function<int32_t()> held;
    // The held number, which can differ from the text in the file: "270" under "Rotate" is held as
    // code 3. Each row expects something other than the built-in value, or the wrong-file check
    // below could not tell a read from a default.
    int32_t expected;
  } cases[] = {
      {0, "Run", "SavePDF", "0", [] { return viewer_prefs.save_pdf; }, 0},
      {0, "SavePDF", "lineweight", "4", [] { return viewer_prefs.pdf_lineweight; }, 4},
      {1, "Print", "initPageOrient", "2", [] { return viewer_prefs.page_orientation; }, 2},
      {1, "Prefs", "UseStyleSheet", "0", [] { return viewer_prefs.use_style_sheet; }, 0},
      {1, "Prefs", "SearchBitmaps", "3", [] { return viewer_prefs.search_bitmaps; }, 3},
      {1, "Prefs", "IgnoreNotFoundXrefs", "1", [] { return viewer_prefs.ignore_not_found_xrefs; }, 1},
      {1, "Prefs", "XrefsCache", "0", [] { return viewer_prefs.xrefs_cache; }, 0},
      {1, "Prefs", "Draworder", "1", [] { return get_draworder_pref(); }, 1},
      {1, "Prefs", "LaunchWithoutAsking", "1", [] { return viewer_prefs.launch_without_asking; }, 1},
      {1, "Prefs", "GrayScaleImages", "0", [] { return imaging_settings.greyscale_images; }, 0},
      {1, "Prefs", "ConfirmQuit", "1", [] { return confirm_quit_pref(); }, 1},
      {1, "Prefs", "ExplodeAll", "1", [] { return viewer_prefs.explode_all; }, 1},
      {1, "Prefs", "ZoomBmp", "1", [] { return viewer_prefs.zoom_bmp; }, 1},
      {1, "Prefs", "ZoomCad", "2", [] { return viewer_prefs.zoom_cad; }, 2},
      // Keys match without regard to case.
      {1, "Prefs", "axes", "1", [] { return viewer_prefs.axes; }, 1},
      {1, "Prefs", "Tracking", "0", [] { return viewer_prefs.tracking; }, 0},
      {1, "Prefs", "RotateAllPages", "0", [] { return viewer_prefs.rotate_all_pages; }, 0},
      {1, "Prefs", "UnzipLimitMB", "300", [] { return viewer_prefs.unzip_limit_mb; }, 300},
      {1, "Imaging", "Dark", "2", [] { return imaging_settings.level; }, 2},
      {1, "Imaging", "PrnSetPixel", "0", [] { return viewer_prefs.prn_set_pixel; }, 0},
      {1, "PDF-XChange", "dpi", "600", [] { return viewer_prefs.pdf_dpi; }, 600},
      {1, "PDF-XChange", "maxDpiForPdfRaster", "150", [] { return viewer_prefs.max_dpi_pdf_raster; }, 150},
      {2, "miscellaneous", "distrib", "5", [] { return get_distrib_edition(); }, 5},
      {2, "PDFVectorRenderer", "vectordrawings", "0", [] { return viewer_prefs.vector_drawings; }, 0},
      {1, "PDFVectorRenderer", "pdfdocuments", "0", [] { return viewer_prefs.vector_pdf_documents; }, 0},
      {1, "Rotate", "Cal", "270", [] { return viewer_prefs.rotate_cal; }, 3},
      {1, "Units", "Type", "0", [] { return get_units_type(); }, 0},
      {1, "Units", "Precision", "7", [] { return viewer_prefs.units_precision; }, 7},
      {1, "Units", "ArchCoords", "1", [] { return viewer_prefs.arch_coords; }, 1},
  };
  for (const auto& c : cases) {
    // Every row starts with no ini files and built-in values, so a key written for one row cannot
    // affect the next.
    SetUp();
    const std::string file = c.which == 0 ? main_ini() : c.which == 1 ? user_ini() : install_ini();
    put(file, c.section, c.key, c.value);
    load_preferences();
    EXPECT_EQ(c.held(), c.expected) << c.section << "/" << c.key;
    // The same key in a file the load does not read it from changes nothing.
    SetUp();
    // A user key is tried in the main ini and a main key in the user ini.
    const std::string other = c.which == 1 ? main_ini() : user_ini();
    // The installation rows are left out because the vector renderer keys may also come from the
    // user ini; "distrib" gets its wrong-file check in the next test. Making the section a
    // std::string compares the text, not the pointers.
    if (c.which != 2 && c.section != std::string("PDFVectorRenderer")) {
      put(other, c.section, c.key, c.value);
      load_preferences();
      EXPECT_NE(c.held(), c.expected) << c.section << "/" << c.key << " read from the wrong file";
    }
  }
}

TEST_F(Preferences, TheUserIniWinsOverTheMainAndTheInstallationIni) {
  put(main_ini(), "RecentlyUsed", "MRU", "8");
  put(user_ini(), "RecentlyUsed", "MRU", "3");
  put(install_ini(), "PDFVectorRenderer", "rasterimages", "1");
  // 0 is also the built-in value, so the result shows that the user ini replaced the 1 read from
  // the installation ini just before.
  put(user_ini(), "PDFVectorRenderer", "rasterimages", "0");
  load_preferences();
  EXPECT_EQ(viewer_prefs.recent_files, 3);
  EXPECT_EQ(viewer_prefs.vector_raster_images, 0);

  // Each alone counts.
  SetUp();
  put(main_ini(), "RecentlyUsed", "MRU", "8");
  put(install_ini(), "PDFVectorRenderer", "rasterimages", "1");
  load_preferences();
  EXPECT_EQ(viewer_prefs.recent_files, 8);
  EXPECT_EQ(viewer_prefs.vector_raster_images, 1);

  // "distrib" is the installation's: the redirected main ini and the user
  // ini do not change it.
  SetUp();
  put(main_ini(), "miscellaneous", "distrib", "2");
  put(user_ini(), "miscellaneous", "distrib", "2");
  load_preferences();
  EXPECT_EQ(get_distrib_edition(), 0);
}

// The load clamps to 0-10, so 25 is held as 10 and -3 as 0. The file itself is not corrected.
TEST_F(Preferences, RecentFilesBeyondTheMenuFitAreHeldToTheList) {
  put(user_ini(), "RecentlyUsed", "MRU", "25");
  load_preferences();
  EXPECT_EQ(viewer_prefs.recent_files, 10);
  SetUp();
  put(user_ini(), "RecentlyUsed", "MRU", "-3");
  load_preferences();
  EXPECT_EQ(viewer_prefs.recent_files, 0);
}

TEST_F(Preferences, PageOrientationKeptUnderPrefsMovesToPrint) {
  put(user_ini(), "Prefs", "initPageOrient", "1");
  load_preferences();
  EXPECT_EQ(viewer_prefs.page_orientation, 1);
  // Looks at the file as well as the held value, since the load writes the key back. value_or("")
  // turns a missing key into a plain mismatch.
  EXPECT_EQ(profile_read(user_ini(), "Print", "initPageOrient").value_or(""), "1");

  // With the key in neither section, the default 3 is both held and written under "Print".
  SetUp();
  load_preferences();
  EXPECT_EQ(viewer_prefs.page_orientation, 3);
  EXPECT_EQ(profile_read(user_ini(), "Print", "initPageOrient").value_or(""), "3");

  // An existing "Print" value wins and is left as it is.
  SetUp();
  put(user_ini(), "Print", "initPageOrient", "2");
  put(user_ini(), "Prefs", "initPageOrient", "1");
  load_preferences();
  EXPECT_EQ(viewer_prefs.page_orientation, 2);
  EXPECT_EQ(profile_read(user_ini(), "Print", "initPageOrient").value_or(""), "2");
}

// Covers both directions: 90 in the file is held as 1, and code 1 is written as "90". The 45 is no
// quarter turn and passes unchanged both ways.
TEST_F(Preferences, RotationsAreHeldAsCodesAndWrittenAsDegrees) {
  put(user_ini(), "Rotate", "Tif", "90");
  put(user_ini(), "Rotate", "Bmp", "45");
  put(user_ini(), "Rotate", "Jpg", "180");
  put(user_ini(), "Rotate", "Hpg", "0");
  load_preferences();
  EXPECT_EQ(viewer_prefs.rotate_tif, 1);
  EXPECT_EQ(load_rotation_pref("Tif"), 1);
  EXPECT_EQ(viewer_prefs.rotate_bmp, 45);
  EXPECT_EQ(viewer_prefs.rotate_jpg, 2);
  EXPECT_EQ(viewer_prefs.rotate_hpg, 0);

  const struct {
    int32_t code;
    const char* written;
  } writes[] = {{0, "0"}, {1, "90"}, {2, "180"}, {3, "270"}, {45, "45"}};
  for (const auto& w : writes) {
    write_rotation_pref("Tif", w.code);
    EXPECT_EQ(profile_read(user_ini(), "Rotate", "Tif").value_or(""), w.written) << w.code;
  }
  // A command-line rotation changes the held code.
  set_load_rotation_pref("jpg", 3);
  EXPECT_EQ(viewer_prefs.rotate_jpg, 3);
}

TEST_F(Preferences, TheStartUpAlsoReadsThePlotSettingsAndTheFolders) {
  put(user_ini(), "Directories", "ExportDir", "/home/u/exports");
  put(user_ini(), "Directories", "SaveCopyFolder", "/home/u/copies");
  // The fake's counter is global and may already have been raised by other tests, so the check is
  // for one more read than before, not for a fixed number.
  const int32_t reads = g_plot_settings_reads;
  load_preferences();
  EXPECT_EQ(g_plot_settings_reads, reads + 1);
  EXPECT_EQ(viewer_prefs.export_dir, "/home/u/exports");
  EXPECT_EQ(viewer_prefs.save_copy_folder, "/home/u/copies");
}

TEST_F(Preferences, WebAddressesAreMainIniSettingsWithTheMakersPagesAsDefaults) {
  // The fixture does not reset these fakes, so the test sets both edition flags itself before the
  // first check and clears them again at the end.
  documents_app_fakes.german = documents_app_fakes.french = 0;
  load_preferences();
  EXPECT_EQ(product_page_url(1), "https://www.orbelco.com/vistrane");
  EXPECT_EQ(support_page_url(), "https://www.orbelco.com/support");
  put(main_ini(), "WebAddresses", "Product", "https://example.org/viewer");
  put(main_ini(), "WebAddresses", "Reseller2Home", "https://reseller2.example");
  put(main_ini(), "WebAddresses", "Reseller2Product", "https://reseller2.example/viewer");
  // No load in between: the address is looked up when asked for, so the key just written already
  // counts.
  EXPECT_EQ(product_page_url(0), "https://example.org/viewer");
  // Reseller 2: its home page as the link's text, its product page opened.
  put(install_ini(), "miscellaneous", "distrib", "2");
  // Unlike the addresses, "distrib" is a held preference, so the new number takes effect only
  // after another load. It selects the "Reseller2" keys.
  load_preferences();
  EXPECT_EQ(product_page_url(1), "https://reseller2.example");
  EXPECT_EQ(product_page_url(0), "https://reseller2.example/viewer");
  // In the German distributor's edition the reseller changes nothing.
  documents_app_fakes.german = 1;
  EXPECT_EQ(product_page_url(1), "https://www.orbelco.de/vistrane");
  EXPECT_EQ(distributor_page_url(), "https://www.orbelco.de");
  documents_app_fakes.german = 0;
  documents_app_fakes.french = 1;
  EXPECT_EQ(distributor_page_url(), "https://www.orbelco.fr");
  documents_app_fakes.french = 0;
  // An over-long address is cut to 255 characters.
  put(main_ini(), "WebAddresses", "Support", ("https://" + std::string(300, 'a')).c_str());
  EXPECT_EQ(support_page_url().size(), 255u);
}

}  // namespace
