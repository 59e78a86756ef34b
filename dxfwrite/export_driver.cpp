/*
 * Runs an export from settings to saved file, and puts the engine's state back afterwards. XJWDXF
 * opens the output drawing, switches to world axes and sets the running flags around
 * WRITE_DXF_CORE, which fixes the order: styles and fonts, tables, mark-up information, the
 * drawing's own entities, referenced drawings, save. The range and filter functions near the end
 * read DXFOUT, so DXFOUT_INIT must have run, and block_mode and markup_only must be right, before
 * entities are walked.
 */
#include "dxfwrite/export_driver.h"

#include <cstdio>
#include <string>

#include "database/counters.h"
#include "database/upcalls.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "documents/upcalls.h"
#include "dxfwrite/information_blocks.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/output_drawing.h"
#include "files/save_numbering.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/import_driver.h"
#include "inquiry/measure_links.h"
#include "markup/qa_inquiries.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/line_state.h"
#include "text/packed_words.h"

DxfOutBlock DXFOUT;

namespace {

constexpr int32_t kTranslationComplete = 1224;
constexpr int32_t kConstructionThickness = 24;

}  // namespace

int32_t export_running() { return DXFOUT.writing_dxf; }
int32_t dxf_writer_on() { return DXFOUT.writing_dxf; }

// Does not stop the write: it traces the reason and sets output.failed, and the caller carries on.
void fail_export(const char* why) {
  ctrace_printf("export: %s; the save fails\n", why);
  output.failed = true;
}

int32_t XJWDXF() {
  // The path is copied out of slot 1 and put back just before wdxf_new_drawing, so whatever the
  // set-up does with the slot cannot change the target file.
  const std::string path = get_cstring(1);
  wdxf_get_layout_name();
  int32_t status = 0;
  DXFOUT_INIT(status);
  if (status != 0) return status;
  put_cstring(1, path.c_str());
  wdxf_new_drawing(status);
  // Both early returns come before the flags, the axes and the feedback mode are touched, so they
  // have nothing to undo.
  if (status != 0) return status;
  DXFOUT.writing_dxf = 1;
  DXF.reading = 1;
  // The write runs in world axes; the user's axes come back after it.
  const XjM33Block axes = XJM33;
  int32_t world = -99;
  BACK_TO_GLOBAL_AXES(world);
  // A tool's rubber-band feedback makes the drawers skip circles and stop at
  // every block reference: the write runs without it, so that what a block
  // file holds is written whatever mode the last tool left.
  const int32_t feedback = XJFCIR.IFASKD;
  XJFCIR.IFASKD = 0;
  WRITE_DXF_CORE(status);
  XJFCIR.IFASKD = feedback;
  DXFOUT.block_mode = 0;
  DXFOUT.writing_dxf = 0;
  int32_t off = 0;
  HOURGLASS(off);
  XJM33 = axes;
  SET_OBL_CURSOR();
  // A failed save was told by the back end; the success message only follows a save.
  if (status == 0) {
    int32_t id = kTranslationComplete;
    C_PRNTZ_DXF(id);
  }
  // Pairs with the STONUM(1) at the start of WRITE_DXF_CORE, which does not undo it itself.
  int32_t restore = 0;
  STONUM(restore);
  DXF.reading = 0;
  return status;
}

void WRITE_DXF_CORE(int32_t& status) {
  status = 0;
  int32_t save = 1;
  STONUM(save);
  // Taken before anything is written, so entities added during the write stay outside the
  // drawing's own walk ranges.
  for (int32_t k = 0; k < 7; ++k) DXFOUT.highest[k] = XJCONT.highest[k];
  CHECK_XYZ_OFS();
  // Everything counts as inside the window: the drawers the writers drive
  // do not clip.
  const int32_t inside = XJNOCH.ent_inside, inside_default = XJNOCH.ent_inside_default;
  XJNOCH.ent_inside = 1;
  XJNOCH.ent_inside_default = 1;
  int32_t on = 1;
  HOURGLASS(on);

  int32_t styles = 0;
  wdxf_init_styles(styles);
  OUTPUT_FONTS();
  DXFOUT.output_list = kModelSlot;
  DXFOUT.in_pspace = 0;
  int32_t tables = 0;
  DXFOUT_TABLES(tables);

  const int32_t markup_layer = INQ_MARKUP_LAYER_STATE();
  // 0 and 1 both lead to the mark-up being written, so a layer that is switched off is still
  // exported; a drawing without one goes straight on to the references.
  if (markup_layer == 0 || markup_layer == 1) {
    wdxf_write_markup_info();
    DXFOUT.markup_only = 1;
    if (INQ_HAS_QA_SYMS() != 0) wdxf_write_qa_info();
    if (MEASURE_COM.has_measurements == 1) wdxf_write_measure_info();
    DXFOUT_ENTITIES();
  }
  // Cleared before the references, because G_SKIP_OUTPUT would otherwise drop block contents that
  // are not on the mark-up layer.
  DXFOUT.markup_only = 0;
  DXFOUT.output_list = 2;
  DXFOUT.in_pspace = 0;
  DXFOUT_REF_DRAWINGS();

  status = wdxf_save_drawing();
  wdxf_end();
  RESTORE_XYZ_OFS();
  XJNOCH.ent_inside = inside;
  XJNOCH.ent_inside_default = inside_default;
}

void DXFOUT_INIT(int32_t& status) {
  forget_qa_number_owners();
  DXFOUT.block_mode = 0;
  DXFOUT.writing_dxf = 0;
  DXFOUT.plane_hatching = 0;
  DXF.in_block = 0;
  DXFOUT.first_segment = 1;
  int32_t ltype_points = 0, dimensions = 0, acadver = 0, engine_value = 0, layers = XJLAY0.layer_count,
          curve_n = 0, filters = 0;
  double r1 = 0, r2 = 0;
  wdxf_init(ltype_points, dimensions, acadver, engine_value, layers, curve_n, r1, r2, filters, status);
  if (status != 0) return;
  // Several settings come packed as bits. A filters value of 10, which is 8 + 2, sets both
  // skip_layer_off and output_construction.
  DXFOUT.output_points = (ltype_points & 2) != 0 ? 1 : 0;
  DXFOUT.output_construction = (filters & 2) != 0 ? 1 : 0;
  DXFOUT.skip_layer_off = (filters & 8) != 0 ? 1 : 0;
  DXFOUT.acadver = acadver;
  DXFOUT.dimensions = dimensions;
  DXFOUT.curve_resolution = curve_n != 0 ? r1 : r2;
}

void DXFOUT_TABLES(int32_t& status) {
  DXFOUT_VPORT_TABLES();
  wdxf_add_ltypes();
  wdxf_add_regapps();
  DXFOUT_LAYER_TABLES();
  DXFOUT_HEADER_VARS();
  status = 0;
}

void DXFOUT_ENTITIES() {
  DXFOUT_POINTS();
  DXFOUT_LINES();
  DXFOUT_SYMBOLS();
  DXFOUT_CIRCLES();
  DXFOUT_PLANES();
  DXFOUT_CURVES();
}

void DXFOUT_BLOCK_ENTS() {
  DXFOUT_PLANES();
  DXFOUT_POINTS();
  DXFOUT_LINES();
  DXFOUT_CIRCLES();
  DXFOUT_CURVES();
  DXFOUT_SYMBOLS();
}

void DXFOUT_RANGE(int32_t& kind, int32_t& first, int32_t& last) {
  if (kind < 1 || kind > 6) {
    // The range 1 to 0 makes a loop from first to last run zero times.
    first = 1;
    last = 0;
    return;
  }
  first = XJCONT.block_start[kind - 1];
  // If a kind had 40 entities when the write began and has 55 now, the drawing's own walk ends at
  // 40 and a block's walk at 55.
  last = DXFOUT.block_mode != 0 ? XJCONT.highest[kind - 1] : DXFOUT.highest[kind - 1];
}

int32_t G_SKIP_OUTPUT(int32_t& layer) {
  if (DXFOUT.markup_only == 1 && layer != IDX_MU_LAYER()) return 1;
  if (DXFOUT.skip_layer_off == 1) {
    if (!XJLAY0.in_table(layer)) return 1;
    LayerRecord rec;
    read_layer_record(layer, rec);
    // The low four bits of the properties hold the layer state: 145 is 1 + 16 * 9, and 145 % 16
    // gives back state 1.
    if ((rec.props() % 16 & kLayerShown) == 0) return 1;
  }
  if (DXFOUT.output_construction == 0 && XJCML.thick == kConstructionThickness) return 1;
  return 0;
}

int32_t entity_passes_filters(int32_t pen_word, int32_t layer_word) {
  // Must come before G_SKIP_OUTPUT, which tests the thickness this leaves in XJCML.
  UN_PACK(pen_word, layer_word, XJCML.pen, XJCML.thick, XJCML.ltype);
  int32_t layer = IGETLAY(layer_word);
  return G_SKIP_OUTPUT(layer) == 0 ? 1 : 0;
}

int32_t NEW_PT(int32_t& n) {
  if (DXFOUT.block_mode != 0) return n;
  return G_PTINAC(n) ? 0 : n;
}

int32_t NEW_LN(int32_t& n) {
  if (DXFOUT.block_mode != 0) return n;
  int32_t p1 = 0, p2 = 0;
  GETLNP(n, p1, p2);
  // Drops a line with an end number that is not positive, as a deleted line has, and a line from a
  // point to itself. Block mode returns the number before these checks.
  return p1 > 0 && p2 > 0 && p1 != p2 ? n : 0;
}

int32_t NEW_CR(int32_t& n) { return n; }
int32_t NEW_CU(int32_t& n) { return n; }
int32_t NEW_PL(int32_t& n) { return n; }

void UN_PACK(int32_t& pen_word, int32_t& attribute_word, int32_t& pen, int32_t& thickness, int32_t& ltype) {
  PENTH_UPK(pen_word, pen, thickness);
  ltype = IGET_LTYPE(attribute_word);
}

void RESTORE_XYZ_OFS() {
  if (DXFOFS.large == 1) {
    // Applies the opposite shift. Clearing large afterwards makes a second call move nothing.
    double back[3] = {-DXFOFS.negated[0], -DXFOFS.negated[1], -DXFOFS.negated[2]};
    SET_AXES_WITH_OFFSET(back);
  }
  DXFOFS.large = 0;
  for (double& v : DXFOFS.negated) v = 0;
}
