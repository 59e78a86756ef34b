#pragma once
// What the fake of the mark-up edits writer records and how it answers.
#include <functional>
#include <string>
#include <vector>

struct DxfwriteFakes {
  std::vector<std::string> written;  // the paths it was given
  std::string content = "edits";    // what it writes there
  bool fail = false;                 // writes nothing
  bool fail_after_writing = false;   // writes the file, then reports a failure
  std::function<void()> on_write;    // called as the file is written
};
extern DxfwriteFakes dxfwrite_fakes;
