/*
 * Reads a steady clock in hundredths of a second, kept to 31 bits so that a reading is never
 * negative.
 */
#include "geometry/hsec_clock.h"

#include <chrono>

namespace {
constexpr uint32_t kReadingMask = 0x7FFFFFFFu;
}

int32_t hsec_of_milliseconds(int64_t milliseconds) {
  uint64_t hundredths = static_cast<uint64_t>(milliseconds / 10);
  return static_cast<int32_t>(hundredths & kReadingMask);
}

void clock_hsec(int32_t& t) {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  t = hsec_of_milliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void clock_hsec_c(int32_t* t) {
  if (t) clock_hsec(*t);
}

int32_t clock_hsec_diff(int32_t& earlier, int32_t& later) {
  // Unsigned subtraction and the mask carry the difference across a wrap: from 0x7FFFFFFF to 4
  // gives 5.
  uint32_t elapsed = static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier);
  return static_cast<int32_t>(elapsed & kReadingMask);
}
