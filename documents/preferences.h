#pragma once
// The user's preferences as the program holds them: loaded once at start-up
// from the main, user and installation ini files, changed by the settings
// dialogs and read by the document, view, raster, PDF and print code.
//
// The raster display settings ("Imaging": "Dark", "Displaymode", the gamma
// values, "paintdarkness", and "GrayScaleImages") are held by the display's
// imaging settings, which the load fills; the plot-file settings by the plot
// import, which the load asks to read them.
#include <cstdint>
#include <string>

struct ViewerPrefs {
  // main ini
  int32_t save_pdf = 1;           // "Run"/"SavePDF": 0 removes Save as PDF
  int32_t pdf_lineweight = -99;   // "SavePDF"/"lineweight": pen 8 in PDF output (-99 as printed)
  int32_t recent_files = 5;       // "RecentlyUsed"/"MRU" (main, then user ini): 0-10
  // user ini
  int32_t page_orientation = 3;   // "Print"/"initPageOrient": 0 printer default, 1 portrait, 2 landscape, 3 auto
  int32_t use_style_sheet = 1;    // "Prefs"/"UseStyleSheet": pen widths from the .CTB file
  int32_t search_bitmaps = 1;     // "Prefs"/"SearchBitmaps": 1 browse, 2 ignore if not found, 3 ignore always
  int32_t ignore_not_found_xrefs = 0;  // "Prefs"/"IgnoreNotFoundXrefs": 0 browse, 1 ignore
  int32_t xrefs_cache = 1;        // "Prefs"/"XrefsCache"
  int32_t draw_order = 0;         // "Prefs"/"Draworder": the engine takes it at its start
  int32_t launch_without_asking = 0;  // "Prefs"/"LaunchWithoutAsking"
  int32_t confirm_quit = 0;       // "Prefs"/"ConfirmQuit"
  int32_t explode_all = 0;        // "Prefs"/"ExplodeAll"
  int32_t zoom_bmp = 0;           // "Prefs"/"ZoomBmp": 1 fit raster documents, 0 1:1
  int32_t zoom_cad = 1;           // "Prefs"/"ZoomCad": 1 fit, 2 limits, 0 last saved view
  int32_t axes = 0;               // "Prefs"/"Axes"
  int32_t tracking = 1;           // "Prefs"/"Tracking"
  int32_t rotate_all_pages = 1;   // "Prefs"/"RotateAllPages"
  int32_t unzip_limit_mb = 2048;  // "Prefs"/"UnzipLimitMB": the most a zip archive may unpack to (MB)
  int32_t prn_set_pixel = 1;      // "Imaging"/"PrnSetPixel": single pixels in a print run
  int32_t pdf_dpi = 2400;         // "PDF-XChange"/"dpi"
  int32_t max_dpi_pdf_raster = 300;  // "PDF-XChange"/"maxDpiForPdfRaster"
  // installation ini, then user ini
  int32_t distrib = 0;            // "miscellaneous"/"distrib" (installation ini only): the reseller
  int32_t vector_drawings = 1;    // "PDFVectorRenderer"/"vectordrawings"
  int32_t vector_raster_images = 0;  // "PDFVectorRenderer"/"rasterimages"
  int32_t vector_pdf_documents = 1;  // "PDFVectorRenderer"/"pdfdocuments"
  // user ini
  std::string export_dir;         // "Directories"/"ExportDir"
  std::string save_copy_folder;   // "Directories"/"SaveCopyFolder"
  // "Rotate": rotation codes (0-3 quarter turns; other degrees kept as read)
  int32_t rotate_tif = 0, rotate_bmp = 0, rotate_jpg = 0, rotate_hpg = 0, rotate_cal = 0;
  int32_t units_type = 1;         // "Units"/"Type": 0 architectural, 1 decimal
  int32_t units_precision = 4;    // "Units"/"Precision"
  int32_t arch_coords = 0;        // "Units"/"ArchCoords"
};
extern ViewerPrefs viewer_prefs;

// The ini file of the installation: the program ini as first found at
// start-up (the main ini when none was found).
std::string installation_ini_path();

// A rotation key ("Tif", "Bmp", "Jpg", "Hpg", "Cal") of the current ini file
// and section: 90, 180 and 270 degrees give the codes 1, 2 and 3, any other
// value stays as read (default 0).
int32_t read_rotation_pref(const char* key);
// Writes a rotation code as degrees under key in section "Rotate" of the
// user ini (codes other than 1-3 are written unchanged).
void write_rotation_pref(const char* key, int32_t code);
// The degrees a rotation code stands for, and the code of a number of degrees.
int32_t rotation_code_to_degrees(int32_t code);
int32_t rotation_degrees_to_code(int32_t degrees);

// "Units"/"Type" for the inquiry reports.
int32_t get_units_type();
