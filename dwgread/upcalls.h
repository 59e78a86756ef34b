#pragma once
// Routines that the DWG/DXF reader calls in folders above it. Each is defined
// by the folder that owns it (which includes this header, so the signatures
// stay one); tests of dwgread/ link fakes from dwgread/fakes/.
#include <cstdint>
#include <string>

// ---- Drawing import (import/) ----

// Engine message id in an error box.
void CBELLZ_DXF(int32_t& id);
// Values the import keeps for the read: 1 = entities on frozen layers are
// translated; the paper-space status of the drawing.
void SET_FROZEN_STATUS(int32_t& flag);
void SET_PSPACE_STATUS(int32_t& flag);
// The angle (radians) of the vector (dx, dy) with the X axis.
void GET_ANGLE_WITH_X_AXIS(double& dx, double& dy, double& angle);
// The drawing's line-type scale (unless reading into the current drawing).
void DXFIN_SET_SCALE(double& scale);
// Empties the import's layer list when the database holds no entities.
void ZERO_LAYERS_LIST();
// Hands layers 1..n (ADD_LAYERS), or first..first + count - 1 (ADD_LAYERS1),
// of the reader's layer table to the engine; each comes back through
// get_layer_record and gets its engine number through set_layer_number.
void ADD_LAYERS(int32_t& n);
void ADD_LAYERS1(int32_t& first, int32_t& count);
// Stores named view n (1..128): values = centre x, y, height, width, view
// direction (3), target (3); the name in string slot 1.
void STORE_VIEW(double* values, int32_t& n);
// A copy of line type ltype scaled by scale (its name in string slot 1); its
// index.
void ADD_LTYPE_SCALED(int32_t& ltype, double& scale, int32_t& index);
// Creates the engine layer of the reader's new layer n (from 1); its number
// comes back through set_layer_number.
void ADD_LAYER(int32_t& n);
// Builds the staged line (dxfin_get_line) as an engine line.
void DXFIN_LINE(int32_t& status);
// Adds the staged point as an engine point without attributes: its number.
void DXFIN_POINT0(int32_t& point, int32_t& status);
// The entity walk reached model space: a new drawing's QA attributes are to
// be reset; the entities section began (not while an external reference is
// translated).
void FLAG_RESET_QA_ATTRIBS();
void FLAG_IN_ENTITIES_SECTION();
// Builds the vertex buffer's run as an engine curve (kind 6 polyline,
// negative closed; flag 1 straight runs).
void DXFIN_LWPOLYLINE(int32_t& kind, int32_t& flag, int32_t& status);
// The number and kind of the entity the import's latest builder made or
// reused.
void last_built_entity(int32_t& number, int32_t& kind);
// Reads the current entity's extended-data attributes ahead into the
// import's temporary store.
void READ_EXT_NGAS_TO_TEMP();
// The page count and current page of the drawing being read (ignored when
// merging into the current drawing).
void SET_CUR_PAGES_FROM_DWG(int32_t& pages, int32_t& current);
// The current history entry has n layouts (at most 64 are recorded).
void UPDATE_IDXCLAYOUTS(int32_t& n);
// External references wait for translation (the cache entry of the last one
// queued, -1 with the cache off); none waits any more.
void FLAG_XREFS_NEED_TRANS(int32_t& entry);
void FLAG_NO_XREFS_NEED_TRANS();
// Builds an engine point from the staged point: its number (status nonzero
// when refused).
void DXFIN_POINT(int32_t& point, int32_t& status, int32_t& lookback);
// A fresh symbol, made current, with these properties (-1, or -5 for the
// width, keeps the current value); before STORE_BITMAP.
void SYMBOL_SET_PROPS(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& width);
// Builds a wipe-out plane over the points that dxfin_get_wipeout gives.
void DXFIN_WIPEOUT(int32_t& status);
// Builds the staged arc or circle (kind 16) as an engine circle entity for
// a hatch boundary: its number, and points = its centre, start and end
// point numbers.
void DXFIN_CIR(int32_t& kind, int32_t& entity, int32_t* points);
// Builds a hatch boundary's spline edge as an engine curve from the control
// points staged in the vertex buffer (degree from dxfin_get_spline_degree);
// its number.
void DXFIN_SPLINE_EDGE(int32_t& curve);

// Drawing import, fonts:
// Maps the reader's font slot of the current text style (through
// dxfin_get_font_slot) to an engine font: font := its number (also the
// import's current font). A slot met for the first time takes its font name
// from string slot 1; a name already in the engine's font list (folder and
// ".SYM" ignored) reuses that font, a new one is added, and a full list (120
// fonts) gives font 1. With load != 0 the font file is loaded as well.
void LOAD_FONTNAME(int32_t& load, int32_t& font);
// count := the engine's font count (the reader's slots go on from there);
// the name of engine font n (1..120) into string slot 1.
void LOAD_XJSYMLIST(int32_t& count);
void GET_XJSYM_NAME(int32_t& n);

// Drawing import, texts:
// Builds one text entity per run of the laid-out multi-line text
// (dxfin_get_mtext_run); status is 0.
void DXFIN_MTEXT(int32_t& status);
// Builds the staged text of a tolerance frame as a text entity (rotation 0);
// status is 0.
void DXFIN_TOLERANCE_TEXT(int32_t& status);
// The text of string slot 1 becomes the text being measured.
void DXFIN_GET_POTENTIAL_TEXT();
// Height and width factor become the current text size.
void SET_SYM_SIZE(double& height, double& width_factor);
// Width of the first n characters of the text being measured, in the
// import's current font at that height and width factor; code: the
// stacked-fraction code of the text (1 + the stacking alignment of its last
// stacked fraction, 0 for plain text).
void GET_STR_WIDTH(int32_t& n, double& width, double& height, double& width_factor, int32_t& code);

// ---- Documents and settings (documents/) ----

// 1 while mark-up edit files are imported into the current drawing.
int32_t markup_import_active();
// Marks the current drawing as converted from a shapefile (type -1).
void SET_SHAPEFILE_TYPE(int32_t& flag);
// A drawing read with damaged parts left out (said in its own message): the
// open counts as incomplete, so a batch run that made it fails.
void note_open_incomplete();
void FLAG_MOSK();
// Clears and re-creates the unzip folder of the work folder.
void make_unzip_folder();
// The current position in the session history and the slot of the drawing
// it shows.
void CURRENT_DRAWING(int32_t& position, int32_t& slot);
// Raster images named by drawings: 1 and the full path when the image is
// found in the reader's search paths or the raster search paths; the user's
// offer to keep a located image's folder as a raster search path; the list of
// images found missing (compared by name and extension, case ignored); the
// image-format code of a type word ("jpg" 3 ...; unknown: 1 with the default
// flag, else 0).
int32_t find_raster_file(const std::string& name, std::string& found);
void offer_raster_search_path(const std::string& path);
int32_t missing_image_known(const std::string& name);
void add_missing_image(const std::string& name);
int32_t image_type_code(const std::string& word, int32_t default_flag);

// ---- Selection, inquiry and measurement (inquiry/) ----

// Marks that the drawing has measurements.
void FLG_HAS_MEAS();

// ---- Markup and QA symbols (markup/) ----

// The QA symbol pen, the mark-up text pen or the dimension-text pen made the
// pen of the current entity properties.
void select_qa_pen();
void select_markup_text_pen();
void select_dim_text_pen();
// Builds a mark-up text block from the runs of the laid-out multi-line text
// (dxfin_get_mtext_run) for the mark-up entity.
void INSERT_MARKUP_TEXT(int32_t& markup, int32_t& flag);
// The QA symbol pen; the QA symbol size in drawing units.
int32_t get_qa_pen();
double get_qa_symbol_size();
// The mark-up text height in drawing units (while the mark-up text entry is
// open, the height being entered).
double get_markup_text_height();
// The attribute tag in string slot 1, at place index (from 0) of the
// reader's tag list: the first QA attribute position of that tag name that
// has no key yet gets key index + 1.
void MATCH_QA_NGA(int32_t& index);
// The name of the engine's attribute tag index into string slot 1.
void IGET_NEXT_TAG(int32_t& index);
// Empties the QA attribute tables and their count.
void clear_qa_attrib_tables();
// Reads count QA tag names and defaults through read_qa_tag and stores them.
void READ_QA_TAGS_FROM_DWG(int32_t& count);
// The QA symbol generation ("VER") of the drawing's QA attribute block.
void set_qa_attrib_version(int32_t version);
// The QA number increment (taken when 1 to 10000).
void set_qa_number_increment(int32_t& n);

// ---- Plot and point-file import (plotimport/) ----

// The cubic B-spline (order 4; fewer control points give a lower order) of
// the n control points (x, y, z triples) on a clamped uniform knot vector,
// evaluated at m evenly spaced parameters into out (room for m + 1 points);
// the first output point is the first control point, the last output point
// the last control point.
void bspline_points(const double* control, int32_t& n, double* out, int32_t& m);
// Free the plot reader's polygon lists and its edge array.
void poly_buf_free();
void poly_buf2_free();
void poly_edges_free();

// ---- Application frame (app/) ----

// The frame's Open-file dialog: path holds the initial file name when mode
// is 1; filter parts end with its last character; kind is the default
// extension and the key of the folder remembered. 1 and the chosen path, or
// 0 when cancelled.
int32_t choose_folder(std::string& path, const std::string& filter, const std::string& kind,
                      const std::string& title, int32_t mode);
// The help context of the frame (0: none), set while a box with help shows.
void set_frame_help_context(int32_t context);
int32_t frame_help_context();

// Shows the text on the status line (leaving progress mode).
void show_status_text(const char* text);
// The engine's next status-line message is dropped once.
void suppress_next_status_message();
// Shows low + (high - low) * step / steps percent in the progress field, only
// when the value grew.
void set_progress(int32_t low, int32_t high, int32_t step, int32_t steps);
// 1 while a print run started from the command line is active; 1 while
// images are being saved from the command line.
int32_t command_line_print_active();
int32_t image_save_run_active();
// The file-type code of the path's extension; -1 when unknown.
int32_t file_type_of(std::string& path);
