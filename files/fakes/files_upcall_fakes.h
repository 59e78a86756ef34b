#pragma once
// What the fakes of the native files' upcalls answer and saw.
#include <cstdint>
#include <string>
#include <vector>

struct FilesUpcallFakes {
  int32_t layer_mode = 0;
  int32_t extraction = 0;
  int32_t showing_layout = 0;
  std::vector<std::string> extent_calls;  // "circle cx cy r", "arc ...", "ellipse x y"
};
extern FilesUpcallFakes g_files_fakes;
