/*
 * Stands in for hatching, circle conversion and the curve work vertices in tests. Calls that
 * change state add a line to the shared view log, while the vertex readers answer from
 * frame_services_fake and log nothing.
 */
#include <string>

#include "database/fakes/frame_services_fakes.h"
#include "database/upcalls.h"
#include "geometry/fakes/view_fake_log.h"

void HATRES() { view_fake_log().push_back("HATRES"); }
void HATSET(int32_t& code, int32_t& fill, int32_t& origin, int32_t& angle10) {
  view_fake_log().push_back("HATSET " + std::to_string(code) + " " + std::to_string(fill) + " " +
                            std::to_string(origin) + " " + std::to_string(angle10));
}
void set_circle_conversion(int32_t on) {
  frame_services_fake.circle_conversion = on;
  view_fake_log().push_back("circle_conversion " + std::to_string(on));
}
double curve_work_vertex_x(int32_t i) {
  // Uses find so that reading an unscripted vertex adds no entry; it answers -1e19 instead.
  auto it = frame_services_fake.work_x.find(i);
  return it == frame_services_fake.work_x.end() ? -1e19 : it->second;
}
int32_t curve_work_vertex_on(int32_t i) {
  auto it = frame_services_fake.work_on.find(i);
  return it == frame_services_fake.work_on.end() ? 1 : it->second;
}
