// Arrow heads of dimensions and path lengths: a block reference at the end
// point in the dimension pen, scaled by the mark-up text height, turned
// towards the far end of its line.
#include "inquiry/measure_arrows.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "geometry/plane_geometry.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "import/references.h"
#include "inquiry/measure_settings.h"
#include "runtime/engine_paths.h"
#include "runtime/fixed_text.h"

namespace {

// Two points closer than this (the single-precision 0.0001) have no direction.
const double kCoincident = double(0.0001f);

// Minus the current drawing's view rotation: a symbol at this angle stands
// upright on the screen.
double upright_degrees() { return -drawing_view_rotation(); }

double direction(double x1, double y1, double x2, double y2) {
  double d = 0, t = 0;
  DISANG(x1, y1, x2, y2, d, t);
  return d < kCoincident ? upright_degrees() * std::numbers::pi / 180.0 : t;
}

void add_arrow(int32_t& isym, int32_t iforce, double x, double y, double z) {
  char name[256];
  arrow_block_name(iforce, name);
  FixedText<256> block(std::string_view(name, 256));
  double rotation = upright_degrees(), none = 0;
  double s = 0;
  measure_text_size(s);
  double sx = s, sy = s, sz = s;
  int32_t pen = 0, line_type = 0, thickness = 0;
  current_line_state(pen, line_type, thickness);
  pen = dimension_pen();
  set_current_line_state(pen, line_type, thickness);
  isym = 0;
  // A mark-up reference from the start, as a read of the edit file marks it.
  int32_t flags = kMarkupReferenceMark, flags2 = 0;
  double a2 = none, a3 = none;
  XJSS3(isym, block, x, y, z, sy, sx, sz, rotation, a2, a3, flags, flags2);
  if (isym == 0) return;
  double largest = s;
  STORE_REFSYM_INSERT_SCALE(isym, largest);
  PLACE_ARROW(isym);
}

}  // namespace

void arrow_block_name(int32_t iforce, char* name256) {
  std::memset(name256, ' ', 256);
  const int32_t style = get_arrow_head();
  const char* block = iforce == 1 || style == 0 ? "DIMARRP|" : style == 1 ? "DIMARR8|" : style == 2 ? "DIMOBL|" : "";
  const int32_t folder = XJPAWD.program_dir_len < 0 ? 0 : XJPAWD.program_dir_len > 256 ? 256 : XJPAWD.program_dir_len;
  const std::string text = XJPAWD.program_dir.str().substr(0, folder) + block;
  std::memcpy(name256, text.data(), text.size() < 256 ? text.size() : 256);
}

void ADD_DIM_ARROW1(int32_t& isym, int32_t& iforce, double& x, double& y, double& z) {
  add_arrow(isym, iforce, x, y, z);
}

void ADD_DIM_ARROW2(int32_t& isym, int32_t& iforce, double& x, double& y, double& z) {
  add_arrow(isym, iforce, x, y, z);
}

void PLACE_ARROW(int32_t& isym) {
  int32_t kind = kSymbol;
  STO_PAGENUM(isym, kind);
  GSTSTR(isym);
  double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2),
         z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
  int32_t on = 1, view = 1;
  SETMAP(on, x, y, z);
  SELVP(view);
  int32_t mode = 0, work = 0;
  XJWS1(isym, mode, work);
  PCFLUSH();
}

void SET_ROT_ANGLE(int32_t& isym, double& x, double& y, double& z, double& angle) {
  GSTSTR(isym);
  SymbolRecord& r = XJTEXT.rec;
  angle = direction(r.dbl(symbol_word::kInsertion), r.dbl(symbol_word::kInsertion + 2), x, y);
  double c = std::cos(angle), s = std::sin(angle);
  PCOSSI(r.word(symbol_word::kRotation), c, s);
  r.set_dbl(symbol_word::kAngles, angle * 180.0 / std::numbers::pi);
  PSTSTR(isym);
  int32_t off = 0;
  double zero = 0;
  SETMAP(off, zero, zero, zero);
  drag_capture().rotate = 0;
}

void GET_ROT_ANGLE(double& x1, double& y1, double&, double& x2, double& y2, double&, double& angle) {
  angle = direction(x1, y1, x2, y2);
}
