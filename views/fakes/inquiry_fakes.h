#pragma once
// Fake selection services of the views for the views tests.
#include <cstdint>
#include <vector>

struct ViewsInquiryFake {
  std::vector<int32_t> colour_calls;  // the highlight modes asked, in order
};
extern ViewsInquiryFake views_inquiry_fake;
