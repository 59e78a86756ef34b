#include <string>

#include "database/fakes/frame_services_fakes.h"
#include "database/upcalls.h"

FrameServicesFake frame_services_fake;

void XJWCA(int32_t& n) {
  frame_services_fake.log.push_back("XJWCA " + std::to_string(n));
  if (frame_services_fake.circle_conversion != 0) frame_services_fake.converted.push_back(n);
}
void XJWC1(int32_t& n, int32_t& mode, int32_t& work) {
  frame_services_fake.log.push_back("XJWC1 " + std::to_string(n) + " " + std::to_string(mode));
}
void HATRES() { frame_services_fake.log.push_back("HATRES"); }
void HATSET(int32_t& pattern, double& angle, double& spacing, double& scale) {
  frame_services_fake.log.push_back("HATSET " + std::to_string(pattern) + " " + std::to_string(angle) + " " +
                                    std::to_string(spacing) + " " + std::to_string(scale));
}
void set_circle_conversion(int32_t on) { frame_services_fake.circle_conversion = on; }
double curve_work_vertex_x(int32_t i) {
  auto it = frame_services_fake.work_x.find(i);
  return it == frame_services_fake.work_x.end() ? -1e19 : it->second;
}
int32_t curve_work_vertex_on(int32_t i) {
  auto it = frame_services_fake.work_on.find(i);
  return it == frame_services_fake.work_on.end() ? 1 : it->second;
}
