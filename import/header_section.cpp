// The header section of a read and the coordinate offset that spans it.
#include "import/header_section.h"

#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/upcalls.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "files/drawing_stream.h"
#include "files/upcalls.h"
#include "graphics/rubber_boxes.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/upcalls.h"

DxfHeaderBlock DXFHDR;
DxfOffsetBlock DXFOFS;
XjAxe0Block XJAXE0;

namespace {

void set_display_scale_one() {
  double one = 1.0;
  XJSSC2(one);
}

// The model limits into the drawing limits of the database (x max, x min,
// y max, y min; z keeps its range).
void copy_limits_to_drawing() {
  XJCONT.limits[0] = DXFHDR.limits[2];
  XJCONT.limits[1] = DXFHDR.limits[0];
  XJCONT.limits[2] = DXFHDR.limits[3];
  XJCONT.limits[3] = DXFHDR.limits[1];
}

}  // namespace

void ZERO_DVALS(double* values, int32_t& n) {
  for (int32_t i = 0; i < n; ++i) values[i] = 0.0;
}

void ZERO_EXTMINMAX() {
  int32_t three = 3, four = 4, six = 6;
  ZERO_DVALS(DXFHDR.extmin, three);
  ZERO_DVALS(DXFHDR.extmax, three);
  ZERO_DVALS(DXFHDR.limits, four);
  ZERO_DVALS(DXFHDR.plimits, four);
  ZERO_DVALS(XJCONT.limits, six);
  DXFHDR.limits_flag = 0;
  DXFHDR.plimits_flag = 0;
  DXFHDR.limits_valid = 1;
}

void reset_drawing_limits() {
  const double range[6] = {1e8, -1e8, 1e8, -1e8, 1e8, -1e8};
  std::copy(range, range + 6, XJCONT.limits);
  const double limits[4] = {-1e8, -1e8, 1e8, 1e8};
  std::copy(limits, limits + 4, DXFHDR.limits);
  std::copy(limits, limits + 4, DXFHDR.plimits);
  DXFHDR.limits_flag = 0;
  DXFHDR.plimits_flag = 0;
  DXFHDR.limits_valid = 0;
}

void SET_AXES_WITH_OFFSET(double* offset) {
  std::copy(offset, offset + 3, XJAXE0.offset);
  XJAXE0.shifted = 0;
  XJAXE();
}

void CHECK_XYZ_OFS() {
  DXFOFS.large = 0;
  std::fill(DXFOFS.negated, DXFOFS.negated + 3, 0.0);
  const double offset[3] = {XJOFF.x, XJOFF.y, XJOFF.z};
  if (std::none_of(offset, offset + 3, [](double v) { return std::fabs(v) > 1.0; })) return;
  DXFOFS.large = 1;
  for (int32_t i = 0; i < 3; ++i) {
    DXFOFS.saved[i] = offset[i];
    DXFOFS.negated[i] = -offset[i];
  }
  SET_AXES_WITH_OFFSET(DXFOFS.negated);
}

void SET_LARGE_VALUES_OFFSET() {
  if (DXFOFS.large != 1) return;
  SET_AXES_WITH_OFFSET(DXFOFS.saved);
  DXFOFS.large = 0;
}

void apply_header_line_type_scale() {
  XJCONT.lt_scale = DXF.header_ltscale;
  SET_SCALE_LT(DXF.header_ltscale);
}

void DXFIN_SET_SCALE(double& scale) {
  if (DXF.merge != 0) return;
  DXF.header_ltscale = scale;
  apply_header_line_type_scale();
  set_display_scale_one();
}

void READ_HEADER_SECTION(int32_t& error) {
  if (DXF.merge != 0) return;
  // A mark-up edits file named by the caller is read into the drawing it
  // belongs to: its axes and extents stay.
  const bool named = DXF.markup_edits == 2;
  if (!named) CHECK_XYZ_OFS();
  int32_t id = 2433;
  C_PRNTZ_DXF(id);
  if (!named) ZERO_EXTMINMAX();

  double extmin[3] = {0, 0, 0}, extmax[3] = {0, 0, 0}, limits[4] = {0, 0, 0, 0}, plimits[4] = {0, 0, 0, 0};
  double ltscale = 1.0, ucs_angle = 0.0, ucsydir[3] = {0, 1, 0}, dimlfac = 1.0;
  int32_t attmode = 0, limits_flag = 0, plimits_flag = 0, version = 0, psltscale = 0, lunits = 0, luprec = 4,
          fillmode = 1;
  error = 0;
  read_header_vars(extmin, extmax, limits, plimits, ltscale, ucs_angle, ucsydir, attmode, limits_flag,
                   plimits_flag, version, psltscale, lunits, luprec, fillmode, dimlfac, error);

  for (int32_t i = 0; i < 3; ++i) {
    DXFHDR.extmin[i] = named ? std::min(DXFHDR.extmin[i], extmin[i]) : extmin[i];
    DXFHDR.extmax[i] = named ? std::max(DXFHDR.extmax[i], extmax[i]) : extmax[i];
  }
  DXFHDR.dimlfac = std::fabs(dimlfac);
  // The measuring tools scale by it when told to use the drawing's factor.
  measure_dimlfac() = DXFHDR.dimlfac;
  DXFHDR.lunits = lunits;
  // The precision of the viewer's own readouts: 4 whatever the file holds.
  DXFHDR.luprec = 4;
  DXFHDR.luprec_text.assign("4");
  DXFHDR.luprec_length = 1;
  DXFHDR.fillmode = fillmode;
  DXFHDR.attmode = attmode;
  if (DXFXREFS.translating == 0) {
    DXF.insert_scale_switch = psltscale;
    DXFHDR.limits_valid = 0;
    DXFHDR.file_version = version;
    // The drawing's version for Drawing Info (and the drawing files), from
    // its header (a binary DXF's peek cannot tell it), counted from 1; not
    // that of a drawing merged into it.
    if (!named && DXF.merge == 0) XJVWHD.dwg_version = version + 1;
    if (limits_flag == 1) {
      std::copy(limits, limits + 4, DXFHDR.limits);
      copy_limits_to_drawing();
      DXFHDR.limits_valid = 1;
    }
    if (plimits_flag == 1) std::copy(plimits, plimits + 4, DXFHDR.plimits);
    DXFHDR.limits_flag = limits_flag;
    DXFHDR.plimits_flag = plimits_flag;
  }
  DXF.attrib_text_mode = ((attmode % 4) + 4) % 4;

  if (DXFHDR.extmin[0] > DXFHDR.extmax[0] || DXFHDR.extmin[1] > DXFHDR.extmax[1]) {
    ZERO_EXTMINMAX();
  } else if (NOENTI() != 0) {
    double* e = XJCONT.extents;  // x max, x min, y max, y min, z max, z min
    for (int32_t axis = 0; axis < 3; ++axis) {
      e[2 * axis] = std::max(e[2 * axis], DXFHDR.extmax[axis]);
      e[2 * axis + 1] = std::min(e[2 * axis + 1], DXFHDR.extmin[axis]);
      DXFHDR.extmax[axis] = e[2 * axis];
      DXFHDR.extmin[axis] = e[2 * axis + 1];
    }
  } else {
    ZERO_EXTMINMAX();
  }

  DXF.header_ltscale = ltscale;
  apply_header_line_type_scale();
  set_display_scale_one();
  RANGE_1();
}
