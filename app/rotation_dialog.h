#pragma once
// The "Rotated View" dialog: three pairs of buttons turn the 3-D view about
// x, y and z by an increment, a trackball turns it by dragging, and a wire
// cube with lettered faces shows the current rotation. The view command's
// matrix set-up hands in its matrix (set_rotation_dialog_matrix, declared
// with run_rotation_dialog in geometry/upcalls.h) and applies what the
// dialog returns. The dialog stays built and hidden after OK with a change.
#include <cstdint>
#include <string>

#include "app/rotation_math.h"

struct RotationDialogState {
  Mat3 matrix{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
  double increment = 0.08726646259971647;  // 5 degrees
  int32_t dialog = -1;
  bool exists = false;
  // Trackball geometry (pixels of the trackball window).
  int32_t trackball = -1;  // its window-table index
  int32_t side = 0;
  double sx = 0, sy = 0, ox = 0, oy = 0;
  int32_t centre_x = 0, centre_y = 0;
  double radius_squared = 0;
  Vec3 previous{};
  bool previous_set = false;
  bool dragging = false;
};
extern RotationDialogState rotation_dialog_state;

// The dialog's texts by index; any other index gives "VW: Bad locale string.".
std::string rotation_dialog_text(int32_t index);
// Sets the trackball geometry from the window's client size.
void init_trackball(int32_t window);
// The point on the trackball's sphere under the pixel (x, y); false outside
// the circle.
bool trackball_point(int32_t x, int32_t y, Vec3& point);
// The trackball window's paint function: the circle and the cube faces that
// point towards the viewer under the current matrix.
void draw_trackball(int32_t window);
