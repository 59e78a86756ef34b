// Test fakes of the import's routines that the reader calls.
#include <cmath>
#include <cstdio>
#include <vector>

#include "database/counters.h"
#include "database/font_table.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/raster_images.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/string_slots.h"

// Replaces the builders behind the reader with ones that hand out numbers and note what they were
// given. Input arrives through reference arguments, through string slot 1, and through the staged
// data and vertex buffer, which must be filled before the call. Points and curves are numbered by
// two separate counters in reader_fakes, starting at 1 on a fresh record. Builders that report a
// status set it to 0, so the reader's success path is the one exercised.
void CBELLZ_DXF(int32_t& id) { reader_fakes.log.push_back("CBELLZ_DXF " + std::to_string(id)); }
void SET_FROZEN_STATUS(int32_t& flag) { reader_fakes.frozen_status = flag; }
void SET_PSPACE_STATUS(int32_t& flag) { reader_fakes.pspace_status = flag; }
void GET_ANGLE_WITH_X_AXIS(double& dx, double& dy, double& angle) { angle = std::atan2(dy, dx); }
void DXFIN_SET_SCALE(double& scale) { reader_fakes.linetype_scale = scale; }
void ZERO_LAYERS_LIST() { reader_fakes.log.push_back("ZERO_LAYERS_LIST"); }
void ADD_LAYERS(int32_t& n) { reader_fakes.log.push_back("ADD_LAYERS " + std::to_string(n)); }
void ADD_LAYERS1(int32_t& first, int32_t& count) {
  reader_fakes.log.push_back("ADD_LAYERS1 " + std::to_string(first) + " " + std::to_string(count));
}
void STORE_VIEW(double* values, int32_t& n) {
  // The name does not come as an argument: the caller has to put it in string slot 1 first.
  reader_fakes.views.push_back(get_cstring(1));
  // Ten values are copied whatever n is, so the array passed must hold at least ten.
  reader_fakes.view_values.emplace_back(values, values + 10);
  reader_fakes.log.push_back("STORE_VIEW " + std::to_string(n));
}
void ADD_LTYPE_SCALED(int32_t& ltype, double& scale, int32_t& index) {
  // The current number is handed out before the step, so a fresh record gives 500, then 501.
  index = reader_fakes.scaled_next++;
  reader_fakes.log.push_back("ADD_LTYPE_SCALED " + std::to_string(ltype) + " " + get_cstring(1));
}
void ADD_LAYER(int32_t& n) {
  reader_fakes.log.push_back("ADD_LAYER " + std::to_string(n));
  // The number goes back through the layer table, not through an argument: the reader finds it
  // under its own layer n.
  int32_t number = reader_fakes.next_engine_layer++;
  set_layer_number(n, number);
}
void DXFIN_POINT0(int32_t& point, int32_t& status) {
  // Stepping first makes the first point number 1 and leaves 0 free.
  point = ++reader_fakes.points_added;
  status = 0;
  // The staged coordinates are copied now because the next point overwrites them.
  reader_fakes.point_xyz.insert(reader_fakes.point_xyz.end(), staged.point, staged.point + 3);
  reader_fakes.log.push_back("DXFIN_POINT0 " + std::to_string(point));
}
void FLAG_RESET_QA_ATTRIBS() { reader_fakes.log.push_back("FLAG_RESET_QA_ATTRIBS"); }
void FLAG_IN_ENTITIES_SECTION() { reader_fakes.log.push_back("FLAG_IN_ENTITIES_SECTION"); }
void DXFIN_LWPOLYLINE(int32_t& kind, int32_t& flag, int32_t& status) {
  status = 0;
  std::string line = "DXFIN_LWPOLYLINE " + std::to_string(kind) + " " + std::to_string(flag);
  for (int32_t i = 0; i < vertex_buffer_count(); ++i) {
    const BufferVertex& v = vertex_buffer_data()[i];
    // The casts cut towards zero, so a vertex at (1.9,-0.5) is logged as (1,0); tests that compare
    // this line need whole coordinates.
    line += " (" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + ")";
  }
  reader_fakes.log.push_back(line);
  // This count is what last_built_entity reports as the entity number, so it has to step once per
  // polyline.
  ++reader_fakes.frames_built;
}
void last_built_entity(int32_t& number, int32_t& kind) {
  number = reader_fakes.frames_built;
  kind = 3;  // a curve
}
void READ_EXT_NGAS_TO_TEMP() { reader_fakes.log.push_back("READ_EXT_NGAS_TO_TEMP"); }
void SET_CUR_PAGES_FROM_DWG(int32_t& pages, int32_t& page) {
  reader_fakes.pages = pages;
  reader_fakes.page = page;
}
void LOAD_FONTNAME(int32_t&, int32_t& slot) {
  int32_t flags = 0;
  // The slot is an output here, filled from the reader's staged font; the flags are fetched
  // because the call demands them and are then dropped.
  dxfin_get_font_slot(slot, flags);
  reader_fakes.log.push_back("LOAD_FONTNAME " + std::to_string(slot));
}
void UPDATE_IDXCLAYOUTS(int32_t& n) { reader_fakes.log.push_back("UPDATE_IDXCLAYOUTS " + std::to_string(n)); }
void FLAG_XREFS_NEED_TRANS(int32_t& entry) {
  reader_fakes.log.push_back("FLAG_XREFS_NEED_TRANS " + std::to_string(entry));
}
void FLAG_NO_XREFS_NEED_TRANS() { reader_fakes.log.push_back("FLAG_NO_XREFS_NEED_TRANS"); }
void DXFIN_POINT(int32_t& point, int32_t& status, int32_t&) {
  // Shares its counter with DXFIN_POINT0 and DXFIN_CIR, but the coordinates go to the log with six
  // significant digits and not to point_xyz.
  point = ++reader_fakes.points_added;
  status = 0;
  char text[96];
  std::snprintf(text, sizeof text, "DXFIN_POINT %d (%.6g,%.6g)", point, staged.point[0], staged.point[1]);
  reader_fakes.log.push_back(text);
}
void SYMBOL_SET_PROPS(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& width) {
  reader_fakes.log.push_back("SYMBOL_SET_PROPS " + std::to_string(layer) + " " + std::to_string(pen) + " " +
                             std::to_string(linetype) + " " + std::to_string(width));
}
void DXFIN_WIPEOUT(int32_t& status) {
  status = 0;
  // One place more than the clip vertices keeps the buffer from being empty when there are none.
  std::vector<int32_t> points(size_t(last_clip_vertex_count()) + 1);
  int32_t count = 0, xdata = 0;
  dxfin_get_wipeout(points.data(), int32_t(points.size()), count, xdata);
  std::string line = "DXFIN_WIPEOUT";
  // The count set by the call limits the loop, not the buffer size, which may be larger.
  for (int32_t i = 0; i < count; ++i) line += " " + std::to_string(points[size_t(i)]);
  reader_fakes.log.push_back(line);
}
void DXFIN_CIR(int32_t& kind, int32_t& entity, int32_t* points) {
  entity = ++reader_fakes.curves_added;
  // The order fixes the numbering: after 4 points the centre becomes 5, the start 6 and the end 7,
  // and the coordinates are stored in that same order.
  const double* at[3] = {staged_arc.centre, staged_arc.start, staged_arc.end};
  for (int32_t i = 0; i < 3; ++i) {
    points[i] = ++reader_fakes.points_added;
    reader_fakes.point_xyz.insert(reader_fakes.point_xyz.end(), at[i], at[i] + 3);
  }
  reader_fakes.log.push_back("DXFIN_CIR " + std::to_string(kind) + " " + std::to_string(entity));
}
void DXFIN_SPLINE_EDGE(int32_t& curve) {
  // Numbers come from the counter that DXFIN_CIR uses, so arcs and splines of one boundary form a
  // single sequence.
  curve = ++reader_fakes.curves_added;
  std::vector<double> xyz;
  // The control points are taken from the vertex buffer as x, y, z triples, so n vertices give 3n
  // values in one list.
  for (int32_t i = 0; i < vertex_buffer_count(); ++i) {
    const BufferVertex& v = vertex_buffer_data()[i];
    xyz.insert(xyz.end(), {v.x, v.y, v.z});
  }
  reader_fakes.spline_edges.push_back(std::move(xyz));
  reader_fakes.log.push_back("DXFIN_SPLINE_EDGE " + std::to_string(curve));
}
// The engine's font list as the database holds it.
void LOAD_XJSYMLIST(int32_t& count) {
  count = XJCONT.font_count;
  reader_fakes.log.push_back("LOAD_XJSYMLIST " + std::to_string(count));
}
void GET_XJSYM_NAME(int32_t& n) {
  // Font numbers count from 1; one outside the table puts an empty name in slot 1, so a name from
  // an earlier call cannot linger there.
  put_cstring(1, n >= 1 && n <= kMaxFonts ? XJFONT.real_name[n - 1].str().c_str() : "");
}
void DXFIN_TOLERANCE_TEXT(int32_t& status) {
  reader_fakes.log.push_back("DXFIN_TOLERANCE_TEXT " + staged_text.text);
  ReaderFakes::BuiltText t;
  t.text = staged_text.text;
  t.font = staged_text.font_name;
  double angles[3], tan_oblique = 0;
  int32_t justify = 0, layer = 0, weight = 0, flags = 0, first = 0, second = 0;
  // The staged text is fetched in one call; values without a field in BuiltText land in locals and
  // are dropped.
  dxfin_get_text(t.point, justify, angles, tan_oblique, t.height, t.width_factor, layer, t.linetype, weight, t.pen,
                 status, flags, first, second);
  // Of the three angles the first is kept for the record.
  t.angle = angles[0];
  reader_fakes.tolerance_texts.push_back(t);
  // Set last, because status was also passed to dxfin_get_text above and may have been changed
  // there.
  status = 0;
}
void DXFIN_LINE(int32_t& status) {
  ReaderFakes::BuiltLine l;
  int32_t layer = 0, weight = 0, flags = 0;
  // The two end points come as six numbers in a row, and layer, weight and flags are not recorded.
  dxfin_get_line(l.xyz, layer, l.pen, l.linetype, weight, flags);
  reader_fakes.lines.push_back(l);
  status = 0;
}
void DXFIN_GET_POTENTIAL_TEXT() { reader_fakes.log.push_back("DXFIN_GET_POTENTIAL_TEXT " + get_cstring(1)); }
void SET_SYM_SIZE(double& height, double& width_factor) {
  char line[96];
  std::snprintf(line, sizeof line, "SET_SYM_SIZE %.6g %.6g", height, width_factor);
  reader_fakes.log.push_back(line);
}
// Every character is as wide as the text is high (times the width factor).
void GET_STR_WIDTH(int32_t& n, double& width, double& height, double& width_factor, int32_t& code) {
  // With n 4, height 2.5 and factor 0.8 the width is 8, which lets tests work out line breaks by
  // hand.
  width = n * height * width_factor;
  code = 0;
}
void take_text_runs();  // markup_fakes.cpp
void DXFIN_MTEXT(int32_t& status) {
  status = 0;
  // Uses the same loop as INSERT_MARKUP_TEXT, so runs from both end up in one list in call order.
  take_text_runs();
}
