#pragma once
// The circle drawer: one circle entity (full circle, arc, ellipse, elliptical
// arc or spiral arc) turned into chords that go through the line-typed draw,
// or, under the drawing modes below, into plane extents, fence crossings or
// new points and lines.
#include <cstdint>

// The modes that borrowers of the circle drawer set around a call (0 = off).
inline constexpr int32_t kCircleHitCapacity = 30;
struct CircleDrawModes {
  int32_t plane_extents = 0;  // chord points widen the extents of the plane in XJPLAN
  int32_t intersection = 0;   // chords are not drawn; their fence crossings are collected
  int32_t conversion = 0;     // chord points become points joined by new lines
  // The selection fence in view coordinates: count vertices of (x, y, z) at
  // fence; a count below 1 means the closed rectangle of five vertices.
  int32_t fence_count = 0;
  const double* fence = nullptr;
  double rectangle[15] = {};
  // The crossings collected, (x, y) in view coordinates; the selection code
  // zeroes the counter before a call and reads it after.
  double hits[2 * kCircleHitCapacity] = {};
  int32_t hit_count = 0;
};
extern CircleDrawModes circle_draw_modes;

// Circle |circle| with its own pen, line type and width; reverse non-zero
// draws from the end point backwards.
void XJWCA0(int32_t& circle, int32_t& reverse);
// The pen and attribute words of the circle whose pens a walk of circles set
// last; in_force while the line state they set is known to be unchanged.
struct CirclePensKept {
  bool in_force = false;
  int32_t pen = 0, attr = 0;
};
// XJWCA0 in a walk of circles: a circle whose pen and attribute words are
// those kept, while in force, is drawn in the line state in force instead of
// setting it again (the same state); kept is then that of this circle.
void draw_walked_circle(int32_t& circle, int32_t& reverse, CirclePensKept& kept);
// Circle |circle| for single-entity callers: from its end backwards when
// startpoint is set and not the arc's start point; keeppen non-zero keeps the
// pen and line type in force. The output target is kept.
void XJWCA2(int32_t& circle, int32_t& startpoint, int32_t& keeppen);
// Resets the pen state of the dash machinery before a circle.
void SET_XPEN0();
// Draws one circle from explicit values in the circle's frame; sweep is 2pi
// for a full circle, otherwise replaced by the computed sweep (negated when
// drawn in reverse). code -1 draws the thick outline of width drawing units.
void CIRDRW(int32_t& circle, double& sweep, double& ratio, double& cx, double& cy, double& cz, double& sx,
            double& sy, double& sz, double& ex, double& ey, double& ez, double& ax, double& ay, double& az,
            int32_t& code, double& width, int32_t& reverse);
// The chords CIRDRW walks for a sweep (radians), the largest radius, the
// segment code, the chord length unit and the device's dot (both in the
// radius's units; a printed curve keeps within a quarter of a dot), on
// screen or printed, in the circle conversion or in the import's conversion
// state.
int32_t circle_chord_count(double sweep, double rmax, int32_t code, double unit, double dot, bool full,
                           bool printing, bool converting, bool import_converting);
