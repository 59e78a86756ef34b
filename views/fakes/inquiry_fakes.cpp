#include "views/fakes/inquiry_fakes.h"

#include "views/upcalls.h"

ViewsInquiryFake views_inquiry_fake;

void COLOUR(int32_t& icol) {
  views_inquiry_fake.colour_calls.push_back(icol);
}
