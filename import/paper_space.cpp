/*
 * Shows the model in a paper-space viewport by inserting a scaled and turned reference to a
 * sub-drawing. INSERT_MODEL_IN_VIEWPORT computes the placement, picks the sub-drawing's name,
 * builds the reference and then writes the viewport's clip data into its record. Viewports with
 * frozen layers draw from numbered sub-drawings, shared within a layout by those with the same
 * frozen set; the others use the current history entry. Viewport numbers count from 1.
 */
#include "import/paper_space.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "geometry/matrices.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/work_folder_names.h"
#include "import/blocks.h"
#include "import/references.h"
#include "import/upcalls.h"
#include "import/dxf_state.h"

namespace {

constexpr int32_t kViewportFiles = 4;
// The clip word of a viewport bounded by its own rectangle.
constexpr int32_t kViewportRectangle = 60000000;

// The viewport sub-drawing number of entry v, given when v first asks.
int32_t viewport_subdrawing(int32_t v) {
  const ImportViewport& vp = DXF.viewports_read[v - 1];
  const int32_t layout = std::clamp(vp.layout, 0, kImportLayouts - 1);
  int32_t& entry = DXF.viewport_subdrawings[layout][v - 1];
  // Zero means not yet numbered, so repeated calls for a viewport give the same number.
  if (entry != 0) return entry;
  int32_t& count = DXF.frozen_sets[layout];
  for (int32_t i = 0; i < count; ++i) {
    if (DXF.frozen_set_ids[layout][i] == vp.frozen_set) return entry = DXF.frozen_set_subdrawings[layout][i];
  }
  // The counter runs across all layouts, so two layouts do not share a number. When the layout's
  // set list is full the number is still given, but later viewports cannot find it by its set.
  entry = ++DXFDEFS.viewport_subdrawings;
  if (count < kImportViewports) {
    DXF.frozen_set_ids[layout][count] = vp.frozen_set;
    DXF.frozen_set_subdrawings[layout][count] = entry;
    ++count;
  }
  return entry;
}

}  // namespace

void GET_VPORT_REFNAM(TextRef file, TextRef name, int32_t& v) {
  const int32_t n = viewport_subdrawing(v);
  std::string text = std::to_string(n);
  text.resize(8, ' ');
  name.assign(text);
  // Numbers 1 to kPaperSubdrawingsPerFile go to the first file and the next one starts the second;
  // whatever lies beyond the last file's range stays in the last file.
  const int32_t k = std::clamp((n - 1) / kPaperSubdrawingsPerFile + 1, 1, kViewportFiles);
  file.assign("VPORTS" + std::to_string(k) + ".DTA");
}

void CALC_INSERT_PARAMS(int32_t& v, double* point, double* scales, double* angles, int32_t& skip) {
  const ImportViewport& vp = DXF.viewports_read[v - 1];
  skip = 0;
  const double ratio = vp.view_height / vp.height;
  // Written as a negated range so that a NaN from 0/0 is skipped too, as is the infinity from a
  // zero viewport height. The placement outputs are then left unset.
  if (!(ratio >= 1e-6 && ratio <= 1e20)) {
    skip = 1;
    return;
  }
  const double scale = 1 / ratio;
  scales[0] = scales[1] = scales[2] = scale;
  // Puts the view centre on the viewport centre: with a scale of 2, centre 200 and view centre 30
  // the insertion is at 140, and 140 + 30 * 2 = 200.
  point[0] = vp.centre[0] - vp.view_centre[0] * scale;
  point[1] = vp.centre[1] - vp.view_centre[1] * scale;
  point[2] = vp.centre[2];
  // Looking along a horizontal direction keeps z up; straight down or up
  // keeps y up.
  const double* d = vp.direction;
  double up[3] = {0, 0, 1};
  if (std::abs(d[0]) <= 0.99 && std::abs(d[1]) <= 0.99 && std::abs(d[2]) > 0.99) up[1] = 1, up[2] = 0;
  double eye[3] = {d[0], d[1], d[2]}, origin[3] = {0, 0, 0}, m[16], dist = 0;
  SETM(eye, origin, up, m, dist);
  int32_t ierr = 0;
  angles[0] = angles[1] = angles[2] = 0;
  FINDRO(m, angles[0], angles[1], angles[2], ierr);
  // The twist is in radians, the angles in degrees. It must be added before the axes are set
  // below, so that the target is turned by the final angles.
  angles[0] += vp.twist * 180 / std::numbers::pi;
  // The model's view target lands on the viewport's centre.
  double ox = 0, oy = 0, oz = 0;
  int32_t code = 0;
  SETLAX(ox, oy, oz, angles[0], angles[1], angles[2], code);
  // A copy, because LOCGLO overwrites its arguments and the viewport's target must stay as read.
  double t[3] = {vp.target[0], vp.target[1], vp.target[2]};
  LOCGLO(t[0], t[1], t[2]);
  for (int32_t i = 0; i < 3; ++i) point[i] -= t[i] * scale;
  int32_t restore = 2;
  VTRALL(restore);
  code = -99;
  SETLAX(ox, oy, oz, angles[0], angles[1], angles[2], code);
}

std::string GET_INSERT_REFNAM(int32_t& v) {
  const ImportViewport& vp = DXF.viewports_read[v - 1];
  FixedText<256> file;
  FixedText<8> name;
  if (vp.frozen_count > 0) {
    GET_VPORT_REFNAM(file, name, v);
  } else {
    file.assign("VIEWHIST.DTA");
    name.assign(std::to_string(IDX_CUR_HIST()));
  }
  ADDWFD0(file);
  std::string path = file.str();
  // Drops a three-letter extension, so VIEWHIST.DTA with history entry 3 ends as "VIEWHIST|3"
  // behind the work folder.
  if (path.size() >= 4 && path[path.size() - 4] == '.') path.resize(path.size() - 4);
  return path + "|" + name.str();
}

void STORE_VIEWPORT_PARAMS(int32_t& v, int32_t& n) {
  if (n == 0) return;
  const ImportViewport& vp = DXF.viewports_read[v - 1];
  // Loads the record into the shared XJTEXT buffer; the edits below reach the database only
  // through the closing PSTSTR.
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  // The reference's clip-boundary word (the second point word), which the
  // reference drawer and the viewport clip read; the redraw's viewport pass
  // finds viewports by the clip-curve word, which carries the same id.
  const int32_t clip = vp.frame != 0 ? vp.frame : kViewportRectangle;
  r.word(symbol_word::kPoint2) = clip;
  r.word(symbol_word::kClipCurve) = clip;
  const double x0 = vp.centre[0] - vp.width / 2, y0 = vp.centre[1] - vp.height / 2;
  // Maximum before minimum on each axis: centre (100, 50), width 40 and height 20 give 120, 80,
  // 60, 40.
  const double box[4] = {x0 + vp.width, x0, y0 + vp.height, y0};
  for (int32_t k = 0; k < 4; ++k) r.set_dbl(symbol_word::kClipBox + 2 * k, box[k]);
  PSTSTR(n);
}

int32_t INSERT_MODEL_IN_VIEWPORT(int32_t& v, int32_t layer) {
  double point[3], scales[3], angles[3];
  int32_t skip = 0;
  CALC_INSERT_PARAMS(v, point, scales, angles, skip);
  if (skip != 0) return 0;
  FixedText<256> name(GET_INSERT_REFNAM(v));
  // XJSS3 takes no layer argument, so the layer has to be set before it.
  SLINLA(layer);
  int32_t n = 0, flags = 0, none = 0;
  XJSS3(n, name, point[0], point[1], point[2], scales[0], scales[1], scales[2], angles[0], angles[1], angles[2],
        flags, none);
  // Zero tells the caller that no reference exists, as for a skipped viewport; the two calls below
  // need a real record number.
  if (n == 0) return 0;
  double scale = DXF.insert_scale_switch == 1 ? std::max({scales[0], scales[1], scales[2]}) : 1.0;
  STORE_REFSYM_INSERT_SCALE(n, scale);
  STORE_VIEWPORT_PARAMS(v, n);
  return n;
}
