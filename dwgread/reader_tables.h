#pragma once
// The drawing's header values and tables as the import takes them: the
// header values, line types (into the engine's line-type table), layers (the
// reader's layer table), registered application names, the active viewport,
// plan views and user coordinate systems.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/group.h"
#include "dwgkit/record.h"

// ---- Header ----

// What the reader keeps of the header for the other readers.
struct DrawingMarks {
  int32_t version_code = 4;
  double ucsorg[3] = {0, 0, 0};
  int32_t codepage = 30;
  double textsize = 0.2;
  std::string current_layer;  // CLAYER (56 characters)
  std::string plot_style;     // STYLESHEET found beside the drawing (full path)
  int32_t plot_style_loaded = 0;
  int32_t paper_space = 0;    // TILEMODE 0
  double created_days = 0, updated_days = 0;  // TDCREATE, TDUPDATE (julian days)
  int32_t converter_origin = 0;  // USERI1 = 77, then "BRANNIX" registered
  int32_t draw_order = 0;        // USERI2 = 77 and "D_O" registered
  int32_t shapefile = 0;         // USERI3 = 733 with USERI4 1 or 11
  int32_t mosk5 = 0;             // "MOSK5" registered
};
extern DrawingMarks drawing_marks;

// The handles of the registered application names the readers recognise.
struct AppNameHandles {
  dwgkit::Handle vistrane = 0, brannix = 0, draw_order = 0, mosk = 0, acad = 0, pe_url = 0;
  bool read = false;
};
extern AppNameHandles app_names;

// The header values of the import's header section (all by reference).
void read_header_vars(double* extmin, double* extmax, double* limits, double* plimits, double& ltscale,
                      double& ucs_angle, double* ucsydir, int32_t& attmode, int32_t& limits_valid,
                      int32_t& plimits_valid, int32_t& version, int32_t& psltscale, int32_t& lunits,
                      int32_t& luprec, int32_t& fillmode, double& dimlfac, int32_t& status);
// UCSORG of the drawing.
void get_header_point(double* point);
// Clears the marks of the last drawing (a new read).
void clear_drawing_marks();

// ---- Tables ----

// Reads the tables in order; status 1 on entry, 0 when the layers were read.
void read_tables(int32_t& a, int32_t& status);

// Line types: the reader's list (at most 120) of names and engine indexes.
struct ReaderLinetype {
  std::string name;  // upper case, at most 31 characters
  int32_t index = 0;
};
const std::vector<ReaderLinetype>& reader_linetypes();
// The names the viewer's edit files give the engine's line types 1 to 8
// (entry 0: continuous). Read back, each is that engine line type again.
inline constexpr const char* kEditFileLinetypeNames[9] = {"CONTINUOUS", "DOT_XJ",    "DASHDOT_XJ",
                                                          "HIDDEN_XJ",  "DASHED_XJ", "BORDER_XJ",
                                                          "CENTER_XJ",  "PHANTOM_XJ", "DIVIDE_XJ"};
void read_linetypes();
// The dash pattern of line-type elements (positive dash, negative gap, 0
// dot): values as fractions of the total; false when the total is below
// 1e-10 (no pattern). positions[i] = output position (from 1) of element i.
bool dash_pattern_from_elements(const std::vector<double>& elements, std::vector<double>& fractions,
                                double& total, std::vector<int32_t>& positions);
// The engine line type of a name: "CONTINUOUS" 0, "BYBLOCK" -2, "BYLAYER" -1,
// else the reader's list, -1 when not listed; an empty name takes the
// current entity's line type.
int32_t linetype_index_by_name(const std::string& name);
// The entity whose properties are being set (its header's line type serves
// an empty name).
void set_current_entity_linetype(dwgkit::Handle linetype);
// The scaled copy of line type ltype: one within 0.1 of the scale is reused.
int32_t scaled_linetype_index(int32_t ltype, double scale);
void free_scaled_linetypes();

// Layers: the reader's layer table (at most 2048).
struct ReaderLayer {
  std::string name;       // 56 characters at most
  int16_t colour = 7;     // |colour| mod 300
  int16_t pen = 7;
  int16_t linetype = 0;
  int16_t lineweight = 0;
  int8_t state = 1;       // 1 on, 0 off, 4 frozen
  int8_t viewport_frozen = 0;
  int16_t engine_layer = 0;
  int16_t frozen = 0;
  int8_t no_print = 0;
  dwgkit::Handle handle = 0;
};
inline constexpr int32_t kMaxReaderLayers = 2048;
std::vector<ReaderLayer>& reader_layers();
void read_layers(int32_t& status);
void apply_layer_lists();
// The [NoDisplay] and [NoPrint] lists applied to one layer.
void apply_layer_lists_to(ReaderLayer& layer);
// The state byte (1, 0, 4) of the layer of that handle, -1 when none has it.
int32_t layer_state_of_handle(dwgkit::Handle handle);
// For GETDXF_LAYER: layer n (from 1).
void get_layer_record(char* name, int32_t& len, int32_t& n, int32_t& pen, int32_t& ltype, int32_t& state,
                      int32_t& weight, int32_t& current);
void set_layer_number(int32_t& n, int32_t& number);
int32_t layer_is_on(int32_t n);

// Registered application names.
void read_app_names();

// The active viewport ("*ACTIVE").
struct ActiveViewport {
  double height = 0;
  double centre[2] = {0, 0};
  double lower_left[2] = {0, 0}, upper_right[2] = {0, 0};
  double aspect = 0, twist = 0;  // passed on unchanged
  double direction[3] = {0, 0, 0};
  double target[3] = {0, 0, 0};
  int32_t found = 0;
};
extern ActiveViewport active_viewport;
void read_active_vport();
// values: centre (2), lower left (2), upper right (2), aspect, twist,
// direction (3), target (3); mode 1, plus 2 when "*ACTIVE" was found.
void get_active_vport(double* values, double& height, int32_t& mode);

// Views: plan views stored through STORE_VIEW (at most 128).
void read_views();

// User coordinate systems for GETDXF_UCS: the first call after init_reader
// counts them (more = -4 when there are none); each call gives the next.
void get_ucs_record(char* name, int32_t& len, double* origin, double* x_axis, double* y_axis, int32_t& more);

// The UCS walk starts again (a new read).
void reset_table_walks();

// A point into three doubles.
inline void put_point3(double* out, const dwgkit::Point3& p) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// Bounded copies that always end with a NUL: n, 32 and 256 bytes.
void copy_str_n(char* out, const std::string& in, size_t n);
inline void copy_str31(char* out, const std::string& in) { copy_str_n(out, in, 32); }
inline void copy_str255(char* out, const std::string& in) { copy_str_n(out, in, 256); }
// The trace line "label:OBJHANDLE==" with the handle's eight bytes.
void trace_handle(const char* label, dwgkit::Handle handle);
