#pragma once
// Test helper: a file name as a message shows it on a line of its own, so that
// a test of a message holds wherever its temporary folder lies.
#include <string>

#include "runtime/fixed_text.h"
#include "runtime/upcalls.h"

// Through the name check the messages use: a name too long for its line keeps
// its two ends around "...", a shorter one is shown whole.
inline std::string name_shown_alone(const std::string& name) {
  FixedText<256> in(name);
  FixedText<256> out;
  FILE_NAME_CHECK(in, out);
  return out.str();
}
