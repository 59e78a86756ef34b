#pragma once
// Routines that the drawing import calls in folders above it. Each is defined
// by the folder that owns it (which includes this header, so the signatures
// stay one); tests of import/ link fakes from import/fakes/.
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

// ---- Views and shading (views/) ----

// Switches point display on when the drawing holds nothing but points.
void TOGGLE_PTS_IF_PTS_ONLY();
// Deletes the points that no entity uses when the delete-points switch is on.
void DXFIN_DEL_PTS();
// A pen of 0 or more becomes the current pen.
void LINPE1(int32_t& pen);
// Sets the drawing's line-type scale and applies it to the line types.
void SET_SCALE_LT(double& scale);
// When the axes offset (XJAXE0) is not zero: shifts the drawing by it, makes
// it the drawing offset and maps it into the local axes.
void XJAXE();
// How the first view after an import is chosen: 1 zoomed to fit (the 1:1
// flag cleared), anything else 1:1.
void set_import_zoom_fit(int32_t& fit);
// Turns the plan view of the drawing shown by a quarter turn (degrees 90, 180
// or 270), then fits it to all or redraws it (quiet 1: neither unless the
// last view change was a fit).
void ROTVIEW_CORE(int32_t& degrees, int32_t& quiet);
// The view commands' fit flag (1: the last view change was a fit, so a
// rotation fits the view to all again).
void set_zoom_fit_flag(int32_t& on);

// The fit to the whole drawing that XJZOOM's mode -1 makes, with the view
// set but not drawn (for a window that is never shown).
void ZOOM_ALL_UNDRAWN();
// The first view's zooms: the drawing's limits, its start-up view, the QA
// symbol asked for on the command line.
void ZOOM_LIMITS();
void ZOOM_STARTUP_VIEW();
void ZOOM_TO_QS_SYM();

// ---- Documents and settings (documents/) ----
// The mark-up edits file found for the drawing being opened could not be read
// or merged: the drawing is open without it, and a save asks before it writes
// over that file.
void note_unreadable_markup_edits(const std::string& path);

// Removes the session-history entry that the opener added for the file whose
// read failed.
void DEL_LST_ADDED_FROM_SESSION_HIST();
// The session slot of the current drawing.
int32_t IDX_CUR_HIST();
// The layout flags of the current session slot (1 the drawing has
// paper-space layouts, 2 paper space is shown, 4 model space not shown yet),
// and their reset (with
// the slot's mark-ups-need-saving flags and the unsaved-mark-ups flag).
int32_t current_session_display_flags();
void reset_session_display_flags();
// Refreshes the window title.
void update_window_title();
// Pages of the current document (at least 1) and its current page.
int32_t INQ_CUR_DRWG_PAGES(int32_t& page, int32_t& layouts);
// What becomes of the reference of an empty block that carries attributes
// (from "DelEmptyBlocks" of [Prefs]): 1 it stays when it holds attributes,
// 0 or 2 it is removed.
int32_t empty_block_insert_mode();
// Layer states: read the drawing's stored layer states (count layers), write
// the layer-state file of the folder in string slot 1 (0 when it is open) and
// record the layer named in string slot 1 in it.
void read_layer_states(int32_t& count);
int32_t write_layer_states_file();
void write_layer_state_name();
// Writes the database as the sub-drawing of that name (8 characters) into
// the drawing file of the work folder (made when missing); error 0 on success.
void VW_WRITE_DTA(TextRef file, TextRef name, int32_t& error);
// The session's layout data of a drawing slot: for layout number -2..64 the
// reader's index of that layout, and the layout number shown.
int32_t& session_layout_index(int32_t slot, int32_t layout);
int32_t& session_current_layout(int32_t slot);
// The number of positions in the session list.
void IHIST_COUNT(int32_t& count);
// The display flags of the current slot := flags (1 the drawing has layouts,
// 2 paper space is shown, 4 model space not shown yet), and the entry's flags
// word written to the session settings.
void store_session_display_flags(int32_t flags);
// The drawing was saved on a layout of a version that has layouts: the first
// Zoom All while paper space is shown zooms to the limits (IS_ACAD_LAYOUT
// answers 1 once).
void flag_imported_layout();
// The slot's count of layouts that hold an inserted model (cleared with its
// display flags).
int32_t& session_model_layouts(int32_t slot);
// The sub-drawings of the current entry: the model space written into
// VIEWHIST.DTA (once, or again when the database changed); the sub-drawing
// shown (model space or the current layout) saved and loaded again; the model
// space read back (first_show 1: fitted when it has not been shown yet); a
// layout's record name and file number; a named sub-drawing read.
void SAVE_VW_MSPACE_SUBD();
void SAVE_SUBD();
void LOAD_SUBD();
void LOAD_MSPACE_SUBD(int32_t& first_show);
void GET_LAYOUT_DTA_SUBNM(int32_t& layout, TextRef name, int32_t& file_number);
void VW_READ_DTA(TextRef file, TextRef name, int32_t& error, int32_t& position);

// The first view after a read: the layout shown is read back from its
// sub-drawing; the drawing saved on a layout (answers 1 once; pending: the
// same answer, kept); the command line's named view; its start-up requests
// forgotten once they acted; the current layout marked as viewed.
void LOAD_VW_PSPACE_SUBD();
int32_t IS_ACAD_LAYOUT();
int32_t acad_layout_pending();
void goto_named_view_arg();
void clear_zoom_switch();
void mark_current_layout_viewed();

// ---- Markup and QA symbols (markup/) ----

// 1 when the mark-up layer holds an active entity.
int32_t IHAS_MARKUP_ENTS();
void STORE_USER_QA_ATTRIBS();
// Marks that the user's QA attribute settings are to be restored.
void set_qa_attribute_reset_flag();
// The mark-up edits file of the drawing being opened: 0 none, -1 the user
// cancelled the choice, 1 found (its path in string slot 9).
int32_t find_markup_edits();
void UPDATE_QA_SYMS();
void FLAG_MARKUPS_NEED_SAVE();
// The rotation word of a text from its three frame angles (degrees): when
// only the first (about z) is turned, the word of that rotation, and the
// three angles are cleared; otherwise 0 and the angles stay.
int32_t IROT_FROM_ANGXYZ(double& a1, double& a2, double& a3);

// The block name in string slot 1 classified by its file title (folder,
// extension and a "|" with what follows cut off): kind 1 a mark-up group and
// 2 a mark-up text block, each with its number; 3 a QA symbol; 0 any other
// (number not set).
void classify_viewer_block(int32_t& kind, int32_t& number);
// A mark-up group (kind 1) or text block (kind 2) of that number met in the
// drawing: the highest number of the kind rises to it, and a number of
// 1..999 is marked used.
void note_markup_block_number(int32_t& kind, int32_t& number);
// Both kinds' highest numbers and used flags := 0 (the database clear).
void clear_markup_block_numbers();

// ---- Application frame (app/) ----

// 1 when the window is never shown and a drawing is read only to save its
// image or to print it (a hidden run with an image save or a print): the
// image save and the print draw views of their own, so the first view need
// not be drawn.
int32_t first_view_unseen();
// 1 when the window is never shown and a drawing is read only to save its
// image (a hidden run with an image save and no print): nothing picks,
// edits, prints or saves the drawing itself, so a reader may keep its long
// polylines as compact curves.
int32_t only_images_saved();

// Switches the status bar into (1) or out of (0) its progress mode.
void show_progress_bar_f(int32_t& on);
// Refreshes the menu states.
void update_menu_states();
// The display scale set after each zoom (views/).
double zoom_display_scale();
