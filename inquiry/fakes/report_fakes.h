#pragma once
// Test stand-ins of the services above the inquiry folder that the reports
// call: the drawing extents, the QA number text and the boundary vertices of
// a surface, each a settable answer, with the calls recorded.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct InquiryReportFakes {
  double extents[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax
  // The boundary vertices UNPACK_HATCH_VERTS lists for each surface, and its
  // calls (surface, count given).
  std::map<int32_t, std::vector<std::array<double, 3>>> boundaries;
  std::vector<std::pair<int32_t, int32_t>> unpack_calls;
  void reset() { *this = InquiryReportFakes{}; }
};
inline InquiryReportFakes& inquiry_report_fakes() {
  static InquiryReportFakes fakes;
  return fakes;
}
