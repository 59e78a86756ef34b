#pragma once
// Routines that the documents folder calls in folders above it, defined by
// their owners (which include this header, so the signatures stay one).
#include <cstdint>
#include <string>

class QWidget;

// ---- selection and inquiry (inquiry/) ----
// The vertex list left by the last line, surface or curve report: its count
// and vertex i (1 to the count).
int32_t INQ_NLIST_VERTS();
void GET_XYZTEM(int32_t& i, double& x, double& y, double& z);

// ---- mark-up and QA symbols (markup/) ----
// The QA and mark-up settings, read at start-up after the preferences.
void load_qa_settings();
void load_markup_settings();
// Writes the explode-all choice as "ExplodeAll" of section "Prefs" of the
// user ini.
void write_explode_all(int32_t flag);
// 1 while mark-ups are being made on the current drawing; 1 when QA symbols
// are in use; the QA attribute mode (the database clear keeps attributes).
int32_t markups_in_progress();
int32_t qa_symbols_in_use();
int32_t qa_attribute_mode();
// The mark-up edits folders: the number configured; 1 when edits are always
// saved beside the drawing ("SaveLocation" 1); the folder of a drawing's
// edits for a folder index (-1, or an index without a folder: the drawing's
// own folder), ending in "/"; the display name of an index (-1: "Same Folder
// as Drawing").
int32_t edits_folder_count();
int32_t edits_saved_beside_drawing();
void get_edits_file_path(int32_t index, const std::string& drawing, std::string& folder);
void get_edits_folder_path(int32_t index, std::string& name);
// The current drawing's edits-folder index (-1 its own folder); its store.
int32_t IGET_IDX_MARKUPS_FOLDER();
void STO_IDX_MARKUPS_FOLDER(int32_t& index);
// The mark-ups of the drawing at a session position (-1 the current one) and
// of its layout shown count as saved; the current drawing's unsaved-mark-ups
// flag back to 0.
void FLAG_MARKUP_EDITS_SAVED(int32_t& position);
void FLAG_MARKUPS_ICUR_SAVED();
// Deletes every mark-up entity of the current drawing; its mark-ups then
// count as saved.
void DELETE_MARKUPS();

// ---- DXF and DWG writing (dxfwrite/) ----
// Writes the current drawing's mark-up edits as a DWG file named in string
// slot 1 (the part past 128 characters in slot 2); 0 when it was saved, else
// the failure, which it reports itself.
int32_t XJWDXF();

// The customer editions' QA coordinate export (a file of the QA symbols'
// first points).
void export_qa_coords();

// ---- printing (print/) ----
// 1 while a print run is under way (its state flag set or pages counted); the
// draw-suppress value of the print code; the run's page counter back to 0.
int32_t print_run_active();
int32_t print_draw_suppressed();
void clear_print_page_counter();
// Runs a print: operation 1 prints with the dialog, 11 without; error 0 when
// printed, 2 when cancelled, else failed.
void XJ10X_VW(int32_t& operation, int32_t& error);
// The save-image range: the drawing window of range 0 extents, 1 display or
// 2 the stored window (sorted for 1 and 2), and turned = 1 when the view is
// turned by 90 or 270 degrees (the extents switch changes nothing); stores a
// window as the range of the next image.
void GET_SAVE_IMAGE_RANGE(int32_t& range, int32_t& extents_switch, double& x1, double& y1, double& x2, double& y2,
                          int32_t& turned);
void SET_SAVE_IMAGE_RANGE(double& x1, double& y1, double& x2, double& y2);
// The file the next PDF output writes (emptied when it was written).
void set_pdf_file_name(const std::string& path);
// The print settings' switch that prints drawing pens through the pen mapping
// table ("PrnMapPens").
int32_t print_maps_pens();
// The width of a pen in the print code's pen table, which the print run
// reads; 0 leaves the pen as the print settings have it. PDF output sets pen
// 8's width for one run.
int32_t& print_pen_width(int32_t pen);
// The line-weight scale of the print settings: the factor at index 0..4
// (0.25, 0.5, 1.0, 2.0, 4.0; 1.0 outside) and its labels in combo 824.
double get_lineweight_factor(int32_t index);
void fill_lineweight_combo(QWidget* dialog);

// ---- plot and point-file import (plotimport/) ----
// Reads a plot file's sheets into the session list (rotation in degrees,
// mark-ups flag); reads a point file as a new drawing (form 1 XYZ/CSV, 2
// BLN); makes a new empty drawing.
void RDPLT(int32_t& rotation, int32_t& markups, int32_t& error);
void RDXYZ(int32_t& form, int32_t& status);
// Reads the point file named in string slot 1 into the current drawing
// (kind 0); status 0 when read.
void XYZ_IMPORT(int32_t& kind, int32_t& status);
void INIT_NEW();
// The plot-file settings that the Advanced Settings dialog shows and changes
// (section "Settings" of hpgl.ini).
struct PlotImportSettings {
  int32_t ignore_nr = 0;              // "IgnoreNR": NR does not end the page
  int32_t keep_white_surface = 1;     // "KeepWhiteSurface": white solid fills stay white
  int32_t prefer_solid_fill = 0;      // "PreferSolidFillToPattern"
  int32_t clip_under_solid_fill = 0;  // "ClipUnderSolidFill" (never written back)
  int32_t ignore_rotate = 0;          // "IgnoreRotate": RO leaves the rotation at 0
  double scale_factor = 1.0;          // "ScaleFactor": divides every plot coordinate
  double units_factor = 1.0;          // "DisplayUnit": 1.0 "mm", 1/25.4 "inch"
};
PlotImportSettings& plot_import_settings();
// Reads the plot settings of hpgl.ini; writes back those the dialog changes,
// with the display unit of index unit (0 "mm", 1 "inch", -1 unchanged).
void read_hpgl_ini();
void write_hpgl_ini(int32_t unit);

// ---- application frame (app/) ----
// String slot 6 to the status bar's text field: 1 shown, 2 dropped (the
// message after suppress_next_status_message).
int32_t sbmessage_c();
// The distributor editions of the frame: 1 in the German (French)
// distributor's edition, else 0.
int32_t is_german_edition();
int32_t is_french_edition();
// The menu bar shown (1) or removed (0) at once.
void show_main_menu(int32_t on);
// The recently used files on the File menu: the list rebuilt with n entries
// (the number shown), or the entries from index n on removed (with the
// separator when n is 0).
int32_t build_recent_files_menu(int32_t n);
void remove_recent_files_from_menu(int32_t n);
// Quits through the normal shut-down (the questions about unsaved mark-ups
// included) without asking first.
int32_t request_quit(int32_t no_ask);
// The customer edition ("custom" of section "Run": 0 none, 1 PELTAN, 2 GPS,
// 3 MURDAX, 4 MURDAX_FILL, 5 MURDAX_COORDS, 6 TOSVELA) and its ini file in the
// program folder.
int32_t customer_edition();
const std::string& edition_ini_path();
// The edition menu: first = last checks (or unchecks) item first + 501,
// else the radio mark goes to item `check` within first..last.
void check_custom_menu_item(int32_t first, int32_t last, int32_t check);
// An engine command starts (1) or ends (0); a command that arrived while it
// ran (get_command_interrupt) is posted again.
void set_command_running(int32_t flag);
void repost_interrupting_command();
// The GPS link: connects (and stays wanted while the GPS program is absent);
// disconnects and erases the position marker.
void gps_connect();
void gps_disconnect();
// Puts a path on top of the recently used files (after a successful open).
void add_recent_file(const std::string& path);
// Greys, enables and checks the main menu's items for the program's state.
void update_menu_states();
// Stops timer id of window-table entry index; 1 when it was running.
int32_t kill_window_timer(int32_t index, int32_t id);
// 1 once the engine has been started (J6INIT ran).
int32_t engine_started();
// The batch flag of the command line (files go to the batch list).
int32_t batch_flag();
// Opens the next file of the open queue; runs the next file of the batch list.
int32_t open_next_queued_file();
int32_t run_next_batch_file();
// The open queue: queues a path (recover 1 marks a DXF, DXB or DWG for the
// recovery open); reserves n slots before the waiting paths and fills them;
// sorts a queue filled from empty; empties it (engine-callable form).
int32_t add_to_open_queue(const std::string& path, int32_t recover);
int32_t rewind_open_queue(int32_t n);
int32_t refill_open_queue(const std::string& path);
void sort_open_queue();
void clear_open_queue_f();
// The file-type table: the code of a path (an extension-less DWG or DXF is
// replaced by a copy with its extension), of an extension without dot; 1 when
// an extension opens directly, when a path's extension is listed.
int32_t file_type_of(std::string& path);
int32_t file_type_from_ext(const std::string& ext);
int32_t is_known_image_ext(const std::string& ext);
int32_t has_known_ext(const std::string& path);

// The black-canvas flag (1: the view background is black) and its setter;
// has the frame lay out and repaint its bars after a background change.
int32_t is_black_canvas();
void set_black_canvas(int32_t flag);
void refresh_frame_colours();

// Forgets the Find Text search's matches (a new drawing has other texts);
// the search text and options stay.
void reset_find_text_search();
// The page field of the status bar: shown with page and count, or hidden.
void show_page_field(int32_t page, int32_t pages);
void hide_page_field();
