#pragma once
// Routines that the graphics folder calls in folders above it. Each is defined
// by the folder that owns it (which includes this header, so the signatures
// stay one); tests of the graphics folder link fakes from graphics/fakes/.
#include <cstdint>
#include <string>

#include "database/upcalls.h"
#include "runtime/fixed_text.h"

class QImage;

// ---- Entity display (display/) ---------------------------------------------------

// The rubber band's curve: a point's coordinates (mapped into the curve frame
// while one is set, z then 0); one point appended to the curve point buffer
// (full 1 once it is full); the buffered points drawn as a curve of the type
// (6: straight segments), leaving the normal line mode set (stop non-zero on
// a user break).
void GETPCV(int32_t& point, double& x, double& y, double& z);
void STOREC(int32_t& count, double& x, double& y, double& z, int32_t& full);
void SPLIN(int32_t& count, int32_t& type, int32_t& stop);

// 1 when the current document is a PDF document.
int32_t IS_PDF_DOCUMENT();

// The state of an image being written (render_view_to_image).
struct ImageOutputSettings {
  int32_t writing = 0;          // an image is being written
  int32_t colour_mode = 1;      // the image colour mode (0 the one that prints black on white)
  int32_t background = 0;       // the image background setting
  int32_t mono_or_grey = 0;     // the image is monochrome or grey
  int32_t min_width = 1;        // the image's minimum line width in pixels
};
const ImageOutputSettings& image_output_settings();
// image_output_settings().writing alone, without the other settings
// gathered: the pen set-up of every entity drawn asks it.
int32_t image_rendering();
// Writes the image to the file in the image format code (1 BMP .. 6 PNG)
// with the sub-type and bits per pixel (0 the format's default); 1 when
// written, else the writer's failure code.
int32_t save_ddb_image(const QImage& image, const std::string& file, int32_t format, int32_t subtype, int32_t bpp);

// 1 while a full redraw (XJWAL_P) runs.
int32_t redraw_in_progress();
// The block drawer's block table: one record per block holding the store of
// its display list and a second store (null when none). Records 1..count.
struct BlockTableRecord {
  parray_header* display_list = nullptr;
  parray_header* second = nullptr;
};
int32_t block_table_count();
BlockTableRecord& block_table_record(int32_t i);
// Frees the table itself (count 0 afterwards).
void free_block_table();

// ---- Native drawing files (files/) ------------------------------------------------------

// 1 while the drawing files are opened for reading and writing (a drawing file
// is being updated); direct-access opens then ask for both.
int32_t drawing_files_read_write();

// ---- DWG and DXF reader interface (dwgread/) -----------------------------------------

// Mirrors the engine's reading-a-drawing flag into the drawing reader.
void set_reading_flag_c(int32_t& flag);
// The staged polyline that the reader and the markup polylines share: its
// flags reset; the markup-drawing flag; its widths given as one constant width.
void reset_polyline_state();
void set_markup_drawing(int32_t flag);
void set_polyline_constant_width(double width);
// The line weight of the next added item.
void set_entity_lineweight(int32_t& weight);
// The shared vertex buffer (x, y, z, bulge, start width, end width).
struct BufferVertex {
  double x = 0, y = 0, z = 0, bulge = 0, start_width = 0, end_width = 0;
};
void vertex_buffer_free();
// Makes room for one more vertex; 0 when memory runs out.
int32_t vertex_buffer_reserve();
// The vertices 0..count-1 and their count.
BufferVertex* vertex_buffer_data();
int32_t& vertex_buffer_count();
double distance_2d(double& x1, double& y1, double& x2, double& y2);

// ---- Drawing import (import/) ----------------------------------------------------------

// 1 while a drawing, plot or point file is being read.
int32_t import_running();
// 1 when the view background is to switch between white and black at the next
// new page (set by a drawing read).
int32_t canvas_colour_pending();
// 1 while an external reference is written to its block file.
int32_t writing_xref_block_file();

// ---- Views and shading (views/) -------------------------------------------------

// Draws (in complement mode: removes again) the box marker of the size around
// a drawing point on the view window; point 0 does nothing.
void DRAW_REMOVE_PT_HILITE(int32_t& point, int32_t& size);
// Locates one point without snapping unless Shift is held: the point's number
// (0 none), its coordinates and the locate code; prompt is a message id.
void SEL1PT(int32_t& point, double& x, double& y, double& z, int32_t& code, int32_t& prompt, int32_t& mode);
// Zooms to the page of the current layout or raster document.
void ZOOM_PAGE(int32_t& mode);
// The view rotation (degrees) that the view commands keep for the current drawing.
double drawing_view_rotation();
// The arc and curve subdivision factor of the view's tolerances (XJTOLE):
// 1.0 normally; a multiplier of the chord length of arcs and curves.
double arc_coarseness();
void set_arc_coarseness(double factor);

// 1 while REDRAW_BG redraws into the background bitmap.
int32_t background_redraw_running();
// 1 when the view shows the whole drawing (the zoomed-to-extents flag).
int32_t zoomed_to_extents();
// 1 while the following drawing goes into an image (FLAG_DRAW_TO_IMAGE).
int32_t drawing_to_image();
// The pen of a shading band.
int32_t IQHIDC(int32_t& band);
// Zooms (2 in, 3 out) or pans (11..14 left, right, down, up; 5..10 and
// 55..58 the navigation keys' steps) the view; mode 1 about the view centre.
void MOUSE_ZOOMPAN(int32_t& code, int32_t& mode);
// The key steps of the locate: 2 zoom in, 3 out, 5 Zoom All, 6 revert; and
// one pan step (the codes of MOUSE_ZOOMPAN).
void ZOOMIN_OUT(int32_t& code);
void PAN_UPDOWN(int32_t& code);
// Redraws the raster images at full quality.
void DRAW_IMAGES();
// Pans the view so that the world point lies in its centre (GPS automatic centring).
void AUTO_PAN_CENTER(double& x, double& y);

// Zooms the view to a range (xmax, xmin, ymax, ymin, zmax, zmin) as the zoom
// by window does.
void ZOOM_TO_RANGE(double* range);
// The zoom code's switches: the background update left pending by an in-line
// zoom or pan, and the zoom-running switch; the redraw through the background
// bitmap with the highlighted point's marker on top.
int32_t& background_update_pending();
int32_t& zoom_running();
void DRAW_BG_MAP_FG(int32_t& mode);

// ---- Documents and settings (documents/) -------------------------------------------

// Non-zero while the Shift key is held.
int32_t shift_key_down();

// Puts the first n characters of the text on the status bar (n = 0: an empty
// message).
void SBMESSAGE(TextRef text, int32_t& n);
// 1 when the current document is a raster image or a PDF page.
int32_t IS_RASTER_DOCUMENT();
// 1 when the current raster document is placed by a world file.
int32_t IHAS_WORLD_FILE();
// Switches the view background between white and black; (0, 1) does not
// store the choice.
void set_canvas_colour_f(int32_t& mode, int32_t& no_write);

// 1 for a raster-image or PDF document.
int32_t IS_LIGHT_RASTER_DOC();
// 1 when the current document is a PDF document.
int32_t INQ_HAS_BASE_PDF();
// The viewer's line-types display switch; 0 draws every colour as 8.
int32_t inq_linetypes_on();
// The mapped pen of the MapPrintPens table (the pen itself when not mapped).
int32_t map_print_pen(int32_t pen);
// Reads the MapPrintPens table (at the end of openg).
void load_map_print_pens();
void free_document_services();
void free_file_filters();
// 1 when the current document is a raster image.
int32_t INQ_HAS_BASE_BITMAP();
// The image display mode (setting "Displaymode" of section "Imaging").
int32_t imaging_display_mode();
// Merges the markups that an import left waiting (timer 3340).
void load_imported_markups();
// The GPS setting of automatic centring, and the hold that an open menu sets.
int32_t gps_auto_centring();
int32_t gps_hold();
// The view window's timers other than 1778, 3337 and 3340: the start-up delay
// 3336 and the open-queue tick 3335.
void on_startup_timer(int32_t view, int32_t id, int32_t repainting);

// ---- Selection, inquiry and measurement (inquiry/) ---------------------------------

// The drawing point nearest (x, y, z) within the pick distance times the
// factor: its number (0 none); when found, x, y, z take its coordinates and
// become the last located point.
void GGETPT(double& x, double& y, double& z, int32_t& point, float& factor);
// The measuring tools' label text height in world units.
void measure_text_size(double& size);
// The arrowhead style of dimensions and leaders.
int32_t get_arrow_head();

// ---- Markup and QA symbols (markup/) -----------------------------------------------

// 1 while the markups are being drawn.
int32_t INQ_DRAWING_MARKUPS();
// The markup line pen; the markup pen and layer as the next entity's properties.
int32_t get_markup_pen();
void select_markup_pen();
void use_markup_layer();
// Adds a markup polyline from the vertex buffer (fewer than 3 points add nothing).
void ADD_MARKUP_POLY(int32_t& status);
// 1 when wipe-out frames are shown (markup setting).
int32_t wipeout_frames_shown();

// ---- DXF and DWG writing (dxfwrite/) -------------------------------------------

// 1 while an export runs the drawing pipeline into the writer.
int32_t dxf_writer_on();
// Writes one segment of the drawing pipeline into the output with the current pen.
void WDXFLIN(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2);

// ---- Printing (print/) ---------------------------------------------------------

// Draws the print window's paper frame at a cursor position (feedback kind 78).
void FAS_PAPER_AREA(double& x, double& y);

// The print settings the device layer reads while a print runs.
struct PrintOutputSettings {
  int32_t end_pixel = 1;              // the printer's end-pixel setting (1 on)
  double line_width_factor = 1.0;     // print line-width factor
  int32_t min_width = 1;              // the printer's minimum line width in printer units
  int32_t pixel_units = 1;            // printer units of one printed pixel
  int32_t black_and_white = 0;        // the print colour setting asks for black and white
  int32_t darken_fill = 0;            // "DarkenFill"
  int32_t keep_markup_pens_coloured = 0;  // "KeepMarkupPensColored"
  int32_t page_y_origin = 0;          // the print page's y origin in printer pixels
  int32_t draw_construction = 1;      // "drawcons": construction lines are printed
};
const PrintOutputSettings& print_output_settings();
// The settings' end_pixel alone, without making the rest: asked for every
// printed line.
int32_t print_end_pixels();
// 1 while the printer device context of a print job exists.
int32_t is_printer_dc_open();
// Selects the current print page's clip region into the printer context.
void select_print_clip();
// The current print page's corners in printer pixels.
void get_print_page_corners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
void free_print_lists();
// The print-cancel flag of the printing progress dialog.
void inq_print_abort(int32_t& flag);
// Restores the display scale saved before a print or image run.
void RESTORE_DISPLAY_SCALE();

// ---- Application frame (app/) --------------------------------------------------------

// A confirmation box: the message text id under the title text id with up
// to four buttons (caption text ids; 0 = no such button; a zero second
// caption gives one button). answer = the button pressed, 1 to 4; a pending
// command answers the last button.
void run_dialog_paper_area(int32_t& message, int32_t& title, int32_t& caption1, int32_t& caption2,
                           int32_t& caption3, int32_t& caption4, int32_t& answer);
// A choice among count string-table texts from first (negative: the closing
// button reads "Finish" instead of "Cancel"), shown as buttons: choice
// 1..count and status 1, or choice 0 and status 4 when closed.
void run_choice_dialog(int32_t& choice, int32_t& first, int32_t& count, int32_t& status, int32_t& title);

// Queues a file for opening by the open queue.
void open_file_later(const std::string& path);
// Ends any mouse-leave tracking of the view window.
void cancel_mouse_tracking();
// Restores the view under a rubber box (mode -2: when the pointer left it).
void wipe_rubber_box(int32_t mode);
// The command interrupt: a command arrived while the engine runs one.
int32_t get_command_interrupt();
// 1 while a command of the main loop runs.
int32_t is_command_running();
void set_pick_abort(int32_t& flag);
// Lets the engine's key wait take a function key.
void pause_for_key();
// The window-table index of the view window; its timers by id.
int32_t view_window_index();
int32_t set_window_timer(int32_t index, int32_t id, int32_t milliseconds);
int32_t kill_window_timer(int32_t index, int32_t id);
// Runs the work that the window procedures recorded (timer ticks, hand-overs,
// the view's requests); how many ran.
int32_t run_recorded_work();

// ---- Resources released when the graphics device closes (closeg) ----------------------

// DWG/DXF reader interface (dwgread/).
void end_kit_session();
void free_layer_states();
void free_mtext_font_lists();
void free_style_lists();
void free_mtext_buffers();
void free_layer_lists();
void free_image_records();
// Line types, fonts and text (text/).
void free_glyph_cache();
// Frees the line-type table's store (FREE_ARRAYS at the engine's close).
void free_line_type_store();
void free_ttf_buffers();
void free_width_cache();
// Application frame (app/): the rotate check-mark bitmaps.
void free_check_bitmaps();
