#pragma once
// Fake entity picking for the database tests: SENTI1 hands out the scripted
// picks in turn, then key 3 (picking ended); SET_WHOLDR goes to the shared
// call log.
#include <cstdint>
#include <deque>

struct FakePick {
  int32_t key = 1;
  int32_t kind = 0;
  int32_t n = 0;
};
extern std::deque<FakePick> inquiry_fake_picks;
