#pragma once
// Fake selection services of the views for the views tests.
#include <cstdint>
#include <string>
#include <vector>

struct ViewsInquiryFake {
  std::vector<int32_t> colour_calls;  // the highlight modes asked, in order
  // The pick-aid markers drawn, in order: "curves", and "surfaces" with the
  // markers-shown flag each drawing left.
  std::vector<std::string> marker_calls;
};
extern ViewsInquiryFake views_inquiry_fake;
