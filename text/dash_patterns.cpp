/*
 * Fills a fixed table of dash patterns, each a repeat length with the share of it that every
 * segment takes, and resets the drawing values kept beside them. LINB00 has to run first, because
 * LINBRS restores each repeat length from the copy made there.
 */
#include "text/dash_patterns.h"

#include <initializer_list>

#include "database/upcalls.h"
#include "runtime/upcalls.h"

XjCml1Block XJCML1;

namespace {

void fill(int32_t slot, double repeat, std::initializer_list<double> fractions) {
  DashPattern& p = XJCML1.slot[slot - 1];
  p.count = static_cast<int32_t>(fractions.size());
  p.repeat = repeat;
  int32_t i = 0;
  for (double f : fractions) p.fraction[i++] = f;
}

}  // namespace

void LINB00() {
  for (DashPattern& p : XJCML1.slot) p = DashPattern{};
  fill(1, 3.0, {0.0, 1.0, 0.0});
  fill(2, 5.0, {0.25, 0.245, 0.01, 0.245, 0.25});
  fill(3, 3.0, {0.33, 0.34, 0.33});
  fill(4, 6.0, {0.33, 0.34, 0.33});
  fill(5, 10.0, {0.14, 0.14, 0.29, 0.14, 0.01, 0.14, 0.14});
  fill(6, 10.0, {0.32, 0.11, 0.12, 0.12, 0.32});
  fill(7, 5.0, {0.25, 0.1, 0.1, 0.1, 0.1, 0.1, 0.25});
  fill(8, 10.0, {0.19, 0.2, 0.01, 0.2, 0.01, 0.2, 0.19});
  // Slots 9-17: solid, dot-dash and dashed in three sizes, the repeat length
  // halved after each group of three.
  double repeat = 20.0;
  for (int32_t group = 0; group < 3; ++group) {
    fill(9 + 3 * group, repeat, {1.0});
    fill(10 + 3 * group, repeat, {0.0, 0.25, 0.5, 0.25, 0.0});
    fill(11 + 3 * group, repeat, {0.0, 1.0, 0.0});
    repeat /= 2.0;
  }
  for (DashPattern& p : XJCML1.slot) p.repeat_copy = p.repeat;
}

// Clears the carried phase and the working values but leaves counts and fractions alone. A repeat
// length that was changed since start-up returns to its copied value.
void LINBRS() {
  XJCML1.phase_continuation = 0;
  for (double& d : XJCML1.dash_state) d = 0.0;
  for (DashPattern& p : XJCML1.slot) {
    for (double& w : p.working) w = 0.0;
    p.repeat = p.repeat_copy;
  }
}
