#pragma once
// The engine's path splitter.
#include "runtime/fixed_text.h"

// Splits path (read as a 256-character field) into drive (5 characters; empty
// on Linux, where paths are rooted at "/"), folder with its separators (256),
// file name (256) and extension with its dot (5, cut at 5). All four outputs
// are blank-padded.
void SPLIT_PATH(TextRef path, TextRef drive, TextRef folder, TextRef name, TextRef ext);
