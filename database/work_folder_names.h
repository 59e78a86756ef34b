#pragma once
// Relative file names of the engine made absolute against its work-file
// folder (XJPAWD).
#include <cstdint>

#include "runtime/fixed_text.h"

// Puts the work-file folder in front of a relative name (path, 256 characters,
// in/out). An absolute name (beginning with "/" or "\", or with a drive "X:"),
// a blank name, a name that already begins with the folder, or an empty folder
// leaves path unchanged. When folder and name together would exceed 256
// characters the name is not cut to another one: path becomes blank (no file
// is named), error is 1 and the trace says so; otherwise error is 0.
void ADDWFD0(TextRef path, int32_t& error);
void ADDWFD0(TextRef path);
