// The import driver: XJRDXF reads a DWG or DXF file (or a mark-up edits
// file) into the engine's drawing, or merges it into the current one. It
// fixes the name, lets the external-reference scan open the file, reads
// header, tables and the item stream, runs the after-read steps, and cleans
// up after success and failure. The shared pieces of every read (no drawing
// to the window, progress, the end of a read) live here too.
#include "import/import_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "database/attributes.h"
#include "database/clear_database.h"
#include "database/counters.h"
#include "database/font_table.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "dwgread/item_stream.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data.h"
#include "files/drawing_front_end.h"
#include "files/insert_transform.h"
#include "files/upcalls.h"
#include "geometry/hsec_clock.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/kernel_services.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/font_list.h"
#include "import/header_section.h"
#include "import/tables_section.h"
#include "import/import_state.h"
#include "import/import_steps.h"
#include "import/read_temp_folder.h"
#include "import/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/message_box.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "runtime/view_helpers.h"
#include "text/line_state.h"

namespace {

// 1 while the drawing's own mark-up edits are merged after its read: a
// failure then keeps the drawing's session entry, and the mark-ups are not
// flagged as changed.
int32_t merging_own_edits = 0;

// The highest entity numbers of each kind before the read: a merge adds its
// entities above them, and only those get their measurement links renewed.
int32_t highest_before_read[6] = {0, 0, 0, 0, 0, 0};

void import_progress(int32_t step) {
  int32_t low = 0, high = 100, steps = 100;
  DXFIN_PROGRESS(low, high, step, steps);
}

void wait_cursor(int32_t on) { HOURGLASS(on); }

// The after-read steps of a successful read, in their order.
void after_read_steps(int32_t& options, int32_t& error) {
  const bool name_given = (options & kImportNameGiven) != 0;
  SET_OBL_CURSOR();
  UPDATE_RGB_PENS();
  INDEX_MEASURE_NGAS();
  update_measure_links_above(highest_before_read);
  double twist = active_viewport_twist();
  int32_t view_flag = 0;
  SET_ACTIVE_VIEW(twist, view_flag);
  INITDO();
  if (name_given || (options & kImportEditsOnly) != 0 || DXF.merge != 0) {
    int32_t on = 1;
    ACTIVATE_MARKUP_LAYER(on);
  }
  wait_cursor(1);
  CREATE_LAYER_STATES();
  DXFIN_DEL_PTS();
  if (!name_given && DXF.merge == 0) {
    double base[3] = {0, 0, 0};
    get_header_point(base);
    if (base[0] != 0.0 || base[1] != 0.0) {
      double z = 0, a = 0, b = 0, c = 0;
      int32_t code = 0;
      SETLAX(base[0], base[1], z, a, b, c, code);
    }
  }
  if (DXF.merge == 0) RESOLVE_PSPACE_MSPACE();
  int32_t on = 1, off = 0;
  SET_NO_STOP(on);
  if (DXF.layer_states != 0) {
    int32_t count = XJLAY0.layer_count;
    read_layer_states(count);
    ACTIVATE_ALL_LAYERS(on);
  }
  UPDATE_QA_SYMS();
  if (!name_given && DXF.merge == 0) ZOOM_ACTIVE_WINDOW();
  if (DXF.merge != 0) {
    SET_NO_DRA_W(off);
    DRAW_MARKUPS();
    if (merging_own_edits == 0) FLAG_MARKUPS_NEED_SAVE();
  }
  SET_NO_STOP(off);
  STORE_XREF(error);
}

// After the drawing was read: its mark-up edits file (path kept from the
// search) is read into it as the mark-up import does it. A failure is told,
// naming the file; the drawing stays open.
void merge_own_edits(const std::string& path) {
  put_cstring(9, path.c_str());
  int32_t status = 1, options = kImportMerge | kImportNameGiven, error = 0;
  merging_own_edits = 1;
  XJRDXF(status, options, error);
  merging_own_edits = 0;
  if (error == 0) {
    // The measuring settings the file keeps were read by the search, before
    // the drawing's read cleared the flags that make a save keep them (a
    // file of dimensions only has no measurement to count them by).
    read_measure_info_block(path);
    return;
  }
  note_unreadable_markup_edits(path);
  FixedText<256> name(path);
  int32_t id = 2438, length = static_cast<int32_t>(std::min<size_t>(path.size(), 256));
  CERR2(id, name, length);
}

}  // namespace

// ---- Shared pieces ----

void SET_NO_DRA_W(int32_t& flag) {
  import_display_state.no_draw = flag;
  set_no_draw(flag);
  if (flag == 0) {
    int32_t off = 0;
    FLAG_READING_DXF(off);
  }
}

void DXFIN_PROGRESS(int32_t& low, int32_t& high, int32_t& step, int32_t& steps) {
  set_progress(low, high, step, steps);
}

void VW_SHOW_PROGRESS_BAR(int32_t& on) { show_progress_bar_f(on); }

void NO_ENTS_MSG() {
  if (NOENTI() == 0) return;
  int32_t count = 3, first = 3181, bell = 1;
  C_MSG(count, first, bell);
}

void SET_ACTIVE_PEN() { LINPE1(XJCML.pen_requested); }

void RESTORE_LOC_TRANZ(int32_t& saved) {
  XJM33.local_on = saved;
  if (saved != 0) {
    int32_t pop = 2;
    VTRALL(pop);
  }
}

void INDEX_EX_DIM_NGAS() {
  static const char* const names[4] = {"EX DIM", "DIM", "UPPER_TOL", "LOWER_TOL"};
  for (int32_t n = 0; n < 4; ++n) {
    DXF.dim_keys[n] = 0;
    FixedText<kNgaNameSize> wanted(names[n]);
    const int32_t count = std::min(XJLPTX.name_count, kNgaNameCount);
    for (int32_t k = 1; k <= count; ++k) {
      if (XJNGNM.name(k).view() == wanted.view()) {
        DXF.dim_keys[n] = k;
        break;
      }
    }
  }
}

void C_PRNTZ_DXF(int32_t& id) {
  FixedText<256> text;
  LOAD_CSTR(id, text);
  text.ref().sub(73, 256 - 72).fill_blank();
  CPRINT256(text);
}

void CBELLZ_DXF(int32_t& id) {
  FixedText<256> text;
  LOAD_CSTR(id, text);
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, text);
  error_box_cstr();
}

void FINISH_READ() {
  int32_t off = 0;
  SET_NO_DRA_W(off);
  update_menu_states();
  DXF.reading = 0;
  DXF.running = 0;
}

// ---- One read ----

void INIT_DXFIN_CORE(int32_t& options, int32_t& error) {
  (void)options;
  DXF.tolerance = double(0.005f);
  DXF.running = 1;
  DXF.in_block = 0;
  DXF.entities_section = 0;
  DXF.nga_point = 0;
  DXF.stored_attribs = 0;
  extra_data_state.extra_data_point = 0;
  if (DXF.merge == 0) {
    clear_import_font_slots();
    for (int32_t& kind : XJFONT.kind) kind = 0;
  }
  DXF.last_kind = DXF.last_entity = 0;
  DXF.abort_poll = 0;
  XJTRAN.insert_flag = 0;
  XJTRAN.insert_scaled = 0;
  for (double& scale : XJTRAN.insert_scale) scale = 1.0;
  for (int32_t i = 0; i < 16; ++i) XJTRAN.insert_matrix[i] = i % 5 == 0 ? 1.0 : 0.0;
  int32_t id = 2432;
  C_PRNTZ(id);
  int32_t xref = DXFXREFS.translating != 0 ? 1 : 0;
  wait_cursor(0);
  int32_t flags = 0, mode = DXF.merge != 0 ? 1 : 0, quiet = DXF.dwf;
  error = 0;
  init_reader(DXF.tolerance, DXF.check_all, DXF.attrib_ngas, flags, mode, xref, quiet, error,
              DXF.explode_solids);
  if (error != 0) {
    error = 1;
    return;
  }
  import_progress(18);
  wait_cursor(1);
  if (DXF.merge != 0) {
    DXF.viewports = 0;
    return;
  }
  DXF.attrib_text_mode = flags & 3;
  DXF.delete_points = (flags >> 2) & 1;
  DXF.zoom_mode = ((flags >> 3) & 1) + 2 * ((flags >> 4) & 1);
  DXF.viewports = (flags >> 6) & 1;
  DXF.zoom_mode = startup_zoom_import_mode(DXF.zoom_mode);
  int32_t fit = DXF.zoom_mode == 1 ? 1 : 0;
  set_import_zoom_fit(fit);
}

void END_DXFIN_CORE(int32_t& error) {
  DEL_DUMMY_NGA_PT();
  import_progress(std::max(98 - DXF.viewport_count, 90));
  if (DXF.merge == 0) {
    int32_t layer = 1, ierr = 0;
    SELECT_LAYER(layer, ierr);
    if (error == 0) {
      apply_header_line_type_scale();
      double one = 1.0;
      XJSSC2(one);
    }
    SET_LARGE_VALUES_OFFSET();
  }
  abandon_block_definition();
}

void READ_DXF_CORE(int32_t& options, int32_t& error) {
  INIT_DXFIN_CORE(options, error);
  if (error == 0) {
    init_dim_table(error);
    if (error == 0) {
      // A header the reader could read only in part still gives its values;
      // the tables are read all the same.
      READ_HEADER_SECTION(error);
      READ_TABLES_SECTION(error);
      if (error != 2) {
        import_progress(20);
        if (DXF.header_scale < 0.000001) DXF.header_scale = 1.0;
        if (std::fabs(DXF.header_scale - zoom_display_scale()) > 0.000001 && IQGLVL() < 2) {
          XJSSC2(DXF.header_scale);
        }
        error = 0;
        DXFIN_READ_BLOCKS(error);
        if (error == 0) import_progress(48);
      }
    }
  }
  if (error != 0 && error != kExplode) error = 1;
  END_DXFIN_CORE(error);
}

void XJRDXF0(int32_t& options, int32_t& error) {
  int32_t on = 1, off = 0;
  VW_SHOW_PROGRESS_BAR(on);
  error = 0;
  MAKE_DF3_SUBDIR(error);
  bool opened = false;
  if (error == 0) {
    OPEN_DXF_DWG_FOR_READ(options, error);
    opened = error == 0;
    DXF.version_number = DXF.version_code + 1;
    if (DXF.version_number >= 10 && get_converter_flag() != 0) DXF.version_number += 8;
  }
  if (opened) {
    if (DXF.markup_edits != 2 && DXF.merge == 0) {
      DXF.dwf = (options & kImportDwf) != 0 ? 1 : 0;
      int32_t mode = 2;
      XJCLR(mode);
      if ((options & kImportShapefile) != 0) SET_SHAPEFILE_TYPE(on);
      int32_t code = -100;
      BACK_TO_GLOBAL_AXES(code);
    }
    DXF.dwf = (options & kImportDwf) != 0 ? 1 : 0;
    const int32_t local_axes = XJM33.local_on;
    const int32_t ttf_mode = XJMODX.ttf_mode;
    XJM33.local_on = 0;
    XJMODX.ttf_mode = 0;
    for (int32_t k = 0; k < 6; ++k) highest_before_read[k] = XJCONT.highest[k];
    READ_DXF_CORE(options, error);
    XJMODX.ttf_mode = ttf_mode;
    int32_t saved = local_axes;
    RESTORE_LOC_TRANZ(saved);
    CLOSE_DXF_DWG();
    SET_ACTIVE_PEN();
    if (error != 1 && error != kExplode) {
      int32_t id = 1224;
      C_PRNTZ(id);
      after_read_steps(options, error);
      import_progress(100);
      NO_ENTS_MSG();
      VW_SHOW_PROGRESS_BAR(off);
      SET_DEFAULT_LAYER();
    }
  }
  free_reader_tables();
  if ((error == 1 || error == -2) && DXFXREFS.translating == 0 && merging_own_edits == 0) {
    DEL_LST_ADDED_FROM_SESSION_HIST();
  }
  DXF.running = 0;
  wait_cursor(0);
  if (DXFXREFS.need_translation == 0) {
    int32_t id = 1034;
    C_PRNTZ(id);
    reset_cursor_f();
  }
}

void XJRDXF(int32_t& status, int32_t& options, int32_t& error) {
  INIT_DRAWORDER();
  // A plot file read before leaves its fill mode on; a drawing never builds
  // its solids and hatches as plot fills.
  DXF.plot_file_mode = 0;
  DXF.layer_states = (options & kImportLayerStates) != 0 ? 1 : 0;
  DXF.audit = (options & kImportAudit) != 0 ? 1 : 0;
  DXF.edits_only = (options & kImportEditsOnly) != 0 ? 1 : 0;
  if ((options & kImportMerge) != 0) DXF.merge = 1;
  if (DXF.merge != 0) {
    SET_PAGES_FROM_ORIG();
    if (IHAS_MARKUP_ENTS() != 0) STORE_USER_QA_ATTRIBS();
  }
  XJFNAM.dwg = status;
  DXF.layouts_present = 0;
  DXF.reading = 1;
  SET_NAMES();
  clear_converter_flag();
  const bool name_given = (options & kImportNameGiven) != 0;
  int32_t named = name_given ? 1 : 0;
  set_caller_named_flag(named);
  if (!name_given) {
    XJCLR_NGAS();
    reset_markup_qa_state();
  }
  DXF.rgb_pens_made = 0;
  error = 0;
  DXF.xrefs_done = 0;
  DXF.xref_folder_counter = 0;
  DXF.explode_solids = 0;
  begin_read_temp_folder();

  std::string edits_path;
  if (name_given) {
    DXF.markup_edits = 2;
    XJFNAM.dwg_name.assign(get_cstring(9));
    status = 1;
    XJFNAM.dwg = 1;
    DXF.xrefs_done = 1;
  } else {
    int32_t length = 0;
    GET_DXFDWG_FNAM(XJFNAM.work_name, length);
    XJCLR_NGAS();
    reset_markup_qa_state();
    DXF.markup_edits = find_markup_edits();
    // The drawing's mark-up edits are merged into it once it is read.
    if (DXF.markup_edits == 1) edits_path = get_cstring(9);
    DXF.audit = 0;
  }

  for (;;) {
    if (error == kExplode) {
      options |= kImportExplode;
      DXF.explode_solids = 1;
      error = 0;
    }
    DXFIN_INIT_VARS();
    clock_hsec(DXF.start_time);
    int32_t on = 1;
    FLAG_READING_DXF(on);
    SET_NO_DRA_W(on);
    DXF.read_in_progress = 1;
    if (DXF.xrefs_done == 0) {
      TRANSLATE_XREFS(options, error);
      DXF.xrefs_done = 1;
      if (error != 0) {
        DEL_LST_ADDED_FROM_SESSION_HIST();
        break;
      }
    }
    XJFNAM.dwg = status;
    XJFNAM.work_name = XJFNAM.dwg != 0 ? XJFNAM.dwg_name : XJFNAM.dxf_name;
    XJRDXF0(options, error);
    if (error != kExplode) {
      DXF.read_in_progress = 0;
      int32_t slot = IDX_CUR_HIST(), quiet = 1;
      remove_duplicate_model_layout(slot, quiet);
      number_layouts(slot);
      update_window_title();
      break;
    }
  }
  // A failure before the read proper (the scan) leaves the file open.
  if (DXF.file_open != 0) CLOSE_DXF_DWG();
  DXF.read_in_progress = 0;

  int32_t end = 0;
  clock_hsec(end);
  ctrace_printf("Time taken (seconds): %.2f\n", clock_hsec_diff(DXF.start_time, end) / 100.0);
  TRACE_HYPERLINK_ENTS();
  ctrace_printf("End XJRDXF\n\n");
  if (error == 0) TOGGLE_PTS_IF_PTS_ONLY();

  wait_cursor(0);
  reset_reader_state();
  FINISH_READ();
  DXF.markup_edits = 0;
  DXF.edits_only = 0;
  RPOPTX();
  int32_t off = 0;
  set_caller_named_flag(off);
  DXF.merge = 0;
  INDEX_EX_DIM_NGAS();
  end_read_temp_folder();

  if (error == 0 && !edits_path.empty()) merge_own_edits(edits_path);
}
