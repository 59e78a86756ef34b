#pragma once
// The call log that every view fake writes to, in call order ("XJZOOM -1",
// "CLRVP 12", ...). Header-only so that each test executable has exactly one,
// whichever of the view fakes it compiles in.
#include <string>
#include <vector>

inline std::vector<std::string>& view_fake_log() {
  static std::vector<std::string> log;
  return log;
}
