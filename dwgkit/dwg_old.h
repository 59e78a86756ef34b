#pragma once
// The front end of DWG files before R13 (2.x to R12), beside the one
// of R13 and later (dwg_file.h): read_dwg() hands such a file to it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/front_ends.h"

namespace dwgkit {

// A release this front end reads: its tag, where its header variables end
// and its level (2 for 2.x to R2.6, 9 for R9, 10 for R10, 11 for R11/R12).
struct OldRelease {
  const char* tag;
  size_t header_end;
  int32_t level;
};
// The release of a six-byte tag ("AC1009"); null for the tags of R13 and
// later and for any other.
const OldRelease* old_release(const std::string& tag);
// Fills the drawing from the whole file; false with the error set when the
// header is damaged. Damaged records are skipped with a warning.
bool read_old_dwg(const std::vector<uint8_t>& bytes, const OldRelease& release, Drawing& d, ProgressSteps& progress,
                  FrontEndError& err);

}  // namespace dwgkit
