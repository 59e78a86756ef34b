/*
 * Records highlight and marker calls in order, so tests can check their sequence.
 */
#include "views/fakes/inquiry_fakes.h"

#include "views/pick_aid_redraw.h"
#include "views/upcalls.h"

ViewsInquiryFake views_inquiry_fake;

void COLOUR(int32_t& icol) {
  views_inquiry_fake.colour_calls.push_back(icol);
}

void DWCUPT() { views_inquiry_fake.marker_calls.push_back("curves"); }

void DWPLRF() {
  int32_t& shown = pick_aid_state.surface_markers_shown;
  // Flips between 0 and 1 before recording, so the first entry from 0 is "surfaces 1".
  shown = 1 - shown;
  views_inquiry_fake.marker_calls.push_back("surfaces " + std::to_string(shown));
}
