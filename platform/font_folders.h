#pragma once
// Where the system keeps its font files (no Qt here).
#include <string>
#include <vector>

// The font folders that fontconfig knows (its configured folders and the
// folders below them), each without a trailing '/'; read once per program
// run. Empty when fontconfig cannot be set up.
const std::vector<std::string>& system_font_folders();
