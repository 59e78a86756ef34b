#pragma once
// Routines that the display folder calls in folders above it. Each is defined
// by the folder that owns it (which includes this header, so the signatures
// stay one); tests of the display folder link fakes from display/fakes/.
//
// One section per owner folder, in layer order; what the lower upcall
// headers declare (G_DRAWING_MARKUPS, drawing_tolerance, print_running, …) is
// not repeated here.
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

class DeviceContext;

// ---- Native drawing files (files/) ----

// Reads the definition that the reference drawer opened (kind 1 a block file,
// 2 a sub-drawing) into the database through the insertion given by the three
// scales and six[] (shift x, y, z, angles about z, x, y): mode 0 draws what was
// read (the walk) and takes it back, -1 keeps it.
void READ_REFSYM(int32_t& mode, int32_t& kind, double& sx, double& sy, double& sz, double* six);
// Starts the record reader at record 1 (p 999: the next read fetches it).
void UBEGIN(int32_t& p);
// Makes the drawing file current and selects the sub-drawing named by the two
// name words; ierr 1 (reported) when either fails.
void UDFNM2(TextRef file, int32_t* name_words, int32_t& ierr);
// Opens a block file for reading on the drawing-file unit (closing what it
// held), found along the engine's folders with shared opening off; error 0
// when opened.
void open_block_file(TextRef name, int32_t& error);
// Forgets which drawing file the record layer has open, so that the next
// access opens files by name again.
void forget_open_drawing_file();

// ---- Drawing import (import/) ----

// The importers' switch around a file read (1 off, 0 on again); the symbol
// extents worked out by drawing use it too.
void SET_NO_DRA_W(int32_t& flag);

// 1 while the import, the mark-up or the QA code builds a block definition.
int32_t block_build_running();

// The import's state word: 2 while the circles read are converted into
// points and lines.
int32_t import_state_word();
// While the import measures a text with its font map: the font number its
// style table gives for the current style; else 0.
int32_t import_text_style_font();
// The first view after an import, from the drawing's start-up view, limits or
// extents (also after a raster image or PDF page has been placed).
void ZOOM_INITIAL_VIEW();
// The extended data of the staged entity (flags bit 0 set) onto symbol n,
// which is listed as hyperlinked when the data held a hyperlink.
void attach_symbol_extra_data(int32_t& flags, int32_t& n);
// Resets the extents of the circle record in the buffer (XJCIRC) and widens
// them by the four corners of the square centre (x, y) +- r in the circle's
// plane, each taken into world coordinates through the circle's frame.
void CIRCLE_EXTENTS(double& x, double& y, double& r);

// ---- Views and shading (views/) ----

// Sets the drawing's line-type scale (XJCONT) and applies it to the line types.
void SET_SCALE_LT(double& scale);
// 1 while the shaded view collects the faces of the drawing.
int32_t shade_pass();
// One record of integers, one of reals, into the shaded view's scratch file.
void write_shade_scratch_words(const int32_t* words, int32_t count);
void write_shade_scratch_reals(const double* values, int32_t count);
// Save the drawing state (pens, modes, clip) on the integer stack before a
// walk, and restore it after.
void PUSH_B4_DRAW();
void POP_AFT_DRAW();
// Cursor state and rotation matrix reset before view commands.
void LOCKOF();
// 1 while the view is fitted for drawing into an image.
int32_t IMAGE_ZOOM_ON();
// Records the aspect ratio (height / width) of the current raster document.
void SET_BM_ASPECT_RATIO(double& width, double& height);
// The plan rotation as a quarter turn (0, 90, 180, 270) and the quarter turn
// that the 3-D view applies (0 when none).
void GET_VIEW_ROT_IMAGE(int32_t& rotation, int32_t& turn_3d);
// 1 while an in-line zoom or pan (keys, wheel) is in progress.
int32_t INQ_INLINE_ZP();
// Zoom 1:1 of an image document (one image pixel per view pixel) and redraw.
void VWSCALE1TO1();
// Fit the view of the image being rendered to the whole drawing, or to the
// stored display range, inside the margins (fractions of the image width
// and height) and redraw into the current target.
void ZOOM_ALL_IMAGE(double& margin_x, double& margin_y);
void ZOOM_DISPLAY(double& margin_x, double& margin_y);
// The view's background colour (packed RGB); the loaded images are freed and
// loaded again for it.
void SET_BACKGROUND_COL(int32_t& colour, int32_t& mode);
// 0 drawing goes to the screen, 1 into an image, 2 into an image that holds
// the base raster image already.
void FLAG_DRAW_TO_IMAGE(int32_t& value);
// The plan rotation of the view as a quarter turn: 0, 90, 180 or 270.
void GET_VIEW_ROT(int32_t& rotation);
// The file of raster symbol n looked up; when the status is below 1 (found)
// its full path is in string slot 1.
void BITMAP_NAME(int32_t& n, int32_t& status);

// ---- Documents and settings (documents/) ----

// 1 when the current document is a point shapefile.
int32_t IS_POINTS_SHAPEFILE();
// The shapefile type of the current document: -1 for a drawing made by the
// shapefile converter, 0 for none.
int32_t shapefile_type();
// Records the page count (at least 1) of a multi-page raster or PDF
// document with the current drawing.
void UPDATE_IMG_PAGES(int32_t& pages);
// The PDF page of the drawing drawn into the current target: opens the file
// named in string slot 1 when no document is open; the page lies at the world
// origin, so the pixel position is not used. Returns the draw's result.
int32_t draw_pdf_page(int32_t& page, int32_t& ix, int32_t& iy);
// The zoom mode of an import as the command line's start-up view switch
// replaces it: 5 asks for the QA symbol of "/zq="; a mode the switch does
// not replace comes back as it was.
int32_t startup_zoom_import_mode(int32_t mode);

// The Save Image settings (section "SaveImageCmd" of the main ini on the
// command line, "SaveImageUser" of the user ini from the dialog), as the
// image saving reads them.
struct SaveImageSettings {
  int32_t background = 1;               // "bg": 1 white, 0 black
  int32_t range = 0;                    // "Range": 0 extents, 1 display, 2 window
  int32_t width = 2400, height = 1500;  // "w", "h": image size in pixels
  int32_t min_pixels = 2;               // "MinPix": least line thickness in pixels
  int32_t dpi = 96;                     // "DPI"
  int32_t fit_type = 0;                 // "FitImageFixedWidth": 0 scaled, 1 fixed width, 2 matches the base raster image
  int32_t fit_active = 0;               // the size follows the fit rules (the dialog's "Fit" box)
  int32_t fit_by_default = 0;           // "FitImageByDefault": fit whenever the area changes
  int32_t margin_pixels = 25;           // "SaveImageMarginPixels", on each side
  int32_t drawing_units = 1;            // "SaveImageDrawingUnits": 0 inches, 1 mm
  int32_t margin_units = 2;             // "SaveImageMarginUnits": 0 inches, 1 mm, 2 pixels
  double margin = 0.25;                 // "SaveImageMargin", in inches or mm
  double scale = 1.0;                   // "scalevalDrawing": image length per drawing length
  int32_t line_weight_index = 2;        // "iweight": position in the line-weight scale table
  int32_t map_pens = 0;                 // "MapPens": darken light pens
  int32_t colour = 0;                   // "color" (command line): 1 grey, 2 black and white
  double relthick = 1.0;                // "relthick" (command line): line-weight factor
  // Sub-types: "Tifsubtype", "Jpgsubtype", "Bmpsubtype", "Calsubtype",
  // "Pngsubtype", "Gifsubtype".
  int32_t tif_subtype = 1, jpg_subtype = 1, bmp_subtype = 0, cal_subtype = 0, png_subtype = 0, gif_subtype = 0;
};
SaveImageSettings& save_image_settings();
// Read "SaveImageCmd" of the main ini into the settings (a missing key keeps
// the value): the settings without the sub-types, and the sub-types.
void load_save_image_cmd_settings();
void load_save_image_subtypes();
// The remembered sub-type of a format: 2 TIFF, 3 JPEG, 4 CALS, 6 PNG, any
// other BMP.
int32_t default_subtype(int32_t format);
// The image format code of a type word: "bmp" 1, "tif" 2, "jpg" 3, "cal" 4,
// "gif" 5, "png" 6, "pdf" 7; an unknown word gives 1 with the default flag,
// else 0.
int32_t image_type_code(const std::string& word, int32_t default_flag);
// Sizes, renders (render_view_to_image) and writes (save_image_buffer) the
// view; sub-type -1 takes the format's remembered one. 1 saved, 0 cancelled,
// -1 when the rendering failed, else the writer's error code.
int32_t save_image_run(const std::string& path, int32_t format, int32_t subtype, int32_t command_line);
// Loads raster symbol n, puts its file path into string slot 1, gives its
// image slot and takes it from the symbol (its image_slot becomes 0).
void GET_BM_NAME_AND_HANDLE(int32_t& n, int32_t& slot);
// The file name of the current drawing; 0 when no drawing is open.
int32_t get_current_drawing_name(std::string& name);
// The current page of the document and its page and layout counts.
int32_t INQ_CUR_DRWG_PAGES(int32_t& page, int32_t& layouts);
// 1 when the document is one raster image and nothing else; its base raster
// symbol and page.
int32_t IS_SINGLE_BITMAP();
void GET_BASE_BITMAP(int32_t& symbol, int32_t& page);
// The image fill's greys (keys "0", "1", "2" of section "Grays" of the
// customer edition's ini) and the chosen one (key "last").
struct FillGreys {
  int32_t grey[3] = {192, 128, 64};
  int32_t chosen = 0;
};
FillGreys& fill_greys();

// Looks the model-space layer up once and keeps its index.
void GET_MSPACE_LAYER();
// The Explode Individual Blocks dialog: the explode-all box starts from the
// remembered choice, the viewports box clear. 0 when cancelled (nothing
// changed); else 1 with both choices, the explode-all one remembered.
int32_t explode_blocks_dialog(int32_t& explode_all, int32_t& viewports);

// ---- Selection, inquiry and measurement (inquiry/) ----

// The highlight colour setting: -2 while selected entities are highlighted,
// else 0.
int32_t IQ_COLOUR();
// The symbol number of the area label attached to plane n, 0 when none.
int32_t INQ_PLA_HAS_M_LABEL(int32_t& n);
// 1 when the drawing holds an active block reference on a layer that is on;
// else 0, and with message 1 "Drawing does not have any Blocks" is shown
// (not while a file is imported).
int32_t IHAS_REFSYMS(int32_t& message);
// The range test of entity n against the selection window: 0 when taken.
// With the window switched off (SET_WHOLDR 1) an active entity of the kind
// is taken; kind -5 asks for an active block reference on a layer that is on.
int32_t KENTOT(int32_t& kind, int32_t& n);
// Lets the user pick a symbol of the kinds (2 block references): symbol and
// the point picked; a result above 2 means the pick was cancelled.
void SYMSEL(int32_t& symbol, double& x, double& y, double& z, int32_t& result, int32_t& kinds);
// Pick aid: an exclusive-or marker at the insertion point of every visible
// symbol of the kinds (1 texts, 2 block references, 4 others); count the
// symbols marked. A second call takes the markers away.
void DWSYRF(int32_t& kinds, int32_t& mode, int32_t& count);

// The symbol nearest the point (its insertion point within four pixels, or
// the point inside its box) of the kinds (1 texts, 2 block references, 4
// raster images, 8 PDF pages); 0 when none.
void SYMSL1(int32_t& symbol, double& x, double& y, double& z, int32_t& kinds, int32_t& mode, int32_t& total,
            int32_t& cancel);
// Raster symbol n: its lower-left corner, box width and height, pixel width
// and height (rounded) and image slot (0 when not loaded).
void IMAGE_INFO(int32_t& n, double& x, double& y, double& width, double& height, int32_t& pixel_width,
                int32_t& pixel_height, int32_t& slot);

// ---- Mark-up and QA symbols (markup/) ----

// 1 while the mark-up layer is the only active layer.
int32_t INQ_MU_LAY_ACTIVE_ONLY();
// Makes the mark-up layer the only active layer (storing the active layers).
void MARKUP_LAYER_ACTIVE_ONLY();
// Switches the mark-up layer on (1) or off (0).
void ACTIVATE_MARKUP_LAYER(int32_t& on);
// Redraws the mark-ups over the picture (XJWAL_NO_REFRESH with the
// mark-ups-being-drawn flag set).
void DRAW_MARKUPS();
// 1 when plane n is the leader of a QA symbol (owner := the symbol), else 0.
int32_t INQ_IS_QA_LEADER(int32_t& n, int32_t& owner);
// Re-applies the mark-up, dimension and QA pens (after the palette changed).
void refresh_markup_pens();

// ---- DXF and DWG writing (dxfwrite/) ----

// 1 while a DXF/DWG export runs.
int32_t export_running();
// The name of the block the export writes now: copied into name (256
// characters); the result is its length field.
int32_t export_block_name(TextRef name);
// Writes the block being drawn into the export as a block.
void DXFOUT_BLOCK();
// One segment of a curve into the export's output polyline; flag 1 keeps a
// short segment.
void DXFOUT_ADDPOL(double* from, double* to, int32_t& flag);
// After a curve: the writer starts a fresh output polyline (not for a spline
// edge of a hatch boundary).
void dxfout_curve_done();

// ---- Printing (print/) ----

// Ends the print job of a print run.
void END_PRINTJOB();
// Pen widths in output pixels for the printer or image resolution.
void SET_PRN_LNWIDS();
// The percentage in the print progress display.
void PROGRESSMSG(int32_t& percent);
// The print range code of the print settings; the print line-width factor
// back to 1.0.
void set_print_range_code(int32_t code);
void reset_print_line_width_factor();
// 1 when the printer printed to is a PDF printer.
int32_t is_pdf_printer();
// The printer device context of the current print job (null when none).
DeviceContext* get_printer_dc();
// Saves the display scale and origin (restore_screen_target puts them back);
// a positive resolution also sets the millimetres per image dot.
void STORE_DISPLAY_SCALE(int32_t& dpi);

// ---- Application frame (app/) ----

// 1 when saving is locked by the administrator (flag 1: the clipboard copy).
int32_t is_save_locked(int32_t flag);
// The print request and the image-save request of the command line (0 none).
int32_t& print_request();
int32_t& image_save_request();

// The radio mark on one of the image quality items 156-159 (index 0-3).
void check_rotation_menu_item(int32_t index);
