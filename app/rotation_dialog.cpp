// The "Rotated View" dialog, built once with the run-time dialog toolkit and
// kept hidden between uses; its matrix and increment persist.
#include "app/rotation_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/dialog_toolkit.h"
#include "app/dialog_widgets.h"
#include "app/frame_windows.h"
#include "geometry/upcalls.h"
#include "graphics/device.h"
#include "runtime/message_box.h"
#include "runtime/upcalls.h"

// Lets the user turn a lettered cube with step buttons or by dragging it, and hands back the
// resulting angles, view direction and up vector. The functions all work on this one shared state:
// run_rotation_dialog builds the dialog when needed, then loops over its events, which change the
// matrix and redraw the cube. init_trackball has to run before points are converted or the cube is
// drawn, since it sets the scale, centre and radius they use. Leaving with OK after a turn only
// hides the dialog; the other ways out of the loop close it, and the next run builds it again.
RotationDialogState rotation_dialog_state;

namespace {
constexpr double kDegree = 0.017453292519943295;
constexpr double kRadianInDegrees = 57.29577951308232;
constexpr double kHalfPi = 1.5707963267948966;

// The numbering carries meaning. Ids 105 to 110 are three minus/plus pairs in the order x, y, z,
// which turn() decodes by arithmetic, and the angle fields are addressed as kAngleX + k, so
// neither run may be reordered or broken up.
enum : int32_t {
  kOk = 101,
  kClose = 102,
  kReset = 103,
  kIncrement = 104,
  kTurnXBack = 105,
  kTurnZOn = 110,
  kAngleX = 111,
  kAngleY = 112,
  kAngleZ = 113,
  kTrackball = 114,
};

// --- The cube ---
constexpr double kCorners[8][3] = {{0.5, 0.5, 0.5},   {-0.5, 0.5, 0.5},  {-0.5, -0.5, 0.5}, {0.5, -0.5, 0.5},
                                   {0.5, 0.5, -0.5},  {-0.5, 0.5, -0.5}, {-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}};

struct Point2 {
  double a, b;
};
// Both ends are indices into the points of the same face.
struct Segment {
  int p, q;
};
// One side of the cube with its letter drawn as line strokes. The corners index kCorners in order
// around the square, so that neighbours in the list share an edge.
struct Face {
  Vec3 normal;
  int corners[4];
  int axis_a, axis_b;  // the coordinates the letter points give, in the face plane
  double level;        // the fixed coordinate of the face plane
  int fixed_axis;
  std::vector<Point2> points;
  std::vector<Segment> segments;
};

const std::vector<Face>& faces() {
  static const std::vector<Face> kFaces = {
      {{0, 0, -1}, {4, 5, 6, 7}, 0, 1, -0.5, 2,  // BO
       {{-0.41, 0.25}, {-0.16, 0.25}, {-0.09, 0.175}, {-0.09, 0.075}, {-0.16, 0}, {-0.09, -0.075},
        {-0.09, -0.175}, {-0.16, -0.25}, {-0.41, -0.25}, {-0.41, 0}, {0.165, 0.25}, {0.275, 0.25},
        {0.35, 0.175}, {0.35, 0.015}, {0.275, -0.06}, {0.165, -0.06}, {0.09, 0.015}, {0.09, 0.175}},
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 9}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 0}, {10, 11}, {11, 12},
        {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 10}}},
      {{1, 0, 0}, {0, 3, 7, 4}, 1, 2, 0.5, 0,  // R
       {{-0.213333, -0.3333}, {0.213333, -0.3333}, {-0.213333, 0}, {0, 0}, {0.113333, 0}, {0.213333, 0.1},
        {0.213333, 0.23333}, {0.113333, 0.33333}, {-0.213333, 0.33333}},
       {{0, 8}, {2, 4}, {3, 1}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}},
      {{-1, 0, 0}, {1, 2, 6, 5}, 1, 2, -0.5, 0,  // L
       {{-0.21333, -0.3333}, {0.21333, -0.3333}, {0.21333, 0.3333}},
       {{0, 1}, {1, 2}}},
      {{0, 0, 1}, {0, 1, 2, 3}, 0, 1, 0.5, 2,  // T
       {{0, -0.3333}, {-0.25, 0.3333}, {0.25, 0.3333}, {0, 0.3333}},
       {{0, 3}, {1, 2}}},
      {{0, 1, 0}, {1, 5, 4, 0}, 0, 2, 0.5, 1,  // B
       {{0.213333, 0.33333}, {-0.12, 0.33333}, {-0.21333, 0.233333}, {-0.21333, 0.1}, {-0.12, 0},
        {-0.213333, -0.1}, {-0.213333, -0.233333}, {-0.12, -0.333333}, {0.213333, -0.333333}, {0.213333, 0}},
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 9}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 0}}},
      {{0, -1, 0}, {2, 3, 7, 6}, 0, 2, -0.5, 1,  // F
       {{-0.22, -0.3333}, {0.12, 0}, {0.22, 0.33333}, {-0.22, 0.33333}, {-0.22, 0}},
       {{0, 3}, {4, 1}, {3, 2}}},
  };
  return kFaces;
}

// Turns both ends by the current matrix and drops the depth, which gives a parallel projection
// without perspective. The matrix is applied here at drawing time, so the tables hold the unturned
// cube.
void draw_cube_edge(int32_t window, const Vec3& p1, const Vec3& p2) {
  const RotationDialogState& s = rotation_dialog_state;
  const Vec3 a = vec_times_matrix(p1, s.matrix);
  const Vec3 b = vec_times_matrix(p2, s.matrix);
  draw_window_line(window, static_cast<int32_t>(a[0] * s.sx + s.ox), static_cast<int32_t>(a[1] * s.sy + s.oy),
                   static_cast<int32_t>(b[0] * s.sx + s.ox), static_cast<int32_t>(b[1] * s.sy + s.oy));
}

Vec3 corner(int k) { return {kCorners[k][0], kCorners[k][1], kCorners[k][2]}; }

// Lifts a flat letter point onto its face in space. On the R face, with fixed axis 0 and level
// 0.5, the point (0.113333, 0) becomes (0.5, 0.113333, 0).
Vec3 letter_point(const Face& f, const Point2& p) {
  Vec3 v{};
  v[static_cast<size_t>(f.fixed_axis)] = f.level;
  v[static_cast<size_t>(f.axis_a)] = p.a;
  v[static_cast<size_t>(f.axis_b)] = p.b;
  return v;
}

void draw_cube_face(int32_t window, const Face& f) {
  // The remainder joins the fourth corner back to the first and closes the square.
  for (int k = 0; k < 4; ++k) draw_cube_edge(window, corner(f.corners[k]), corner(f.corners[(k + 1) % 4]));
  for (const Segment& s : f.segments)
    draw_cube_edge(window, letter_point(f, f.points[static_cast<size_t>(s.p)]),
                   letter_point(f, f.points[static_cast<size_t>(s.q)]));
}

// --- The dialog ---
void set_text(int32_t dialog, int32_t widget, const char* format, double value, size_t cut = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  std::string shown = text;
  if (cut && shown.size() > cut) shown.resize(cut);
  set_widget_text(dialog, widget, shown);
}

void add_label(int32_t d, const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
  const std::string label = text;
  rtdlg_add_text(d, &label, 1, 0, x, y, w, h);
}

// Returns a negative number when the dialog cannot be created. The caller stores the result in the
// state; the trackball window is recorded here through init_trackball.
int32_t build_dialog() {
  const std::string title = rotation_dialog_text(4);
  const int32_t d = rtdlg_create(&title, -3, -2, 171, 136);
  if (d < 0) return d;
  rtdlg_add_button(d, rotation_dialog_text(0), 0, kOk, 125, 6, 40, 14);
  rtdlg_add_button(d, rotation_dialog_text(1), 0, kClose, 125, 23, 40, 14);
  rtdlg_add_button(d, rotation_dialog_text(2), 0, kReset, 125, 40, 40, 14);
  const char* names[3] = {"x", "y", "z"};
  const int32_t rows[3] = {57, 72, 88};
  for (int k = 0; k < 3; ++k) {
    add_label(d, names[k], 125, rows[k], 10, 12);
    rtdlg_add_edit(d, "0", 3, kAngleX + k, 135, rows[k], 26, 12);
  }
  struct Turn {
    int32_t id, x, y, w, h;
    const char* caption;
  };
  // The captions have to agree with turn(): odd ids turn backwards and even ids forwards.
  for (const Turn& t : {Turn{105, 107, 15, 11, 40, "-"}, Turn{106, 107, 60, 11, 40, "+"},
                        Turn{107, 15, 105, 40, 11, "-"}, Turn{108, 60, 105, 40, 11, "+"},
                        Turn{109, 15, 120, 40, 11, "-"}, Turn{110, 60, 120, 40, 11, "+"}}) {
    rtdlg_add_button(d, t.caption, 0, t.id, t.x, t.y, t.w, t.h);
    rtdlg_set_auto_repeat(d, t.id, 100);
  }
  char increment[64];
  // The field starts with the first four characters of the value in degrees: an increment of 5
  // degrees prints as "5.000000" and shows as "5.00".
  std::snprintf(increment, sizeof increment, "%f", rotation_dialog_state.increment * kRadianInDegrees);
  rtdlg_add_edit(d, std::string(increment).substr(0, 4), 1, kIncrement, 111, 115, 47, 12);
  rtdlg_add_group_box(d, rotation_dialog_text(3), 104, 100, 61, 31);
  const int32_t trackball = rtdlg_add_square_gwindow(d, kTrackball, 12, 6, 90, 90, 0, draw_trackball);
  add_label(d, "X", 110, 5, 10, 8);
  add_label(d, "Y", 6, 107, 7, 8);
  add_label(d, "Z", 6, 122, 7, 8);
  if (trackball >= 0) init_trackball(trackball);
  return d;
}

// The increment field (at most 6 characters) as degrees within -359..359;
// anything else shows the range message.
bool read_increment() {
  RotationDialogState& s = rotation_dialog_state;
  // Zeroed so that strtod and the check for trailing characters find an end to the text.
  char text[8] = {};
  rtdlg_get_edit_text(s.dialog, kIncrement, text, 6);
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // strtod leaves end at the start when it finds no number, so an empty field is refused instead
  // of being read as 0.
  bool number = end != text;
  while (number && *end == ' ') ++end;
  // Only spaces may follow the number: "5 " is accepted, "5x" is not. A refused entry leaves the
  // stored increment as it was.
  number = number && *end == '\0';
  if (number && value >= -359 && value <= 359) {
    s.increment = value * kDegree;
    return true;
  }
  msg_box(frame_window(), rotation_dialog_text(6), rotation_dialog_text(5), kMbOk | kMbIconInformation);
  return false;
}

void redraw() {
  if (rotation_dialog_state.trackball >= 0) draw_trackball(rotation_dialog_state.trackball);
}

void turn(int32_t widget) {
  RotationDialogState& s = rotation_dialog_state;
  // For id 107 the offset from 105 is 2: even, so the angle is negative, and 2 / 2 = 1 picks the y
  // axis. Id 110 has offset 5: odd, so positive, and 5 / 2 = 2 picks z.
  const double angle = (widget - kTurnXBack) % 2 == 0 ? -s.increment : s.increment;
  switch ((widget - kTurnXBack) / 2) {
    case 0: rotate_rows_x(s.matrix, angle); break;
    case 1: rotate_rows_y(s.matrix, angle); break;
    default: rotate_rows_z(s.matrix, angle); break;
  }
}

void show_angles() {
  RotationDialogState& s = rotation_dialog_state;
  double angles[3] = {0, 0, 0};
  // When no angles can be had from the matrix, the fields keep what they showed.
  if (!matrix_to_angles(s.matrix, angles[0], angles[1], angles[2])) return;
  for (int k = 0; k < 3; ++k) set_text(s.dialog, kAngleX + k, "%g", angles[k] * kRadianInDegrees);
}

// A pointer move over the trackball: turns the matrix by the drag from the
// previous point on the sphere.
void drag_to(int32_t x, int32_t y) {
  RotationDialogState& s = rotation_dialog_state;
  Vec3 p;
  // Outside the circle there is no point on the sphere; the move is ignored and the previous point
  // stays.
  if (!trackball_point(x, y, p)) return;
  vec_normalize(p);
  // The first point after a press or release only becomes the reference, so a new drag does not
  // jump from where the last one ended.
  if (!s.previous_set) {
    s.previous = p;
    s.previous_set = true;
    return;
  }
  if (!s.dragging) return;
  Vec3 axis = vec_cross(s.previous, p);
  // For two unit vectors the length of the cross product is the sine of the angle between them.
  // The limit of 1 keeps rounding from pushing asin out of its range.
  double angle = std::asin(std::min(vec_normalize(axis), 1.0));
  if (axis[0] != 0 && axis[1] != 0) {
    if (vec_dot(s.previous, p) < 0) angle += kHalfPi;
    const double spin = std::atan2(axis[1], axis[0]);
    const double tilt = std::acos(std::clamp(axis[2], -1.0, 1.0));
    // A turn about a slanted axis is made from turns about the main ones: spin and tilt bring the
    // axis onto z, the drag angle is applied there, and tilt and spin are then undone in reverse
    // order. Changing the order gives a different rotation.
    rotate_rows_z(s.matrix, -spin);
    rotate_rows_y(s.matrix, -tilt);
    rotate_rows_z(s.matrix, angle);
    rotate_rows_y(s.matrix, tilt);
    rotate_rows_z(s.matrix, spin);
    redraw();
  }
  // Moving the reference along makes the next move add only its own step.
  s.previous = p;
}

// Resets the handles so that redraw() does nothing and the next run builds a new dialog. The
// matrix and the increment are left alone and carry over.
void close_dialog() {
  RotationDialogState& s = rotation_dialog_state;
  rtdlg_close(s.dialog);
  s.dialog = -1;
  s.trackball = -1;
  s.exists = false;
}
}  // namespace

// Callers pick texts by position, so the order is fixed: 0 to 2 are buttons, 3 the group box, 4
// the title, 5 and 6 the range message. The bound of 7 has to follow the table's length.
std::string rotation_dialog_text(int32_t index) {
  static const char* const kTexts[] = {"OK",        "Close",    "Reset",
                                       "Increment", "Rotated View", "Vistrane",
                                       "Increment value out of range (-360, 360):"};
  if (index < 0 || index >= 7) return "VW: Bad locale string.";
  return kTexts[index];
}

void init_trackball(int32_t window) {
  RotationDialogState& s = rotation_dialog_state;
  int32_t width = 0, height = 0;
  get_window_size(window, width, height);
  s.trackball = window;
  s.side = std::min(width, height);
  // With a side of 90 the scale is 50 per unit. A cube corner lies about 0.866 from the centre, so
  // it reaches 43.3 at most and stays inside the circle of radius 45 however the cube is turned.
  s.sx = s.side / 1.8;
  // Negative because window y grows downwards while the cube's y grows upwards.
  s.sy = -(s.side / 1.8);
  s.ox = s.oy = s.side / 2.0;
  s.centre_x = s.centre_y = s.side / 2;
  s.radius_squared = (s.side / 2.0) * (s.side / 2.0);
}

// Places a window position on the half sphere facing the viewer. With side 90, centre (45, 45) and
// pointer (72, 9), dx is 27, dy is 36 and e is 2025 - 729 - 1296 = 0, a point on the rim with
// depth 0; the centre gives (0, 0, 45). The result has the sphere's radius as its length, so
// drag_to normalizes it.
bool trackball_point(int32_t x, int32_t y, Vec3& point) {
  const RotationDialogState& s = rotation_dialog_state;
  const double dx = x - s.centre_x;
  const double dy = s.centre_y - y;
  const double e = s.radius_squared - dx * dx - dy * dy;
  if (e < 0) return false;
  point = {dx, dy, std::sqrt(e)};
  return true;
}

// Draws just the faces whose turned normal points towards the viewer, which is enough to hide the
// back of a cube. With the identity matrix that leaves the T face alone, as the other normals have
// a z of 0 or -1.
void draw_trackball(int32_t window) {
  const RotationDialogState& s = rotation_dialog_state;
  clear_window(window);
  draw_window_circle(window, 0, 0, s.side);
  for (const Face& f : faces())
    if (vec_times_matrix(f.normal, s.matrix)[2] > 0) draw_cube_face(window, f);
}

// Copies the upper 3 by 3 part of an array laid out in groups of four, swapping rows and columns:
// element [1][2] comes from index 2 * 4 + 1 = 9. Indices up to 10 are read, so the array must
// reach that far.
void set_rotation_dialog_matrix(double* matrix) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) rotation_dialog_state.matrix[r][c] = matrix[c * 4 + r];
}

// Sets result to 1 for a turned view, -1 when OK leaves the identity matrix, and 0 when there is
// no view. The angles, direction and up vector are written only after OK with something changed;
// direction and up need room for three values each.
void run_rotation_dialog(double& about_x, double& about_y, double& about_z, double* direction, double* up,
                         int32_t& result) {
  RotationDialogState& s = rotation_dialog_state;
  result = 0;
  // The toolkit is asked as well, so a dialog whose record has gone is built again instead of
  // being shown.
  if (!s.exists || !rtdlg_record(s.dialog)) {
    s.dialog = build_dialog();
    if (s.dialog < 0) return;
  }
  // Switched back to 0 at the end, so any new way out after this point has to pass that line too.
  set_bg_repaint_c(1);
  redraw();
  rtdlg_show(s.dialog, 1);
  s.exists = true;
  // OK without any reset, turn button or trackball event counts as Close and returns no view.
  bool unchanged = true;
  int32_t widget = 0;
  for (;;) {
    int32_t value = 0, x = 0, y = 0;
    widget = rtdlg_wait_event(s.dialog, value, x, y);
    // A pending command (1001) closes the dialog as Close does.
    if (widget == kOk || widget == kClose || widget == kRtdlgCancel) break;
    if (widget == kReset) {
      unchanged = false;
      s.increment = 5 * kDegree;
      set_widget_text(s.dialog, kIncrement, "5.");
      set_identity3(s.matrix);
      redraw();
    } else if (widget >= kTurnXBack && widget <= kTurnZOn) {
      unchanged = false;
      // After a refused increment the cube is not turned and the dialog keeps waiting.
      if (!read_increment()) continue;
      turn(widget);
      redraw();
    } else if (widget == kTrackball) {
      unchanged = false;
      // Value 1 starts a drag and 2 ends it, when the angle fields are brought up to date; other
      // values are handled as moves.
      if (value == 1) {
        s.previous_set = false;
        s.dragging = true;
      } else if (value == 2) {
        show_angles();
        s.previous_set = false;
        s.dragging = false;
      } else {
        drag_to(x, y);
      }
    }
  }
  if (widget != kOk || unchanged) {
    close_dialog();
  } else {
    matrix_to_angles(s.matrix, about_x, about_y, about_z);
    // A separate matrix is turned by the negated angles, so s.matrix stays as the user left it for
    // the next run. Its images of the z and y axes become the view direction and the up vector.
    Mat3 p;
    set_identity3(p);
    rotate_rows_x(p, -about_x);
    rotate_rows_y(p, -about_y);
    rotate_rows_z(p, -about_z);
    const Vec3 view = vec_times_matrix({0, 0, 1}, p);
    const Vec3 upward = vec_times_matrix({0, 1, 0}, p);
    for (int k = 0; k < 3; ++k) {
      direction[k] = view[static_cast<size_t>(k)];
      up[k] = upward[static_cast<size_t>(k)];
    }
    result = 1;
    if (is_identity_matrix(s.matrix)) {
      result = -1;
      close_dialog();
    } else {
      // Only hidden: exists stays true, so the next run shows the same dialog again.
      rtdlg_show(s.dialog, 0);
    }
  }
  set_bg_repaint_c(0);
}
