#pragma once
// The front end of DWG files before R13 (AC1006 and AC1009), beside the one
// of R13 and later (dwg_file.h): read_dwg() hands such a file to it.
#include <cstdint>
#include <vector>

#include "dwgkit/front_ends.h"

namespace dwgkit {

// True when the first bytes are the tag of a version this front end reads.
bool is_old_dwg(const std::vector<uint8_t>& bytes);
// Fills the drawing from the whole file; false with the error set when the
// header is damaged. Damaged records are skipped with a warning.
bool read_old_dwg(const std::vector<uint8_t>& bytes, Drawing& d, ProgressSteps& progress, FrontEndError& err);

}  // namespace dwgkit
