#pragma once
// The import settings of the DWG/DXF reader: how the reader finds its ini
// and data files, the settings of dxf6.ini [DefaultsIn] and of the user ini,
// the layer lists of LAYERS.INI, the colour-to-pen map ([MapPensIn]) and the
// set-up of every read (init_reader).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// [DefaultsIn] of dxf6.ini and the reader's keys of the user ini [Prefs].
struct DxfInSettings {
  // Read at the first import of a program run.
  int32_t delete_points = 1;
  int32_t use_offset = 0;
  int32_t store1_subd_each_vport = 0;
  int32_t dont_trans_frozen_ents = 1;
  int32_t need_laystates = 0;
  int32_t check_double_points = 1;
  int32_t create_text_from_attribs = 2;  // later the value the last drawing's ATTMODE left
  int32_t ignore_blank_text = 1;
  int32_t ignore_blank_attrib = 0;
  int32_t trans_xrefs = 1;
  int32_t paper_space_entities = 1;  // inserts of paper-space blocks are read
  double bulge_min_val = 0.01;
  int32_t use_spec_poly_widths = 0;
  int32_t map_hat_sym = 0;
  int32_t match_fonts_first = 1;
  int32_t max_spline_segs = 64;
  int32_t use_code_page = 0;
  int32_t acis_max_file_size_faces = -1;
  int32_t ignore_not_found_xrefs = 0;  // user ini
  // Read at every read.
  int32_t create_ngas_from_attribs = 1;
  int32_t use_weights_2000 = 1;
  int32_t dont_use_mapped_widths_in_blocks = 1;
  int32_t thick_polys = 1;
  int32_t zoom_cad = 1;  // user ini
  int32_t draw_order = 0;  // user ini: model space in the drawing's draw order
  // Whether the keys read once have been read in this run.
  bool once_read = false;
};
extern DxfInSettings dxfin_settings;

// The per-read state that init_reader sets.
struct ReaderReadState {
  int32_t merge = 0;       // mode 1: merging into the current drawing
  int32_t quiet = 0;       // import option 0x80
  int32_t explode = 0;
  double tolerance = 0.000001;
  int32_t conversion_counter = 0;
  int32_t read_method = 0;       // 1 after set_dxf_read_method with a negative value
  int32_t converter_flag = 0;    // never set: no converter runs
  int32_t caller_named = 0;      // import option 0x400
};
extern ReaderReadState reader_read;

// The colour-to-pen map: colour 0..299 to a pen and a width in 1/100 mm.
struct PenMapEntry {
  int16_t pen = 0;
  int16_t width = 25;
};
inline constexpr int32_t kPenMapColours = 300;
extern std::array<PenMapEntry, kPenMapColours> pen_map;

// Finding ini and data files: an absolute name ("/...") when it exists, else
// behind the work folder, else behind the program folder (each looked up
// without regard to letter case). 0 found (with mode -99 the full path
// replaces the name), 1 not found. The last found path.
int32_t find_ini_path(std::string& name, int32_t mode);
const std::string& found_ini_path();
// The name replaced by its full path when found.
void find_ini_file(std::string& name);
// Finds dxf6.ini and keeps its path; missing: message 1217 with a bell.
// True when found.
bool find_dxf_ini();
// The full path of dxf6.ini ("" when it was not found).
const std::string& dxf_ini_path();

// Builds the colour-to-pen map from [MapPensIn] (see the .cpp).
void load_pen_map();

// The [NoDisplay] and [NoPrint] layer lists of LAYERS.INI.
const std::vector<std::string>& no_display_layers();
const std::vector<std::string>& no_print_layers();
void load_layer_lists();
// The STYLES.INI path found at the first import ("" when none).
const std::string& styles_ini_path();

// The set-up of a read (arguments as the engine's import passes them).
void init_reader(double& tolerance, int32_t& check_double_points, int32_t& create_ngas, int32_t& options,
                 int32_t& mode, int32_t& byte_count, int32_t& quiet, int32_t& status, int32_t& explode);
// After a read: frees the read tables.
void free_reader_tables();
// Before a plot or point read and when drawings are closed: frees the layer
// table and the kept state of external references.
void reset_reader_state();
void reset_xref_and_temp_state();
// The XrefsCache preference of the user ini (default 1): converted external
// references are kept in the cache.
int32_t get_xrefs_cache_flag();
// The reader's option word of this read (bits as init_reader gives them).
int32_t reader_option_word();
// Reads the keys of [DefaultsIn] read once (once set) or those read at every
// read, and the reader's keys of the user ini.
void read_reader_defaults(bool once);
// The read tables of the header and table readers: allocated by init_reader
// (false when memory ran out), freed after the read; the layer table lives
// until reset_reader_state.
bool alloc_read_tables();
void free_layer_table();
// Back to the state at program start (tests, and a restart of the engine).
void reset_reader_settings();
