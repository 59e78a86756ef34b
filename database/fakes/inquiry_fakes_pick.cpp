/*
 * Replays scripted picks from a queue, each used once, so a test must refill it before picking
 * again.
 */
#include "database/fakes/inquiry_fakes_pick.h"

#include <string>

#include "database/upcalls.h"
#include "geometry/fakes/view_fake_log.h"

std::deque<FakePick> inquiry_fake_picks;

void SENTI1(int32_t& key, int32_t&, int32_t& kind, int32_t& n, double&, double&, double&) {
  // This pick stays in force when the queue is empty, which lets a picking loop end.
  FakePick pick{3, 0, 0};
  if (!inquiry_fake_picks.empty()) {
    pick = inquiry_fake_picks.front();
    inquiry_fake_picks.pop_front();
  }
  key = pick.key;
  kind = pick.kind;
  n = pick.n;
}

void SET_WHOLDR(int32_t& flag) { view_fake_log().push_back("SET_WHOLDR " + std::to_string(flag)); }
