#pragma once
// What the fake of the mark-up edits writer records and how it answers.
#include <string>
#include <vector>

struct DxfwriteFakes {
  std::vector<std::string> written;  // the paths it was given
  std::string content = "edits";    // what it writes there
  bool fail = false;                 // writes nothing
};
extern DxfwriteFakes dxfwrite_fakes;
