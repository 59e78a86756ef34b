/*
 * Keeps the view settings in the fake locate world, records highlights and answers locates from a
 * queue that the test fills.
 */
#include "graphics/fakes/locate_fakes.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"

double arc_coarseness() { return fake_locate_world().coarseness; }
void set_arc_coarseness(double factor) { fake_locate_world().coarseness = factor; }
double drawing_view_rotation() { return fake_locate_world().view_rotation; }
void DRAW_REMOVE_PT_HILITE(int32_t& point, int32_t& size) {
  // Point 0 means no point and leaves neither a highlight nor a log entry.
  if (point == 0) return;
  fake_locate_world().highlights.push_back(point);
  fake_locate_call("highlight " + std::to_string(point) + " " + std::to_string(size));
}
void SEL1PT(int32_t& point, double& x, double& y, double& z, int32_t& code, int32_t& prompt, int32_t&) {
  fake_locate_call("SEL1PT " + std::to_string(prompt));
  // A queued locate reports a bare position, without a point number.
  point = 0;
  auto& locates = fake_locate_world().locates;
  // Once the queue is empty, the call goes on to the locate loop in VGTPOI.
  if (locates.empty()) {
    VGTPOI(x, y, z, code);
    return;
  }
  x = locates.front().x;
  y = locates.front().y;
  z = 0.0;
  code = locates.front().code;
  locates.pop_front();
}
void ZOOM_PAGE(int32_t& mode) { fake_locate_call("ZOOM_PAGE " + std::to_string(mode)); }
