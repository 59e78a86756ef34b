// After a read of a drawing with paper-space layouts: the model space is
// kept as the drawing's model sub-drawing, each viewport that freezes layers
// gets a model sub-drawing without them, and every layout sub-drawing gets the
// model inserted into each of its viewports. The database then holds what the
// session shows: the model space, or the layout the drawing was saved on.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/upcalls.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/pen_colours.h"
#include "display/block_explode.h"
#include "display/upcalls.h"
#include "dwgread/layouts.h"
#include "files/upcalls.h"
#include "graphics/device.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/import_driver.h"
#include "import/import_state.h"
#include "import/import_steps.h"
#include "import/paper_space.h"
#include "import/upcalls.h"
#include "runtime/string_slots.h"

namespace {

constexpr int32_t kPaperSheetViewport = 1;
constexpr int32_t kSessionDrawings = 240;  // the session list's room
constexpr int32_t kFirstRgbPen = 301;
// Display flags of a drawing with layouts: it has layouts (1), shows paper
// space (2), and its model space has not been shown yet (4).
constexpr int32_t kFlagsModelShown = 5, kFlagsPaperShown = 7;
// The reader's version code of AutoCAD 2000, the first with layouts.
constexpr int32_t kFirstVersionWithLayouts = 7;

void progress(int32_t percent) {
  int32_t low = 0, high = 100, steps = 100;
  DXFIN_PROGRESS(low, high, percent, steps);
}

bool session_has_room() {
  int32_t count = 0;
  IHIST_COUNT(count);
  return count >= 1 && count <= kSessionDrawings;
}

// A viewport that shows the model: not the sheet's own, and not off.
bool shows_model(const ImportViewport& vp) { return vp.number != kPaperSheetViewport && vp.status != 0; }

void switch_layer(const char* name, int32_t on) {
  FixedText<kLayerNameLength> layer(name);
  ACTIVATE_LAYER(layer, on);
}

// The database's layer of that name was off when the layer map was saved.
bool was_off(TextRef name) {
  const int32_t idx = IDX_LAYER(name);
  const char* mark = idx > 0 ? XJLAY0.saved_map_entry(idx) : nullptr;
  return mark != nullptr && *mark == ' ';
}

// The viewport sub-drawings written in this read: a set shared by several
// viewports is written once.
std::set<int32_t> written_viewport_subdrawings;

// Set when the drawing was saved on a layout; handed to the document once the
// layout pass has ended, since every clear of the database during the pass
// forgets the document's flag.
bool saved_on_layout = false;

// 1 while a viewport's sub-drawing is written: the writer's condense then
// keeps only what is shown, so the frozen layers' entities are left out.
int32_t visible_only = 0;

}  // namespace

int32_t import_visible_only_switch() { return visible_only; }

void SAVE_MSPACE_SUBD() {
  double one = 1.0;
  XJSSC2(one);
  apply_header_line_type_scale();
  SAVE_VW_MSPACE_SUBD();
}

void STORE_PSPACE_AND_VPORTS() {
  if (!session_has_room()) return;
  store_session_display_flags(0);
  if (DXF.viewport_count == 0) return;
  int32_t flags = DXF.pspace_status != 0 ? kFlagsPaperShown : kFlagsModelShown;
  saved_on_layout = DXF.pspace_status != 0 && DXFHDR.file_version >= kFirstVersionWithLayouts;
  if (BLOCK_EMPTY() == 1 && DXF.layout_count == 0) flags = 0;
  store_session_display_flags(flags);
  update_menu_states();
  double twist = active_viewport_twist();
  int32_t keep_quarter_turns = 1;
  SET_ACTIVE_VIEW(twist, keep_quarter_turns);
  // The drawing limits of the model space: the header's, or none.
  const bool valid = DXFHDR.limits_valid != 0;
  XJCONT.limits[0] = valid ? DXFHDR.limits[2] : 0.0;
  XJCONT.limits[1] = valid ? DXFHDR.limits[0] : 0.0;
  XJCONT.limits[2] = valid ? DXFHDR.limits[3] : 0.0;
  XJCONT.limits[3] = valid ? DXFHDR.limits[1] : 0.0;
  SAVE_MSPACE_SUBD();
  WRITE_VPORTS_W_FROZEN_LAYERS();
  progress(100);
}

void WRITE_VPORTS_W_FROZEN_LAYERS() {
  const int32_t count = DXF.viewport_count;
  double position = count > 8 ? 90.0 : 98.0 - count;
  const double step = count > 8 ? 8.0 / count : 1.0;
  written_viewport_subdrawings.clear();
  for (int32_t v = 1; v <= count; ++v) {
    const ImportViewport& vp = DXF.viewports_read[v - 1];
    if (shows_model(vp) && vp.frozen_count > 0) WRITE_VPORT_W_FROZEN_LAYERS(v);
    position += step;
    progress(std::min(int32_t(std::lround(position)), 98));
  }
  progress(99);
}

void WRITE_VPORT_W_FROZEN_LAYERS(int32_t& v) {
  FixedText<16> file;
  FixedText<8> name;
  GET_VPORT_REFNAM(file, name, v);
  if (!written_viewport_subdrawings.insert(std::stoi(name.str())).second) return;
  const ImportViewport& vp = DXF.viewports_read[v - 1];
  STORE_ACTIVE_LAYERS_MAP();
  int32_t on = 1;
  ACTIVATE_ALL_LAYERS(on);
  for (int32_t m = 1; m <= vp.frozen_count; ++m) {
    int32_t set = vp.frozen_set, member = m, number = -1;
    get_vport_frozen_layer(set, member, number);
    if (number < 0) continue;
    FixedText<kLayerNameLength> layer(get_cstring(1));
    // With frozen entities translated, a layer that was off stays as the
    // drawing has it: on here (its entities are shown only where it thaws).
    if (DXF.translate_frozen == 1 && was_off(layer)) continue;
    int32_t off = 0;
    ACTIVATE_LAYER(layer, off);
  }
  switch_layer("_ATTRIBS_OFF", 0);
  switch_layer("VWHATCONS", 1);
  switch_layer("VWHATSYM", 1);
  // Block references are taken apart so that their entities on the frozen
  // layers are hidden too.
  int32_t all = 1, redraw = 0, done = 0;
  REFSYM_EXPLODE(all, redraw, done);
  int32_t error = 0;
  visible_only = 1;
  VW_WRITE_DTA(file, name, error);
  visible_only = 0;
  int32_t mode = 2, first_show = 0;
  XJCLR(mode);
  LOAD_MSPACE_SUBD(first_show);
}

void CREATE_LAYOUTS() {
  bool saved = false;
  for (int32_t layout = 1; layout <= DXF.layout_count; ++layout) {
    bool has_viewport = false;
    for (int32_t v = 1; v <= DXF.viewport_count && !has_viewport; ++v)
      has_viewport = DXF.viewports_read[v - 1].layout == layout;
    if (!has_viewport) continue;
    if (!saved) SAVE_SUBD();
    saved = true;
    INSERT_MODEL_IN_LAYOUT(layout);
  }
  if (!saved) return;
  const int32_t flags = current_session_display_flags();
  const bool paper = (flags & 2) != 0;
  if (!paper && (flags & 4) == 0) return;
  int32_t mode = 2;
  XJCLR(mode);
  if (paper) {
    int32_t resume = 0;
    SET_NO_DRA_W(resume);
  }
  LOAD_SUBD();
}

void INSERT_MODEL_IN_LAYOUT(int32_t& layout) {
  int32_t mode = 2;
  XJCLR(mode);
  FixedText<8> name;
  int32_t number = 1;
  GET_LAYOUT_DTA_SUBNM(layout, name, number);
  FixedText<16> file("PSPACE" + std::to_string(std::clamp(number, 1, 4)) + ".DTA");
  int32_t error = 0, position = IDX_CUR_HIST();
  VW_READ_DTA(file, name, error, position);
  if (error != 0) return;  // the layout's sheet is not there to take the model
  const int32_t slot = IDX_CUR_HIST();
  int32_t model_layer = 0;
  for (int32_t v = 1; v <= DXF.viewport_count; ++v) {
    const ImportViewport& vp = DXF.viewports_read[v - 1];
    if (vp.layout != layout || !shows_model(vp)) continue;
    if (model_layer == 0) {
      FixedText<kLayerNameLength> layer("_MODEL_SPACE");
      int32_t pen = 1, thickness = 0, line_type = 1, state = 1, props = 0;
      ADD_CHANGE_LAYER(model_layer, layer, pen, thickness, line_type, state, props);
      ++session_model_layouts(slot);
      int32_t index = session_layout_index(slot, layout);
      flag_model_in_layout(index);
    }
    int32_t entry = v;
    INSERT_MODEL_IN_VIEWPORT(entry, model_layer);
  }
  VW_WRITE_DTA(file, name, error);
}

void RESOLVE_PSPACE_MSPACE() {
  // No paper space while mark-ups are merged into the drawing shown.
  if (DXF.merge != 0) return;
  // The model space is kept only in the session's sub-drawing files: without
  // a session entry to hold it, the drawing stays as read.
  if (DXF.layouts_present != 0 && DXFXREFS.translating == 0 && session_has_room()) {
    saved_on_layout = false;
    STORE_PSPACE_AND_VPORTS();
    CREATE_LAYOUTS();
    DXF.viewport_count = 0;
    if (saved_on_layout) flag_imported_layout();
    saved_on_layout = false;
  }
  const int32_t slot = IDX_CUR_HIST();
  if ((current_session_display_flags() & 2) == 0 && slot >= 1) session_current_layout(slot) = -1;
}

void UPDATE_RGB_PENS() {
  const int32_t count = std::min(count_rgb_pens(), kPenCount - kFirstRgbPen + 1);
  const int32_t made = DXF.rgb_pens_made;
  if (count <= made) return;
  std::vector<int32_t> packed(size_t(count - made), 0);
  get_rgb_pens(packed.data(), kFirstRgbPen + made, count - made);
  for (int32_t k = 0; k < count - made; ++k) {
    int32_t pen = kFirstRgbPen + made + k, rgb = packed[size_t(k)];
    XJCOLR.pen[pen - 1] = rgb;
    XJPENX.rgb[pen - 1] = rgb;
    SET_PEN_COL_1(pen, rgb);
  }
  // The sub-drawings written from now on carry these pens.
  XJCOLR.rgb_pen_count = count;
  DXF.rgb_pens_made = count;
}
