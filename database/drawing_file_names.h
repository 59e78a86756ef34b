#pragma once
// File names kept short and folder-independent inside the drawing database:
// names in the engine's work-file folder, program folder or third (data)
// folder are kept without that folder, stroke fonts without folder and
// extension.
//
// The engine compares names in upper case, so every reducer gives the
// upper-cased result as the key. Files are opened under their real names on a
// case-sensitive file system, so each reducer also has a form that gives the
// same reduction of the name in its own case beside the key. Folders match
// whatever their case. Results are blank-padded.
#include <cstdint>

#include "runtime/fixed_text.h"

// The name without the work-file folder when it begins with it, else whole.
void DATFNX(TextRef out, TextRef name);
void DATFNX(TextRef out, TextRef name, TextRef real);
// As DATFNX, but when the work-file folder does not match the data folder
// (when one is set) is tried.
void STRIP_FN(TextRef out, TextRef name);
void STRIP_FN(TextRef out, TextRef name, TextRef real);
// A stroke-font file name reduced to the font's bare name: the first matching
// folder among work-file, program and data folder removed, then a ".SYM"
// ending when something is left before it. A blank name gives a blank result.
void SYMFNX(TextRef out, TextRef name);
void SYMFNX(TextRef out, TextRef name, TextRef real);
