#include "dwgread/reader_settings.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "database/attributes.h"

#include "database/upcalls.h"
#include "dwgread/attributes.h"
#include "dwgread/block_table.h"
#include "dwgread/drawing_objects.h"
#include "dwgread/inserts.h"
#include "dwgread/raster_images.h"
#include "dwgread/kit_session.h"
#include "dwgread/layouts.h"
#include "dwgread/multiline_text.h"
#include "dwgread/xrefs.h"
#include "dwgread/reader_tables.h"
#include "dwgread/vertex_buffer.h"
#include "dwgread/dxf_version.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/reader_progress.h"
#include "dwgread/upcalls.h"
#include "dwgread/hatch.h"
#include "dwgread/splines.h"
#include "graphics/upcalls.h"
#include "dwgread/reader_messages.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/trace.h"
#include "dwgread/reader_messages.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"

DxfInSettings dxfin_settings;
ReaderReadState reader_read;
std::array<PenMapEntry, kPenMapColours> pen_map;

namespace {

std::string found_path;
std::string dxf_ini;
std::string layers_ini;
std::string styles_ini;
std::vector<std::string> no_display;
std::vector<std::string> no_print;
bool pen_map_built_normal = false;
// dxf6.ini is looked for several times in a read; its absence is told once
// a read.
bool missing_ini_told = false;

bool is_absolute(const std::string& name) { return !name.empty() && name[0] == '/'; }

// The existing file of a candidate path, looked up without regard to letter
// case; "" when none.
std::string existing_file(const std::string& path) {
  if (file_exists(path)) return path;
  std::string real = find_real_case(path);
  return !real.empty() && file_exists(real) ? real : std::string();
}

// Colours above 10 whose last digit is 8 or 9 (the light greys of the
// palette) are drawn with pen 7 in a quiet or converted read.
bool grey_colour(int32_t colour) { return colour > 10 && (colour % 10 == 8 || colour % 10 == 9); }

// The colour whose pen map entry a key of [MapPensIn] is: a number written
// as a number is written (no sign, no leading zero, no blanks inside); -1
// for any other key.
int32_t pen_map_colour_of_key(const std::string& key) {
  if (key.empty() || key.size() > 3 || (key.size() > 1 && key[0] == '0')) return -1;
  int32_t c = 0;
  for (char d : key) {
    if (d < '0' || d > '9') return -1;
    c = c * 10 + (d - '0');
  }
  return c < kPenMapColours ? c : -1;
}

std::vector<std::string> read_numbered_list(const char* section) {
  std::vector<std::string> list;
  if (layers_ini.empty()) return list;
  ini_set_file(layers_ini.c_str());
  ini_set_section(section);
  const int num = ini_get_int("num", 0);
  for (int i = 1; i <= num && i <= 100000; ++i) {
    char name[256];
    ini_get_string_n(i, "", name, sizeof name);
    list.emplace_back(name);
  }
  return list;
}

}  // namespace

int32_t find_ini_path(std::string& name, int32_t mode) {
  found_path.clear();
  std::vector<std::string> candidates;
  if (is_absolute(name)) {
    candidates.push_back(name);
  } else if (!name.empty()) {
    if (*get_workfile_dir() != '\0') candidates.push_back(std::string(get_workfile_dir()) + name);
    if (*get_program_dir() != '\0') candidates.push_back(std::string(get_program_dir()) + name);
  }
  for (const std::string& c : candidates) {
    std::string real = existing_file(c);
    if (real.empty()) continue;
    found_path = real;
    if (mode == -99) name = real;
    return 0;
  }
  return 1;
}

const std::string& found_ini_path() { return found_path; }

void find_ini_file(std::string& name) { find_ini_path(name, -99); }

bool find_dxf_ini() {
  std::string name = "dxf6.ini";
  if (find_ini_path(name, -99) == 0) {
    dxf_ini = name;
    return true;
  }
  dxf_ini.clear();
  if (!missing_ini_told) {
    missing_ini_told = true;
    import_message_id(1217, 1);
  }
  return false;
}

const std::string& dxf_ini_path() { return dxf_ini; }

void load_pen_map() {
  const bool converted = reader_read.converter_flag != 0;
  const bool quiet = reader_read.quiet != 0;
  if (pen_map_built_normal && !quiet && !converted) return;
  for (int32_t c = 1; c < kPenMapColours; ++c) {
    pen_map[c].pen = int16_t((quiet || converted) && grey_colour(c) ? 7 : c);
    pen_map[c].width = 25;
  }
  if (find_dxf_ini()) {
    // The section is read once, not once for each colour: each colour's value
    // is its number's entry as a lookup of that key gives it.
    std::array<std::string, kPenMapColours> values;
    for (const auto& [key, text] : profile_read_section(dxf_ini, "MapPensIn")) {
      const int32_t c = pen_map_colour_of_key(key);
      if (c >= 0) values[static_cast<size_t>(c)] = text.substr(0, 63);
    }
    for (int32_t c = 0; c < kPenMapColours; ++c) {
      const char* value = values[static_cast<size_t>(c)].c_str();
      int pen = 0, width = 0;
      const int n = value[0] != '\0' ? std::sscanf(value, "%d,%d", &pen, &width) : 0;
      if (n < 1) {
        pen_map[c] = PenMapEntry{int16_t(c), 25};
        continue;
      }
      pen_map[c].pen = int16_t(pen);
      if (n == 2 && width >= 0 && width <= 211) pen_map[c].width = int16_t(width);
    }
    if (quiet) {
      for (int32_t c = 0; c < kPenMapColours; ++c)
        if (grey_colour(c)) pen_map[c].pen = 7;
    }
  }
  pen_map_built_normal = !quiet;
}

void load_pen_map_markup() { load_pen_map(); }

const std::vector<std::string>& no_display_layers() { return no_display; }
const std::vector<std::string>& no_print_layers() { return no_print; }
const std::string& styles_ini_path() { return styles_ini; }

void load_layer_lists() {
  layers_ini = "LAYERS.INI";
  if (find_ini_path(layers_ini, -99) != 0) layers_ini.clear();
  styles_ini = "STYLES.INI";
  if (find_ini_path(styles_ini, -99) != 0) styles_ini.clear();
  no_display = read_numbered_list("NoDisplay");
  no_print = read_numbered_list("NoPrint");
}

void free_layer_lists() {
  std::vector<std::string>().swap(no_display);
  std::vector<std::string>().swap(no_print);
}

// Reads [DefaultsIn] of dxf6.ini: the keys read once (once set) or those
// read at every read, and the reader's keys of the user ini.
void read_reader_defaults(bool once) {
  DxfInSettings& s = dxfin_settings;
  const bool have_ini = !dxf_ini.empty();
  if (have_ini) {
    ini_set_file(dxf_ini.c_str());
    ini_set_section("DefaultsIn");
  }
  auto get = [&](const char* key, int32_t def) { return have_ini ? int32_t(ini_get_int(key, def)) : def; };
  if (once) {
    s.delete_points = get("DeletePoints", 1);
    s.use_offset = get("UseOffset", 0);
    s.store1_subd_each_vport = get("Store1SubdEachVport", 0);
    s.dont_trans_frozen_ents = get("DontTransFrozenEnts", 1);
    s.need_laystates = get("NeedLaystates", 0);
    s.check_double_points = get("CheckDoublePoints", 1);
    s.create_text_from_attribs = get("CreateTextFromAttribs", 2);
    s.ignore_blank_text = get("IgnoreBlankText", 1);
    s.ignore_blank_attrib = get("IgnoreBlankAttrib", 0);
    s.trans_xrefs = get("TransXrefs", 1);
    s.paper_space_entities = get("PaperSpaceEntities", 1);
    s.bulge_min_val = have_ini ? ini_get_double("BulgeMinVal", 0.01) : 0.01;
    s.use_spec_poly_widths = get("UseSpecPolyWidths", 0);
    s.map_hat_sym = get("MapHatSym", 0);
    s.match_fonts_first = get("MatchFontsFirst", 1);
    s.max_spline_segs = get("MaxSplineSegs", 64);
    s.use_code_page = get("UseCodePage", 0);
    s.acis_max_file_size_faces = get("ACISMaxFileSizeFaces", -1);
  } else {
    s.create_ngas_from_attribs = get("CreateNGAsFromAttribs", 1);
    s.use_weights_2000 = get("UseWeights2000", s.use_weights_2000);
    s.dont_use_mapped_widths_in_blocks = get("DontUseMappedWidthsInBlocks", s.dont_use_mapped_widths_in_blocks);
    s.thick_polys = get("ThickPolys", s.thick_polys);
  }
  if (!user_ini_path().empty()) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Prefs");
    if (once)
      s.ignore_not_found_xrefs = ini_get_int("IgnoreNotFoundXrefs", 0);
    else {
      s.zoom_cad = ini_get_int("ZoomCad", 1);
      s.draw_order = ini_get_int("Draworder", 0);
    }
  } else if (!once) {
    s.zoom_cad = 1;
    s.draw_order = 0;
  }
}

void reset_reader_settings() {
  dxfin_settings = DxfInSettings{};
  reader_read = ReaderReadState{};
  pen_map = {};
  pen_map_built_normal = false;
  missing_ini_told = false;
  dxf_ini.clear();
  layers_ini.clear();
  styles_ini.clear();
  free_layer_lists();
  free_style_lists();
  free_style_table();
  reset_text_fonts();
  reset_xrefs_run();
}


int32_t reader_option_word() {
  const DxfInSettings& s = dxfin_settings;
  int32_t word = s.create_text_from_attribs & 3;
  if (s.delete_points != 0) word |= 1 << 2;
  if (s.zoom_cad != 0) word |= 1 << 3;
  if (s.use_offset != 0) word |= 1 << 5;
  word |= 1 << 6;  // paper-space entities are imported
  word |= 1 << 7;  // model-space entities are imported
  if (s.store1_subd_each_vport == 0) word |= 1 << 8;
  return word;
}

void init_reader(double& tolerance, int32_t& check_double_points, int32_t& create_ngas, int32_t& options,
                 int32_t& mode, int32_t& byte_count, int32_t& quiet, int32_t& status, int32_t& explode) {
  static bool xref_folder_made = false;
  if (!xref_folder_made && *get_workfile_dir() != '\0') {
    make_dir(std::string(get_workfile_dir()) + "xref");
    xref_folder_made = true;
  }
  status = 0;
  reader_progress.byte_counted = byte_count;
  reset_reader_progress();
  dxf_group_failures = 100;
  begin_kit_session();
  drawing_marks.paper_space = 0;
  drawing_marks.converter_origin = 0;
  app_names.read = false;
  reset_table_walks();
  clear_drawing_objects_pass();
  free_info_xdata();
  reader_read.quiet = quiet;
  reader_read.merge = mode == 1 ? 1 : 0;
  reader_read.explode = explode;
  if (reader_read.merge == 0) reader_read.conversion_counter = 0;
  if (reader_read.merge == 0 && markup_import_active() == 0) save_dxf_name(0);
  missing_ini_told = false;
  find_dxf_ini();
  if (!alloc_read_tables()) {
    c_msg_wrap(1, 2382, 1);
    status = 1;
    return;
  }
  alloc_hatch_map();
  if (!dxfin_settings.once_read) {
    dxfin_settings.once_read = true;
    read_reader_defaults(true);
    load_layer_lists();
    load_user_fonts();
    load_fonts_negative();
    load_style_overrides();
    int32_t translate_frozen = dxfin_settings.dont_trans_frozen_ents == 0 ? 1 : 0;
    SET_FROZEN_STATUS(translate_frozen);
  }
  load_pen_map();
  read_reader_defaults(false);
  if (command_line_print_active() != 0 && image_save_run_active() == 0) dxfin_settings.zoom_cad = 1;
  if (tolerance < 0.000001 || tolerance > 0.001) tolerance = 0.000001;
  reader_read.tolerance = tolerance;
  check_double_points = dxfin_settings.check_double_points;
  create_ngas = dxfin_settings.create_ngas_from_attribs;
  options = reader_option_word();
  reset_entity_walk();
  reset_raster_images();
  reset_entity_props();
  // A read into a drawing that already holds fonts (a merge, such as a
  // drawing's edit file, or a mark-up import) numbers its fonts after the
  // drawing's own, as the import counts them: restarting at 1 would give its
  // texts the drawing's first font.
  if (markup_import_active() != 0 || reader_read.merge != 0)
    load_engine_font_names();
  else
    reset_text_fonts();
  // A read that ended early may have left a multi-line text's buffers, runs
  // and run fonts behind: each read starts without them.
  free_mtext_buffers();
  reset_run_fonts();
  reset_layout_read_state();
  free_frozen_layer_sets();
  // The tag table starts with the names the drawing already holds, so that
  // tag numbers and the drawing's attribute keys stay one.
  int32_t known = std::clamp(XJLPTX.name_count, 0, kNgaNameCount);
  load_engine_tags(known);
}

void free_reader_tables() {
  free_attribute_tags();
  free_image_defs();
  free_located_images();
  free_block_records();
  free_info_xdata();
  free_scaled_linetypes();
  poly_buf_free();
  poly_buf2_free();
  poly_edges_free();
  free_hatch_map();
  spline_vertex_buffer_free();
  vertex_buffer_free();
  free_mtext_buffers();
  free_mtext_font_lists();
  font_slots_handed = 0;
  free_style_table();
}

void reset_reader_state() {
  free_layer_table();
  free_mtext_buffers();
  free_frozen_layer_sets();
  reset_layout_read_state();
  reset_xref_and_temp_state();
}


int32_t get_xrefs_cache_flag() {
  if (user_ini_path().empty()) return 1;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  return ini_get_int("XrefsCache", 1);
}
