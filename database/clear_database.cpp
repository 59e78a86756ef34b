/*
 * Empties the current drawing by replacing its paged stores and resetting the shared records that
 * number and buffer the entities. XJCLR drives the sequence, and the smaller routines each reset
 * one area. Stores made through create_store pass through INITAR, which does not return on
 * failure, so later steps use them without a test. The flag first_clear separates what is set up
 * once and then kept, the QA selection store and the attribute chain bases, from what each clear
 * rebuilds. free_drawing_database releases the stores and sets that flag again.
 */
#include "database/clear_database.h"

#include "database/attributes.h"
#include "database/compact_curves.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/pen_colours.h"
#include "database/plane_patterns.h"
#include "database/record_stores.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "database/circles_through_points.h"
#include "geometry/view_matrices.h"
#include "runtime/checked_alloc.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/fatal_stops.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "runtime/view_helpers.h"

namespace {

// 1 until the first clear has finished.
int32_t first_clear = 1;

// The first link-cell number handed out after a clear. XJNEXT.next_cell counts up from here, so
// while it still equals this value no cell has been taken.
constexpr int32_t kLinkCellBase = 80000001;

// The status can be dropped here because INITAR does not return after a failed creation.
void create_store(parray_header*& store, int32_t bytes, int32_t per_page) {
  int32_t ierr = 0;
  INITAR(store, bytes, per_page, ierr);
}

// Both ends are included: kCells1 to kCells1 + 5 makes six stores, each held in its own word of
// XJPTRS.
void create_stores(int32_t first_word, int32_t last_word, int32_t bytes, int32_t per_page) {
  for (int32_t w = first_word; w <= last_word; ++w) create_store(XJPTRS[w], bytes, per_page);
}

// Both word numbers are included, so a call that passes kExtents - 1 as last stops just short of
// the extents.
template <int32_t N>
void zero_words(WordRecord<N>& rec, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) rec.word(i) = 0;
}

// A double fills two words of the record, hence the step of 2: with a count of 3 the values start
// at first_word, first_word + 2 and first_word + 4.
template <int32_t N>
void zero_doubles(WordRecord<N>& rec, int32_t first_word, int32_t count) {
  for (int32_t i = 0; i < count; ++i) rec.set_dbl(first_word + 2 * i, 0.0);
}

// Step 30: the circle and curve buffers and the frame angles of the plane.
void clear_circle_curve_buffers() {
  XJCIRC.current = 0;
  zero_words(XJCIRC.rec, circle_word::kCentre, circle_word::kPen);
  XJCIRC.rec.word(circle_word::kSegments) = 0;
  zero_doubles(XJCIRC.rec, circle_word::kFrame, 3);
  set_unset_extents(XJCIRC.rec, circle_word::kExtents);

  XJCURV.current = 0;
  set_unset_extents(XJCURV.rec, curve_word::kExtents);
  XJCURV.rec.word(curve_word::kPen) = 0;
  XJCURV.rec.word(curve_word::kType) = 0;
  zero_doubles(XJCURV.rec, curve_word::kFrame, 3);

  // The other words of the plane buffer are reset by clear_symbol_plane_buffers, which XJCLR calls
  // later.
  zero_doubles(XJPLAN.rec, plane_word::kFrame, 3);
}

// Steps 33 and 34: the symbol and plane buffers.
void clear_symbol_plane_buffers() {
  XJTEXT.current = 0;
  XJTEXT.rec.word(symbol_word::kTextRef) = 0;
  zero_words(XJTEXT.rec, symbol_word::kPen, symbol_word::kPoint2);
  zero_words(XJTEXT.rec, symbol_word::kSize1, symbol_word::kExtents - 1);
  set_unset_extents(XJTEXT.rec, symbol_word::kExtents);

  XJPLAN.current = 0;
  XJPLAN.rec.word(plane_word::kSpare) = 0;
  XJPLAN.rec.word(plane_word::kPen) = 0;
  zero_words(XJPLAN.rec, plane_word::kFill, plane_word::kHatch);
  set_unset_extents(XJPLAN.rec, plane_word::kExtents);
}

// Step 24: the header counters of every kind.
void reset_counters() {
  // Slot k belongs to kind k + 1, points being slot 0. Entity numbers start at 1, so a highest of
  // 0 means that the kind has no entities.
  for (int32_t k = 0; k < 7; ++k) {
    XJCONT.highest[k] = 0;
    XJCONT.count[k] = 0;
    XJLAST.highest[k] = 0;
    XJCONT.block_start[k] = 1;
  }
  XJCONT.extents_valid = 0;
}

// Step 28: the cell counters and the highest stored record numbers.
void reset_cell_counters() {
  XJNEXT.next_cell = kLinkCellBase;
  // Relies on the bases set during the first clear: base[6] is 6 x 20000000, so next_free starts
  // at 120000000.
  XJLPTX.next_free = XJLPTX.base[6];
  XJCIRC.highest = 0;
  XJCURV.highest = 0;
  XJTEXT.highest = 0;
  XJPLAN.highest = 0;
  for (int32_t& h : XJNEXT.family_highest) h = 0;
}

}  // namespace

// Replaces a store in place. The old one is freed before the new one is made, so its contents are
// gone even when the creation fails; a null pointer is accepted for a first creation. Status and
// pointer are both tested because callers go on to use the store unchecked.
void INITAR(parray_header*& store, int32_t& element_bytes, int32_t& per_page, int32_t& ierr) {
  if (store) parray_free(store);
  parray_create(store, element_bytes, per_page, ierr);
  if (ierr != 0 || !store) {
    ctrace_printf("INITAR: store of %d-byte elements (%d per page) not created\n", element_bytes,
                  per_page);
    memory_exhausted_exit();
  }
}

void INITST() {
  // The numbers are bytes per record and records per page. A page of symbols holds 16 x 244 = 3904
  // bytes and a page of circles 32 x 112 = 3584, and no page here exceeds 4096.
  create_store(XJPTRS[store_word::kCircles], 112, 32);
  create_store(XJPTRS[store_word::kCurves], 84, 32);
  create_store(XJPTRS[store_word::kPlanes], 104, 32);
  create_store(XJPTRS[store_word::kSymbols], 244, 16);
  // Patterns are looked up by plane number, so one left behind would attach itself to a new plane
  // that is given the same number.
  clear_plane_patterns();
}

void INIBLK() {
  parray_header*& blocks = block_list_store();
  // The block arrays are released while the list still exists, because create_store below frees
  // the list itself. With no list yet there is nothing to release.
  if (blocks) FREE_BLOCK_ARRAYS();
  reset_block_list_counters();
  create_store(blocks, 256, 16);
}

void INITS2() {
  INIBLK();
  int32_t size = 32, per_page = 128;
  pnt_store_init(size, per_page);
  // Compact curves are found by curve number. A span kept from the old drawing would supply its
  // vertices to the new curve with that number.
  clear_compact_curves();
  create_stores(store_word::kLineEnds, store_word::kLineAttrs, 8, 512);
  create_stores(store_word::kCells1, store_word::kCells1 + 5, 8, 512);
  create_store(XJPTRS[store_word::kDrawOrder], 4, 1024);
  create_stores(store_word::kNgaCells1, store_word::kNgaCells1 + 6, 16, 256);
  create_stores(store_word::kMapPoints, store_word::kMapSymbols, 4, 1024);
  create_store(XJPTRS[store_word::kSymbolMap2], 4, 1024);
  create_store(XJPTRS[store_word::kScratchMap], 4, 1024);
  reset_hyperlink_count();
  create_stores(store_word::kHyperList1, store_word::kHyperList2, 4, 1024);
}

void INIT_DRAWORDER() {
  for (int32_t& c : DRWORDER.count) c = 0;
}

void XJCLR_NGAS() {
  for (int32_t k = 1; k <= kNgaNameCount; ++k) XJNGNM.name(k).fill_blank();
  XJNGNM.significant = 20;
  XJLPTX.name_count = 0;
  clear_user_qa_attribute_count();
  INIT_QA_NGAS();
  clear_qa_attribute_reset_flag();
  CLR_MEASURE_VARS();
}

void PNTINT() { reset_curve_generation(); }

void SYMINT() {
  int32_t clear_saved = 2;
  SUSPEND_TTF(clear_saved);
  SUSPEND_TTF_HIDE(clear_saved);
  init_ttf_table();
  reset_text_state();
  XJCONT.font_count = 0;
  int32_t off = 0;
  SYMCLI(off);
}

void LNINIT() {
  // While IN_REFSYM is non-zero the layer table, line types and line state stay as they are; XJCLR
  // still carries on with its other steps.
  if (IN_REFSYM() != 0) return;
  XJLAY0.matched_xref = 0;
  XJLAY0.xref_prefix_count = 0;
  XJLLAY.list_layer = -99999;
  LINBRS();
  reset_line_state();
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
  INIT_LAYER_TABLE();
  reset_draw_walker_clip();
}

void CIRINT() {
  XJCIR_COM.segments = 32;
  XJCIR_COM.ratio = 10000;
}

void HATINT() { reset_hatch_state(); }

void INITVI() { reset_view_history(); }

void SET_LOCK_CHECK_PATH() {
  int32_t slot = 1, n = 256, len = 0;
  // An empty slot gives length 0, which switches off the prefixing in MAKE_LOCKED_SCRPATH.
  RETRIEVE_C_STRING_LEN(slot, XJPAWD.lock_dir, n, len);
  XJPAWD.lock_dir_len = len;
}

void MAKE_LOCKED_SCRPATH(TextRef path) {
  // With the folder "/locks/" (length 7), "VW05SCZZ.TMP" becomes "/locks/VW05SCZZ.TMP", and a
  // second call finds the prefix and changes nothing. No separator is inserted, so the folder text
  // has to end with one.
  std::string_view folder = engine_folder(XJPAWD.lock_dir, XJPAWD.lock_dir_len);
  if (folder.empty() || path.prefix(static_cast<int32_t>(folder.size())) == folder) return;
  std::string joined(folder);
  joined.append(path.trimmed());
  path.assign(joined);
}

void INITDO() {
  XJPAWD.quiet_open = 1;
  FixedText<256> name("VW05SCZZ.TMP");
  MAKE_LOCKED_SCRPATH(name);
  int32_t error = 0;
  FOUTP1_5(name, error);
  if (error != 0) {
    int32_t mode = 1;
    QABORT(mode);
  }
  XJPAWD.quiet_open = 0;
}

void XJCLR(int32_t& mode) {
  // Stands before the other steps, so a skipped clear also leaves first_clear unchanged.
  if (draw_to_image_flag() != 0) return;
  // Windows layer: images, PDF document, flags of this drawing.
  clear_images();
  close_pdf_document();
  clear_insert_redraw_flag();
  clear_rgb_pens_flag();
  clear_markup_placement_flags();
  reset_cursor_f();
  reset_view_state_c();
  reset_qa_state();
  if (mode != 2) reset_markup_qa_state();
  free_layer_flag_sets();
  int32_t on = 1;
  set_linetypes_on(on);
  reset_measure_header();
  clear_measure_settings_flag();
  reset_view_session_values();
  reset_document_session_values();
  reset_markup_session_values();
  clear_insert_name_tables();
  reset_units_precision();
  reset_drag_preview();
  if (first_clear == 0) {
    int32_t all = 0;
    DESTROY_BITMAPS(all);
  }
  reset_markup_pages();
  if (mode > 0) {
    int32_t again = -1;
    SETVMD(again);
  }
  // Extents, view, clip.
  SETMAX(XJCONT.extents);
  SETMAT0();
  mark_shaded_data_out_of_date();
  NEWHID();
  int32_t off = 0;
  CLPSTX(off, off, off);
  out_of_limit_flag() = 0;
  // Text store and, on the first clear, the QA selection list and the
  // attribute chain bases.
  reset_text_store();
  if (!XJTEX1.pages) memory_exhausted_exit();
  reset_qa_selection_count();
  // Later clears keep this store and reset just its count. The bases are spaced 20000000 apart,
  // giving 0 for k = 0 and 20000000 for k = 1, and must be in place before reset_cell_counters
  // reads base[6].
  if (first_clear != 0) {
    int32_t initialising = 1198;
    C_PRNTZ(initialising);
    create_store(qa_selection_store(), 1024, 4);
    for (int32_t k = 0; k < kNgaKinds; ++k) XJLPTX.base[k] = k * 20000000;
  }
  INIT_DRAWORDER();
  INITDO();
  clear_viewport_clip_flag();
  clear_print_block_word();
  XJCONT.extents_valid = 0;
  XJCONT.header_word = 0;
  reset_tolerances();
  reset_pen_map();
  XJCONT.lt_scale = 1.0;
  reset_display_scales();
  XJCONT.coord_limit = 9.9e13;
  double unit_scale = 1.0;
  SETSCU(unit_scale);
  reset_counters();
  reset_drawing_limits();
  clear_named_axes();
  reset_active_view_word();
  reset_drawing_offset();
  INITS2();
  // Cell numbering restarts once INITS2 has replaced the cell stores, so the numbers and the empty
  // stores agree.
  reset_cell_counters();
  INITST();
  clear_circle_curve_buffers();
  // A running DXF transfer protects the names in modes 0 and 1 as well, not just in mode 2.
  if (mode != 2 && dxf_running_flag() == 0) {
    XJCLR_NGAS();
    clear_markup_edits_folder();
  }
  // XJCLR_NGAS clears this flag too, but the branch above may have been skipped.
  clear_qa_attribute_reset_flag();
  clear_symbol_plane_buffers();
  CLR_VIEWER_VARS();
  clear_raster_images_flag();
  if (mode > 0) INITT2();
  INITVI();
  reset_display_toggles();
  int32_t points_toggle = 1, button_off = 0;
  set_toggle_button_state(points_toggle, button_off);
  reset_selection_window_state();
  PNTINT();
  LNINIT();
  SYMINT();
  CIRINT();
  HATINT();
  XJSSC3();
  SCALCK();
  SETCLI();
  reset_located_point();
  clear_wipeout_flags();
  located_point_text().assign("0,0");
  clear_subdrawing_name();
  NEWPAG();
  clear_reading_name();
  SET_MARKLAY_BUTTON_STATE(off);
  for (int i = 0; i < 3; ++i) CPRNT0();
  XJSTCL();
  // Set at the end so that each step above still sees a first clear.
  first_clear = 0;
}

// Setting first_clear again matters as much as the freeing: without it the next XJCLR would not
// rebuild the QA selection store freed here.
void free_drawing_database() {
  free_database_stores();
  pnt_store_free();
  free_text_store();
  parray_free(qa_selection_store());
  parray_free(block_list_store());
  parray_free(XJLAY0.store);
  first_clear = 1;
}
