#pragma once
// Routines that the runtime folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from runtime/fakes/.
//
// One section per owner folder, in layer order (the order of VT_LAYERS in the
// top CMakeLists.txt); a routine is declared once, in its owner's section.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/fixed_text.h"

class QWidget;

// ---- Drawing database (database/) ----

// Takes the lock-check folder for scratch files from string slot 1.
void SET_LOCK_CHECK_PATH();
// Puts the engine's work-file folder in front of a relative name; error 1 when
// the result would not fit (the name is then blank).
void ADDWFD0(TextRef path, int32_t& error);
// A file or font name prepared for a message, into out (64 characters): a
// long name keeps its first and last characters around "...".
void FILE_NAME_CHECK(TextRef name, TextRef out);
// A file name without the work-folder prefix, upper-cased.
void DATFNX(TextRef out, TextRef name);
// Engine start-up: the clear, the draw-order scratch file, the local frames,
// the pen colours and the defaults.
void XJCLR(int32_t& mode);
void INITDO();
void IROTL0();
void RDCOLR_1();
void RDCOLR_2();
void RDDEFT();
// Explicit draw order on; head-cell bases, limits and the file version; the
// date stamp of the drawing.
void set_explicit_draw_order();
void set_database_bases();
void set_drawing_date_stamp(int32_t& date);
// Today's date from the run-time clock.
void get_current_date(int32_t& year, int32_t& month, int32_t& day);

// ---- Graphics kernel and device layer (graphics/) ----

// The drawing view window, owner of the engine's error boxes; null before it
// exists.
QWidget* view_window();
// 1 while a DXF or DWG drawing is being read.
int32_t IQ_FLAG_READING_DXF();

// Engine messages and the message dialog.
// The message-line printer: shows a 256-character line on the status bar, or
// while the popup collects, ends it with a NUL and collects it.
void CPRINT256(TextRef text);
// As CPRINT256; a collected line keeps `blanks` blanks after the text.
void CPRINT_NS(TextRef text, int32_t& blanks);
// Plays the message beep of the given type.
void beep(int32_t& type);
// Selects the output target of the following drawing (1 = the view window).
void SELVP(int32_t& target);
// Prepares and shows the collected popup lines (unless error messages are
// off), then resets the collection.
void DISPLAY_INFO(int32_t& mode);
// Background-bitmap repaint on (1) or off (0) around a modal engine dialog.
void set_bg_repaint(int32_t& flag);
// Copies the background bitmap onto the view window; shown = 1 when one exists.
void restore_background(int32_t& shown);

// The colour tables and the cursor.
// The logical palette: entries of red, green, blue and flags (pen p is entry
// p + 3), the device layer's two colour-table sizes and the view's background.
struct ViewPaletteEntry {
  uint8_t red, green, blue, flags;
};
struct ViewPalette {
  std::vector<ViewPaletteEntry> entries;
  int32_t table_size1 = 0;
  int32_t table_size2 = 0;
  uint8_t background[3] = {0, 0, 0};  // red, green, blue
};
const ViewPalette& view_palette();
// The arrow cursor (flag 1) or the blank cursor (flag 0).
void set_arrow_cursor(int32_t flag);
// Sends pending buffered drawing to the device; returns 0.
int32_t flush_drawing_c();

// The x and y display scales of the world/screen mapping (pixels per drawing
// unit).
void display_scales(double& sx, double& sy);

// Engine data files and fatal stops.
// Flushes pending key input and shows the engine message dialog.
void INTRF0(int32_t& mode);
// Closes the engine: channels 13, 5 and 10, the dynamic arrays (flag 1 after
// a final save).
void FINITT(int32_t& flag);
// Reports a failed file operation: status = 0 when the I/O status (the system
// error) is 0, else 1 after the error message with the file name.
void CKF_ERR(int32_t& status, int32_t& io_status, TextRef name);
// Opens an existing file for direct access on the channel; status 0 or the
// system error.
void SHOPEN_DIRECT(int32_t& channel, TextRef name, int32_t& record_length, int32_t& status);
// The 256-character text of the last-located-point block (XJPLST) that
// READ2V fills with the proposed coordinates.
TextRef located_point_text();

// Engine start-up.
void set_fpu_mode();
void pass_workfile_dir();
void pass_program_dir();
void openg();
void flush_drawing();
int32_t pen_colour_rgb(int32_t pen);
void get_mm_per_pixel(double& mm);
// The pixel size in millimetres and the border height of the view (XJMCDP).
void set_pixel_metrics(double& mm, int32_t& border);
void clear_viewport(int32_t& target);
void INITT();
void CURACT(int32_t& flag);
void read_mouse_metrics();

// ---- Line types, fonts and text (text/) ----

// Takes the path of TTF.INI from slot 1.
void set_ttf_ini_path();
// The stroke-font file named in string slot 6.
void open_sym_file(int32_t& kind, int32_t& status);
void close_sym_file();
void rewind_sym_file();
// The kind word (0, 2 or 3) of the stroke-font store.
void set_font_file_kind(int32_t& kind);
// Engine start-up: the global line-type scale; the built-in dash patterns.
void set_line_type_scale(double& scale);
void LINB00();

// ---- Entity display (display/) ----

// 1 or more while the entities of a block or external reference are being
// read or drawn.
int32_t IN_REFSYM();
// The engine's quiet flag of the display modes (1 = the message beep stays
// silent; initially 1).
int32_t& engine_quiet_flag();
// Engine start-up: TrueType, axes, tracking modes and the thick-lines switch.
void set_display_modes(int32_t& ttf, int32_t& axes, int32_t& tracking, int32_t& thick_lines);
void READ_TTF_MODE();

// ---- Native drawing files (files/) ----

// Looks for a file under its name with the work-folder prefix (status 0), in
// the extra data folder (-3), in the program folder (-1); else status 1,
// reported when status was 1 on entry.
void UFEXSA(TextRef name, int32_t& status);
// Engine start-up: the drawing-file record state.
void UFINIT();

// ---- DWG/DXF reader interface (dwgread/) ----

// Reduces an angle in radians into the open range (-2pi, 2pi) by adding or
// subtracting 2pi.
void normalize_angle(double& angle);
// The login name into string slot 1.
void get_login_name();
// Engine start-up: removes the numbered temporary folders.
void clean_temp_folders(int32_t& count);

// ---- Views and shading (views/) ----

// Engine start-up: zoom step factor and pan step fraction.
void set_zoom_steps(double& zoom_factor, double& pan_fraction);

// ---- Documents and settings (documents/) ----

// The no-error-messages flag of the session (1 = runs without a user: engine
// errors and popups show nothing).
int32_t& no_error_msgs_flag();
// The coordinate entry dialog.
void enter_point_dialog(double& x, double& y, double& z, int32_t& cancel);
// Engine start-up.
int32_t get_draworder_pref();
// Explode circles, explode blocks, empty-block mode and plot-line thickness
// factor of the session.
void set_import_settings(int32_t& explode_circles, int32_t& explode_blocks,
                         int32_t& empty_block_mode, double& thick_factor);
void INIT_SESSION_HIST();
void CLR_SESSION_HIST();

// ---- Mark-up and QA symbols (markup/) ----

// Engine start-up: the temporary folder a previous run left.
void remove_temp_folder();

// ---- Printing (print/) ----

// The print job's printing flag, nonzero while a print job is drawing.
int32_t print_job_printing();
// The print-running flag of the print state.
int32_t print_running();

// ---- Application frame (app/) ----

// 1 when the frame was started with the quit-on-error switch "/qe".
int32_t frame_quit_on_error();
// 1 when the frame was started with the no-error-boxes switch "/ne".
int32_t frame_no_error_boxes();
// A task-modal OK/Cancel box owned by the frame window (through msg_box); 1
// when OK was pressed, else 0 (also when boxes are silenced).
int32_t ask_ok_cancel(const char* text, const char* caption);

// Select the named ini file and section and read key into result (at most size
// characters with the NUL; length = the characters read), or write value under
// key (an empty key with an empty value deletes the section). Texts are
// NUL-terminated; each text of write_profile_string_c is followed by the size
// of its field.
void get_profile_string_c(const char* section, const char* key, const char* def, char* result,
                          int32_t& size, const char* file, int32_t& length);
void write_profile_string_c(const char* section, int32_t section_size, const char* key,
                            int32_t key_size, const char* value, int32_t value_size,
                            const char* file, int32_t file_size);

// The frame's state and services that the folder set-up and the message boxes
// use.
// The "/2" flag (second copy of the program with its own ini files).
int32_t second_copy_flag();
// The frame window (owner of several boxes); null before it exists.
QWidget* frame_window();
// The rectangle that the text of a dialog item covers, in the dialog's
// coordinates (centred = 1 centres it in the item); 0 when no such item.
int32_t measure_dialog_item_text(QWidget* dialog, int32_t item_id, int32_t centred, int32_t& left,
                                 int32_t& top, int32_t& right, int32_t& bottom);
// Wait cursor when the low byte of flag is nonzero, else the arrow cursor;
// returns the previous flag, so a caller can put it back.
int32_t set_busy_cursor(int32_t flag);
// Busy cursor on when the low byte of flag is nonzero, else the arrow; pending
// button input is dropped.
void hourglass_c(int32_t& flag);
// Ends the program in order; does not return (exit_program_f is the same
// for engine callers).
[[noreturn]] void exit_program();
void exit_program_f();
// The user's application-data folder (created when missing); 0 when it is
// there, -1 when there is none, else the failed creation's result.
int get_appdata_folder(std::string& folder);
// 1 when a file can be created in the work folder (and the test switch
// "ForceError2" of [miscellaneous] is 0), else 0.
int test_folder_writable();
// Copies the default user files (vtuser.ini, then dxfxref.ini) from source
// into target where the user has none; 1 when the copies made succeeded.
int copy_default_ini_files(const std::string& target, const std::string& source);
// The dialog base units of the dialog toolkit (pixels per 4 horizontal and 8
// vertical dialog units).
void dialog_base_units(int32_t& bx, int32_t& by);

// The run-time dialog toolkit.
// Widget ids of the OK and Cancel buttons of the engine's dialogs.
inline constexpr int32_t kDialogOkWidget = 1000;
inline constexpr int32_t kDialogCancelWidget = 1001;
// Creates a run-time dialog (position -2, -2 centres it).
void rtdlg_create_f(int32_t& dialog, int32_t& caption_id, int32_t& x, int32_t& y, int32_t& width,
                    int32_t& height);
void rtdlg_set_colour_normal_f(int32_t& dialog);
void rtdlg_set_colour_alt_f(int32_t& dialog);
void rtdlg_add_button_f(int32_t& dialog, int32_t& caption_id, int32_t& flags, int32_t& widget, int32_t& x,
                        int32_t& y, int32_t& width, int32_t& height);
// Focus on a widget (kind 1 edit, 2 list, 3 button); the toolkit's result.
int32_t rtdlg_set_focus_f(int32_t& dialog, int32_t& kind, int32_t& widget);
void rtdlg_place_widget_f(int32_t& dialog, int32_t& kind, int32_t& widget, int32_t& x, int32_t& y);
// flag 1 makes the dialog the active modal dialog.
void rtdlg_show_f(int32_t& dialog, int32_t& flag);
// Waits for the next event of the dialog; widget = the widget it came from.
void rtdlg_wait_event_f(int32_t& dialog, int32_t& widget, int32_t& x, int32_t& y);
// flag 1 starts a new multi-line text; any other value appends slot 6 as a line.
void rtdlg_add_text_line_c(int32_t& flag);
// Appends text as one line of the next multi-line text (through slot 6).
void DLG_ADDEDITTEXTLINE(TextRef text);
// Adds a static text widget showing text (through slot 6); alignment 2
// centres it, 3 aligns it right, others left.
void DLG_ADDSTATICTEXT(int32_t& dialog, TextRef text, int32_t& align, int32_t& widget, int32_t& x, int32_t& y,
                       int32_t& width, int32_t& height);
// Blanks the dialog text that DB_SETTEXT sets, then closes the dialog.
void DLG_CLOSE(int32_t& dialog);
// The width the toolkit needs for text in its fixed-pitch dialog font.
void DLG_FIXEDSTRLEN(TextRef text, int32_t& width);
// Shows the collected multi-line text in the text-list dialog (resource
// dialog 200, modal; width and height in layout units, a width above 400
// cut to 400 with a horizontal scroll bar; vertices 1 shows its "List
// Vertices" button); returns 1000 (OK).
int32_t show_text_list_dialog(int32_t& width, int32_t& height, int32_t& vertices);

// Engine start-up: background and foreground from the canvas setting.
void read_canvas_colour(int32_t& background, int32_t& foreground);
