/*
 * Logs each paper frame request, its position cut to whole numbers.
 */
#include "graphics/fakes/locate_fakes.h"
#include "graphics/upcalls.h"

void FAS_PAPER_AREA(double& x, double& y) {
  fake_locate_call("FAS_PAPER_AREA " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
}
