// The tables section of a read: the reader's table pass with the layers,
// named views and scaled line types it hands back, then the user coordinate
// systems and the active viewport.
#include "import/tables_section.h"

#include <cmath>
#include <algorithm>
#include <string>

#include "database/counters.h"
#include "database/engine_bridges.h"
#include "database/layer_table.h"
#include "database/name_words.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "geometry/matrices.h"
#include "geometry/vectors.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/import_steps.h"
#include "import/line_weights.h"
#include "import/table_pass.h"
#include "runtime/string_slots.h"
#include "text/line_types.h"

NamedAxesBlock NAMAXE;
DxfVportBlock DXFVPORT;

namespace {

TablePass table_pass = read_tables;

// Set by ZERO_LAYERS_LIST: the file's layers replace the layer table.
bool replacing_layers = false;

constexpr int32_t kMemoryFailure = 2;

// Layer n of the reader: its name (blank when the reader gives none), pen,
// line-type index counted from 1, state and thickness index.
struct ReaderLayerValues {
  FixedText<kLayerNameLength> name;
  int32_t pen = 0, line_type = 0, state = 0, thickness = 0;
};

ReaderLayerValues reader_layer(int32_t& n) {
  ReaderLayerValues v;
  int32_t length = 0, ltype = 0, weight = 0, current = 0;
  GETDXF_LAYER(v.name, length, n, v.pen, ltype, v.state, weight, current);
  if (length < 1) v.name.ref().fill_blank();
  v.thickness = MAPTHK_IN(weight);
  v.line_type = ltype + 1;
  return v;
}

// The layer being made: its fields beside the current-layer record.
void stage_layer(const ReaderLayerValues& v) {
  XJLAY0.line_type = v.line_type;
  XJLAY0.thickness = v.thickness;
  XJLAY0.state = v.state;
  XJLAY0.area.pen() = v.pen;
}

void name_current_layer(TextRef name) {
  XJLAY0.current_name.assign(name.view());
  XJLAY0.handled_name.assign(name.view());
}

bool axis_direction(double* origin, const double* direction, double* unit) {
  double end[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]};
  double length = 0.0;
  NORMV(origin[0], origin[1], origin[2], end[0], end[1], end[2], unit[0], unit[1], unit[2], length);
  return length > 1e-20;
}

// c := a x b made unit length; false when a and b are parallel.
bool unit_cross(double* a, double* b, double* c) {
  NOGO();
  CROSN(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
  return NOGO() == 0;
}

// The repeat lengths of the built-in line types 1..17 into the line-type
// records of types 1..8.
void put_builtin_repeats(const double* lengths) {
  for (int32_t i = 1; i <= kBuiltinLineTypes; ++i) XJLTDF.type[i - 1].repeat = lengths[i - 1];
  if (XJLTYP.store == nullptr) return;
  for (int32_t i = 1; i <= 8; ++i) {
    GET_LINTYP_DEFINITION(i);
    XJLTYP.current.set_repeat(lengths[i - 1]);
    PUT_LINTYP_DEFINITION(i);
  }
}

}  // namespace

TablePass set_table_pass(TablePass pass) {
  const TablePass previous = table_pass;
  table_pass = pass;
  return previous;
}

void READ_TABLES_SECTION(int32_t& error) {
  int32_t id = 2434;
  C_PRNTZ_DXF(id);
  // Named views are the file's: a view count of an earlier drawing goes.
  if (DXFXREFS.translating == 0 && DXF.merge == 0) set_named_view_count(0);
  double lengths[kBuiltinLineTypes];
  for (int32_t i = 1; i <= kBuiltinLineTypes; ++i) lengths[i - 1] = XJLTDF.type[i - 1].repeat;
  replacing_layers = false;
  int32_t unused = 0;
  error = 1;
  table_pass(unused, error);
  // A file without any layer keeps the layer "0" of a new drawing.
  if (XJLAY0.layer_count < 1) INIT_LAYER_TABLE();
  if (error == kMemoryFailure) {
    int32_t message = 2382;
    CBELLZ_DXF(message);
    return;
  }
  RDXF_UCS_TABLES();
  READ_ACTIVE_VPORT();
  put_builtin_repeats(lengths);
}

// ---- Layers ----

void ZERO_LAYERS_LIST() {
  if (NOENTI() == 0) return;
  XJLAY0.layer_count = 0;
  replacing_layers = true;
}

void ADD_LAYER1(int32_t& n) {
  ReaderLayerValues v = reader_layer(n);
  XJLAY0.area.clear();
  stage_layer(v);
  XJLAY0.area.name().assign(v.name.view());
  PACK_LAY_PROPS();
  // Appended as layer count + 1; beyond the table's bound the layer is
  // refused with a message and the current layer stays.
  const int32_t before = XJLAY0.layer_count;
  CHK_LAY_NAM_FAST0(v.name);
  if (XJLAY0.layer_count > before) {
    if (int32_t* state = XJLAY0.state_entry(XJLAY0.current_layer)) *state = v.state;
    name_current_layer(v.name);
  }
  int32_t engine_layer = XJLAY0.current_layer;
  set_layer_number(n, engine_layer);
}

void ADD_LAYER(int32_t& n) {
  ReaderLayerValues v = reader_layer(n);
  stage_layer(v);
  int32_t mode = 2, made = 0;
  CHK_LAY_NAM(v.name, mode, made);
  name_current_layer(v.name);
  int32_t engine_layer = XJLAY0.current_layer;
  set_layer_number(n, engine_layer);
}

void ADD_LAYERS(int32_t& n) {
  for (int32_t i = 1; i <= n; ++i) ADD_LAYER(i);
}

void ADD_LAYERS1(int32_t& first, int32_t& count) {
  // Appending is for a table that the file's layers replace; into a drawing
  // that keeps its layers (a mark-up edits file read into a plot or raster
  // drawing) layers are matched by name, so that no name is there twice.
  for (int32_t i = first; i < first + count; ++i) {
    if (replacing_layers) {
      ADD_LAYER1(i);
    } else {
      ADD_LAYER(i);
    }
  }
}

void SET_DEFAULT_LAYER() {
  if (XJLAY0.layer_count < 1) return;
  XJLAY0.current_layer = 1;
  LayerRecord rec;
  read_layer_record(1, rec);
  FixedText<kLayerNameLength> name(rec.name().view());
  for (char& c : name.c)
    if (c == '\0') c = ' ';
  int32_t mode = 2, made = 0;
  CHK_LAY_NAM(name, mode, made);
  name_current_layer(name);
  XJSLAY();
}

// ---- User coordinate systems ----

void GET_FREE_AXES_SLOT(int32_t& slot) {
  for (int32_t i = 1; i <= kNamedAxesSlots; ++i) {
    if (NAMAXE.slot[i - 1].name[0] == 0) {
      slot = i;
      return;
    }
  }
  slot = -1;
}

void RDXF_UCS_TABLES() {
  for (;;) {
    int32_t slot = 0;
    GET_FREE_AXES_SLOT(slot);
    if (slot == -1) return;
    FixedText<8> name;
    int32_t length = 0, more = 0;
    double origin[3] = {0, 0, 0}, x_direction[3] = {1, 0, 0}, y_direction[3] = {0, 1, 0};
    GETDXF_UCS(name, length, origin, x_direction, y_direction, more);
    if (more < 0) return;
    double axes[9];  // rows: x, y and z axis
    double* x = axes;
    double* y = axes + 3;
    double* z = axes + 6;
    if (!axis_direction(origin, x_direction, x) || !axis_direction(origin, y_direction, y)) return;
    // A y direction that is not perpendicular to x is corrected.
    if (!unit_cross(x, y, z) || !unit_cross(z, x, y)) return;
    NamedAxes& to = NAMAXE.slot[slot - 1];
    SET_SHIFT_ROT_MATRIX(origin[0], origin[1], origin[2], axes, to.matrix);
    int32_t words = 2;
    CHAINT(words, to.name, name);
    if (more <= 0) return;
  }
}

void clear_named_axes() { NAMAXE = NamedAxesBlock{}; }

// ---- Active viewport ----

void READ_ACTIVE_VPORT() {
  if (DXFXREFS.translating != 0) return;
  // A drawing without an active viewport is seen in plan: the direction,
  // target and window of the drawing read before do not stay.
  DXFVPORT = DxfVportBlock{};
  double values[14] = {};
  double height = 0.0;
  int32_t flags = 0;
  get_active_vport(values, height, flags);
  DXFVPORT.twist = values[7];
  DXF.active_view_present = (flags >> 1) & 1;
  if (DXF.active_view_present == 0) return;
  DXFVPORT.mode = flags & 1;
  DXFVPORT.centre[0] = values[0];
  DXFVPORT.centre[1] = values[1];
  DXFVPORT.height = height;
  DXFVPORT.aspect = values[6];
  std::copy(values + 8, values + 11, DXFVPORT.direction);
  std::copy(values + 11, values + 14, DXFVPORT.target);
}

// The reader passes the twist in degrees; the view is set from radians.
double active_viewport_twist() { return DXFVPORT.twist / 180.0 * M_PI; }

// ---- Scaled line types ----

void ADD_LTYPE_SCALED(int32_t& ltype, double& scale, int32_t& index) {
  const std::string suffix = get_cstring(1).substr(0, 10);
  GET_LINTYP_DEFINITION(ltype);
  LineTypeRecord& rec = XJLTYP.current;
  std::string name(XJLTYP.current_name.ref().trimmed());
  XJLTYP.current_name.assign(name + suffix);
  rec.set_repeat(rec.repeat() * scale);
  const int32_t elements = std::clamp(rec.count(), 0, 14);
  for (int32_t k = 1; k <= elements; ++k) {
    for (int32_t first : {ltype_word::kAlongOffset, ltype_word::kAcrossOffset, ltype_word::kTextHeight})
      rec.set_real(first, k, static_cast<float>(rec.real(first, k) * scale));
  }
  index = 1123123;
  int32_t mode = -1;
  ADD_LTYPE(index, mode);
  // A full line-type table keeps the line type unscaled rather than drawing
  // it continuous.
  if (index == 0) index = ltype;
}
