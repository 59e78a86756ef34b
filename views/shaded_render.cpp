// The shaded view's render pass: lights and shade palette set up, the face
// file collected when it is missing, every face replayed through the current
// view into the depth-buffer rasteriser, and the picture shown in the view
// or printed.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/counters.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/upcalls.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/vectors.h"
#include "geometry/view_matrices.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "views/shade_faces.h"
#include "views/shaded_render.h"
#include "views/upcalls.h"
#include "views/zbuffer.h"

namespace {

// The fixed lights: intensity and the direction the light travels, in view
// space (x right, y up, z toward the viewer).
struct Light {
  double intensity, x, y, z;
};
const Light kLights[4] = {{1.0, double(0.28792f), double(0.09597f), double(-0.95283f)},
                          {double(0.3f), 0.0, -1.0, 0.0},
                          {0.0, 0.0, 0.0, 1.0},
                          {0.0, 0.0, 0.0, 1.0}};

constexpr double kAmbient = double(0.3f);
constexpr double kBackFactor = double(0.6f);
constexpr double kNearDepth = double(0.001f);
constexpr double kFarDepth = 100.0;
constexpr double kInFrontOfEye = double(-0.01f);
constexpr int32_t kMaxFaceVertices = 2000;

// The active lights with their weights (they add up to 1 + 0.2 per light
// after the first).
struct ActiveLights {
  int32_t count = 0;
  double weight[kZbufLights] = {}, x[kZbufLights] = {}, y[kZbufLights] = {}, z[kZbufLights] = {};
};

ActiveLights active_lights() {
  ActiveLights a;
  double sum = 0.0;
  for (const Light& l : kLights) {
    if (l.intensity == 0.0) continue;
    double x = l.x, y = l.y, z = l.z;
    NORVEC(x, y, z);
    sum += l.intensity * l.intensity;
    a.weight[a.count] = l.intensity;
    a.x[a.count] = x;
    a.y[a.count] = y;
    a.z[a.count] = z;
    ++a.count;
  }
  const double factor = 1.0 + double(0.2f) * (a.count - 1);
  for (int32_t k = 0; k < a.count; ++k) a.weight[k] = a.weight[k] * a.weight[k] * factor / sum;
  return a;
}

// The replay's work data.
struct Replay {
  int32_t counts[4] = {};                // pieces, vertices, reserved
  int32_t piece_counts[kShadeMaxPieces] = {};
  double view[kShadeVertexRoom][3] = {};  // read, then mapped in place
  ZbufVertex screen[kMaxFaceVertices];
  double normal[3] = {};
  double origin[3] = {};                 // the drawing origin in view space
  double line_offset = 0.0;
  double eye = 1.0;
};
Replay replay;

void map_origin() {
  replay.origin[0] = replay.origin[1] = replay.origin[2] = 0.0;
  SCRPTZ_NO_PER(replay.origin[0], replay.origin[1], replay.origin[2]);
}

// The references whose transforms the replay has entered and not yet left
// (0 for a nested one, whose transform values came from the file).
std::vector<int32_t> entered;

void leave(int32_t symbol) {
  int32_t mode = 2;
  if (symbol != 0) {
    VTRSYM(symbol, mode);
  } else {
    VTRA00(mode);
  }
}

// A transform marker group: enter or leave a reference's transform. false
// when the group is cut short.
bool replay_marker() {
  int32_t pair[2];
  if (face_file_read(pair, sizeof pair) != sizeof pair) return false;
  int32_t symbol = pair[0], mode = pair[1];
  if (mode != 1) {
    if (entered.empty()) return true;  // nothing to leave
    entered.pop_back();
    leave(symbol);
  } else if (symbol != 0) {
    VTRSYM(symbol, mode);
    entered.push_back(symbol);
  } else {
    double v[9];
    if (face_file_read(v, sizeof v) != sizeof v) return false;
    VTRANS(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    entered.push_back(0);
  }
  map_origin();
  return true;
}

// Reads the rest of a face record group; false when it is cut short or does
// not fit the work tables.
bool read_face() {
  Replay& r = replay;
  if (face_file_read(r.counts, sizeof r.counts) != sizeof r.counts) return false;
  const int32_t pieces = r.counts[0], total = r.counts[1];
  if (pieces < 1 || pieces > kShadeMaxPieces || total < 0 || total > kShadeVertexRoom) return false;
  if (pieces == 1) {
    r.piece_counts[0] = total;
  } else if (face_file_read(r.piece_counts, pieces * 4) != pieces * 4) {
    return false;
  }
  if (!(pieces == 1 && total == 2) && face_file_read(r.normal, sizeof r.normal) != sizeof r.normal) return false;
  if (pieces == 1) {
    const int32_t bytes = face_file_read(r.view, sizeof r.view);
    return bytes >= total * 24;
  }
  for (int32_t k = 0; k < total; ++k)
    if (face_file_read(r.view[k], 24) != 24) return false;
  return true;
}

// Maps the face through the view and hands it to the rasteriser.
void draw_face(int32_t pen) {
  Replay& r = replay;
  const int32_t pieces = r.counts[0], total = r.counts[1];
  if (!(pieces == 1 && total == 2)) {
    double n[3] = {r.normal[0], r.normal[1], r.normal[2]}, length = 0.0;
    SCRPTZ_NO_PER(n[0], n[1], n[2]);
    NORMV(r.origin[0], r.origin[1], r.origin[2], n[0], n[1], n[2], r.normal[0], r.normal[1], r.normal[2], length);
  }
  int32_t band = (pen >= 1 && pen <= kShadePens ? shade_state.pen_band[pen] : 0) - 1;
  bool in_front = false;
  for (int32_t i = 0; i < total; ++i) {
    double* v = r.view[i];
    SCRPTZ(v[0], v[1], v[2]);
    if (XJM11.view_mode < 0) v[2] -= r.eye;
    if (v[2] < kInFrontOfEye) in_front = true;
    if (total == 2) v[2] += r.line_offset;
    double px = 0.0, py = 0.0;
    ZCNXY1(v[0], v[1], px, py);
    if (i < kMaxFaceVertices) r.screen[i] = ZbufVertex{px, py, -v[2] / r.eye};
  }
  if (!in_front) return;
  int32_t sum = 0;
  for (int32_t p = 0; p < pieces; ++p) sum += r.piece_counts[p];
  if (sum > kMaxFaceVertices) {
    int32_t id = 1200, limit = kMaxFaceVertices;
    CERRV(id, limit);
    return;
  }
  for (int32_t p = 0; p < pieces; ++p)
    if (r.piece_counts[p] < 2) return;
  int32_t n = pieces, status = 0;
  zbuf_fill_face(n, r.piece_counts, r.screen, r.normal, band, status);
}

// The depth range of the drawing's extents in view space; 100 when flat.
double depth_range() {
  double ext[6], screen[6] = {};
  std::copy(XJCONT.extents, XJCONT.extents + 6, ext);
  SCRMA3(ext, screen);
  const double range = screen[4] - screen[5];
  return range == 0.0 ? 100.0 : range;
}

void replay_faces() {
  face_file_rewind();
  entered.clear();
  map_origin();
  for (;;) {
    int32_t pen = 0;
    if (face_file_read(&pen, sizeof pen) != sizeof pen) break;
    if (pen == kShadeMarker) {
      if (!replay_marker()) break;
      continue;
    }
    if (!read_face()) break;
    draw_face(pen);
  }
  // A file that ends inside a reference leaves the view's transform as the
  // replay found it all the same.
  while (!entered.empty()) {
    leave(entered.back());
    entered.pop_back();
  }
}

// Collection, replay and output; status as XJSHA2 gives it.
void render(int32_t& status, bool& palette_set) {
  int32_t on = 1;
  HOURGLASS(on);
  NEWHID();
  face_file_close();
  bool missing = false;
  if (!face_file_open(missing)) return;
  if (missing) {
    // A break asked for during an earlier redraw does not stop this one.
    clear_redraw_interrupt();
    if (!collect_faces()) {
      // A file cut short by the break would be replayed as if whole, with
      // pens numbered by an earlier collection: the next render collects
      // the drawing again instead.
      face_file_discard();
      return;
    }
  }

  ShadeState& s = shade_state;
  int32_t message = 1124, shown = s.face_count;
  C_PRT1I(message, shown);
  if (s.face_count <= 0 || s.colour_count == 0) {
    status = -1;
    if (s.face_count <= 0 && s.colour_count == 0) return;
  }
  int32_t bands = std::max(s.colour_count, 1), band_size = 0;
  setup_shade_palette(bands, band_size);
  palette_set = true;

  int32_t x = 0, y = 0, w = 0, h = 0;
  get_viewport_rect_c(1, x, y, w, h);
  int32_t y1 = y - 1, x1 = x - 1, y2 = h + y - 1, x2 = w + x - 1, made = 0;
  double near = kNearDepth, far = kFarDepth;
  zbuf_init(band_size, y1, x1, y2, x2, near, far, made);
  if (made < 1) {
    if (print_running() != 0) END_PRINTJOB();
    int32_t id = 2382;
    CERRV(id, made);
    status = 1;
    return;
  }
  replay.line_offset = depth_range() * double(0.001f);
  ActiveLights lights = active_lights();
  double ambient = kAmbient, back = kBackFactor;
  zbuf_set_lights(ambient, lights.count, lights.weight, lights.x, lights.y, lights.z, back);
  int32_t solid = 0;
  LINMOD(solid);
  s.collecting = 0;
  XJBLCK.ref_nested = 0;
  replay_faces();

  if (print_running() != 0) {
    SET_PRN_PARAMS_THIS_PAGE();
    int32_t error = 0;
    START_PRINTJOB(error);
    if (error == 0) {
      int32_t fit = INQ_FITTOPAGE();
      zbuf_print(fit);
    }
  } else {
    zbuf_show();
  }
  flush_drawing();
}

}  // namespace

void XJSHA2(int32_t& status) {
  if (import_running() != 0 && print_running() == 0) return;
  int32_t suspend = 1, resume = 0;
  SUSPEND_TTF_HIDE(suspend);
  shade_state.shading = 1;
  const int32_t recording = block_list_recording();
  set_block_list_recording(0);
  status = 0;
  replay.eye = XJM11.default_distance;
  if (replay.eye == 0.0) XJM11.default_distance = replay.eye = 1000000.0;

  bool palette_set = false;
  render(status, palette_set);

  zbuf_free();
  if (print_running() != 0) END_PRINTJOB();
  flush_drawing();
  if (palette_set) restore_shade_palette();
  int32_t off = 0;
  HOURGLASS(off);
  shade_state.shading = 0;
  face_file_close();
  int32_t select = 1034;
  C_PRNTZ(select);
  set_block_list_recording(recording);
  SUSPEND_TTF_HIDE(resume);
}

void XJSHAD(int32_t& mode, int32_t& status) {
  status = 0;
  shade_state.collecting = 1;
  if (mode == 4) MODLCH();
  XJSHA2(status);
  shade_state.collecting = 0;
  if (print_running() == 0) {
    int32_t flags = 0, exists = 0;
    save_background(flags, exists);
  }
}
